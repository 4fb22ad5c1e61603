// The ground under a person's feet: a board's terrain, else the board,
// else nothing at height 0.
#include <gtest/gtest.h>

#include "WriteModules.h"
#include "layoutfile/LoadLayout.h"
#include "layoutfile/RailList.h"
#include "walk/Ground.h"

namespace tk3d {
namespace {

TGround GroundOf(const std::vector<tk3dw::WModule>& modules) {
    tk3dw::WDocument d;
    for (const tk3dw::WModule& m : modules) d.objects.push_back(tk3dw::ModuleWriter(m));
    auto doc = LoadLayoutFromMemory(tk3dw::LayoutFile(d), "ground.tkl");
    return TGround::Of(*doc);
}

TEST(Ground, TerrainThenBoardThenNothing) {
    // A hill: the corners of a metre square at 0, its middle at 100, so
    // that the four triangles slope up to the middle.
    const tk3dw::WModule hill =
        tk3dw::PolygonModule({{0, 0}, {1000, 0}, {1000, -1000}, {0, -1000}}, 1000, 0, 41007, {{500, -500, 100}});
    // A board 30 mm up without terrain points, beside it.
    tk3dw::WModule flat = tk3dw::PolygonModule({{0, 0}, {500, 0}, {500, -500}, {0, -500}}, 3000, 0);
    flat.terrain.vertices.clear();
    flat.height = 30;
    // An L-shaped board: its notch is no board.
    const tk3dw::WModule notched = tk3dw::PolygonModule(
        {{0, 0}, {1000, 0}, {1000, -400}, {400, -400}, {400, -1000}, {0, -1000}}, 5000, 0, 41007,
        {{200, -200, 40}});
    const TGround ground = GroundOf({hill, flat, notched});
    struct TCase {
        const char* Name;
        double X, Y, Height;
    };
    // Terrain is drawn 0.1 below its points.
    const TCase cases[] = {
        {"hill top", 1500, -500, 99.9},
        {"half way up", 1250, -500, 49.9},
        {"hill foot", 1010, -500, 1.9},
        {"board", 3250, -250, 30},
        {"L-board's terrain", 5200, -200, 39.9},
        {"L-board's notch", 5700, -700, 0},
        {"before the boards", -500, 200, 0},
        {"between the boards", 2500, -500, 0},
    };
    for (const TCase& c : cases) EXPECT_NEAR(ground.HeightAt(c.X, c.Y), c.Height, 1e-6) << c.Name;
}

TEST(Ground, OverlappingBoardsGiveTheHigherGround) {
    tk3dw::WModule low = tk3dw::PolygonModule({{0, 0}, {1000, 0}, {1000, -1000}, {0, -1000}}, 0, 0);
    low.terrain.vertices.clear();
    low.height = 10;
    tk3dw::WModule high = low;
    high.height = 50;
    high.x = 500;
    const TGround ground = GroundOf({low, high});
    EXPECT_EQ(ground.HeightAt(250, -500), 10);
    EXPECT_EQ(ground.HeightAt(750, -500), 50);
    EXPECT_EQ(TGround().HeightAt(0, 0), 0);
}

}  // namespace
}  // namespace tk3d
