// The still picture of tk3d-cli render stays what it was when the scene
// kept three vertices of 28 bytes per triangle: the baselines were drawn by
// that renderer from the layouts beside them (the demo, sectional track
// with ties, articles), from above and at a low angle. Drawing the same
// triangles in the same order gives the same pixels, so they must match
// exactly. The demo's were drawn again once: that renderer lost the edge
// flags of outlined faces whose batch did not start its buffer, so the
// back faces of the water tower's roof, drawn as outlines, showed no edges
// (31 and 19 pixels here); with its flags off the new renderer matched it.
// Drawing faces outlined behind with their back culled where no back is
// seen (software GL's fast path) moved one pixel of demo-above at a seam
// where two faces meet at the same depth; it was drawn again then.
// The stored sectional track and articles show their article numbers, which
// the baselines were drawn without: they are switched off here.
// All were drawn again when the overview came to fit and centre each
// layout's own box as the angles turn it (none of them starts at the origin).
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <string>
#include <vector>

#include "RunTool.h"

namespace {

struct TBaseline {
    const char* Layout;
    const char* Png;
    const char* Arguments;
};

const TBaseline kBaselines[] = {
    {"demo.tkl", "demo-above.png", "--size 480x360 --ties"},
    {"demo.tkl", "demo-low.png", "--size 480x360 --ties --rot 300,0,20"},
    {"tracks.tkl", "tracks-above.png", "--size 480x360 --ties --no-landscape --no-numbers"},
    {"tracks.tkl", "tracks-low.png", "--size 480x360 --ties --no-landscape --no-numbers --rot 300,0,20"},
    {"articles.tkl", "articles-above.png", "--size 800x600 --ties --no-landscape --no-numbers"},
    {"articles.tkl", "articles-low.png", "--size 800x600 --ties --no-landscape --no-numbers --rot 300,0,20"},
};

// Pixels that differ, and the first of them.
std::string Differences(const QImage& got, const QImage& expected) {
    if (got.size() != expected.size()) return "size differs";
    int64_t count = 0;
    QPoint first;
    for (int y = 0; y < got.height(); ++y)
        for (int x = 0; x < got.width(); ++x)
            if (got.pixel(x, y) != expected.pixel(x, y) && count++ == 0) first = QPoint(x, y);
    if (count == 0) return {};
    return std::to_string(count) + " pixels differ, the first at " + std::to_string(first.x()) + "," +
           std::to_string(first.y());
}

TEST(BaselinePicture, RenderedLayoutsMatchTheirBaselinesPixelForPixel) {
    const std::string dir = TK3D_BASELINE_DIR;
    for (const TBaseline& b : kBaselines) {
        const tk3dtest::TTempDir temp;
        const std::string out = (temp.Path() / "out.png").string();
        std::vector<std::string> args = {"render", dir + "/" + b.Layout, "-o", out};
        const std::string more = b.Arguments;
        for (size_t at = 0; at < more.size();) {
            const size_t blank = std::min(more.find(' ', at), more.size());
            args.push_back(more.substr(at, blank - at));
            at = blank + 1;
        }
        const tk3dtest::TRun r = tk3dtest::RunTool(TK3D_CLI_PATH, args, temp.Path());
        ASSERT_EQ(r.exitCode, 0) << b.Png << ": " << r.err;
        const QImage got = QImage(QString::fromStdString(out)).convertToFormat(QImage::Format_RGB32);
        const QImage expected =
            QImage(QString::fromStdString(dir + "/" + b.Png)).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(expected.isNull()) << b.Png;
        EXPECT_EQ(Differences(got, expected), "") << b.Png;
    }
}

}  // namespace
