/*
 * Builds an off-screen framebuffer with an RGBA8 colour renderbuffer and a depth renderbuffer, and
 * binds it. Make records the framebuffer binding and viewport that were current, then tries the
 * given depth formats in turn until the framebuffer is complete. Release rebinds that earlier
 * framebuffer and viewport, but only while this one is still bound, and then deletes the GL
 * objects. If no depth format works, construction throws.
 */
#include "Framebuffer.h"

#include <GL/glext.h>

#include <iterator>

#include "DepthSetup.h"
#include "layoutfile/Errors.h"

namespace tk3d {

TFramebuffer::TFramebuffer(int32_t w, int32_t h, bool floatDepth) {
    // The deepest depth buffer the driver offers.
    static const GLenum formats[] = {GL_DEPTH_COMPONENT32F, GL_DEPTH_COMPONENT32, GL_DEPTH_COMPONENT24,
                                     GL_DEPTH_COMPONENT16};
    // Without floatDepth the list starts one entry later, at GL_DEPTH_COMPONENT32, so only the
    // three fixed-point formats (count 3) are tried.
    Make(w, h, formats + (floatDepth ? 0 : 1), std::size(formats) - (floatDepth ? 0 : 1));
}

TFramebuffer::TFramebuffer(int32_t w, int32_t h, TBoundDepth) {
    const GLenum format = BoundDepthFormat();
    // A bound depth of GL_NONE gives count 0: no depth storage is attached, and only the
    // colour-only framebuffer is checked.
    Make(w, h, &format, format == GL_NONE ? 0 : 1);
}

void TFramebuffer::Make(int32_t w, int32_t h, const GLenum* depthFormats, size_t count) {
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &fPrevious);
    glGetIntegerv(GL_VIEWPORT, fViewport);
    glGenFramebuffers(1, &fFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fFbo);
    glGenRenderbuffers(2, fBuffers);
    glBindRenderbuffer(GL_RENDERBUFFER, fBuffers[0]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, fBuffers[0]);
    // Stops at the first complete format. If none completes, the last one tried stays attached and
    // the check below throws.
    for (size_t i = 0; i < count; ++i) {
        const GLenum depth = depthFormats[i];
        glBindRenderbuffer(GL_RENDERBUFFER, fBuffers[1]);
        glRenderbufferStorage(GL_RENDERBUFFER, depth, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, fBuffers[1]);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) break;
    }
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    // Clears the errors left by refused formats so that later glGetError calls do not report them.
    while (glGetError() != GL_NO_ERROR) {
    }  // a refused depth format is not a frame error
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        // A constructor that throws never runs its destructor, so the GL objects made so far must
        // be freed here.
        Release();
        throw ETk3dError("OpenGL: kein Framebuffer für das Bild");
    }
}

void TFramebuffer::Release() {
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    // If another framebuffer has been bound since, that binding and its viewport are left as they
    // are.
    if (GLuint(bound) == fFbo) {
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(fPrevious));
        glViewport(fViewport[0], fViewport[1], fViewport[2], fViewport[3]);
    }
    glDeleteRenderbuffers(2, fBuffers);
    glDeleteFramebuffers(1, &fFbo);
    fFbo = 0;
    fBuffers[0] = fBuffers[1] = 0;
}

}  // namespace tk3d
