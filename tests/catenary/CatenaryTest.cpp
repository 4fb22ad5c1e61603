// Masts, wires and crossings: reading, resolving the stored target codes
// (with the codes a hostile file may hold), drawing the spans, bounds.
#include <gtest/gtest.h>

#include <cmath>

#include "DrawableLayouts.h"
#include "catenary/Catenary.h"
#include "layoutfile/Errors.h"
#include "layoutfile/GlobalState.h"
#include "layoutfile/LoadLayout.h"
#include "layoutfile/RailList.h"
#include "obj3d/DocumentScene.h"
#include "obj3d/GL.h"

namespace tk3d {
namespace {

using tk3dw::WConnection;
using tk3dw::WMast;
using tk3dw::WWire;

// Resets the global state before and after each test, because ViewScale and the GlobalSettings
// switches changed here would otherwise carry over into the next test.
class CatenaryTest : public testing::Test {
protected:
    void SetUp() override { ResetGlobalState(); }
    void TearDown() override { ResetGlobalState(); }
};

// Turns the document into the bytes of a layout file and reads them back, so every test goes
// through the same reader that a file on disk would.
std::unique_ptr<TRailList> Load(const tk3dw::WDocument& d) {
    return LoadLayoutFromMemory(tk3dw::LayoutFile(d), "catenary.tkl");
}

// Every mast stands at y = -100, so a connection at (x, y) lands at (mast x + x, y - 100). For
// example, 3.5, -7 on the mast at 500 becomes 503.5, -107.
WMast Mast(double x, double height, std::vector<WConnection> connections) {
    WMast m;
    m.x = x;
    m.y = -100;
    m.height = height;
    m.connections = std::move(connections);
    return m;
}

// A plain wire has two end slots and a crossing has four. The two colours differ so that a drawing
// test can tell from the GL colour whether the wire counted as having an article.
WWire Wire(bool crossing = false) {
    WWire w;
    w.crossing = crossing;
    w.connectionCount = crossing ? 4 : 2;
    w.color = 0x0000FF;
    w.noArticleColor = 0x00FF00;
    return w;
}

// Wires are kept in the separate Catenary list and masts in the object list. The reference casts
// throw std::bad_cast if an index holds some other kind of object.
TOHW& WireAt(const TRailList& doc, int i) { return dynamic_cast<TOHW&>(*doc.Catenary.Items(i)); }
TMast& MastAt(const TRailList& doc, int i) { return dynamic_cast<TMast&>(*doc.Items(i)); }

// Keeps only the recorded calls of one kind, in recording order, so that tests can index vertices
// and line widths directly.
std::vector<TGLCall> Calls(const GL& gl, TGLOp op) {
    std::vector<TGLCall> out;
    for (const TGLCall& c : gl.List().Calls())
        if (c.Op == op) out.push_back(c);
    return out;
}

// Every field of a connection reads back unchanged and its mast link is set. Target code 0, which
// is wire 0 slot 0, links the point and the wire in both directions.
TEST_F(CatenaryTest, MastsAndWiresRead) {
    WConnection c{.version = 1,
                  .x = 3.5,
                  .y = -7,
                  .lower = 55,
                  .upper = 75,
                  .cross = true,
                  .penColor = 0xFF,
                  .penWidth = 2,
                  .symbolRadius = 4,
                  .brushColor = 0xAA,
                  .targets = {0 * 16 + 0}};
    WWire crossing = Wire(true);
    crossing.minLength = 100;
    crossing.maxLength = 200;
    crossing.minLength2 = 300;
    crossing.maxLength2 = 400;
    tk3dw::WDocument d;
    // The empty second connection makes the count two and shows that a default connection reads
    // without error.
    d.objects = {tk3dw::MastWriter(Mast(500, 10, {c, {}}))};
    d.catenary = {tk3dw::WireWriter(Wire()), tk3dw::WireWriter(crossing)};
    auto doc = Load(d);
    const TMast& mast = MastAt(*doc, 0);
    ASSERT_EQ(mast.fConnections.Count(), 2);
    const TOLConnection& p = *mast.fConnections.Items[0];
    EXPECT_EQ(p.fVersion, 1);
    EXPECT_EQ(p.fPosition, (TExtPoint{3.5, -7}));
    EXPECT_EQ(p.fLowerHeight, 55);
    EXPECT_EQ(p.fUpperHeight, 75);
    EXPECT_TRUE(p.fSymbolCross);
    EXPECT_EQ(p.fPenColor, 0xFFu);
    EXPECT_EQ(p.fPenWidth, 2);
    EXPECT_EQ(p.fSymbolRadius, 4);
    EXPECT_EQ(p.fBrushColor, 0xAAu);
    EXPECT_EQ(p.fMast, &mast);
    EXPECT_EQ(p.AbsolutePosition(), (TExtPoint{503.5, -107}));
    EXPECT_EQ(p.fTargets, (std::vector<TOHW*>{&WireAt(*doc, 0)}));
    EXPECT_EQ(WireAt(*doc, 0).GetConnection(0), &p);
    // The second wire was written as a crossing, so it reads back as the crossing class with both
    // length pairs.
    const auto& x = dynamic_cast<const TOHWCrossing&>(WireAt(*doc, 1));
    EXPECT_EQ(x.fConnectionCount, 4);
    EXPECT_EQ(x.fMinLength, 100);
    EXPECT_EQ(x.fMaxLength, 200);
    EXPECT_EQ(x.fMinLength2, 300);
    EXPECT_EQ(x.fMaxLength2, 400);
    EXPECT_EQ(x.ObjectKind(), okCatenaryWire);
}

TEST_F(CatenaryTest, TargetCodesNameWireAndSlot) {
    // 0x23: wire 2 of the catenary list (a crossing), end slot 3.
    tk3dw::WDocument d;
    d.objects = {tk3dw::MastWriter(Mast(0, 0, {{.targets = {0x23}}}))};
    d.catenary = {tk3dw::WireWriter(Wire()), tk3dw::WireWriter(Wire()), tk3dw::WireWriter(Wire(true))};
    auto doc = Load(d);
    const TOLConnection* p = MastAt(*doc, 0).fConnections.Items[0].get();
    // Only the named slot is filled. The crossing's other three slots and every slot of wire 0
    // stay empty.
    EXPECT_EQ(WireAt(*doc, 2).GetConnection(3), p);
    for (int slot : {0, 1, 2}) EXPECT_EQ(WireAt(*doc, 2).GetConnection(slot), nullptr);
    EXPECT_EQ(WireAt(*doc, 0).GetConnection(0), nullptr);
}

// A code is wire × 16 + slot, and each case must be dropped without failing the load: the point
// keeps no target and no slot of either wire points at it. The second wire stores a count of 1, so
// its slot 1 lies beyond that count even though it is within a plain wire's two.
TEST_F(CatenaryTest, CodesThatNameNoFreeSlotAreDropped) {
    const struct {
        const char* what;
        int32_t code;
    } cases[] = {
        {"negative (division would give wire 0)", -3},
        {"wire index beyond the list", 5 * 16},
        {"slot beyond a wire's two", 0 * 16 + 2},
        {"slot beyond the stored count", 1 * 16 + 1},
        {"largest code", INT32_MAX},
        {"smallest code", INT32_MIN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Built anew on each pass, so every case loads a fresh document.
        WWire shortCount = Wire();
        shortCount.connectionCount = 1;
        tk3dw::WDocument d;
        d.objects = {tk3dw::MastWriter(Mast(0, 0, {{.targets = {c.code}}}))};
        d.catenary = {tk3dw::WireWriter(Wire()), tk3dw::WireWriter(shortCount)};
        std::unique_ptr<TRailList> doc;
        ASSERT_NO_THROW(doc = Load(d));
        EXPECT_TRUE(MastAt(*doc, 0).fConnections.Items[0]->fTargets.empty());
        for (int w = 0; w < 2; ++w)
            for (int slot = 0; slot < 2; ++slot) EXPECT_EQ(WireAt(*doc, w).GetConnection(slot), nullptr);
    }
}

// Both points claim slot 0 of wire 0. The first point in the mast's list keeps that slot, and the
// second point's claim on it is dropped from its targets, leaving the second point with only slot
// 1.
TEST_F(CatenaryTest, ASlotClaimedTwiceKeepsTheFirstPoint) {
    tk3dw::WDocument d;
    d.objects = {tk3dw::MastWriter(Mast(0, 0, {{.targets = {0}}, {.targets = {0, 1}}}))};
    d.catenary = {tk3dw::WireWriter(Wire())};
    auto doc = Load(d);
    const TMast& m = MastAt(*doc, 0);
    EXPECT_EQ(WireAt(*doc, 0).GetConnection(0), m.fConnections.Items[0].get());
    EXPECT_EQ(WireAt(*doc, 0).GetConnection(1), m.fConnections.Items[1].get());
    EXPECT_EQ(m.fConnections.Items[1]->fTargets.size(), 1u);
}

// The catenary list accepts only wires. A plain rail object or a mast there makes the load throw
// EInvalidCast instead of keeping the object.
TEST_F(CatenaryTest, OnlyWiresStandInTheCatenaryList) {
    tk3dw::WDocument d;
    d.catenary = {tk3dw::RailObjectWriter({})};
    EXPECT_THROW(Load(d), EInvalidCast);
    d.catenary = {tk3dw::MastWriter({})};
    EXPECT_THROW(Load(d), EInvalidCast);
}

// Two masts at x 0 and 300, heights 10 and 20, joined by one wire.
std::unique_ptr<TRailList> Span(WConnection a, WConnection b, WWire wire) {
    // The targets are overwritten whatever the caller passed, so a's point takes slot 0 and b's
    // point takes slot 1 of wire 0.
    a.targets = {0};
    b.targets = {1};
    tk3dw::WDocument d;
    d.objects = {tk3dw::MastWriter(Mast(0, 10, {a})), tk3dw::MastWriter(Mast(300, 20, {b}))};
    d.catenary = {tk3dw::WireWriter(wire)};
    return Load(d);
}

// Worked heights: the contact wire sits at mast height plus lower height (10 + 60 = 70 and 20 + 50
// = 70). The messenger sits at mast height plus upper height (10 + 90 = 100 and 20 + 80 = 100).
// Both ends lie at y 40 - 100 = -60.
TEST_F(CatenaryTest, SpansDrawContactAndMessenger) {
    ViewScale = 2;
    WWire wire = Wire();
    wire.lineWidth = 3;
    auto doc = Span({.y = 40, .lower = 60, .upper = 90}, {.y = 40, .lower = 50, .upper = 80}, wire);
    GL gl;
    WireAt(*doc, 0).PaintGL(gl);
    const auto begins = Calls(gl, TGLOp::Begin);
    // The contact wire is drawn as one LINES pair. One LINE_STRIP then rises at the first end,
    // runs along the messenger and drops at the second end.
    ASSERT_EQ(begins.size(), 2u);
    EXPECT_EQ(begins[0].A, GL::LINES);
    EXPECT_EQ(begins[1].A, GL::LINE_STRIP);
    const auto v = Calls(gl, TGLOp::Vertex);
    ASSERT_EQ(v.size(), 6u);
    const double expected[6][3] = {{0, -60, 70},  {300, -60, 70},  {0, -60, 70},
                                   {0, -60, 100}, {300, -60, 100}, {300, -60, 70}};
    for (int i = 0; i < 6; ++i)
        for (int k = 0; k < 3; ++k) EXPECT_EQ(v[size_t(i)].V[k], expected[i][k]) << i;
    // The wire's line width of 3, scaled by ViewScale 2.
    EXPECT_EQ(Calls(gl, TGLOp::LineWidth)[0].V[0], 6);
    // No article: the wire's own colour for wires without one (green).
    EXPECT_EQ(Calls(gl, TGLOp::Color)[0].V[1], 1);
    // GetHeight gives 70, the contact wire's height. GetHeightRange reports 60 and 50, the points'
    // lower heights without the masts' heights added.
    EXPECT_EQ(WireAt(*doc, 0).GetHeight(), 70);
    int32_t top = 0, bottom = 0;
    WireAt(*doc, 0).GetHeightRange(top, bottom);
    EXPECT_EQ(top, 60);
    EXPECT_EQ(bottom, 50);
    // The attachment points joined with the wire's own position (0, 0).
    EXPECT_EQ(WireAt(*doc, 0).GetMyRect(false), (TRect{0, 0, 300, -60}));
}

// Only the first point's lower and upper heights are equal, yet no messenger strip is drawn.
// Setting maxLength makes the wire count as having an article, so it takes colour 0x0000FF, whose
// low byte reaches GL as red (V[0] = 1).
TEST_F(CatenaryTest, EqualHeightsGiveOnlyTheContactWire) {
    WWire wire = Wire();
    wire.maxLength = 500;  // an article: the line colour (red)
    auto doc = Span({.lower = 60, .upper = 60}, {.lower = 60, .upper = 80}, wire);
    GL gl;
    WireAt(*doc, 0).PaintGL(gl);
    EXPECT_EQ(Calls(gl, TGLOp::Begin).size(), 1u);
    EXPECT_EQ(Calls(gl, TGLOp::Color)[0].V[0], 1);
    EXPECT_EQ(Calls(gl, TGLOp::LineWidth)[0].V[0], 1);
}

// The wire is on layer 5 with no state flags, yet it is drawn after loading because the loader
// sets it visible. The layer settings only apply once UpdateLayerFlags runs.
TEST_F(CatenaryTest, WiresFollowTheirVisibleFlag) {
    WWire wire = Wire();
    wire.layer = 5;
    wire.stateFlags = 0;
    auto doc = Span({.lower = 60, .upper = 60}, {.lower = 60, .upper = 60}, wire);
    // The loader makes every object of both lists visible.
    EXPECT_EQ(CompileDocument(*doc, false).LineCount(), 1);
    // The layer settings then decide: the file shows layer 0 only.
    doc->UpdateLayerFlags();
    EXPECT_EQ(CompileDocument(*doc, false).LineCount(), 0);
    TLayerSet visible = GlobalSettings.VisibleLayers();
    visible.Add(5);
    GlobalSettings.SetVisibleLayers(visible);
    doc->UpdateLayerFlags();
    EXPECT_EQ(CompileDocument(*doc, false).LineCount(), 1);
}

// Wire 3 of the fixture is a crossing with all four slots filled. It draws two contact spans, from
// 100 to 700 and from 400 to 1000, and no messenger strips.
TEST_F(CatenaryTest, ACrossingDrawsTwoSpans) {
    auto doc = Load(tk3dw::CatenaryDocument());
    const TOHW& crossing = WireAt(*doc, 3);
    for (int slot = 0; slot < 4; ++slot) EXPECT_NE(crossing.GetConnection(slot), nullptr) << slot;
    GL gl;
    WireAt(*doc, 3).PaintGL(gl);
    const auto v = Calls(gl, TGLOp::Vertex);
    ASSERT_EQ(v.size(), 4u);    // no messengers: two contact wires
    EXPECT_EQ(v[0].V[0], 100);  // mast 0 to mast 2
    EXPECT_EQ(v[1].V[0], 700);
    EXPECT_EQ(v[2].V[0], 400);  // mast 1 to mast 3
    EXPECT_EQ(v[3].V[0], 1000);
}

// The same GL object is reused below, and its list stays empty after each PaintGL, so none of the
// three cases records a call.
TEST_F(CatenaryTest, WhatIsNotDrawn) {
    auto doc = Load(tk3dw::CatenaryDocument());
    auto lines = [&] { return CompileDocument(*doc, false).LineCount(); };
    const int all = lines();
    EXPECT_GT(all, 0);
    // After the switch, Changed() must run before compiling again; the line count then drops below
    // the full count.
    GlobalSettings.SetShowCatenary(false);
    doc->Changed();
    EXPECT_LT(lines(), all);
    GL gl;
    WireAt(*doc, 0).PaintGL(gl);
    EXPECT_TRUE(gl.List().Empty());
    GlobalSettings.SetShowCatenary(true);
    // A wire whose layer is hidden is not drawn.
    WireAt(*doc, 0).SetFlag(sfVisible, false);
    WireAt(*doc, 0).PaintGL(gl);
    EXPECT_TRUE(gl.List().Empty());
    // A wire with an empty end is not drawn.
    WireAt(*doc, 1).SetConnection(1, nullptr);
    WireAt(*doc, 1).PaintGL(gl);
    EXPECT_TRUE(gl.List().Empty());
}

// Stored counts outside the class's range are kept in bounds. A count of 100 gives a plain wire
// its two slots. Counts of 0 and -5 give none, so the wire has no ends and is not drawn, and
// GetHeight still returns a number rather than NaN.
TEST_F(CatenaryTest, StoredSlotCountsStayWithinTheClass) {
    for (int32_t count : {0, -5, 100}) {
        SCOPED_TRACE(count);
        WWire wire = Wire();
        wire.connectionCount = count;
        auto doc = Span({.lower = 60, .upper = 60}, {.lower = 60, .upper = 60}, wire);
        const TOHW& w = WireAt(*doc, 0);
        EXPECT_EQ(w.SlotCount(), count > 0 ? 2 : 0);
        EXPECT_FALSE(std::isnan(w.GetHeight()));
        GL gl;
        WireAt(*doc, 0).PaintGL(gl);
        EXPECT_EQ(Calls(gl, TGLOp::Begin).size(), count > 0 ? 1u : 0u);
    }
}

// Freeing mast 1 empties the wire end that pointed at its point and leaves the end on mast 0.
// Clearing the catenary list in turn empties mast 0's targets, so the links are undone from either
// side.
TEST_F(CatenaryTest, FreeingAMastEmptiesTheWiresEnds) {
    auto doc = Load(tk3dw::CatenaryDocument());
    doc->FreeItemIdx(1);
    EXPECT_EQ(WireAt(*doc, 0).GetConnection(1), nullptr);
    EXPECT_NE(WireAt(*doc, 0).GetConnection(0), nullptr);
    // Drawing and measuring touch only the masts that are left.
    EXPECT_NO_THROW(CompileDocument(*doc, false));
    EXPECT_NO_THROW(doc->GetBounds(true));
    doc->Catenary.Clear();
    EXPECT_TRUE(MastAt(*doc, 0).fConnections.Items[0]->fTargets.empty());
}

}  // namespace
}  // namespace tk3d
