#include "actions/HistoryForm.h"

#include "engine/History.h"
#include "engine/Numbers.h"
#include "reports/RtfReader.h"

#include <cctype>

namespace vesk {

namespace {

// The first line a step wrote into the log, as plain text and without the phase it starts with
// (the window shows the phase beside it); empty when the step wrote none.
std::string FirstLogLine(const HistoryStep& step) {
    if (!step.log) return {};
    const std::string& rtf = step.log->replaced ? step.log->after : step.log->appended;
    // Only the first paragraph is read: a step may have written a whole file's log.
    const std::size_t paragraphEnd = rtf.find("\\par ");
    const std::vector<RtfParagraph> paragraphs = ReadRtf(
        std::string_view(rtf).substr(0, paragraphEnd == std::string::npos ? rtf.size() : paragraphEnd + 5));
    if (paragraphs.empty()) return {};
    std::string text = paragraphs.front().Text();
    // "12: Grûk took an action." (the blank before the colon ends the RTF control word).
    std::size_t end = text[0] == '-' ? 1 : 0;
    const std::size_t digits = end;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])) != 0) ++end;
    if (end > digits && text.compare(end, 2, ": ") == 0) text.erase(0, end + 2);
    return text;
}

}  // namespace

HistoryForm::HistoryForm(const History& history) : current_(static_cast<int>(history.Point())) {
    lines_.reserve(history.size() + 1);
    lines_.push_back({"", "Start"});
    for (std::size_t i = 0; i < history.size(); ++i) {
        const HistoryStep& step = history.Step(i);
        std::string description = FirstLogLine(step);
        if (description.empty()) description = step.name;
        lines_.push_back({step.phase < 0 ? std::string() : Decimal(step.phase), std::move(description)});
    }
}

void HistoryForm::Choose(int line) {
    if (line >= 0 && line < static_cast<int>(lines_.size())) chosen_ = line;
}

}  // namespace vesk
