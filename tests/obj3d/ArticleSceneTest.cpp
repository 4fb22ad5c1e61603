// Articles with 3D models in a whole document: every primitive is prepared
// before the scene is recorded, and the height range holds the models.
#include <gtest/gtest.h>

#include "ArticleLayout.h"
#include "layoutfile/GlobalState.h"
#include "layoutfile/LoadLayout.h"
#include "layoutfile/RailList.h"
#include "obj3d/DocumentScene.h"

namespace tk3d {
namespace {

using namespace tk3dw;

std::unique_ptr<TRailList> Load(std::vector<WObjectWriter> objects) {
    WDocument d;
    d.objects = std::move(objects);
    return LoadLayoutFromMemory(LayoutFile(d), "articles.tkl");
}

class ArticleScene : public testing::Test {
protected:
    void SetUp() override { ResetGlobalState(); }
    void TearDown() override { ResetGlobalState(); }
};

TEST_F(ArticleScene, MeshesAndTextsArePreparedBeforeTheSceneIsRecorded) {
    // Only a bend and a text far apart: both must be in the scene.
    auto doc = Load({ArticleWriter({BentCylinder(Centre(0, 0, 0, 0xFF), {.base = 5, .top = 5, .segments = 8, .sweep = 1.5}, 4, 40),
                                    Text3D(Centre(600, 0, 0, 0xFF), {.text = "Halt", .depth = 2, .height = 20})})});
    const TCompiledScene s = CompileDocument(*doc, false);
    EXPECT_GT(s.TriangleCount(), 100);
    EXPECT_GT(s.Box.Max.X, 600);
    EXPECT_LT(s.Box.Min.X, 0);
}

TEST_F(ArticleScene, HeightRangesHoldTheModelsAtTheirBase) {
    struct Case {
        const char* name;
        std::vector<WShape> shapes;
        double height;
        int32_t top, bottom;
    };
    const Case cases[] = {
        {"sphere", {Sphere(Centre(0, 0, 20, 0), {}, 20, 8, 8)}, 50, 90, 0},
        {"below the base", {Cylinder(Centre(0, 0, -30, 0), {}, 5, 5, 10, 8, 1)}, 10, 10, -20},
        // A mesh that cannot be built adds nothing.
        {"empty mesh", {PartialEllipsoid(Centre(0, 0, 0, 0), {.azimuth = 1, .elevation = 1, .radius = 0, .stacks = 4, .slices = 4}, 5, 5)}, 100, 100, 0},
        {"no entries", {Sphere(WVertexList{}, {}, 20, 8, 8), Linie({})}, 100, 100, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto doc = Load({ArticleWriter(c.shapes, 0, 0, c.height)});
        int32_t top = 0, bottom = 0;
        doc->GetHeightRange(top, bottom);
        EXPECT_EQ(top, c.top);
        EXPECT_EQ(bottom, c.bottom);
    }
}

}  // namespace
}  // namespace tk3d
