// The Open and Append commands on a real file on disk holding arbitrary bytes, over a running
// battle. Whatever the bytes, nothing may crash; Open either refuses the file and changes
// nothing or gives a consistent battle; Append either adds the whole file or changes nothing.
#include "FuzzSupport.h"
#include "actions/Command.h"
#include "actions/FileCommands.h"
#include "engine/Battle.h"
#include "engine/Dice.h"
#include "storage/BattleFile.h"
#include "support/FakeScreen.h"

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using vesk::Battle;
using vesk::fuzz::Require;
using vesk::fuzz::RequireConsistent;

// One file for the whole run, in a folder of this process.
const std::string& FilePath() {
    static const std::string path = [] {
        const auto folder =
            std::filesystem::temp_directory_path() / ("vesk-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        return (folder / "battle.txt").string();
    }();
    return path;
}

Battle RunningBattle() {
    Battle battle;
    for (int row = 1; row <= 3; ++row) {
        battle.combatant(row).Name = row == 1 ? "Orc" : "Orc " + std::to_string(row);
        battle.combatant(row).AT = 1;
        battle.combatant(row).CurHp = battle.combatant(row).OptHp = 20;
        battle.combatant(row).NextAction = static_cast<std::int16_t>(20 + row);
        battle.combatant(row).ParryAt = static_cast<std::int16_t>(4 - row);
        battle.event(row) = vesk::BattleEvent{static_cast<std::int16_t>(row * 30), "E"};
    }
    battle.CombatantCount = 3;
    battle.EventCount = 3;
    battle.State.Phase = 25;
    battle.State.LastFilename = "/battles/own.txt";
    battle.State.LogText.Replace("\\b 25\\plain\\f2\\fs17 : Orc waited.\\par ");
    return battle;
}

bool Unchanged(const Battle& battle, const Battle& before) {
    return vesk::BattleFileText(battle) == vesk::BattleFileText(before) &&
           battle.State.LogText.Text() == before.State.LogText.Text() &&
           battle.State.Phase == before.State.Phase &&
           battle.State.Next_AutoSave == before.State.Next_AutoSave &&
           battle.State.LastFilename == before.State.LastFilename;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        std::ofstream out(FilePath(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const bool hasHeader =
        vesk::CheckHeader(std::string(reinterpret_cast<const char*>(data), size)) == vesk::ReadResult::Read;

    for (const bool append : {false, true}) {
        Battle battle = RunningBattle();
        const Battle before = battle;
        vesk::test::FakeScreen screen;
        vesk::RandomDice dice(size);
        vesk::CommandContext context{{battle, screen, dice, {}}, screen};
        // The running battle is in no file: Open asks whether to save it first, and goes on without.
        screen.yesNoCancelAnswers = {vesk::Answer::No};
        screen.openFileAnswers = {FilePath()};
        battle.Prefs.AutoSave = false;
        if (append)
            vesk::AppendBattle(context);
        else
            vesk::OpenBattle(context);
        RequireConsistent(battle);
        const bool reported = !screen.CallsOf("FileError").empty() || !screen.CallsOf("RuleBroken").empty();
        if (!hasHeader) Require(reported && Unchanged(battle, before));
        if (append && reported) Require(Unchanged(battle, before));
        // The events held were in phase order, and Append keeps them so.
        if (append)
            for (int row = 2; row <= battle.EventCount; ++row)
                Require(battle.event(row - 1).Phase <= battle.event(row).Phase);
    }
    return 0;
}
