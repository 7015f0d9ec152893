// Plays arbitrary bytes as one connection to the players' page: the gate that stands before the
// HTTP library, then the answer to each request it lets through. Whatever comes, the gate lets no
// request over 8 KB or of another method through, and no reply carries anything of the hidden
// combatant, the events or a card to any link but its own.
#include "FuzzSupport.h"
#include "share/PageAnswer.h"
#include "share/RequestGate.h"
#include "share/Snapshot.h"
#include "support/LinkedBattle.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

using vesk::fuzz::Require;

// The hidden combatant acting, so that "now" would name it if anything let it through.
vesk::ShareSnapshot Secretive() {
    vesk::Battle battle = vesk::test::LinkedBattle();
    battle.State.Acting_Combatant = 3;
    return vesk::MakeShareSnapshot(battle, vesk::test::kCommonToken);
}

// The address of a request as the HTTP library hands it over: the second word of its first line,
// without its query. The harness's own reading, standing in for the library's.
std::string PathOf(std::string_view request) {
    request = request.substr(request.find_first_not_of("\r\n") == std::string_view::npos
                                 ? request.size()
                                 : request.find_first_not_of("\r\n"));
    const std::string_view line = request.substr(0, request.find_first_of("\r\n"));
    const std::size_t blank = line.find(' ');
    if (blank == std::string_view::npos) return "";
    const std::string_view target = line.substr(blank + 1, line.find(' ', blank + 1) - blank - 1);
    return std::string(target.substr(0, target.find('?')));
}

bool Under(const std::string& path, const std::string& token) {
    return path.rfind("/" + token + "/", 0) == 0;
}

void RequireNothingSecret(const std::string& reply, const std::string& path) {
    Require(vesk::test::LinkedSecretIn(reply).empty());
    // A card only on its own link.
    if (reply.find("23 of 40") != std::string::npos) Require(Under(path, vesk::test::kTomasToken));
    if (reply.find("17 of 40") != std::string::npos) Require(Under(path, vesk::test::kIlseToken));
    if (reply.find("HTTP/1.1 200") == 0)
        Require(Under(path, vesk::test::kCommonToken) || Under(path, vesk::test::kTomasToken) ||
                Under(path, vesk::test::kIlseToken) || Under(path, vesk::test::kHiddenToken));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const vesk::ShareSnapshot snapshot = Secretive();
    if (size == 0) return 0;
    // The first byte says how the bytes arrive: in pieces of 1 to 256.
    const std::size_t piece = 1 + data[0];
    const std::string_view stream(reinterpret_cast<const char*>(data) + 1, size - 1);

    vesk::RequestGate gate;
    std::string request;
    for (std::size_t at = 0; at < stream.size(); at += piece) {
        const std::string_view bytes = stream.substr(at, piece);
        const vesk::RequestGate::Verdict verdict = gate.Feed(bytes);
        if (verdict != vesk::RequestGate::Verdict::Pass) {
            RequireNothingSecret(vesk::RefusalText(verdict), "");
            return 0;
        }
        request += bytes;
        Require(request.size() <= vesk::RequestGate::kMaxHead);
        if (!gate.HeadEnded()) continue;
        const std::size_t start = request.find_first_not_of("\r\n");
        Require(request.compare(start, 4, "GET ") == 0 || request.compare(start, 5, "HEAD ") == 0);
        const std::string path = PathOf(request);
        const bool head = request.compare(start, 5, "HEAD ") == 0;
        const vesk::PageReply reply = gate.Encoded() ? vesk::NoPage() : vesk::AnswerRequest(path, snapshot);
        RequireNothingSecret(vesk::ReplyText(reply, head), path);
        gate.Answered();
        request.clear();
    }
    return 0;
}
