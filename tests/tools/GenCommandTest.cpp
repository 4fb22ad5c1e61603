// tk3d-gen run as a user would: every file it writes opens with
// tk3d-cli info, the same arguments give the same file, and arguments it
// cannot use are refused before anything is written.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "MiniJson.h"
#include "RunTool.h"

namespace {

namespace fs = std::filesystem;

using tk3dtest::ReadFile;
using tk3dtest::TRun;

// Each test gets its own temporary directory, and every generated file and every tool run is
// placed in it.
class GenCommand : public testing::Test {
protected:
    void SetUp() override {
        fDir = fTemp.Path();
        // An empty directory would turn each `fDir / name` into a bare relative name, so the files
        // would land wherever the process happens to run.
        ASSERT_FALSE(fDir.empty());
    }

    TRun Run(const std::string& tool, const std::vector<std::string>& args) {
        return tk3dtest::RunTool(tool, args, fDir);
    }

    // Generates a file and answers the document part of its summary.
    tk3dtest::JValue GenerateAndInfo(std::vector<std::string> args, const std::string& name) {
        const std::string file = (fDir / name).string();
        // The output option goes after the caller's arguments, so each case lists only what it is
        // testing.
        args.insert(args.end(), {"-o", file});
        const TRun gen = Run(TK3D_GEN_PATH, args);
        // These are EXPECTs rather than ASSERTs, so a failing run is reported and the summary is
        // still parsed and returned.
        EXPECT_EQ(gen.exitCode, 0) << gen.err;
        const TRun info = Run(TK3D_CLI_PATH, {"info", file});
        EXPECT_EQ(info.exitCode, 0) << name << ": " << info.err;
        // A clean read must also leave stderr empty, not just exit with 0.
        EXPECT_EQ(info.err, "") << name;
        return tk3dtest::ParseJson(info.out)["document"];
    }

    tk3dtest::TTempDir fTemp;
    fs::path fDir;
};

TEST_F(GenCommand, EveryGeneratedFileOpens) {
    const struct {
        const char* name;
        std::vector<std::string> args;
        // An object count of -1 skips the count check (used for demo). For articles, 100 pieces
        // plus 30 articles gives 130.
        int objects;
    } cases[] = {
        {"defaults", {"random"}, 500},
        {"one piece", {"random", "--pieces", "1"}, 1},
        {"only curves",
         {"random", "--pieces", "200", "--curves", "1", "--turnouts", "0", "--crossings", "0"},
         200},
        {"only turnouts",
         {"random", "--pieces", "200", "--curves", "0", "--turnouts", "1", "--crossings", "0"},
         200},
        {"only crossings",
         {"random", "--pieces", "200", "--curves", "0", "--turnouts", "0", "--crossings", "1"},
         200},
        {"all rising or falling", {"random", "--pieces", "300", "--slopes", "1"}, 300},
        {"every layer", {"random", "--pieces", "600", "--layers", "256"}, 600},
        {"all labelled blocks", {"random", "--pieces", "200", "--labels", "1", "--blocks", "1"}, 200},
        {"bare",
         {"random", "--pieces", "200", "--no-ties", "--no-ballast", "--seed", "18446744073709551615"},
         200},
        {"articles", {"random", "--pieces", "100", "--articles", "30"}, 130},
        {"demo", {"demo"}, -1},
    };
    for (const auto& c : cases) {
        const tk3dtest::JValue doc = GenerateAndInfo(c.args, "layout.tkl");
        if (c.objects >= 0) {
            // The pieces, and the baseboards they stand on.
            EXPECT_EQ(doc["objects"].Num() - doc["classes"]["TRailModule"].Num(), c.objects) << c.name;
        }
        // Every case, including demo, must contain at least one TSchiene.
        EXPECT_GT(doc["classes"]["TSchiene"].Num(), 0) << c.name;
    }
}

TEST_F(GenCommand, SameArgumentsWriteTheSameFile) {
    const std::vector<std::string> args = {"random", "--pieces", "400", "--seed", "9", "--layers", "3"};
    GenerateAndInfo(args, "a.tkl");
    GenerateAndInfo(args, "b.tkl");
    const std::string a = ReadFile(fDir / "a.tkl");
    // With 400 pieces the file must be over 120000 bytes, so two empty or near-empty files cannot
    // pass as equal.
    EXPECT_GT(a.size(), 400u * 300);
    EXPECT_EQ(a, ReadFile(fDir / "b.tkl"));
}

TEST_F(GenCommand, RefusesArgumentsItCannotUse) {
    const std::string file = (fDir / "never.tkl").string();
    // The first case gives no -o. Curve and turnout shares of 0.7 and 0.4 add up to 1.1. The layer
    // count is one over the 256 accepted elsewhere. --seed has no value. Demo takes no --pieces.
    const std::vector<std::vector<std::string>> cases = {
        {"random"},  // no output
        {"maze", "-o", file},
        {"random", "-o", file, "--pieces", "0"},
        {"random", "-o", file, "--pieces", "many"},
        {"random", "-o", file, "--curves", "1.5"},
        {"random", "-o", file, "--curves", "0.7", "--turnouts", "0.4"},
        {"random", "-o", file, "--slopes", "nan"},
        {"random", "-o", file, "--layers", "300"},
        {"random", "-o", file, "--seed"},
        {"random", "-o", file, "--articles", "-1"},
        {"demo", "-o", file, "--pieces", "5"},
    };
    for (const auto& args : cases) {
        const TRun r = Run(TK3D_GEN_PATH, args);
        // Exit code 2 together with usage text on stderr marks a refusal, as distinct from a
        // crash.
        EXPECT_EQ(r.exitCode, 2) << args[0] << " " << r.err;
        EXPECT_NE(r.err.find("Usage"), std::string::npos);
        // Every case shares one path, so a single stray write would also fail every later case.
        EXPECT_FALSE(fs::exists(file));
    }
    // --help succeeds with exit code 0 and prints its text to stdout, not stderr.
    const TRun help = Run(TK3D_GEN_PATH, {"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("tk3d-gen random"), std::string::npos);
}

TEST_F(GenCommand, TerrainFilesHoldOneBoardOfThatManyPoints) {
    for (const bool grid : {false, true}) {
        const std::string file = (fDir / "terrain.tkl").string();
        std::vector<std::string> args = {"terrain", "--points", "400", "-o", file};
        if (grid) args.push_back("--grid");
        ASSERT_EQ(Run(TK3D_GEN_PATH, args).exitCode, 0);
        const TRun info = Run(TK3D_CLI_PATH, {"info", file, "--terrain"});
        ASSERT_EQ(info.exitCode, 0) << info.err;
        const tk3dtest::JValue modules = tk3dtest::ParseJson(info.out)["modules"];
        ASSERT_EQ(modules.Size(), 1u);
        const tk3dtest::JValue& m = modules[0];
        EXPECT_EQ(m["terrainVertices"].Num(), 400) << grid;
        // A board covered edge to edge: 2n - 2 - h triangles, all drawn.
        EXPECT_GT(m["triangles"].Num(), 700);
        EXPECT_EQ(m["drawnTriangles"].Num(), m["triangles"].Num());
        // The terrain list holds one entry per triangle, and each entry has three items.
        EXPECT_EQ(m["terrain"].Size(), size_t(m["triangles"].Num()));
        EXPECT_EQ(m["terrain"][0].Size(), 3u);
    }
}


}  // namespace
