// Labels: the stream layouts of every label version, composed texts, anchors
// and rectangles, and the texts they leave in the 3D view.
#include <gtest/gtest.h>

#include <array>

#include "ReadBack.h"
#include "layoutfile/GlobalState.h"
#include "obj3d/CompiledScene.h"
#include "obj3d/GL.h"
#include "obj3d/GLTools.h"
#include "objects/Labels.h"
#include "objects/RailObject.h"
#include "platform/FontMetrics.h"

namespace tk3d {
namespace {

using tk3dtest::ReadFramed;
using tk3dw::WLabel;

// Writes the label in the given format and reads it back as one framed object. end receives the
// byte offset where reading stopped, which the layout cases compare with their field sizes.
std::unique_ptr<TBeschriftung> ReadLabel(const WLabel& l, const tk3dw::WFormat& f, int64_t* end) {
    tk3dw::TLayoutWriter w;
    tk3dw::WriteLabel(w, l, f);
    return ReadFramed<TBeschriftung>(w, f, end);
}

// Describes one stored label version: the bytes its fields take, and the angle, alignment,
// rotation flag and font record a reader should find, since older versions lack some of them.
struct TLabelLayoutCase {
    const char* name;
    WLabel label;
    int64_t size;  // bytes after the 2-byte class ID (16-bit file: no frame end)
    int32_t angle;
    uint16_t align;
    bool rotate;
    bool font;
};

class LabelLayouts : public testing::TestWithParam<TLabelLayoutCase> {};

TEST_P(LabelLayouts, ReadExactlyTheirFields) {
    const TLabelLayoutCase& c = GetParam();
    int64_t end = 0;
    // Read as a 16-bit file, the end offset counts only the fields: 2 bytes of class ID plus the
    // case's size.
    auto l = ReadLabel(c.label, {.is32 = false}, &end);
    EXPECT_EQ(end, 2 + c.size);
    EXPECT_EQ(l->Text, c.label.text);
    EXPECT_EQ(l->Shown, c.label.shown);
    EXPECT_EQ(l->Offset, (TPoint{c.label.offsetX, c.label.offsetY}));
    EXPECT_EQ(l->Kind, c.label.kind);
    EXPECT_EQ(l->Angle, c.angle);
    EXPECT_EQ(l->Align, c.align);
    EXPECT_EQ(l->RotateText, c.rotate);
    // Whatever version was stored, the label read back reports version 6.
    EXPECT_EQ(l->Version, 6);
    EXPECT_EQ(l->Owner, nullptr);
    ASSERT_EQ(l->FontData != nullptr, c.font);
    if (c.font) {
        EXPECT_EQ(l->FontData->Font, 7);
        EXPECT_EQ(l->FontData->TextColor, 0x112233u);
        EXPECT_EQ(l->FontData->BackColor, 0x445566u);
        EXPECT_TRUE(l->FontData->Opaque);
    }
}

// Every version gets the same values. Angle 450 is 45 degrees in the tenths the geometry tests use
// (900 for 90). extra sets how many extension bytes follow the fields.
WLabel Label(uint16_t version, bool withFont = false, int32_t extra = 0) {
    return {.version = version,
            .text = "Abc",
            .offsetX = -4,
            .offsetY = 9,
            .kind = 1,
            .angle = 450,
            .align = 18,
            .rotateText = true,
            .withFont = withFont,
            .fontKey = 7,
            .textColor = 0x112233,
            .backColor = 0x445566,
            .opaque = true,
            .extraBytes = extra};
}

// Version word 2; text: 2-byte length (16-bit StrRead) + 3 or a 4-byte
// UTF-16 count + 6; shown 1; offset 4 (SmallInts) or 8; kind 1; ...
INSTANTIATE_TEST_SUITE_P(
    All, LabelLayouts,
    testing::Values(
        TLabelLayoutCase{"v1_no_angle_no_align", Label(1), 2 + 5 + 1 + 4 + 1, 0, 0, false, false},
        TLabelLayoutCase{"v2_small_angle", Label(2), 2 + 5 + 1 + 4 + 1 + 2 + 2, 450, 18, false, false},
        TLabelLayoutCase{"v3_rotation_flags", Label(3), 2 + 5 + 1 + 4 + 1 + 2 + 2 + 2, 450, 18, true, false},
        TLabelLayoutCase{"v4_integers", Label(4), 2 + 5 + 1 + 8 + 1 + 4 + 2 + 2, 450, 18, true, false},
        TLabelLayoutCase{"v5_no_extension_bytes", Label(5), 2 + 5 + 1 + 8 + 1 + 4 + 2 + 2 + 4, 450, 18, true,
                         false},
        TLabelLayoutCase{"v5_extension_skipped", Label(5, false, 10), 2 + 5 + 1 + 8 + 1 + 4 + 2 + 2 + 4 + 10,
                         450, 18, true, false},
        TLabelLayoutCase{"v6_font_record", Label(6, true), 2 + 10 + 1 + 8 + 1 + 4 + 2 + 2 + 4 + 17, 450, 18,
                         true, true},
        TLabelLayoutCase{"v6_font_and_3_more", Label(6, true, 3), 2 + 10 + 1 + 8 + 1 + 4 + 2 + 2 + 4 + 17 + 3,
                         450, 18, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Labels, ExtensionBeyondTheFileFails) {
    WLabel l = Label(6, false, 5);
    tk3dw::TLayoutWriter w;
    tk3dw::WriteLabel(w, l, {.is32 = false});
    // Dropping the last byte leaves the declared five-byte extension one byte past the end of the
    // data, so the read must throw rather than stop short.
    w.bytes.resize(w.bytes.size() - 1);
    TMemoryStream s(w.bytes);
    // The stream is read in the same 16-bit format the label was written in.
    s.Is32BitFile = false;
    EXPECT_THROW(s.Get(), EReadError);
}

// An object at (1000, 500) whose outline runs from (0, 0) to (100, 50).
class LabelGeometry : public testing::Test {
protected:
    // Every label font is set to the same 10-unit, normal-weight Arial, so measured rectangles and
    // view font sizes can be predicted from labelFont.
    void SetUp() override {
        ResetGlobalState();
        obj.Position = {1000, 500};
        auto line = std::make_unique<TGeradeLinie>();
        line->fEnd = {100, 50};
        obj.Lines.ADD(std::move(line));
        TLogFontW font;
        font.lfHeight = -10;
        font.lfWeight = 400;
        SetFaceName(font, "Arial");
        for (auto set : {&TGlobalSettings::SetArtNrFont, &TGlobalSettings::SetDescriptionFont,
                         &TGlobalSettings::SetHeightFont, &TGlobalSettings::SetParamLabelFont})
            (GlobalSettings.*set)(font);
        labelFont = font;
    }
    void TearDown() override { ResetGlobalState(); }

    // Creates a shown label owned by obj and moves it into obj.Labels, returning a reference to
    // the label that the list now holds.
    TBeschriftung& Add(uint8_t kind, uint16_t align, TPoint offset, std::string text = "Text") {
        auto l = std::make_unique<TBeschriftung>();
        l->Kind = kind;
        l->Align = align;
        l->Offset = offset;
        l->Text = std::move(text);
        l->Shown = true;
        l->Owner = &obj;
        TBeschriftung& ref = *l;
        obj.Labels.Add(std::move(l));
        return ref;
    }
    TPoint Anchor(TBeschriftung& l) {
        TPoint p;
        obj.GetLabelAnchor(l, p);
        return p;
    }

    TRailObject obj;
    TLogFontW labelFont;
};

TEST_F(LabelGeometry, AnchorsFollowTheAlignBits) {
    struct {
        uint16_t align;
        TPoint offset;
        TPoint anchor;  // relative to the position
    } cases[] = {
        {kAlignLeft | kAlignBelow, {0, 53}, {0, -53}},
        {kAlignRight | kAlignAbove, {5, 3}, {105, 53}},
        {kAlignLeft | kAlignAbove, {7, 1}, {-7, 51}},
        {4096, {2, 4}, {52, 21}},  // centred both ways
    };
    // Offsets point away from the outline box (0,0)-(100,50). Left|Below with (0, 53) gives (0, 0
    // - 53). Right|Above with (5, 3) gives (100 + 5, 50 + 3). Left|Above with (7, 1) gives (0 - 7,
    // 50 + 1). Centred with (2, 4) gives (50 + 2, 25 - 4).
    for (const auto& c : cases) {
        TBeschriftung& l = Add(lkDescription, c.align, c.offset);
        EXPECT_EQ(Anchor(l), c.anchor) << c.align;
    }
}

TEST_F(LabelGeometry, UnanchoredLabelKeepsItsAbsolutePoint) {
    // With align 0, the offset itself is returned as the anchor.
    TBeschriftung& l = Add(lkDescription, 0, {-10, 20});
    EXPECT_EQ(Anchor(l), (TPoint{-10, 20}));
    // After the anchor is taken, the label holds align 17 and the negated offset (10, -20).
    EXPECT_EQ(l.Align, 17);
    EXPECT_EQ(l.Offset, (TPoint{10, -20}));
}

TEST_F(LabelGeometry, RectangleRunsDownFromTheAnchor) {
    GlobalSettings.SetShowArtNr(true);
    // Right|Above with (5, 3) puts the anchor at (105, 53), as in the anchor cases.
    TBeschriftung& l = Add(lkArtNr, kAlignRight | kAlignAbove, {5, 3}, "12345");
    const TTextExtent e = MeasureText(labelFont, "12345");
    ASSERT_GT(e.cx, 0);
    // The rectangle has the anchor as its top-left corner and runs right by the text width and
    // down by its height.
    EXPECT_EQ(l.GetRect(), (TRect{105, 53, 105 + e.cx, 53 - e.cy}));

    // Turned by 90 degrees: a TrueType font turns the rectangle about the anchor.
    l.Angle = 900;
    // At 900, width and height swap to within a unit, and the turned text extends left of the
    // anchor by its height.
    const TRect r = l.GetRect();
    EXPECT_NEAR(r.Right - r.Left, e.cy, 1);
    EXPECT_NEAR(r.Top - r.Bottom, e.cx, 1);
    EXPECT_EQ(r.Left, 105 - e.cy);
}

TEST_F(LabelGeometry, HiddenLabelsHaveNoRectangle) {
    TBeschriftung& l = Add(lkDescription, 17, {0, 0});
    // Switching the description kind off empties the rectangle even though the label itself is
    // shown.
    GlobalSettings.SetShowDescription(false);
    EXPECT_TRUE(IsEmptyUnionRect(l.GetRect()));
    GlobalSettings.SetShowDescription(true);
    EXPECT_FALSE(IsEmptyUnionRect(l.GetRect()));
    // With the kind back on, the label's own Shown flag still empties it.
    l.Shown = false;
    EXPECT_TRUE(IsEmptyUnionRect(l.GetRect()));
}

TEST_F(LabelGeometry, HeightLabelsNeverWidenTheBaseRectangle) {
    GlobalSettings.SetShowHeights(true);
    Add(lkHeight, 17, {0, 0}, "120");
    // The base-class rectangle is called directly. With only a shown height label it stays empty,
    // while a description label does widen it.
    EXPECT_TRUE(IsEmptyUnionRect(obj.TBasicRailObject::GetMyRect(true)));
    GlobalSettings.SetShowDescription(true);
    Add(lkDescription, 17, {0, 0});
    EXPECT_FALSE(IsEmptyUnionRect(obj.TBasicRailObject::GetMyRect(true)));
}

TEST_F(LabelGeometry, OneLabelPerKind) {
    Add(lkArtNr, 17, {0, 0}, "first");
    Add(lkArtNr, 17, {0, 0}, "second");
    Add(lkDescription, 17, {0, 0}, "other");
    // The second article-number label took the place of the first, leaving one label per kind.
    ASSERT_EQ(obj.Labels.Count(), 2u);
    EXPECT_EQ(obj.ArtNrLabel()->Text, "second");
}

TEST_F(LabelGeometry, ComposedTexts) {
    TBeschriftung& art = Add(lkArtNr, 17, {0, 0}, "ABC-1234");
    EXPECT_EQ(art.ComposedText(), "ABC-1234");
    GlobalSettings.SetArtNrWithoutPrefix(true);
    // Without the prefix, the text drops everything up to and including the dash; a text with no
    // dash is left whole.
    EXPECT_EQ(art.ComposedText(), "1234");
    art.Text = "1234";
    EXPECT_EQ(art.ComposedText(), "1234");

    obj.CompiledItems = std::make_unique<TCompiledItemsList>();
    for (const char* a : {"P-x", "P-y", "P-X"})
        obj.CompiledItems->push_back({.ArtNr = a, .Description = "d"});
    art.Text = "S";
    // The label's own text comes first, then each article once, with a count before repeats. x and
    // X count as one article, hence 2*x, then y.
    EXPECT_EQ(art.ComposedText(), "S+2*x+y");
    // Unanchored labels list descriptions.
    TBeschriftung& desc = Add(lkDescription, 0, {0, 0}, "");
    // An empty text shows as (leer), and the three items share one description, hence 3*d.
    EXPECT_EQ(desc.ComposedText(), "(leer)+3*d");
    // Other kinds take no items.
    EXPECT_EQ(Add(lkHeight, 17, {0, 0}, "7").ComposedText(), "7");
}

TEST_F(LabelGeometry, ParameterLabelShowsTheLength) {
    TBeschriftung& p = Add(lkParameter, 17, {0, -15}, "stale");
    // GetText replaces the stale text with a formatted length and also stores that length back in
    // Text.
    EXPECT_EQ(p.GetText(), "0 mm");
    EXPECT_EQ(p.Text, "0 mm");
}

// The view draws what the plan shows: each kind's text at the label's
// anchor and the object's height, in the kind's font (scaled to pixels) and
// colour, and nothing for a kind whose toggle is off.
TEST_F(LabelGeometry, ViewTextsFollowTheToggles) {
    obj.Height = 40;
    Add(lkArtNr, kAlignRight | kAlignAbove, {5, 3}, "ABC-12");
    Add(lkDescription, kAlignLeft | kAlignBelow, {0, 53}, "Bahnhof");
    // Right|Below with (0, 3) anchors at (100 + 0, 0 - 3). In the view, the height replaces its
    // stale text.
    Add(lkHeight, kAlignRight | kAlignBelow, {0, 3}, "stale");
    // A parameter label with its toggle on, yet it adds no view text in any case below.
    Add(lkParameter, 17, {0, -15}, "");
    // Colours are in 0xBBGGRR order, so 0x0000FF shows red, 0x00FF00 green and 0xFF0000 blue, as
    // the expected bytes read.
    GlobalSettings.SetArtNrColor(0x0000FF);
    GlobalSettings.SetDescriptionColor(0x00FF00);
    GlobalSettings.SetHeightColor(0xFF0000);
    TLogFontW bold = labelFont;
    bold.lfWeight = 700;
    GlobalSettings.SetDescriptionFont(bold);
    GlobalSettings.SetShowParamLabels(true);
    // View scale 2 turns the fonts' height of -10 into -20 pixels.
    ViewScale = 2;

    struct TExpected {
        std::string text;
        TDPoint anchor;
        uint8_t red, green, blue;
        int32_t weight;
    };
    // Anchors are the position (1000, 500) plus each label's anchor, (105, 53), (0, -53) or (100,
    // -3), at the object's height of 40 as Z.
    const TExpected artNr{"ABC-12", {1105, 553, 40}, 255, 0, 0, 400};
    const TExpected description{"Bahnhof", {1000, 447, 40}, 0, 255, 0, 700};
    // The height text is the formatted object height, not the label's stored text.
    const TExpected height{FormatLength(40), {1100, 497, 40}, 0, 0, 255, 400};
    const struct {
        bool numbers, descriptions, heights;
        std::vector<TExpected> texts;
    } cases[] = {
        {false, false, false, {}},
        {true, false, false, {artNr}},
        {false, true, false, {description}},
        {false, false, true, {height}},
        {true, true, true, {artNr, description, height}},
    };
    for (const auto& c : cases) {
        GlobalSettings.SetShowArtNr(c.numbers);
        GlobalSettings.SetShowDescription(c.descriptions);
        GlobalSettings.SetShowHeights(c.heights);
        GL gl;
        obj.PaintLabelsGL(gl);
        const TCompiledScene scene = CompileScene(gl.List());
        ASSERT_EQ(scene.Texts.size(), c.texts.size()) << c.numbers << c.descriptions << c.heights;
        for (size_t i = 0; i < c.texts.size(); ++i) {
            const TSceneText& t = scene.Texts[i];
            const TExpected& e = c.texts[i];
            EXPECT_EQ(t.Text, e.text);
            EXPECT_EQ(t.Anchor, e.anchor) << e.text;
            EXPECT_EQ(t.Up, (TDPoint{0, 0, 0.5})) << e.text;
            EXPECT_EQ(t.Font.lfHeight, -20) << e.text;
            EXPECT_EQ(t.Font.lfWeight, e.weight) << e.text;
            EXPECT_EQ(FaceName(t.Font), "Arial") << e.text;
            EXPECT_EQ((std::array<uint8_t, 4>{t.Color[0], t.Color[1], t.Color[2], t.Color[3]}),
                      (std::array<uint8_t, 4>{e.red, e.green, e.blue, 255}))
                << e.text;
        }
    }

    // A label switched off in the plan stays off in the view.
    obj.ArtNrLabel()->Shown = false;
    GL gl;
    obj.PaintLabelsGL(gl);
    // The toggles are still all on from the last case, so the hidden article number leaves two
    // texts.
    EXPECT_EQ(CompileScene(gl.List()).Texts.size(), 2u);
}

TEST_F(LabelGeometry, ViewTextsStayReadableAtEveryScale) {
    GlobalSettings.SetShowArtNr(true);
    Add(lkArtNr, 17, {0, 0}, "7");
    const struct {
        int32_t fontHeight;
        double viewScale;
        int32_t pixels;
    } cases[] = {
        {-45, 0.4, -18},  // the plan's size while it is readable
        {-45, 0.1, -kMinLabelPixels},
        {-45, 4, -kMaxLabelPixels},
        {30, 1, 30},  // a cell height stays one
        {0, 1, 16},   // the default cell
        {-45, 0, -kMinLabelPixels},
    };
    // Negative heights scale with the view, so -45 at 0.4 gives -18. At 0.1 (-4.5) and 4 (-180)
    // they hit the minimum and maximum, and a zero scale falls to the minimum. A positive cell
    // height of 30 stays 30, and 0 becomes 16.
    for (const auto& c : cases) {
        TLogFontW font = labelFont;
        font.lfHeight = c.fontHeight;
        GlobalSettings.SetArtNrFont(font);
        ViewScale = c.viewScale;
        GL gl;
        obj.PaintLabelsGL(gl);
        // The recorded list is inspected directly, without compiling a scene.
        ASSERT_EQ(gl.List().Texts().size(), 1u);
        EXPECT_EQ(gl.List().Texts()[0].Font.lfHeight, c.pixels) << c.fontHeight << " at " << c.viewScale;
    }
}

}  // namespace
}  // namespace tk3d
