/*
 * Fences each batch and waits for the fence of the batch before it, so at most two batches are in
 * flight; EndFrame drops the last fence, and the destructor calls it.
 */
#include "DrawPacing.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <string_view>

#include "ShaderProgram.h"

namespace tk3d {

TDrawPacing::TDrawPacing() {
    // ES contexts stay unpaced; on desktop, only renderers named llvmpipe or softpipe enable it.
    if (ContextIsES()) return;
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string_view name = renderer ? renderer : "";
    fEnabled = name.find("llvmpipe") != std::string_view::npos || name.find("softpipe") != std::string_view::npos;
}

TDrawPacing::~TDrawPacing() { EndFrame(); }

void TDrawPacing::AfterBatch() {
    if (!fEnabled) return;
    GLsync fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    // The first batch after construction or EndFrame has no earlier fence to wait for.
    if (fPrevious) {
        // Flushing hands this batch to the rasteriser while it waits.
        GLsync previous = static_cast<GLsync>(fPrevious);
        glClientWaitSync(previous, GL_SYNC_FLUSH_COMMANDS_BIT, GL_TIMEOUT_IGNORED);
        glDeleteSync(previous);
    }
    fPrevious = fence;
}

void TDrawPacing::EndFrame() {
    if (!fPrevious) return;
    glDeleteSync(static_cast<GLsync>(fPrevious));
    fPrevious = nullptr;
}

}  // namespace tk3d
