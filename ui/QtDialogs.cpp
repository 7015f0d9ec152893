/*
 * Passes each request for a dialog to the one kept instance of its class and hands back what Run
 * returns, if anything. Open first calls the callback given to the constructor, then finds or
 * makes the instance in a map keyed by type. The two file choosers have no entry in that map and
 * call the callback themselves.
 */
#include "ui/QtDialogs.h"

#include "ui/AttackDialog.h"
#include "ui/BattleFileDialog.h"
#include "ui/BonusPenaltyDialog.h"
#include "ui/DamageDialog.h"
#include "ui/DialogSupport.h"
#include "ui/EventsDialog.h"
#include "ui/HistoryDialog.h"
#include "ui/InterruptDialog.h"
#include "ui/MassHealDialog.h"
#include "ui/Mirror.h"
#include "ui/MoveDialog.h"
#include "ui/ReportViewer.h"
#include "ui/SurpriseDialog.h"

#include <utility>

namespace vesk {

// The parent is held by reference and must outlive this object. The callback must not be empty,
// since calling an empty std::function throws.
QtDialogs::QtDialogs(QWidget& parent, std::function<void()> showBattle)
    : parent_(parent), showBattle_(std::move(showBattle)) {}

bool QtDialogs::BonusPenaltyDialog(EffectEntryForm& form) {
    // The vesk:: is needed: inside this class the plain name means the method, not the dialog
    // class. The same holds for the other methods named after their dialogs.
    return Open<vesk::BonusPenaltyDialog>().Run(form);
}

std::optional<MassHealChoice> QtDialogs::MassHealDialog() {
    return Open<vesk::MassHealDialog>().Run();
}

bool QtDialogs::SurpriseDialog(SurpriseForm& form) {
    return Open<vesk::SurpriseDialog>().Run(form);
}

bool QtDialogs::InterruptDialog(InterruptForm& form) {
    return Open<vesk::InterruptDialog>().Run(form);
}

bool QtDialogs::MoveDialog(MoveForm& form) {
    return Open<vesk::MoveDialog>().Run(form);
}

void QtDialogs::EventsDialog(EventsForm& form) {
    Open<vesk::EventsDialog>().Run(form);
}

bool QtDialogs::AttackDialog(AttackForm& form) {
    return Open<vesk::AttackDialog>().Run(form);
}

bool QtDialogs::DamageDialog(DamageForm& form) {
    return Open<vesk::DamageDialog>().Run(form);
}

std::optional<std::string> QtDialogs::ChooseOpenFile(const std::string& title,
                                                     const std::string& initialFile) {
    // Open is not used here, so the battle has to be brought up to date by hand before the chooser
    // covers it.
    showBattle_();
    return ChooseBattleFile(&parent_, title, initialFile, false);
}

std::optional<std::string> QtDialogs::ChooseSaveFile(const std::string& title,
                                                     const std::string& initialFile) {
    showBattle_();
    return ChooseBattleFile(&parent_, title, initialFile, true);
}

bool QtDialogs::ShowReportViewer(const std::string& caption, const std::string& rtf, bool offerClearLog) {
    return Open<ReportViewer>().Run(Q(caption), rtf, offerClearLog);
}

bool QtDialogs::HistoryDialog(HistoryForm& form) {
    return Open<vesk::HistoryDialog>().Run(form);
}

void QtDialogs::CloseDialogs() {
    // Entries stay in the map and the dialogs stay alive, so a later Open shows the same instance.
    // A QPointer is null once its dialog has been destroyed.
    for (auto& [type, dialog] : dialogs_)
        if (!dialog.isNull()) dialog->hide();
}

}  // namespace vesk
