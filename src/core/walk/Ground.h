// The ground a person stands on in the layout: the terrain of the
// baseboard beneath (its drawn triangles, at the heights drawn), else the
// board itself, else height 0 off every board.
#pragma once
#include <vector>

#include "obj3d/Matrices.h"

namespace tk3d {

class TRailList;

struct TGroundTriangle {
    TDPoint A, B, C;  // layout coordinates
};

struct TGroundBoard {
    std::vector<TDPoint> Outline;  // closed polygon in the plan, layout coordinates
    double Height = 0;             // of the board's surface
    std::vector<TGroundTriangle> Terrain;
};

class TGround {
public:
    TGround() = default;
    explicit TGround(std::vector<TGroundBoard> boards);
    // Every module of the document with its outline, height and terrain.
    static TGround Of(TRailList& document);

    // The height of the ground at the plan point: where boards overlap,
    // the highest; on a board its terrain where a triangle lies beneath,
    // else the board; 0 beside every board.
    double HeightAt(double x, double y) const;

private:
    struct TPlanBox {
        double MinX, MinY, MaxX, MaxY;
    };
    std::vector<TGroundBoard> fBoards;
    std::vector<TPlanBox> fBoxes;
};

}  // namespace tk3d
