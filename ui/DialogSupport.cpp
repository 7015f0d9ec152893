/*
 * Gives dialogs their shared behaviour: window style, first placement, font-scaled lengths, and
 * boxes that filter keys or select their text on focus. The box functions store what a box wants
 * in dynamic properties on the box itself, then attach one shared event filter that reads those
 * properties back at each event. That filter refuses a key by swallowing it and beeping through
 * the replaceable handler. Widths are derived from the widget's current font and from what its
 * style leaves free for text, so they must be asked for after the font is set.
 */
#include "ui/DialogSupport.h"

#include "actions/Editor.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTimer>

#include <algorithm>

namespace vesk {

namespace {

constexpr const char* kPlacedProperty = "veskPlaced";
constexpr const char* kFilterProperty = "veskKeyFilter";
constexpr const char* kSelectAllProperty = "veskSelectAll";

// Built on first use and empty until SetBeepHandler fills it; Beep takes an empty handler as a
// call for the system beep.
std::function<void()>& BeepHandler() {
    static std::function<void()> handler;
    return handler;
}

// Null for a list box that is not editable, since it has no line box, and for other kinds of
// object, so callers must check.
QLineEdit* EditOf(QObject* object) {
    if (auto* edit = qobject_cast<QLineEdit*>(object)) return edit;
    if (auto* combo = qobject_cast<QComboBox*>(object)) return combo->lineEdit();
    return nullptr;
}

// One filter object for every number box of the program; what it does is set per box.
class InputFilter : public QObject {
public:
    using QObject::QObject;

    // Needs the QApplication to exist at the first call, because the filter becomes its child and
    // is deleted with it.
    static InputFilter& Instance() {
        static auto* filter = new InputFilter(qApp);
        return *filter;
    }

protected:
    // Only a refused key returns true and stops here. Focus events go on to the box, which still
    // has to handle them itself.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) return FilterKey(watched, static_cast<QKeyEvent&>(*event));
        if (event->type() == QEvent::FocusIn && watched->property(kSelectAllProperty).toBool()) {
            QPointer<QLineEdit> edit = EditOf(watched);
            // Deferred, so that the mouse click that gave the focus does not undo the selection.
            if (edit)
                QTimer::singleShot(0, edit, [edit]() {
                    if (edit) edit->selectAll();
                });
        }
        return false;
    }

private:
    static bool FilterKey(QObject* watched, const QKeyEvent& key) {
        const QString filter = watched->property(kFilterProperty).toString();
        // This test must precede the read of the first character: PassesKeyFilters lets through
        // keys with empty text, for which at(0) would be out of range.
        if (filter.isEmpty() || PassesKeyFilters(key)) return false;
        const int code = key.text().at(0).unicode();
        bool accepted = false;
        if (filter == "digits") {
            accepted = AcceptDigitKey(code);
        } else {
            const QLineEdit* edit = EditOf(watched);
            // A typed character replaces the selection, so it lands at the selection's start. With
            // "12" wholly selected the cursor may stand at 2, yet a "-" is judged at 0, where a
            // sign is allowed.
            const int caret = edit == nullptr           ? 0
                              : edit->hasSelectedText() ? edit->selectionStart()
                                                        : edit->cursorPosition();
            accepted = AcceptSignedKey(code, caret);
        }
        if (accepted) return false;
        vesk::Beep();
        return true;
    }
};

// The filter looks up properties on the object it watches, so an editable list box hands copies of
// both to its inner line box. They are copied as they stand now, so callers set the property
// before calling this. Installing twice is harmless: Qt moves a filter that is already installed
// instead of adding it again.
void Install(QWidget& box) {
    box.installEventFilter(&InputFilter::Instance());
    if (auto* combo = qobject_cast<QComboBox*>(&box)) {
        if (QLineEdit* edit = combo->lineEdit()) {
            edit->setProperty(kFilterProperty, box.property(kFilterProperty));
            edit->setProperty(kSelectAllProperty, box.property(kSelectAllProperty));
            edit->installEventFilter(&InputFilter::Instance());
        }
    }
}

}  // namespace

bool PassesKeyFilters(const QKeyEvent& key) {
    // Select All types nothing; a number box selects its text as any box does.
    if (key.text().isEmpty() || key.matches(QKeySequence::SelectAll)) return true;
    // These keys carry a control character as their text, so the test for empty text does not
    // catch them and they are named one by one.
    switch (key.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return true;
        default:
            return false;
    }
}

void PrepareDialog(QDialog& dialog) {
    dialog.setModal(true);
    // CustomizeWindowHint drops the default title bar buttons, leaving just the title. Changing
    // the flags hides a window that is already shown, hence the call from the constructor.
    dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

bool ExecDialog(QDialog& dialog) {
    if (!dialog.property(kPlacedProperty).toBool()) {
        // The size must be settled before centring, which halves the space left over: a dialog 400
        // wide in an area 1920 wide starting at 0 goes to (1920 - 400) / 2 = 760.
        dialog.adjustSize();
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            dialog.move(area.x() + (area.width() - dialog.width()) / 2,
                        area.y() + (area.height() - dialog.height()) / 2);
        }
        dialog.setProperty(kPlacedProperty, true);
    }
    // From here the layout dictates the dialog's size, so the user cannot drag it larger and it
    // follows its contents.
    if (QLayout* layout = dialog.layout()) layout->setSizeConstraint(QLayout::SetFixedSize);
    return dialog.exec() == QDialog::Accepted;
}

void BoldCaption(QGroupBox& frame) {
    // A widget takes from its parent every part of the font it has not set itself.
    for (QWidget* child : frame.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        QFont own = child->font();
        // Not a no-op: setting the weight, even to the same value, marks it as the child's own, so
        // the bold set on the frame below no longer reaches it. This loop must therefore run
        // before the frame's font changes.
        own.setWeight(own.weight());
        child->setFont(own);
    }
    QFont bold = frame.font();
    bold.setBold(true);
    frame.setFont(bold);
}

int Twips(const QWidget& widget, int twips) {
    // Multiplied before dividing, so that the fraction is lost just once: 855 twips at a font
    // height of 13 give 11115 / 195 = 57 pixels.
    return twips * QFontMetrics(widget.font()).height() / 195;
}

namespace {

// What a line box takes from its width for its frame, its text margins and the two pixels it
// keeps clear on either side of the text.
int LineBoxOverhead(const QLineEdit& edit) {
    // The style is asked how much of an imaginary box this wide is left for text; the rest is
    // overhead. With 994 left and no text margins, the result is 1000 - 994 + 4 = 10.
    constexpr int kProbe = 1000;
    QStyleOptionFrame option;
    option.initFrom(&edit);
    option.rect = QRect(0, 0, kProbe, edit.sizeHint().height());
    option.lineWidth =
        edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit) : 0;
    const QRect contents = edit.style()->subElementRect(QStyle::SE_LineEditContents, &option, &edit);
    const QMargins margins = edit.textMargins();
    return kProbe - contents.width() + margins.left() + margins.right() + 2 * 2;
}

// What an editable list box takes from its width around its line box (frame and arrow).
int ComboOverhead(const QComboBox& combo) {
    constexpr int kProbe = 1000;
    QStyleOptionComboBox option;
    option.initFrom(&combo);
    // Set by hand because the option is not filled in by the list box itself; the style places the
    // edit field by it.
    option.editable = true;
    option.frame = combo.hasFrame();
    option.rect = QRect(0, 0, kProbe, combo.sizeHint().height());
    const QRect field =
        combo.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &combo);
    return kProbe - field.width();
}

}  // namespace

int NumberBoxWidth(const QWidget& box) {
    // The extra pixel is for the cursor. An editable list box adds two overheads, its line box's
    // and its own; other widgets get the bare text width.
    const int text = QFontMetrics(box.font()).horizontalAdvance(QStringLiteral("-32768")) + 1;
    if (const auto* combo = qobject_cast<const QComboBox*>(&box);
        combo != nullptr && combo->lineEdit() != nullptr)
        return text + LineBoxOverhead(*combo->lineEdit()) + ComboOverhead(*combo);
    if (const auto* edit = qobject_cast<const QLineEdit*>(&box)) return text + LineBoxOverhead(*edit);
    return text;
}

void FitNumberBox(QWidget& box, int twips) {
    // The width is fixed for the font of this moment; a later font change does not adjust it.
    box.setFixedWidth(std::max(Twips(box, twips), NumberBoxWidth(box)));
}

void UseDigitFilter(QWidget& box) {
    // FilterKey compares with this very word; another non-empty value is handled as the signed
    // filter. Both filters share one property, so the last one set on a box wins.
    box.setProperty(kFilterProperty, "digits");
    Install(box);
}

void UseSignedFilter(QWidget& box) {
    box.setProperty(kFilterProperty, "signed");
    Install(box);
}

void UseSelectAllOnFocus(QWidget& box) {
    // Kept apart from the key filter's property, so a box can have both, in either order.
    box.setProperty(kSelectAllProperty, true);
    Install(box);
}

void Beep() {
    if (BeepHandler()) {
        BeepHandler()();
    } else {
        QApplication::beep();
    }
}

void SetBeepHandler(std::function<void()> handler) {
    // An empty handler brings back the system beep.
    BeepHandler() = std::move(handler);
}

}  // namespace vesk
