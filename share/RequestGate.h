#pragma once

#include <cstddef>
#include <string_view>

namespace vesk {

// Looks at the bytes of one connection before the HTTP library reads them, and stops what the
// players' page never needs: a request other than GET or HEAD, a request line and headers over
// 8 KB, any byte after the headers (a body, or a second request before the first is answered).
// It reads no header: parsing is the library's.
class RequestGate {
public:
    enum class Verdict { Pass, NotAllowed, TooLarge, Refused };

    static constexpr std::size_t kMaxHead = 8192;

    // The bytes that arrived since the last call. Once a verdict other than Pass is given, the
    // connection is to be answered with it and closed.
    Verdict Feed(std::string_view bytes);
    // The request was answered: the next bytes begin a new one.
    void Answered();
    // Whether the request's headers are complete: the bytes of one request have all arrived.
    bool HeadEnded() const { return state_ == State::Done; }
    // Whether the request's address holds a percent sign: the page's addresses never do, and one
    // written another way is answered as no address at all.
    bool Encoded() const { return encoded_; }

private:
    enum class State { Method, Target, Head, AfterLineEnd, AfterLineEndReturn, Done };
    Verdict Step(char byte);

    State state_ = State::Method;
    std::size_t size_ = 0;
    char method_[5] = {};
    std::size_t methodLength_ = 0;
    Verdict verdict_ = Verdict::Pass;
    bool encoded_ = false;
};

}  // namespace vesk
