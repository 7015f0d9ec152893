#pragma once

#include "engine/Context.h"

namespace vesk {

class Dialogs;

// What every command of the buttons, menus and lists works on: the battle, the screen and the
// dice of the engine, and the dialogs the commands open.
struct CommandContext : Context {
    Dialogs& dialogs;
};

// Shows the window the battle as it now stands (Screen::Refresh), with what the window shows
// beside the tables brought in line first: without a battle the bar names no action.
void ShowBattle(Context& context);

// Every command begins with one: whichever way the command leaves, it ends by showing the battle
// once. A command never runs another command; what two commands share is a plain function.
class CommandStep {
public:
    explicit CommandStep(Context& context) : context_(context) {}
    ~CommandStep() { ShowBattle(context_); }
    CommandStep(const CommandStep&) = delete;
    CommandStep& operator=(const CommandStep&) = delete;

private:
    Context& context_;
};

}  // namespace vesk
