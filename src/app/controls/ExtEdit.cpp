/*
 * Implements the numeric field. Typed text is parsed by the locale and checked against the
 * decimals and limits, and fShown stands in for any text that is refused. Spin buttons, arrow keys
 * and the wheel all go through Step. ToDisplayUnits and ToValueUnits convert between internal and
 * displayed units, so limits are stored converted and must be set again when the conversion
 * changes, as SetConvertInches does. CommitText runs on Enter and on leaving the field, and Value
 * clears the modified flag, so leaving emits ValueChanged only after edits made since the last
 * read.
 */
#include "controls/ExtEdit.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>
#include <climits>
#include <cmath>

#include "controls/SpinButton.h"

namespace tk3d {

namespace {

constexpr int kSpinWidth = 15;
constexpr int kSpinHeight = 17;
// Height of a thin system border; the field needs four of them around its text.
constexpr int kBorder = 1;

}  // namespace

// Starts at "0" with both limits 0, which the methods below read as a field without limits.
TExtEdit::TExtEdit(QWidget* parent) : QLineEdit(parent), fSpin(new TSpinButton(this)) {
    fSpin->resize(kSpinWidth, kSpinHeight);
    fSpin->show();
    connect(fSpin, &TSpinButton::UpClick, this, [this] { UpClick(); });
    connect(fSpin, &TSpinButton::DownClick, this, [this] { DownClick(); });
    // Text never runs under the spin buttons.
    setTextMargins(0, 0, kSpinWidth + 2, 0);
    setText("0");
    UpdateHint();
    UpdateMinHeight();
}

// With conversion on, internal values are millimetres or centimetres; e.g. 254 mm / 2.54 = 100, /
// 10 = 10 inches.
double TExtEdit::ToDisplayUnits(double v) const {
    if (!fConvertInches) return v;
    v /= 2.54;
    return fReturnMillimeters ? v / 10 : v;
}

// Inverse of ToDisplayUnits: 10 inches * 2.54 = 25.4, * 10 = 254 mm.
double TExtEdit::ToValueUnits(double v) const {
    if (!fConvertInches) return v;
    v *= 2.54;
    return fReturnMillimeters ? v * 10 : v;
}

// Without group separators, so that ReadText, which rejects them, can read back every text shown
// here.
QString TExtEdit::FormatDisplay(double v) const {
    QLocale loc = locale();
    loc.setNumberOptions(QLocale::OmitGroupSeparator);
    // The format carries a single digit for the decimals.
    return loc.toString(v, 'f', std::clamp(fDecimals, 0, 9));
}

// Returns false only when v had to be moved; e.g. with limits 0..100, 120 becomes 100 and the
// result is false.
bool TExtEdit::ClampToLimits(double& v) const {
    if (fMinValue == fMaxValue) return true;
    if (v < fMinValue) {
        v = fMinValue;
        return false;
    }
    if (v > fMaxValue) {
        v = fMaxValue;
        return false;
    }
    return true;
}

// Keeps the cursor or selection, cut to the new length; e.g. a selection of 3 from position 2,
// with new text "123", becomes start 2, length 1.
void TExtEdit::ShowDisplayValue(double v) {
    ClampToLimits(v);
    const bool hadText = !text().isEmpty();
    const int selStart = hasSelectedText() ? selectionStart() : cursorPosition();
    const int selLength = hasSelectedText() ? int(selectedText().size()) : 0;
    fShown = v;
    setText(FormatDisplay(v));
    if (!hadText) return;
    const int len = int(text().size());
    const int start = std::min(selStart, len);
    if (selLength > 0)
        setSelection(start, std::min(selLength, len - start));
    else
        setCursorPosition(start);
}

// Group separators are refused, so "1.000" in a German locale is no number. Decimals are counted
// from the separator to the end: "2,55" has 2 > 1 digits.
std::optional<double> TExtEdit::ReadText() const {
    QLocale loc = locale();
    loc.setNumberOptions(QLocale::RejectGroupSeparator);
    const QString typed = text().trimmed();
    bool ok = false;
    const double v = loc.toDouble(typed, &ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    // "7,5" in a field of whole numbers is no 7 and no 75.
    const qsizetype point = typed.indexOf(loc.decimalPoint());
    if (point >= 0 && typed.size() - point - 1 > fDecimals) return std::nullopt;
    return v;
}

// Silent form of CommitText: refused text falls back to fShown, and the clamped value is written
// back without a complaint.
double TExtEdit::ReadDisplayValue() {
    double v = ReadText().value_or(fShown);
    ClampToLimits(v);
    ShowDisplayValue(v);
    return v;
}

// False only for unreadable text. Text outside the limits is clamped and kept, so "150" with
// limits 0..100 shows 100, beeps and returns true.
bool TExtEdit::CommitText() {
    const std::optional<double> typed = ReadText();
    double v = typed.value_or(fShown);
    const bool inside = ClampToLimits(v);
    if (!typed || !inside) Complain();
    ShowDisplayValue(v);
    return typed.has_value();
}

void TExtEdit::Complain() {
    QApplication::beep();
    // A field without limits has nothing to say beyond the beep.
    if (fMinValue == fMaxValue) return;
    const QString message =
        fDecimals == 0 ? tr("Nur ganze Zahlen von %1 bis %2") : tr("Nur Zahlen von %1 bis %2");
    QToolTip::showText(mapToGlobal(QPoint(0, height())),
                       message.arg(FormatDisplay(fMinValue), FormatDisplay(fMaxValue)), this);
}

// Rewrites the text with the clamped value as a side effect.
double TExtEdit::Value() {
    const double v = ToValueUnits(ReadDisplayValue());
    setModified(false);
    return v;
}

void TExtEdit::SetValue(double v) {
    ShowDisplayValue(ToDisplayUnits(v));
    // Clears the modified flag, so a value set by the program does not count as a user edit on
    // leaving.
    Value();
}

int TExtEdit::ValueAsInteger() {
    // nearbyint rounds halves to even in the default rounding mode.
    const double r = std::nearbyint(Value());
    if (!(r > double(INT_MIN))) return INT_MIN;
    if (!(r < double(INT_MAX))) return INT_MAX;
    return int(r);
}

// Set the limits before SetValue, since values are clamped to whatever limits are current.
void TExtEdit::SetMinValue(double v) {
    fMinValue = ToDisplayUnits(v);
    UpdateHint();
    UpdateMaxLength();
}

void TExtEdit::SetMaxValue(double v) {
    fMaxValue = ToDisplayUnits(v);
    UpdateMaxLength();
    UpdateHint();
}

// Negative counts become 0.
void TExtEdit::SetDecimals(int n) {
    fDecimals = std::max(n, 0);
    UpdateMaxLength();
    UpdateHint();
}

// Reads value and limits in internal units under the old conversion and sets them again under the
// new one. The value comes last so that it is clamped to the new limits; e.g. 0..100 mm becomes
// 0..3.937 inches.
void TExtEdit::SetConvertInches(bool v) {
    if (v == fConvertInches) return;
    const double value = Value();
    const double minValue = MinValue();
    const double maxValue = MaxValue();
    fConvertInches = v;
    SetMaxValue(maxValue);
    SetMinValue(minValue);
    SetValue(value);
}

// Decimals change first, so SetValue formats with the new count. An increment of 1 becomes 0.1 in
// inches and returns to 1 when inches are switched off.
void TExtEdit::SetInchDisplay(bool on) {
    if (on == fConvertInches) return;
    if (on) {
        SetDecimals(fDecimals + 1);
        SetConvertInches(true);
        fIncrement /= 10;
    } else {
        SetDecimals(fDecimals - 1);
        SetConvertInches(false);
        fIncrement *= 10;
    }
    update();
}

void TExtEdit::UpdateMaxLength() {
    // A field without limits takes any length: its limits say nothing about it.
    if (fMinValue == fMaxValue) {
        // 32767 is QLineEdit's own default maximum length.
        setMaxLength(32767);
        return;
    }
    // The longer limit text decides; e.g. limits 0..100 with 0 decimals allow 3 characters.
    setMaxLength(int(std::max(FormatDisplay(fMaxValue).size(), FormatDisplay(fMinValue).size())));
}

void TExtEdit::UpdateHint() {
    // No tooltip when both limits are 0; otherwise e.g. "0 ... 100".
    if (fMinValue != 0 || fMaxValue != 0)
        setToolTip(FormatDisplay(fMinValue) + " ... " + FormatDisplay(fMaxValue));
    else
        setToolTip(QString());
}

// Recomputed by changeEvent whenever the font changes.
void TExtEdit::UpdateMinHeight() { setMinimumHeight(fontMetrics().height() + 4 * kBorder + 2); }

bool TExtEdit::IsValidChar(QChar ch) const {
    const char16_t code = ch.unicode();
    bool valid;
    // Each sign is accepted only when a limit has that sign; with both limits 0 both signs pass.
    // Control characters other than carriage return pass, so editing keys keep working.
    if (ch >= u'0' && ch <= u'9')
        valid = true;
    else if (ch == u'+')
        valid = fMinValue >= 0 || fMaxValue >= 0;
    else if (ch == u'-')
        valid = fMinValue <= 0 || fMaxValue <= 0;
    else if (ch == u'.' || ch == u',' || ch == locale().decimalPoint().front())
        // Whichever separator the user is used to: the committed text is
        // judged whole, so that a fraction is refused instead of read as
        // the digits around it.
        valid = true;
    else
        valid = code < 32 && code != u'\r';
    // With the editor disabled, only control characters other than backspace pass, so no character
    // can be typed or erased.
    if (!fEditorEnabled) valid = valid && code < 32 && code != u'\b';
    return valid;
}

void TExtEdit::Step(double delta) {
    // Read-only fields beep instead of stepping.
    if (isReadOnly()) {
        QApplication::beep();
        return;
    }
    const double v = ReadDisplayValue() + delta;
    // Steps are sums of decimal fractions: 0.2 + 0.1 must still reach a
    // limit of 0.3.
    const double tolerance = 1e-9 * std::max(1.0, std::max(std::fabs(fMinValue), std::fabs(fMaxValue)));
    // Only the limit in the step's direction is checked, so a value below the minimum can still
    // step up. A step past the tolerance beeps and changes nothing, and an overshoot within it is
    // clamped to the exact limit by ShowDisplayValue.
    const bool inside =
        fMinValue == fMaxValue || (delta >= 0 ? v <= fMaxValue + tolerance : v >= fMinValue - tolerance);
    if (!inside) {
        QApplication::beep();
        return;
    }
    ShowDisplayValue(v);
    emit Exited();
    emit ValueChanged();
    // Clears the modified flag, so a later focus loss does not emit ValueChanged again for this
    // step.
    Value();
}

void TExtEdit::UpClick() { Step(fIncrement); }

void TExtEdit::DownClick() { Step(-fIncrement); }

void TExtEdit::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        // Up and Down step the value instead of moving the cursor.
        case Qt::Key_Up:
            UpClick();
            event->accept();
            return;
        case Qt::Key_Down:
            DownClick();
            event->accept();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (!CommitText()) {
                // The refused text stays the user's to mend: no dialog
                // closes on it.
                event->accept();
                return;
            }
            emit ValueChanged();
            // Clears the modified flag after the signal, so leaving the field does not report the
            // same value again.
            Value();
            // Unhandled by the field, so that Enter also confirms a dialog.
            QLineEdit::keyPressEvent(event);
            return;
        default:
            break;
    }
    // Paste and cut change the text without typed characters, so they are blocked here when the
    // text may not change.
    if (event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut)) {
        if (CanModifyText())
            QLineEdit::keyPressEvent(event);
        else
            event->accept();
        return;
    }
    const QString typed = event->text();
    // Delete produces no character to filter, as on the platform the field
    // imitates.
    if (!typed.isEmpty() && typed.front() != QChar(0x7f) && !IsValidChar(typed.front())) {
        Complain();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TExtEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // A mouse click keeps the cursor where the user clicked.
    if (fAutoSelect && event->reason() != Qt::MouseFocusReason) selectAll();
}

void TExtEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // Menus and other windows taking the focus are no exit from the field.
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason) return;
    // Emitted before the commit, so Exited comes first even when the text is refused.
    emit Exited();
    const bool edited = isModified();
    if (CommitText() && edited) emit ValueChanged();
    ReadDisplayValue();
}

void TExtEdit::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    // The spin buttons fill the full height at the right edge, where the text margin leaves room
    // for them.
    fSpin->setGeometry(width() - fSpin->width(), 0, fSpin->width(), height());
}

void TExtEdit::changeEvent(QEvent* event) {
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange) UpdateMinHeight();
}

void TExtEdit::wheelEvent(QWheelEvent* event) {
    // A read-only field passes the wheel on to the base class.
    if (isReadOnly()) {
        QLineEdit::wheelEvent(event);
        return;
    }
    // A notch is 120; finer wheels add up to one.
    fWheelDelta += event->angleDelta().y();
    // E.g. four turns of 30 add up to one step.
    for (; fWheelDelta >= 120; fWheelDelta -= 120) UpClick();
    for (; fWheelDelta <= -120; fWheelDelta += 120) DownClick();
    event->accept();
}

void TExtEdit::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createStandardContextMenu();
    if (!CanModifyText()) {
        // Matches Qt's standard action names for paste and cut.
        for (QAction* a : menu->actions())
            if (a->objectName() == "edit-paste" || a->objectName() == "edit-cut") a->setEnabled(false);
    }
    menu->exec(event->globalPos());
    // The menu is created for each event and deleted after exec returns.
    delete menu;
}

void TExtEdit::mouseReleaseEvent(QMouseEvent* event) {
    // The middle button pastes the X selection.
    if (event->button() == Qt::MiddleButton && !CanModifyText()) {
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

}  // namespace tk3d
