// The shaded view's small shader: the scene's own colours lit by a light
// that follows the viewer plus ambient light. The compiled scene keeps no
// normals, so each fragment takes its face's normal from the screen-space
// derivatives of its eye-space position; vertex memory does not grow.
#pragma once
#include <cstdint>

namespace tk3d {

class TShadingProgram {
public:
    // Needs a current GL context (2.1 or later); raises ETk3dError with the
    // compiler's log when the shaders do not build.
    TShadingProgram();
    ~TShadingProgram();
    TShadingProgram(const TShadingProgram&) = delete;
    TShadingProgram& operator=(const TShadingProgram&) = delete;

    // Filled faces drawn between Use and Release are shaded; vertex colours
    // come from the colour array as without shading.
    void Use() const;
    static void Release();

    // Share of the colour that stays on faces turned away from the light.
    static constexpr float kAmbient = 0.45f;

private:
    uint32_t fProgram = 0;
};

// The fragment shader of the shaded view (uniform uAmbient, varying vEye:
// the eye-space position), for every program that shades.
extern const char* const kShadedFragmentShader;

}  // namespace tk3d
