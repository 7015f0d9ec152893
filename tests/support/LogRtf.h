#pragma once

#include <string>
#include <string_view>

namespace vesk::test {

// The log's RTF, spelled out once for the tests that check what a command wrote.

// Bold text, then the log's plain type again.
inline std::string LogBold(std::string_view rtf) {
    return "\\b " + std::string(rtf) + "\\plain\\f2\\fs17";
}
// The start of an entry at phase: the phase in bold and a colon.
inline std::string LogEntryStart(long long phase) {
    return LogBold(std::to_string(phase)) + " : ";
}
// A whole entry at phase: its start, the line's RTF and the paragraph's end.
inline std::string LogEntry(long long phase, std::string_view rtf) {
    return LogEntryStart(phase) + std::string(rtf) + "\\par ";
}

}  // namespace vesk::test
