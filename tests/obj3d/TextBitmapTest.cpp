#include <gtest/gtest.h>

#include <numeric>
#include <string>

#include "obj3d/TextBitmap.h"

namespace tk3d {
namespace {

TLogFontW Arial(int32_t height) {
    TLogFontW f;
    f.lfHeight = height;
    SetFaceName(f, "Arial");
    return f;
}

int Ink(const TTextBitmap& b) { return std::accumulate(b.Mask.begin(), b.Mask.end(), 0); }

TEST(TextBitmap, SizedByAdvanceAndCellHeight) {
    TTextRasterizer r;
    const TTextBitmap a = r.Render(Arial(-20), "+X");
    ASSERT_GT(a.Width, 10);
    EXPECT_GE(a.Height, 20);
    EXPECT_LE(a.Height, 26);  // the cell adds ascent and descent to 20 px
    EXPECT_EQ(a.Mask.size(), size_t(a.Width) * size_t(a.Height));
    EXPECT_GT(Ink(a), 20);
    // A positive height is the whole cell.
    EXPECT_EQ(r.Render(Arial(30), "X").Height, 30);
    // Height 0 falls back to the default cell.
    EXPECT_EQ(r.Render(Arial(0), "X").Height, TTextRasterizer::kDefaultCellHeight);
    EXPECT_EQ(r.Render(Arial(-20), "").Width, 0);
}

TLogFontW Face(const char* name, int32_t height) {
    TLogFontW f = Arial(height);
    SetFaceName(f, name);
    return f;
}

void ExpectSame(const TTextBitmap& a, const TTextBitmap& b) {
    EXPECT_EQ(a.Width, b.Width);
    EXPECT_EQ(a.Height, b.Height);
    EXPECT_EQ(a.Ascent, b.Ascent);
    EXPECT_TRUE(a.Mask == b.Mask);
}

// Glyphs are kept between texts: a rasterizer that drew other texts (the
// same characters at other sizes and in other faces) draws each text as a
// fresh one does, also where it keeps too little room for one text's glyphs.
TEST(TextBitmap, TextsAfterOthersDrawAsFreshOnes) {
    const struct {
        TLogFontW Font;
        const char* Text;
    } cases[] = {
        {Arial(-12), "12.5 mm"},  {Arial(-13), "12.5 mm"},        {Arial(20), "12.5 mm"},
        {Face("Courier New", -12), "12.5 mm"}, {Face("Times New Roman", 30), "Höhe 3"},
        {Arial(-600), "WM8"},      {Arial(-12), "\xe2\x82\xac ab\xf0\x9f\x98\x80"},
    };
    for (const size_t room : {TTextRasterizer::kGlyphBytes, size_t(2000)}) {
        TTextRasterizer warm(room);
        for (const auto& c : cases) warm.Render(c.Font, c.Text);
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.Text << " with room for " << room << " bytes of glyphs");
            TTextRasterizer fresh;
            ExpectSame(warm.Render(c.Font, c.Text), fresh.Render(c.Font, c.Text));
        }
    }
}

TEST(TextBitmap, HugeFontsAndTextsStayBounded) {
    TTextRasterizer r;
    const TTextBitmap b = r.Render(Arial(-2000000000), "WWWWWWWWWWWWWWWWWWWWWWWWWW");
    EXPECT_LE(b.Height, TTextRasterizer::kMaxCellHeight);
    EXPECT_LE(b.Width, TTextRasterizer::kMaxWidth);
    EXPECT_GT(b.Width, 0);
}

}  // namespace
}  // namespace tk3d
