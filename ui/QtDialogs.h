#pragma once

#include "actions/Dialogs.h"

#include <QDialog>
#include <QPointer>
#include <functional>
#include <map>
#include <typeindex>

class QWidget;

namespace vesk {

// The Dialogs of the real program: one instance of each dialog class, parented to the main window.
// Before a dialog opens, the window shows the battle as it is at that moment.
class QtDialogs final : public Dialogs {
public:
    QtDialogs(QWidget& parent, std::function<void()> showBattle);

    bool BonusPenaltyDialog(EffectEntryForm& form) override;
    std::optional<MassHealChoice> MassHealDialog() override;
    bool SurpriseDialog(SurpriseForm& form) override;
    bool InterruptDialog(InterruptForm& form) override;
    bool MoveDialog(MoveForm& form) override;
    void EventsDialog(EventsForm& form) override;
    bool AttackDialog(AttackForm& form) override;
    bool DamageDialog(DamageForm& form) override;
    std::optional<std::string> ChooseOpenFile(const std::string& title,
                                              const std::string& initialFile) override;
    std::optional<std::string> ChooseSaveFile(const std::string& title,
                                              const std::string& initialFile) override;
    bool ShowReportViewer(const std::string& caption, const std::string& rtf, bool offerClearLog) override;
    bool HistoryDialog(HistoryForm& form) override;

    // The one instance of a dialog class: created on first use with the main window as parent,
    // afterwards only hidden and shown again (so it reappears where the game master left it).
    template <typename D>
    D& Dialog() {
        QPointer<QDialog>& slot = dialogs_[std::type_index(typeid(D))];
        if (slot.isNull()) slot = new D(&parent_);
        return static_cast<D&>(*slot.data());
    }

    // Hides every dialog; the program's shutdown closes them before writing the settings.
    void CloseDialogs();

private:
    // Shows the battle behind the dialog, and returns the dialog.
    template <typename D>
    D& Open() {
        showBattle_();
        return Dialog<D>();
    }

    QWidget& parent_;
    std::function<void()> showBattle_;
    std::map<std::type_index, QPointer<QDialog>> dialogs_;
};

}  // namespace vesk
