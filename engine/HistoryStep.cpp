/*
 * Turns the difference between two battles into compact step bytes and plays those bytes back in
 * either direction. CompareFields collects the fields that differ and brings the base up to date
 * as it goes, MergeChanges folds later changes into earlier ones, and EncodeStep writes the
 * result. PlayPrelude and PlayChanges read it back into the battle and the base together. Fields
 * are named by their position in the record lists, so reordering a list changes what kept bytes
 * mean. The reading side must take values in exactly the order EncodeStep writes them. A text is
 * often kept as its changed middle alone, so playing a step needs the battle to stand at the
 * step's other end.
 */
#include "engine/HistoryStep.h"

#include "engine/Fields.h"

#include <algorithm>
#include <array>
#include <concepts>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>

namespace vesk {

namespace {

// The stepped fields of each table, as one tuple of references per record: the records' own lists
// (engine/Records.h, engine/Battle.h), so that comparing, storing and restoring walk them all alike.
template <typename C>
auto SteppedFieldsOfCombatant(C& c) {
    // For a const record C is deduced const and the references are read-only, so one list serves
    // both the base that is written and the battle that is compared with it.
    return TieFields(c, kCombatantFields);
}
template <typename E>
auto SteppedFieldsOfEvent(E& e) {
    return TieFields(e, kEventFields);
}
template <typename B>
auto SteppedFieldsOfBattle(B& b) {
    // Both lists share one numbering, the State fields following the battle's own: if the first
    // list held 5 fields, the first State field would be number 5.
    return std::tuple_cat(TieFields(b, kBattleFieldsStepped), TieFields(b.State, kStateFieldsStepped));
}

// WriteChanges packs the table above the low six bits of a tag and the field number into them; a
// field number of 64 would run into the table's bits and name another field.
static_assert(ListedCount<decltype(SteppedFieldsOfCombatant(std::declval<Combatant&>()))> < 64 &&
                  ListedCount<decltype(SteppedFieldsOfBattle(std::declval<Battle&>()))> < 64,
              "a change names its field in six bits");

FieldValue ValueOf(const std::string& text) {
    return text;
}
template <std::integral T>
FieldValue ValueOf(T number) {
    // Each integral type, bool included, is widened to long long, so a number has one form in a
    // change; Assign narrows it back to the field's own type.
    return static_cast<long long>(number);
}

void Assign(std::string& target, const FieldValue& value) {
    // std::get throws when the value holds the other kind, so a change must carry the kind of its
    // field.
    target = std::get<std::string>(value);
}
template <std::integral T>
void Assign(T& target, const FieldValue& value) {
    target = static_cast<T>(std::get<long long>(value));
}

// Runs visit on field `field` of a tuple of references.
template <typename Fields, typename Visit>
void VisitField(Fields fields, std::size_t field, Visit&& visit) {
    // std::get needs an index known when compiling, while field is known only when running, so the
    // fold tests each index and runs visit on the match. A field beyond the tuple matches nothing
    // and visit is not run. Visit must compile for every field type of the table, not just for the
    // one it meets.
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        ((I == field ? visit(std::get<I>(fields)) : void()), ...);
    }
    (std::make_index_sequence<std::tuple_size_v<Fields>>{});
}

// Runs visit on the field a change names, in battle.
template <typename Visit>
void VisitField(Battle& battle, FieldTable table, std::size_t field, int row, Visit&& visit) {
    // The row counts for combatants and events alone; a change of the battle table carries row 0,
    // which is not looked at.
    switch (table) {
        case FieldTable::Combatant:
            VisitField(SteppedFieldsOfCombatant(battle.combatant(row)), field, visit);
            break;
        case FieldTable::Event:
            VisitField(SteppedFieldsOfEvent(battle.event(row)), field, visit);
            break;
        case FieldTable::Battle:
            VisitField(SteppedFieldsOfBattle(battle), field, visit);
            break;
    }
}

// Brings each field of base to now's value, noting the ones that differed (when asked).
template <typename Base, typename Now>
void CompareTable(Base base, Now now, FieldTable table, int row, std::vector<FieldChange>* changes) {
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (
            [&](auto& was, const auto& is) {
                if (was == is) return;
                if (changes != nullptr)
                    changes->push_back({table, static_cast<std::uint8_t>(I), static_cast<std::int16_t>(row),
                                        ValueOf(was), ValueOf(is)});
                // Comes after the change is noted, since ValueOf(was) has to copy the old value
                // before it is overwritten. With no list to fill, this is all that happens.
                was = is;
            }(std::get<I>(base), std::get<I>(now)),
            ...);
    }
    (std::make_index_sequence<std::tuple_size_v<Base>>{});
}

bool SameField(const FieldChange& a, const FieldChange& b) {
    return a.table == b.table && a.field == b.field && a.row == b.row;
}

// -- bytes --

class Writer {
public:
    explicit Writer(StepBytes& out) : out_(out) {}
    // Seven bits to a byte, the lowest first, the high bit saying that more follow: 300 becomes
    // 0xAC 0x02, and anything below 128 takes one byte.
    void Unsigned(std::uint64_t value) {
        while (value >= 0x80) {
            out_.push_back(static_cast<std::uint8_t>(value | 0x80));
            value >>= 7;
        }
        out_.push_back(static_cast<std::uint8_t>(value));
    }
    // Small numbers of either sign in one byte.
    void Signed(long long value) {
        const auto bits = static_cast<std::uint64_t>(value);
        // The sign moves to the lowest bit, so 0, -1, 1, -2 become 0, 1, 2, 3. Values from -64 to
        // 63 fit one byte; without this, -1 would take ten.
        Unsigned((bits << 1) ^ (value < 0 ? ~std::uint64_t{0} : 0));
    }
    void Text(std::string_view text) {
        // The length goes first, so a text may hold any byte, zero included, and needs no end
        // mark.
        Unsigned(text.size());
        // As bytes, so that a long text is copied at once rather than character by character.
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
        out_.insert(out_.end(), bytes, bytes + text.size());
    }

private:
    StepBytes& out_;
};

// Reads what Writer wrote; past the end it reads zeros and empty texts, never out of the bytes.
class Reader {
public:
    // Holds pointers into bytes, as do the views Text returns: the step must outlive both and not
    // change meanwhile.
    explicit Reader(const StepBytes& bytes) : at_(bytes.data()), end_(bytes.data() + bytes.size()) {}
    std::uint64_t Unsigned() {
        std::uint64_t value = 0;
        for (int shift = 0; at_ < end_; shift += 7) {
            const std::uint8_t byte = *at_++;
            // Shifting by 64 or more is undefined, so the bits of an overlong number are dropped
            // while its bytes are still consumed, which leaves the reader at the next value.
            if (shift < 64) value |= static_cast<std::uint64_t>(byte & 0x7f) << shift;
            if ((byte & 0x80) == 0) break;
        }
        return value;
    }
    long long Signed() {
        const std::uint64_t bits = Unsigned();
        // Undoes Writer::Signed: 1 gives -1, 2 gives 1, 3 gives -2.
        return static_cast<long long>((bits >> 1) ^ ((bits & 1) != 0 ? ~std::uint64_t{0} : 0));
    }
    std::size_t Remaining() const { return static_cast<std::size_t>(end_ - at_); }
    std::string_view Text() {
        // A length beyond the end is cut to the bytes left, so the view stays inside the step.
        const std::size_t length = std::min<std::uint64_t>(Unsigned(), static_cast<std::size_t>(end_ - at_));
        const std::string_view text(reinterpret_cast<const char*>(at_), length);
        at_ += length;
        return text;
    }

private:
    const std::uint8_t* at_;
    const std::uint8_t* end_;
};

// The texts of a step, each kept once and named by its place.
class TextTable {
public:
    // Keys and texts are views, so the strings passed in must stay alive until EncodeStep has
    // written them out.
    std::size_t Place(std::string_view text) {
        // The place offered is the current count, which is the index the text gets when it is new;
        // a text already there keeps its first place.
        const auto [kept, added] = places_.try_emplace(text, texts_.size());
        if (added) texts_.push_back(text);
        return kept->second;
    }
    const std::vector<std::string_view>& Texts() const { return texts_; }

private:
    std::unordered_map<std::string_view, std::size_t> places_;
    std::vector<std::string_view> texts_;
};

// A change of a text as the part that changed: what both values start and end with is not kept.
struct TextSplice {
    std::size_t prefix = 0;
    std::size_t suffix = 0;
    std::string_view before;  // the middle before
    std::string_view after;   // the middle after
};

// "Orc" to "Orcs" gives prefix 3, suffix 0, an empty middle before and "s" after. The cut counts
// bytes and may fall inside a character of several bytes; the parts are put back around the same
// bytes, so the text comes out complete.
TextSplice Splice(std::string_view before, std::string_view after) {
    TextSplice splice;
    const std::size_t shorter = std::min(before.size(), after.size());
    while (splice.prefix < shorter && before[splice.prefix] == after[splice.prefix]) ++splice.prefix;
    // The suffix may use only what the prefix left of the shorter text. From "aa" to "aaa" the
    // prefix takes 2 and the suffix must stay 0; otherwise the two would overlap and the middle
    // lengths would go below zero.
    while (splice.suffix < shorter - splice.prefix &&
           before[before.size() - 1 - splice.suffix] == after[after.size() - 1 - splice.suffix])
        ++splice.suffix;
    splice.before = before.substr(splice.prefix, before.size() - splice.prefix - splice.suffix);
    splice.after = after.substr(splice.prefix, after.size() - splice.prefix - splice.suffix);
    return splice;
}

// What the changes' bytes hold of one change: numbers as they are, a text as its splice.
struct StoredChange {
    FieldTable table = FieldTable::Battle;
    std::uint8_t field = 0;
    int row = 0;
    bool text = false;
    long long before = 0;  // a number; for a text, the prefix
    long long after = 0;   // a number; for a text, the suffix
    // Places in the step's text table, used when text is set.
    std::size_t beforeText = 0;
    std::size_t afterText = 0;
};

void WriteChanges(Writer& out, TextTable& texts, const std::vector<FieldChange>& changes, bool whole) {
    out.Unsigned(changes.size());
    for (const FieldChange& change : changes) {
        // Table 1 with field 5 gives the tag 69; ReadChanges splits it again with the same six
        // bits.
        out.Unsigned((static_cast<unsigned>(change.table) << 6) | change.field);
        out.Unsigned(static_cast<std::uint64_t>(change.row));
        // The kind of value is not written: ReadChanges learns it from the field's type through
        // IsText. A number change is thus four values and a text change six.
        if (const auto* number = std::get_if<long long>(&change.before)) {
            out.Signed(*number);
            out.Signed(std::get<long long>(change.after));
            continue;
        }
        const std::string& before = std::get<std::string>(change.before);
        const std::string& after = std::get<std::string>(change.after);
        // A text mostly kept (a keystroke) keeps only its change; one mostly replaced is kept whole,
        // so that a value that moves to another row (a deletion) is found and kept once.
        TextSplice splice = Splice(before, after);
        // The prelude asks for whole texts, since ReadPrelude has to return full values without a
        // battle to splice into. Otherwise "Orc" to "Orcs" shares 3 bytes against 1 changed and
        // stays a splice, while "Orc" to "Elf" shares 0 against 6 and is kept whole, as a splice
        // with prefix and suffix 0.
        if (whole || splice.prefix + splice.suffix < splice.before.size() + splice.after.size())
            splice = TextSplice{0, 0, before, after};
        out.Unsigned(splice.prefix);
        out.Unsigned(splice.suffix);
        out.Unsigned(texts.Place(splice.before));
        out.Unsigned(texts.Place(splice.after));
    }
}

// Which fields of a table are texts, from the types of its list.
template <typename Tied>
constexpr auto TextFields() {
    return []<std::size_t... I>(std::index_sequence<I...>) {
        // The test is for a reference to a non-const string, so the tables below are built from
        // non-const records; a const one would make every field look like a number.
        return std::array<bool, sizeof...(I)>{std::is_same_v<std::tuple_element_t<I, Tied>, std::string&>...};
    }
    (std::make_index_sequence<std::tuple_size_v<Tied>>{});
}
constexpr auto kCombatantTexts = TextFields<decltype(SteppedFieldsOfCombatant(std::declval<Combatant&>()))>();
constexpr auto kEventTexts = TextFields<decltype(SteppedFieldsOfEvent(std::declval<BattleEvent&>()))>();
constexpr auto kBattleTexts = TextFields<decltype(SteppedFieldsOfBattle(std::declval<Battle&>()))>();

bool IsText(FieldTable table, std::size_t field) {
    // A field number beyond the list counts as a number; it is read as one, and VisitField then
    // finds no field to set.
    const auto text = [field](const auto& texts) { return field < texts.size() && texts[field]; };
    switch (table) {
        case FieldTable::Combatant:
            return text(kCombatantTexts);
        case FieldTable::Event:
            return text(kEventTexts);
        case FieldTable::Battle:
            return text(kBattleTexts);
    }
    return false;
}

std::vector<StoredChange> ReadChanges(Reader& in) {
    // Every change takes four bytes at least: a count beyond that is no step's.
    std::vector<StoredChange> changes(std::min<std::uint64_t>(in.Unsigned(), in.Remaining() / 4));
    for (StoredChange& change : changes) {
        const std::uint64_t tag = in.Unsigned();
        change.table = static_cast<FieldTable>(std::min<std::uint64_t>(tag >> 6, 2));
        change.field = static_cast<std::uint8_t>(tag & 0x3f);
        // Clamped while still 64 bits wide, so a huge value cannot turn into a negative row when
        // narrowed.
        change.row = static_cast<int>(std::min<std::uint64_t>(in.Unsigned(), kMaxRows));
        change.text = IsText(change.table, change.field);
        // Must branch just as WriteChanges did: the two kinds differ in how many values they take
        // and how these are coded, and a wrong choice would misread everything after it.
        if (change.text) {
            change.before = static_cast<long long>(in.Unsigned());
            change.after = static_cast<long long>(in.Unsigned());
            change.beforeText = in.Unsigned();
            change.afterText = in.Unsigned();
        } else {
            change.before = in.Signed();
            change.after = in.Signed();
        }
    }
    return changes;
}

// A step's bytes taken apart: the header, the texts, and a reader at the prelude.
struct OpenStep {
    StepHeader header;
    // Views into the step's bytes, not copies.
    std::vector<std::string_view> texts;
    Reader changes;

    // Reads in the order EncodeStep writes: what, about, phase, merge key, then the text table.
    // This leaves changes at the count that opens the prelude.
    explicit OpenStep(const StepBytes& bytes) : changes(bytes) {
        header.what = changes.Text();
        header.about = changes.Text();
        header.phase = static_cast<int>(changes.Signed());
        header.mergeKey = changes.Text();
        // Each text takes at least the byte of its length, so the bytes left bound how many there
        // can be, and a wrong count cannot ask for a huge vector.
        texts.resize(std::min<std::uint64_t>(changes.Unsigned(), changes.Remaining()));
        for (std::string_view& text : texts) text = changes.Text();
    }
    std::string_view TextAt(std::size_t place) const { return place < texts.size() ? texts[place] : ""; }
};

void WriteBonuses(Writer& out, const std::vector<FreshBonus>& bonuses) {
    out.Unsigned(bonuses.size());
    for (const FreshBonus& bonus : bonuses) {
        out.Signed(bonus.row);
        out.Signed(bonus.rounds);
        out.Signed(bonus.amount);
    }
}

std::vector<FreshBonus> ReadBonuses(Reader& in) {
    // A bonus is three numbers of at least one byte each, hence the bound of a third of what is
    // left.
    std::vector<FreshBonus> bonuses(std::min<std::uint64_t>(in.Unsigned(), in.Remaining() / 3));
    for (FreshBonus& bonus : bonuses) {
        bonus.row = static_cast<int>(in.Signed());
        bonus.rounds = in.Signed();
        bonus.amount = in.Signed();
    }
    return bonuses;
}

// These values are written into the step bytes, so their order is part of the format. Zero means
// no log, which is also what a Reader past its end returns.
enum LogKind : std::uint8_t { kNoLog, kAppended, kReplaced };

// Gives the fields of changes their values after (forward) or before, in battle and base alike.
void PlayStored(const std::vector<StoredChange>& changes, const OpenStep& step, bool forward, Battle& battle,
                Battle& base) {
    for (const StoredChange& change : changes) {
        if (!change.text) {
            // Numbers are kept as full values, so they can be set whatever the field holds now.
            const FieldValue value = forward ? change.after : change.before;
            for (Battle* target : {&battle, &base})
                VisitField(*target, change.table, change.field, change.row,
                           [&](auto& field) { Assign(field, value); });
            continue;
        }
        std::string value;
        // The new text is the kept start and end of the field as it stands, around the stored
        // middle. Undoing "Orc" to "Orcs" takes the first 3 bytes of "Orcs" and an empty middle,
        // giving "Orc". The field must therefore hold the value of the change's other end.
        VisitField(battle, change.table, change.field, change.row, [&](auto& field) {
            // Visit is compiled for number fields too, which have no substr; the check leaves the
            // body out for them.
            if constexpr (std::is_same_v<std::remove_cvref_t<decltype(field)>, std::string>) {
                // Prefix and suffix are cut to what the field has, so a shorter text than expected
                // does not make substr throw.
                const auto prefix = std::min(static_cast<std::size_t>(change.before), field.size());
                const auto suffix = std::min(static_cast<std::size_t>(change.after), field.size() - prefix);
                value = field.substr(0, prefix);
                value += step.TextAt(forward ? change.afterText : change.beforeText);
                value += std::string_view(field).substr(field.size() - suffix);
            }
        });
        // Built once from the battle, then given to both, so the base ends equal to the battle in
        // this field and is not spliced a second time.
        const FieldValue whole = std::move(value);
        for (Battle* target : {&battle, &base})
            VisitField(*target, change.table, change.field, change.row,
                       [&](auto& field) { Assign(field, whole); });
    }
}

}  // namespace

void CompareFields(Battle& base, const Battle& now, std::vector<FieldChange>* changes) {
    // Most rows are as they were: one comparison of the whole record finds them.
    for (int row = 1; row <= kMaxRows; ++row) {
        if (!(base.combatant(row) == now.combatant(row)))
            CompareTable(SteppedFieldsOfCombatant(base.combatant(row)),
                         SteppedFieldsOfCombatant(now.combatant(row)), FieldTable::Combatant, row, changes);
        if (!(base.event(row) == now.event(row)))
            CompareTable(SteppedFieldsOfEvent(base.event(row)), SteppedFieldsOfEvent(now.event(row)),
                         FieldTable::Event, row, changes);
    }
    // The battle's own fields belong to no row, so 0 is noted.
    CompareTable(SteppedFieldsOfBattle(base), SteppedFieldsOfBattle(now), FieldTable::Battle, 0, changes);
}

// Sets whole values, so unlike a splice it does not depend on what the field holds now. The list
// is walked in the same order both ways, which works because CompareFields and MergeChanges list a
// field once.
void SetFields(Battle& battle, const std::vector<FieldChange>& changes, bool forward) {
    for (const FieldChange& change : changes)
        VisitField(battle, change.table, change.field, change.row,
                   [&](auto& field) { Assign(field, forward ? change.after : change.before); });
}

void MergeChanges(std::vector<FieldChange>& changes, std::vector<FieldChange>&& later) {
    for (FieldChange& change : later) {
        // A field already listed keeps its first before and takes the latest after: 5 to 7, then 7
        // to 9, becomes 5 to 9. Fields added from later are searched as well, so a repeat within
        // it is folded too.
        auto same = std::find_if(changes.begin(), changes.end(),
                                 [&](const FieldChange& kept) { return SameField(kept, change); });
        if (same == changes.end())
            changes.push_back(std::move(change));
        else
            same->after = std::move(change.after);
    }
    // A field that came back to its first value is no change: 5 to 7, then 7 to 5, leaves nothing.
    // This is how a joined step can end up empty.
    std::erase_if(changes, [](const FieldChange& change) { return change.before == change.after; });
}

StepBytes EncodeStep(const StepContent& step) {
    // The texts go first, so the changes are written aside and put behind them.
    TextTable texts;
    StepBytes changes;
    Writer body(changes);
    // Prelude first, then the step's own changes, sharing one text table; PlayChanges has to pass
    // over the first list to reach the second.
    WriteChanges(body, texts, step.prelude, true);
    WriteChanges(body, texts, step.fields, false);
    if (!step.log) {
        body.Unsigned(kNoLog);
    } else if (step.log->replaced) {
        body.Unsigned(kReplaced);
        body.Unsigned(texts.Place(step.log->before));
        body.Unsigned(texts.Place(step.log->after));
    } else {
        body.Unsigned(kAppended);
        // The old length is enough to undo an append by truncating, so the earlier log text is not
        // kept; a replaced log needs both texts.
        body.Unsigned(step.log->lengthBefore);
        body.Unsigned(texts.Place(step.log->appended));
    }
    body.Unsigned(step.freshBonuses ? 1 : 0);
    if (step.freshBonuses) {
        WriteBonuses(body, step.freshBonuses->first);
        WriteBonuses(body, step.freshBonuses->second);
    }

    StepBytes bytes;
    Writer out(bytes);
    out.Text(step.what);
    out.Text(step.about);
    out.Signed(step.phase);
    out.Text(step.mergeKey);
    out.Unsigned(texts.Texts().size());
    for (const std::string_view text : texts.Texts()) out.Text(text);
    bytes.insert(bytes.end(), changes.begin(), changes.end());
    // History::Cost counts capacity, not size, so spare room left from growing would use up the
    // history's byte bound.
    bytes.shrink_to_fit();
    return bytes;
}

StepHeader ReadStepHeader(const StepBytes& bytes) {
    return OpenStep(bytes).header;
}

std::vector<FieldChange> ReadPrelude(const StepBytes& bytes) {
    OpenStep step(bytes);
    std::vector<FieldChange> prelude;
    for (const StoredChange& stored : ReadChanges(step.changes)) {
        FieldChange change{stored.table, stored.field, static_cast<std::int16_t>(stored.row), stored.before,
                           stored.after};
        // For a text, before and after hold the splice's prefix and suffix, so they are
        // overwritten here. Since the prelude is written whole, the stored middle is the full
        // value.
        if (stored.text) {
            change.before = std::string(step.TextAt(stored.beforeText));
            change.after = std::string(step.TextAt(stored.afterText));
        }
        prelude.push_back(std::move(change));
    }
    return prelude;
}

void PlayPrelude(const StepBytes& bytes, bool forward, Battle& battle, Battle& base) {
    OpenStep step(bytes);
    PlayStored(ReadChanges(step.changes), step, forward, battle, base);
}

void PlayChanges(const StepBytes& bytes, bool forward, Battle& battle, Battle& base) {
    OpenStep step(bytes);
    // Read for its effect on the reader, which must move past the prelude to the step's own
    // changes; the values are dropped.
    ReadChanges(step.changes);  // the prelude
    PlayStored(ReadChanges(step.changes), step, forward, battle, base);
    Reader& in = step.changes;
    switch (in.Unsigned()) {
        case kAppended: {
            // With a log of 100 bytes and 20 appended, going forward appends the 20 and going back
            // cuts to 100. Both logs must stand at the matching end beforehand.
            const std::size_t lengthBefore = in.Unsigned();
            const std::string_view appended = step.TextAt(in.Unsigned());
            for (Battle* target : {&battle, &base}) {
                if (forward)
                    target->State.LogText.Append(appended);
                else
                    target->State.LogText.Truncate(lengthBefore);
            }
            break;
        }
        case kReplaced: {
            const std::string_view before = step.TextAt(in.Unsigned());
            const std::string_view after = step.TextAt(in.Unsigned());
            for (Battle* target : {&battle, &base})
                target->State.LogText.Replace(std::string(forward ? after : before));
            break;
        }
        // No log change was stored, so the reader already stands at the bonus flag.
        default:
            break;
    }
    if (in.Unsigned() != 0) {
        // Both lists are read whichever way the step goes, since the second can be found only by
        // reading through the first.
        std::vector<FreshBonus> before = ReadBonuses(in);
        std::vector<FreshBonus> after = ReadBonuses(in);
        battle.State.FreshBonuses = forward ? after : before;
        base.State.FreshBonuses = battle.State.FreshBonuses;
    }
}

}  // namespace vesk
