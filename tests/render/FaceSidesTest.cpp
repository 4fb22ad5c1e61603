// Faces filled in front and outlined behind (terrain) are drawn with the
// unseen side culled when a frame sees all of them from one side: the side
// must be told right for any view, and the picture must be the one the
// faces give with both sides drawn.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <QImage>
#include <cmath>

#include "FaceSides.h"
#include "RenderFixture.h"
#include "obj3d/GLTools.h"

namespace tk3d::test {
namespace {

// A 6 x 6 height field over (0, 0)..(600, -600), counter-clockwise from
// above, with a hill of the given steepness in its middle.
void HeightField(GL& gl, double steepness) {
    auto z = [&](int i, int j) { return (i == 3 && j == 3) ? steepness * 100 : 5.0 * ((i + j) % 2); };
    gl.Begin(GL::TRIANGLES);
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j) {
            auto v = [&](int di, int dj) { gl.Vertex(100.0 * (i + di), -100.0 * (j + dj), z(i + di, j + dj)); };
            v(0, 0), v(0, 1), v(1, 1);
            v(0, 0), v(1, 1), v(1, 0);
        }
    gl.End();
}

TCompiledScene Scene(uint32_t frontMode, uint32_t backMode, double steepness) {
    GL gl;
    SetGLColor(gl, 0x00A000);
    gl.PolygonMode(GL::FRONT, frontMode);
    gl.PolygonMode(GL::BACK, backMode);
    HeightField(gl, steepness);
    return CompileScene(gl.List());
}

// The side GL sees of each triangle, from its corners' window coordinates.
struct TSeen {
    bool Front = false, Back = false;
};
TSeen SeenSides(const TTriangleBatch& b, const TMatrix4& clip) {
    TSeen seen;
    for (size_t i = 0; i + 2 < b.Indices.size(); i += 3) {
        double x[3], y[3];
        for (size_t k = 0; k < 3; ++k) {
            const float* p = b.Vertices[b.Indices[i + k]].Pos;
            const auto h = clip.TransformHomogeneous({p[0], p[1], p[2]});
            x[k] = h[0] / h[3];
            y[k] = h[1] / h[3];
        }
        const double area = (x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]);
        (area > 0 ? seen.Front : seen.Back) = true;
    }
    return seen;
}

TEST(FaceSides, UnseenSideAgreesWithTheWindowAreasOfAnyView) {
    const TCompiledScene scene = Scene(GL::FILL, GL::LINE, 3);
    ASSERT_EQ(scene.Triangles.size(), 1u);
    const TTriangleBatch& b = scene.Triangles[0];
    ASSERT_TRUE(SidesDiffer(b.State));
    const TFacePlanes planes(b);
    const TMatrix4 ortho = TMatrix4::Ortho(-1000, 1000, -1000, 1000, -5000, 5000);
    // A perspective view from (300, -300, 2000) too, with the eye at a
    // finite point.
    TMatrix4 frustum;
    frustum.m = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, -1.01, -1, 0, 0, -20, 0};
    int front = 0, back = 0, mixed = 0;
    for (int n = 0; n < 2 * 24 * 24; ++n) {
        const TMatrix4 turn =
            TMatrix4::Rotation(15 * (n / 2 % 24), 1, 0, 0) * TMatrix4::Rotation(15 * (n / 48) + 7, 0, 1, 0);
        const TMatrix4 clip = n % 2 ? ortho * turn
                                    : frustum * TMatrix4::Translation(0, 0, -2000) * turn *
                                          TMatrix4::Translation(-300, 300, 0);
        const TSeen seen = SeenSides(b, clip);
        const uint32_t unseen = planes.UnseenSide(clip);
        if (unseen == GL_BACK) {
            EXPECT_FALSE(seen.Back) << n;
            ++front;
        } else if (unseen == GL_FRONT) {
            EXPECT_FALSE(seen.Front) << n;
            ++back;
        } else {
            ++mixed;
        }
    }
    // Each answer occurs.
    EXPECT_GT(front, 10);
    EXPECT_GT(back, 10);
    EXPECT_GT(mixed, 10);
}

TEST(FaceSides, DegenerateTrianglesLeaveTheSideOpen) {
    TTriangleBatch b;
    for (float x : {0.f, 1.f, 2.f}) b.Vertices.push_back({{x, x, 0}, {0, 0, 0, 255}});
    b.Indices = {0, 1, 2};
    EXPECT_EQ(TFacePlanes(b).UnseenSide(TMatrix4::Ortho(-5, 5, -5, 5, -5, 5)), 0u);
}

using FaceSidesRender = RenderTest;

TEST_F(FaceSidesRender, OneSidedViewsDrawWhatBothSidesWouldDraw) {
    // From above every face shows its filled front, from below its outlined
    // back; the steep hill at 40 degrees shows some of both.
    struct TCase {
        double RotX;
        double Steepness;
        uint32_t Same;  // the mode both sides may take without changing the picture, 0: none
    };
    for (const TCase& c : {TCase{0, 1, GL::FILL}, TCase{180, 1, GL::LINE}, TCase{300, 1, GL::FILL},
                           TCase{40, 8, 0}}) {
        SCOPED_TRACE(c.RotX);
        const TFrameSetup f = FrameOver({-50, 50, 650, -650}, 160, 160, 800, c.RotX);
        fRenderer->SetScene(Scene(GL::FILL, GL::LINE, c.Steepness));
        const QImage sided = RenderQImage(*fRenderer, f);
        EXPECT_FALSE(NonWhiteBox(sided).Empty());
        if (c.Same) {
            fRenderer->SetScene(Scene(c.Same, c.Same, c.Steepness));
            EXPECT_EQ(Differing(sided, RenderQImage(*fRenderer, f)), 0);
        }
    }
    EXPECT_EQ(fErrors, "");
}

}  // namespace
}  // namespace tk3d::test
