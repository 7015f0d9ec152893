#include "engine/Battle.h"
#include "engine/Dice.h"
#include "engine/Numbers.h"
#include "engine/Rows.h"
#include "storage/BattleFile.h"
#include "storage/DiskFile.h"
#include "storage/TextEncoding.h"

#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

namespace vesk {

namespace {

// Hands out the raw items of a battle file one after another. A comma or a line end ends an
// item, an empty one too, except inside a quoted text; "" inside a quoted text stands for one
// quote. A line with nothing on it holds no item, so that a blank line between records (or at the
// end, where other editors leave one) shifts nothing.
class ItemReader {
public:
    explicit ItemReader(std::string_view bytes) : text_(bytes) {
        constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
        if (text_.substr(0, kByteOrderMark.size()) == kByteOrderMark)
            text_.remove_prefix(kByteOrderMark.size());
    }

    // The next item, or std::nullopt when the file ends first (also inside an unclosed text).
    std::optional<std::string> Next() {
        cutShort_.reset();
        for (;;) {
            while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
            if (!lineStart_ || pos_ >= text_.size() || !IsLineEnd(text_[pos_])) break;
            SkipLineEnd();
        }
        if (pos_ >= text_.size()) {
            // A comma at the very end still ends an empty item, as it would before a line end.
            if (!afterComma_) {
                cutShort_.emplace();
                return std::nullopt;
            }
            afterComma_ = false;
            return std::string();
        }
        std::string item;
        if (text_[pos_] == '"') {
            ++pos_;
            for (;;) {
                const std::size_t quote = text_.find('"', pos_);
                if (quote == std::string_view::npos) {
                    cutShort_ = item + std::string(text_.substr(pos_));
                    return std::nullopt;
                }
                item.append(text_, pos_, quote - pos_);
                pos_ = quote + 1;
                if (pos_ < text_.size() && text_[pos_] == '"') {
                    item += '"';
                    ++pos_;
                    continue;
                }
                break;
            }
            // Anything between the closing quote and the separator is not part of the text.
            while (pos_ < text_.size() && !IsSeparator(text_[pos_])) ++pos_;
        } else {
            const std::size_t start = pos_;
            while (pos_ < text_.size() && !IsSeparator(text_[pos_])) ++pos_;
            item.assign(text_, start, pos_ - start);
            while (!item.empty() && IsBlank(item.back())) item.pop_back();
            if (pos_ >= text_.size()) cutShort_ = item;
        }
        EndItem();
        return item;
    }

    // What the text holds of the item Next() looked for when the text ended before the item did (in
    // an unclosed text, or an item not quoted that runs to the end); std::nullopt when it was whole.
    // In the start of a file, such an item may go on past it.
    const std::optional<std::string>& CutShort() const { return cutShort_; }

private:
    static bool IsBlank(char c) { return c == ' ' || c == '\t'; }
    static bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }
    static bool IsSeparator(char c) { return c == ',' || IsLineEnd(c); }

    // CR LF is one line end, and so is a lone CR or LF.
    void SkipLineEnd() {
        pos_ += text_[pos_] == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n' ? 2 : 1;
        lineStart_ = true;
    }

    void EndItem() {
        lineStart_ = false;
        afterComma_ = false;
        if (pos_ >= text_.size()) return;
        if (text_[pos_] == ',') {
            ++pos_;
            afterComma_ = true;
        } else {
            SkipLineEnd();
        }
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    bool lineStart_ = true;
    bool afterComma_ = false;
    std::optional<std::string> cutShort_;
};

// Reads the typed items of one file, remembering the first failure.
class FieldReader {
public:
    explicit FieldReader(ItemReader& items) : items_(items) {}

    bool ok() const { return ok_; }

    // Each text is decoded on its own: one stray byte garbles no other name of the file.
    std::string Text() {
        auto item = items_.Next();
        if (!item) ok_ = false;
        return item ? DecodeTextItem(*item) : std::string();
    }

    // A whole number within low..high; an item that is no number reads 0, a fraction is rounded.
    long long Number(long long low, long long high) {
        auto item = items_.Next();
        if (!item) {
            ok_ = false;
            return 0;
        }
        const long long value = RoundHalfEven(LeadingNumber(*item));
        if (value < low || value > high) {
            ok_ = false;
            return 0;
        }
        return value;
    }

    std::int16_t Int16() {
        return static_cast<std::int16_t>(
            Number(std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()));
    }

private:
    ItemReader& items_;
    bool ok_ = true;
};

// Phases of the battle state are not 16-bit, but kept far from the ends of int so that the
// clock's sums stay exact.
constexpr long long kPhaseLimit = 1'000'000'000;

struct Header {
    int phase = -1;
    int lastBleedingPhase = 0;
    int combatants = 0;
    int events = 0;
};

std::optional<ReadResult> ReadHeader(FieldReader& fields, Header& header) {
    const std::string first = fields.Text();
    if (!fields.ok()) return ReadResult::Failed;
    if (first != kBattleFileHeader) return ReadResult::WrongFormat;
    header.phase = static_cast<int>(fields.Number(-kPhaseLimit, kPhaseLimit));
    header.lastBleedingPhase = static_cast<int>(fields.Number(-kPhaseLimit, kPhaseLimit));
    header.combatants = fields.Int16();
    header.events = fields.Int16();
    if (!fields.ok() || header.combatants < 0 || header.events < 0) return ReadResult::Failed;
    return std::nullopt;
}

bool ReadCombatant(FieldReader& fields, Combatant& c) {
    c.Name = fields.Text();
    for (std::int16_t* n : {&c.NextAction, &c.Saves, &c.Parry, &c.ParryAt, &c.WS, &c.LastDefender, &c.LastOB,
                            &c.Delay, &c.MV, &c.MN, &c.AT, &c.DB})
        *n = fields.Int16();
    c.Attacks = fields.Text();
    c.CurHp = fields.Int16();
    c.OptHp = fields.Int16();
    for (std::int16_t* n :
         {&c.Bleed, &c.Heal, &c.Clot, &c.CapLoss, &c.Stuns, &c.StunNoParries, &c.LostInits, &c.Penalty})
        *n = fields.Int16();
    c.MustParry = fields.Text();
    c.BonusPenalty = fields.Text();
    c.Notes = fields.Text();
    return fields.ok();
}

bool ReadEvent(FieldReader& fields, BattleEvent& event) {
    event.Phase = fields.Int16();
    event.Description = fields.Text();
    return fields.ok();
}

// Within 1..limit a reference is kept, anything else means none.
std::int16_t ValidReference(std::int16_t reference, int limit) {
    return reference >= 1 && reference <= limit ? reference : std::int16_t{0};
}

// A row that was never used (AT 0) or was cleared (AT 1).
bool IsEmptyRow(const Combatant& c) {
    Combatant empty;
    empty.AT = c.AT;
    return (c.AT == 0 || c.AT == 1) && c == empty;
}

}  // namespace

void MakeConsistent(Battle& battle) {
    if (battle.CombatantCount < 0 || battle.CombatantCount > kMaxRows) battle.CombatantCount = 0;
    if (battle.EventCount < 0 || battle.EventCount > kMaxRows) battle.EventCount = 0;
    for (int row = 1; row <= kMaxRows; ++row) {
        Combatant& c = battle.combatant(row);
        if (row > battle.CombatantCount) {
            if (!IsEmptyRow(c)) ClearCombatant(battle, row);
            continue;
        }
        c.ParryAt = ValidReference(c.ParryAt, battle.CombatantCount);
        c.LastDefender = ValidReference(c.LastDefender, battle.CombatantCount);
    }
    for (int row = battle.EventCount + 1; row <= kMaxRows; ++row) battle.event(row) = BattleEvent{};
    BattleState& state = battle.State;
    if (state.Phase < -1) state.Phase = -1;
    ClearActingBeyondTables(battle);
    state.Interrupter = ValidReference(state.Interrupter, battle.CombatantCount);
}

namespace {

// The start of a file tells a battle file from another from its first bytes.
constexpr std::size_t kStartBytes = 4096;

// What the first item of text says, or std::nullopt while it may go on past the end of the text
// (when that is only the start of the file) and still be the header.
std::optional<ReadResult> FirstItemVerdict(std::string_view text, bool whole) {
    ItemReader items(text);
    FieldReader fields(items);
    const std::string first = fields.Text();
    if (!whole && items.CutShort()) {
        if (kBattleFileHeader.starts_with(DecodeTextItem(*items.CutShort()))) return std::nullopt;
        return ReadResult::WrongFormat;
    }
    if (!fields.ok()) return ReadResult::Failed;
    return first == kBattleFileHeader ? ReadResult::Read : ReadResult::WrongFormat;
}

}  // namespace

ReadResult CheckHeader(std::string_view bytes) {
    return *FirstItemVerdict(bytes, true);
}

ReadResult ReadBattleFileBytes(std::istream& in, std::string& bytes) {
    bytes.assign(kStartBytes, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    if (in.bad()) return ReadResult::Failed;
    const bool whole = in.eof();
    // Another kind of file is refused from its start, however large it is.
    const auto verdict = FirstItemVerdict(bytes, whole);
    if (whole || (verdict && *verdict != ReadResult::Read)) return verdict.value_or(ReadResult::Failed);
    // So is a file that could hold no battle, before it is read.
    const auto left = BytesLeft(in);
    if (left && *left > kMaxBattleFileBytes - bytes.size()) return ReadResult::TooLarge;
    if (left) bytes.reserve(bytes.size() + *left);
    switch (ReadAtMost(in, kMaxBattleFileBytes, bytes)) {
        case ByteRead::Read:
            break;
        case ByteRead::TooLarge:
            return ReadResult::TooLarge;
        case ByteRead::Failed:
            return ReadResult::Failed;
    }
    return CheckHeader(bytes);
}

ReadResult ReadBattle(std::string_view bytes, Battle& battle) {
    BattleState& state = battle.State;
    battle.CombatantCount = 0;
    battle.EventCount = 0;
    // A battle that could not be read completely is not left running.
    auto fail = [&](ReadResult result) {
        state.Phase = -1;
        state.Last_Bleeding_Phase = 0;
        state.Next_AutoSave = 0;
        MakeConsistent(battle);
        return result;
    };
    ItemReader items(bytes);
    FieldReader fields(items);
    Header header;
    if (auto refused = ReadHeader(fields, header)) return fail(*refused);
    if (header.combatants > kMaxRows || header.events > kMaxRows) return fail(ReadResult::Failed);

    state.Phase = header.phase;
    state.Last_Bleeding_Phase = header.lastBleedingPhase;
    state.Next_AutoSave = static_cast<int>(std::max(0LL, 10 * FloorDiv(header.phase, 10) + 10));

    for (int row = 1; row <= header.combatants; ++row) {
        Combatant c;
        if (!ReadCombatant(fields, c)) return fail(ReadResult::Failed);
        battle.combatant(row) = std::move(c);
        battle.CombatantCount = static_cast<std::int16_t>(row);
    }
    for (int row = 1; row <= header.events; ++row) {
        BattleEvent event;
        if (!ReadEvent(fields, event)) return fail(ReadResult::Failed);
        battle.event(row) = std::move(event);
        battle.EventCount = static_cast<std::int16_t>(row);
    }
    MakeConsistent(battle);
    if (state.Phase == -1) state.Next_AutoSave = 0;
    return ReadResult::Read;
}

ReadResult AppendBattleFrom(std::string_view bytes, Battle& battle, Dice& dice,
                            std::vector<std::string>* fileRoster) {
    ItemReader items(bytes);
    FieldReader fields(items);
    Header header;
    if (auto refused = ReadHeader(fields, header)) return *refused;

    // The whole file is read before anything is added, so that a file that fails part-way leaves
    // the battle as it was. What would go past 100 rows is read and dropped.
    const std::size_t combatantRoom = static_cast<std::size_t>(kMaxRows - battle.CombatantCount);
    std::vector<Combatant> combatants;
    std::vector<std::string> roster;
    for (int i = 1; i <= header.combatants; ++i) {
        Combatant c;
        if (!ReadCombatant(fields, c)) return ReadResult::Failed;
        // Past 100 names the roster is none a save wrote; the names that can be appended are in.
        if (fileRoster != nullptr && roster.size() <= kMaxRows) roster.push_back(c.Name);
        if (combatants.size() < combatantRoom) combatants.push_back(std::move(c));
    }
    const std::size_t eventRoom = static_cast<std::size_t>(kMaxRows - battle.EventCount);
    std::vector<BattleEvent> events;
    for (int i = 1; i <= header.events; ++i) {
        BattleEvent event;
        if (!ReadEvent(fields, event)) return ReadResult::Failed;
        if (events.size() < eventRoom) events.push_back(std::move(event));
    }

    const int shift = battle.CombatantCount;
    const int phase = battle.State.Phase;
    for (Combatant& c : combatants) {
        c.Name = UniqueName(battle, c.Name);
        // References into the file's own rows follow them to their new rows.
        c.ParryAt = ValidReference(c.ParryAt, header.combatants);
        if (c.ParryAt != 0) c.ParryAt = ClampToInt16(static_cast<long long>(c.ParryAt) + shift);
        c.LastDefender = ValidReference(c.LastDefender, header.combatants);
        if (c.LastDefender != 0)
            c.LastDefender = ClampToInt16(static_cast<long long>(c.LastDefender) + shift);
        if (phase >= 0 && c.NextAction < phase)
            c.NextAction = ClampToInt16(static_cast<long long>(phase) + c.Delay + InitiativeRoll(dice));
        battle.CombatantCount = static_cast<std::int16_t>(battle.CombatantCount + 1);
        battle.combatant(battle.CombatantCount) = std::move(c);
    }
    for (BattleEvent& event : events) {
        // The file's event phases count from the current phase of a running battle.
        if (phase > 0) event.Phase = ClampToInt16(static_cast<long long>(event.Phase) + phase);
        int place = 1;
        while (place <= battle.EventCount && battle.event(place).Phase <= event.Phase) ++place;
        for (int row = battle.EventCount; row >= place; --row) battle.event(row + 1) = battle.event(row);
        battle.event(place) = std::move(event);
        // The event that is due now moves down with the rows after the new one: Take must
        // remove the event the game master sees, not the one that took its row.
        ShiftActingForInsertedEvent(battle, place);
        battle.EventCount = static_cast<std::int16_t>(battle.EventCount + 1);
    }
    MakeConsistent(battle);
    if (fileRoster != nullptr) *fileRoster = std::move(roster);
    return ReadResult::Read;
}

}  // namespace vesk
