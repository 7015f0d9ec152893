/*
 * Turns a whole battle into one string of bytes and back, and does the same separately for the
 * last file name and the file numbers. The bytes carry no field names, so each writer and its
 * reader must go through the same fields in the same order; shared field lists keep most of them
 * in step. Both public readers fill local objects and move them into the caller's battle only
 * after the input has been read to its exact end. The row check used on a snapshot also serves the
 * journal after each record it replays.
 */
#include "storage/BattleSnapshot.h"

#include "engine/Battle.h"
#include "engine/Fields.h"
#include "storage/Bytes.h"

#include <tuple>
#include <utility>

namespace vesk {

namespace {

// ReadSnapshot refuses any other number. A change to which fields are written, or to their order,
// needs a new one, or older bytes would be read into the wrong fields.
constexpr long long kSnapshotVersion = 1;

// The records' own lists of their fields, so that a field added to a record is copied as well.
template <typename C>
auto CombatantFields(C& c) {
    // C is deduced const when writing and plain when reading, so one list serves both ways.
    return TieFields(c, kCombatantFields);
}
template <typename E>
auto EventFields(E& e) {
    return TieFields(e, kEventFields);
}
// Every field of the state the history holds, and of those it keeps out the last file name and
// the caption; LoadingFields only says that the window is being drawn. The log and the fresh
// bonuses go apart.
template <typename S>
auto StateFields(S& s) {
    return std::tuple_cat(TieFields(s, kStateFieldsStepped), std::tie(s.LastFilename, s.Caption));
}
// A field added to either list stops the build here until StateFields, or SnapshotBytes together
// with ReadSnapshot, carries it.
static_assert(
    ListedCount<decltype(kStateFieldsKeptOut)> == 3 && ListedCount<decltype(kStateFieldsApart)> == 2,
    "a field of the state kept out of the history: the journal's copy of the battle must keep it too");

void Put(ByteWriter& out, const std::string& text) {
    out.Text(text);
}
// A bool comes here too and is written as 0 or 1.
template <std::integral T>
void Put(ByteWriter& out, T number) {
    out.Number(static_cast<long long>(number));
}
template <typename Fields>
void PutAll(ByteWriter& out, Fields fields) {
    // The comma fold runs left to right, so the tuple's order is the order of the bytes.
    std::apply([&](const auto&... field) { (Put(out, field), ...); }, fields);
}

void Get(ByteReader& in, std::string& text) {
    text = in.Text();
}
template <std::integral T>
void Get(ByteReader& in, T& number) {
    number = in.Number<T>();
}
template <typename Fields>
void GetAll(ByteReader& in, Fields fields) {
    // The tuple is copied but holds references, so each Get writes into the caller's own fields.
    std::apply([&](auto&... field) { (Get(in, field), ...); }, fields);
}

// The rows that hold anything, each with its number: a battle of a few combatants stays small.
template <typename Row, typename Fields>
void PutRows(ByteWriter& out, const std::array<Row, kMaxRows + 1>& rows, Fields fields) {
    // The count goes first because GetRows needs it to know when to stop. With only rows 2 and 5
    // in use the bytes hold 2, then 2 and its fields, then 5 and its fields.
    int used = 0;
    for (int row = 1; row <= kMaxRows; ++row) used += rows[static_cast<std::size_t>(row)] == Row{} ? 0 : 1;
    out.Number(used);
    for (int row = 1; row <= kMaxRows; ++row) {
        const Row& record = rows[static_cast<std::size_t>(row)];
        if (record == Row{}) continue;
        out.Number(row);
        PutAll(out, fields(record));
    }
}
template <typename Row, typename Fields>
void GetRows(ByteReader& in, std::array<Row, kMaxRows + 1>& rows, Fields fields) {
    const int used = in.Number<int>(0, kMaxRows);
    // Rows not named are left as they were, which is why ReadSnapshot starts from a fresh Battle.
    // The row number is read and bounded before its fields; a row named twice keeps the later
    // values.
    for (int n = 0; n < used && in.ok(); ++n) GetAll(in, fields(rows[in.Number<std::size_t>(1, kMaxRows)]));
}

void PutFiles(ByteWriter& out, const BattleFiles& files) {
    out.Number(files.NextNumber());
    out.Number(static_cast<long long>(files.OwnFiles().size()));
    for (const auto& [number, own] : files.OwnFiles()) PutAll(out, std::tie(number, own.path, own.wholePath));
    out.Number(static_cast<long long>(files.AutosaveFiles().size()));
    for (const auto& [number, path] : files.AutosaveFiles()) PutAll(out, std::tie(number, path));
}

// Which file each battle belongs to and which autosave file each run writes; not what they hold.
BattleFiles GetFiles(ByteReader& in, std::size_t most) {
    BattleFiles files;
    files.SetNextNumber(in.Number<int>());
    // Callers pass the length of the input as the limit, and the loop ends at the first failed
    // read, so a damaged count cannot keep it running.
    for (auto count = in.Number<std::size_t>(0, static_cast<long long>(most)); count > 0 && in.ok();
         --count) {
        int number = 0;
        std::string path;
        bool wholePath = false;
        GetAll(in, std::tie(number, path, wholePath));
        files.SetOwnFile(number, path);
        if (wholePath) files.ShowWholePath(number);
    }
    for (auto count = in.Number<std::size_t>(0, static_cast<long long>(most)); count > 0 && in.ok();
         --count) {
        int number = 0;
        std::string path;
        GetAll(in, std::tie(number, path));
        files.SetAutosaveFile(number, path);
    }
    return files;
}

}  // namespace

bool WithinTables(const Battle& battle) {
    // Row 0 passes, as the tables have kMaxRows + 1 places.
    auto row = [](long long value, long long low) { return value >= low && value <= kMaxRows; };
    if (!row(battle.CombatantCount, 0) || !row(battle.EventCount, 0)) return false;
    for (const Combatant& c : battle.Combatants)
        if (!row(c.ParryAt, 0) || !row(c.LastDefender, 0)) return false;
    for (const FreshBonus& bonus : battle.State.FreshBonuses)
        if (!row(bonus.row, 0)) return false;
    const BattleState& state = battle.State;
    // SelectedIndex counts from 0, with -1 allowed: -1 is checked as 0 and kMaxRows - 1 as
    // kMaxRows, while kMaxRows itself fails.
    return row(state.Interrupter, 0) && ActingWithin(battle, kMaxRows, kMaxRows) &&
           row(state.SelectedIndex + 1, 0);
}

// The journal compares this string with the previous one to see whether a command changed the
// files.
std::string FilesBytes(const Battle& battle) {
    std::string bytes;
    ByteWriter out(bytes);
    out.Text(battle.State.LastFilename);
    PutFiles(out, battle.Files);
    return bytes;
}

bool ReadFiles(std::string_view bytes, Battle& battle) {
    ByteReader in(bytes);
    std::string lastFilename = in.Text();
    BattleFiles files = GetFiles(in, bytes.size());
    // Bytes left over count as failure too, and the battle is then untouched.
    if (!in.ok() || !in.AtEnd()) return false;
    battle.State.LastFilename = std::move(lastFilename);
    battle.Files = std::move(files);
    return true;
}

std::string SnapshotBytes(const Battle& battle) {
    std::string bytes;
    ByteWriter out(bytes);
    out.Number(kSnapshotVersion);
    out.Number(battle.CombatantCount);
    out.Number(battle.EventCount);
    PutRows(out, battle.Combatants, [](const Combatant& c) { return CombatantFields(c); });
    PutRows(out, battle.Events, [](const BattleEvent& e) { return EventFields(e); });
    PutAll(out, StateFields(battle.State));
    out.Text(battle.State.LogText.Text());
    out.Number(static_cast<long long>(battle.State.FreshBonuses.size()));
    for (const FreshBonus& bonus : battle.State.FreshBonuses)
        PutAll(out, std::tie(bonus.row, bonus.rounds, bonus.amount));

    PutFiles(out, battle.Files);
    return bytes;
}

bool ReadSnapshot(std::string_view bytes, Battle& battle) {
    Battle read;
    // The preferences are not in the bytes; the caller's are kept whether the read succeeds or
    // fails.
    read.Prefs = battle.Prefs;
    ByteReader in(bytes);
    if (in.Number() != kSnapshotVersion) in.Fail();
    read.CombatantCount = in.Number<std::int16_t>(0, kMaxRows);
    read.EventCount = in.Number<std::int16_t>(0, kMaxRows);
    GetRows(in, read.Combatants, [](Combatant& c) { return CombatantFields(c); });
    GetRows(in, read.Events, [](BattleEvent& e) { return EventFields(e); });
    GetAll(in, StateFields(read.State));
    read.State.LogText.Replace(in.Text());
    const auto bonuses = in.Number<std::size_t>(0, kMaxRows * 64);
    for (std::size_t n = 0; n < bonuses && in.ok(); ++n) {
        FreshBonus bonus;
        GetAll(in, std::tie(bonus.row, bonus.rounds, bonus.amount));
        read.State.FreshBonuses.push_back(bonus);
    }

    read.Files = GetFiles(in, bytes.size());

    // Get reads fields without a row range, so rows named inside them are checked here, before the
    // battle is handed over.
    if (!WithinTables(read)) in.Fail();
    if (!in.ok() || !in.AtEnd()) {
        // Unlike ReadFiles, a failure here empties the caller's battle, all but its preferences.
        Battle empty;
        empty.Prefs = battle.Prefs;
        battle = std::move(empty);
        return false;
    }
    battle = std::move(read);
    return true;
}

}  // namespace vesk
