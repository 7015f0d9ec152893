#pragma once

#include <string>
#include <string_view>

namespace vesk {

struct Battle;

// An effect list is text of entries "amount rounds," in ascending order of amount, the first
// entry being the one in force. Positions and entry numbers are 1-based.

// Position at which entry n begins; 0 when the list has no entry n.
int EntryStart(std::string_view list, int n);
// Entry n with its comma, or "" when there is none.
std::string NthEntry(std::string_view list, int n);
// The list with "amount rounds," inserted before entry n, or in place of it when replace is set.
std::string PutEntry(std::string_view list, int n, long long rounds, long long amount, bool replace);
// Adds an entry in amount order, merging the rounds of an equal amount.
std::string AddEffect(std::string_view list, long long rounds, long long amount);
void AddMustParry(Battle& battle, int row, long long rounds, long long amount);
void AddBonusPenalty(Battle& battle, int row, long long rounds, long long amount);
// The list with one round taken off its first entry; an entry with exactly 1 round goes.
std::string CountDownEntry(std::string_view list);
// Readable text of the whole list, as the damage report shows it.
std::string DescribeEffectList(std::string_view prefix, std::string_view list);
// The amount of the entry in force, 0 for an empty list.
long long FirstAmount(std::string_view list);

}  // namespace vesk
