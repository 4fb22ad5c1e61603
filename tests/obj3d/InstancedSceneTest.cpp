// A list called again with the same state becomes an instance of a shape
// compiled once: expanded, the scene must hold what flattening every call
// gives, and lists whose drawing depends on more than their state must
// still be flattened.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "obj3d/CompiledScene.h"
#include "obj3d/GLTools.h"
#include "obj3d/LineStrips.h"
#include "support/ExpandedScene.h"
#include "support/SameScene.h"

namespace tk3d {
namespace {

using TRecord = std::function<void(GL&)>;

std::shared_ptr<const TGLList> ListOf(const TRecord& record) {
    GL gl;
    record(gl);
    return std::make_shared<const TGLList>(gl.TakeList());
}

// A quad and its outline, in the colour current at the call.
void DrawTile(GL& g) {
    g.Begin(GL::QUADS);
    for (auto [x, y] : {std::pair{0, 0}, {10, 0}, {10, 5}, {0, 5}}) g.Vertex(x, y, 1);
    g.End();
    g.Begin(GL::LINE_LOOP);
    for (auto [x, y] : {std::pair{0, 0}, {10, 0}, {10, 5}, {0, 5}}) g.Vertex(x, y, 2);
    g.End();
}

std::shared_ptr<const TGLList> Tile() { return ListOf(DrawTile); }

// Triangles (three corners) and segments (two ends) as sorted lists of
// rounded coordinates and colours: the same geometry compiled either way.
using TElement = std::vector<std::tuple<long, long, long, int, int, int, int>>;
struct TGeometry {
    std::vector<TElement> Triangles, Segments;
    bool operator==(const TGeometry&) const = default;
};

TGeometry GeometryOf(const TCompiledScene& compiled) {
    const TCompiledScene scene = tk3dw::ExpandInstances(compiled);
    auto corner = [](const float* p, const uint8_t* c) {
        return std::tuple{std::lround(p[0] * 1000), std::lround(p[1] * 1000), std::lround(p[2] * 1000), int(c[0]),
                          int(c[1]), int(c[2]), int(c[3])};
    };
    TGeometry g;
    for (const TTriangleBatch& b : scene.Triangles)
        for (size_t i = 0; i + 2 < b.CornerCount(); i += 3) {
            TElement t;
            for (size_t k = i; k < i + 3; ++k) {
                const TTriangleVertex v = b.Corner(k);
                t.push_back(corner(v.Pos, v.Color));
            }
            g.Triangles.push_back(t);
        }
    for (const TLineBatch& b : scene.Lines) {
        const std::vector<TSceneVertex> v = SegmentsOf(b).Vertices;
        for (size_t i = 0; i + 1 < v.size(); i += 2)
            g.Segments.push_back({corner(v[i].Pos, v[i].Color), corner(v[i + 1].Pos, v[i + 1].Color)});
    }
    std::sort(g.Triangles.begin(), g.Triangles.end());
    std::sort(g.Segments.begin(), g.Segments.end());
    return g;
}

TCompiledScene Compile(const TRecord& record, TInstancing instancing, size_t budget = kMaxSceneBytes) {
    GL gl;
    record(gl);
    TSceneCompiler compiler(budget, instancing);
    compiler.Add(gl.List());
    return compiler.Finish();
}

TEST(InstancedScene, RecurringListsBecomeInstancesThatExpandToTheFlatScene) {
    const auto tile = Tile();
    // The tile is called inside a list of its own as well.
    const auto pair = ListOf([&](GL& g) {
        g.CallList(tile);
        g.Translated(0, 20, 0);
        g.CallList(tile);
    });
    const TRecord record = [&](GL& gl) {
        SetGLColor(gl, 0x0000FF);
        const double places[][5] = {{100, 0, 0, 30, 1}, {0, 200, 5, 0, 2}, {-50, -50, 0, 90, 1}};
        for (const auto& p : places) {
            gl.PushMatrix();
            gl.Translated(p[0], p[1], p[2]);
            gl.Rotated(p[3], 0, 0, 1);
            gl.Scaled(p[4], p[4], p[4]);
            gl.CallList(tile);
            gl.PopMatrix();
        }
        SetGLColor(gl, 0x00FF00);
        for (int i = 0; i < 3; ++i) {
            gl.PushMatrix();
            gl.Translated(300 + 40 * i, 0, 0);
            gl.CallList(pair);
            gl.PopMatrix();
        }
    };
    const TCompiledScene flat = Compile(record, TInstancing::Off);
    const TCompiledScene instanced = Compile(record, TInstancing::Shapes);
    EXPECT_TRUE(flat.Shapes.empty());
    // One shape per list and colour, the first call of each flattened:
    // the blue tile, the green tile (its second call is within the first
    // pair, flattened) and the green pair.
    ASSERT_EQ(instanced.Shapes.size(), 3u);
    EXPECT_EQ(instanced.InstanceCount(), 2 + 1 + 2);
    EXPECT_EQ(instanced.TriangleCount(), flat.TriangleCount());
    EXPECT_EQ(instanced.LineCount(), flat.LineCount());
    EXPECT_EQ(GeometryOf(instanced), GeometryOf(flat));
    // The box holds every instance.
    EXPECT_LE(instanced.Box.Min.X, flat.Box.Min.X + 1e-3);
    EXPECT_LE(instanced.Box.Min.Y, flat.Box.Min.Y + 1e-3);
    EXPECT_GE(instanced.Box.Max.X, flat.Box.Max.X - 1e-3);
    EXPECT_GE(instanced.Box.Max.Y, flat.Box.Max.Y - 1e-3);
    EXPECT_GE(instanced.Box.Max.Z, flat.Box.Max.Z - 1e-3);
}

TEST(InstancedScene, TheListsLastStateAndNetTransformCarryOn) {
    // The list sets its colour and moves the matrix on without a push: what
    // is drawn after each call sees both, as when it is flattened.
    const auto step = ListOf([](GL& g) {
        SetGLColor(g, 0x0000FF);  // red
        g.Begin(GL::TRIANGLES);
        g.Vertex(0, 0, 0);
        g.Vertex(4, 0, 0);
        g.Vertex(0, 4, 0);
        g.End();
        g.Translated(10, 0, 0);
    });
    const TRecord record = [&](GL& gl) {
        for (int i = 0; i < 4; ++i) {
            SetGLColor(gl, 0x00FF00);
            gl.CallList(step);
            gl.Begin(GL::LINES);
            gl.Vertex(0, 0, 0);
            gl.Vertex(0, 9, 0);
            gl.End();
        }
    };
    const TCompiledScene instanced = Compile(record, TInstancing::Shapes);
    EXPECT_EQ(instanced.InstanceCount(), 3);
    EXPECT_EQ(GeometryOf(instanced), GeometryOf(Compile(record, TInstancing::Off)));
    // The segment after the last call stands at x = 40 in the list's red.
    const std::vector<TSceneVertex> lines = SegmentsOf(instanced.Lines.at(0)).Vertices;
    EXPECT_FLOAT_EQ(lines.back().Pos[0], 40);
    EXPECT_EQ(lines.back().Color[0], 255);
}

TEST(InstancedScene, ListsThatDependOnMoreThanTheirStateAreFlattened) {
    struct Case {
        const char* name;
        TRecord list;    // drawn after the tile
        TRecord before;  // at each call
    };
    auto image = [] {
        TGLImage i;
        i.Width = i.Height = 1;
        i.Rgb = {1, 2, 3};
        return i;
    };
    const Case cases[] = {
        {"pops its caller's matrix", [](GL& g) { g.PopMatrix(); }, [](GL& g) { g.PushMatrix(); }},
        {"binds a texture",
         [&](GL& g) {
             g.BindTexture(g.GenTexture());
             g.TexImage2D(image());
         },
         {}},
        {"draws a raster text", [](GL& g) { g.RasterText({0, 0, 0}, TLogFontW{}, "A", 1); }, {}},
        {"is called with a texture bound",
         {},
         [&](GL& g) {
             g.BindTexture(7);
             g.Enable(GL::TEXTURE_2D);
         }},
        {"is called under a projective matrix",
         {},
         [](GL& g) {
             TMatrix4 m;
             m(3, 0) = 0.001;
             g.MultMatrix(m);
         }},
        {"would overflow the matrix stack",
         [](GL& g) {
             for (int i = 0; i < 4; ++i) g.PushMatrix();
             for (int i = 0; i < 4; ++i) g.PopMatrix();
         },
         [](GL& g) {
             for (int i = 0; i < 14; ++i) g.PushMatrix();
         }},
    };
    for (const Case& c : cases) {
        const auto list = ListOf([&](GL& g) {
            DrawTile(g);
            if (c.list) c.list(g);
        });
        const TRecord record = [&](GL& gl) {
            for (int i = 0; i < 3; ++i) {
                if (c.before) c.before(gl);
                gl.Translated(20, 0, 0);
                gl.CallList(list);
            }
        };
        const TCompiledScene flat = Compile(record, TInstancing::Off);
        const TCompiledScene instanced = Compile(record, TInstancing::Shapes);
        EXPECT_TRUE(instanced.Shapes.empty()) << c.name;
        ASSERT_EQ(instanced.Triangles.size(), flat.Triangles.size()) << c.name;
        for (size_t b = 0; b < flat.Triangles.size(); ++b)
            for (size_t i = 0; i < flat.Triangles[b].CornerCount(); ++i)
                EXPECT_EQ(0, std::memcmp(instanced.Triangles[b].Corner(i).Pos, flat.Triangles[b].Corner(i).Pos,
                                         sizeof(float[3])))
                    << c.name;
        EXPECT_EQ(GeometryOf(instanced), GeometryOf(flat)) << c.name;
    }
}

TEST(InstancedScene, ListsPlacedByAMatrixOfTheirOwnCompileAsTheirFourCallsDo) {
    // A track places each tie by push, multiply, call, pop, which the
    // compiler takes in one step. A normal before the pop (ignored by the
    // compiler) keeps the four calls apart: the scene must be the same to
    // the bit, instanced or flattened.
    struct Case {
        const char* name;
        TRecord list;    // drawn after the tile
        TRecord before;  // at each placement
    };
    const Case cases[] = {
        {"plain", {}, {}},
        {"moves the matrix on", [](GL& g) { g.Translated(0, 0, 7); }, {}},
        {"leaves its colour", [](GL& g) { SetGLColor(g, 0x0000FF); }, {}},
        {"pops its caller's matrix", [](GL& g) { g.PopMatrix(); }, {}},
        {"placed on a full matrix stack", {}, [](GL& g) {
             for (int i = 0; i < 40; ++i) g.PushMatrix();
         }},
        {"placed between Begin and End", {}, [](GL& g) { g.Begin(GL::TRIANGLES); }},
        {"placed under a projective matrix", {}, [](GL& g) {
             TMatrix4 m;
             m(3, 1) = 0.001;
             g.MultMatrix(m);
         }},
    };
    for (const Case& c : cases) {
        const auto list = ListOf([&](GL& g) {
            DrawTile(g);
            if (c.list) c.list(g);
        });
        const auto record = [&](bool apart) {
            return [&, apart](GL& gl) {
                for (int i = 0; i < 4; ++i) {
                    if (c.before) c.before(gl);
                    TMatrix4 m = TMatrix4::Rotation(30 * i, 0, 0, 1);
                    m(0, 3) = 25.5 * i, m(1, 3) = -3, m(2, 3) = 0.25;
                    gl.PushMatrix();
                    gl.MultMatrix(m);
                    gl.CallList(list);
                    if (apart) gl.Normal(0, 0, 1);
                    gl.PopMatrix();
                    gl.Begin(GL::LINES);
                    gl.Vertex(0, 0, 0);
                    gl.Vertex(1, 1, 1);
                    gl.End();
                }
            };
        };
        for (TInstancing instancing : {TInstancing::Off, TInstancing::Shapes}) {
            const TCompiledScene placed = Compile(record(false), instancing);
            const TCompiledScene apart = Compile(record(true), instancing);
            EXPECT_TRUE(tk3dw::SameScene(placed, apart)) << c.name;
            ASSERT_EQ(placed.Shapes.size(), apart.Shapes.size()) << c.name;
            for (size_t i = 0; i < placed.Shapes.size(); ++i)
                EXPECT_TRUE(tk3dw::SameBytes(placed.Shapes[i].Instances, apart.Shapes[i].Instances)) << c.name;
        }
    }
    // The plain tile's calls after the first are instances.
    const auto tile = Tile();
    const TCompiledScene ties = Compile(
        [&](GL& gl) {
            for (int i = 0; i < 5; ++i) {
                gl.PushMatrix();
                gl.MultMatrix(TMatrix4::Translation(i, 0, 0));
                gl.CallList(tile);
                gl.PopMatrix();
            }
        },
        TInstancing::Shapes);
    EXPECT_EQ(ties.InstanceCount(), 4);
}

TEST(InstancedScene, InstancesCountAgainstTheSceneBudget) {
    // A shape of 2,000 triangles called 10,000 times would flatten to
    // hundreds of megabytes; its instances take about half a megabyte.
    const auto fan = ListOf([](GL& g) {
        g.Begin(GL::TRIANGLE_FAN);
        g.Vertex(0, 0, 0);
        for (int i = 0; i <= 2000; ++i) g.Vertex(std::cos(i * 0.003), std::sin(i * 0.003), 0);
        g.End();
    });
    const TRecord record = [&](GL& gl) {
        for (int i = 0; i < 10000; ++i) {
            gl.Translated(3, 0, 0);
            gl.CallList(fan);
        }
    };
    const TCompiledScene instanced = Compile(record, TInstancing::Shapes);
    EXPECT_FALSE(instanced.Truncated);
    EXPECT_EQ(instanced.InstanceCount(), 9999);
    EXPECT_LT(instanced.VertexBytes(), 1 << 20);
    // A budget smaller than that stops the scene there.
    const TCompiledScene limited = Compile(record, TInstancing::Shapes, 200000);
    EXPECT_TRUE(limited.Truncated);
    EXPECT_LE(limited.VertexBytes(), 200000);
    EXPECT_GT(limited.InstanceCount(), 0);
}

}  // namespace
}  // namespace tk3d
