// The programs that draw filled faces, thin lines and thin points: flat in
// the scene's own colours, shaded by a light that follows the viewer, or
// textured as the recording's texture environment says. Shapes drawn many
// times place their vertices by the instance rows; everything else reads
// the identity there.
#pragma once
#include <cstdint>

#include "obj3d/Matrices.h"
#include "obj3d/Projection.h"

namespace tk3d {

// How far lines and points are pulled towards the viewer, in normalised
// depth: a few steps of single precision near the far plane. Faces are
// pushed back by the polygon offset, but with a 32-bit depth buffer its
// unit is far below the rounding of the interpolated depth, so a line on a
// face (an outline, a spoke, a tie's edges) lost to its face from straight
// above and won at a tilt without this.
inline constexpr float kLineDepthBias = 1e-6f;
// Reversed float depth pulls by a share of the depth instead: a step of
// the same size there would be a millimetre at arm's length with the near
// plane a hundredth of a millimetre away. A hundred-thousandth of the
// distance is some hundred steps of float depth anywhere.
inline constexpr float kReversedLineDepthPull = 1e-5f;

// What the shaders' depth pull is set to: clip z gains y * z and loses
// x * w.
struct TDepthPull {
    float Absolute = 0;
    float Relative = 0;
};
inline TDepthPull LineDepthPull(TDepthMapping mapping) {
    return mapping == TDepthMapping::Reversed ? TDepthPull{0, kReversedLineDepthPull} : TDepthPull{kLineDepthBias, 0};
}

enum class TFaceLook { Flat, Shaded, Textured };

class TFacePrograms {
public:
    // Needs a current context of OpenGL 3.3 or ES 3.0; raises ETk3dError
    // when a program does not build.
    TFacePrograms();
    ~TFacePrograms();
    TFacePrograms(const TFacePrograms&) = delete;
    TFacePrograms& operator=(const TFacePrograms&) = delete;

    // Binds the program of the look with the frame's matrices (clip: the
    // projection times model-view). A textured look samples texture unit 0
    // with the recording's texture environment (GL::MODULATE, REPLACE or
    // DECAL). Lines and points drawn with it are pulled towards the viewer.
    void Use(TFaceLook look, const TMatrix4& clip, const TMatrix4& modelView, uint32_t texEnv = 0,
             bool lines = false) const;
    // The depth mapping of the frames that follow: it decides which way
    // lines are pulled towards the viewer.
    void SetDepthMapping(TDepthMapping mapping);

    // Share of the colour that stays on faces turned away from the light.
    static constexpr float kAmbient = 0.45f;

private:
    struct TProgram {
        uint32_t Name = 0;
        int32_t Clip = -1, ModelView = -1, TexEnv = -1, DepthBias = -1;
    };
    void Delete();
    TProgram fPrograms[3];
    TDepthPull fLinePull;
};

// Loads a matrix into a mat4 uniform of the bound program.
void SetMatrixUniform(int32_t location, const TMatrix4& m);

}  // namespace tk3d
