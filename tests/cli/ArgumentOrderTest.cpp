// The commands of tk3d-cli take their options before or after the layout
// file; unknown options, a second file or none at all are refused with exit
// code 2.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "RunTool.h"
#include "WriteModules.h"

namespace {

namespace fs = std::filesystem;
using tk3dtest::TRun;

class CliArgumentOrder : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(fTemp.Path().empty());
        // A module with a terrain: --terrain adds its triangles.
        tk3dw::WDocument doc;
        doc.objects.push_back(
            tk3dw::ModuleWriter(tk3dw::PolygonModule({{0, 0}, {300, 0}, {300, 200}, {0, 200}}, 0, 0)));
        const std::vector<uint8_t> bytes = tk3dw::LayoutFile(doc);
        fFile = (fTemp.Path() / "layout.tkl").string();
        std::ofstream(fFile, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
    }

    // "FILE" and "OUT..." in args stand for the fixture and files in the
    // test's folder.
    TRun Run(std::vector<std::string> args) {
        for (std::string& a : args) {
            if (a == "FILE") a = fFile;
            if (a.starts_with("OUT")) a = (fTemp.Path() / a).string();
        }
        return tk3dtest::RunTool(TK3D_CLI_PATH, args, fTemp.Path());
    }

    tk3dtest::TTempDir fTemp;
    std::string fFile;
};

TEST_F(CliArgumentOrder, InfoTakesTerrainOnEitherSide) {
    const TRun plain = Run({"info", "FILE"});
    const TRun after = Run({"info", "FILE", "--terrain"});
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    ASSERT_EQ(after.exitCode, 0) << after.err;
    ASSERT_EQ(plain.out.find("\"terrain\""), std::string::npos);
    ASSERT_NE(after.out.find("\"terrain\""), std::string::npos);

    const TRun before = Run({"info", "--terrain", "FILE"});
    EXPECT_EQ(before.exitCode, 0) << before.err;
    EXPECT_EQ(before.out, after.out);
}

TEST_F(CliArgumentOrder, OptionsBeforeOrAfterTheFile) {
    struct TCase {
        std::vector<std::string> args;
        int exitCode;
        const char* written;  // a file the command must have made
        const char* complaint;  // part of stderr when refused
    };
    const TCase cases[] = {
        {{"export", "FILE", "-o", "OUT1.glb"}, 0, "OUT1.glb", ""},
        {{"export", "-o", "OUT2.glb", "FILE"}, 0, "OUT2.glb", ""},
        {{"export", "--ties", "--no-landscape", "-o", "OUT3.gltf", "FILE"}, 0, "OUT3.gltf", ""},
        {{"export", "-o", "OUT4.glb", "FILE", "--ties"}, 0, "OUT4.glb", ""},
        {{"info", "--bogus", "FILE"}, 2, nullptr, "unknown option --bogus"},
        {{"info", "FILE", "--bogus"}, 2, nullptr, "unknown option --bogus"},
        {{"info", "FILE", "FILE"}, 2, nullptr, "only one layout file"},
        {{"info", "--terrain"}, 2, nullptr, "no layout file"},
        {{"info"}, 2, nullptr, "no layout file"},
        {{"export", "--ties", "-o", "OUT5.glb"}, 2, nullptr, "no layout file"},
        {{"export", "FILE", "--bogus", "-o", "OUT6.glb"}, 2, nullptr, "unknown option --bogus"},
    };
    for (const TCase& c : cases) {
        std::string line;
        for (const std::string& a : c.args) line += a + " ";
        const TRun r = Run(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << line << r.err;
        if (c.written) {
            EXPECT_TRUE(fs::exists(fTemp.Path() / c.written)) << line;
        }
        if (c.exitCode != 0) {
            EXPECT_NE(r.err.find(c.complaint), std::string::npos) << line << r.err;
            EXPECT_EQ(r.out, "") << line;
        }
    }
}

}  // namespace
