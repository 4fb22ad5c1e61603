// What loading a layout allocates, counted over the whole load, against the
// bound the fuzz target enforces: honest layouts stay well inside it, and
// the files that once made the reader re-read its bytes or keep far more
// than they store no longer come near it.
#include <gtest/gtest.h>

#include <cstdio>

#include "AllocationBound.h"
#include "CountingNew.h"
#include "DemoLayout.h"
#include "FlexLayout.h"
#include "HostileRecipes.h"
#include "RandomLayout.h"
#include "RepresentativeLayouts.h"
#include "TrackLayout.h"
#include "layoutfile/Errors.h"
#include "layoutfile/GlobalState.h"
#include "layoutfile/LoadLayout.h"
#include "layoutfile/RailList.h"

namespace tk3d {
namespace {

struct TLoadCost {
    int64_t allocated = 0;
    std::string error;
};

TLoadCost Load(const std::vector<uint8_t>& bytes) {
    ResetGlobalState();
    std::vector<uint8_t> copy = bytes;
    TLoadCost cost;
    std::unique_ptr<TRailList> doc;
    const int64_t before = tk3dtest::AllocatedBytes();
    try {
        doc = LoadLayoutFromMemory(std::move(copy), "counted.tkl");
    } catch (const ETk3dError& e) {
        cost.error = e.what();
    }
    cost.allocated = tk3dtest::AllocatedBytes() - before;
    return cost;
}

TEST(LoadAllocation, HonestLayoutsStayAFewTimesInsideTheBound) {
    std::vector<tk3dw::WNamedLayout> layouts = tk3dw::RepresentativeLayouts();
    for (tk3dw::WNamedLayout& l : tk3dw::TrackSeedLayouts()) layouts.push_back(std::move(l));
    for (tk3dw::WNamedLayout& l : tk3dw::FlexSeedLayouts()) layouts.push_back(std::move(l));
    layouts.push_back({"demo", gen::DemoLayoutFile()});
    gen::TRandomLayoutParams large;
    large.Pieces = 5000;
    layouts.push_back({"random-5000", gen::RandomLayoutFile(large)});
    double largest = 0;
    for (const tk3dw::WNamedLayout& l : layouts) {
        const TLoadCost cost = Load(l.bytes);
        EXPECT_EQ(cost.error, "") << l.name;
        const int64_t size = int64_t(l.bytes.size());
        // A quarter of the bound: the margin that tells a regression from
        // an honest file.
        EXPECT_LE(4 * cost.allocated, tk3dw::LoadAllocationBound(size))
            << l.name << ": " << cost.allocated << " bytes for " << size;
        if (size > 100000) largest = std::max(largest, double(cost.allocated) / double(size));
    }
    std::printf("largest bytes allocated per input byte of the large honest layouts: %.1f (bound %lld)\n",
                largest, static_cast<long long>(tk3dw::kLoadAllocPerInputByte));
}

TEST(LoadAllocation, HostileRecipesStayInsideTheBound) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* error;
    };
    const Case cases[] = {
        {"overlapping state frames", tk3dw::OverlappingStateFrames(12000), "Stream-Lesefehler"},
        {"labels past their frames", tk3dw::LabelsRunningPastTheirFrames(16), "Stream-Lesefehler"},
        {"documents in fill areas", tk3dw::DocumentsInFillAreas(4200), "Ungültige Typumwandlung"},
        {"descending font keys", tk3dw::DescendingFontKeys(20000), ""},
        {"hub with linked objects", tk3dw::HubWithLinkedObjects(20000), ""},
    };
    for (const Case& c : cases) {
        const TLoadCost cost = Load(c.bytes);
        EXPECT_EQ(cost.error, c.error) << c.name;
        EXPECT_LE(cost.allocated, tk3dw::LoadAllocationBound(int64_t(c.bytes.size())))
            << c.name << ": " << cost.allocated << " bytes for " << c.bytes.size();
    }
}

}  // namespace
}  // namespace tk3d
