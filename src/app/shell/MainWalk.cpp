// Walking through the layout: the toolbar's walk toggle, its scale menu
// and the way back to the view before.
#include <QAction>
#include <QActionGroup>
#include <QInputDialog>
#include <QMenu>
#include <QToolButton>

#include "shell/GLView.h"
#include "shell/MainWindow.h"
#include "shell/WalkMode.h"
#include "walk/ModelScale.h"

namespace tk3d {

double TTKL3DForm::WalkRatio() const {
    if (fWalkScale) return *fWalkScale;
    if (fDocument)
        if (const std::optional<double> told = ScaleForGauge(LayoutGauge(*fDocument).value_or(0))) return *told;
    return 87;
}

void TTKL3DForm::WalkClick() {
    if (!sbWalk->isChecked()) return LeaveWalk();
    if (!fDocument || !fView->HasScene()) {
        sbWalk->setChecked(false);
        return;
    }
    LeaveRide();
    fView->SetEyeMode(fWalk);
    // The view's sliders, scroll bars and zoom stay as they are: leaving
    // shows exactly the view before.
    fWalk->Enter(*fDocument, WalkStartOf(fView->FrameView()), WalkRatio());
    fView->setFocus();
    UpdateStatus();
}

void TTKL3DForm::LeaveWalk() {
    if (!fWalk->Active()) return;
    fWalk->Leave();
    sbWalk->setChecked(false);
    Repaint();
    UpdateStatus();
}

void TTKL3DForm::FillWalkScaleMenu() {
    WalkScaleMenu->clear();
    auto* group = new QActionGroup(WalkScaleMenu);
    auto choose = [this](std::optional<double> scale) {
        fWalkScale = scale;
        fWalk->SetRatio(WalkRatio());
        UpdateStatus();
    };
    const std::optional<double> told =
        fDocument ? ScaleForGauge(LayoutGauge(*fDocument).value_or(0)) : std::nullopt;
    QAction* automatic = WalkScaleMenu->addAction(
        told ? tr("Aus der Spurweite (%1)").arg(QString::fromStdString(ScaleName(*told))) : tr("Aus der Spurweite"));
    automatic->setCheckable(true);
    automatic->setChecked(!fWalkScale);
    group->addAction(automatic);
    connect(automatic, &QAction::triggered, this, [choose] { choose(std::nullopt); });
    WalkScaleMenu->addSeparator();
    bool named = false;
    for (const TNamedScale& s : NamedScales()) {
        QAction* a = WalkScaleMenu->addAction(QString("%1 (1:%2)").arg(s.Name).arg(s.Ratio));
        a->setCheckable(true);
        a->setChecked(fWalkScale == s.Ratio);
        named |= fWalkScale == s.Ratio;
        group->addAction(a);
        const double ratio = s.Ratio;
        connect(a, &QAction::triggered, this, [choose, ratio] { choose(ratio); });
    }
    QAction* other = WalkScaleMenu->addAction(
        fWalkScale && !named ? QString::fromStdString(ScaleName(*fWalkScale)) + "…" : tr("1:N…"));
    other->setCheckable(true);
    other->setChecked(fWalkScale && !named);
    group->addAction(other);
    connect(other, &QAction::triggered, this, [this, choose] {
        bool ok = false;
        const double n = QInputDialog::getDouble(this, tr("Maßstab"), tr("Maßstab 1:"), fWalkScale.value_or(87), 1,
                                                 1000, 1, &ok);
        if (ok) choose(n);
    });
}

}  // namespace tk3d
