#pragma once

// The log's text: plain text made safe for RTF, the lines built from it, and the log they form.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vesk {

// Makes plain text (a name, a typed text) safe inside RTF: "\", "{" and "}" get a backslash,
// characters outside ASCII become RTF Unicode escapes. Plain ASCII without those comes back unchanged.
std::string EscapeLogText(std::string_view text);
// The same, appended to out.
void AppendEscaped(std::string& out, std::string_view text);

// A combatant's name as a log line names it: the whole of any usual name, the start of a longer
// one cut with "…" (at most kLogNameCharacters characters), so that a name of a megabyte does not
// make every line about it a megabyte long.
inline constexpr std::size_t kLogNameCharacters = 1000;
std::string LogName(const std::string& name);

// A piece of the program's own text for a log line, checked when the program is compiled to hold
// nothing RTF would read as its syntax, so that it goes into the log as it stands.
class LogWords {
public:
    explicit consteval LogWords(const char* text) : text_(text) {
        for (const char* c = text; *c != '\0'; ++c)
            if (*c == '\\' || *c == '{' || *c == '}' || static_cast<unsigned char>(*c) >= 0x80)
                throw "a log word that RTF would misread";  // stops the compiler
    }
    std::string_view Text() const { return text_; }

private:
    std::string_view text_;
};

// A line of the combat log (or of a report in the log's style), built from plain text: every
// piece is escaped as it comes in, so a name or a typed text can never break the log, and no
// caller writes RTF.
class LogLine {
public:
    LogLine() = default;
    LogLine(const std::string& text) : rtf_(EscapeLogText(text)) {}  // NOLINT: plain text is a line
    LogLine(const char* text) : rtf_(EscapeLogText(text)) {}         // NOLINT: plain text is a line
    // Text set in bold, as the log sets phases and the report names.
    static LogLine Bold(std::string_view text);
    // The line made the given plain text again, keeping its storage: for lines written in a loop.
    LogLine& Assign(std::string_view text);
    // More plain text, or a number, at the end of the line.
    LogLine& Append(std::string_view text);
    LogLine& Append(long long number);
    LogLine& Append(LogWords words) {
        rtf_ += words.Text();
        return *this;
    }

    LogLine& operator+=(const LogLine& more) {
        rtf_ += more.rtf_;
        return *this;
    }
    friend LogLine operator+(LogLine line, const LogLine& more) { return line += more; }
    bool operator==(const LogLine&) const = default;

    bool empty() const { return rtf_.empty(); }
    const std::string& Rtf() const { return rtf_; }
    // The line as a paragraph of its own.
    std::string Paragraph() const { return rtf_ + "\\par "; }

private:
    std::string rtf_;
};

// list + ", " + phrase, or phrase alone when list is empty.
LogLine JoinPhrases(const LogLine& list, const LogLine& phrase);

// The combat log: RTF paragraphs that can only be appended to or replaced as a whole (a new
// battle, Clear Log, a new file). The count of replacements tells whoever keeps a copy whether
// a command appended (the text after the length it had) or replaced the whole log.
class CombatLog {
public:
    const std::string& Text() const { return text_; }
    bool empty() const { return text_.empty(); }
    std::size_t size() const { return text_.size(); }
    std::uint64_t Replacements() const { return replacements_; }

    void Append(std::string_view rtf) { text_ += rtf; }
    void Replace(std::string rtf) {
        text_ = std::move(rtf);
        ++replacements_;
    }
    // Takes back what was appended after length (an undo); whoever keeps a copy reads it afresh.
    void Truncate(std::size_t length) {
        if (length < text_.size()) text_.resize(length);
        ++replacements_;
    }

private:
    std::string text_;
    std::uint64_t replacements_ = 0;
};

}  // namespace vesk
