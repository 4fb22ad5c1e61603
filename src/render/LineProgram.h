// The program that draws wide lines and large points as quads in screen
// space, since core contexts and WebGL 2 draw lines one pixel wide at
// most. Each segment is one instance of a four-corner quad: its ends are
// projected in the vertex shader and widened across the line's major axis
// by the width in pixels, as GL widens an aliased line, so that rails keep
// the widths the recording gives them. Where the neighbouring segment in
// the buffer continues the line along the other axis, both reach half the
// width past their joint and the turn leaves no notch. Outlines of faces
// that show only one side are dropped while their face turns the other
// side to the viewer.
#pragma once
#include <array>
#include <cstdint>

#include "FacePrograms.h"
#include "obj3d/Matrices.h"
#include "obj3d/Projection.h"

namespace tk3d {

// A line width or point size as GL draws it aliased: a whole number of
// pixels, at least one and at most 255 (the software rasteriser's limit,
// which also bounds what a hostile file can make a frame fill).
float LinePixels(float width);
// The eye of a clip matrix in the coordinates it maps from: a face there
// turns its front to the viewer where its plane is positive at the eye.
std::array<double, 4> EyeOf(const TMatrix4& clip);
float PointPixels(float size);
// The texture unit of the tables that outlines of one side are drawn from:
// no other program samples it, so that it never holds a texture of another
// kind.
inline constexpr int32_t kLineTableUnit = 1;

class TLineProgram {
public:
    // Needs a current context of OpenGL 3.3 or ES 3.0; raises ETk3dError
    // when the program does not build.
    TLineProgram();
    ~TLineProgram();
    TLineProgram(const TLineProgram&) = delete;
    TLineProgram& operator=(const TLineProgram&) = delete;

    struct TLook {
        float Pixels = 1;  // whole pixels
        // Segments of face outlines drawn only while the face shows this
        // side (GL::FRONT or GL::BACK); 0 for every segment.
        uint32_t Sides = 0;
        bool Points = false;  // each instance a point, not a segment
        // GL's own lines or points of one pixel, two vertices a segment
        // (for outlines that show one side of their face).
        bool Thin = false;
        // GL's own lines of one side's outlines drawn from the entries of
        // their strips through indices: each vertex reads from the table
        // bound to kLineTableUnit itself, the one before it, where the
        // segment that ends at it starts, and the one after it, the corner
        // of that segment's face.
        bool Strips = false;
    };
    // Binds the program for a viewport of width x height pixels.
    void Use(const TLook& look, const TMatrix4& clip, int32_t width, int32_t height) const;
    // The depth mapping of the frames that follow (see TFacePrograms).
    void SetDepthMapping(TDepthMapping mapping);

private:
    uint32_t fProgram = 0;
    TDepthPull fPull;
    int32_t fClip = -1, fHalfViewport = -1, fPixels = -1, fSides = -1, fPoints = -1, fDepthBias = -1, fThin = -1, fEye = -1,
            fStrips = -1;
};

}  // namespace tk3d
