/*
 * Keeps timed effects as text, each entry an amount, a blank, the rounds and a comma, as in "-10
 * 2,5 3,". Adding walks the entries by number, then merges, inserts or appends through PutEntry or
 * at the end, which keeps an ordered list in ascending order of amount. Counting down and
 * FirstAmount look at the front of the list only.
 */
#include "engine/EffectList.h"

#include "engine/Battle.h"
#include "engine/Numbers.h"
#include "engine/Text.h"

namespace vesk {

namespace {

std::string MakeEntry(long long rounds, long long amount) {
    return Decimal(amount) + " " + Decimal(rounds) + ",";
}

long long WholeValue(std::string_view text) {
    return RoundHalfEven(LeadingNumber(text));
}

// Adds rounds to the entry of the same amount, or puts a new entry before the first larger one. On
// "-10 2,5 3,", 4 rounds of 5 give "-10 2,5 7,", and 1 round of 0 gives "-10 2,0 1,5 3,".
std::string AddTo(std::string_view list, long long rounds, long long amount) {
    for (int k = 1;; ++k) {
        const std::string entry = NthEntry(list, k);
        if (entry.empty()) {
            // A hand-edited list may lack its final comma; without one the new amount would run
            // into the last one.
            std::string head(list);
            if (!head.empty() && head.back() != ',') head += ',';
            return head + MakeEntry(rounds, amount);
        }
        const long long existing = WholeValue(NthWord(entry, 1));
        if (existing == amount) {
            const long long merged = SaturatingAdd(WholeValue(NthWord(entry, 2)), rounds);
            return PutEntry(list, k, merged, amount, true);
        }
        if (amount < existing) return PutEntry(list, k, rounds, amount, false);
    }
}

}  // namespace

// Gives the 1-based position of entry n, or 0 when the list ends before it. Entry 1 is at 1 even
// in an empty list. In "5 3,7 2," entry 2 starts at 5, and entry 3 gives 0 because the last comma
// ends the list.
int EntryStart(std::string_view list, int n) {
    if (n <= 1) return 1;
    std::size_t position = 0;  // 0-based here; the result is 1-based
    for (int k = 1; k < n; ++k) {
        const std::size_t comma = list.find(',', position);
        if (comma == std::string_view::npos || comma + 1 == list.size()) return 0;
        position = comma + 1;
    }
    return static_cast<int>(position) + 1;
}

std::string NthEntry(std::string_view list, int n) {
    const int start = EntryStart(list, n);
    if (start == 0) return "";
    const auto from = static_cast<std::size_t>(start - 1);
    const std::size_t comma = list.find(',', from);
    // Text without a closing comma counts as no entry, which ends the loops of AddTo and
    // DescribeEffectList.
    if (comma == std::string_view::npos) return "";
    return std::string(list.substr(from, comma - from + 1));
}

std::string PutEntry(std::string_view list, int n, long long rounds, long long amount, bool replace) {
    const int start = EntryStart(list, n);
    // With no entry n, head and tail both lie at the end, so the new entry is appended whether or
    // not replace is set.
    const std::size_t head = start == 0 ? list.size() : static_cast<std::size_t>(start - 1);
    std::size_t tail = head;
    if (replace) {
        const std::size_t comma = list.find(',', head);
        tail = comma == std::string_view::npos ? list.size() : comma + 1;
    }
    return std::string(list.substr(0, head)) + MakeEntry(rounds, amount) + std::string(list.substr(tail));
}

std::string AddEffect(std::string_view list, long long rounds, long long amount) {
    return AddTo(list, rounds, amount);
}

void AddMustParry(Battle& battle, int row, long long rounds, long long amount) {
    Combatant& c = battle.combatant(row);
    // AddTo builds a new string before the assignment, so its view of the old list is no longer
    // needed when the field changes.
    c.MustParry = AddTo(c.MustParry, rounds, amount);
}

void AddBonusPenalty(Battle& battle, int row, long long rounds, long long amount) {
    Combatant& c = battle.combatant(row);
    c.BonusPenalty = AddTo(c.BonusPenalty, rounds, amount);
}

std::string CountDownEntry(std::string_view list) {
    const long long rounds = WholeValue(NthWord(list, 2));
    const std::size_t comma = list.find(',');
    const std::string_view rest =
        comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
    // An entry in its last round is dropped whole: "5 1,7 2," becomes "7 2,", while "5 3,7 2,"
    // becomes "5 2,7 2,".
    if (rounds == 1) return std::string(rest);
    return NthWord(list, 1) + " " + Decimal(SaturatingAdd(rounds, -1)) + "," + std::string(rest);
}

std::string DescribeEffectList(std::string_view prefix, std::string_view list) {
    std::string text;
    for (int k = 1;; ++k) {
        std::string entry = NthEntry(list, k);
        if (entry.empty()) break;
        entry.pop_back();  // the comma
        const std::size_t blank = entry.find(' ');
        const std::string amount = entry.substr(0, blank);
        const std::string rounds = blank == std::string::npos ? "" : entry.substr(blank + 1);
        std::string piece = std::string(prefix) + " ";
        // An amount of 0 is left out, so only the rounds follow the prefix. Otherwise 5 for 3
        // rounds reads "@+5 for 3"; a negative amount brings its own sign.
        if (amount != "0") {
            piece += "@";
            if (WholeValue(amount) > 0) piece += "+";
            piece += amount + " for ";
        }
        piece += rounds + " " + RoundsWord(WholeValue(rounds));
        text = JoinList(text, piece);
    }
    return text;
}

long long FirstAmount(std::string_view list) {
    return WholeValue(NthWord(list, 1));
}

}  // namespace vesk
