#pragma once

#include "engine/Context.h"

#include <functional>
#include <istream>
#include <memory>
#include <string>
#include <utility>

namespace vesk {

class Dialogs;
struct Battle;

// What every command of the buttons, menus and lists works on: the battle, the screen and the
// dice of the engine, and the dialogs the commands open.
struct CommandContext : Context {
    Dialogs& dialogs;
    // Opens a file that Open or Append reads; when empty, the file on the disk (OpenRegularFile).
    // Tests give a stream that fails part-way.
    std::function<std::unique_ptr<std::istream>(const std::string& path)> openFile = {};
};

// Brings what the window shows beside the tables in line with them, before the history or the
// window sees it: without a battle the bar names no action; the caption names the file Save
// writes; while a combatant acts the bar names it as the record does, and a stunned actor's WS box
// holds 0, as when the clock chose it.
void SettleShownState(Battle& battle);
// Shows the window the battle as it now stands (Screen::Refresh), settled first.
void ShowBattle(Context& context);

// Every command begins with one: whichever way the command leaves, it ends by showing the battle
// once. A command never runs another command; what two commands share is a plain function.
// A step with a name is one step of the history (when the context keeps one): "Take" about a
// combatant is undone as "Undo Take (Grûk)". A step without a name is none: what it changes (a
// selection) is where the next step begins. The file commands are such steps: what they write is
// on the disk (Battle::Files), where no step reaches.
class CommandStep {
public:
    explicit CommandStep(Context& context) : CommandStep(context, std::string(), 0) {}
    // aboutRow: the combatant the step is about, named as it is now; 0 for none.
    CommandStep(Context& context, std::string name, int aboutRow = 0);
    ~CommandStep();
    CommandStep(const CommandStep&) = delete;
    CommandStep& operator=(const CommandStep&) = delete;

    // The combatant (or event) the step is about, when it is known only once the command has run.
    void About(int row);
    void About(std::string subject) { subject_ = std::move(subject); }
    // What the rest of the command changes joins the step recorded last under mergeKey (a dialog's
    // last change), when there is one.
    void JoinLast(std::string mergeKey) { joinKey_ = std::move(mergeKey); }

private:
    Context& context_;
    std::string name_;
    std::string subject_;
    std::string joinKey_;
    int phase_;
};

}  // namespace vesk
