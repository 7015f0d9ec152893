#pragma once

// What commands write into the battle's log; the text it is made of is in LogText.h.

#include "engine/LogText.h"

namespace vesk {

struct Context;

// An entry: the phase in bold, a colon and the line, as a paragraph of its own.
void AppendLog(Context& context, const LogLine& line);
// An indented detail line under an entry: two blanks and the line.
void AppendLogDetail(Context& context, const LogLine& line);
// Replaces the log with the single "Battle begun!" line.
void StartBattleLog(Context& context);
// Replaces the log with the single "Log cleared on phase" line.
void ClearLog(Context& context);

}  // namespace vesk
