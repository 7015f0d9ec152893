/*
 * Carries out an upkeep on the combatants in row order, changing their hits and bleeding in place
 * and logging what happened. For each one, bleeding comes first, then clotting, then healing, and
 * consciousness is judged last from the hits before and after. Clotting and healing both get their
 * amount from PercentOfRolled with a fresh percentile roll.
 */
#include "engine/Upkeep.h"

#include "engine/Battle.h"
#include "engine/Context.h"
#include "engine/Dice.h"
#include "engine/Log.h"
#include "engine/Numbers.h"
#include "engine/Screen.h"

namespace vesk {

namespace {

int RandomPercentOf(Dice& dice, int percent, int amount) {
    return PercentOfRolled(percent, amount, dice.Percentile());
}

}  // namespace

int PercentOfRolled(int percent, int amount, int roll) {
    // For 30% of 7 this is 210, so whole is 2 with 10 hundredths over: a roll of 1 to 10 gives 3,
    // a higher one 2. With nothing over, no roll from 1 up can add a hit.
    const long long hundredths = static_cast<long long>(percent) * amount;
    long long whole = FloorDiv(hundredths, 100);
    if (hundredths - 100 * whole >= roll) ++whole;
    return static_cast<int>(whole > amount ? amount : whole);
}

void RunUpkeep(Context& context) {
    Battle& battle = context.battle;
    battle.State.Last_Bleeding_Phase = battle.State.Phase;
    AppendLog(context, "Upkeep phase.");

    // One line for every detail, its storage kept: an upkeep may write a line for every combatant.
    LogLine line;
    // Kept apart from line, which is overwritten for each entry while the name is needed again.
    LogLine escapedName;

    for (int row = 1; row <= battle.CombatantCount; ++row) {
        Combatant& c = battle.combatant(row);
        const std::string& name = c.Name;
        const int before = c.CurHp;
        // The name made safe for the log once, and only for a combatant the upkeep writes about.
        bool escaped = false;
        // Each call starts line afresh with the name, so an entry must be logged before the next
        // call.
        const auto about = [&]() -> LogLine& {
            if (!escaped) escapedName.Assign(LogName(name));
            escaped = true;
            line = escapedName;  // keeps the storage of the line
            return line;
        };

        if (c.Bleed > 0) {
            // Kept for the log, since clotting lowers c.Bleed before the entry is written.
            const int lost = c.Bleed;
            c.CurHp = ClampToInt16(static_cast<long long>(c.CurHp) - lost);
            if (c.Clot <= 0) {
                AppendLogDetail(context,
                                about().Append(LogWords(" bled ")).Append(lost).Append(LogWords(" Hp.")));
            } else {
                // A share of the bleeding that has just cost hits, and never more than it, so
                // clotting only slows the next upkeep and cannot take Bleed below 0.
                const int clotted = RandomPercentOf(context.dice, c.Clot, c.Bleed);
                c.Bleed = ClampToInt16(static_cast<long long>(c.Bleed) - clotted);
                AppendLogDetail(context, about()
                                             .Append(LogWords(" bled "))
                                             .Append(lost)
                                             .Append(LogWords(" Hp, clotted "))
                                             .Append(clotted)
                                             .Append(LogWords(" Hp/rnd.")));
            }
        }

        if (c.Heal > 0) {
            // Measured after the bleeding: 15 of 20 hits with a bleeding of 5 leaves 10 missing,
            // and 25% of that heals 2 or 3.
            const int missing = c.OptHp - c.CurHp;
            const int healed = RandomPercentOf(context.dice, c.Heal, missing);
            c.CurHp = ClampToInt16(static_cast<long long>(c.CurHp) + healed);
            if (healed != 0)
                AppendLogDetail(context,
                                about().Append(LogWords(" healed ")).Append(healed).Append(LogWords(" Hp.")));
        }

        // Only the values before and after the whole upkeep count: crossing 0 and back says nothing.
        if (before > 0 && c.CurHp <= 0) {
            context.screen.Notice(name + " is now unconscious.", kTitle);
            AppendLogDetail(context, about().Append(LogWords(" is now unconscious.")));
        } else if (before <= 0 && c.CurHp > 0) {
            context.screen.Notice(name + " is now conscious.", kTitle);
            AppendLogDetail(context, about().Append(LogWords(" is now conscious.")));
        }
    }
}

}  // namespace vesk
