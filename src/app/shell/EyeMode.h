// A mode of the 3D view that shows the layout from an eye standing in it
// (walking, riding): while it is active, frames are drawn in perspective
// through its camera and the view hands its mouse, wheel and keys to it
// first.
#pragma once
#include <QObject>

#include "obj3d/PerspectiveCamera.h"

class QKeyEvent;
class QMouseEvent;
class QWheelEvent;

namespace tk3d {

class TEyeMode : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual bool Active() const = 0;
    virtual TPerspectiveCamera Camera() const = 0;
    // The eye is moving: frames may draw coarse meanwhile.
    virtual bool Moving() const = 0;

    // The view's events; true when the mode took them.
    virtual bool KeyPress(QKeyEvent*) { return false; }
    virtual bool KeyRelease(QKeyEvent*) { return false; }
    virtual bool MousePress(QMouseEvent*) { return false; }
    virtual bool MouseMove(QMouseEvent*) { return false; }
    virtual bool MouseRelease(QMouseEvent*) { return false; }
    virtual bool Wheel(QWheelEvent*) { return false; }
    // The view lost the keyboard: no key is held any more.
    virtual void ReleaseKeys() {}

signals:
    // Where the eye stands or looks, or how fast it goes, changed.
    void Moved();
    // Escape: back to the view before.
    void LeaveRequested();
};

}  // namespace tk3d
