// tk3d-cli ride -o DIR on the fixture oval, run as a user would: one PNG a
// frame, the cab moving along the track between them.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <fstream>

#include "RunTool.h"
#include "TrackLayout.h"

namespace tk3d::test {
namespace {

namespace fs = std::filesystem;

class RideFrames : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(fTemp.Path().empty());
        // Every object of the fixture has the number 2: the first is the
        // oval's first straight.
        const std::vector<uint8_t> bytes = tk3dw::TrackLayoutFile(true, true);
        fFile = (fTemp.Path() / "oval.tkl").string();
        std::ofstream(fFile, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
    }
    tk3dtest::TRun Run(std::vector<std::string> args) {
        args.insert(args.begin(), {"ride", fFile, "--track", "2"});
        return tk3dtest::RunTool(TK3D_CLI_PATH, args, fTemp.Path());
    }
    QImage Frame(const fs::path& folder, const char* name) { return QImage(QString::fromStdString((folder / name).string())); }

    tk3dtest::TTempDir fTemp;
    std::string fFile;
};

TEST_F(RideFrames, OnePictureAFrameFromTheCab) {
    const fs::path out = fTemp.Path() / "frames";
    const tk3dtest::TRun r = Run({"-o", out.string(), "--size", "200x150", "--fps", "4", "--seconds", "1", "--speed", "80"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 5);
    const QImage first = Frame(out, "frame-00000.png"), last = Frame(out, "frame-00004.png");
    ASSERT_FALSE(first.isNull());
    ASSERT_FALSE(last.isNull());
    EXPECT_EQ(first.size(), QSize(200, 150));
    // Below the eye lies the track, not the white beyond the layout.
    EXPECT_NE(first.pixel(100, 149), qRgb(255, 255, 255));
    EXPECT_NE(first, last);
}

TEST_F(RideFrames, AFolderThatCannotBeMadeFails) {
    const fs::path blocked = fTemp.Path() / "file";
    std::ofstream(blocked) << "x";
    const tk3dtest::TRun r = Run({"-o", (blocked / "frames").string(), "--seconds", "0"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "ride: cannot make the folder " + (blocked / "frames").string() + "\n");
}

}  // namespace
}  // namespace tk3d::test
