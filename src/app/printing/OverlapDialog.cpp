/*
 * Builds the overlap dialog: two whole-number fields from 0 to 100 in a group box, with OK, Cancel
 * and Help buttons, placed by hand in RetranslateUi so that wider translations still fit.
 * FillOverlap loads the stored overlaps and switches to inch display when the settings ask for
 * inches. StoreOverlap writes the rounded values back. EditOverlap runs both around a modal exec
 * and stores only on OK.
 */
#include "printing/OverlapDialog.h"

#include <QEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include "controls/ExtEdit.h"
#include "controls/InchLabel.h"
#include "layoutfile/GlobalState.h"
#include "printing/PageGrid.h"
#include "shell/Help.h"

namespace tk3d {

namespace {

// Limits come before any value, because SetValue clamps to the limits current at that moment.
void SetUpField(TExtEdit* edit) {
    edit->SetMinValue(0);
    edit->SetMaxValue(100);
    edit->SetIncrement(1);
    edit->SetDecimals(0);
}

}  // namespace

TOverlapDlg::TOverlapDlg(QWidget* parent)
    : TLabelSizeForm(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                                 Qt::WindowCloseButtonHint),
      GroupBox1(new QGroupBox(this)),
      Label1(new QLabel(GroupBox1)),
      XOverlap(new TExtEdit(GroupBox1)),
      InchLabel1(new TInchLabel(GroupBox1)),
      Label2(new QLabel(GroupBox1)),
      YOverlap(new TExtEdit(GroupBox1)),
      InchLabel2(new TInchLabel(GroupBox1)),
      Button1(new QPushButton(this)),
      Button2(new QPushButton(this)),
      Button3(new QPushButton(this)) {
    setObjectName("OverlapDlg");
    setProperty("HelpContext", kHelpContext);
    for (auto [w, name] : {std::pair<QWidget*, const char*>{GroupBox1, "GroupBox1"},
                           {Label1, "Label1"},
                           {XOverlap, "XOverlap"},
                           {InchLabel1, "InchLabel1"},
                           {Label2, "Label2"},
                           {YOverlap, "YOverlap"},
                           {InchLabel2, "InchLabel2"},
                           {Button1, "Button1"},
                           {Button2, "Button2"},
                           {Button3, "Button3"}})
        w->setObjectName(name);
    SetUpField(XOverlap);
    SetUpField(YOverlap);
    Label1->setBuddy(XOverlap);
    Label2->setBuddy(YOverlap);
    // Enter accepts the dialog, since the field passes Enter on only after its text was committed.
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button3, &QPushButton::clicked, this, [] { ShowHelpContext(kHelpContext); });
    RetranslateUi();
}

void TOverlapDlg::RetranslateUi() {
    setWindowTitle(tr("Überlappung"));
    GroupBox1->setTitle(tr("Überlappung nebeneinanderliegender Seiten:"));
    Label1->setText(tr("&Waagerecht:"));
    Label2->setText(tr("&Senkrecht:"));
    Button1->setText(tr("O&K"));
    Button2->setText(tr("&Abbrechen"));
    Button3->setText(tr("&Hilfe"));

    // Labels and buttons grow with texts that a language makes wider.
    const int labelW = std::max({80, Label1->sizeHint().width(), Label2->sizeHint().width()});
    const int groupW =
        std::max(labelW + 150, GroupBox1->fontMetrics().horizontalAdvance(GroupBox1->title()) + 24);
    Label1->setGeometry(12, 28, labelW, 21);
    XOverlap->setGeometry(16 + labelW, 26, 72, 23);
    InchLabel1->setGeometry(94 + labelW, 28, 30, 21);
    Label2->setGeometry(12, 60, labelW, 21);
    YOverlap->setGeometry(16 + labelW, 58, 72, 23);
    InchLabel2->setGeometry(94 + labelW, 60, 30, 21);
    GroupBox1->setGeometry(8, 8, groupW, 96);
    const int buttonW =
        std::max({75, Button1->sizeHint().width(), Button2->sizeHint().width(), Button3->sizeHint().width()});
    // The buttons sit 10 pixels right of the group's edge (8 + groupW). E.g. groupW 230 and
    // buttonW 75 give x 248 and a width of 333.
    const int x = groupW + 18;
    Button1->setGeometry(x, 12, buttonW, 25);
    Button2->setGeometry(x, 44, buttonW, 25);
    Button3->setGeometry(x, 76, buttonW, 25);
    setFixedSize(x + buttonW + 10, 112);
}

void TOverlapDlg::changeEvent(QEvent* event) {
    TLabelSizeForm::changeEvent(event);
    // Texts and geometry are rebuilt together, since the widths depend on the translated texts.
    if (event->type() == QEvent::LanguageChange) RetranslateUi();
}

void FillOverlap(TOverlapDlg& dialog) {
    dialog.XOverlap->SetValue(ClampOverlap(GlobalSettings.OverlapX()));
    dialog.YOverlap->SetValue(ClampOverlap(GlobalSettings.OverlapY()));
    // Switched after SetValue: SetInchDisplay converts the value and limits already set, adds a
    // decimal and makes the step 0.1.
    if (GlobalSettings.InchUnits()) {
        dialog.XOverlap->SetInchDisplay(true);
        dialog.YOverlap->SetInchDisplay(true);
    }
}

void StoreOverlap(TOverlapDlg& dialog) {
    // Rounded in internal units, halves to even; e.g. 0.4 inches becomes 10.16 mm and then 10.
    GlobalSettings.SetOverlapX(ClampOverlap(dialog.XOverlap->ValueAsInteger()));
    GlobalSettings.SetOverlapY(ClampOverlap(dialog.YOverlap->ValueAsInteger()));
}

bool EditOverlap(QWidget* owner) {
    TOverlapDlg dialog(owner);
    // This entry point offers no help button.
    dialog.Button3->hide();
    FillOverlap(dialog);
    // Centred on the screen.
    if (const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen())
        dialog.move(screen->availableGeometry().center() - dialog.rect().center());
    // Cancel or closing leaves the stored overlaps untouched.
    if (dialog.exec() != QDialog::Accepted) return false;
    StoreOverlap(dialog);
    return true;
}

}  // namespace tk3d
