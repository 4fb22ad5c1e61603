// Walking through the layout in the 3D view: turns the keys held, drags
// and wheel turns into the walker's moves. A frame timer runs only while a
// key of motion is held, so that a still walk costs no processor.
#pragma once
#include <QElapsedTimer>
#include <QPointF>
#include <QTimer>
#include <memory>
#include <set>

#include "shell/EyeMode.h"
#include "walk/Ground.h"
#include "walk/Walker.h"

namespace tk3d {

class TRailList;

class TWalkMode : public TEyeMode {
    Q_OBJECT
public:
    explicit TWalkMode(QObject* parent = nullptr);
    ~TWalkMode() override;

    // Stands at the start on the document's ground in the scale 1:ratio.
    void Enter(TRailList& document, const TWalkStart& start, double ratio);
    void Leave();
    bool Active() const override { return fWalker != nullptr; }
    void SetRatio(double ratio);
    const TWalker* Walker() const { return fWalker.get(); }
    TPerspectiveCamera Camera() const override;
    // Moving: a key held or a drag.
    bool Moving() const override { return fTimer.isActive() || fDragging; }

    bool KeyPress(QKeyEvent* event) override;
    bool KeyRelease(QKeyEvent* event) override;
    bool MousePress(QMouseEvent* event) override;
    bool MouseMove(QMouseEvent* event) override;
    bool MouseRelease(QMouseEvent* event) override;
    bool Wheel(QWheelEvent* event) override;
    void ReleaseKeys() override;

private:
    void Tick();
    TWalkInput Input() const;

    std::unique_ptr<TGround> fGround;
    std::unique_ptr<TWalker> fWalker;
    std::set<int> fHeld;
    QTimer fTimer;
    QElapsedTimer fClock;
    bool fDragging = false;
    QPointF fDragFrom;
    int fWheelRest = 0;
};

}  // namespace tk3d
