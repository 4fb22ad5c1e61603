// How the uploaded scene draws: the coarse frame of a moving view keeps
// the scene's largest faces within a vertex budget and its lines within a
// budget of their own (a curve drawn as one strip counts as one element); a scene handed over whole is freed as it is
// uploaded without changing the picture; outlined faces keep their own edge
// flags wherever their batch lies in the buffers.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <numbers>
#include <utility>

#include "RenderFixture.h"
#include "obj3d/GLTools.h"

namespace tk3d::test {
namespace {

// 200 x 100 pixels on the layout rectangle (0, 0)..(1000, -500): 5 units a
// pixel, y pointing down the image.
TFrameSetup Overview(TSceneDetail detail) {
    TFrameSetup f = FrameOver({0, 0, 1000, -500}, 200, 100);
    f.Detail = detail;
    return f;
}

void Quad(GL& gl, double l, double t, double r, double b) {
    gl.Begin(GL::QUADS);
    gl.Vertex(l, b, 0);
    gl.Vertex(r, b, 0);
    gl.Vertex(r, t, 0);
    gl.Vertex(l, t, 0);
    gl.End();
}

// A circle as a line loop of 64 segments.
void Circle(GL& gl, double x, double y, double radius) {
    gl.Begin(GL::LINE_LOOP);
    for (int i = 0; i < 64; ++i) {
        const double a = 2 * std::numbers::pi * i / 64;
        gl.Vertex(x + radius * std::cos(a), y + radius * std::sin(a), 0);
    }
    gl.End();
}

// A green field over the top half (6 corners, 1000 units), ten red tiles of
// 40 units (60 corners) and a blue circle of 80 units in 64 segments (128
// vertices).
TCompiledScene Scene() {
    GL gl;
    SetGLColor(gl, 0x00FF00);
    Quad(gl, 0, 0, 1000, -250);
    SetGLColor(gl, 0x0000FF);
    for (int i = 0; i < 10; ++i) Quad(gl, 50 + 80 * i, -400, 90 + 80 * i, -440);
    SetGLColor(gl, 0xFF0000);
    Circle(gl, 500, -300, 40);
    return CompileScene(gl.List());
}

bool IsGreen(QRgb c) { return qGreen(c) > 200 && qRed(c) < 80 && qBlue(c) < 80; }
bool IsBlue(QRgb c) { return qBlue(c) > 200 && qRed(c) < 80 && qGreen(c) < 80; }

TEST_F(RenderTest, CoarseFramesKeepTheLargestElementsWithinTheirBudget) {
    struct Case {
        int64_t budget;
        bool tiles;        // in the first coarse level
        bool coarseLevels;  // some level leaves something out
    };
    // 6 vertices of faces take the field, not the tiles; 66 take all, so
    // the first level is the full frame (the coarser ones, 33 and 16, are
    // not); with 264 even the coarsest takes all. The circle's lines are
    // within the budget of lines either way.
    for (const Case c : {Case{6, false, true}, Case{66, true, true}, Case{264, true, false}}) {
        fRenderer->SetScene(Scene(), c.budget);
        EXPECT_EQ(fRenderer->HasCoarseDetail(), c.coarseLevels) << c.budget;
        const QImage full = RenderQImage(*fRenderer, Overview(TSceneDetail::Full));
        const QImage coarse = RenderQImage(*fRenderer, Overview(TSceneDetail::Coarse));
        for (const QImage& img : {full, coarse}) {
            EXPECT_TRUE(IsGreen(img.pixel(100, 25))) << c.budget;
            EXPECT_TRUE(AnyNear(img, 92, 60, 1, IsBlue)) << c.budget;  // left of the circle
        }
        EXPECT_TRUE(IsReddish(full.pixel(14, 84)));  // the first tile
        EXPECT_EQ(IsReddish(coarse.pixel(14, 84)), c.tiles) << c.budget;
        EXPECT_EQ(coarse == full, c.tiles) << c.budget;
    }
    EXPECT_EQ(fErrors, "");
}

int Count(const QImage& img, bool (*pred)(QRgb)) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) n += pred(img.pixel(x, y));
    return n;
}

TEST_F(RenderTest, CoarserLevelsKeepLargerElementsAndSomeOfTheNextSize) {
    // A green field (6 corners), four blue boxes of 100 units (24) and
    // sixteen red tiles of 20 units (96). A budget of 60 keeps field and
    // boxes, and with the 30 left every fourth of the tiles' triangles;
    // half of it keeps field and boxes; a quarter (15) the field and every
    // third of the boxes' triangles.
    GL gl;
    SetGLColor(gl, 0x00FF00);
    Quad(gl, 0, 0, 1000, -250);
    SetGLColor(gl, 0xFF0000);
    for (int i = 0; i < 4; ++i) Quad(gl, 100 + 200 * i, -300, 200 + 200 * i, -400);
    SetGLColor(gl, 0x0000FF);
    for (int i = 0; i < 16; ++i) Quad(gl, 20 + 60 * i, -440, 40 + 60 * i, -460);
    fRenderer->SetScene(CompileScene(gl.List()), 60);
    const QImage full = RenderQImage(*fRenderer, Overview(TSceneDetail::Full));
    const int boxes = Count(full, IsBlue), tiles = Count(full, IsReddish);
    ASSERT_GT(tiles, 0);
    struct Case {
        TSceneDetail detail;
        double boxes, tiles;  // shares of the full frame's pixels
    };
    for (const Case c : {Case{TSceneDetail::Coarse, 1, 0.25}, Case{TSceneDetail::Coarser, 1, 0},
                         Case{TSceneDetail::Coarsest, 1.0 / 3, 0}}) {
        const QImage img = RenderQImage(*fRenderer, Overview(c.detail));
        EXPECT_TRUE(IsGreen(img.pixel(100, 25))) << int(c.detail);
        EXPECT_NEAR(Count(img, IsBlue), c.boxes * boxes, 0.1 * boxes) << int(c.detail);
        EXPECT_NEAR(Count(img, IsReddish), c.tiles * tiles, 0.1 * tiles) << int(c.detail);
    }
    EXPECT_EQ(fErrors, "");
}

// A baseboard over the whole view, a track across it at y = -250..-270:
// red rails of 10-unit segments above blue ties of 15 x 40 units every 40.
TCompiledScene TrackOnBaseboard() {
    GL gl;
    SetGLColor(gl, 0x00FF00);
    Quad(gl, 0, 0, 1000, -500);
    SetGLColor(gl, 0xFF0000);
    for (int i = 0; i < 20; ++i) {
        gl.Begin(GL::QUADS);
        const double l = 100 + 40 * i, r = l + 15;
        for (const auto& [x, y] : {std::pair{l, -280.0}, {r, -280.0}, {r, -240.0}, {l, -240.0}}) gl.Vertex(x, y, 0.5);
        gl.End();
    }
    SetGLColor(gl, 0x0000FF);
    gl.Begin(GL::LINES);
    for (double y : {-250.0, -270.0})
        for (int i = 0; i < 80; ++i) {
            gl.Vertex(100 + 10 * i, y, 1);
            gl.Vertex(110 + 10 * i, y, 1);
        }
    gl.End();
    return CompileScene(gl.List());
}

TEST_F(RenderTest, CoarseFramesKeepTheTrackAndLeaveOutTheTies) {
    // A budget for the baseboard's faces alone: the ties go, the rails,
    // each segment smaller than a tie, stay.
    fRenderer->SetScene(TrackOnBaseboard(), 6);
    ASSERT_TRUE(fRenderer->HasCoarseDetail());
    const QImage full = RenderQImage(*fRenderer, Overview(TSceneDetail::Full));
    const QImage coarse = RenderQImage(*fRenderer, Overview(TSceneDetail::Coarse));
    for (int x : {30, 100, 170}) {  // along the track, from end to end
        for (const QImage* img : {&full, &coarse}) {
            EXPECT_TRUE(AnyNear(*img, x, 50, 1, IsReddish)) << x;
            EXPECT_TRUE(AnyNear(*img, x, 54, 1, IsReddish)) << x;
        }
    }
    EXPECT_TRUE(IsBlue(full.pixel(21, 52)));  // the first tie, between the rails
    EXPECT_TRUE(IsGreen(coarse.pixel(21, 52)));
    EXPECT_TRUE(IsGreen(coarse.pixel(100, 20)));
    EXPECT_EQ(fErrors, "");
}

TEST_F(RenderTest, CoarseFramesDrawCurvesBeyondTheLineBudgetInLongerChords) {
    // A circle of 40 pixels radius in 64 segments (128 vertices) and a lone
    // segment; a budget of 18 line vertices joins eight segments at a time
    // (130 / 18, up to a power of two): the circle becomes an octagon, 3
    // pixels inside the circle between its corners, and the lone segment
    // stays whole.
    GL gl;
    SetGLColor(gl, 0xFF0000);
    Circle(gl, 500, -250, 200);
    gl.Begin(GL::LINES);
    gl.Vertex(20, -50, 0);
    gl.Vertex(20, -450, 0);
    gl.End();
    const TGLList recording = gl.TakeList();
    fRenderer->SetScene(CompileScene(recording), kCoarseSceneVertices, 18);
    ASSERT_TRUE(fRenderer->HasCoarseDetail());
    const QImage full = RenderQImage(*fRenderer, Overview(TSceneDetail::Full));
    const QImage coarse = RenderQImage(*fRenderer, Overview(TSceneDetail::Coarse));
    for (const QImage* img : {&full, &coarse}) {
        EXPECT_TRUE(AnyNear(*img, 140, 50, 1, IsBlue));  // a corner of the octagon
        EXPECT_TRUE(AnyNear(*img, 4, 20, 1, IsBlue));    // the lone segment, at both ends
        EXPECT_TRUE(AnyNear(*img, 4, 80, 1, IsBlue));
    }
    // 22.5 degrees round: on the circle, and on the octagon's side.
    EXPECT_TRUE(AnyNear(full, 137, 35, 1, IsBlue));
    EXPECT_FALSE(AnyNear(coarse, 137, 35, 1, IsBlue));
    EXPECT_TRUE(AnyNear(coarse, 134, 36, 1, IsBlue));
    // With 9 the circle's chords (a square, 8 vertices) and the lone
    // segment are over the budget: the longest, the lone segment, stays.
    fRenderer->SetScene(CompileScene(recording), kCoarseSceneVertices, 9);
    const QImage sparse = RenderQImage(*fRenderer, Overview(TSceneDetail::Coarse));
    EXPECT_TRUE(AnyNear(sparse, 4, 20, 1, IsBlue));
    EXPECT_FALSE(AnyNear(sparse, 140, 50, 3, IsBlue));
    EXPECT_EQ(fErrors, "");
}

TEST_F(RenderTest, AScenePassedWholeIsFreedAsItIsUploaded) {
    // With a label, whose text goes into the atlas.
    const auto labelled = [] {
        TCompiledScene scene = Scene();
        TSceneText label{{500, -100, 0}, {0, 1, 0}, {0, 0, 0, 255}, {}, "Bf"};
        label.Font.lfHeight = 14;
        scene.Texts.push_back(label);
        return scene;
    };
    fRenderer->SetScene(labelled());
    const QImage kept = RenderQImage(*fRenderer, Overview(TSceneDetail::Full));
    TCompiledScene scene = labelled();
    fRenderer->SetScene(std::move(scene));
    for (const TTriangleBatch& b : scene.Triangles) {
        EXPECT_EQ(b.Vertices.capacity(), 0u);
        EXPECT_EQ(b.Indices.capacity(), 0u);
    }
    for (const TLineBatch& b : scene.Lines) EXPECT_EQ(b.Vertices.capacity(), 0u);
    EXPECT_EQ(scene.Texts.capacity(), 0u);
    EXPECT_EQ(RenderQImage(*fRenderer, Overview(TSceneDetail::Full)), kept);
    EXPECT_EQ(fErrors, "");
}

TEST_F(RenderTest, EveryOutlinedBatchHidesItsOwnSplitDiagonals) {
    GL gl;
    SetGLColor(gl, 0);
    gl.PolygonMode(GL::FRONT_AND_BACK, GL::LINE);
    // A filled batch, then a triangle outlined in width 1, then a quad
    // outlined in width 3: the quad's flags lie after the triangle's.
    gl.PolygonMode(GL::BACK, GL::FILL);
    gl.Begin(GL::TRIANGLES);
    gl.Vertex(0, -500, 0);
    gl.Vertex(10, -500, 0);
    gl.Vertex(0, -490, 0);
    gl.End();
    gl.PolygonMode(GL::FRONT_AND_BACK, GL::LINE);
    gl.Begin(GL::TRIANGLES);
    gl.Vertex(20, -480, 0);
    gl.Vertex(60, -480, 0);
    gl.Vertex(20, -440, 0);
    gl.End();
    gl.LineWidth(3);
    Quad(gl, 500, -100, 900, -400);
    fRenderer->SetScene(CompileScene(gl.List()));
    const QImage img = RenderQImage(*fRenderer, Overview(TSceneDetail::Full));
    EXPECT_TRUE(AnyNear(img, 100, 50, 1, IsBlackish));  // left edge of the quad
    EXPECT_TRUE(AnyNear(img, 140, 20, 1, IsBlackish));  // its top edge
    EXPECT_TRUE(IsWhite(img.pixel(140, 50)));           // no diagonal through its middle
    EXPECT_EQ(fErrors, "");
}

}  // namespace
}  // namespace tk3d::test
