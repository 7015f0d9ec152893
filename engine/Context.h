#pragma once

#include <functional>
#include <string>

namespace vesk {

struct Battle;
class Dice;
class History;
class Screen;

// What the battle logic works on: the battle, the person at the screen and the dice. The
// commands work on a CommandContext (actions/), which adds the dialogs.
struct Context {
    Battle& battle;
    Screen& screen;
    Dice& dice;
    // Writes the battle file; the autosave of the clock calls it. Set by the program (storage)
    // and by tests; when empty nothing is written.
    std::function<void(Context&, const std::string& path)> saveBattle;
    // Where the commands record their steps for undo; none in programs that keep no history.
    History* history = nullptr;
    // Told at the end of every command and of every keystroke the editor writes back, once the
    // history holds its step, so that the crash journal keeps all the step changed at once.
    // Empty when nobody listens.
    std::function<void()> stepEnded = {};
};

}  // namespace vesk
