// tk3d-cli ride --path on the fixture oval: the frames' eye positions as
// JSON, and the errors of unknown tracks and unsound arguments.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "MiniJson.h"
#include "RunTool.h"
#include "TrackLayout.h"

namespace {

namespace fs = std::filesystem;

// Each test gets its own folder holding the oval fixture. Run puts "ride" and the file before the
// test's arguments, so the cases list only options.
class CliRide : public testing::Test {
protected:
    void SetUp() override {
        fDir = fTemp.Path();
        ASSERT_FALSE(fDir.empty());
        // Every object of the fixture has the number 2: the first is the
        // oval's first straight.
        const std::vector<uint8_t> bytes = tk3dw::TrackLayoutFile(false, false);
        fFile = (fDir / "oval.tkl").string();
        std::ofstream(fFile, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
    }
    tk3dtest::TRun Run(std::vector<std::string> args) {
        args.insert(args.begin(), {"ride", fFile});
        return tk3dtest::RunTool(TK3D_CLI_PATH, args, fDir);
    }

    tk3dtest::TTempDir fTemp;
    fs::path fDir;
    std::string fFile;
};

// Two seconds at 10 frames a second give 21 frames, counting the frame at distance 0. No --scale
// is given, and the scale reported is 87.
TEST_F(CliRide, PathPrintsTheEyeOfEveryFrame) {
    const tk3dtest::TRun r = Run({"--track", "2", "--path", "--speed", "36", "--fps", "10", "--seconds", "2"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const tk3dtest::JValue json = tk3dtest::ParseJson(r.out);
    EXPECT_EQ(json["scale"].Num(), 87);
    EXPECT_EQ(json["speed"].Num(), 36);
    EXPECT_FALSE(json["end"].Bool());
    const tk3dtest::JValue& frames = json["frames"];
    ASSERT_EQ(frames.Size(), 21u);
    // 36 km/h at 1:87 is 10 m/s / 87: along the oval's first straight,
    // which starts at (500, -1300) heading +X, with the eye 3 m / 87 above
    // the rail head.
    for (size_t i = 0; i < frames.Size(); ++i) {
        const tk3dtest::JValue& eye = frames[i]["eye"];
        // Frame i lies 10000 / 87 × i / 10 along the track, so frame 10, one second in, is at
        // about 114.94. The eye stays on y = -1300 at z = 1 + 3000 / 87, about 35.48, and looks
        // ahead in +X.
        const double run = 10000.0 / 87 * double(i) / 10;
        EXPECT_NEAR(frames[i]["distance"].Num(), run, 1e-6);
        EXPECT_NEAR(eye[0].Num(), 500 + run, 1e-6) << i;
        EXPECT_NEAR(eye[1].Num(), -1300, 1e-6) << i;
        EXPECT_NEAR(eye[2].Num(), 1 + 3000.0 / 87, 1e-6) << i;
        EXPECT_GT(frames[i]["look"][0].Num(), eye[0].Num());
    }
}

// An unknown track number fails the run with exit 1, while unusable arguments are usage errors
// with exit 2. Only the first line of stderr is compared, and stdout must stay empty either way.
// "HO" with a letter O is refused, and 120 fps for 3600 s would be 432000 frames.
TEST_F(CliRide, ErrorsAsTheOtherCommands) {
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string firstLine;
    } cases[] = {
        {{"--track", "99", "--path"}, 1, "ride: no track piece has the object number 99"},
        {{"--path"}, 2, "ride: no track (--track N)"},
        {{"--track", "2"}, 2, "ride: no output folder (-o DIR) or --path"},
        {{"--track", "2", "--path", "--scale", "HO"}, 2,
         "ride: --scale needs Z, N, TT, H0, S, O, G or 1:N (N from 1 to 1000)"},
        {{"--track", "2", "--path", "--speed", "401"}, 2, "ride: --speed needs km/h from 0 to 400"},
        {{"--track", "2", "--path", "--fps", "0"}, 2, "ride: --fps needs 1 to 120 frames a second"},
        {{"--track", "2", "--path", "--fps", "120", "--seconds", "3600"}, 2,
         "ride: at most 100000 frames (--fps times --seconds)"},
        {{"--track", "x2", "--path"}, 2, "ride: --track needs an object number"},
    };
    for (const Case& c : cases) {
        const tk3dtest::TRun r = Run(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.firstLine;
        EXPECT_EQ(r.err.substr(0, r.err.find('\n')), c.firstLine);
        EXPECT_EQ(r.out, "");
    }
}

}  // namespace
