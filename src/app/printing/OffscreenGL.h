// An OpenGL context of its own for printing and the clipboard copy, current
// while the object lives; the context that was current before (the main
// view's) is current again afterwards, also when rendering failed.
#pragma once
#include <QOffscreenSurface>
#include <QOpenGLContext>

namespace tk3d {

class TOffscreenGL {
public:
    // Raises ETk3dError when no context can be made.
    TOffscreenGL();
    ~TOffscreenGL();
    TOffscreenGL(const TOffscreenGL&) = delete;
    TOffscreenGL& operator=(const TOffscreenGL&) = delete;

private:
    QOpenGLContext* fPreviousContext;
    QSurface* fPreviousSurface;
    QOffscreenSurface fSurface;
    QOpenGLContext fContext;
};

}  // namespace tk3d
