#pragma once

namespace vesk {

struct CommandContext;
struct Context;

// Takes back the last step of the history, or does again the one taken back last. Neither reads
// nor writes a file, and no die is rolled again.
void Undo(Context& context);
void Redo(Context& context);
// The history window: the game master chooses a point of the battle, which it is brought back or
// forward to.
void ShowHistory(CommandContext& context);

}  // namespace vesk
