#include "ui/QtDialogs.h"

#include "ui/AttackDialog.h"
#include "ui/BattleFileDialog.h"
#include "ui/BonusPenaltyDialog.h"
#include "ui/DamageDialog.h"
#include "ui/DialogSupport.h"
#include "ui/EventsDialog.h"
#include "ui/InterruptDialog.h"
#include "ui/MassHealDialog.h"
#include "ui/MoveDialog.h"
#include "ui/ReportViewer.h"
#include "ui/SurpriseDialog.h"

namespace vesk {

QtDialogs::QtDialogs(QWidget& parent) : parent_(parent) {}

std::optional<EffectEntryTexts> QtDialogs::BonusPenaltyDialog(const std::string& caption,
                                                              const EffectEntryTexts& start) {
    auto& dialog = Dialog<EffectEntryDialog>();
    dialog.setWindowTitle(QString::fromStdString(caption));
    dialog.SetTexts(start);
    if (!ExecDialog(dialog)) return std::nullopt;
    return dialog.Texts();
}

std::optional<MassHealChoice> QtDialogs::MassHealDialog() {
    return Dialog<vesk::MassHealDialog>().Show();
}

bool QtDialogs::SurpriseDialog(SurpriseForm& form) {
    return Dialog<vesk::SurpriseDialog>().Show(form);
}

bool QtDialogs::InterruptDialog(InterruptForm& form) {
    return Dialog<vesk::InterruptDialog>().Show(form);
}

bool QtDialogs::MoveDialog(MoveForm& form) {
    return Dialog<vesk::MoveDialog>().Show(form);
}

void QtDialogs::EventsDialog(EventsForm& form) {
    Dialog<vesk::EventsDialog>().Show(form);
}

bool QtDialogs::AttackDialog(AttackForm& form) {
    return Dialog<vesk::AttackDialog>().Run(form);
}

bool QtDialogs::DamageDialog(DamageForm& form) {
    return Dialog<vesk::DamageDialog>().Run(form);
}

std::optional<std::string> QtDialogs::ChooseOpenFile(const std::string& title,
                                                     const std::string& initialFile) {
    return ChooseBattleFile(&parent_, title, initialFile, false);
}

std::optional<std::string> QtDialogs::ChooseSaveFile(const std::string& title,
                                                     const std::string& initialFile) {
    return ChooseBattleFile(&parent_, title, initialFile, true);
}

bool QtDialogs::ShowReportViewer(const std::string& caption, const std::string& rtf, bool offerClearLog) {
    return Dialog<ReportViewer>().Show(QString::fromStdString(caption), rtf, offerClearLog);
}

void QtDialogs::CloseDialogs() {
    for (auto& [type, dialog] : dialogs_)
        if (!dialog.isNull()) dialog->hide();
}

}  // namespace vesk
