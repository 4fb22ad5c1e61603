// One face of a module's side wall: a filled quadrilateral whose back is
// culled, coloured by its first corner.
#pragma once
#include <array>

#include "obj3d/Records3D.h"
#include "obj3d/T3DLinie.h"

namespace tk3d {

class TWallFace : public T3DLinie {
public:
    TWallFace(const std::array<TDPoint, 4>& corners, TColorRef color) : fCorners(corners), fColor(color) {}

    const std::array<TDPoint, 4>& Corners() const { return fCorners; }
    TColorRef Color() const { return fColor; }

    // Walls are made, never read.
    void Load(TCLStream&) override {}
    void Draw3D(GL& gl) override;
    void GetZRange(int32_t& top, int32_t& bottom) override;
    bool FirstOwnColor(TColorRef& color) const override {
        color = fColor;
        return true;
    }

private:
    std::array<TDPoint, 4> fCorners;
    TColorRef fColor;
};

}  // namespace tk3d
