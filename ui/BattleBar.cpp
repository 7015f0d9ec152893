/*
 * Builds the battle strip once, in the constructor, and from then on changes it only through Show,
 * which writes the caller's values into the widgets. The command buttons start disabled and stay
 * so until a Show enables them. Clicks are not handled here: the widgets are public and the owner
 * connects to them. The one input the bar reports itself is the WS text, sent on as wsTyped unless
 * mirroring_ is raised, so that Show's own writes are not taken for typing.
 */
#include "ui/BattleBar.h"

#include "actions/CommandStates.h"
#include "ui/DialogSupport.h"
#include "ui/ElidedLabel.h"
#include "ui/LabelHolder.h"
#include "ui/Mirror.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>

#include <algorithm>

namespace vesk {

namespace {

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& caption) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    return label;
}

// Creates the button disabled, leaving it to Show to enable it. The width is a lower bound only,
// so the layout may still make the button wider.
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, int widthTwips) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setEnabled(false);
    button->setMinimumWidth(Twips(*button, widthTwips));
    return button;
}

enum class Glyph { CheckMark, DownArrow };

// One of the two glyph buttons' pictures, drawn at the button's size in the given colour.
QPixmap GlyphPixmap(Glyph glyph, int side, const QColor& colour) {
    QPixmap pixmap(side, side);
    // A new QPixmap holds undefined pixels; without this fill they would show around the glyph.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Both glyphs are laid out on a grid of 24 by 24 units, and u is the size of one unit in
    // pixels. With side 48, u is 2, so the check mark starts at (8, 26). The pen widths scale in
    // the same way.
    const double u = side / 24.0;
    if (glyph == Glyph::CheckMark) {
        painter.setPen(QPen(colour, 3.2 * u, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPolyline(
            QPolygonF({QPointF(4 * u, 13 * u), QPointF(10 * u, 19 * u), QPointF(20 * u, 5 * u)}));
    } else {
        // The seven points run from the top left of the shaft round the arrow head and back to the
        // shaft; drawPolygon closes the last edge itself. No brush is set, so the arrow is an
        // outline and its inside stays transparent.
        painter.setPen(QPen(colour, 2 * u, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        painter.drawPolygon(QPolygonF({QPointF(8 * u, 3 * u), QPointF(16 * u, 3 * u), QPointF(16 * u, 12 * u),
                                       QPointF(21 * u, 12 * u), QPointF(12 * u, 21 * u),
                                       QPointF(3 * u, 12 * u), QPointF(8 * u, 12 * u)}));
    }
    return pixmap;
}

// The glyph in the button's text colour, and in its disabled text colour while it is disabled:
// the style's own greying leaves a black glyph black.
QIcon GlyphIcon(Glyph glyph, int side, const QPalette& palette) {
    QIcon icon;
    icon.addPixmap(GlyphPixmap(glyph, side, palette.color(QPalette::Active, QPalette::ButtonText)),
                   QIcon::Normal);
    icon.addPixmap(GlyphPixmap(glyph, side, palette.color(QPalette::Disabled, QPalette::ButtonText)),
                   QIcon::Disabled);
    return icon;
}

QPushButton* MakeGlyphButton(QWidget* parent, const char* name, Glyph glyph, const QString& tip) {
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setEnabled(false);
    button->setToolTip(tip);
    const int side = Twips(*button, 375);
    button->setFixedSize(side, side);
    // Two thirds of the button, rounded down, leaves a margin round the picture: 375 twips at 96
    // dots per inch are 25 pixels, which gives an icon of 16.
    const int iconSide = side * 2 / 3;
    // The pictures are painted with the palette the button has at this moment, so a different
    // palette needs a new icon.
    button->setIcon(GlyphIcon(glyph, iconSide, button->palette()));
    button->setIconSize(QSize(iconSide, iconSide));
    return button;
}

void MakeBold(QWidget& widget) {
    QFont font = widget.font();
    font.setBold(true);
    widget.setFont(font);
}

}  // namespace

BattleBar::BattleBar(QWidget* parent) : DrawnFrame("Battle", parent) {
    setObjectName("fraBattle");

    lblPhaseLabel = MakeLabel(this, "lblPhaseLabel", "Phase");
    lblPhase = MakeLabel(this, "lblPhase", "none");
    lblPhase->setAlignment(Qt::AlignCenter);
    // Bold has to be set before the size is fixed below, because that size is measured with the
    // label's own font: the larger of 495 twips and the width of six zeros.
    MakeBold(*lblPhase);
    // Fixed, so that a new phase asks for no new layout of the window.
    lblPhase->setFixedSize(
        std::max(Twips(*lblPhase, 495), lblPhase->fontMetrics().horizontalAdvance(QStringLiteral("000000"))),
        lblPhase->fontMetrics().height());
    lblUpkeep = MakeLabel(this, "lblUpkeep", "Upkeep Phase");
    lblUpkeep->setAlignment(Qt::AlignCenter);
    QPalette blue = lblUpkeep->palette();
    blue.setColor(QPalette::WindowText, QColor(0, 0, 192));
    lblUpkeep->setPalette(blue);
    lblUpkeep->setVisible(false);
    // Keep the space of the hidden upkeep label so that the bar does not jump when it shows.
    QSizePolicy keep = lblUpkeep->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    lblUpkeep->setSizePolicy(keep);
    cmdBeginEnd = MakeButton(this, "cmdBeginEnd", "Begin", 1095);

    linSeparator = new QFrame(this);
    linSeparator->setObjectName("linSeparator");
    linSeparator->setFrameShape(QFrame::VLine);
    linSeparator->setFrameShadow(QFrame::Plain);
    QPalette black = linSeparator->palette();
    // A plain QFrame line is drawn in the WindowText colour, so this entry is what makes the
    // separator black.
    black.setColor(QPalette::WindowText, Qt::black);
    linSeparator->setPalette(black);

    lblAction = new ElidedLabel(this);
    lblAction->setObjectName("lblAction");
    // Names and event texts are shown as typed; a "<b>" in them is no markup.
    lblAction->setTextFormat(Qt::PlainText);
    lblAction->SetTextColour(QColor(0, 0, 192));
    MakeBold(*lblAction);
    lblAction->setMinimumWidth(Twips(*lblAction, 6135));
    // A long name or status must not widen the fixed window; it is cut at the label's edge with "…".
    lblAction->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    cmdRefresh = MakeGlyphButton(this, "cmdRefresh", Glyph::CheckMark, "Refresh: choose again who acts now");

    lblWS = MakeLabel(this, "lblWS", "WS");
    txtWS = new QLineEdit(this);
    txtWS->setObjectName("txtWS");
    txtWS->setEnabled(false);
    FitNumberBox(*txtWS, 495);
    UseSignedFilter(*txtWS);
    UseSelectAllOnFocus(*txtWS);
    // textChanged also fires for setText, not just for typing, so the guard has to tell the two
    // apart. Any code that sets this text outside Show is reported as typed.
    connect(txtWS, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!mirroring_) emit wsTyped(text);
    });
    lblStatusLabel = MakeLabel(this, "lblStatusLabel", "Status:");
    lblStatus = new ElidedLabel(this);
    lblStatus->setObjectName("lblStatus");
    lblStatus->setTextFormat(Qt::PlainText);
    lblStatus->SetTextColour(Qt::red);
    lblStatus->setMinimumWidth(Twips(*lblStatus, 3000));
    lblStatus->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    MakeBold(*lblStatus);

    // Qt's default tab order is the order of creation, so moving these lines changes how the Tab
    // key walks through the buttons.
    cmdTake = MakeButton(this, "cmdTake", "Take", 855);
    cmdAttack = MakeButton(this, "cmdAttack", "Attack", 855);
    cmdSaveAction = MakeButton(this, "cmdSaveAction", "Save", 855);
    cmdMove = MakeButton(this, "cmdMove", "Move", 855);
    cmdPushback = MakeButton(this, "cmdPushback", "Pushback", 975);
    cmdNothing = MakeButton(this, "cmdNothing", "Nothing", 735);
    cmdInterrupt = MakeButton(this, "cmdInterrupt", "Interrupt", 855);
    chkAutoFetch = new QCheckBox(this);
    chkAutoFetch->setObjectName("chkAutoFetch");
    // Only the starting state; each Show sets the box again from its autoFetch argument.
    chkAutoFetch->setChecked(true);
    chkAutoFetch->setToolTip("Automatically fetch combatants");
    cmdFetch =
        MakeGlyphButton(this, "cmdFetch", Glyph::DownArrow, "Fetch the acting combatant into the editor");

    auto* left = new QGridLayout;
    left->addWidget(lblPhaseLabel, 0, 0);
    left->addWidget(lblPhase, 0, 1);
    left->addWidget(lblUpkeep, 1, 0, 1, 2);
    left->addWidget(cmdBeginEnd, 2, 0, 1, 2);

    auto* wsRow = new QHBoxLayout;
    wsRow->addWidget(lblWS);
    wsRow->addWidget(txtWS);
    wsRow->addSpacing(Twips(*this, 105));
    wsRow->addWidget(lblStatusLabel);
    // The stretch of 1 gives the status all the width that the other widgets in the row leave
    // over.
    wsRow->addWidget(new LabelHolder(*lblStatus, this), 1);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(0);
    // The order in this list is the order of the buttons on screen, from left to right.
    for (QPushButton* button :
         {cmdTake, cmdAttack, cmdSaveAction, cmdMove, cmdPushback, cmdNothing, cmdInterrupt})
        buttons->addWidget(button);

    auto* right = new QGridLayout;
    right->addWidget(new LabelHolder(*lblAction, this), 0, 0, 1, 2);
    // Spans the action and WS rows in column 2, the column that also holds cmdFetch below, so the
    // two glyph buttons line up.
    right->addWidget(cmdRefresh, 0, 2, 2, 1, Qt::AlignTop);
    right->addLayout(wsRow, 1, 0, 1, 2);
    right->addLayout(buttons, 2, 0);
    right->addWidget(chkAutoFetch, 2, 1);
    right->addWidget(cmdFetch, 2, 2);
    // Column 0 takes the spare width, which keeps the check box and the glyph buttons at the right
    // edge.
    right->setColumnStretch(0, 1);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addWidget(linSeparator);
    layout->addLayout(right, 1);
    BoldCaption(*this);
}

void BattleBar::Show(const BattleCommandStates& s, const BattleBarTexts& texts, bool autoFetch) {
    // Must come before the first write and last to the end of the method, since setting txtWS
    // below emits textChanged. The guard covers wsTyped only: a listener on chkAutoFetch's toggled
    // signal still hears a change made here.
    const auto hold = mirroring_.Raise();
    ShowText(*lblPhase, Q(s.phaseText));
    lblUpkeep->setVisible(s.upkeepShown);
    ShowText(*lblAction, LineToShow(texts.action));
    ShowText(*lblStatus, Q(texts.status));
    ShowText(*txtWS, Q(texts.ws));
    // Written only when it differs, so a repeated Show with the same caption leaves the button
    // untouched.
    if (cmdBeginEnd->text() != Q(s.beginEndCaption)) cmdBeginEnd->setText(Q(s.beginEndCaption));
    cmdBeginEnd->setEnabled(s.beginEnd);
    cmdRefresh->setEnabled(s.refresh);
    txtWS->setEnabled(s.wsBox);
    // Pairs each button with its flag. Move, Pushback, Nothing and Fetch share moveEtc: with
    // moveEtc true and take false, those four are enabled while Take stays grey.
    const std::pair<QPushButton*, bool> commands[] = {{cmdTake, s.take},        {cmdAttack, s.attack},
                                                      {cmdSaveAction, s.save},  {cmdMove, s.moveEtc},
                                                      {cmdPushback, s.moveEtc}, {cmdNothing, s.moveEtc},
                                                      {cmdFetch, s.moveEtc},    {cmdInterrupt, s.interrupt}};
    for (const auto& [button, enabled] : commands) button->setEnabled(enabled);
    chkAutoFetch->setChecked(autoFetch);
}

}  // namespace vesk
