// The scene the views draw is compiled while the document is recorded, in
// parts and without what only lit drawing uses (normals, materials): it
// must be the scene of the document's whole recording.
#include <gtest/gtest.h>

#include "RandomLayout.h"
#include "layoutfile/GlobalState.h"
#include "layoutfile/LoadLayout.h"
#include "layoutfile/RailList.h"
#include "obj3d/DocumentScene.h"
#include "support/SameScene.h"

namespace tk3d::gen {
namespace {

TEST(DocumentScene, CompiledWhileRecordedIsTheSceneOfTheWholeRecording) {
    TRandomLayoutParams params;
    params.Pieces = 400;
    params.Flex = 0.4;
    params.Blocks = 0.1;
    params.Articles = 30;
    params.Catenary = true;
    params.Drawings = true;
    ResetGlobalState();
    const auto doc = LoadLayoutFromMemory(RandomLayoutFile(params), "scene.tkl");
    ViewScale = 0.5;
    const TCompiledScene whole = CompileScene(RecordDocument(*doc, true));
    EXPECT_GT(whole.TriangleCount(), 10000);
    EXPECT_TRUE(tk3dw::SameScene(CompileDocument(*doc, true, 2048, kMaxSceneBytes, nullptr, TInstancing::Off), whole));
    ResetGlobalState();
}

}  // namespace
}  // namespace tk3d::gen
