// Polylines, dimensions, shapes, arcs and rulers: stream layouts, texts of
// dimensions and rulers, bounds, and the 3D drawing of the shapes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "DrawableLayouts.h"
#include "drawables/Draht.h"
#include "drawables/Ruler.h"
#include "drawables/Shapes.h"
#include "layoutfile/GlobalState.h"
#include "layoutfile/LoadLayout.h"
#include "layoutfile/RailList.h"
#include "obj3d/GL.h"
#include "platform/FontMetrics.h"

namespace tk3d {
namespace {

using tk3dw::WDraht;
using tk3dw::WMass;

// Each test starts and ends from a reset global state. SetUp also installs dot thousands, comma
// decimals and EUR, so that dimension and ruler texts come out as "2.345,6 mm" or "1.000".
// TearDown puts the number format back so later suites see the default.
class ShapesTest : public testing::Test {
protected:
    void SetUp() override {
        ResetGlobalState();
        SetNumberFormat({.ThousandSeparator = ".", .DecimalSeparator = ",", .CurrencyString = "EUR"});
    }
    void TearDown() override {
        ResetGlobalState();
        ResetNumberFormat();
    }
};

// Builds a document with a one-entry font table (key 1, Arial, height -10), writes it in format f
// and loads it from memory. A current dimension with fontNumber 1 therefore reads height -10
// rather than its own stored font.
std::unique_ptr<TRailList> Load(std::vector<tk3dw::WObjectWriter> objects, const tk3dw::WFormat& f = {}) {
    tk3dw::WDocument d;
    d.objects = std::move(objects);
    d.fonts = {{.key = 1, .font = {.height = -10, .face = "Arial"}}};
    return LoadLayoutFromMemory(tk3dw::LayoutFile(d, f), "shapes.tkl");
}

// Casting to a reference throws std::bad_cast when the item has another class, so a misread class
// fails the test instead of being used.
template <class T>
T& At(const TRailList& doc, int i) {
    return dynamic_cast<T&>(*doc.Items(i));
}

// The outline comes from RectangleLines with a negated height, so the shape reaches downward from
// its origin at (1000, -500), 7 units above the board. In the painting test the line colour
// 0x0000FF shows up as red and the fill 0x00FF00 as green.
WDraht Rect(int16_t classId, double w, double h) {
    WDraht d;
    d.classId = classId;
    d.x = 1000;
    d.y = -500;
    d.height = 7;
    d.lines = tk3dw::RectangleLines(0, 0, w, -h);
    d.filled = true;
    d.fillColor = 0x00FF00;
    d.color = 0x0000FF;
    return d;
}

TEST_F(ShapesTest, EveryClassReadsInEveryForm) {
    WDraht wire = Rect(tk3dw::ids::Draht, 10, 10);
    wire.width = -300;
    WDraht rounded = Rect(tk3dw::ids::RoundRailRect, 10, 10);
    rounded.rounding = {1, -2, 3, 4};
    tk3dw::WRuler ruler;
    ruler.length = 2500;
    ruler.font = {.height = -7, .face = "Arial"};
    ruler.value1 = 11;
    ruler.unitMode = 2;
    ruler.value2 = 22;
    ruler.labelScale = 0.25;
    // The whole set is read once in the default format and once in the ANSI format; every field
    // must survive both.
    for (const tk3dw::WFormat& f : {tk3dw::WFormat{}, tk3dw::WFormat{.ansi = true}}) {
        auto doc = Load({tk3dw::DrahtWriter(wire), tk3dw::DrahtWriter(rounded),
                         tk3dw::DrahtWriter(Rect(tk3dw::ids::RailEllipse, 10, 10)),
                         tk3dw::DrahtWriter(Rect(tk3dw::ids::RailPolygon, 10, 10)),
                         tk3dw::DrahtWriter(Rect(tk3dw::ids::RailRect, 10, 10)), tk3dw::RulerWriter(ruler),
                         tk3dw::RailObjectWriter(Rect(tk3dw::ids::Draht, 1, 1), tk3dw::ids::RailArc)},
                        f);
        // Items come back in writing order: 0 wire, 1 rounded, 2 ellipse, 3 polygon, 4 rectangle,
        // 5 ruler, 6 arc.
        ASSERT_EQ(doc->Count(), 7);
        EXPECT_EQ(At<TDraht>(*doc, 0).Width, -300);
        EXPECT_EQ(At<TRoundRailRect>(*doc, 1).Rounding, (std::array<int32_t, 4>{1, -2, 3, 4}));
        EXPECT_NE(dynamic_cast<TRailEllipse*>(doc->Items(2)), nullptr);
        EXPECT_NE(dynamic_cast<TRailPolygon*>(doc->Items(3)), nullptr);
        const auto& rect = At<TRailRect>(*doc, 4);
        EXPECT_TRUE(rect.Filled);
        EXPECT_EQ(rect.FillColor, 0x00FF00u);
        EXPECT_EQ(rect.ObjectKind(), okShape);
        EXPECT_FALSE(rect.IsPolyline());
        EXPECT_TRUE(doc->Items(3)->IsPolyline());
        EXPECT_TRUE(doc->Items(0)->IsPolyline());
        const auto& r = At<TRailRuler>(*doc, 5);
        EXPECT_EQ(r.Length, 2500);
        EXPECT_EQ(FaceName(r.Font), "Arial");
        EXPECT_EQ(r.Font.lfHeight, -7);
        EXPECT_EQ(r.Value1, 11);
        EXPECT_EQ(r.UnitMode, 2);
        EXPECT_EQ(r.Value2, 22);
        EXPECT_EQ(r.LabelScale, 0.25);
        EXPECT_NE(dynamic_cast<TRailArc*>(doc->Items(6)), nullptr);
    }
    // 16-bit files store the width in 16 bits.
    WDraht old = Rect(tk3dw::ids::Draht, 10, 10);
    // Version 2594 in a 16-bit file keeps the width in 16 bits. Two copies are written and the
    // second is checked, so a wrong field size in the first would shift the read of the second.
    old.version = 2594;
    old.width = -4;
    auto doc = Load({tk3dw::DrahtWriter(old), tk3dw::DrahtWriter(old)}, {.is32 = false});
    EXPECT_EQ(At<TDraht>(*doc, 1).Width, -4);
}

// Three versions of one dimension. The current one takes its font from the table (-10). Version
// 2595 keeps its own font (-9). Version 2588 has no unit fields, so ShowUnit, Option and Decimals
// fall back to true, 1 and 1.
TEST_F(ShapesTest, DimensionLayouts) {
    WMass current;
    current.font = {.height = -9, .face = "Arial"};
    current.fontNumber = 1;
    current.txtColor = 0xFF;
    current.mark = 3;
    current.showUnit = false;
    current.option = 5;
    current.decimals = 2;
    WMass old = current;
    old.version = 2595;  // its own ANSI font, stored before the unit fields
    WMass oldest = current;
    oldest.version = 2588;
    auto doc = Load({tk3dw::MassWriter(current), tk3dw::MassWriter(old), tk3dw::MassWriter(oldest)});
    const auto& c = At<TMass>(*doc, 0);
    EXPECT_EQ(c.Font.LogFont().lfHeight, -10);  // the table's font
    EXPECT_EQ(c.TxtColor, 0xFFu);
    EXPECT_EQ(c.Mark, 3);
    EXPECT_FALSE(c.ShowUnit);
    EXPECT_EQ(c.Option, 5);
    EXPECT_EQ(c.Decimals, 2);
    EXPECT_EQ(c.ObjectKind(), okDimension);
    EXPECT_EQ(At<TMass>(*doc, 1).Font.LogFont().lfHeight, -9);
    const auto& o = At<TMass>(*doc, 2);
    EXPECT_TRUE(o.ShowUnit);
    EXPECT_EQ(o.Option, 1);
    EXPECT_EQ(o.Decimals, 1);
}

TEST_F(ShapesTest, DimensionTexts) {
    struct TCase {
        bool inch;
        int32_t board;
        int32_t decimals;
        bool showUnit;
        double length;  // millimetres
        const char* text;
    };
    const TCase cases[] = {
        {false, 3000, 1, true, 2345.6, "2.345,6 mm"},
        {false, 12000, 1, true, 2345.6, "2,3 m"},
        {false, 3000, 0, false, 2345.6, "2.346"},
        {false, 3000, 12, false, 1, "1,000000000"},  // one digit at most
        {false, 3000, -3, false, 1.4, "1"},
        {true, 3000, 1, true, 254, "10,0 \""},
        {true, 3000, 2, false, 254, "10,00"},
        {true, 12000, 1, true, 143.96 * 25.4, "12'0,0\""},  // the rest carries
        {true, 12000, 1, true, 143.7 * 25.4, "11'11,7\""},  // no carry, no negative rest
        {true, 12000, 0, true, 143.7 * 25.4, "12'0\""},
    };
    for (const TCase& c : cases) {
        GlobalSettings.SetInchUnits(c.inch);
        GlobalSettings.SetBoardWidth(c.board);
        GlobalSettings.SetBoardDepth(1000);
        TMass m;
        m.Decimals = c.decimals;
        m.ShowUnit = c.showUnit;
        EXPECT_EQ(m.DimensionText(c.length), c.text) << c.length << " decimals " << c.decimals;
    }
    // The straight's start keeps its default, and (300, 400) lies 500 from the origin. The arc
    // adds radius times sweep, 100 x pi/2 = 50 pi.
    TMass m;
    auto& line = static_cast<TGeradeLinie&>(*m.Lines.Items(m.Lines.ADD(std::make_unique<TGeradeLinie>())));
    line.fEnd = {300, 400};
    auto& arc = static_cast<TBogenLinie&>(*m.Lines.Items(m.Lines.ADD(std::make_unique<TBogenLinie>())));
    arc.fRadius = 100;
    arc.fSweep = kPi / 2;
    EXPECT_NEAR(m.GetLength(), 500 + 50 * kPi, 1e-9);
}

// Metric modes: mode 3 divides by 1000 and drops trailing zeros (1050 to "1,05", 1000 to "1").
// Mode 1 prints the whole number with a thousands separator. Mode 2 divides by 10 without rounding
// (2509 to "250"). Mode 7 gives nothing. In inches, 663 sixteenths is 3 x 192 for three feet, plus
// 5 x 16 for five inches, plus 7 dropped, giving 3'5".
TEST_F(ShapesTest, RulerLabels) {
    // In inch units the length counts sixteenths of an inch.
    const struct {
        bool inch;
        int32_t length, mode;
        const char* label;
    } cases[] = {
        {false, 1050, 3, "1,05"},   {false, 1000, 3, "1"},   {false, 1234, 3, "1,234"},
        {false, 2500, 1, "2.500"},  {false, 2509, 2, "250"}, {false, 1050, 7, ""},
        {false, -1050, 3, "-1,05"}, {true, 1600, 1, "100"},  {true, 3 * 192 + 5 * 16 + 7, 2, "3'5\""},
        {true, 1600, 3, ""}};
    for (const auto& c : cases) {
        GlobalSettings.SetInchUnits(c.inch);
        TRailRuler r;
        r.Length = c.length;
        r.UnitMode = c.mode;
        EXPECT_EQ(r.RulerLabel(), c.label) << c.length << " mode " << c.mode;
    }
}

// The 100 x 50 wire of width 4 reaches five units past its outline on every side: 995 to 1105 and
// -495 to -555.
TEST_F(ShapesTest, Bounds) {
    WDraht wire = Rect(tk3dw::ids::Draht, 100, 50);
    wire.width = 4;
    WMass dim;
    dim.x = 1000;
    dim.y = -500;
    dim.lines = {{.x2 = 100}};
    dim.fontNumber = 1;
    auto doc = Load({tk3dw::DrahtWriter(wire), tk3dw::MassWriter(dim)});
    EXPECT_EQ(doc->Items(0)->GetMyRect(false), (TRect{995, -495, 1105, -555}));
    // The straight's own rectangle is two units high; then 20 each way.
    EXPECT_EQ(doc->Items(1)->GetMyRect(false), (TRect{980, -479, 1120, -521}));
    // The labelled rectangle of the dimension grows to the left and below by the height of its
    // measured text. On the left it also grows by the 3 from the placeable object: 980 - 3 - cy.
    const TMass& mass = At<TMass>(*doc, 1);
    const int32_t cy = MeasureText(mass.Font.LogFont(), mass.DimensionText()).cy;
    const TRect labelled = doc->Items(1)->GetMyRect(true);
    // The placeable object widens a rectangle with labels by 3 on each side.
    EXPECT_EQ(labelled.Left, 977 - cy);
    EXPECT_EQ(labelled.Bottom, -521 - cy);

    // With print scale 20 the 1000-long ruler at (200, -300) reaches 200 above its position.
    // Turned by pi/2 it runs 1000 upward, to 700, and its depth of 200 extends to the left, to 0.
    TRailRuler ruler;
    ruler.Length = 1000;
    ruler.Position = {200, -300};
    GlobalSettings.SetPrintScale(20);
    EXPECT_EQ(ruler.GetMyRect(false), (TRect{200, -100, 1200, -300}));
    ruler.Angle = kPi / 2;
    EXPECT_EQ(ruler.GetMyRect(false), (TRect{0, 700, 200, -300}));
    ruler.Angle = 0;
    ruler.UnitMode = 1;
    ruler.LabelScale = 0.5;
    ruler.Font.lfHeight = -99;  // replaced by LabelScale x PrintScale
    // The label font height is LabelScale x PrintScale = 0.5 x 20 = 10; the stored -99 is ignored.
    // The label "1.000" then widens the box by its extent plus one unit on each side.
    TLogFontW labelFont;
    labelFont.lfHeight = 10;
    const TTextExtent e = MeasureText(labelFont, "1.000");
    EXPECT_EQ(ruler.GetMyRect(true), (TRect{199 - e.cx, -99 + e.cy, 1201 + e.cx, -301 - e.cy}));
}

// Filters the recorded GL calls by operation, keeping their order.
std::vector<TGLCall> Calls(const GL& gl, TGLOp op) {
    std::vector<TGLCall> out;
    for (const TGLCall& c : gl.List().Calls())
        if (c.Op == op) out.push_back(c);
    return out;
}

// ViewScale 3 multiplies line widths: width 2 draws 6 pixels, while width 0 still draws 1. The
// filled rectangle records four quad corners and then four loop corners, eight vertices in all.
// The third corner is (w, -h, height) = (100, -50, 7), relative to the translate to 1000.
TEST_F(ShapesTest, RectanglesFillThenOutlineAtTheirHeight) {
    ViewScale = 3;
    WDraht filled = Rect(tk3dw::ids::RailRect, 100, 50);
    WDraht thick = Rect(tk3dw::ids::RoundRailRect, 100, 50);
    thick.filled = false;
    thick.lineWidth = 2;
    auto doc = Load({tk3dw::DrahtWriter(filled), tk3dw::DrahtWriter(thick)});
    GL gl;
    doc->Items(0)->PaintGL(gl);
    const auto begins = Calls(gl, TGLOp::Begin);
    ASSERT_EQ(begins.size(), 2u);
    EXPECT_EQ(begins[0].A, GL::QUADS);
    EXPECT_EQ(begins[1].A, GL::LINE_LOOP);
    const auto modes = Calls(gl, TGLOp::PolygonMode);
    ASSERT_EQ(modes.size(), 2u);
    EXPECT_EQ(modes[0].B, GL::FILL);
    EXPECT_EQ(modes[1].B, GL::LINE);
    EXPECT_EQ(Calls(gl, TGLOp::LineWidth)[0].V[0], 1);  // width 0 draws one pixel wide
    const auto v = Calls(gl, TGLOp::Vertex);
    ASSERT_EQ(v.size(), 8u);
    EXPECT_EQ((std::array<double, 3>{v[2].V[0], v[2].V[1], v[2].V[2]}), (std::array<double, 3>{100, -50, 7}));
    EXPECT_EQ(Calls(gl, TGLOp::Translate)[0].V[0], 1000);
    const auto colours = Calls(gl, TGLOp::Color);
    EXPECT_EQ(colours.front().V[1], 1);  // green fill first
    EXPECT_EQ(colours.back().V[0], 1);   // then the red outline

    GL thickGL;
    doc->Items(1)->PaintGL(thickGL);
    EXPECT_EQ(Calls(thickGL, TGLOp::LineWidth)[0].V[0], 6);
    EXPECT_EQ(Calls(thickGL, TGLOp::Begin).size(), 1u);  // outline only
}

// With only three sides the rectangle has an empty ShapeRect, and every vertex it paints must have
// x + y equal to zero.
TEST_F(ShapesTest, ARectangleWithoutFourSidesIsDegenerate) {
    WDraht three = Rect(tk3dw::ids::RailRect, 100, 50);
    three.lines.pop_back();
    auto doc = Load({tk3dw::DrahtWriter(three)});
    EXPECT_EQ(At<TRailRect>(*doc, 0).ShapeRect(), TRect{});
    GL gl;
    doc->Items(0)->PaintGL(gl);
    for (const TGLCall& v : Calls(gl, TGLOp::Vertex)) EXPECT_EQ(v.V[0] + v.V[1], 0);
}

// An infinite height or a NaN position must record no GL calls at all, not just skip the vertices.
TEST_F(ShapesTest, ShapesAtNoRealPlaceDrawNothing) {
    WDraht high = Rect(tk3dw::ids::RailRect, 100, 50);
    high.height = std::numeric_limits<double>::infinity();
    WDraht nowhere = Rect(tk3dw::ids::RailEllipse, 100, 50);
    nowhere.x = std::nan("");
    auto doc = Load({tk3dw::DrahtWriter(high), tk3dw::DrahtWriter(nowhere)});
    for (int i = 0; i < 2; ++i) {
        GL gl;
        doc->Items(i)->PaintGL(gl);
        EXPECT_TRUE(gl.List().Empty()) << i;
    }
}

// Half axes use integer division: 100 x 51 gives 50 and 25, so the centre is (50, -25, 7). The
// vertex total of 130 is 34 for the fan, 32 for the loop and 2 for each of the 32 spokes. A width
// of 1 gives a half axis of 0, so nothing is drawn.
TEST_F(ShapesTest, EllipsesUseIntegerHalfAxes) {
    auto doc = Load({tk3dw::DrahtWriter(Rect(tk3dw::ids::RailEllipse, 100, 51)),
                     tk3dw::DrahtWriter(Rect(tk3dw::ids::RailEllipse, 1, 40))});
    GL gl;
    doc->Items(0)->PaintGL(gl);
    const auto translates = Calls(gl, TGLOp::Translate);
    ASSERT_EQ(translates.size(), 3u);  // position, then fill and outline centres
    EXPECT_EQ(translates[1].V[0], 50);
    EXPECT_EQ(translates[1].V[1], -25);
    EXPECT_EQ(translates[1].V[2], 7);
    EXPECT_EQ(Calls(gl, TGLOp::Scale)[0].V[1], -0.5);
    const auto begins = Calls(gl, TGLOp::Begin);
    ASSERT_EQ(begins.size(), 3u);
    EXPECT_EQ(begins[0].A, GL::TRIANGLE_FAN);
    EXPECT_EQ(begins[1].A, GL::LINE_LOOP);
    EXPECT_EQ(begins[2].A, GL::LINES);  // the 32 spokes
    EXPECT_EQ(Calls(gl, TGLOp::Vertex).size(), size_t(34 + 32 + 64));
    // Half a millimetre wide: no half axis to divide by.
    GL thin;
    doc->Items(1)->PaintGL(thin);
    EXPECT_TRUE(Calls(thin, TGLOp::Vertex).empty());
}

TEST_F(ShapesTest, PolygonsFillTheirArea) {
    // A concave outline: the notch must stay empty.
    WDraht p = Rect(tk3dw::ids::RailPolygon, 0, 0);
    p.lines = {{.x2 = 200},
               {.x1 = 200, .x2 = 100, .y2 = 80},
               {.x1 = 100, .y1 = 80, .x2 = 200, .y2 = 160},
               {.x1 = 200, .y1 = 160, .y2 = 160},
               {.y1 = 160}};
    auto doc = Load({tk3dw::DrahtWriter(p)});
    EXPECT_EQ(At<TRailPolygon>(*doc, 0).PolylinePoints().size(), 6u);
    GL gl;
    doc->Items(0)->PaintGL(gl);
    double area = 0;
    const auto& calls = gl.List().Calls();
    uint32_t mode = 0;
    std::vector<std::array<double, 2>> pts;
    // Each triangle adds half the absolute cross product of its edges. Triangles that cover the
    // notch, or overlap one another, therefore raise the total above 24000.
    auto flush = [&] {
        auto tri = [&](size_t a, size_t b, size_t c) {
            area += std::fabs((pts[b][0] - pts[a][0]) * (pts[c][1] - pts[a][1]) -
                              (pts[c][0] - pts[a][0]) * (pts[b][1] - pts[a][1])) /
                    2;
        };
        if (mode == GL::TRIANGLES)
            for (size_t i = 0; i + 2 < pts.size(); i += 3) tri(i, i + 1, i + 2);
        if (mode == GL::TRIANGLE_FAN)
            for (size_t i = 1; i + 1 < pts.size(); ++i) tri(0, i, i + 1);
        if (mode == GL::TRIANGLE_STRIP)
            for (size_t i = 0; i + 2 < pts.size(); ++i) tri(i, i + 1, i + 2);
    };
    // A Begin starts a new primitive, and its vertices are summed at the matching End according to
    // its mode.
    for (const TGLCall& c : calls) {
        if (c.Op == TGLOp::Begin) {
            mode = c.A;
            pts.clear();
        } else if (c.Op == TGLOp::Vertex) {
            pts.push_back({c.V[0], c.V[1]});
        } else if (c.Op == TGLOp::End) {
            flush();
        }
    }
    // 200 x 160 less the notch of 100 x 160 / 2.
    EXPECT_NEAR(area, 32000 - 8000, 1e-6);
}

// A ruler has a length but still records no GL calls.
TEST_F(ShapesTest, RulersDrawNothing) {
    TRailRuler r;
    r.Length = 500;
    GL gl;
    r.PaintGL(gl);
    EXPECT_TRUE(gl.List().Empty());
}

}  // namespace
}  // namespace tk3d
