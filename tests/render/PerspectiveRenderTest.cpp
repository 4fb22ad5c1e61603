// Frames seen from a point in the layout: a straight track recedes to its
// vanishing point, and a layout 50 m long seen from 20 mm above its rails
// keeps rails, ties and ballast apart in depth with either depth set-up.
#include <QImage>
#include <cmath>
#include <vector>

#include "DepthSetup.h"
#include "Framebuffer.h"
#include "RenderFixture.h"
#include "TrackLayout.h"
#include "WriteSettings.h"
#include "layoutfile/GlobalState.h"
#include "layoutfile/LoadLayout.h"
#include "layoutfile/RailList.h"
#include "obj3d/DocumentScene.h"
#include "obj3d/PerspectiveCamera.h"

namespace tk3d::test {
namespace {

constexpr int kWidth = 800, kHeight = 600;

// A straight of the given length along +X from the origin with ties (and
// ballast); band at height 0, so rails and tie tops are at 1.
std::unique_ptr<TRailList> StraightLayout(double length, bool ballast) {
    tk3dw::WDocument d;
    d.objects.push_back(tk3dw::TrackWriter(tk3dw::StraightTrack(length, {})));
    tk3dw::WRecord record = tk3dw::DefaultRecord();
    record.Byte(504, 1);  // ties
    record.Byte(9, ballast ? 1 : 0);
    tk3dw::TLayoutWriter w;
    tk3dw::WriteVersionedHeader(w, 608);
    tk3dw::WriteCurrentSettings(w, record);
    tk3dw::WriteDocument(w, d);
    return LoadLayoutFromMemory(w.bytes, "straight.tkl");
}

bool IsTie(QRgb c) { return std::abs(qRed(c) - 0x80) < 24 && std::abs(qGreen(c) - 0x40) < 24 && qBlue(c) < 24; }

class PerspectiveRender : public RenderTest {
protected:
    TFrameSetup Frame(const TPerspectiveCamera& camera) {
        TFrameSetup f;
        f.View = PerspectiveView(camera, kWidth, kHeight, fBox);
        f.Width = kWidth;
        f.Height = kHeight;
        return f;
    }
    void Load(double length, bool ballast) {
        auto doc = StraightLayout(length, ballast);
        TCompiledScene scene = CompileDocument(*doc, true);
        fBox = scene.Box;
        fRenderer->SetScene(std::move(scene));
    }
    TBox3 fBox;
};

// Least-squares line x = a + b * y through the points.
std::pair<double, double> FitX(const std::vector<std::pair<double, double>>& yx) {
    double sy = 0, sx = 0, syy = 0, syx = 0;
    for (auto [y, x] : yx) {
        sy += y;
        sx += x;
        syy += y * y;
        syx += y * x;
    }
    const double n = double(yx.size()), b = (n * syx - sy * sx) / (n * syy - sy * sy);
    return {(sx - b * sy) / n, b};
}

TEST_F(PerspectiveRender, AStraightTrackRecedesToItsVanishingPoint) {
    // Without ballast the outermost black on either side is a rail.
    Load(5000, false);
    // 10 mm above the rails on the track's centre line, looking along it.
    const TPerspectiveCamera camera{{-50, 0, 11}, {5000, 0, 11}};
    const TFrameSetup frame = Frame(camera);
    const QImage img = RenderQImage(*fRenderer, frame);
    ASSERT_EQ(fErrors, "");
    const double cx = (kWidth - 1) / 2.0, cy = (kHeight - 1) / 2.0;
    // The rows between the horizon and where the track starts.
    const TDPoint start = (frame.View.ProjectionMatrix() * frame.View.Scene).TransformPoint({0, 0, 1});
    const int startRow = int((1 - start.Y) / 2 * kHeight);
    ASSERT_GT(startRow, kHeight / 2 + 60);
    std::vector<std::pair<double, double>> left, right;
    for (int y = kHeight / 2 + 10; y < startRow - 2; y += 2) {
        int l = -1, r = -1;
        for (int x = 0; x < kWidth; ++x)
            if (IsBlackish(img.pixel(x, y))) {
                if (x < cx && l < 0) l = x;
                if (x > cx) r = x;
            }
        if (l >= 0) left.emplace_back(y, l);
        if (r >= 0) right.emplace_back(y, r);
    }
    ASSERT_GT(left.size(), 30u);
    ASSERT_GT(right.size(), 30u);
    const auto [la, lb] = FitX(left);
    const auto [ra, rb] = FitX(right);
    // Both rails reach the image's centre on its middle row.
    EXPECT_NEAR(la + lb * cy, cx, 2.0);
    EXPECT_NEAR(ra + rb * cy, cx, 2.0);
    EXPECT_LT(lb, 0);
    EXPECT_GT(rb, 0);
    // Nothing of the track shows above the horizon.
    for (int y = 0; y < kHeight / 2 - 2; ++y)
        for (int x = 0; x < kWidth; ++x) ASSERT_TRUE(IsWhite(img.pixel(x, y))) << x << "," << y;

    // Ties: up the centre column each tie is a run of its colour; the
    // widths of those runs in pixels shrink with distance.
    std::vector<int> widths;
    for (int y = startRow, start = -1; y > kHeight / 2 + 10; --y) {
        const bool tie = IsTie(img.pixel(int(cx), y));
        if (tie && start < 0) start = y;
        if (!tie && start >= 0) {
            const int mid = (start + y + 1) / 2;  // the run is y + 1 .. start
            int l = int(cx), r = int(cx);
            while (l > 0 && IsTie(img.pixel(l - 1, mid))) --l;
            while (r < kWidth - 1 && IsTie(img.pixel(r + 1, mid))) ++r;
            widths.push_back(r - l + 1);
            start = -1;
        }
    }
    ASSERT_GT(widths.size(), 10u);
    EXPECT_GT(widths.front(), 2 * widths[widths.size() / 2]);
    EXPECT_GT(widths.front(), 5 * widths.back());
    for (size_t i = 1; i < widths.size(); ++i) EXPECT_LE(widths[i], widths[i - 1] + 1) << "tie " << i;
}

TEST_F(PerspectiveRender, RailsTiesAndBallastStayApartOverFiftyMetres) {
    Load(50000, true);
    // 20 mm above the rails, looking along the track and a little down.
    const TPerspectiveCamera camera{{0, 0, 21}, {1000, 0, -30}};
    TFrameSetup wide = Frame(camera);
    ASSERT_GE(wide.View.Perspective->Depth.Far, 49000);
    // The same picture with a depth range that only reaches 1.5 m, where
    // depth is precise however it is mapped: near the eye both must agree.
    TFrameSetup tight = wide;
    tight.View.Perspective->Depth = {10, 1500};
    // Below this row everything drawn lies within 1.5 m of the eye.
    const TDPoint limit = (wide.View.ProjectionMatrix() * wide.View.Scene).TransformPoint({1400, 0, 1});
    const int firstRow = int(std::ceil((1 - limit.Y) / 2 * kHeight)) + 2;
    ASSERT_LT(firstRow, kHeight - 100);

    struct TCase {
        const char* Name;
        bool Reversed;
    };
    for (const TCase& c : {TCase{"reversed float depth", true}, TCase{"standard depth", false}}) {
        fRenderer->SetReversedDepth(c.Reversed);
        if (c.Reversed) {
            // The path needs clip control; the software GL offers it.
            const TFramebuffer target(8, 8, true);
            ASSERT_EQ(fRenderer->MappingFor(wide), TDepthMapping::Reversed);
        }
        const QImage a = RenderQImage(*fRenderer, wide), b = RenderQImage(*fRenderer, tight);
        int differing = 0, ties = 0;
        for (int y = firstRow; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                differing += a.pixel(x, y) != b.pixel(x, y);
                ties += IsTie(a.pixel(x, y));
            }
        EXPECT_EQ(differing, 0) << c.Name;
        EXPECT_GT(ties, 5000) << c.Name;
    }
    EXPECT_EQ(fErrors, "");
}

}  // namespace
}  // namespace tk3d::test
