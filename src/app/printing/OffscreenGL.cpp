/*
 * Saves the current context and its surface, makes a new context current on an offscreen surface,
 * and restores the saved pair on destruction.
 */
#include "printing/OffscreenGL.h"

#include "layoutfile/Errors.h"

namespace tk3d {

TOffscreenGL::TOffscreenGL()
    : fPreviousContext(QOpenGLContext::currentContext()),
      fPreviousSurface(fPreviousContext ? fPreviousContext->surface() : nullptr) {
    fSurface.create();
    if (!fContext.create() || !fContext.makeCurrent(&fSurface))
        throw ETk3dError("OpenGL: kein aktueller Kontext");
}

TOffscreenGL::~TOffscreenGL() {
    fContext.doneCurrent();
    // Without a previous context, none is current afterwards.
    if (fPreviousContext && fPreviousSurface) fPreviousContext->makeCurrent(fPreviousSurface);
}

}  // namespace tk3d
