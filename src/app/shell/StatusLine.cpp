/*
 * Keeps the last TShown state and rebuilds all three labels from it through Retranslate, both when
 * Show gets a new state and when the language changes, so translated texts follow the current
 * language. The file label stretches on the left, while the scale and angle labels sit at the
 * right as permanent widgets. Walking takes precedence over riding, and riding takes precedence
 * over the pick, overview or zoom text.
 */
#include "shell/StatusLine.h"

#include <QEvent>
#include <QFileInfo>
#include <QLabel>

#include "walk/ModelScale.h"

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
    // Fills the labels at once from the default TShown, so they show text before the first Show.
    Retranslate();
}

void TStatusLine::Show(const TShown& shown) {
    // Relies on the defaulted member-wise equality of TShown; an unchanged state costs no
    // relabelling.
    if (shown == fShown) return;
    fShown = shown;
    Retranslate();
}

QString TStatusLine::FileText() const { return fFile->text(); }
QString TStatusLine::ScaleText() const { return fScale->text(); }
QString TStatusLine::AnglesText() const { return fAngles->text(); }

void TStatusLine::Retranslate() {
    // The label shows only the file's name, while the tooltip keeps the full path.
    fFile->setText(fShown.FileName.isEmpty() ? tr("Keine Datei geöffnet")
                                             : QFileInfo(fShown.FileName).fileName());
    fFile->setToolTip(fShown.FileName);
    const double mmPerSecond = ModelMmPerSecond(fShown.Kmh, fShown.Ratio);
    if (fShown.Walking) {
        fScale->setText(tr("Gehen im Maßstab %1").arg(fShown.WalkScale));
        // Values under 10 keep one decimal and others none: 5.3 km/h shows as "5.3", while 25.6
        // shows as "26".
        fAngles->setText(tr("Augenhöhe %1 mm   %2 km/h (%3 mm/s)")
                             .arg(fShown.EyeMm, 0, 'f', 1)
                             .arg(fShown.Kmh, 0, 'f', fShown.Kmh < 10 ? 1 : 0)
                             .arg(mmPerSecond, 0, 'f', mmPerSecond < 10 ? 1 : 0));
        return;
    }
    // Stopped and AtEnd follow Riding in the enum, so this one comparison covers all three states
    // of a ride under way; NoRide and PickingTrack fall through.
    if (fShown.Ride >= TShown::Riding) {
        fScale->setText(tr("Mitfahren im Maßstab %1").arg(fShown.WalkScale));
        const QString speed =
            tr("%1 km/h (%2 mm/s)").arg(fShown.Kmh, 0, 'f', 0).arg(mmPerSecond, 0, 'f', mmPerSecond < 10 ? 1 : 0);
        fAngles->setText(fShown.Ride == TShown::Stopped ? speed + "   " + tr("angehalten")
                         : fShown.Ride == TShown::AtEnd ? speed + "   " + tr("Gleisende")
                                                        : speed);
        return;
    }
    // PickingTrack takes precedence over the overview, and the overview takes precedence over the
    // zoom's scale.
    fScale->setText(fShown.Ride == TShown::PickingTrack ? tr("Gleis anklicken, um mitzufahren")
                    : fShown.Overview                 ? tr("Gesamtansicht")
                                                      : tr("Maßstab 1:%1").arg(fShown.Zoom));
    // Degree texts are the same in every language.
    fAngles->setText(QString("X: %1°   Y: %2°   Z: %3°").arg(fShown.RotX).arg(fShown.RotY).arg(fShown.RotZ));
}

void TStatusLine::changeEvent(QEvent* event) {
    QStatusBar::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) Retranslate();
}

}  // namespace tk3d
