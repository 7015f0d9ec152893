#pragma once

#include <string>
#include <string_view>

namespace vesk {

struct Context;

// Makes a text from the records or from the game master safe to put into the log: "\", "{" and
// "}" get a backslash, characters outside ASCII become RTF Unicode escapes. Plain ASCII text
// without those characters comes back unchanged.
std::string EscapeLogText(std::string_view text);

// Appends "\b <phase>\plain\f2\fs17 : " and body (which ends in "\par ") and enables the log menu.
void AppendLog(Context& context, const std::string& body);
// Appends an indented detail line: two blanks and body.
void AppendLogDetail(Context& context, const std::string& body);
// Replaces the log with the single "Battle begun!" line.
void StartBattleLog(Context& context);
// Replaces the log with the single "Log cleared on phase" line.
void ClearLog(Context& context);

// Wraps log fragments into the complete RTF document the viewer shows.
std::string RtfDocument(const std::string& content);

}  // namespace vesk
