// tk3d-cli print, run as a user would, and its pages looked at with
// poppler's tools: page counts, paper, and the overlap of neighbours.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "DemoLayout.h"
#include "RenderFixture.h"
#include "RunTool.h"

namespace tk3d::test {
namespace {

namespace fs = std::filesystem;

// Splits the line at whitespace, so no argument may contain a blank; the words and dir are handed
// to RunTool unchanged.
tk3dtest::TRun RunIn(const std::string& tool, const std::string& line, const fs::path& dir) {
    std::vector<std::string> args;
    std::istringstream words(line);
    for (std::string w; words >> w;) args.push_back(w);
    return tk3dtest::RunTool(tool, args, dir);
}

// Constructing one runs a print of a freshly written demo layout into out.pdf inside its own
// temporary folder. Dir is declared before Pdf so that Pdf's initializer can already use
// Dir.Path(), and Result is set in the body once both exist.
struct TPrinted {
    tk3dtest::TTempDir Dir;
    std::string Pdf = (Dir.Path() / "out.pdf").string();
    tk3dtest::TRun Result;
    explicit TPrinted(const std::string& options) {
        Result = RunIn(TK3D_CLI_PATH, "print " + WriteDemoLayout("print") + " -o " + Pdf + " " + options,
                       Dir.Path());
    }
    // Returns pdfinfo's standard output; the tests look in it for the "Pages:" line and the page
    // size.
    std::string Info() const { return RunIn("/usr/bin/pdfinfo", Pdf, Dir.Path()).out; }
    // Page n drawn at the given resolution.
    QImage Page(int n, int dpi) const {
        // base carries no extension because pdftoppm with -singlefile -png appends ".png" itself.
        // -f n -l n limits it to the one page.
        const std::string base = (Dir.Path() / ("page" + std::to_string(n))).string();
        RunIn("/usr/bin/pdftoppm",
              "-r " + std::to_string(dpi) + " -f " + std::to_string(n) + " -l " + std::to_string(n) +
                  " -singlefile -png " + Pdf + " " + base,
              Dir.Path());
        // If pdftoppm wrote nothing, the QImage is null and stays null after conversion, which
        // NeighbouringPagesShareTheOverlap checks for.
        return QImage(QString::fromStdString(base + ".png")).convertToFormat(QImage::Format_RGB32);
    }
};

// Both poppler tools must exist, otherwise the PDF tests skip rather than fail.
bool HavePoppler() { return fs::exists("/usr/bin/pdfinfo") && fs::exists("/usr/bin/pdftoppm"); }

TEST(PrintCommand, PageCountsAndPaper) {
    if (!HavePoppler()) GTEST_SKIP() << "poppler-utils missing";
    struct Case {
        const char* options;
        const char* pages;
        const char* paper;
    };
    // The demo board is 3000 x 1500 mm: at 1:10 300 x 150 mm of paper.
    const Case cases[] = {
        {"", "Pages:           1", "(A4)"},
        {"--zoom 10 --overlap 20,20", "Pages:           3", "595 x 842"},  // steps 140 x 227
        {"--zoom 10 --overlap 0,0 --orientation landscape", "Pages:           2", "842 x 595"},
        {"--zoom 10 --paper A3 --orientation landscape", "Pages:           1", "1191 x 842"},
        {"--zoom 20 --paper Letter", "Pages:           1", "612 x 792"},
        {"--zoom 20 --overlap 20,20", "Pages:           2", "(A4)"},
        {"--zoom 20 --overlap 20,20 --rot 0,0,90", "Pages:           1", "(A4)"},  // turned upright
    };
    // Every case prints anew and only checks substrings of pdfinfo's report, so the padding after
    // "Pages:" must match pdfinfo's output exactly.
    for (const Case& c : cases) {
        const TPrinted p(c.options);
        ASSERT_EQ(p.Result.exitCode, 0) << c.options << ": " << p.Result.err;
        const std::string info = p.Info();
        EXPECT_NE(info.find(c.pages), std::string::npos) << c.options << "\n" << info;
        EXPECT_NE(info.find(c.paper), std::string::npos) << c.options << "\n" << info;
    }
}

// The last 20 mm of the printed part of page 1 show what the first 20 mm
// of page 2 show.
TEST(PrintCommand, NeighbouringPagesShareTheOverlap) {
    if (!HavePoppler()) GTEST_SKIP() << "poppler-utils missing";
    const TPrinted p("--zoom 10 --overlap 20,20");
    ASSERT_EQ(p.Result.exitCode, 0) << p.Result.err;
    const int dpi = 100;
    const QImage one = p.Page(1, dpi), two = p.Page(2, dpi);
    ASSERT_FALSE(one.isNull());
    ASSERT_EQ(one.size(), two.size());
    // Converts millimetres of paper to pixels, rounded to nearest: at 100 dpi 25 mm give 98.4 +
    // 0.5, so pixel 98, and 1 mm gives 4.
    const auto px = [&](double mm) { return int(mm / 25.4 * dpi + 0.5); };
    // Paper x of page 1 = 25 + 140 + t; of page 2 = 25 + t.
    int inked = 0, differing = 0;
    // Only 1 to 19 mm of the 20 mm overlap is compared (pixels 4 to 74), keeping rounding at the
    // overlap's edges out of the count.
    for (int t = px(1); t < px(19); ++t)
        for (int y = 0; y < one.height(); ++y) {
            // A pixel counts as inked when its grey is below 200 on either page.
            const bool a = qGray(one.pixel(px(25 + 140) + t, y)) < 200;
            const bool b = qGray(two.pixel(px(25) + t, y)) < 200;
            inked += a || b;
            differing += a != b;
        }
    EXPECT_GT(inked, 50);
    // Up to a tenth of the inked pixels may disagree, leaving room for the two pages rasterising
    // the same lines slightly differently.
    EXPECT_LT(differing, inked / 10) << "inked " << inked;
    // Outside the overlap the pages differ.
    int shiftedDiffering = 0;
    // A control compares page 1 at 125 mm, 40 mm before the overlap, with the same strip of page
    // 2; it must disagree more, or the first check could pass on content that looks alike
    // everywhere.
    for (int t = px(1); t < px(19); ++t)
        for (int y = 0; y < one.height(); ++y)
            shiftedDiffering +=
                (qGray(one.pixel(px(25 + 100) + t, y)) < 200) != (qGray(two.pixel(px(25) + t, y)) < 200);
    EXPECT_GT(shiftedDiffering, differing);
    // Nothing is drawn inside the margins.
    EXPECT_TRUE(NonWhiteBox(one.copy(0, 0, px(24), one.height())).Empty());
}

TEST(PrintCommand, RefusesBadArguments) {
    const std::string layout = WriteDemoLayout("print-bad");
    const tk3dtest::TTempDir dir;
    for (const std::string& args : std::vector<std::string>{
             "print " + layout, "print " + layout + " -o x.pdf --paper B5",
             "print " + layout + " -o x.pdf --overlap 101,0", "print " + layout + " -o x.pdf --overlap 5",
             "print " + layout + " -o x.pdf --orientation sideways", "print " + layout + " -o x.pdf --zoom 0",
             "print " + layout + " -o x.pdf --rot 1,2"}) {
        // Each bad line must end with exit code 2 and a usage message on standard error; the first
        // case has no -o at all.
        const tk3dtest::TRun r = RunIn(TK3D_CLI_PATH, args, dir.Path());
        EXPECT_EQ(r.exitCode, 2) << args;
        EXPECT_NE(r.err.find("Usage"), std::string::npos) << args;
    }
}

}  // namespace
}  // namespace tk3d::test
