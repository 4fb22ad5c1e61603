// Labels of the plan in the rendered 3D view: article numbers, descriptions
// and heights appear at their places in their colours only while their
// toggle is on and their object's layer is shown.
#include <QImage>
#include <array>
#include <cmath>
#include <fstream>
#include <string>

#include "RenderFixture.h"
#include "RunTool.h"
#include "WriteSettings.h"
#include "WriteTracks.h"
#include "layoutfile/GlobalState.h"
#include "layoutfile/LoadLayout.h"
#include "layoutfile/RailList.h"
#include "obj3d/DocumentScene.h"
#include "tracks/Schiene.h"

namespace tk3d::test {
namespace {

using tk3dw::WLabel;

// Colours are packed with red in the low byte and blue in the high byte, so kRed is 0x0000FF;
// TextPixels and AllPixels unpack them the same way before comparing.
constexpr uint32_t kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000;

// By default every label kind is off and layer 1 is shown, so an empty initializer gives a layout
// with no label pixels at all.
struct TToggles {
    bool numbers = false, descriptions = false, heights = false, layer1 = true;
};

// A straight track on layer 0 (from x = 100) with an article number, a description and a
// height shown at its far end; a box-shaped article on layer 1 with an
// article number and a height label. Article numbers red, descriptions
// green, heights blue.
std::vector<uint8_t> LabelledLayout(const TToggles& t) {
    // Labels inside the frame: a text whose raster position lies outside
    // the view is not drawn at all.
    tk3dw::WTrack track = tk3dw::StraightTrack(1000, {.x = 100, .height = 20});
    track.labels = {WLabel{.text = "GL-1000", .offsetX = -50, .offsetY = 60, .kind = 1, .align = 17},
                    WLabel{.text = "Strecke", .offsetX = -50, .offsetY = 160, .kind = 0, .align = 17}};
    // Only the far end shows its height: the track starts at x = 100 and is 1000 long, which gives
    // the pointHeight anchor x = 1100 used in the test.
    track.points[1].showHeight = true;

    // The box sits on layer 1, so hiding that layer must also hide its article number and height
    // label even with their toggles on.
    tk3dw::WRailObject box;
    box.number = 3;
    box.layer = 1;
    box.x = 300;
    box.y = 300;
    box.height = 50;
    // Four lines trace a closed 200 x 100 outline starting from the box's corner.
    for (const auto& [x1, y1, x2, y2] : {std::array{0, 0, 200, 0}, std::array{200, 0, 200, 100},
                                         std::array{200, 100, 0, 100}, std::array{0, 100, 0, 0}})
        box.lines.push_back({.x1 = double(x1), .y1 = double(y1), .x2 = double(x2), .y2 = double(y2)});
    box.labels = {WLabel{.text = "HAUS-7", .offsetX = 5, .offsetY = 3, .kind = 1, .align = 2 | 8},
                  WLabel{.text = "0", .offsetY = 3, .kind = 2, .align = 2 | 16}};

    tk3dw::WDocument d;
    d.objects = {tk3dw::TrackWriter(track), tk3dw::RailObjectWriter(box)};
    tk3dw::WRecord record = tk3dw::DefaultRecord();
    record.Byte(1, t.numbers);
    record.Byte(3, t.descriptions);
    record.Byte(8, t.heights);
    record.Int(36, kRed);
    record.Int(40, kGreen);
    record.Int(44, kBlue);
    // The shown-layer list decides visibility: writing only layer 0 drops the box and both of its
    // labels, which the last case of the first test checks.
    if (t.layer1)
        record.Layers(52, {0, 1});
    else
        record.Layers(52, {0});
    tk3dw::TLayoutWriter w;
    tk3dw::WriteVersionedHeader(w, 608);
    tk3dw::WriteCurrentSettings(w, record);
    tk3dw::WriteDocument(w, d);
    return w.bytes;
}

class LabelRender : public RenderTest {
protected:
    // Pixels of exactly the colour in the box that a text hanging from the
    // world point (x, y, z) covers.
    int TextPixels(const QImage& img, const TFrameSetup& f, TPoint at, double z, uint32_t colour) const {
        // The anchor is projected through the same projection and scene matrices the frame uses,
        // so the count lands where the renderer put the text.
        const auto c =
            (f.View.Projection.Matrix() * f.View.Scene).TransformHomogeneous({double(at.X), double(at.Y), z});
        // Normalized device x in -1..1 maps to 0..width; for example c[0]/c[3] = 0 gives wx = 400
        // in an 800-wide image.
        const int wx = int(std::floor((c[0] / c[3] * 0.5 + 0.5) * img.width()));
        // Image rows grow downward while device y grows upward, so y is flipped against the
        // height.
        const int wy = img.height() - int(std::floor((c[1] / c[3] * 0.5 + 0.5) * img.height()));
        const QRgb want = qRgb(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
        int n = 0;
        // The text hangs right and down from its anchor, so the search box runs 2 pixels before
        // the anchor to 120 pixels right and 40 pixels down, clipped to the image.
        for (int y = std::max(wy - 2, 0); y < std::min(wy + 40, img.height()); ++y)
            for (int x = std::max(wx - 2, 0); x < std::min(wx + 120, img.width()); ++x)
                n += (img.pixel(x, y) & 0xFFFFFF) == (want & 0xFFFFFF);
        return n;
    }
    static int AllPixels(const QImage& img, uint32_t colour) {
        const QRgb want = qRgb(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) n += (img.pixel(x, y) & 0xFFFFFF) == (want & 0xFFFFFF);
        return n;
    }
};

TEST_F(LabelRender, TextsShowAtTheirPlacesWithTheirToggleAndLayer) {
    const struct {
        TToggles toggles;
        bool trackNumber, trackDescription, trackHeight, boxNumber, boxHeight;
    } cases[] = {
        {{}, false, false, false, false, false},
        {{.numbers = true}, true, false, false, true, false},
        {{.descriptions = true}, false, true, false, false, false},
        {{.heights = true}, false, false, true, false, true},
        {{true, true, true, /* layer 1 hidden */ false}, true, true, true, false, false},
    };
    for (const auto& c : cases) {
        // Global state is reset before each load so that nothing from the previous case carries
        // over into this document.
        ResetGlobalState();
        auto doc = LoadLayoutFromMemory(LabelledLayout(c.toggles), "labels.tkl");
        const QImage img = RenderOverview(*doc, 0);
        // TextPixels projects with this frame, so it must match the 800 x 600 framing of the
        // overview image.
        const TFrameSetup f = FrameOf(DocumentExtent(*doc), 800, 600);

        auto& track = static_cast<TSchiene&>(*doc->Items(0));
        TBasicRailObject& box = *doc->Items(1);
        // A label's world place is its anchor offset added to the owner's rounded position.
        auto place = [](TBasicRailObject& o, TBeschriftung& label) {
            TPoint a;
            o.GetLabelAnchor(label, a);
            const TPoint pos = RoundPoint(o.Position);
            return TPoint{pos.X + a.X, pos.Y + a.Y};
        };
        const TPoint trackNumber = place(track, *track.ArtNrLabel());
        const TPoint trackDescription = place(track, *track.DescriptionLabel());
        const TPoint boxNumber = place(box, *box.ArtNrLabel());
        const TPoint boxHeight = place(box, *box.HeightLabel());
        const TPoint pointHeight{1100, -20};  // the far point and the default offset (0, -20)

        // The name encodes the four toggles as digits; for example, the hidden-layer case reads
        // 1110.
        const std::string name = std::to_string(c.toggles.numbers) + std::to_string(c.toggles.descriptions) +
                                 std::to_string(c.toggles.heights) + std::to_string(c.toggles.layer1);
        EXPECT_EQ(TextPixels(img, f, trackNumber, 20, kRed) > 20, c.trackNumber) << name;
        EXPECT_EQ(TextPixels(img, f, trackDescription, 20, kGreen) > 20, c.trackDescription) << name;
        EXPECT_EQ(TextPixels(img, f, pointHeight, 20, kBlue) > 20, c.trackHeight) << name;
        EXPECT_EQ(TextPixels(img, f, boxNumber, 50, kRed) > 20, c.boxNumber) << name;
        EXPECT_EQ(TextPixels(img, f, boxHeight, 50, kBlue) > 20, c.boxHeight) << name;
        // Nothing of a hidden kind anywhere else.
        if (!c.trackNumber && !c.boxNumber) EXPECT_EQ(AllPixels(img, kRed), 0) << name;
        if (!c.trackDescription) EXPECT_EQ(AllPixels(img, kGreen), 0) << name;
        if (!c.trackHeight && !c.boxHeight) EXPECT_EQ(AllPixels(img, kBlue), 0) << name;
    }
    EXPECT_EQ(fErrors, "");
}

// The command line turns the file's toggles on and off.
TEST_F(LabelRender, CommandLineSwitchesOverrideTheFile) {
    // Layouts, the output image and the tool's working directory all live in this temporary
    // directory.
    const tk3dtest::TTempDir dir;
    const auto writeLayout = [&](const std::string& name, const TToggles& t) {
        const std::vector<uint8_t> bytes = LabelledLayout(t);
        const std::string path = (dir.Path() / name).string();
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return path;
    };
    const std::string off = writeLayout("off.tkl", {});
    const std::string on = writeLayout("on.tkl", {.numbers = true, .descriptions = true, .heights = true});
    const struct {
        std::string file;
        std::vector<std::string> options;
        bool red, green, blue;
    } cases[] = {
        {off, {}, false, false, false},
        {off, {"--numbers"}, true, false, false},
        {off, {"--descriptions", "--heights"}, false, true, true},
        {on, {}, true, true, true},
        {on, {"--no-numbers", "--no-heights"}, false, true, false},
    };
    for (const auto& c : cases) {
        // Every case writes the same out.png; a failed run stops the test at the exit-code
        // assertion before a stale image could be read.
        const std::string png = (dir.Path() / "out.png").string();
        std::vector<std::string> args = {"render", c.file, "-o", png, "--size", "400x300"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        // The command-line tool renders at 400 x 300 with its own framing, so its image is checked
        // by whole-image colour counts instead of by place.
        const tk3dtest::TRun r = tk3dtest::RunTool(TK3D_CLI_PATH, args, dir.Path());
        const std::string name = c.file + (c.options.empty() ? "" : " " + c.options.front());
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const QImage img(QString::fromStdString(png));
        EXPECT_EQ(AllPixels(img, kRed) > 20, c.red) << name;
        EXPECT_EQ(AllPixels(img, kGreen) > 20, c.green) << name;
        EXPECT_EQ(AllPixels(img, kBlue) > 20, c.blue) << name;
    }
}

}  // namespace
}  // namespace tk3d::test
