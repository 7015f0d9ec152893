/*
 * Moves the battle through its history, by one step or to a chosen point. Without a history, all
 * three commands leave the battle alone.
 */
#include "actions/Undo.h"

#include "actions/Command.h"
#include "actions/Dialogs.h"
#include "actions/HistoryForm.h"
#include "engine/History.h"

namespace vesk {

void Undo(Context& context) {
    const CommandStep step(context);
    if (context.history != nullptr) context.history->Undo(context.battle);
}

void Redo(Context& context) {
    const CommandStep step(context);
    if (context.history != nullptr) context.history->Redo(context.battle);
}

void ShowHistory(CommandContext& context) {
    const CommandStep step(context);
    if (context.history == nullptr) return;
    HistoryForm form(*context.history);
    // A negative choice must stop here, since the cast below would turn -1 into a huge index.
    if (!context.dialogs.HistoryDialog(form) || form.Chosen() < 0) return;
    context.history->GoTo(context.battle, static_cast<std::size_t>(form.Chosen()));
}

}  // namespace vesk
