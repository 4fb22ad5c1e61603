// Files that once cost time or memory out of proportion to their size: each
// now gives the system's error at once, or loads with work in proportion.
#include <gtest/gtest.h>

#include "HostileRecipes.h"
#include "layoutfile/Errors.h"
#include "layoutfile/GlobalState.h"
#include "layoutfile/LoadLayout.h"
#include "layoutfile/RailList.h"
#include "objects/RailObject.h"
#include "platform/Parallel.h"

namespace tk3d {
namespace {

std::string ErrorOf(const std::vector<uint8_t>& bytes) {
    ResetGlobalState();
    try {
        LoadLayoutFromMemory(bytes, "recipe.tkl");
    } catch (const ETk3dError& e) {
        return e.what();
    }
    return "";
}

TEST(HostileRecipes, ContentsRunningPastTheirFramesAreReadErrors) {
    EXPECT_EQ(ErrorOf(tk3dw::OverlappingStateFrames(3000)), "Stream-Lesefehler");
    EXPECT_EQ(ErrorOf(tk3dw::LabelsRunningPastTheirFrames(16)), "Stream-Lesefehler");
}

TEST(HostileRecipes, DocumentsWhereFillAreasBelongAreRefusedOnEveryThread) {
    // Long enough for the parallel reader: the nested documents near the
    // start and the end are met by different threads, and neither may be
    // built (a document sets the process-wide settings as it loads).
    for (unsigned parts : {1u, 2u, 4u}) {
        SetParallelParts(parts);
        EXPECT_EQ(ErrorOf(tk3dw::DocumentsInFillAreas(4200)), "Ungültige Typumwandlung") << parts;
    }
    SetParallelParts(0);
}

TEST(HostileRecipes, ManyDescendingFontKeysLoad) {
    ResetGlobalState();
    auto doc = LoadLayoutFromMemory(tk3dw::DescendingFontKeys(20000), "fonts.tkl");
    EXPECT_EQ(doc->Count(), 1);
}

TEST(HostileRecipes, ManyObjectsLinkedAndDockedToOneHub) {
    ResetGlobalState();
    constexpr int kSpokes = 20000;
    auto doc = LoadLayoutFromMemory(tk3dw::HubWithLinkedObjects(kSpokes), "hub.tkl");
    auto* hub = dynamic_cast<TRailObject*>(doc->Items(0));
    ASSERT_TRUE(hub);
    EXPECT_EQ(hub->Links.size(), size_t(kSpokes));
    EXPECT_EQ(hub->Docked.size(), size_t(kSpokes));
    auto* spoke = dynamic_cast<TRailObject*>(doc->Items(kSpokes));
    ASSERT_TRUE(spoke);
    ASSERT_EQ(spoke->Links.size(), 1u);
    EXPECT_EQ(spoke->Links[0], hub);
    EXPECT_EQ(spoke->DockedTo, hub);
    // Freeing one spoke takes it out of the hub's lists; freeing the rest
    // with the document must not search the hub's lists once per spoke.
    doc->FreeItemIdx(kSpokes);
    EXPECT_EQ(hub->Links.size(), size_t(kSpokes - 1));
    EXPECT_EQ(hub->Docked.size(), size_t(kSpokes - 1));
    doc.reset();
}

}  // namespace
}  // namespace tk3d
