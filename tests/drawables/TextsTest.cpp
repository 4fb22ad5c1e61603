// Free texts and height texts: stream layouts of every version, fonts from
// the font table, placeholders and the measured bounds.
#include <gtest/gtest.h>

#include <cmath>

#include "DrawableLayouts.h"
#include "drawables/RailTxt.h"
#include "layoutfile/GlobalState.h"
#include "layoutfile/LoadLayout.h"
#include "layoutfile/RailList.h"
#include "obj3d/FontCache.h"
#include "obj3d/GL.h"
#include "platform/FontMetrics.h"

namespace tk3d {
namespace {

using tk3dw::WText;

// Global state is reset on both sides of each test. TearDown also restores the number format,
// which some tests change.
class TextsTest : public testing::Test {
protected:
    void SetUp() override { ResetGlobalState(); }
    void TearDown() override {
        ResetGlobalState();
        ResetNumberFormat();
    }
};

// The stored font (Arial, -12) differs from the table's font, so the tests can tell which font a
// version reads. The background is stored as on, with a colour other than white.
WText Text(uint16_t version, std::string text) {
    WText t;
    t.version = version;
    t.text = std::move(text);
    t.x = 100;
    t.y = -200;
    t.font = {.height = -12, .face = "Arial"};
    t.fontNumber = 1;
    t.txtColor = 0x123456;
    t.background = true;
    t.backgroundColor = 0xABCDEF;
    return t;
}

// The table font at key 1 is bold Times New Roman at height -30. Texts whose version reads the
// font number get this font instead of the stored Arial.
std::unique_ptr<TRailList> Load(std::vector<tk3dw::WObjectWriter> objects, const tk3dw::WFormat& f = {}) {
    tk3dw::WDocument d;
    d.objects = std::move(objects);
    d.fonts = {{.key = 1, .font = {.height = -30, .weight = 700, .face = "Times New Roman"}}};
    return LoadLayoutFromMemory(tk3dw::LayoutFile(d, f), "texts.tkl");
}

TRailTxt& TextAt(const TRailList& doc, int i) { return dynamic_cast<TRailTxt&>(*doc.Items(i)); }

// Versions 41004 and later, and 2596, take the table font; 2595 and earlier keep their own.
// Versions 2593 and 2590 store no background, so it reads as off with white 0xFFFFFF.
TEST_F(TextsTest, EveryLayoutReads) {
    struct TCase {
        uint16_t version;
        tk3dw::WFormat format;
        bool fontFromTable;  // else the stored font itself
        bool background;     // stored, else the default
    };
    const TCase cases[] = {
        {41007, {}, true, true},
        {41005, {.ansi = true}, true, true},
        {41004, {}, true, true},
        {2596, {.ansi = true}, true, true},
        {2595, {}, false, true},
        {2593, {}, false, false},
        {2594, {.is32 = false}, false, true},
        {2590, {.is32 = false}, false, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.version << " is32=" << c.format.is32 << " ansi=" << c.format.ansi);
        // Each case loads into freshly reset global state, on top of the reset done by SetUp.
        ResetGlobalState();
        std::unique_ptr<TRailList> doc;
        ASSERT_NO_THROW(doc = Load({tk3dw::TextWriter(Text(c.version, "Bahnhof Nord"))}, c.format));
        ASSERT_EQ(doc->Count(), 1);
        TRailTxt& t = TextAt(*doc, 0);
        EXPECT_EQ(t.Text, "Bahnhof Nord");
        EXPECT_EQ(t.TxtColor, 0x123456u);
        EXPECT_EQ(t.Background, c.background);
        EXPECT_EQ(t.BackgroundColor, c.background ? 0xABCDEFu : 0xFFFFFFu);
        const TLogFontW font = t.Font.LogFont();
        EXPECT_EQ(FaceName(font), c.fontFromTable ? "Times New Roman" : "Arial");
        EXPECT_EQ(font.lfHeight, c.fontFromTable ? -30 : -12);
        EXPECT_GT(t.Font.Key(), 0);
        EXPECT_EQ(t.ObjectKind(), okText);
    }
}

// Two texts with the same table font share one cache key, counted twice. Font number 9 is not in
// the table, so it gives an all-zero font and does not raise that count. After the document is
// destroyed, the cache holds no fonts.
TEST_F(TextsTest, FontsAreReleasedWithTheirTexts) {
    WText unknown = Text(41007, "x");
    unknown.fontNumber = 9;  // not in the table: an all-zero font, no error
    auto doc = Load({tk3dw::TextWriter(Text(41007, "a")), tk3dw::TextWriter(Text(41007, "b")),
                     tk3dw::TextWriter(unknown)});
    const int32_t key = TextAt(*doc, 0).Font.Key();
    EXPECT_EQ(TextAt(*doc, 1).Font.Key(), key);
    EXPECT_EQ(FontCache().RefCount(key), 2);
    EXPECT_EQ(TextAt(*doc, 2).Font.LogFont(), TLogFontW{});
    doc.reset();
    EXPECT_EQ(FontCache().Count(), 0u);
}

// A position of (-5, 3) is pulled in to (1, -1): at least one unit right of and below the origin.
TEST_F(TextsTest, TextsStayRightOfAndBelowTheOrigin) {
    WText t = Text(41007, "x");
    t.x = -5;
    t.y = 3;
    WText nan = Text(41007, "y");
    nan.x = std::nan("");
    auto doc = Load({tk3dw::TextWriter(t), tk3dw::TextWriter(nan)});
    EXPECT_EQ(TextAt(*doc, 0).Position, (TExtPoint{1, -1}));
    // A NaN position measures as the origin instead of reaching a cast.
    EXPECT_NO_THROW(doc->GetBounds(false));
}

// A height text is both visible and painted only while the show-heights switch is on. With the
// switch off, PaintGL records nothing.
TEST_F(TextsTest, HeightTextsFollowTheHeightSwitch) {
    WText h = Text(41007, "12,5");
    h.heightText = true;
    h.lines = {{.x1 = 0, .y1 = 0, .x2 = 50, .y2 = 0}};
    auto doc = Load({tk3dw::TextWriter(h)});
    TRailTxt& t = TextAt(*doc, 0);
    EXPECT_EQ(t.ObjectKind(), okHeightText);
    for (bool shown : {true, false}) {
        GlobalSettings.SetShowHeights(shown);
        EXPECT_EQ(t.IsVisible(), shown);
        GL gl;
        t.PaintGL(gl);
        EXPECT_EQ(gl.List().Empty(), !shown);
    }
}

// Placeholders against a fixed clock: Friday 7 March 2025, 09:05:04.
TPlaceholderContext FixedContext() {
    // tm_year counts from 1900 and tm_mon from 0, so 125 and 2 are 2025 and March; tm_wday 5 is
    // Friday.
    TPlaceholderContext c;
    c.Now.tm_year = 125;
    c.Now.tm_mon = 2;
    c.Now.tm_mday = 7;
    c.Now.tm_wday = 5;
    c.Now.tm_hour = 9;
    c.Now.tm_min = 5;
    c.Now.tm_sec = 4;
    c.Price = 1234.5;
    c.Currency = "EUR";
    c.Scale = 87;
    return c;
}

// "%%" gives a literal percent, and a percent at the end or before an unknown word is dropped.
// %PREIS takes the currency from the context (EUR), not the number format's DM.
TEST_F(TextsTest, PlaceholdersExpand) {
    SetNumberFormat({.ThousandSeparator = ".", .DecimalSeparator = ",", .CurrencyString = "DM"});
    const struct {
        const char* text;
        const char* expanded;
    } cases[] = {
        {"%KURZDATUM", "07.03.2025"},
        {"%longdate", "Freitag, 7. März 2025"},
        {"%Zeit Uhr", "09:05:04 Uhr"},
        {"%%ZEIT", "%ZEIT"},
        {"%TAGMONAT", "0703"},   // a run in table order
        {"%MONATTAG", "03TAG"},  // not in table order: the second stays
        {"%MONATS", "März"},
        {"%JAHR", "25"},            // the year field starts at position 7
        {"%DAYOFWEEK", "Freitag"},  // not DAY followed by OFWEEK
        {"%SECONDE", "4"},          // not SECOND followed by E
        {"%stunde:%minuut", "9:5"},
        {"%PREIS", "1.234,50 EUR"},
        {"%ZOOM", "1:87"},
        {"%DATEINAME%PFADNAME%HOEHE%DRUCKER", ""},
        {"100%", "100"},
        {"%abc", "abc"},
    };
    for (const auto& c : cases) {
        TRailTxt t;
        t.Text = c.text;
        // An expansion that comes out empty is compared with "(leer)", which the text reads as
        // instead.
        const std::string expected = *c.expanded ? c.expanded : "(leer)";
        EXPECT_EQ(t.ExpandText(FixedContext()), expected) << c.text;
    }
}

// The year's digits follow the short date format: "yyyy" gives 2025 and "yy" gives 25. The format
// "d.M.yy" also leaves the day and month unpadded: "25 7 3".
TEST_F(TextsTest, YearDigitsFollowWhereTheShortDateFormatPutsTheYear) {
    TPlaceholderContext c = FixedContext();
    c.Formats.ShortDateFormat = "dddd, dd.MM.yyyy";
    EXPECT_EQ(ExpandPlaceholders("%JAHR", c), "2025");
    c.Formats.ShortDateFormat = "d.M.yy";
    EXPECT_EQ(ExpandPlaceholders("%JAHR %TAG %MONAT", c), "25 7 3");
}

// Three priced objects at 10 add up to 30. The text's own price of 99 is not counted.
TEST_F(TextsTest, PriceAddsEveryPricedObjectOfTheDocument) {
    SetNumberFormat({.ThousandSeparator = ".", .DecimalSeparator = ",", .CurrencyString = "DM"});
    tk3dw::WRailObject priced;
    priced.price = 10;
    WText t = Text(41007, "%PREIS");
    t.price = 99;  // texts report no price
    auto doc = Load({tk3dw::RailObjectWriter(priced), tk3dw::RailObjectWriter(priced),
                     tk3dw::RailObjectWriter(priced), tk3dw::TextWriter(t)});
    EXPECT_EQ(TextAt(*doc, 3).ExpandText(87), "30,00 EUR");
}

// The three lines (CRLF, LF, then the expanded %ZOOM) each take the first line's height, and the
// width comes from "Zeile eins". The box starts one unit before the position and ends one unit
// past the text.
TEST_F(TextsTest, BoundsHoldTheMeasuredText) {
    WText t = Text(41007, "Zeile eins\r\nzwei\n%ZOOM");
    auto doc = Load({tk3dw::TextWriter(t)});
    TRailTxt& text = TextAt(*doc, 0);
    const TLogFontW font = text.Font.LogFont();
    const TTextExtent first = MeasureText(font, "Zeile eins");
    const TRect r = text.GetMyRect(true);
    EXPECT_EQ(r.Left, 99);
    EXPECT_EQ(r.Top, -199);
    EXPECT_EQ(r.Right, 100 + first.cx + 1);
    EXPECT_EQ(r.Bottom, -200 - 3 * first.cy - 1);

    // An escapement of 90 degrees turns the box by (3600 - 900) / 10
    // degrees about the position.
    TLogFontW turned = font;
    // An escapement of 900 turns the box by 270 degrees. It then reaches 3 x cy to the left and cx
    // downward, while keeping the one-unit margin.
    turned.lfEscapement = 900;
    text.Font.Register(turned);
    const TRect t90 = text.GetMyRect(true);
    EXPECT_EQ(t90.Left, 100 - 3 * first.cy - 1);
    EXPECT_EQ(t90.Top, -199);
    EXPECT_EQ(t90.Right, 101);
    EXPECT_EQ(t90.Bottom, -200 - first.cx - 1);
}

// The document bounds include a text's measured extent, not just its position at (5000, -3000).
TEST_F(TextsTest, DocumentExtentsIncludeTexts) {
    WText t = Text(41007, "Ein langer Text am Rand des Plans");
    t.x = 5000;
    t.y = -3000;
    auto doc = Load({tk3dw::TextWriter(t)});
    const TRect bounds = doc->GetBounds(true);
    EXPECT_GT(bounds.Right, 5100);
    EXPECT_LT(bounds.Bottom, -3000);
}

}  // namespace
}  // namespace tk3d
