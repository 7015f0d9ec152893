#pragma once

#include <QDialog>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vesk {

class QrLabel;
class Sharing;

// frmShare, View > Share with Players...: sharing on or off, the common page's address with its
// QR code and a Copy button, the port, how many screens follow the battle, and why sharing
// cannot start when it cannot. "New Links" revokes every link given out.
class ShareDialog final : public QDialog {
    Q_OBJECT
public:
    // newLinks revokes the players' links (asking first) and says whether it did.
    ShareDialog(Sharing& sharing, std::function<bool()> newLinks, QWidget* parent = nullptr);

    // Shows the dialog modally until it is closed.
    void Run();

private:
    void TurnOn(bool on);
    void NewLinks();
    void ShowState();

    Sharing& sharing_;
    std::function<bool()> newLinks_;
    QCheckBox* chkShare_ = nullptr;
    QLabel* lblAddress_ = nullptr;
    QPushButton* cmdCopy_ = nullptr;
    QrLabel* lblQrCode_ = nullptr;
    QLineEdit* txtPort_ = nullptr;
    QLabel* lblScreens_ = nullptr;
    QLabel* lblShareProblem_ = nullptr;
    QPushButton* cmdNewLinks_ = nullptr;
    QString problem_;
};

}  // namespace vesk
