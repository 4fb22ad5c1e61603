// A polygon with holes: closed contours over ranges of the vertex list,
// filled by the tessellator.
#pragma once
#include <utility>
#include <vector>

#include "obj3d/T3DLinie.h"

namespace tk3d {

class T3DComplexPolygon : public T3DLinie {
public:
    // (first, last) entry indices of each contour; pairs that do not lie
    // inside the list are dropped on reading.
    std::vector<std::pair<int32_t, int32_t>> Contours;

    void Load(TCLStream& stream) override;
    void Draw3D(GL& gl) override;
};

}  // namespace tk3d
