// The part of the GL state that the scene compiler tracks and PushAttrib
// saves and restores.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>

#include "obj3d/GL.h"

namespace tk3d::compile {

// A colour component as the byte GL stores.
inline uint8_t ToByte(double c) {
    if (!(c > 0)) return 0;
    if (c >= 1) return 255;
    return uint8_t(std::lround(c * 255.0));
}

// The part of the GL state that PushAttrib saves.
struct TAttribState {
    double Color[4] = {1, 1, 1, 1};
    double Tex[2] = {0, 0};
    float LineWidth = 1;
    float PointSize = 1;
    bool Cull = false;
    bool Texture2D = false;
    bool Normalize = false;
    uint32_t CullFace = GL::BACK;
    uint32_t FrontMode = GL::FILL;
    uint32_t BackMode = GL::FILL;
    uint32_t TexEnv = GL::MODULATE;
    uint32_t BoundTexture = 0;
};

inline void RestoreMasked(TAttribState& s, const TAttribState& saved, uint32_t mask) {
    if (mask & GL::CURRENT_BIT) {
        std::copy(std::begin(saved.Color), std::end(saved.Color), s.Color);
        s.Tex[0] = saved.Tex[0];
        s.Tex[1] = saved.Tex[1];
    }
    if (mask & GL::POINT_BIT) s.PointSize = saved.PointSize;
    if (mask & GL::LINE_BIT) s.LineWidth = saved.LineWidth;
    if (mask & GL::POLYGON_BIT) {
        s.Cull = saved.Cull;
        s.CullFace = saved.CullFace;
        s.FrontMode = saved.FrontMode;
        s.BackMode = saved.BackMode;
    }
    if (mask & GL::ENABLE_BIT) {
        s.Cull = saved.Cull;
        s.Texture2D = saved.Texture2D;
        s.Normalize = saved.Normalize;
    }
    if (mask & GL::TEXTURE_BIT) {
        s.Texture2D = saved.Texture2D;
        s.TexEnv = saved.TexEnv;
        s.BoundTexture = saved.BoundTexture;
    }
}

}  // namespace tk3d::compile
