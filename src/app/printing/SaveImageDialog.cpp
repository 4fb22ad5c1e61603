/*
 * Builds a modal dialog that offers two choices for the picture's size: the view's own size, or a
 * width and height typed into two edits. The edits are enabled only while the second choice is
 * checked. ChosenSize reads the result after the dialog closes. All texts are set in
 * RetranslateUi, which the constructor calls last, once every widget exists, and which runs again
 * on each language change.
 */
#include "printing/SaveImageDialog.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

#include "controls/ExtEdit.h"

namespace tk3d {

TSaveImageDialog::TSaveImageDialog(QSize viewSize, QWidget* parent)
    : QDialog(parent),
      ViewSizeButton(new QRadioButton(this)),
      OtherSizeButton(new QRadioButton(this)),
      WidthEdit(new TExtEdit(this)),
      TimesLabel(new QLabel(QString(QChar(0xd7)), this)),
      HeightEdit(new TExtEdit(this)),
      PixelLabel(new QLabel(this)),
      OkButton(new QPushButton(this)),
      CancelButton(new QPushButton(this)),
      fViewSize(viewSize) {
    setObjectName("SaveImageDialog");
    for (TExtEdit* edit : {WidthEdit, HeightEdit}) {
        edit->SetMinValue(1);
        edit->SetMaxValue(kMaxImageSide);
        edit->setFixedWidth(80);
    }
    // Clamped because a view can be larger than the edits allow; for example, a width of 20000
    // starts the edit at 16384.
    WidthEdit->SetValue(std::clamp(viewSize.width(), 1, kMaxImageSide));
    HeightEdit->SetValue(std::clamp(viewSize.height(), 1, kMaxImageSide));
    ViewSizeButton->setChecked(true);
    auto follow = [this] {
        WidthEdit->setEnabled(OtherSizeButton->isChecked());
        HeightEdit->setEnabled(OtherSizeButton->isChecked());
    };
    // Both buttons have the dialog as parent, so Qt keeps them exclusive. Watching one button's
    // toggled signal therefore covers both choices.
    connect(OtherSizeButton, &QRadioButton::toggled, this, follow);
    // Run once by hand because toggled fires only on a change, and the view size starts checked;
    // this disables the edits from the start.
    follow();
    OkButton->setDefault(true);
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* size = new QHBoxLayout;
    size->addWidget(OtherSizeButton);
    size->addWidget(WidthEdit);
    size->addWidget(TimesLabel);
    size->addWidget(HeightEdit);
    size->addWidget(PixelLabel);
    size->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    auto* layout = new QGridLayout(this);
    layout->addWidget(ViewSizeButton, 0, 0);
    layout->addLayout(size, 1, 0);
    layout->addLayout(buttons, 2, 0);
    RetranslateUi();
}

QSize TSaveImageDialog::ChosenSize() {
    if (ViewSizeButton->isChecked())
        return {std::clamp(fViewSize.width(), 1, kMaxImageSide), std::clamp(fViewSize.height(), 1, kMaxImageSide)};
    return {WidthEdit->ValueAsInteger(), HeightEdit->ValueAsInteger()};
}

void TSaveImageDialog::RetranslateUi() {
    setWindowTitle(tr("Ansicht als PNG speichern"));
    ViewSizeButton->setText(
        tr("&Größe der Ansicht (%1 %2 %3 Pixel)").arg(fViewSize.width()).arg(QChar(0xd7)).arg(fViewSize.height()));
    OtherSizeButton->setText(tr("An&dere Größe:"));
    PixelLabel->setText(tr("Pixel"));
    OkButton->setText(tr("OK"));
    CancelButton->setText(tr("&Abbrechen"));
}

void TSaveImageDialog::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // The base class handles the event first; only a language change resets the texts.
    if (event->type() == QEvent::LanguageChange) RetranslateUi();
}

}  // namespace tk3d
