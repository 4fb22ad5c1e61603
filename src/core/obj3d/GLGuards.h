// Scoped pushes of the recording GL: the matching pop is recorded also when
// drawing fails half-way.
#pragma once
#include "obj3d/GL.h"

namespace tk3d {

class TAttribGuard {
public:
    TAttribGuard(GL& gl, uint32_t mask) : fGL(gl) { fGL.PushAttrib(mask); }
    ~TAttribGuard() { fGL.PopAttrib(); }
    TAttribGuard(const TAttribGuard&) = delete;
    TAttribGuard& operator=(const TAttribGuard&) = delete;

private:
    GL& fGL;
};

class TPushedMatrix {
public:
    explicit TPushedMatrix(GL& gl) : fGL(gl) { fGL.PushMatrix(); }
    ~TPushedMatrix() { fGL.PopMatrix(); }
    TPushedMatrix(const TPushedMatrix&) = delete;
    TPushedMatrix& operator=(const TPushedMatrix&) = delete;

private:
    GL& fGL;
};

}  // namespace tk3d
