// The order of printed pages with copies and collation.
#include <gtest/gtest.h>

#include <string>

#include "printing/PrintRun.h"

namespace tk3d {
namespace {

// "page x times" for every rendering, in order.
std::string Sequence(const TPrintRun& run, int64_t stopAfter = 1000) {
    std::string s;
    int64_t n = 0;
    // The callback returns false once n reaches stopAfter, which ends the run; with stopAfter 2,
    // the first call sees n=1 and goes on, the second sees n=2 and stops.
    ForEachPrintedPage(run, [&](int64_t page, int32_t times) {
        s += std::to_string(page) + "x" + std::to_string(times) + " ";
        return ++n < stopAfter;
    });
    return s;
}

// Uncollated, each page comes once with times equal to the copies; collated, the whole range
// repeats once per copy, each page once.
TEST(PrintRun, CopiesAndCollation) {
    struct Case {
        const char* name;
        TPrintRun run;
        const char* expected;
    };
    const Case cases[] = {
        {"one page, three copies uncollated", {1, 1, 3, false}, "1x3 "},
        {"one page, three copies collated", {1, 1, 3, true}, "1x1 1x1 1x1 "},
        {"range uncollated", {2, 4, 2, false}, "2x2 3x2 4x2 "},
        {"range collated", {2, 4, 2, true}, "2x1 3x1 4x1 2x1 3x1 4x1 "},
        {"no copies count as one", {1, 2, 0, true}, "1x1 2x1 "},
        {"empty range", {3, 2, 1, false}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Sequence(c.run), c.expected) << c.name;
}

TEST(PrintRun, StopsWhenAskedEvenAtTheLargestPageNumber) {
    // A range ending at INT64_MAX must yield both pages and end without stepping past the largest
    // page number.
    EXPECT_EQ(Sequence({INT64_MAX - 1, INT64_MAX, 1, false}), "9223372036854775806x1 9223372036854775807x1 ");
    // Five collated copies of a huge range still end after two pages, when the callback asks to
    // stop.
    EXPECT_EQ(Sequence({1, INT64_MAX, 5, true}, 2), "1x1 2x1 ");
}

}  // namespace
}  // namespace tk3d
