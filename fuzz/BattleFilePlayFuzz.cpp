// What a game master does with a battle opened from a hand-edited file: run the clock, Take and
// Nothing in turn, look at every combatant's status line, the damage report and the log. Whatever
// the file held, nothing may crash or reach undefined behaviour, the battle stays consistent and
// the log and the report stay documents the viewer can read. Undoing every step then brings the
// battle back as it stood before the first, and redoing them as it stood after the last.
#include "FuzzSupport.h"
#include "actions/Command.h"
#include "actions/TakeSaveNothing.h"
#include "actions/Undo.h"
#include "engine/Battle.h"
#include "engine/Clock.h"
#include "engine/Dice.h"
#include "engine/History.h"
#include "engine/Status.h"
#include "reports/DamageReport.h"
#include "reports/RtfDocument.h"
#include "reports/RtfReader.h"
#include "storage/BattleFile.h"
#include "support/FakeScreen.h"

#include <cstdint>
#include <string>

namespace {

using vesk::fuzz::Require;
using vesk::fuzz::RequireConsistent;

void LookAtEveryone(const vesk::Battle& battle) {
    for (int row = 1; row <= battle.CombatantCount; ++row) (void)vesk::CombatantStatus(battle, row);
    (void)vesk::ReadRtf(vesk::RtfDocument(vesk::DamageReport(battle)));
}

// What a step may change and the fuzzer can compare at once.
bool SameBattle(const vesk::Battle& a, const vesk::Battle& b) {
    return a.Combatants == b.Combatants && a.Events == b.Events && a.CombatantCount == b.CombatantCount &&
           a.EventCount == b.EventCount && a.State.LogText.Text() == b.State.LogText.Text() &&
           a.State.Phase == b.State.Phase && a.State.Acting_Combatant == b.State.Acting_Combatant &&
           a.State.SelectedIndex == b.State.SelectedIndex && a.State.WsText == b.State.WsText &&
           a.State.FreshBonuses == b.State.FreshBonuses;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    vesk::Battle battle;
    if (vesk::ReadBattle(bytes, battle) != vesk::ReadResult::Read) return 0;
    vesk::test::FakeScreen screen;
    vesk::RandomDice dice(size);
    vesk::History history(battle);
    vesk::CommandContext context{{battle, screen, dice, {}, &history}, screen};
    battle.Prefs.PromptForLogActions = false;
    battle.Prefs.AutoSave = false;
    // A file saved with no battle running is played from the first phase, as after Begin.
    if (!battle.running()) battle.State.Phase = 0;

    LookAtEveryone(battle);
    vesk::AdvanceClock(context);
    vesk::Battle first;
    for (int step = 0; step < 40 && battle.CombatantCount + battle.EventCount > 0; ++step) {
        battle.State.WsText = std::to_string(step % 7 * 3);
        if (step == 0) first = battle;
        if (step % 3 == 2)
            vesk::Nothing(context);
        else
            vesk::Take(context);
        RequireConsistent(battle);
        Require(battle.State.Phase >= 0);
        LookAtEveryone(battle);
    }
    (void)vesk::ReadRtf(vesk::RtfDocument(battle.State.LogText.Text()));
    if (history.size() > 0) {
        const vesk::Battle last = battle;
        while (history.CanUndo()) vesk::Undo(context);
        Require(SameBattle(battle, first));
        while (history.CanRedo()) vesk::Redo(context);
        Require(SameBattle(battle, last));
    }
    // What was played is still a battle that saves and opens again.
    vesk::Battle again;
    Require(vesk::ReadBattle(vesk::BattleFileText(battle), again) == vesk::ReadResult::Read);
    return 0;
}
