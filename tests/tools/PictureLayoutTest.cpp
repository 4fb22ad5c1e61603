// The generator's pictures: one of each kind that opens, shows each
// picture's own texture, and the site plan the demo lays inside its oval.
#include <gtest/gtest.h>

#include "DemoLayout.h"
#include "PictureLayout.h"
#include "drawables/Pictures.h"
#include "layoutfile/GlobalState.h"
#include "layoutfile/LoadLayout.h"
#include "layoutfile/RailList.h"
#include "obj3d/DocumentScene.h"

namespace tk3d::gen {
namespace {

class PictureLayout : public testing::Test {
protected:
    void SetUp() override { ResetGlobalState(); }
    void TearDown() override { ResetGlobalState(); }
};

TEST_F(PictureLayout, EveryKindOpensAndBitmapsAndMetafilesBecomeTextures) {
    const auto doc = LoadLayoutFromMemory(PicturesLayoutFile(), "pictures.tkl");
    int kinds[16] = {};
    for (int i = 0; i < doc->Count(); ++i) ++kinds[doc->Items(i)->ObjectKind()];
    EXPECT_EQ(kinds[okBitmap], 1);
    EXPECT_EQ(kinds[okMetafile], 2);
    EXPECT_EQ(kinds[okOleObject], 1);
    const TCompiledScene scene = CompileDocument(*doc, true);
    ASSERT_EQ(scene.Textures.size(), 3u);
    // The 300 x 200 landscape, the 200 x 120 mm site plan (756 x 454 screen
    // pixels) and the 1.5 x 0.5 inch sign (144 x 48).
    const auto size = [&](size_t i) {
        return std::pair{scene.Textures[i].Image->Width, scene.Textures[i].Image->Height};
    };
    EXPECT_EQ(size(0), (std::pair{256, 128}));
    EXPECT_EQ(size(1), (std::pair{512, 256}));
    EXPECT_EQ(size(2), (std::pair{128, 32}));
    EXPECT_EQ(scene.LineCount(), 16);  // four frames
}

TEST_F(PictureLayout, DemoShowsTheSitePlanInsideTheOval) {
    const auto doc = LoadLayoutFromMemory(DemoLayoutFile(), "demo.tkl");
    const TMetafileRailObject* plan = nullptr;
    for (int i = 0; i < doc->Count(); ++i)
        if (auto* m = dynamic_cast<const TMetafileRailObject*>(doc->Items(i))) plan = m;
    ASSERT_NE(plan, nullptr);
    const TRect oval = doc->GetBounds(false);
    EXPECT_GT(plan->Position.X, oval.Left + 1000);
    EXPECT_LT(plan->Position.X + plan->Size.X, oval.Right - 1000);
    EXPECT_EQ(CompileDocument(*doc, true).Textures.size(), 1u);
}

}  // namespace
}  // namespace tk3d::gen
