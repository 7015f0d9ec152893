#pragma once

#include "share/RequestGate.h"

#include <string>
#include <string_view>

namespace vesk {

struct ShareSnapshot;

// What the server sends for one request.
struct PageReply {
    int status = 404;
    std::string contentType;
    std::string body;  // for a stream: its first message
    std::string location;
    bool stream = false;  // the page's live updates: the connection stays and gets every new state
    std::string token;    // the link a stream belongs to
};

// The answer to a GET (or HEAD) of path, the path of the request's address without its query.
// Every address begins with a link's token; without a valid one the answer is the same 404,
// whatever the path.
PageReply AnswerRequest(std::string_view path, const ShareSnapshot& snapshot);

// The one answer to an address that leads nowhere, whatever it was.
PageReply NoPage();

// The reply as it goes onto the connection: status line, headers and, unless head, the body.
std::string ReplyText(const PageReply& reply, bool head);

// The answer to a request the gate stopped; the connection is closed after it.
std::string RefusalText(RequestGate::Verdict verdict);

// One message of a page's live updates: a new state, and the sign of life that lets a page
// notice a connection that died silently.
std::string StreamMessage(std::string_view state);
std::string StreamAlive();

}  // namespace vesk
