// Margins in the page setup's units and back.
#include <gtest/gtest.h>

#include "printing/MarginUnits.h"

namespace tk3d {
namespace {

TEST(MarginUnits, MetricAndInch) {
    struct Case {
        int32_t tenths;
        bool inch;
        int32_t dialog;
        int32_t back;  // what a confirmed dialog stores again
    };
    const Case cases[] = {
        {250, false, 2500, 250}, {250, true, 980, 249},  // 0.98 in: inches lose what a hundredth cannot show
        {64, true, 250, 64},     {0, true, 0, 0},       {1234, false, 12340, 1234},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MarginToDialogUnits(c.tenths, c.inch), c.dialog) << c.tenths << (c.inch ? " inch" : " mm");
        EXPECT_EQ(MarginFromDialogUnits(c.dialog, c.inch), c.back) << c.tenths << (c.inch ? " inch" : " mm");
    }
}

}  // namespace
}  // namespace tk3d
