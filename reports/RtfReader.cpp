/*
 * Turns RTF into paragraphs of formatted runs in one forward pass. Read takes a token at a time:
 * braces save and restore the formatting, a backslash leads through ControlSequence to a symbol or
 * a word, and characters go through Character to Emit, which appends UTF-8 to the current run.
 * Malformed input is read as far as it makes sense; only the progress callback can stop a reading
 * early. ReplaceFontSize works on the raw text instead, but treats escapes and binary data as the
 * reader does, so that it changes no bytes the reader takes for something else.
 */
#include "reports/RtfReader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

namespace vesk {

namespace {

// Deeper nesting than this is still balanced but keeps the state of the last level, so that a
// hostile document cannot make the reader hold a state per brace.
constexpr std::size_t kMaxDepth = 256;
// Longest control word RTF allows, and the longest parameter we read.
constexpr std::size_t kMaxWordLength = 32;
// Ten digits give at most 9,999,999,999, which fits in a long long, so that reading a number
// cannot overflow.
constexpr std::size_t kMaxParameterDigits = 10;
// How often a long reading tells how far it has got: often enough for a smooth progress bar,
// seldom enough to cost nothing.
constexpr std::size_t kProgressBytes = 64 * 1024;

// What an opening brace saves and the matching closing brace brings back. Because skipping is part
// of it, a hidden destination ends with its own group.
struct State {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int halfPoints = 24;
    int leftIndent = 0;
    int unicodeSkip = 1;  // \ucN: fallback characters that follow each \uN
    bool skipping = false;
};

// Windows-1252 code points for the bytes 0x80..0x9F; the rest match Latin-1.
constexpr std::array<char32_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Byte 0x93 takes entry 0x13 of the table, U+201C, the left double quotation mark. The byte must
// be at most 0xFF.
char32_t FromCp1252(unsigned byte) {
    if (byte >= 0x80 && byte <= 0x9F) return kCp1252High[byte - 0x80];
    return byte;
}

void AppendUtf8(std::string& out, char32_t code) {
    // Surrogates and values past the end of Unicode have no valid UTF-8 form; replacing them here
    // keeps the output valid whatever the document holds.
    if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) code = 0xFFFD;
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        // U+20AC gives 0xE0 | 0x2, 0x80 | 0x02 and 0x80 | 0x2C, the bytes E2 82 AC.
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Destinations whose contents are never shown.
bool IsSkippedDestination(std::string_view word) {
    static constexpr std::string_view kSkipped[] = {"fonttbl",
                                                    "colortbl",
                                                    "stylesheet",
                                                    "info",
                                                    "pict",
                                                    "object",
                                                    "header",
                                                    "headerl",
                                                    "headerr",
                                                    "headerf",
                                                    "footer",
                                                    "footerl",
                                                    "footerr",
                                                    "footerf",
                                                    "footnote",
                                                    "listtable",
                                                    "listoverridetable",
                                                    "revtbl",
                                                    "rsidtbl",
                                                    "generator",
                                                    "xmlnstbl",
                                                    "themedata",
                                                    "colorschememapping",
                                                    "datastore",
                                                    "latentstyles",
                                                    "pntext",
                                                    "pntxta",
                                                    "pntxtb",
                                                    "fldinst",
                                                    "bkmkstart",
                                                    "bkmkend",
                                                    "filetbl",
                                                    "mmathPr",
                                                    "wgrffmtfilter",
                                                    "pgdsctbl",
                                                    "nonshppict",
                                                    "shp"};
    // The whole word must match, including its case.
    for (std::string_view skipped : kSkipped)
        if (word == skipped) return true;
    return false;
}

// Control words that stand for one character.
std::optional<char32_t> SpecialCharacter(std::string_view word) {
    struct Special {
        std::string_view word;
        char32_t code;
    };
    static constexpr Special kSpecials[] = {{"tab", U'\t'},        {"line", U'\n'},     {"cell", U'\t'},
                                            {"emdash", 0x2014},    {"endash", 0x2013},  {"bullet", 0x2022},
                                            {"lquote", 0x2018},    {"rquote", 0x2019},  {"ldblquote", 0x201C},
                                            {"rdblquote", 0x201D}, {"emspace", 0x2003}, {"enspace", 0x2002},
                                            {"qmspace", 0x2005}};
    for (const Special& special : kSpecials)
        if (word == special.word) return special.code;
    return std::nullopt;
}

// Serves for a single reading, since Read moves the result out. It keeps only a view of the text,
// which must outlive it.
class Reader {
public:
    explicit Reader(std::string_view rtf) : rtf_(rtf) {}

    std::optional<std::vector<RtfParagraph>> Read(const RtfProgress& progress) {
        std::size_t nextReport = kProgressBytes;
        while (pos_ < rtf_.size()) {
            // Tested between tokens, so a long binary block passes with a single report, and the
            // next one is due a full step after the position reached. A text shorter than one step
            // is not reported at all.
            if (pos_ >= nextReport && progress) {
                if (!progress(pos_, rtf_.size())) return std::nullopt;
                nextReport = pos_ + kProgressBytes;
            }
            const char c = rtf_[pos_++];
            switch (c) {
                case '{':
                    OpenGroup();
                    break;
                case '}':
                    CloseGroup();
                    break;
                case '\\':
                    ControlSequence();
                    break;
                // Line ends in the source only break up the file; paragraphs come from control
                // words or from a backslash before the line end.
                case '\r':
                case '\n':
                    break;
                case '\t':
                    Character(U'\t');
                    break;
                default:
                    if (static_cast<unsigned char>(c) >= 0x20) {
                        // Text outside ASCII that is not escaped: take it as Windows-1252.
                        Character(FromCp1252(static_cast<unsigned char>(c)));
                    }
                    break;
            }
        }
        // A first half of a surrogate pair still waiting at the end is shown as U+FFFD. This comes
        // before the test below because it may add the only run of the last paragraph.
        FlushSurrogate();
        if (!current_.runs.empty()) {
            paragraphs_.push_back(std::move(current_));
        }
        return std::move(paragraphs_);
    }

private:
    void OpenGroup() {
        pendingSkip_ = 0;
        if (stack_.size() < kMaxDepth) {
            stack_.push_back(state_);
        } else {
            ++overflow_;
        }
        groupStart_ = true;
    }

    void CloseGroup() {
        pendingSkip_ = 0;
        groupStart_ = false;
        // Must come before the state is restored, so that the replacement character gets the
        // formatting of the group that held the lone half, or stays hidden with it.
        FlushSurrogate();
        // Levels beyond the limit are the innermost and close first. With 258 open groups, 256 are
        // on the stack and 2 are counted here; the first two closing braces only lower the count.
        if (overflow_ > 0) {
            --overflow_;
        } else if (!stack_.empty()) {
            state_ = stack_.back();
            stack_.pop_back();
        }
        // A stray closing brace at the outermost level is ignored.
    }

    void ControlSequence() {
        // A backslash as the last byte shows nothing.
        if (pos_ >= rtf_.size()) return;
        const char c = rtf_[pos_];
        if (!IsLetter(c)) {
            ++pos_;
            ControlSymbol(c);
            return;
        }
        const std::size_t start = pos_;
        while (pos_ < rtf_.size() && IsLetter(rtf_[pos_]) && pos_ - start < kMaxWordLength) ++pos_;
        const std::string_view word = rtf_.substr(start, pos_ - start);
        while (pos_ < rtf_.size() && IsLetter(rtf_[pos_])) ++pos_;  // an overlong word is cut

        std::optional<long long> parameter;
        bool negative = false;
        // A minus sign belongs to the word only when a digit follows; otherwise it stays in the
        // text and is shown.
        if (pos_ < rtf_.size() && rtf_[pos_] == '-' && pos_ + 1 < rtf_.size() && IsDigit(rtf_[pos_ + 1])) {
            negative = true;
            ++pos_;
        }
        if (pos_ < rtf_.size() && IsDigit(rtf_[pos_])) {
            long long value = 0;
            std::size_t digits = 0;
            while (pos_ < rtf_.size() && IsDigit(rtf_[pos_])) {
                // Digits past the limit are still consumed, or they would turn up as text, but
                // they no longer change the value.
                if (digits++ < kMaxParameterDigits) value = value * 10 + (rtf_[pos_] - '0');
                ++pos_;
            }
            parameter = negative ? -value : value;
        }
        // Only one blank is taken; a second one is text.
        if (pos_ < rtf_.size() && rtf_[pos_] == ' ') ++pos_;  // the delimiter belongs to the word
        ControlWord(word, parameter);
    }

    void ControlSymbol(char c) {
        switch (c) {
            case '\\':
            case '{':
            case '}':
                Character(static_cast<unsigned char>(c));
                break;
            case '~':
                Character(0x00A0);
                break;
            case '_':
                Character(U'-');
                break;
            case '\'': {
                // For \'93 the value is 9 * 16 + 3 = 147, or 0x93. Two digits give at most 255,
                // within the range FromCp1252 needs. Without a hex digit nothing is shown.
                int value = 0;
                int digits = 0;
                while (digits < 2 && pos_ < rtf_.size() && HexValue(rtf_[pos_]) >= 0) {
                    value = value * 16 + HexValue(rtf_[pos_++]);
                    ++digits;
                }
                if (digits > 0) Character(FromCp1252(static_cast<unsigned>(value)));
                break;
            }
            case '*':
                // An ignorable destination: a reader that does not know it skips the group.
                if (groupStart_) state_.skipping = true;
                break;
            case '\r':
            case '\n':
                // A backslash before a line end is a paragraph mark.
                if (pendingSkip_ > 0) {
                    --pendingSkip_;
                } else if (!state_.skipping) {
                    EndParagraph();
                }
                break;
            default:
                SkippableToken();  // \- (optional hyphen), \| and the like show nothing
                break;
        }
        // Cleared only after the switch, because the case for '*' still has to see whether the
        // group has just begun.
        groupStart_ = false;
    }

    void ControlWord(std::string_view word, std::optional<long long> parameter) {
        groupStart_ = false;
        if (word == "bin") {
            // Binary data: skip its bytes, which may hold braces.
            const long long count = parameter.value_or(0);
            if (count > 0) {
                // The count is cut to what is left, so that pos_ never passes the end. A missing
                // or negative count skips nothing.
                const auto remaining = static_cast<long long>(rtf_.size() - pos_);
                pos_ += static_cast<std::size_t>(count < remaining ? count : remaining);
            }
            return;
        }
        if (word == "u") {
            if (!parameter) return;
            long long unit = *parameter;
            // RTF writes units above 32767 as negative numbers: -3913 becomes 65536 - 3913 =
            // 61623, or 0xF0B7.
            if (unit < 0) unit += 65536;
            UnicodeUnit(static_cast<char32_t>(unit & 0xFFFF));
            pendingSkip_ = state_.unicodeSkip;
            return;
        }
        if (pendingSkip_ > 0) {
            // A control word inside the fallback of \uN counts as one fallback character.
            --pendingSkip_;
            return;
        }
        if (IsSkippedDestination(word)) {
            state_.skipping = true;
            return;
        }
        // The cast can change a parameter too large for int, so the branches below test *parameter
        // and use value only when it is in range.
        const int value = static_cast<int>(parameter.value_or(0));
        // A switch without a parameter turns on, as does any number but 0: \b is bold and \b0 ends
        // it.
        const bool on = !parameter || *parameter != 0;
        if (word == "par" || word == "row") {
            if (!state_.skipping) EndParagraph();
        } else if (word == "pard") {
            // Resets the indent alone; bold, italic, underline and size last until \plain or the
            // end of the group.
            state_.leftIndent = 0;
        } else if (word == "plain") {
            state_.bold = state_.italic = state_.underline = false;
            state_.halfPoints = 24;
        } else if (word == "b") {
            state_.bold = on;
        } else if (word == "i") {
            state_.italic = on;
        } else if (word == "ul") {
            state_.underline = on;
        } else if (word == "ulnone") {
            state_.underline = false;
        } else if (word == "fs") {
            // A missing size, or one outside 1 to 3276, falls back to 24, so the size of a run is
            // always positive.
            state_.halfPoints = parameter && *parameter > 0 && *parameter <= 3276 ? value : 24;
        } else if (word == "li") {
            state_.leftIndent = parameter && *parameter > -32768 && *parameter < 32768 ? value : 0;
        } else if (word == "uc") {
            state_.unicodeSkip = parameter && *parameter >= 0 && *parameter <= 16 ? value : 1;
        } else if (const std::optional<char32_t> special = SpecialCharacter(word)) {
            Character(*special);
        }
        // Any other control word changes nothing that this reader shows.
    }

    // A token that, inside the fallback of \uN, is one of the characters to skip.
    void SkippableToken() {
        if (pendingSkip_ > 0) --pendingSkip_;
    }

    void UnicodeUnit(char32_t unit) {
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            // A second first half in a row means that the earlier one stays alone, so it is shown
            // as U+FFFD before the new one is kept.
            FlushSurrogate();
            highSurrogate_ = unit;
            return;
        }
        if (unit >= 0xDC00 && unit <= 0xDFFF && highSurrogate_ != 0) {
            const char32_t code = 0x10000 + ((highSurrogate_ - 0xD800) << 10) + (unit - 0xDC00);
            highSurrogate_ = 0;
            Emit(code);
            return;
        }
        // A second half without a first one also ends up here; AppendUtf8 turns it into U+FFFD.
        FlushSurrogate();
        Emit(unit);
    }

    void FlushSurrogate() {
        if (highSurrogate_ != 0) {
            highSurrogate_ = 0;
            Emit(0xFFFD);
        }
    }

    void Character(char32_t code) {
        groupStart_ = false;
        // Skipped characters return before the flush below, so the fallback between the two halves
        // of a pair does not tear them apart.
        if (pendingSkip_ > 0) {
            --pendingSkip_;
            return;
        }
        FlushSurrogate();
        Emit(code);
    }

    void Emit(char32_t code) {
        // Hidden text is dropped only here, so that the counting of fallback characters and the
        // pairing of surrogates go on inside skipped groups.
        if (state_.skipping) return;
        std::vector<RtfRun>& runs = current_.runs;
        // A run starts only when a character is about to be added, so no run is empty, and
        // formatting switched on and off without text between leaves no trace.
        if (runs.empty() || runs.back().bold != state_.bold || runs.back().italic != state_.italic ||
            runs.back().underline != state_.underline || runs.back().halfPoints != state_.halfPoints) {
            runs.push_back(RtfRun{"", state_.bold, state_.italic, state_.underline, state_.halfPoints});
        }
        AppendUtf8(runs.back().text, code);
        // A last paragraph without \par keeps the indent its text was written with.
        current_.leftIndentTwips = state_.leftIndent;
    }

    void EndParagraph() {
        // First of all, so that a waiting half still belongs to the paragraph that ends here.
        FlushSurrogate();
        current_.leftIndentTwips = state_.leftIndent;
        // An empty paragraph is kept too, as a blank line.
        paragraphs_.push_back(std::move(current_));
        // The paragraph was moved from, so it is set anew rather than relied on to be empty.
        current_ = RtfParagraph{};
    }

    std::string_view rtf_;
    std::size_t pos_ = 0;
    State state_;
    std::vector<State> stack_;
    // Open groups that found no room on stack_; above 0 only while the stack is full.
    std::size_t overflow_ = 0;
    // True from an opening brace to the next character, control or closing brace; it tells whether
    // \* stands at the start of its group.
    bool groupStart_ = false;
    int pendingSkip_ = 0;
    // The first half of a surrogate pair waiting for its second, 0 when there is none.
    char32_t highSurrogate_ = 0;
    RtfParagraph current_;
    std::vector<RtfParagraph> paragraphs_;
};

}  // namespace

std::string RtfParagraph::Text() const {
    std::string text;
    for (const RtfRun& run : runs) text += run.text;
    return text;
}

std::vector<RtfParagraph> ReadRtf(std::string_view rtf) {
    // Without a progress callback Read has no way to stop early, so there is always a result to
    // take.
    return *Reader(rtf).Read({});
}

std::optional<std::vector<RtfParagraph>> ReadRtf(std::string_view rtf, const RtfProgress& progress) {
    return Reader(rtf).Read(progress);
}

// Replaces each \fsN whose number is exactly from. The length stays the same when both numbers
// have as many digits, as 17 and 24 do.
std::string ReplaceFontSize(std::string_view rtf, int from, int to) {
    const std::string target = "\\fs" + std::to_string(from);
    const std::string replacement = "\\fs" + std::to_string(to);
    std::string out;
    out.reserve(rtf.size());
    std::size_t i = 0;
    while (i < rtf.size()) {
        if (rtf[i] != '\\') {
            out += rtf[i++];
            continue;
        }
        if (i + 1 < rtf.size() && !IsLetter(rtf[i + 1])) {
            // A control symbol such as "\\" or "\{": copy both characters so that an escaped
            // backslash never starts a control word.
            out.append(rtf.substr(i, 2));
            i += 2;
            continue;
        }
        // The letter test keeps longer words that merely begin with \bin out of this branch.
        if (rtf.compare(i, 4, "\\bin") == 0 && (i + 4 >= rtf.size() || !IsLetter(rtf[i + 4]))) {
            // Binary data is copied untouched, as the reader skips it.
            std::size_t j = i + 4;
            const bool negative = j < rtf.size() && rtf[j] == '-';
            if (negative) ++j;
            long long count = 0;
            std::size_t digits = 0;
            while (j < rtf.size() && IsDigit(rtf[j])) {
                // The same limit on digits as in the reader, so that both pass over the same
                // number of bytes.
                if (digits++ < kMaxParameterDigits) count = count * 10 + (rtf[j] - '0');
                ++j;
            }
            if (negative && digits == 0) --j;  // a lone "-" is not part of the word
            if (j < rtf.size() && rtf[j] == ' ') ++j;
            if (!negative && count > 0)
                j += static_cast<std::size_t>(std::min<long long>(count, rtf.size() - j));
            // Word, number, blank and data are copied in one piece, so a \fs17 among the binary
            // bytes stays as it is.
            out.append(rtf.substr(i, j - i));
            i = j;
            continue;
        }
        // The character after the match must not be a digit, or \fs170 would be taken for \fs17
        // and become \fs240.
        const std::size_t end = i + target.size();
        if (rtf.compare(i, target.size(), target) == 0 && (end >= rtf.size() || !IsDigit(rtf[end]))) {
            out += replacement;
            i = end;
            continue;
        }
        // Only the backslash is copied here; the letters of the word follow one by one as ordinary
        // characters.
        out += rtf[i++];
    }
    return out;
}

}  // namespace vesk
