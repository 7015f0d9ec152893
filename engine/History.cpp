#include "engine/History.h"

#include <algorithm>
#include <concepts>
#include <tuple>
#include <utility>

namespace vesk {

namespace {

// The fields a step can change, as one tuple of references per record, so that comparing,
// storing and restoring walk them all alike. A new field of a record belongs here too.
template <typename C>
auto CombatantFields(C& c) {
    return std::tie(c.Name, c.NextAction, c.Saves, c.Parry, c.ParryAt, c.WS, c.LastDefender, c.LastOB,
                    c.Delay, c.MV, c.MN, c.AT, c.DB, c.Attacks, c.CurHp, c.OptHp, c.Bleed, c.Heal, c.Clot,
                    c.CapLoss, c.Stuns, c.StunNoParries, c.LostInits, c.Penalty, c.MustParry, c.BonusPenalty,
                    c.Notes, c.HiddenFromPlayers);
}
template <typename E>
auto EventFields(E& e) {
    return std::tie(e.Phase, e.Description);
}
// The log and the fresh bonuses are kept apart; the preferences, LoadingFields, the files, the
// last file name and the caption are no part of a step.
template <typename B>
auto BattleFields(B& b) {
    auto& s = b.State;
    return std::tie(b.CombatantCount, b.EventCount, s.Phase, s.Next_AutoSave, s.Last_Bleeding_Phase,
                    s.Acting_Combatant, s.Interrupter, s.SelectedIndex, s.BattleNumber, s.RunNumber,
                    s.ActionText, s.WsText);
}

FieldValue ValueOf(const std::string& text) {
    return text;
}
template <std::integral T>
FieldValue ValueOf(T number) {
    return static_cast<long long>(number);
}

void Assign(std::string& target, const FieldValue& value) {
    target = std::get<std::string>(value);
}
template <std::integral T>
void Assign(T& target, const FieldValue& value) {
    target = static_cast<T>(std::get<long long>(value));
}

// Brings each field of base to now's value, noting the ones that differed in step (when given).
template <typename Base, typename Now>
void CompareFields(Base base, Now now, FieldTable table, int row, HistoryStep* step) {
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (
            [&](auto& was, const auto& is) {
                if (was == is) return;
                if (step != nullptr)
                    step->fields.push_back({table, static_cast<std::uint8_t>(I),
                                            static_cast<std::int16_t>(row), ValueOf(was), ValueOf(is)});
                was = is;
            }(std::get<I>(base), std::get<I>(now)),
            ...);
    }
    (std::make_index_sequence<std::tuple_size_v<Base>>{});
}

template <typename Fields>
void SetField(Fields fields, std::size_t field, const FieldValue& value) {
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        ((I == field ? Assign(std::get<I>(fields), value) : void()), ...);
    }
    (std::make_index_sequence<std::tuple_size_v<Fields>>{});
}

void SetField(Battle& battle, const FieldChange& change, const FieldValue& value) {
    switch (change.table) {
        case FieldTable::Combatant:
            SetField(CombatantFields(battle.combatant(change.row)), change.field, value);
            break;
        case FieldTable::Event:
            SetField(EventFields(battle.event(change.row)), change.field, value);
            break;
        case FieldTable::Battle:
            SetField(BattleFields(battle), change.field, value);
            break;
    }
}

bool SameField(const FieldChange& a, const FieldChange& b) {
    return a.table == b.table && a.field == b.field && a.row == b.row;
}

// Joins later changes into changes: each field keeps its first "before" and takes the latest
// "after"; a field back at its first value is no change.
void Merge(std::vector<FieldChange>& changes, std::vector<FieldChange>&& later) {
    for (FieldChange& change : later) {
        auto same = std::find_if(changes.begin(), changes.end(),
                                 [&](const FieldChange& kept) { return SameField(kept, change); });
        if (same == changes.end())
            changes.push_back(std::move(change));
        else
            same->after = std::move(change.after);
    }
    std::erase_if(changes, [](const FieldChange& change) { return change.before == change.after; });
}

}  // namespace

History::History(const Battle& battle, std::size_t capacity)
    : capacity_(capacity < 1 ? 1 : capacity),
      base_(battle),
      baseReplacements_(battle.State.LogText.Replacements()) {}

void History::Compare(const Battle& battle, HistoryStep* step) {
    // Most rows are as they were: one comparison of the whole record finds them.
    for (int row = 1; row <= kMaxRows; ++row) {
        if (!(base_.combatant(row) == battle.combatant(row)))
            CompareFields(CombatantFields(base_.combatant(row)), CombatantFields(battle.combatant(row)),
                          FieldTable::Combatant, row, step);
        if (!(base_.event(row) == battle.event(row)))
            CompareFields(EventFields(base_.event(row)), EventFields(battle.event(row)), FieldTable::Event,
                          row, step);
    }
    CompareFields(BattleFields(base_), BattleFields(battle), FieldTable::Battle, 0, step);

    std::vector<FreshBonus>& bonuses = base_.State.FreshBonuses;
    if (bonuses != battle.State.FreshBonuses) {
        if (step != nullptr) step->freshBonuses.emplace(bonuses, battle.State.FreshBonuses);
        bonuses = battle.State.FreshBonuses;
    }

    const CombatLog& log = battle.State.LogText;
    CombatLog& baseLog = base_.State.LogText;
    if (log.Replacements() != baseReplacements_) {
        baseReplacements_ = log.Replacements();
        if (log.Text() == baseLog.Text()) return;
        if (step != nullptr) step->log = LogChange{true, 0, {}, baseLog.Text(), log.Text()};
        baseLog.Replace(log.Text());
    } else if (log.size() > baseLog.size()) {
        const std::string_view appended = std::string_view(log.Text()).substr(baseLog.size());
        if (step != nullptr) step->log = LogChange{false, baseLog.size(), std::string(appended), {}, {}};
        baseLog.Append(appended);
    }
}

void History::Note(const Battle& battle) {
    HistoryStep change;
    Compare(battle, &change);
    // Only the fields: the log and the bonuses change in steps alone.
    if (!change.fields.empty()) Merge(pending_, std::move(change.fields));
}

bool History::Record(const Battle& battle, std::string name, int phase, std::string_view mergeKey) {
    HistoryStep step;
    Compare(battle, &step);
    if (step.empty()) return false;
    step.name = std::move(name);
    step.phase = phase;
    step.mergeKey = mergeKey;
    const bool joins = mergeOpen_ && !mergeKey.empty() && pending_.empty() && point_ == steps_.size() &&
                       !steps_.empty() && steps_.back().mergeKey == mergeKey && !step.log &&
                       !step.freshBonuses;
    if (joins) {
        HistoryStep& last = steps_.back();
        // The latest name: an edited name names the step as it now reads.
        last.name = std::move(step.name);
        Merge(last.fields, std::move(step.fields));
        if (last.fields.empty()) {
            pending_ = std::move(last.prelude);
            steps_.pop_back();
            --point_;
            mergeOpen_ = false;
        }
        return true;
    }
    // The steps after the point are dropped; where the first of them began, the new one begins.
    if (preludeShown_) {
        std::vector<FieldChange> noted = std::move(pending_);
        pending_ = std::move(steps_[point_].prelude);
        Merge(pending_, std::move(noted));
        preludeShown_ = false;
    }
    steps_.erase(steps_.begin() + static_cast<std::ptrdiff_t>(point_), steps_.end());
    step.prelude = std::move(pending_);
    pending_.clear();
    steps_.push_back(std::move(step));
    ++point_;
    mergeOpen_ = !mergeKey.empty();
    if (steps_.size() > capacity_) {
        steps_.pop_front();
        --point_;
    }
    return true;
}

std::string History::UndoName() const {
    return CanUndo() ? steps_[point_ - 1].name : std::string();
}

std::string History::RedoName() const {
    return CanRedo() ? steps_[point_].name : std::string();
}

void History::Set(Battle& battle, const std::vector<FieldChange>& changes, bool forward) {
    auto set = [&](const FieldChange& change) {
        const FieldValue& value = forward ? change.after : change.before;
        SetField(battle, change, value);
        SetField(base_, change, value);
    };
    if (forward)
        for (const FieldChange& change : changes) set(change);
    else
        for (auto change = changes.rbegin(); change != changes.rend(); ++change) set(*change);
}

void History::Apply(Battle& battle, const HistoryStep& step, bool forward) {
    Set(battle, step.fields, forward);
    if (step.freshBonuses) {
        battle.State.FreshBonuses = forward ? step.freshBonuses->second : step.freshBonuses->first;
        base_.State.FreshBonuses = battle.State.FreshBonuses;
    }
    if (step.log) {
        CombatLog& log = battle.State.LogText;
        CombatLog& baseLog = base_.State.LogText;
        if (step.log->replaced) {
            log.Replace(forward ? step.log->after : step.log->before);
            baseLog.Replace(log.Text());
        } else if (forward) {
            log.Append(step.log->appended);
            baseLog.Append(step.log->appended);
        } else {
            log.Truncate(step.log->lengthBefore);
            baseLog.Truncate(step.log->lengthBefore);
        }
        baseReplacements_ = log.Replacements();
    }
}

// From where step point_ ended (or where the next one began) to where it began.
void History::StepBack(Battle& battle) {
    if (preludeShown_) Set(battle, steps_[point_].prelude, false);
    --point_;
    Apply(battle, steps_[point_], false);
    preludeShown_ = true;
}

// From where step point_ + 1 began (or where the one before ended) to where it ended.
void History::StepForward(Battle& battle) {
    if (!preludeShown_) Set(battle, steps_[point_].prelude, true);
    Apply(battle, steps_[point_], true);
    ++point_;
    preludeShown_ = false;
}

void History::Undo(Battle& battle) {
    if (CanUndo()) GoTo(battle, point_ - 1);
}

void History::Redo(Battle& battle) {
    if (CanRedo()) GoTo(battle, point_ + 1);
}

void History::GoTo(Battle& battle, std::size_t point) {
    if (point > steps_.size()) point = steps_.size();
    Note(battle);
    if (point == point_) return;
    // What changed since the point is no step: it goes, so that the base and the battle agree on
    // every field a step restores.
    Set(battle, pending_, false);
    pending_.clear();
    mergeOpen_ = false;
    while (point_ > point) StepBack(battle);
    while (point_ < point) StepForward(battle);
}

}  // namespace vesk
