// tk3d-cli render FILE -o OUT.png: draws the layout off-screen as the 3D
// view would and writes a PNG. Its own EGL context on Mesa's surfaceless
// platform needs no display.
#include <QImage>
#include <cmath>
#include <cstring>
#include <numbers>
#include <optional>
#include <vector>
#include <iostream>
#include <sstream>
#include <string>
#include <utility>

#include "Commands.h"
#include "DocumentImage.h"
#include "Guarded.h"
#include "LabelSwitches.h"
#include "LayoutArgument.h"
#include "NumberArguments.h"
#include "OffscreenRender.h"
#include "QtImage.h"
#include "layoutfile/GlobalState.h"
#include "layoutfile/RailList.h"
#include "obj3d/DocumentScene.h"
#include "walk/Ground.h"
#include "walk/ModelScale.h"
#include "walk/Walker.h"

namespace tk3d::cli {
namespace {

// Parsed switches for one render. TurnedOrZoomed records --rot or --zoom so that mixing them with
// a perspective can be refused.
struct TRenderOptions {
    std::string Input;
    std::string Output;
    TImageRequest Request;
    bool Ties = false;
    TLabelSwitches Labels;
    // The perspective: eye and look point in layout millimetres; with Walk
    // the eye's height (and a look point's of two values) comes from the
    // ground and the scale.
    std::optional<std::vector<double>> Eye, Look;
    std::optional<double> Fov;
    bool Walk = false;
    std::optional<double> Scale;
    bool TurnedOrZoomed = false;
};

// Far beyond any layout, but well inside what the matrices compute with.
constexpr double kMaxCoordinate = 1e7;

// Two or three comma-separated coordinates.
std::optional<std::vector<double>> ParsePoint(std::string_view s) {
    // The three-value form is tried first, the two-value form only when it fails.
    double three[3], two[2];
    std::vector<double> out;
    if (ParseList(s, three))
        out.assign(three, three + 3);
    else if (ParseList(s, two))
        out.assign(two, two + 2);
    else
        return std::nullopt;
    // The negated comparison also refuses NaN, since any comparison with NaN is false; 2e7 or -2e7
    // fails as well.
    for (double v : out)
        if (!(std::abs(v) <= kMaxCoordinate)) return std::nullopt;
    return out;
}

constexpr int32_t kMaxSide = 32768;

int Usage(const std::string& problem) {
    if (!problem.empty()) std::cerr << "render: " << problem << '\n';
    std::cerr << "Usage: tk3d-cli render FILE.tkl -o OUT.png [--size WxH] [--rot X,Y,Z] [--zoom N]\n"
                 "                       [--eye X,Y,Z --look X,Y,Z | --eye X,Y --walk [--look X,Y[,Z]]]\n"
                 "                       [--fov DEG] [--scale H0|1:N]\n"
                 "                       [--ties] [--landscape|--no-landscape] [--cross] [--shaded]\n"
                 "                       "
              << kLabelSwitchesUsage << '\n';
    return 2;
}

// Empty when the arguments are sound, else what is wrong with them.
std::string ParseArguments(int argc, char** argv, TRenderOptions& o) {
    // Switches are applied in order, so a later --landscape or --no-landscape overrides an earlier
    // one.
    for (int i = 0; i < argc; ++i) {
        const std::string_view a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "-o" || a == "--output") {
            if (!hasValue) return "-o needs a file name";
            o.Output = argv[++i];
        } else if (a == "--size") {
            // Because of ||, argv[++i] is reached only when a value exists, so the index never
            // runs past argc.
            if (!hasValue || !ParseImageSize(argv[++i], o.Request.Width, o.Request.Height, kMaxSide, kMaxImagePixels))
                return "--size needs WxH, each side 1 to 32768, at most 268435456 pixels";
        } else if (a == "--rot") {
            if (!hasValue || !ParseAngles(argv[++i], o.Request.Rot)) return "--rot needs three angles X,Y,Z in degrees";
            o.TurnedOrZoomed = true;
        } else if (a == "--eye" || a == "--look") {
            auto& point = a == "--eye" ? o.Eye : o.Look;
            // The parsed point is assigned into Eye or Look; an empty optional fails the test and
            // becomes the error.
            if (!hasValue || !(point = ParsePoint(argv[++i])))
                return std::string(a) + " needs X,Y,Z (or X,Y with --walk) in millimetres";
        } else if (a == "--fov") {
            double fov = 0;
            // The negated range test also refuses a NaN field of view.
            if (!hasValue || !ParseNumber(std::string_view(argv[++i]), fov) || !(fov >= kMinFov && fov <= kMaxFov))
                return "--fov needs a vertical field of view from 5 to 150 degrees";
            o.Fov = fov;
        } else if (a == "--walk") {
            o.Walk = true;
        } else if (a == "--scale") {
            // ParseScale's optional is stored in Scale, and an empty one is the error.
            if (!hasValue || !(o.Scale = ParseScale(argv[++i])))
                return "--scale needs Z, N, TT, H0, S, O, G or 1:N (N from 1 to 1000)";
        } else if (a == "--zoom") {
            int32_t z = 0;
            if (!hasValue || !ParseZoom(argv[++i], z))
                return "--zoom needs a whole number N from 1 to 10000 (scale 1:N)";
            o.Request.Zoom = z;
            o.TurnedOrZoomed = true;
        } else if (a == "--ties") {
            o.Ties = true;
        } else if (a == "--landscape") {
            o.Request.Landscape = true;
        } else if (a == "--no-landscape") {
            o.Request.Landscape = false;
        } else if (a == "--cross") {
            o.Request.Cross = true;
        } else if (a == "--shaded") {
            o.Request.Shaded = true;
        } else if (o.Labels.Take(a)) {
        } else if (std::string problem = TakeLayoutArgument(a, o.Input); !problem.empty()) {
            return problem;
        }
    }
    if (o.Input.empty()) return "no layout file";
    if (o.Output.empty()) return "no output file (-o OUT.png)";
    // Any perspective switch makes the run a perspective; --fov 60 alone is refused with "--eye is
    // missing".
    const bool perspective = o.Eye || o.Look || o.Fov || o.Walk || o.Scale;
    if (perspective && o.TurnedOrZoomed) return "--rot and --zoom turn the overview; --eye places a perspective";
    if (perspective && !o.Eye) return "--eye is missing";
    // A walk implies a perspective, so the check above has already made sure Eye is set before it
    // is dereferenced. The eye here is a plan point X,Y; Look may have two or three values.
    if (o.Walk) {
        if (o.Eye->size() != 2) return "--walk takes the eye's plan point --eye X,Y";
    } else if (perspective) {
        // Without --walk both points are full X,Y,Z positions, and --scale has nothing to set the
        // eye height of.
        if (o.Scale) return "--scale needs --walk";
        if (!o.Look) return "--look is missing";
        if (o.Eye->size() != 3 || o.Look->size() != 3) return "--eye and --look need X,Y,Z";
    }
    return {};
}

// The eye as given, or with --walk at eye height over the ground of its
// plan point, in the scale the track tells (else --scale, else H0); a walk
// without a look point faces along the layout's longer side, level.
TPerspectiveCamera CameraOf(const TRenderOptions& o, TRailList& document) {
    TPerspectiveCamera c;
    // Without --fov the camera keeps its own default FovY.
    if (o.Fov) c.FovY = *o.Fov;
    const std::vector<double>& eye = *o.Eye;
    if (!o.Walk) {
        c.Eye = {eye[0], eye[1], eye[2]};
        c.Look = {(*o.Look)[0], (*o.Look)[1], (*o.Look)[2]};
        return c;
    }
    // With no gauge known, 0 is asked for; when ScaleForGauge names no scale either, 87 is used
    // unless --scale was given.
    const std::optional<double> told = ScaleForGauge(LayoutGauge(document).value_or(0));
    const double ratio = o.Scale.value_or(told.value_or(87));
    const TGround ground = TGround::Of(document);
    // The eye's height is the ground's height at its plan point plus the eye height of a figure at
    // that scale.
    c.Eye = {eye[0], eye[1], ground.HeightAt(eye[0], eye[1]) + EyeHeight(ratio)};
    if (o.Look) {
        const std::vector<double>& look = *o.Look;
        // A two-value look point takes the eye's height, so the gaze is level.
        c.Look = {look[0], look[1], look.size() == 3 ? look[2] : c.Eye.Z};
    } else {
        // The heading is in degrees; the look point lies 1000 mm ahead at the eye's height, e.g.
        // heading 90 gives (X, Y + 1000, Z).
        const double heading = LayoutCentreStart(DocumentExtent(document)).Heading * std::numbers::pi / 180;
        c.Look = {c.Eye.X + 1000 * std::cos(heading), c.Eye.Y + 1000 * std::sin(heading), c.Eye.Z};
    }
    return c;
}

}  // namespace

int RunRender(int argc, char** argv) {
    TRenderOptions o;
    if (const std::string problem = ParseArguments(argc, argv, o); !problem.empty()) return Usage(problem);
    // RunGuarded wraps the loading and drawing; its lambda's return value is the exit code.
    return RunGuarded([&] {
        // The context lives until the lambda returns, so it stays current for RenderDocumentImage.
        const TLayoutWithContext loaded = LoadWithContext(o.Input);
        // --ties can only turn ties on; without it GlobalSettings keeps whatever setting it has.
        if (o.Ties) GlobalSettings.SetShowTies(true);
        o.Labels.Apply();
        // The camera is made after the load because a walk needs the layout's ground, gauge and
        // extent.
        if (o.Eye) o.Request.Camera = CameraOf(o, *loaded.Document);
        TDocumentImage result = RenderDocumentImage(*loaded.Document, o.Request);
        // Each warning line is printed with the command's prefix; warnings never change the exit
        // code.
        std::istringstream warnings(result.Warnings);
        for (std::string line; std::getline(warnings, line);) std::cerr << "render: " << line << '\n';
        const QImage image = ToOpaqueQImage(std::move(result.Image));
        // A write failure ends with 1 before GL errors are reported.
        if (!image.save(QString::fromStdString(o.Output), "PNG")) {
            std::cerr << "render: cannot write " << o.Output << '\n';
            return 1;
        }
        // The image has been written, but any GL error still makes the exit code 1.
        if (!result.GLErrors.empty()) {
            std::cerr << result.GLErrors;
            return 1;
        }
        return 0;
    });
}

}  // namespace tk3d::cli
