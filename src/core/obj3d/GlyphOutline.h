// Glyph outlines from FreeType, flattened into closed contours in em units
// (the em square is 1.0), with outer contours counter-clockwise.
#pragma once
#include <cstdint>

#include "obj3d/Records3D.h"

namespace tk3d {

struct TGlyphOutline {
    std::vector<TDPointArray> Contours;  // z = 0
    double BlackBoxX = 0, BlackBoxY = 0, OriginX = 0, OriginY = 0, AdvanceX = 0;
};

// `face` is an FT_Face. Curves are flattened to within one design unit of
// the font. Bold and italic are made up when the face has neither.
// False when the face has no outline for the code.
bool LoadGlyphOutline(void* face, uint32_t code, bool bold, bool italic, TGlyphOutline& out);

}  // namespace tk3d
