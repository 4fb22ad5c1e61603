// 3D texts: glyph outlines extruded by the depth, scaled to the given width
// or height, and the cache of glyphs shared by every text of a font.
#include <gtest/gtest.h>

#include "Recorded.h"
#include "obj3d/Font3D.h"
#include "obj3d/T3DText.h"

namespace tk3d {
namespace {

using namespace tk3dtest;
using tk3dw::Centre;
using tk3dw::WText3D;

std::unique_ptr<T3DText> Text(const WText3D& t, uint8_t cull = 2, uint8_t fill = 0) {
    return ReadShape<T3DText>(tk3dw::Text3D(Centre(100, 50, 0, 0xFF, cull, fill), t));
}

TEST(Text3D, InvisibleWithoutWidthHeightTextOrAnchor) {
    EXPECT_TRUE(Drawn(*Text({.text = "Halt"})).Empty());
    EXPECT_TRUE(Drawn(*Text({.text = "", .height = 20})).Empty());
    auto none = ReadShape<T3DText>(tk3dw::Text3D(tk3dw::WVertexList{}, {.text = "Halt", .height = 20}));
    EXPECT_TRUE(Drawn(*none).Empty());
    int32_t top = 1, bottom = 1;
    none->GetZRange(top, bottom);
    EXPECT_EQ(top, 0);
    EXPECT_EQ(bottom, 0);
    Text({.text = "Halt", .height = 20})->GetZRange(top, bottom);
    EXPECT_EQ(top, 10);
    EXPECT_EQ(bottom, 10);
}

TEST(Text3D, ScaledToItsHeightOrWidthAndExtrudedByItsDepth) {
    struct Case {
        double width, height, depth;
    };
    for (const Case c : {Case{0, 20, 5}, Case{120, 0, 0}, Case{120, 30, 2}}) {
        SCOPED_TRACE(testing::Message() << c.width << " " << c.height << " " << c.depth);
        // Letters of one height without overshoot: the box is the tallest glyph.
        auto t = Text({.text = "HH", .depth = c.depth, .width = c.width, .height = c.height});
        const TCompiledScene s = CompileScene(Drawn(*t));
        ASSERT_FALSE(s.Box.IsEmpty());
        // The tallest glyph is as high as asked, the advances as wide.
        if (c.height != 0) {
            EXPECT_NEAR(s.Box.Max.Y - s.Box.Min.Y, c.height, 0.05);
        }
        if (c.width != 0) {
            EXPECT_LT(s.Box.Max.X - 100, c.width);
            EXPECT_GT(s.Box.Max.X - 100, 0.85 * c.width);
        }
        EXPECT_NEAR(s.Box.Min.Z, -c.depth, 1e-4);
        EXPECT_NEAR(s.Box.Max.Z, 0, 1e-4);
        if (c.width == 0) {
            // Uniform: the width follows the height.
            const double ratio = (s.Box.Max.X - s.Box.Min.X) / (s.Box.Max.Y - s.Box.Min.Y);
            EXPECT_GT(ratio, 1.5);
            EXPECT_LT(ratio, 3);
        }
    }
}

TEST(Text3D, GlyphFacesLookOutOfTheSolid) {
    auto t = Text({.text = "O", .depth = 4, .height = 20});
    const TCompiledScene s = CompileScene(Drawn(*t));
    double front = 0, back = 0;
    for (const TTriangle& tri : Triangles(s, true)) {
        const TDPoint n = tri.Normal();
        const TDPoint m = tri.Centre();
        if (std::abs(m.Z) < 1e-6) front += n.Z > 0 ? tri.Area() : -tri.Area();
        else if (std::abs(m.Z + 4) < 1e-6) back += n.Z < 0 ? tri.Area() : -tri.Area();
        else EXPECT_NEAR(n.Z, 0, 1e-6);
    }
    // The ring of the O: front and back the same area, none inverted.
    EXPECT_GT(front, 50);
    EXPECT_NEAR(front, back, 1e-6);
    // The hole stays open: the centre of the O is not covered.
    for (const TTriangle& tri : Triangles(s, true)) {
        const TDPoint m = tri.Centre();
        const double cx = (s.Box.Min.X + s.Box.Max.X) / 2, cy = (s.Box.Min.Y + s.Box.Max.Y) / 2;
        EXPECT_FALSE(std::abs(m.X - cx) < 1 && std::abs(m.Y - cy) < 1);
    }
}

TEST(Text3D, OutlinesWhenFacesAreCulledAndDrawnAsLines) {
    auto t = Text({.text = "Ab", .depth = 1, .height = 10}, 1, 1);
    const auto prims = Prims(Drawn(*t));
    ASSERT_FALSE(prims.empty());
    for (const TRecordedPrim& p : prims) EXPECT_EQ(p.Mode, GL::LINE_LOOP);
}

TEST(Text3D, TextsOfOneFontShareItsGlyphs) {
    T3DFontCache& cache = FontCache3D();
    const size_t before = cache.FontCount();
    auto a = Text({.text = "Abc", .rot = {0, 0, 0}, .depth = 3.125, .face = "Arial", .height = 10});
    auto b = Text({.text = "cab", .rot = {90, 10, 45}, .depth = 3.125, .face = "ARIAL", .height = 20});
    auto c = Text({.text = "Abc", .depth = 3.125, .face = "Arial", .bold = 1, .height = 10});
    a->PrepareGL();
    b->PrepareGL();
    EXPECT_EQ(cache.FontCount(), before + 1);
    c->PrepareGL();
    EXPECT_EQ(cache.FontCount(), before + 2);
    // Both texts call the same glyph recordings.
    const TGLList la = Drawn(*a), lb = Drawn(*b);
    ASSERT_EQ(la.Lists().size(), 3u);
    EXPECT_EQ(la.Lists()[2], lb.Lists()[0]);  // "c"
    EXPECT_EQ(la.Lists()[1], lb.Lists()[2]);  // "b"
}

TEST(Text3D, TurnedByAngleAndTheDescriptionsZ) {
    auto t = Text({.text = "x", .rot = {10, 20, 30}, .angle = 15, .height = 10});
    const TGLList list = Drawn(*t);
    std::vector<std::array<double, 4>> rotations;
    for (const TGLCall& c : list.Calls())
        if (c.Op == TGLOp::Rotate) rotations.push_back({c.V[0], c.V[1], c.V[2], c.V[3]});
    ASSERT_EQ(rotations.size(), 3u);
    EXPECT_EQ(rotations[0], (std::array<double, 4>{45, 0, 0, 1}));
    EXPECT_EQ(rotations[1], (std::array<double, 4>{20, 0, 1, 0}));
    EXPECT_EQ(rotations[2], (std::array<double, 4>{10, 1, 0, 0}));
}

}  // namespace
}  // namespace tk3d
