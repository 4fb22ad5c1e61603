// Thin lines of both sides that run between the vertices of a face batch
// are taken by it: each segment drawn exactly once, through the face
// batch's vertices or the line batch's tables, with its ends bit for bit;
// a segment whose ends lie in two batches, off the faces, or in a batch
// that 16-bit indices do not reach stays in the tables, and so do lines of
// several colours, wide ones and outlines of one side.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "obj3d/CompiledScene.h"
#include "obj3d/FaceLines.h"
#include "obj3d/GL.h"
#include "obj3d/LineStrips.h"
#include "obj3d/LineTables.h"

namespace tk3d {
namespace {

using TPosition = std::array<uint32_t, 3>;
using TSegment = std::array<TPosition, 2>;

TPosition Bits(const TSceneVertex& v) {
    TPosition p;
    std::memcpy(p.data(), v.Pos, sizeof v.Pos);
    return p;
}

// A quad of faces with its corners at whole units.
void Quad(GL& g, double x, double y, double size = 1) {
    g.Begin(GL::QUADS);
    for (auto [dx, dy] : {std::pair{0.0, 0.0}, {size, 0.0}, {size, size}, {0.0, size}}) g.Vertex(x + dx, y + dy, 0);
    g.End();
}

void Strip(GL& g, std::initializer_list<std::pair<double, double>> points) {
    g.Begin(GL::LINE_STRIP);
    for (auto [x, y] : points) g.Vertex(x, y, 0);
    g.End();
}

// What the scene's line batches draw: each segment through the faces that
// took it, and the rest from their tables.
struct TDrawn {
    std::vector<TSegment> OnFaces, InTables, Expected;
    size_t InStrips = 0;  // of OnFaces
    int64_t PairBytes = 0;
};

TDrawn Draw(const TCompiledScene& s) {
    TDrawn d;
    TFaceLineFinder finder(s.Lines);
    for (const TTriangleBatch& t : s.Triangles)
        for (const TFaceLines& f : finder.Take(t)) {
            EXPECT_LT(f.Line, s.Lines.size());
            EXPECT_EQ(f.Pairs.size() % 2, 0u);
            d.PairBytes += int64_t((f.Pairs.size() + f.Strips.size()) * sizeof(uint16_t));
            const auto segment = [&](uint16_t a, uint16_t b) {
                EXPECT_LT(a, t.Vertices.size());
                EXPECT_LT(b, t.Vertices.size());
                d.OnFaces.push_back({Bits(t.Vertices[a]), Bits(t.Vertices[b])});
            };
            for (size_t k = 0; k + 1 < f.Pairs.size(); k += 2) segment(f.Pairs[k], f.Pairs[k + 1]);
            // Strips of three segments at least, no restart at either end.
            size_t run = 0;
            for (size_t k = 0; k < f.Strips.size(); ++k) {
                const bool restart = f.Strips[k] == kStripRestart;
                EXPECT_FALSE(restart && (k == 0 || k + 1 == f.Strips.size())) << k;
                if (restart || k + 1 == f.Strips.size()) EXPECT_GE(run + !restart, 4u) << k;
                run = restart ? 0 : run + 1;
                if (restart || k == 0 || f.Strips[k - 1] == kStripRestart) continue;
                segment(f.Strips[k - 1], f.Strips[k]);
                ++d.InStrips;
            }
        }
    for (size_t i = 0; i < s.Lines.size(); ++i) {
        const TLineBatch& b = s.Lines[i];
        TLineTables tables;
        tables.Add(b, 0, int64_t(b.Vertices.size()), finder.Taken(i));
        for (const TLineWindow& w : tables.Windows)
            for (int64_t j = w.FirstIndex; j < w.FirstIndex + w.IndexCount; j += 2) {
                const auto at = [&](int64_t k) { return tables.Vertices[size_t(w.FirstVertex + tables.Indices[size_t(k)])]; };
                if (!b.OneSided()) d.InTables.push_back({Bits(at(j)), Bits(at(j + 1))});
            }
        const TLineSegments all = SegmentsOf(b);
        if (!b.OneSided())
            for (size_t k = 0; k + 1 < all.Vertices.size(); k += 2)
                d.Expected.push_back({Bits(all.Vertices[k]), Bits(all.Vertices[k + 1])});
    }
    return d;
}

TEST(FaceLines, FaceBatchesTakeTheSegmentsThatRunBetweenTheirVertices) {
    struct TCase {
        const char* Name;
        std::function<void(GL&)> Record;
        size_t OnFaces;  // segments drawn through faces
        size_t InStrips;
    };
    const auto grid = [](GL& g, double x0, int n) {
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) Quad(g, x0 + x, y);
    };
    const auto rows = [](GL& g, double x0, int n) {
        for (int y = 0; y <= n; ++y) {
            g.Begin(GL::LINE_STRIP);
            for (int x = 0; x <= n; ++x) g.Vertex(x0 + x, y, 0);
            g.End();
        }
    };
    const TCase cases[] = {
        {"edges after their faces", [&](GL& g) { grid(g, 0, 4), rows(g, 0, 4); }, 20, 20},
        {"edges before their faces", [&](GL& g) { rows(g, 0, 4), grid(g, 0, 4); }, 20, 20},
        {"a strip partly off the faces",
         [&](GL& g) {
             grid(g, 0, 4);
             Strip(g, {{0, 0}, {1, 0}, {1.5, 0.5}, {2, 0}, {3, 0}});
         },
         2, 0},
        {"a strip across two face batches",
         [&](GL& g) {
             grid(g, 0, 2);
             g.Enable(GL::CULL_FACE);
             grid(g, 3, 2);
             g.Disable(GL::CULL_FACE);
             Strip(g, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}});
         },
         4, 0},
        {"objects beyond the vertices of one batch",
         [&](GL& g) {
             // Quads of their own (no vertex shared) fill a batch and go on
             // in the next; each with its lower edge.
             for (int k = 0; k < 17000; ++k) {
                 Quad(g, 2 * k, 0);
                 Strip(g, {{2.0 * k, 0}, {2.0 * k + 1, 0}});
             }
         },
         17000, 0},
        {"a strip of faces beyond 16-bit indices",
         [&](GL& g) {
             g.Begin(GL::TRIANGLE_STRIP);
             for (int k = 0; k < 35000; ++k) g.Vertex(k, 0, 0), g.Vertex(k, 1, 0);
             g.End();
             Strip(g, {{0, 0}, {1, 0}, {2, 0}});
         },
         0, 0},
        {"lines of two colours",
         [&](GL& g) {
             grid(g, 0, 2);
             Strip(g, {{0, 0}, {1, 0}});
             g.Color(1, 0, 0);
             Strip(g, {{0, 1}, {1, 1}});
         },
         0, 0},
        {"wide lines",
         [&](GL& g) {
             grid(g, 0, 2);
             g.LineWidth(3);
             rows(g, 0, 2);
         },
         0, 0},
        {"outlines of one side on filled faces",
         [&](GL& g) {
             grid(g, 0, 2);
             g.Enable(GL::CULL_FACE);
             g.PolygonMode(GL::FRONT_AND_BACK, GL::LINE);
             grid(g, 0, 2);
         },
         0, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        GL g;
        c.Record(g);
        const TCompiledScene s = CompileScene(g.TakeList());
        TDrawn d = Draw(s);
        EXPECT_EQ(d.OnFaces.size(), c.OnFaces);
        EXPECT_EQ(d.InStrips, c.InStrips);
        // Every segment once, one way or the other.
        std::vector<TSegment> drawn = d.OnFaces;
        drawn.insert(drawn.end(), d.InTables.begin(), d.InTables.end());
        std::sort(drawn.begin(), drawn.end());
        std::sort(d.Expected.begin(), d.Expected.end());
        EXPECT_EQ(drawn, d.Expected);
        // The memory counted is what is made.
        const TFaceLineBytes bytes = FaceLineBytes(s.Triangles, s.Lines);
        EXPECT_EQ(bytes.OnFaces, d.PairBytes);
        int64_t lines = 0;
        for (int64_t b : bytes.Lines) lines += b;
        int64_t tables = 0;
        for (const TLineBatch& b : s.Lines) tables += b.UploadedBytes();
        if (c.OnFaces > 0) {
            EXPECT_LT(lines, tables);
        } else {
            EXPECT_EQ(lines, tables);
        }
    }
}

TEST(FaceLines, SpansBeyondTheirBatchesTakeNothingThere) {
    // Spans a hand-made scene names freely: line batches that do not exist,
    // ranges past their vertices.
    GL g;
    Quad(g, 0, 0);
    Strip(g, {{0, 0}, {1, 0}, {1, 1}});
    TCompiledScene s = CompileScene(g.TakeList());
    ASSERT_EQ(s.Triangles.size(), 1u);
    ASSERT_EQ(s.Lines.size(), 1u);
    s.Triangles[0].LineSpans = {{7, 0, 100}, {0, 2, 1}, {0, 1, 1u << 31}, {0, 0, 1u << 31}};
    const TDrawn d = Draw(s);
    EXPECT_EQ(d.OnFaces.size(), 2u);
    EXPECT_TRUE(d.InTables.empty());
}

}  // namespace
}  // namespace tk3d
