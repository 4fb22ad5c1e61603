// tk3d-cli thumbnail as a file manager runs it: a square picture with a
// transparent background, or nothing at all and exit code 1.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QImage>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "DemoLayout.h"
#include "RunTool.h"

namespace tk3d::test {
namespace {

namespace fs = std::filesystem;

// Everything one run leaves behind: the process result, the decoded picture (a null QImage when no
// readable file was written), the output folder's listing and the run's wall time.
struct TThumbnail {
    tk3dtest::TRun Run;
    QImage Image;
    std::vector<std::string> Files;  // what the output folder holds afterwards
    double Seconds = 0;
};

// Runs the thumbnailer on input with its output in a folder of its own.
TThumbnail Thumbnail(const std::string& input, std::vector<std::string> args) {
    const tk3dtest::TTempDir dir;
    // The output gets a folder of its own so that Files shows any stray or temporary file the tool
    // leaves next to t.png.
    const fs::path outDir = dir.Path() / "thumbnails", out = outDir / "t.png";
    fs::create_directories(outDir);
    // The fixed words go first: {"256"} becomes thumbnail <input> <out> 256.
    args.insert(args.begin(), {"thumbnail", input, out.string()});
    // Only the tool's run is timed, on the steady clock so that changes to the system clock cannot
    // skew it.
    const auto start = std::chrono::steady_clock::now();
    TThumbnail t;
    t.Run = tk3dtest::RunTool(TK3D_CLI_PATH, args, dir.Path());
    t.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    t.Image = QImage(QString::fromStdString(out.string()));
    // Only file names are kept, so the listing can be compared with plain strings.
    for (const auto& f : fs::directory_iterator(outDir)) t.Files.push_back(f.path().filename().string());
    return t;
}

TEST(ThumbnailCommand, IsASquareOverviewOnATransparentBackground) {
    const std::string layout = WriteDemoLayout("thumbnail");
    for (const int size : {256, 48}) {
        const TThumbnail t = Thumbnail(layout, {std::to_string(size)});
        ASSERT_EQ(t.Run.exitCode, 0) << t.Run.err;
        ASSERT_FALSE(t.Image.isNull());
        EXPECT_EQ(t.Image.width(), size);
        EXPECT_EQ(t.Image.height(), size);
        EXPECT_TRUE(t.Image.hasAlphaChannel());
        // The corner lies outside the board, so it must be fully transparent, not filled.
        EXPECT_EQ(qAlpha(t.Image.pixel(0, 0)), 0);
        // The 2:1 board fills the width; above and below it stays clear.
        int opaqueRows = 0, opaqueColumns = 0;
        // Tracks the largest row and column index of any mostly opaque pixel, i.e. how far right
        // and down the board reaches.
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                if (qAlpha(t.Image.pixel(x, y)) > 128) {
                    opaqueRows = std::max(opaqueRows, y);
                    opaqueColumns = std::max(opaqueColumns, x);
                }
        // For 256 the board must reach past column 192, for 48 past column 36.
        EXPECT_GT(opaqueColumns, size * 3 / 4) << size;
        // The lowest opaque row lies below the middle, 128 for size 256.
        EXPECT_GT(opaqueRows, size / 2) << size;
        // Top middle, above the 2:1 board, stays transparent.
        EXPECT_EQ(qAlpha(t.Image.pixel(size / 2, 1)), 0) << size;
        EXPECT_EQ(t.Files, std::vector<std::string>{"t.png"});
    }
}

TEST(ThumbnailCommand, BadArgumentsAndUnreadableFilesLeaveNoImage) {
    const std::string layout = WriteDemoLayout("thumbnail-bad");
    struct TCase {
        std::string input;
        std::vector<std::string> args;
        int exitCode;
    };
    const std::string truncated = (fs::temp_directory_path() / "tk3d-thumbnail-cut.tkl").string();
    {
        std::ifstream in(layout, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        // Keeps the first two thirds of the bytes, so the file starts out valid and breaks off
        // part-way.
        std::ofstream(truncated, std::ios::binary) << bytes.substr(0, bytes.size() * 2 / 3);
    }
    // Exit code 2 for argument errors (no size, 0, 2048, 12x, a zero timeout), 1 for input that
    // cannot be read.
    for (const TCase& c : std::vector<TCase>{{layout, {}, 2},
                                             {layout, {"0"}, 2},
                                             {layout, {"2048"}, 2},
                                             {layout, {"12x"}, 2},
                                             {layout, {"64", "--timeout", "0"}, 2},
                                             {truncated, {"64"}, 1},
                                             {"/nonexistent/x.tkl", {"64"}, 1}}) {
        const TThumbnail t = Thumbnail(c.input, c.args);
        EXPECT_EQ(t.Run.exitCode, c.exitCode) << c.input << ' ' << (c.args.empty() ? "" : c.args[0]);
        // In no case may a partial or empty image be left in the output folder.
        EXPECT_TRUE(t.Files.empty());
    }
}

TEST(ThumbnailCommand, AFileThatNeverEndsIsStoppedByTheTimeLimit) {
    // Reading a pipe nobody writes to blocks for ever.
    const tk3dtest::TTempDir dir;
    const std::string fifo = (dir.Path() / "endless.tkl").string();
    // A named pipe with no writer makes the tool's read block until the time limit ends it.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const TThumbnail t = Thumbnail(fifo, {"64", "--timeout", "1"});
    EXPECT_EQ(t.Run.exitCode, 1);
    EXPECT_NE(t.Run.err.find("time limit"), std::string::npos) << t.Run.err;
    // A generous bound: only a run the one-second limit failed to stop could take this long.
    EXPECT_LT(t.Seconds, 20);
    EXPECT_TRUE(t.Files.empty());
}

}  // namespace
}  // namespace tk3d::test
