// Opening a large layout on a worker: the document and scene arrive as a
// load on the calling thread makes them, the progress runs through reading
// (bytes) and compiling (objects), a cancel at any moment stops the work
// with neither document nor error, and a file that fails reports its error.
// Run under ThreadSanitizer, this checks the hand-over between the threads.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

#include "RandomLayout.h"
#include "layoutfile/GlobalState.h"
#include "layoutfile/LoadLayout.h"
#include "layoutfile/RailList.h"
#include "obj3d/BackgroundLoad.h"
#include "support/RunTool.h"
#include "support/SameScene.h"

namespace tk3d::gen {
namespace {

using namespace std::chrono_literals;

// Enough track pieces for the reader to split the list between threads.
std::string WriteLargeLayout(const tk3dtest::TTempDir& dir) {
    TRandomLayoutParams params;
    params.Pieces = 6000;
    params.Labels = 0.3;
    const std::vector<uint8_t> bytes = RandomLayoutFile(params);
    const std::string path = (dir.Path() / "large.tkl").string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return path;
}

TViewParams View() {
    TViewParams v;
    v.ViewWidth = 800;
    v.ViewHeight = 600;
    return v;
}

// Runs a load to its end; `done` counts the calls of the callback.
TBackgroundLoad::TResult Load(const std::string& path, std::atomic<int>& done,
                              const std::function<void(TBackgroundLoad&)>& meanwhile = {}) {
    TBackgroundLoad::TRequest request;
    request.FileName = path;
    request.View = View();
    TBackgroundLoad load(request, [&done] { ++done; });
    if (meanwhile) meanwhile(load);
    return load.Take();
}

class BackgroundLoad : public ::testing::Test {
protected:
    void SetUp() override { ResetGlobalState(); }
    void TearDown() override { ResetGlobalState(); }
    tk3dtest::TTempDir fDir;
};

TEST_F(BackgroundLoad, MakesTheDocumentAndSceneOfALoadOnTheCallingThread) {
    const std::string path = WriteLargeLayout(fDir);
    std::atomic<int> done{0};
    TBackgroundLoad::TResult result = Load(path, done);
    EXPECT_EQ(done, 1);
    ASSERT_TRUE(result.Document);
    EXPECT_FALSE(result.Cancelled);
    EXPECT_FALSE(result.LoadError);
    EXPECT_FALSE(result.View.Error);
    ASSERT_TRUE(result.View.Scene);

    ResetGlobalState();
    const std::unique_ptr<TRailList> here = LoadLayout(path);
    const TViewScene expected = CompileViewScene(*here, View(), true);
    EXPECT_EQ(result.Document->Count(), here->Count());
    EXPECT_EQ(result.View.Scale, expected.Scale);
    EXPECT_EQ(result.View.Extent.Exact, expected.Extent.Exact);
    EXPECT_TRUE(tk3dw::SameScene(*result.View.Scene, *expected.Scene));
}

TEST_F(BackgroundLoad, ProgressCountsBytesReadThenObjectsDrawn) {
    const std::string path = WriteLargeLayout(fDir);
    TWorkProgress progress;
    const std::unique_ptr<TRailList> document = LoadLayout(path, nullptr, &progress);
    EXPECT_EQ(progress.Phase(), TWorkPhase::Reading);
    // The document's items are nearly all of the file.
    EXPECT_GE(progress.Permille(), 950);
    EXPECT_LE(progress.Permille(), 1000);
    ViewScale = 0.5;
    const TCompiledScene scene = CompileDocument(*document, true, 2048, kMaxSceneBytes, &progress);
    EXPECT_EQ(progress.Phase(), TWorkPhase::Compiling);
    EXPECT_EQ(progress.Permille(), 1000);
}

// The bar seen from another thread only moves forward within a phase.
TEST_F(BackgroundLoad, ProgressSeenFromOutsideMovesForward) {
    const std::string path = WriteLargeLayout(fDir);
    std::atomic<int> done{0};
    TWorkProgress::TState last;
    bool backwards = false, compilingSeen = false;
    Load(path, done, [&](TBackgroundLoad& load) {
        while (done == 0) {
            const TWorkProgress::TState s = load.Progress().State();
            backwards |= s.Phase == last.Phase && s.Permille < last.Permille;
            backwards |= s.Phase == TWorkPhase::Reading && last.Phase == TWorkPhase::Compiling;
            compilingSeen |= s.Phase == TWorkPhase::Compiling;
            last = s;
            std::this_thread::sleep_for(100us);
        }
    });
    EXPECT_FALSE(backwards);
    EXPECT_TRUE(compilingSeen);
}

// Cancelled before the thread starts reading, while it reads and while it
// compiles: the work ends without document or error.
TEST_F(BackgroundLoad, CancelAtAnyMomentLeavesNothing) {
    const std::string path = WriteLargeLayout(fDir);
    struct Case {
        const char* name;
        std::function<bool(const TWorkProgress&)> when;
    };
    const Case cases[] = {
        {"at once", [](const TWorkProgress&) { return true; }},
        {"reading",
         [](const TWorkProgress& p) { return p.Phase() == TWorkPhase::Reading && p.Permille() > 100; }},
        {"compiling", [](const TWorkProgress& p) { return p.Phase() == TWorkPhase::Compiling; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::atomic<int> done{0};
        bool reached = false;
        TBackgroundLoad::TResult result = Load(path, done, [&](TBackgroundLoad& load) {
            while (done == 0 && !(reached = c.when(load.Progress()))) std::this_thread::yield();
            load.Cancel();
        });
        EXPECT_EQ(done, 1);
        EXPECT_TRUE(result.Cancelled);
        EXPECT_FALSE(result.Document);
        EXPECT_FALSE(result.View.Scene);
        EXPECT_FALSE(result.LoadError);
        // A fast machine may finish before the moment comes; the cancel
        // still wins.
        if (!reached) GTEST_LOG_(INFO) << "finished before the cancel";
    }
}

TEST_F(BackgroundLoad, DeletingARunningLoadStopsIt) {
    const std::string path = WriteLargeLayout(fDir);
    std::atomic<int> done{0};
    {
        TBackgroundLoad::TRequest request;
        request.FileName = path;
        request.View = View();
        TBackgroundLoad load(request, [&done] { ++done; });
    }
    EXPECT_EQ(done, 1);
}

TEST_F(BackgroundLoad, AFileThatFailsReportsItsError) {
    std::atomic<int> done{0};
    const std::string missing = (fDir.Path() / "missing.tkl").string();
    TBackgroundLoad::TResult result = Load(missing, done);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(result.Cancelled);
    EXPECT_FALSE(result.Document);
    ASSERT_TRUE(result.LoadError);
    try {
        std::rethrow_exception(result.LoadError);
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("missing.tkl"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace tk3d::gen
