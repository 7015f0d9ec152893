/*
 * Follows a request byte by byte as a state machine that keeps its place between calls, so the
 * bytes may arrive in pieces of any size. Feed hands them to Step, which moves from the method
 * through the target and the header lines to Done at the empty line. Answered has to come before
 * the next request's bytes, because Done refuses whatever follows.
 */
#include "share/RequestGate.h"

#include <cstring>

namespace vesk {

RequestGate::Verdict RequestGate::Feed(std::string_view bytes) {
    for (const char byte : bytes) {
        if (verdict_ != Verdict::Pass) break;
        verdict_ = Step(byte);
    }
    return verdict_;
}

void RequestGate::Answered() {
    // A verdict other than Pass is final: the connection cannot start afresh.
    if (verdict_ != Verdict::Pass) return;
    state_ = State::Method;
    size_ = 0;
    methodLength_ = 0;
    encoded_ = false;
}

RequestGate::Verdict RequestGate::Step(char byte) {
    if (state_ == State::Done) return Verdict::Refused;
    // Blank lines before the request count too. Byte 8192 still passes, byte 8193 does not.
    if (++size_ > kMaxHead) return Verdict::TooLarge;
    switch (state_) {
        case State::Method:
            // The first word, up to its blank; blank lines before a request are allowed.
            if (methodLength_ == 0 && (byte == '\r' || byte == '\n')) return Verdict::Pass;
            if (byte != ' ') {
                // Five letters fit, and a sixth is stopped before it is written past the array.
                // "POST" fits and is turned down at its blank.
                if (methodLength_ == sizeof method_) return Verdict::NotAllowed;
                method_[methodLength_++] = byte;
                return Verdict::Pass;
            }
            if (!((methodLength_ == 3 && std::memcmp(method_, "GET", 3) == 0) ||
                  (methodLength_ == 4 && std::memcmp(method_, "HEAD", 4) == 0)))
                return Verdict::NotAllowed;
            state_ = State::Target;
            return Verdict::Pass;
        case State::Target:
            if (byte == '%') encoded_ = true;
            if (byte == ' ') state_ = State::Head;
            if (byte == '\n') state_ = State::AfterLineEnd;
            return Verdict::Pass;
        case State::Head:
            if (byte == '\n') state_ = State::AfterLineEnd;
            return Verdict::Pass;
        case State::AfterLineEnd:
            // An empty line, with or without its carriage return, ends the headers.
            state_ = byte == '\n' ? State::Done : byte == '\r' ? State::AfterLineEndReturn : State::Head;
            return Verdict::Pass;
        // Only a line feed completes the empty line; after any other byte the line counts as a
        // header.
        case State::AfterLineEndReturn:
            state_ = byte == '\n' ? State::Done : State::Head;
            return Verdict::Pass;
        case State::Done:
            break;
    }
    return Verdict::Refused;
}

}  // namespace vesk
