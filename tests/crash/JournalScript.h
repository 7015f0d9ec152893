#pragma once

// The records a crash child writes into its journal, and what the journal must hold after each of
// them: the parent kills the child and checks the journal against this script.
#include "storage/JournalFile.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vesk::test {

struct JournalScriptStep {
    bool rewrite = false;
    bool keystroke = false;
    JournalRecord record;  // the record appended, or the one record a rewrite leaves
};

inline std::vector<JournalScriptStep> JournalScript(int steps) {
    std::vector<JournalScriptStep> script;
    for (int i = 1; i <= steps; ++i) {
        JournalScriptStep step;
        step.rewrite = i % 150 == 0;
        step.keystroke = !step.rewrite && i % 3 == 0;
        const auto size = static_cast<std::size_t>((i * 37) % 900);
        step.record = {
            static_cast<std::uint8_t>(step.rewrite ? 1 : 2 + i % 3),
            "step " + std::to_string(i) + " " + std::string(size, static_cast<char>('a' + i % 26))};
        script.push_back(std::move(step));
    }
    return script;
}

// The records the journal holds after the steps up to ticket (one ticket per step).
inline std::vector<JournalRecord> JournalAfter(const std::vector<JournalScriptStep>& script,
                                               std::size_t ticket) {
    std::vector<JournalRecord> records;
    for (std::size_t i = 0; i < ticket && i < script.size(); ++i) {
        if (script[i].rewrite) records.clear();
        records.push_back(script[i].record);
    }
    return records;
}

// The ticket after which the journal holds exactly records, if there is one.
inline std::optional<std::size_t> TicketOf(const std::vector<JournalScriptStep>& script,
                                           const std::vector<JournalRecord>& records) {
    for (std::size_t ticket = 0; ticket <= script.size(); ++ticket)
        if (JournalAfter(script, ticket) == records) return ticket;
    return std::nullopt;
}

}  // namespace vesk::test
