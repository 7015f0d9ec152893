/*
 * Builds the HTTP/1.1 text that goes out to the players' page, without touching a socket.
 * AnswerRequest turns a path and a snapshot into a PageReply, which ReplyText then writes out as
 * status line, headers and body; RefusalText does both for requests the gate stopped.
 * StreamMessage and StreamAlive frame the messages of a live connection. Nothing is kept between
 * calls, so the caller has to remember a stream's token from its reply.
 */
#include "share/PageAnswer.h"

#include "share/PageFiles.h"
#include "share/Snapshot.h"

namespace vesk {

namespace {

// A status without a case here goes out with the words "Not Found", so a new one needs its own
// case.
const char* Reason(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 308:
            return "Permanent Redirect";
        case 400:
            return "Bad Request";
        case 405:
            return "Method Not Allowed";
        case 431:
            return "Request Header Fields Too Large";
        default:
            break;
    }
    return "Not Found";
}

PageReply Plain(int status, std::string body) {
    PageReply reply;
    reply.status = status;
    reply.contentType = "text/plain; charset=utf-8";
    reply.body = std::move(body);
    return reply;
}

PageReply File(std::string_view type, std::string_view body) {
    PageReply reply;
    reply.status = 200;
    reply.contentType = type;
    reply.body = body;
    return reply;
}

// The page may load only its own files and talk only to its own server; no other site may frame
// it or learn its address.
std::string SecurityHeaders() {
    return "Content-Security-Policy: default-src 'self'; base-uri 'none'; form-action 'none'; "
           "frame-ancestors 'none'\r\n"
           "X-Content-Type-Options: nosniff\r\n"
           "Referrer-Policy: no-referrer\r\n"
           "Cache-Control: no-store\r\n";
}

}  // namespace

PageReply NoPage() {
    return Plain(404, "Not found\n");
}

PageReply AnswerRequest(std::string_view path, const ShareSnapshot& snapshot) {
    const PageReply missing = NoPage();
    if (path.empty() || path.front() != '/') return missing;
    path.remove_prefix(1);
    // For "/abc/page.css" the token is "abc" and the rest "/page.css", slash included. For "/abc"
    // there is no second slash: the token takes all and the rest is empty.
    const std::size_t slash = path.find('/');
    const std::string_view token = path.substr(0, slash);
    const std::string_view rest = slash == std::string_view::npos ? "" : path.substr(slash);
    // Checked before the rest is looked at, so a wrong token gets the same answer for existing and
    // unknown paths.
    if (!OpensPage(snapshot, token)) return missing;
    if (slash == std::string_view::npos) {
        PageReply reply = Plain(308, "");
        // Browsers resolve relative links from the last slash: "page.css" would lead to
        // "/page.css" from "/abc", but to "/abc/page.css" from "/abc/".
        reply.location = "/" + std::string(token) + "/";
        return reply;
    }
    if (rest == "/") return File("text/html; charset=utf-8", PageHtml());
    if (rest == "/page.css") return File("text/css; charset=utf-8", PageCss());
    if (rest == "/page.js") return File("text/javascript; charset=utf-8", PageScript());
    if (rest == "/icon.svg") return File("image/svg+xml", PageIcon());
    if (rest == "/state") return File("application/json", PageState(snapshot, token));
    if (rest == "/events") {
        // The body opens with the reconnect delay in milliseconds, then the current state, so a
        // page need not wait for the next change.
        PageReply reply = File("text/event-stream; charset=utf-8",
                               "retry: 2000\n\n" + StreamMessage(PageState(snapshot, token)));
        reply.stream = true;
        reply.token = token;
        return reply;
    }
    return missing;
}

std::string ReplyText(const PageReply& reply, bool head) {
    std::string text = "HTTP/1.1 " + std::to_string(reply.status) + " " + Reason(reply.status) + "\r\n";
    text += "Content-Type: " + reply.contentType + "\r\n";
    // A stream has no length: it lasts as long as the connection.
    if (!reply.stream) text += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
    if (!reply.location.empty()) text += "Location: " + reply.location + "\r\n";
    text += SecurityHeaders() + "\r\n";
    // The Content-Length above still counts the body that a HEAD reply leaves out.
    if (!head) text += reply.body;
    return text;
}

std::string RefusalText(RequestGate::Verdict verdict) {
    const int status = verdict == RequestGate::Verdict::NotAllowed ? 405
                       : verdict == RequestGate::Verdict::TooLarge ? 431
                                                                   : 400;
    const std::string body = std::string(Reason(status)) + "\n";
    std::string text = "HTTP/1.1 " + std::to_string(status) + " " + Reason(status) + "\r\n";
    // HTTP requires a 405 to name the methods that are allowed.
    if (status == 405) text += "Allow: GET, HEAD\r\n";
    text += "Content-Type: text/plain; charset=utf-8\r\nContent-Length: " + std::to_string(body.size()) +
            "\r\nConnection: close\r\n" + SecurityHeaders() + "\r\n" + body;
    return text;
}

// The blank line ends the message. The state must be a single line, since a browser ignores a
// following line that lacks its own "data: ".
std::string StreamMessage(std::string_view state) {
    return "data: " + std::string(state) + "\n\n";
}

// The empty data line is needed: browsers do not deliver an event that has none.
std::string StreamAlive() {
    return "event: alive\ndata: \n\n";
}

}  // namespace vesk
