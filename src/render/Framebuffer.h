// A framebuffer object with colour and depth renderbuffers for off-screen
// frames (images, printing, benchmarks, frames drawn in parts); it is bound
// when made and, going while still bound, restores the previous binding
// and viewport.
#pragma once
#include <GL/gl.h>

#include <cstddef>
#include <cstdint>

namespace tk3d {

class TFramebuffer {
public:
    // Raises ETk3dError when the driver cannot make a complete framebuffer.
    // Float depth (for reversed depth in perspective frames) is asked for
    // first when floatDepth is set; the deepest fixed-point depth otherwise.
    TFramebuffer(int32_t width, int32_t height, bool floatDepth = false);
    // With the depth format of the framebuffer bound now, so that frames
    // drawn here have the pixels they would have there.
    struct TBoundDepth {};
    TFramebuffer(int32_t width, int32_t height, TBoundDepth);
    ~TFramebuffer() { Release(); }
    TFramebuffer(const TFramebuffer&) = delete;
    TFramebuffer& operator=(const TFramebuffer&) = delete;

    GLuint Id() const { return fFbo; }

private:
    void Make(int32_t width, int32_t height, const GLenum* depthFormats, size_t count);
    void Release();
    GLint fPrevious = 0;
    GLint fViewport[4] = {};
    GLuint fFbo = 0;
    GLuint fBuffers[2] = {};
};

}  // namespace tk3d
