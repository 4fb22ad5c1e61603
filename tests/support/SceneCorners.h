// The corners of a compiled triangle batch in drawing order, three per
// triangle, as GL draws them.
#pragma once
#include <vector>

#include "obj3d/CompiledScene.h"

namespace tk3dw {

inline std::vector<tk3d::TTriangleVertex> Corners(const tk3d::TTriangleBatch& b) {
    std::vector<tk3d::TTriangleVertex> out;
    out.reserve(b.CornerCount());
    for (size_t i = 0; i < b.CornerCount(); ++i) out.push_back(b.Corner(i));
    return out;
}

}  // namespace tk3dw
