// Modules: the stored form of every version, the walls, the outline and
// its terrain, and the conversion of old documents into modules.
#include <gtest/gtest.h>

#include <cmath>

#include "WriteModules.h"
#include "layoutfile/Errors.h"
#include "layoutfile/GlobalState.h"
#include "layoutfile/LoadLayout.h"
#include "layoutfile/RailList.h"
#include "obj3d/GL.h"
#include "tracks/Module.h"
#include "obj3d/T3DLinie.h"

namespace tk3d {
namespace {

class ModuleTest : public testing::Test {
protected:
    void TearDown() override { ResetGlobalState(); }

    // Turns the writer-side document into file bytes and reads them back with the real loader, so
    // every test goes through the same reader that real files use.
    std::unique_ptr<TRailList> Load(const tk3dw::WDocument& d) {
        return LoadLayoutFromMemory(tk3dw::LayoutFile(d), "module.tkl");
    }
    // Collects only the items that are modules, in document order, and skips every other object;
    // the pointers stay owned by doc and are valid only while doc lives.
    static std::vector<TRailModule*> Modules(const TRailList& doc) {
        std::vector<TRailModule*> out;
        for (int i = 0; i < doc.Count(); ++i)
            if (auto* m = dynamic_cast<TRailModule*>(doc.Items(i))) out.push_back(m);
        return out;
    }
    // The outline comes back closed, with its first point repeated at the end, so a four-cornered
    // board yields five points; the tests pop or keep that last point on purpose.
    static std::vector<TPoint> Corners(TRailModule& m) { return m.LayoutOutline().Items(); }
};

TEST_F(ModuleTest, RectModuleOfTheExample) {
    TRailList doc;
    // After doc and the bool come the colour, layer 4 and the corner values; the resulting outline
    // runs (0,0) to (1000,0) to (1000,-600) to (0,-600) and back to the start.
    TRailModule& m = TRailModule::NewRectModule(doc, true, 0x00336699, 4, 0, 1000, -600);
    EXPECT_EQ(doc.Count(), 1);
    EXPECT_EQ(m.ObjectKind(), okModule);
    EXPECT_EQ(m.Outline().Items(), (std::vector<TPoint>{{0, 0}, {1000, 0}, {1000, -600}, {0, -600}, {0, 0}}));
    EXPECT_TRUE(GlobalSettings.VisibleLayers().Contains(4));
    // Four walls of six faces, 10 mm thick, from the board down to -100.
    ASSERT_EQ(m.Shapes.Count(), 24u);
    // Shapes hold the faces newest first: item 0 belongs to the wall of the last edge, and item 23
    // belongs to the first edge.
    const T3DLinie& firstFaceOfLastWall = m.Shapes.Item(0);
    EXPECT_EQ(firstFaceOfLastWall.Mode, 9);
    EXPECT_EQ(firstFaceOfLastWall.CullMode, 2);
    EXPECT_EQ(firstFaceOfLastWall.FillMode, 0);
    ASSERT_EQ(firstFaceOfLastWall.Vertices.size(), 4u);
    // Only the first vertex of a face carries the colour. The other vertices have none of their
    // own, so wall colour is always read from vertex 0, as RebuiltWallsTakeTheFirstOwnColour
    // relies on.
    EXPECT_TRUE(HasOwnColor(firstFaceOfLastWall.Vertices[0]));
    EXPECT_FALSE(HasOwnColor(firstFaceOfLastWall.Vertices[1]));
    EXPECT_EQ(firstFaceOfLastWall.Vertices[0].Color, 0x00336699u);
    int32_t top = 0, bottom = 0;
    m.Shapes.GetZRange(0, top, bottom);
    EXPECT_EQ(top, 0);
    EXPECT_EQ(bottom, -100);
    // The wall of the first edge (0,0)->(1000,0) lies at Y = -10 .. 0: right
    // of the edge, which here (edges running clockwise) is inside.
    const T3DLinie& bottomFace = m.Shapes.Item(23);  // (3, 2, 1, 0) of edge 1
    // The board spans Y 0 to -600, so a wall at Y -10 to 0 sits inside the first edge.
    EXPECT_DOUBLE_EQ(bottomFace.Vertices[0].Y, -10);
    EXPECT_DOUBLE_EQ(bottomFace.Vertices[1].Y, 0);
    EXPECT_DOUBLE_EQ(bottomFace.Vertices[2].Z, -100);
    // All four corners stand in the terrain at height 0.
    ASSERT_EQ(m.fTerrain->VertexCount(), 4);
    // Terrain vertices are addressed from 1 here, so the four corners are vertices 1 to 4.
    for (int32_t i = 1; i <= 4; ++i) EXPECT_EQ(m.fTerrain->Vertex(i).Z, 0);
    ASSERT_TRUE(m.FillAreas && m.FillAreas->Count() == 1);
}

// Reads two copies of the same module. If the first read stopped short or ran past its bytes, the
// second copy would come out wrong or not at all.
TEST_F(ModuleTest, StoredModuleOfTheCurrentVersion) {
    // The stored corners shifted by (100,-900) give the outline checked below; the extra terrain
    // point at (600,400) has height 90.
    tk3dw::WModule w = tk3dw::PolygonModule({{0, 0}, {1200, 0}, {1200, 800}, {0, 800}}, 100, -900, 41007,
                                            {{600, 400, 90, 0xFF}});
    // An arbitrary byte in the module bits must survive the round trip unchanged.
    w.moduleBits[3] = 0x5A;
    // The first track position has a second point and 3 trailing bytes; the second, of version 1,
    // has neither. Both sets of trailing bytes must be skipped for the rest to line up.
    w.positions = {{.x1 = 0.5, .y1 = 400, .z1 = 12, .angle = 3, .hasSecond = true, .x2 = 1, .y2 = 2, .z2 = 3,
                    .unknownBytes = 3},
                   {.version = 1, .x1 = 1200, .y1 = 100, .z1 = 5, .angle = 0.25}};
    // Nine further bytes at the end of the module must also be passed over.
    w.unknownBytes = 9;
    auto doc = Load({.objects = {tk3dw::ModuleWriter(w), tk3dw::ModuleWriter(w)}});
    const auto modules = Modules(*doc);
    ASSERT_EQ(modules.size(), 2u);
    TRailModule& m = *modules[0];
    EXPECT_EQ(m.fEdgeCount, 4);
    EXPECT_EQ(m.fModuleBits[3], 0x5A);
    ASSERT_EQ(m.fTrackPositions.size(), 2u);
    EXPECT_EQ(m.fTrackPositions[0].fFirst, (TDPoint{0.5, 400, 12}));
    EXPECT_EQ(m.fTrackPositions[0].fHasSecond, 1);
    EXPECT_EQ(m.fTrackPositions[0].fSecond, (TDPoint{1, 2, 3}));
    EXPECT_EQ(m.fTrackPositions[1].fFirst, (TDPoint{1200, 100, 5}));
    EXPECT_DOUBLE_EQ(m.fTrackPositions[1].fTPAngle, 0.25);
    // The four corners plus the stored point make 5 vertices; a square with a point inside it
    // splits into 4 triangles.
    EXPECT_EQ(m.fTerrain->VertexCount(), 5);
    EXPECT_EQ(m.fTerrain->fTriangleCount, 4);
    EXPECT_TRUE(m.Shapes.Empty());  // stored walls are kept as stored
    EXPECT_EQ(Corners(m), (std::vector<TPoint>{{100, -900}, {1300, -900}, {1300, -100}, {100, -100}, {100, -900}}));
    int32_t top = 0, bottom = 0;
    // The height range comes from the terrain: 90 from the stored point and 0 from the corners.
    m.GetHeightRange(top, bottom);
    EXPECT_EQ(top, 90);
    EXPECT_EQ(bottom, 0);
}

// Modules stored by these older versions get their walls rebuilt on load: 6 faces for each of the
// 4 edges.
TEST_F(ModuleTest, OlderVersionsRebuildTheirWalls) {
    for (uint16_t version : {uint16_t(2599), uint16_t(41002), uint16_t(41003)}) {
        SCOPED_TRACE(version);
        tk3dw::WModule w = tk3dw::PolygonModule({{0, 0}, {300, 0}, {300, 200}, {0, 200}}, 0, 0, version);
        auto doc = Load({.objects = {tk3dw::ModuleWriter(w)}});
        TRailModule& m = *Modules(*doc).at(0);
        ASSERT_EQ(m.Shapes.Count(), 24u);
        // No coloured vertex before: black walls.
        EXPECT_EQ(m.Shapes.Item(0).Vertices.at(0).Color, 0u);
    }
}

// RebuildWalls takes its colour from the first own-coloured vertex of the existing shapes, not
// from the colour given at creation (0x0000FF here).
TEST_F(ModuleTest, RebuiltWallsTakeTheFirstOwnColour) {
    TRailList doc;
    TRailModule& m = TRailModule::NewRectModule(doc, false, 0x0000FF, 0, 0, 100, 100);
    // Clearing the shapes and adding one wall along a unit edge leaves 0x00ABCDEF as the only
    // source of colour.
    m.Shapes.Clear();
    m.AddWall({0, 0}, {1, 0}, 0x00ABCDEF);
    m.RebuildWalls();
    ASSERT_EQ(m.Shapes.Count(), 24u);
    for (size_t i = 0; i < m.Shapes.Count(); ++i)
        EXPECT_EQ(m.Shapes.Item(i).Vertices.at(0).Color, 0x00ABCDEFu);
}

// Edge counts stored wrongly: 9 is more than the 4 stored lines and comes out as 4, while 0 and -3
// both give 0. In each case exactly 6 faces are made per edge.
TEST_F(ModuleTest, EdgeCountsBeyondTheLines) {
    for (int32_t edges : {0, 9, -3}) {
        SCOPED_TRACE(edges);
        tk3dw::WModule w = tk3dw::PolygonModule({{0, 0}, {300, 0}, {300, 200}, {0, 200}}, 0, 0, 41003);
        w.edgeCount = edges;
        auto doc = Load({.objects = {tk3dw::ModuleWriter(w)}});
        TRailModule& m = *Modules(*doc).at(0);
        EXPECT_EQ(m.EdgeCount(), edges == 9 ? 4 : 0);
        EXPECT_EQ(m.Shapes.Count(), size_t(6 * m.EdgeCount()));
        // Painting with the clamped count must still work; the test fails if drawing touches a
        // missing edge.
        GL gl;
        doc->PaintGL(gl, 3);
    }
}

TEST_F(ModuleTest, HostileSectionEnds) {
    tk3dw::WModule w = tk3dw::PolygonModule({{0, 0}, {300, 0}, {300, 200}, {0, 200}}, 0, 0);
    w.positions = {{.x1 = 1}};
    const std::vector<uint8_t> good = tk3dw::LayoutFile({.objects = {tk3dw::ModuleWriter(w)}});
    // Returns a copy of the good bytes with value written little-endian over the 8 bytes at offset
    // at.
    auto corrupt = [&](size_t at, int64_t value) {
        std::vector<uint8_t> bytes = good;
        for (int i = 0; i < 8; ++i) bytes[at + size_t(i)] = uint8_t(uint64_t(value) >> (8 * i));
        return bytes;
    };
    // The module's Int64 end follows its class ID and frame end.
    const uint8_t id[] = {0x41, 0x27};
    // Finds the first occurrence of the class ID; the ASSERT below makes sure the 6-byte lead and
    // the 8-byte end both fit in the file.
    const size_t moduleAt = size_t(std::search(good.begin(), good.end(), id, id + 2) - good.begin());
    ASSERT_LT(moduleAt + 14, good.size());
    int64_t storedEnd = 0;
    // Reads the stored end little-endian, starting from the most significant byte.
    for (int i = 7; i >= 0; --i) storedEnd = (storedEnd << 8) | good[moduleAt + 6 + size_t(i)];
    // The real end lies after the module's start and inside the file, so each bad value is out of
    // range: 0 points before the module, -1 is negative, and size+100 points past the file.
    ASSERT_GT(storedEnd, int64_t(moduleAt));
    ASSERT_LT(storedEnd, int64_t(good.size()));
    for (int64_t bad : {int64_t(0), int64_t(-1), int64_t(good.size()) + 100}) {
        try {
            LoadLayoutFromMemory(corrupt(moduleAt + 6, bad), "m.tkl");
            // Reached only if the loader accepted the bad end. Any exception type other than
            // ETk3dError escapes the catch and fails the test.
            FAIL() << bad;
        } catch (const ETk3dError& e) {
            EXPECT_STREQ(e.what(), "Stream-Lesefehler");
        }
    }
}

// A terrain that cannot be triangulated keeps no triangles and records the error text. The next
// module in the same document still builds its own terrain: 2 triangles from its 4 corners.
TEST_F(ModuleTest, OneTerrainThatCannotBeTriangulatedStaysEmpty) {
    tk3dw::WModule bad = tk3dw::PolygonModule({{0, 0}, {300, 0}, {300, 200}, {0, 200}}, 0, 0);
    // Far apart, these points make the method meet three of equal Y.
    bad.terrain.vertices = {{-1500000000, 2000}, {-1499999999, 0}, {-1499999999, 2000}, {-1499999998, 2000},
                            {-999999998, 0},     {-499999999, 0},  {1500000000, 0},      {2000000000, 1000}};
    tk3dw::WModule good = tk3dw::PolygonModule({{0, 0}, {300, 0}, {300, 200}, {0, 200}}, 400, 0);
    auto doc = Load({.objects = {tk3dw::ModuleWriter(bad), tk3dw::ModuleWriter(good)}});
    const auto modules = Modules(*doc);
    EXPECT_EQ(modules[0]->fTerrain->fTriangleCount, 0);
    EXPECT_EQ(modules[0]->fTerrain->fBuildError, "INCIRCUM - F - Points are coincident !!");
    EXPECT_EQ(modules[1]->fTerrain->fTriangleCount, 2);
}

// Builds a document of an older version. The landscape callback writes that version's grid or
// terrain block; a null callback writes none.
tk3dw::WDocument OldDocument(int32_t version, std::vector<tk3dw::WObjectWriter> objects,
                             std::function<void(tk3dw::TLayoutWriter&)> landscape) {
    tk3dw::WDocument d;
    d.version = version;
    d.objects = std::move(objects);
    d.landscape = std::move(landscape);
    return d;
}

// Builds a rail object from rings of points, with one line per side. A nonzero fill adds one fill
// area; position (x,y) shifts the whole outline.
tk3dw::WObjectWriter Outline(const std::vector<std::vector<std::pair<double, double>>>& rings, uint32_t fill,
                             double x = 0, double y = 0) {
    tk3dw::WRailObject o;
    o.stateFlags = 8 | 1024;
    o.x = x;
    o.y = y;
    if (fill) o.fillAreas = {{.color = fill, .coords = {0, 0, 1, 0, 1, 1}}};
    for (const auto& ring : rings)
        for (size_t i = 0; i < ring.size(); ++i) {
            const auto& a = ring[i];
            // The modulo joins the last point back to the first, so a 4-point ring gives 4 lines
            // and a closed outline.
            const auto& b = ring[(i + 1) % ring.size()];
            o.lines.push_back({.x1 = a.first, .y1 = a.second, .x2 = b.first, .y2 = b.second});
        }
    return tk3dw::RailObjectWriter(o);
}

// Integer division gives the grid heights, for example (400,300) gives 40 + 3 = 43, the value
// checked at the centre point.
int32_t Slope(int32_t x, int32_t y) { return x / 10 + y / 100; }

// A 3 by 3 grid at X 0, 400, 800 and Y 0, 300, 600. The module spans it with Y flipped to
// negative, so grid Y 300 is found at -300.
TEST_F(ModuleTest, GridDocumentsGetAModuleSpanningTheGrid) {
    const tk3dw::WGrid g = tk3dw::MakeGrid({0, 400, 800}, {0, 300, 600}, Slope);
    auto doc = Load(OldDocument(5, {}, [g](tk3dw::TLayoutWriter& w) { tk3dw::WriteGrid(w, g); }));
    const auto modules = Modules(*doc);
    ASSERT_EQ(modules.size(), 1u);
    EXPECT_EQ(Corners(*modules[0]), (std::vector<TPoint>{{0, 0}, {800, 0}, {800, -600}, {0, -600}, {0, 0}}));
    const TDelaunay& t = *modules[0]->fTerrain;
    EXPECT_EQ(t.VertexCount(), 9);  // the corners are grid points
    ASSERT_TRUE(t.FindVertex(400, -300));
    EXPECT_EQ(t.Vertex(*t.FindVertex(400, -300)).Z, 43);
    // The board's corners stand at height 0, as every new board's do.
    EXPECT_EQ(t.Vertex(*t.FindVertex(800, -600)).Z, 0);
    // Four grid cells with two triangles each give 8.
    EXPECT_EQ(t.fTriangleCount, 8);

    // An empty grid makes no module.
    auto empty = Load(OldDocument(4, {}, nullptr));
    EXPECT_TRUE(Modules(*empty).empty());
}

// Terrain points in a version 8 document move into the single module; the point at (5000,5000)
// lies off the board and is dropped.
TEST_F(ModuleTest, VersionEightTerrainGoesToTheModules) {
    const tk3dw::WTerrain t{.vertices = {{0, 0, 10}, {800, 0, 20}, {800, -500, 30}, {0, -500, 0}, {400, -250, 80},
                                          {200, -100, 40}, {5000, 5000, 1}}};
    auto doc = Load(OldDocument(8, {}, [t](tk3dw::TLayoutWriter& w) { tk3dw::WriteTerrain(w, t); }));
    const auto modules = Modules(*doc);
    ASSERT_EQ(modules.size(), 1u);
    // Board size from the settings block of the fixture's header.
    const int32_t w = GlobalSettings.BoardWidth(), d = std::abs(GlobalSettings.BoardDepth());
    EXPECT_EQ(Corners(*modules[0]), (std::vector<TPoint>{{0, 0}, {w, 0}, {w, -d}, {0, -d}, {0, 0}}));
    const TDelaunay& terrain = *modules[0]->fTerrain;
    ASSERT_TRUE(terrain.FindVertex(400, -250));
    EXPECT_EQ(terrain.Vertex(*terrain.FindVertex(400, -250)).Z, 80);
    EXPECT_FALSE(terrain.FindVertex(5000, 5000));
}

// Baseboard outlines of several shapes and versions. The frame, a rectangle with a rectangular
// opening, becomes 4 rectangular modules; the five-sided ring with its slanted sides becomes none.
TEST_F(ModuleTest, BaseboardOutlinesBecomeModules) {
    using P = std::vector<std::pair<double, double>>;
    const P rect{{0, -600}, {900, -600}, {900, 0}, {0, 0}};
    const P ell{{0, -600}, {900, -600}, {900, -300}, {400, -300}, {400, 0}, {0, 0}};
    const P eight{{0, -600}, {900, -600}, {900, -400}, {800, -400}, {800, -100}, {300, -100}, {300, 0}, {0, 0}};
    const P inner{{200, -400}, {600, -400}, {600, -200}, {200, -200}};
    const P five{{0, 0}, {10, 0}, {10, 10}, {5, 15}, {0, 10}};
    const tk3dw::WTerrain hill{.vertices = {{450, -300, 70, 0xFF}}};
    struct {
        const char* name;
        int32_t version;
        std::vector<P> rings;
        size_t modules;
        size_t firstCorners;
    } cases[] = {
        {"rectangle", 8, {rect}, 1, 4}, {"L", 6, {ell}, 1, 6},        {"eight", 3, {eight}, 1, 8},
        {"frame", 8, {rect, inner}, 4, 4}, {"five lines", 8, {five}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The outline object sits at (100,50), so its module corners are the ring points shifted
        // by that amount. Only version 8 cases get the hill terrain.
        auto doc = Load(OldDocument(c.version, {Outline(c.rings, 0x00336699, 100, 50)},
                                    c.version == 8 ? std::function<void(tk3dw::TLayoutWriter&)>(
                                                         [hill](tk3dw::TLayoutWriter& w) { tk3dw::WriteTerrain(w, hill); })
                                                   : nullptr));
        // The outline object itself is gone.
        for (int i = 0; i < doc->Count(); ++i) EXPECT_FALSE(doc->Items(i)->HasFlag(sfBaseboardOutline));
        const auto modules = Modules(*doc);
        ASSERT_EQ(modules.size(), c.modules);
        if (c.modules == 0) continue;
        EXPECT_EQ(modules[0]->EdgeCount(), int32_t(c.firstCorners));
        ASSERT_TRUE(modules[0]->FillAreas && modules[0]->FillAreas->Count() == 1);
        if (c.modules == 1) {
            // The module's outline is the old one.
            std::vector<TPoint> expected;
            for (const auto& [x, y] : c.rings[0]) expected.push_back({int32_t(x) + 100, int32_t(y) + 50});
            std::vector<TPoint> got = Corners(*modules[0]);
            // Drops the closing point, then sorts both lists, so the check does not depend on the
            // start corner or the direction of travel.
            got.pop_back();
            std::sort(expected.begin(), expected.end(), [](TPoint a, TPoint b) { return std::pair(a.X, a.Y) < std::pair(b.X, b.Y); });
            std::sort(got.begin(), got.end(), [](TPoint a, TPoint b) { return std::pair(a.X, a.Y) < std::pair(b.X, b.Y); });
            EXPECT_EQ(got, expected);
        } else {
            // The frame covers the outer rectangle except the opening.
            double area = 0;
            for (TRailModule* m : modules) {
                const std::vector<TPoint> p = Corners(*m);
                // p[0] and p[2] are opposite corners of each rectangular module, which gives its
                // area.
                area += std::fabs(double(p[2].X - p[0].X) * double(p[2].Y - p[0].Y));
            }
            // 900 times 600 minus the 400 by 200 opening: 540000 - 80000 = 460000.
            EXPECT_DOUBLE_EQ(area, 900.0 * 600 - 400.0 * 200);
        }
        if (c.version == 8 && c.modules == 1) {
            // The old terrain's point on the board went to the module.
            const TDelaunay& t = *modules[0]->fTerrain;
            // Module terrain is relative to the module: the hill's document point minus Position.
            ASSERT_TRUE(t.FindVertex(450 - int32_t(modules[0]->Position.X), -300 - int32_t(modules[0]->Position.Y)));
        }
    }
}

}  // namespace
}  // namespace tk3d
