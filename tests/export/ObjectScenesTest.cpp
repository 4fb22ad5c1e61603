// The document's scene cut at the object marks: the objects' scenes add up
// to the view's scene, each tells its list and object, and together they
// keep to the view's memory limit.
#include <gtest/gtest.h>

#include "DemoLayout.h"
#include "export/ObjectScenes.h"
#include "layoutfile/GlobalState.h"
#include "layoutfile/LoadLayout.h"
#include "layoutfile/RailList.h"
#include "obj3d/DocumentScene.h"
#include "objects/BasicRailObject.h"

namespace tk3d::test {
namespace {

struct TCounts {
    int64_t Triangles = 0, Lines = 0, Points = 0, Texts = 0;
    void Add(const TCompiledScene& s) {
        Triangles += s.TriangleCount();
        Lines += s.LineCount();
        Points += s.PointCount();
        Texts += s.TextCount();
    }
    bool operator==(const TCounts&) const = default;
};

std::unique_ptr<TRailList> Demo() {
    ResetGlobalState();
    return LoadLayoutFromMemory(gen::DemoLayoutFile(), "demo.tkl");
}

TEST(ObjectScenes, AddUpToTheViewsSceneObjectByObject) {
    for (const bool catenary : {true, false}) {
        const std::unique_ptr<TRailList> doc = Demo();
        GlobalSettings.SetShowCatenary(catenary);
        TCounts whole, parts;
        whole.Add(CompileDocument(*doc, true));
        int terrains = 0, wires = 0;
        std::vector<const TBasicRailObject*> mainObjects;
        ForEachObjectScene(*doc, true, 2048, [&](TObjectScene& s) {
            ASSERT_NE(s.Object, nullptr);
            EXPECT_FALSE(s.Scene.Truncated);
            parts.Add(s.Scene);
            switch (s.List) {
                case TGLObjectList::Main:
                    mainObjects.push_back(s.Object);
                    break;
                case TGLObjectList::Catenary:
                    ++wires;
                    break;
                case TGLObjectList::Terrain:
                    ++terrains;
                    EXPECT_EQ(s.Object->ObjectKind(), okModule);
                    EXPECT_NE(ObjectExportName(s).find("(Gelände)"), std::string::npos);
                    break;
            }
        });
        EXPECT_TRUE(parts == whole) << catenary;
        EXPECT_GT(terrains, 0);
        EXPECT_EQ(wires > 0, catenary);
        // In the order of the document's list, each object once.
        std::vector<int> indices;
        for (const TBasicRailObject* o : mainObjects)
            for (int i = 0; i < doc->Count(); ++i)
                if (doc->Items(i) == o) indices.push_back(i);
        ASSERT_EQ(indices.size(), mainObjects.size());
        EXPECT_TRUE(std::is_sorted(indices.begin(), indices.end()));
        EXPECT_EQ(std::adjacent_find(indices.begin(), indices.end()), indices.end());
    }
}

TEST(ObjectScenes, AppendedCallsKeepWhatTheyReferTo) {
    GL source;
    source.Color(1, 0, 0);
    source.MultMatrix(TMatrix4::Translation(5, 6, 7));
    source.RasterText({1, 2, 3}, TLogFontW{}, "Bahnhof", 0.5);
    auto called = std::make_shared<TGLList>();
    source.CallList(called);
    source.BindTexture(source.GenTexture());
    source.TexImage2D(TGLImage{1, 1, {9, 9, 9}});
    GL cut;
    cut.MultMatrix(TMatrix4::Scaling(2, 2, 2));  // the tables of the cut already hold an entry
    // From the second call on; a range past the end stops at the end.
    cut.Append(source.List(), 1, 1000);
    const TGLList& l = cut.List();
    ASSERT_EQ(l.Calls().size(), 1 + source.List().Calls().size() - 1);
    for (const TGLCall& c : l.Calls()) EXPECT_NE(c.Op, TGLOp::Color);
    const TGLCall& matrix = l.Calls()[1];
    ASSERT_EQ(matrix.Op, TGLOp::MultMatrix);
    ASSERT_EQ(matrix.A, 1u);
    EXPECT_EQ(l.Matrices()[1](2, 3), 7);
    ASSERT_EQ(l.Calls()[2].A, 0u);
    EXPECT_EQ(l.Texts()[0].Text, "Bahnhof");
    EXPECT_EQ(l.Lists().at(l.Calls()[3].A), called);
    EXPECT_EQ(l.Images().at(l.Calls()[5].A), source.List().Images()[0]);
}

TEST(ObjectScenes, StopAtTheSceneLimit) {
    const std::unique_ptr<TRailList> doc = Demo();
    constexpr size_t kLimit = 64 << 10;
    size_t bytes = 0;
    int scenes = 0, truncated = 0;
    ForEachObjectScene(
        *doc, true, 2048,
        [&](TObjectScene& s) {
            ++scenes;
            truncated += s.Scene.Truncated;
            bytes += size_t(s.Scene.VertexBytes());
        },
        kLimit);
    EXPECT_GT(scenes, 0);
    // The last scene handed over says that the rest is missing.
    EXPECT_EQ(truncated, 1);
    // The limit is checked between primitives: the last one may pass it.
    EXPECT_LE(bytes, kLimit + 4096);
}

}  // namespace
}  // namespace tk3d::test
