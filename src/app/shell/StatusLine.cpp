#include "shell/StatusLine.h"

#include <QEvent>
#include <QFileInfo>
#include <QLabel>

namespace tk3d {

TStatusLine::TStatusLine(QWidget* parent)
    : QStatusBar(parent), fFile(new QLabel(this)), fScale(new QLabel(this)), fAngles(new QLabel(this)) {
    setObjectName("StatusLine");
    fFile->setObjectName("StatusFile");
    fScale->setObjectName("StatusScale");
    fAngles->setObjectName("StatusAngles");
    for (QLabel* label : {fFile, fScale, fAngles}) label->setContentsMargins(6, 0, 6, 0);
    addWidget(fFile, 1);
    addPermanentWidget(fScale);
    addPermanentWidget(fAngles);
    setSizeGripEnabled(false);
    Retranslate();
}

void TStatusLine::Show(const TShown& shown) {
    if (shown == fShown) return;
    fShown = shown;
    Retranslate();
}

QString TStatusLine::FileText() const { return fFile->text(); }
QString TStatusLine::ScaleText() const { return fScale->text(); }
QString TStatusLine::AnglesText() const { return fAngles->text(); }

void TStatusLine::Retranslate() {
    fFile->setText(fShown.FileName.isEmpty() ? tr("Keine Datei geöffnet")
                                             : QFileInfo(fShown.FileName).fileName());
    fFile->setToolTip(fShown.FileName);
    fScale->setText(fShown.Overview ? tr("Gesamtansicht") : tr("Maßstab 1:%1").arg(fShown.Zoom));
    // Degree texts are the same in every language.
    fAngles->setText(QString("X: %1°   Y: %2°   Z: %3°").arg(fShown.RotX).arg(fShown.RotY).arg(fShown.RotZ));
}

void TStatusLine::changeEvent(QEvent* event) {
    QStatusBar::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) Retranslate();
}

}  // namespace tk3d
