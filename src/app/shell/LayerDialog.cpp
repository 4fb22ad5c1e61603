/*
 * A dialog that chooses which layers are shown. Fill lists each layer the document uses as a
 * checkable entry, checked when GlobalSettings already shows it, and stores the layer number in
 * the entry. The OK button is enabled only while at least one entry is checked. It is rechecked
 * after every user click and after each bulk change. ShowLayerDialog builds the dialog, fills and
 * centres it, runs it, and on OK writes the checked set back as the visible layers. The layout
 * uses fixed coordinates; only the button width and the dialog width grow with the texts.
 */
#include "shell/LayerDialog.h"

#include <QEvent>
#include <QFrame>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <memory>

#include "layoutfile/GlobalState.h"
#include "layoutfile/RailList.h"
#include "layoutfile/UsedLayers.h"
#include "shell/Help.h"

namespace tk3d {

QString LayerDisplayName(int layer) { return QString::fromStdString(LayerShownName(layer)); }

// The used layers are collected again from the document on each call.
bool LayerInUse(const TRailList& document, int layer) { return UsedLayers(document).Contains(layer); }

TLayerForm::TLayerForm(QWidget* parent)
    : TPopUpParentForm(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                                   Qt::WindowCloseButtonHint),
      CheckListBox1(new QListWidget(this)),
      Button1(new QPushButton(this)),
      Button2(new QPushButton(this)),
      AllButton(new QPushButton(this)),
      NoneButton(new QPushButton(this)),
      Bevel1(new QFrame(this)) {
    setObjectName("LayerForm");
    // The F1 key filter reads this property, so F1 here opens the main help context.
    setProperty("HelpContext", kHelpContextMain);
    CheckListBox1->setObjectName("CheckListBox1");
    Button1->setObjectName("Button1");
    Button2->setObjectName("Button2");
    AllButton->setObjectName("AllButton");
    NoneButton->setObjectName("NoneButton");
    Bevel1->setObjectName("Bevel1");
    Bevel1->setFrameShape(QFrame::Box);
    Bevel1->setFrameShadow(QFrame::Sunken);
    // The list sits 6 pixels inside the box on the left and top and 7 on the right and bottom.
    Bevel1->setGeometry(7, 7, 189, 254);
    CheckListBox1->setGeometry(13, 13, 176, 241);
    // Lowered so the box is drawn behind the list rather than over it.
    Bevel1->lower();
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(AllButton, &QPushButton::clicked, this, [this] { CheckAll(true); });
    connect(NoneButton, &QPushButton::clicked, this, [this] { CheckAll(false); });
    // Only a user's click changes an entry's check; filling blocks signals.
    connect(CheckListBox1, &QListWidget::itemChanged, this, [this] { UpdateOKButton(); });
    RetranslateUi();
    UpdateOKButton();
}

void TLayerForm::RetranslateUi() {
    setWindowTitle(tr("Layer wählen"));
    Button1->setText(tr("OK"));
    Button2->setText(tr("&Abbrechen"));
    AllButton->setText(tr("A&lle"));
    NoneButton->setText(tr("&Keine"));
    // The buttons keep their place but grow with texts that the font or
    // the language makes wider; the dialog grows with them.
    int w = 61;
    // The width starts at 61 and widens to the widest button's size hint; all four buttons share
    // that width.
    for (QPushButton* b : {Button1, Button2, AllButton, NoneButton}) w = std::max(w, b->sizeHint().width());
    Button1->setGeometry(208, 31, w, 20);
    Button2->setGeometry(208, 55, w, 21);
    AllButton->setGeometry(208, 209, w, 21);
    NoneButton->setGeometry(208, 233, w, 21);
    // Example: w = 61 gives the minimum width of 281, while w = 80 gives 208 + 80 + 12 = 300.
    setFixedSize(std::max(281, 208 + w + 12), 265);
}

void TLayerForm::changeEvent(QEvent* event) {
    TPopUpParentForm::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) RetranslateUi();
}

void TLayerForm::Fill(const TRailList& document) {
    const TLayerSet used = UsedLayers(document);
    const TLayerSet visible = GlobalSettings.VisibleLayers();
    // Signals are blocked, so setting the checks does not update the OK button; callers call
    // UpdateOKButton afterwards. Entries are appended to whatever the list already holds.
    const QSignalBlocker block(CheckListBox1);
    for (int layer : used.Layers()) {
        auto* item = new QListWidgetItem(LayerDisplayName(layer), CheckListBox1);
        // The layer number is kept in the item's data, so CheckedLayers never has to work it out
        // from the shown name.
        item->setData(Qt::UserRole, layer);
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        item->setCheckState(visible.Contains(layer) ? Qt::Checked : Qt::Unchecked);
    }
}

TLayerSet TLayerForm::CheckedLayers() const {
    TLayerSet checked;
    for (int i = 0; i < CheckListBox1->count(); ++i) {
        const QListWidgetItem* item = CheckListBox1->item(i);
        // The number is read back from the data stored by Fill.
        if (item->checkState() == Qt::Checked) checked.Add(item->data(Qt::UserRole).toInt());
    }
    return checked;
}

// OK stays disabled while no entry is checked.
void TLayerForm::UpdateOKButton() { Button1->setEnabled(!CheckedLayers().IsEmpty()); }

void TLayerForm::CheckAll(bool checked) {
    {
        // One look at the OK button for the whole list, not one per entry.
        const QSignalBlocker block(CheckListBox1);
        for (int i = 0; i < CheckListBox1->count(); ++i)
            CheckListBox1->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    }
    UpdateOKButton();
}

bool ShowLayerDialog(const TRailList& document, QWidget* parent) {
    // The dialog is deleted when the function returns, whether it was accepted or not.
    auto form = std::make_unique<TLayerForm>(parent);
    form->Fill(document);
    // The OK button follows the initial checks, so that a list shown with
    // checked entries can be confirmed at once.
    form->UpdateOKButton();
    // Centred on the available area of the screen the dialog is on.
    if (QScreen* screen = form->screen())
        form->move(screen->availableGeometry().center() - form->rect().center());
    // Cancelling or closing the dialog leaves the visible layers unchanged.
    if (form->exec() != QDialog::Accepted) return false;
    TGlobalSettings& settings = GlobalSettings;
    settings.SetVisibleLayers(form->CheckedLayers());
    return true;
}

}  // namespace tk3d
