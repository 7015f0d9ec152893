#pragma once

#include "engine/Context.h"

namespace vesk {

class Dialogs;

// What every command of the buttons and menus works on: the battle, the screen and the dice of
// the engine, and the dialogs the commands open.
struct CommandContext : Context {
    Dialogs& dialogs;
};

}  // namespace vesk
