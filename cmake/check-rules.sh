#!/usr/bin/env bash
# Refuses a rule of the game written a second time outside the one place that owns it: the
# clock's constants, the stunned rule, the sign encoding of the acting row, the core's text as a
# QString; and a window that writes the battle's state or preferences itself instead of through
# a command. Comments may name them. Usage: check-rules.sh SOURCE_DIR
set -euo pipefail
cd "$1"
faults=0
# The code lines of the product's C++ files in the given folders that match a pattern.
matches() {
    local pattern=$1
    shift
    grep -rnE --include='*.cpp' --include='*.h' "$pattern" "$@" 2>/dev/null |
        grep -vE '^[^:]+:[0-9]+:[[:space:]]*//' || true
}
# Each rule: a pattern, the one file it may be written in, and what to use instead.
check() {
    local pattern=$1 owner=$2 instead=$3
    local hits
    hits=$(matches "$pattern" engine reports storage actions ui app share | grep -v "^$owner:" || true)
    if [[ -n $hits ]]; then
        printf '%s\n' "$hits"
        echo "Written once, in $owner: use $instead."
        faults=$((faults + 1))
    fi
}
check 'Acting_Combatant' engine/Battle.h 'ActingCombatantRow, ActingEventRow and the setters beside them'
check 'Stuns *> *0 *\|\||StunNoParries *> *0 *\|\| *[a-z.>-]*Stuns' engine/Status.h 'IsStunned'
check 'constexpr int (kNoneYet|kLostInitiativeDelay|kRound|kPhasesPerRound)\b|[%/] *50\b' engine/Clock.h \
    'kPhasesPerRound, kNoneYet, kLostInitiativeDelay and the phase functions of engine/Clock.h'
check 'QString Q\(' ui/Mirror.h 'Q from ui/Mirror.h'

# Only the core writes the battle's state and preferences; the window runs a command for it.
hits=$(matches '(Prefs|State)\.[A-Za-z_]+ *(=[^=]|\+=|-=|\+\+|--)' ui app share)
if [[ -n $hits ]]; then
    printf '%s\n' "$hits"
    echo "The window writes no core state: run a command (SetPreference, SelectCombatant, ...)."
    faults=$((faults + 1))
fi
((faults == 0))
