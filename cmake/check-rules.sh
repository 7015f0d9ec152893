#!/usr/bin/env bash
# Refuses a rule of the game written a second time outside the one place that owns it: the
# clock's constants, the stunned rule, the sign encoding of the acting row, the core's text as a
# QString. Comments may name them. Usage: check-rules.sh SOURCE_DIR
set -euo pipefail
cd "$1"
faults=0
# Each rule: a pattern, the one file it may be written in, and what to use instead.
check() {
    local pattern=$1 owner=$2 instead=$3
    local hits
    hits=$(grep -rnE --include='*.cpp' --include='*.h' "$pattern" engine reports storage actions ui app share 2>/dev/null |
        grep -vE '^[^:]+:[0-9]+:[[:space:]]*//' | grep -v "^$owner:" || true)
    if [[ -n $hits ]]; then
        printf '%s\n' "$hits"
        echo "Written once, in $owner: use $instead."
        faults=$((faults + 1))
    fi
}
check 'Acting_Combatant' engine/Battle.h 'ActingCombatantRow, ActingEventRow and the setters beside them'
check 'Stuns *> *0 *\|\||StunNoParries *> *0 *\|\| *[a-z.>-]*Stuns' engine/Status.cpp 'IsStunned'
check 'constexpr int (kNoneYet|kLostInitiativeDelay|kRound|kPhasesPerRound)\b|[%/] *50\b' engine/Clock.h \
    'kPhasesPerRound, kNoneYet, kLostInitiativeDelay and the phase functions of engine/Clock.h'
check 'QString Q\(' ui/Mirror.h 'Q from ui/Mirror.h'
((faults == 0))
