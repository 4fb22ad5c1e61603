// The page borders of the main view: numbering as the printout numbers its
// pages, and only the pages that reach into the window.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "printing/PageBorders.h"

namespace tk3d {
namespace {

std::string Numbers(const std::vector<TPageBorder>& pages) {
    std::string s;
    for (const TPageBorder& p : pages)
        s += std::to_string(p.Number) + "@" + std::to_string(int(p.Rect.Left)) + "," +
             std::to_string(int(p.Rect.Top)) + " ";
    return s;
}

TEST(PageBorders, NumberedRowByRowAndClippedToTheWindow) {
    // A box of 250 x 150 pixels, pages of 100 with 10 overlap: 3 x 2 pages.
    const TWindowRect box{0, 0, 250, 150};
    struct Case {
        const char* name;
        TWindowRect window;
        const char* expected;
    };
    const Case cases[] = {
        {"whole box", {0, 0, 400, 300}, "1@0,0 2@90,0 3@180,0 4@0,90 5@90,90 6@180,90 "},
        {"middle column strip", {95, 0, 170, 50}, "1@0,0 2@90,0 "},
        {"touching an edge is not inside", {100, 190, 179, 300}, ""},
        {"bottom right only", {200, 100, 300, 300}, "6@180,90 "},
        {"window beside the box", {500, 0, 600, 100}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Numbers(VisiblePageBorders(box, 100, 100, 90, 90, c.window)), c.expected) << c.name;
}

TEST(PageBorders, TinyPagesOnAHugeBoxListOnlyTheVisibleOnes) {
    // Billions of 1-pixel pages; the window shows 4 x 3 of them.
    const TWindowRect box{-1e9, -1e9, 1e9, 1e9};
    const std::vector<TPageBorder> pages = VisiblePageBorders(box, 1, 1, 1, 1, {0, 0, 4, 3});
    ASSERT_EQ(pages.size(), 12u);
    const int64_t columns = 2000000000;
    EXPECT_EQ(pages.front().Number, int64_t(1000000000) * columns + 1000000000 + 1);
    EXPECT_DOUBLE_EQ(pages.front().Rect.Left, 0);
    EXPECT_EQ(pages.back().Number, int64_t(1000000002) * columns + 1000000003 + 1);
    // Pages too small to tell apart are left out altogether.
    EXPECT_TRUE(VisiblePageBorders(box, 0.01, 0.01, 0.01, 0.01, {0, 0, 400, 300}).empty());
}

TEST(PageBorders, DegenerateInput) {
    const TWindowRect window{0, 0, 100, 100};
    EXPECT_TRUE(VisiblePageBorders({0, 0, 50, 50}, 100, 100, 0, 90, window).empty());
    EXPECT_TRUE(VisiblePageBorders({0, 0, NAN, 50}, 100, 100, 90, 90, window).empty());
    // An empty box still shows its first page.
    EXPECT_EQ(Numbers(VisiblePageBorders({10, 10, 10, 10}, 50, 50, 40, 40, window)), "1@10,10 ");
}

}  // namespace
}  // namespace tk3d
