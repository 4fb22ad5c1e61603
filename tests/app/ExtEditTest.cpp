// The numeric field: limits, hint and length, key filter, units, spin steps
// and the events a user's commit fires.
#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <QWheelEvent>

#include "AppTest.h"
#include "controls/ExtEdit.h"
#include "controls/InchLabel.h"
#include "layoutfile/GlobalState.h"

using tk3d::TExtEdit;

namespace {

// Sends the focus-out event directly, which commits the field as leaving it would, without a shown
// window or a second widget to take focus.
void Leave(TExtEdit& e) {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(&e, &out);
}

// The zoom field of the main window.
void MakeZoomField(TExtEdit& e) {
    // With these limits the field's hint reads "1 ... 100" and it takes three characters, the
    // length of 100, as hintLengthAndSigns checks.
    e.SetMaxValue(100);
    e.SetMinValue(1);
    e.SetValue(10);
}

// The overlap field: 0 ... 100 mm.
void MakeOverlapField(TExtEdit& e) {
    e.SetMaxValue(100);
    e.SetMinValue(0);
    e.SetValue(0);
}

}  // namespace

class ExtEditTest : public QObject {
    Q_OBJECT
private slots:
    // Each test starts in the C locale, so the point is the decimal separator unless a row or test
    // sets another locale.
    void init() { QLocale::setDefault(QLocale::c()); }

    void hintLengthAndSigns() {
        TExtEdit e;
        QCOMPARE(e.toolTip(), QString());
        MakeZoomField(e);
        QCOMPARE(e.toolTip(), QString("1 ... 100"));
        QCOMPARE(e.maxLength(), 3);
        e.clear();
        // Of the four keys only the plus and the digit pass the key filter, so "+5" remains.
        QTest::keyClicks(&e, "-+5x");
        QCOMPARE(e.text(), QString("+5"));
    }

    // What the user typed, committed by leaving the field or by Enter: a
    // number of the field's form is taken (clamped to the limits), anything
    // else is refused and the last value stays; both corrections are said at
    // the field.
    void commitTakesOnlyNumbersOfTheFieldsForm_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("paste");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<bool>("complaint");
        QTest::newRow("whole number") << "C" << 0 << "75" << false << "75" << true << false;
        QTest::newRow("above maximum") << "C" << 0 << "250" << false << "100" << true << true;
        QTest::newRow("below minimum") << "C" << 0 << "0" << false << "1" << true << true;
        QTest::newRow("fraction, comma") << "C" << 0 << "7,5" << false << "10" << false << true;
        QTest::newRow("fraction, point") << "C" << 0 << "7.5" << false << "10" << false << true;
        QTest::newRow("German fraction") << "de_DE" << 0 << "7,5" << false << "10" << false << true;
        QTest::newRow("German point") << "de_DE" << 0 << "7.5" << false << "10" << false << true;
        QTest::newRow("letters pasted") << "C" << 0 << "abc" << true << "10" << false << true;
        QTest::newRow("empty") << "C" << 0 << "" << false << "10" << false << true;
        QTest::newRow("one decimal") << "C" << 1 << "7.5" << false << "7.5" << true << false;
        QTest::newRow("German decimal") << "de_DE" << 1 << "7,5" << false << "7,5" << true << false;
        QTest::newRow("two decimals in one") << "C" << 1 << "7.55" << false << "10.0" << false << true;
        QTest::newRow("thousands point") << "de_DE" << 1 << "7.5" << false << "10,0" << false << true;
    }
    // Each row runs twice, committed once by Return and once by focus-out, each time on a fresh
    // field so one commit cannot affect the other.
    void commitTakesOnlyNumbersOfTheFieldsForm() {
        QFETCH(QString, locale);
        QFETCH(int, decimals);
        QFETCH(QString, typed);
        QFETCH(bool, paste);
        QFETCH(QString, shown);
        QFETCH(bool, changed);
        QFETCH(bool, complaint);
        QLocale::setDefault(QLocale(locale));
        for (bool byEnter : {false, true}) {
            // The last pass's complaint tooltip is hidden and waited out, so the visibility check
            // below sees only this commit's tooltip.
            QToolTip::hideText();
            QTRY_VERIFY(!QToolTip::isVisible());
            TExtEdit e;
            e.SetDecimals(decimals);
            MakeZoomField(e);
            e.show();
            QVERIFY(QTest::qWaitForWindowExposed(&e));
            // Selecting all and deleting empties the field first, so the typed or pasted text
            // replaces the value 10 and can be compared literally.
            e.selectAll();
            QTest::keyClick(&e, Qt::Key_Backspace);
            if (paste) {
                QApplication::clipboard()->setText(typed);
                QTest::keyClick(&e, Qt::Key_V, Qt::ControlModifier);
            } else {
                QTest::keyClicks(&e, typed);
            }
            QCOMPARE(e.text(), typed);
            // The spy is made after the typing, so it counts only signals from the commit.
            QSignalSpy valueChanged(&e, &TExtEdit::ValueChanged);
            if (byEnter)
                QTest::keyClick(&e, Qt::Key_Return);
            else
                Leave(e);
            QCOMPARE(e.text(), shown);
            QCOMPARE(valueChanged.count(), changed ? 1 : 0);
            QCOMPARE(QToolTip::isVisible(), complaint);
            if (complaint)
                QCOMPARE(QToolTip::text(), QString(decimals ? "Nur Zahlen von " : "Nur ganze Zahlen von ") +
                                               e.toolTip().replace(" ... ", " bis "));
        }
    }

    void refusedKeysAreExplained() {
        TExtEdit e;
        MakeZoomField(e);
        e.show();
        QVERIFY(QTest::qWaitForWindowExposed(&e));
        QToolTip::hideText();
        QTRY_VERIFY(!QToolTip::isVisible());
        // A refused key leaves the text at 10 and shows the complaint at once, not only at commit.
        QTest::keyClicks(&e, "x");
        QCOMPARE(e.text(), QString("10"));
        QVERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), QString("Nur ganze Zahlen von 1 bis 100"));
    }

    void wheelSteps() {
        TExtEdit e;
        MakeZoomField(e);
        QSignalSpy changed(&e, &TExtEdit::ValueChanged);
        auto turn = [&e](int delta) {
            // A vertical angle delta of 120 is one notch; the returned acceptance tells whether
            // the field took the wheel event.
            QWheelEvent wheel(QPointF(5, 5), e.mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, delta), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(&e, &wheel);
            return wheel.isAccepted();
        };
        QVERIFY(turn(120));
        QCOMPARE(e.text(), QString("11"));
        // Two notches down from 11 give 9, one step per 120.
        turn(-240);
        QCOMPARE(e.text(), QString("9"));
        // Half notches of a fine wheel add up.
        turn(60);
        QCOMPARE(e.text(), QString("9"));
        turn(60);
        QCOMPARE(e.text(), QString("10"));
        // Four signals: one for 10 to 11, two for the two notches down to 9, none for the first
        // half notch and one when the second half completes it.
        QCOMPARE(changed.count(), 4);
        // A read-only field ignores the wheel, so the value stays 10.
        e.setReadOnly(true);
        turn(120);
        QCOMPARE(e.text(), QString("10"));
    }

    void lettersCannotBeTyped() {
        TExtEdit e;
        MakeZoomField(e);
        QTest::keyClicks(&e, "abc");
        QCOMPARE(e.text(), QString("10"));
    }

    void leavingUnchangedFiresNoValueChange() {
        TExtEdit e;
        MakeZoomField(e);
        QSignalSpy changed(&e, &TExtEdit::ValueChanged);
        // Exited fires on every leave, ValueChanged only when the committed value differs from the
        // last one.
        QSignalSpy exited(&e, &TExtEdit::Exited);
        Leave(e);
        QCOMPARE(exited.count(), 1);
        QCOMPARE(changed.count(), 0);
    }

    void inchDisplayOfOverlapField() {
        TExtEdit e;
        MakeOverlapField(e);
        // In inches the millimetre limits 0 ... 100 are shown with one decimal: 100 mm / 25.4
        // gives 3.9, with a step of 0.1 and three characters.
        e.SetInchDisplay(true);
        QCOMPARE(e.Decimals(), 1);
        QCOMPARE(e.Increment(), 0.1);
        QCOMPARE(e.maxLength(), 3);
        QCOMPARE(e.toolTip(), QString("0.0 ... 3.9"));
        e.setText("3.0");
        // 3.0 inches is 76.2 mm, rounded to the integer 76.
        QCOMPARE(e.ValueAsInteger(), 76);
        e.setText("9.9");
        Leave(e);
        // 9.9 inches is above the maximum and is clamped on commit to 3.9, the shown limit.
        QCOMPARE(e.text(), QString("3.9"));
        e.setText("9.9");
        // Without a commit the text 9.9 is still read; ValueAsInteger clamps it to the millimetre
        // maximum of 100, and MaxValue stays in millimetres.
        QCOMPARE(e.ValueAsInteger(), 100);
        QCOMPARE(e.MaxValue(), 100.0);
        e.SetInchDisplay(false);
        QCOMPARE(e.Decimals(), 0);
        QCOMPARE(e.Increment(), 1.0);
        QCOMPARE(e.toolTip(), QString("0 ... 100"));
    }

    void hintUsesLocaleDecimalSeparator() {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        TExtEdit e;
        MakeOverlapField(e);
        e.SetInchDisplay(true);
        QCOMPARE(e.toolTip(), QString("0,0 ... 3,9"));
        e.clear();
        QTest::keyClicks(&e, "1,5");
        QCOMPARE(e.text(), QString("1,5"));
        // 1,5 inches is read with the German comma as 38.1 mm and rounded to 38.
        QCOMPARE(e.ValueAsInteger(), 38);
    }

    void spinSteps() {
        TExtEdit e;
        MakeZoomField(e);
        QSignalSpy changed(&e, &TExtEdit::ValueChanged);
        QSignalSpy exited(&e, &TExtEdit::Exited);
        // UpClick acts like a user's commit and fires both ValueChanged and Exited.
        e.UpClick();
        QCOMPARE(e.text(), QString("11"));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(exited.count(), 1);
        QTest::keyClick(&e, Qt::Key_Down);
        QTest::keyClick(&e, Qt::Key_Down);
        QCOMPARE(e.text(), QString("9"));
        e.SetValue(100);
        changed.clear();
        // At the maximum of 100 an up-step stays at 100, and since nothing changed no signal
        // fires.
        e.UpClick();
        QCOMPARE(e.text(), QString("100"));
        QCOMPARE(changed.count(), 0);
        // A read-only field also refuses the spin steps.
        e.setReadOnly(true);
        e.DownClick();
        QCOMPARE(e.text(), QString("100"));
    }

    void decimalStepsReachTheLimit() {
        TExtEdit e;
        e.SetDecimals(1);
        e.SetMaxValue(0.3);
        e.SetMinValue(0);
        // 0.2 + 0.1 is not exactly 0.3 in binary floating point, yet the step must still land on
        // the maximum 0.3.
        e.SetIncrement(0.1);
        e.SetValue(0.2);
        e.UpClick();
        QCOMPARE(e.text(), QString("0.3"));
    }

    void readingReformatsAndKeepsSelection() {
        TExtEdit e;
        e.SetDecimals(2);
        e.SetMaxValue(1000);
        e.SetMinValue(0);
        e.setText("7");
        e.setModified(true);
        e.setSelection(0, 1);
        // Reading Value reformats the text to two decimals and clears the modified flag, while the
        // selection stays on the first character.
        QCOMPARE(e.Value(), 7.0);
        QCOMPARE(e.text(), QString("7.00"));
        QCOMPARE(e.selectionStart(), 0);
        QCOMPARE(e.selectedText(), QString("7"));
        QVERIFY(!e.isModified());
    }

    void enterCommits() {
        TExtEdit e;
        MakeZoomField(e);
        // The leading zero is dropped on commit: 050 becomes 50 with one change signal.
        e.setText("050");
        QSignalSpy changed(&e, &TExtEdit::ValueChanged);
        QTest::keyClick(&e, Qt::Key_Return);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(e.text(), QString("50"));
    }

    void editorDisabledRefusesEditing() {
        TExtEdit e;
        MakeZoomField(e);
        // With the editor disabled, typing, Backspace and paste are all refused, but the spin step
        // still changes the value.
        e.SetEditorEnabled(false);
        e.setCursorPosition(2);
        QTest::keyClicks(&e, "5");
        QTest::keyClick(&e, Qt::Key_Backspace);
        QApplication::clipboard()->setText("7");
        QTest::keyClick(&e, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(e.text(), QString("10"));
        e.UpClick();
        QCOMPARE(e.text(), QString("11"));
    }

    void inchLabelShowsUnitNotCaption() {
        tk3d::ResetGlobalState();
        tk3d::TInchLabel label;
        label.setText("caption");
        // After ResetGlobalState the unit is millimetres; the global inch setting turns it into a
        // double-quote sign and narrows the label's size hint, which sizes for the unit and not
        // for the caption.
        QCOMPARE(tk3d::TInchLabel::UnitText(), QString("mm"));
        const int mmWidth = label.sizeHint().width();
        tk3d::GlobalSettings.SetInchUnits(true);
        QCOMPARE(tk3d::TInchLabel::UnitText(), QString("\""));
        QVERIFY(label.sizeHint().width() < mmWidth);
        // Reset again so the inch setting does not leak into later tests.
        tk3d::ResetGlobalState();
    }
};

// Registers the class by name, so the test runner can run it alone.
TK3D_APP_TEST(ExtEditTest)
#include "ExtEditTest.moc"
