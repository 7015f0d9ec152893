#pragma once

#include "actions/Dialogs.h"

#include <optional>
#include <string>

namespace vesk {

// Dialogs that no person answers: a file dialog gives `path`, every other dialog is cancelled.
// One copy, so that a benchmark follows the interface when it changes.
class NullDialogs : public Dialogs {
public:
    std::string path;

    bool BonusPenaltyDialog(EffectEntryForm&) override { return false; }
    std::optional<MassHealChoice> MassHealDialog() override { return std::nullopt; }
    bool SurpriseDialog(SurpriseForm&) override { return false; }
    bool InterruptDialog(InterruptForm&) override { return false; }
    bool MoveDialog(MoveForm&) override { return false; }
    void EventsDialog(EventsForm&) override {}
    bool AttackDialog(AttackForm&) override { return false; }
    bool DamageDialog(DamageForm&) override { return false; }
    std::optional<std::string> ChooseOpenFile(const std::string&, const std::string&) override {
        return path;
    }
    std::optional<std::string> ChooseSaveFile(const std::string&, const std::string&) override {
        return path;
    }
    bool ShowReportViewer(const std::string&, const std::string&, bool) override { return false; }
    bool HistoryDialog(HistoryForm&) override { return false; }
};

}  // namespace vesk
