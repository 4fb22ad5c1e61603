// Walking through the layout in the 3D view: turns the keys held, drags
// and wheel turns into the walker's moves. A frame timer runs only while a
// key of motion is held, so that a still walk costs no processor.
#pragma once
#include <QElapsedTimer>
#include <QObject>
#include <QPointF>
#include <QTimer>
#include <memory>
#include <set>

#include "walk/Ground.h"
#include "walk/Walker.h"

class QKeyEvent;
class QMouseEvent;
class QWheelEvent;

namespace tk3d {

class TRailList;

class TWalkMode : public QObject {
    Q_OBJECT
public:
    explicit TWalkMode(QObject* parent = nullptr);
    ~TWalkMode() override;

    // Stands at the start on the document's ground in the scale 1:ratio.
    void Enter(TRailList& document, const TWalkStart& start, double ratio);
    void Leave();
    bool Active() const { return fWalker != nullptr; }
    void SetRatio(double ratio);
    const TWalker* Walker() const { return fWalker.get(); }
    TPerspectiveCamera Camera() const;
    // Moving (a key held or a drag): frames may draw coarse meanwhile.
    bool Moving() const { return fTimer.isActive() || fDragging; }

    // The view's events; true when the walk took them.
    bool KeyPress(QKeyEvent* event);
    bool KeyRelease(QKeyEvent* event);
    bool MousePress(QMouseEvent* event);
    bool MouseMove(QMouseEvent* event);
    bool MouseRelease(QMouseEvent* event);
    bool Wheel(QWheelEvent* event);
    // The view lost the keyboard: no key is held any more.
    void ReleaseKeys();

signals:
    // Where the walker stands or looks, or its speed, changed.
    void Moved();
    // Escape: back to the view before.
    void LeaveRequested();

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
