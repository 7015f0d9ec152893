// Feeds arbitrary bytes to the battle-file reader, both as Open and as Append. Whatever the
// bytes, nothing may crash and the battle must stay consistent; a file that reads must write
// back to a file that reads to the same battle. The bytes are also read from a stream as Open
// reads a file: judged from its start, its header must be judged as from the whole, and a stream
// that fails before its end never reads.
#include "FuzzSupport.h"
#include "engine/Battle.h"
#include "engine/Dice.h"
#include "storage/BattleFile.h"
#include "support/FailingStream.h"

#include <cstdint>
#include <string>

namespace {

using vesk::Battle;
using vesk::fuzz::Require;
using vesk::fuzz::RequireConsistent;

bool SameBattle(const Battle& a, const Battle& b) {
    return a.Combatants == b.Combatants && a.CombatantCount == b.CombatantCount && a.Events == b.Events &&
           a.EventCount == b.EventCount && a.State.Phase == b.State.Phase &&
           a.State.Last_Bleeding_Phase == b.State.Last_Bleeding_Phase &&
           a.State.Next_AutoSave == b.State.Next_AutoSave;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    Battle opened;
    const vesk::ReadResult result = vesk::ReadBattle(bytes, opened);
    RequireConsistent(opened);
    if (result == vesk::ReadResult::Read) {
        Battle again;
        Require(vesk::ReadBattle(vesk::BattleFileText(opened), again) == vesk::ReadResult::Read);
        Require(SameBattle(opened, again));
    }

    // Padding before or after pushes the first item across the end of the start that is judged alone.
    const bool header = vesk::CheckHeader(bytes) == vesk::ReadResult::Read;
    const std::size_t mark =
        bytes.starts_with("\xEF\xBB\xBF") ? 3 : 0;  // the padding goes after a byte order mark
    const std::string padded = bytes.substr(0, mark) + std::string(4090, '\n') + bytes.substr(mark);
    const std::string trailing = bytes + std::string(5000, ' ');
    for (const std::string& file : {bytes, padded, trailing}) {
        vesk::test::FailingReadStream whole(file, std::string::npos);
        std::string read;
        const vesk::ReadResult fromStream = vesk::ReadBattleFileBytes(whole, read);
        Require((fromStream == vesk::ReadResult::Read) == header);
        if (fromStream == vesk::ReadResult::Read) Require(read == file);
    }
    vesk::test::FailingReadStream broken(trailing, trailing.size() - 1 - size / 2);
    std::string read;
    Require(vesk::ReadBattleFileBytes(broken, read) != vesk::ReadResult::Read);

    // Append onto a running battle that already holds a few rows.
    Battle appended;
    for (int row = 1; row <= 3; ++row) {
        appended.combatant(row).Name = "Orc";
        appended.combatant(row).ParryAt = static_cast<std::int16_t>(4 - row);
        appended.event(row) = vesk::BattleEvent{static_cast<std::int16_t>(row * 10), "E"};
    }
    appended.combatant(2).Name = "Orc 1";
    appended.combatant(3).Name = "Orc 3";
    appended.CombatantCount = 3;
    appended.EventCount = 3;
    appended.State.Phase = 25;
    vesk::RandomDice dice(size);
    vesk::AppendBattleFrom(bytes, appended, dice);
    RequireConsistent(appended);
    // The events held were in phase order, and Append keeps them so.
    for (int row = 2; row <= appended.EventCount; ++row)
        Require(appended.event(row - 1).Phase <= appended.event(row).Phase);
    return 0;
}
