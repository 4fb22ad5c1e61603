/*
 * Reads what the context and the bound framebuffer offer for depth, and sets a frame's depth state
 * for the standard or reversed mapping. BeginDepth and EndDepth bracket a frame, and only the
 * reversed mapping changes clip space, so EndDepth undoes only that.
 */
#include "DepthSetup.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstring>

namespace tk3d {

bool HasClipControl() {
#ifdef __EMSCRIPTEN__
    return false;  // WebGL 2 has none
#else
    GLint major = 0, minor = 0, count = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    const GLubyte* version = glGetString(GL_VERSION);
    // An ES context never qualifies by version number here, so it finds clip control only through
    // its extension list.
    const bool es = version && std::strstr(reinterpret_cast<const char*>(version), "OpenGL ES");
    if (!es && (major > 4 || (major == 4 && minor >= 5))) return true;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        const GLubyte* name = glGetStringi(GL_EXTENSIONS, GLuint(i));
        if (name && (std::strcmp(reinterpret_cast<const char*>(name), "GL_ARB_clip_control") == 0 ||
                     std::strcmp(reinterpret_cast<const char*>(name), "GL_EXT_clip_control") == 0))
            return true;
    }
    return false;
#endif
}

uint32_t BoundDepthFormat() {
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    // The default framebuffer names its depth buffer GL_DEPTH, while a framebuffer object names it
    // GL_DEPTH_ATTACHMENT.
    const GLenum attachment = bound ? GL_DEPTH_ATTACHMENT : GL_DEPTH;
    GLint objectType = GL_NONE, bits = 0, componentType = GL_NONE;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE,
                                          &objectType);
    // With nothing attached, the other queries are skipped and bits stays 0, so the result is
    // GL_NONE.
    if (objectType != GL_NONE) {
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment, GL_FRAMEBUFFER_ATTACHMENT_COMPONENT_TYPE,
                                              &componentType);
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &bits);
    }
    while (glGetError() != GL_NO_ERROR) {
    }  // a framebuffer without depth only answers no
    // A float buffer is reported as such whatever its bits; otherwise the bits decide, so 24 bits
    // give GL_DEPTH_COMPONENT24 and 16 give GL_DEPTH_COMPONENT16.
    if (componentType == GL_FLOAT) return GL_DEPTH_COMPONENT32F;
    if (bits >= 32) return GL_DEPTH_COMPONENT32;
    if (bits >= 24) return GL_DEPTH_COMPONENT24;
    return bits > 0 ? GL_DEPTH_COMPONENT16 : GL_NONE;
}

bool BoundDepthIsFloat() { return BoundDepthFormat() == GL_DEPTH_COMPONENT32F; }

void BeginDepth(TDepthMapping mapping) {
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    if (mapping == TDepthMapping::Reversed) {
#ifndef __EMSCRIPTEN__
        // Near maps to 1 here, so clearing to 0, passing greater depths and a negative polygon
        // offset push faces away just as the standard branch's positive offset does.
        glClipControl(GL_LOWER_LEFT, GL_ZERO_TO_ONE);
#endif
        glClearDepthf(0);
        glDepthFunc(GL_GREATER);
        glPolygonOffset(-1, -1);
    } else {
        glClearDepthf(1);
        glDepthFunc(GL_LESS);
        glPolygonOffset(1, 1);
    }
}

void EndDepth(TDepthMapping mapping) {
#ifndef __EMSCRIPTEN__
    if (mapping == TDepthMapping::Reversed) glClipControl(GL_LOWER_LEFT, GL_NEGATIVE_ONE_TO_ONE);
#else
    (void)mapping;
#endif
}

}  // namespace tk3d
