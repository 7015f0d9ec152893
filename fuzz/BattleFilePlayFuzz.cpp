// What a game master does with a battle opened from a hand-edited file: run the clock, Take and
// Nothing in turn, look at every combatant's status line, the damage report and the log. Whatever
// the file held, nothing may crash or reach undefined behaviour, the battle stays consistent and
// the log and the report stay documents the viewer can read.
#include "FuzzSupport.h"
#include "actions/Command.h"
#include "actions/TakeSaveNothing.h"
#include "engine/Battle.h"
#include "engine/Clock.h"
#include "engine/Dice.h"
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    vesk::Battle battle;
    if (vesk::ReadBattle(bytes, battle) != vesk::ReadResult::Read) return 0;
    vesk::test::FakeScreen screen;
    vesk::RandomDice dice(size);
    vesk::CommandContext context{{battle, screen, dice, {}}, screen};
    battle.Prefs.PromptForLogActions = false;
    battle.Prefs.AutoSave = false;
    // A file saved with no battle running is played from the first phase, as after Begin.
    if (!battle.running()) battle.State.Phase = 0;

    LookAtEveryone(battle);
    vesk::AdvanceClock(context);
    for (int step = 0; step < 40 && battle.CombatantCount + battle.EventCount > 0; ++step) {
        battle.State.WsText = std::to_string(step % 7 * 3);
        if (step % 3 == 2)
            vesk::Nothing(context);
        else
            vesk::Take(context);
        RequireConsistent(battle);
        Require(battle.State.Phase >= 0);
        LookAtEveryone(battle);
    }
    (void)vesk::ReadRtf(vesk::RtfDocument(battle.State.LogText.Text()));
    // What was played is still a battle that saves and opens again.
    vesk::Battle again;
    Require(vesk::ReadBattle(vesk::BattleFileText(battle), again) == vesk::ReadResult::Read);
    return 0;
}
