// tk3d-cli render FILE -o OUT.png: draws the layout off-screen as the 3D
// view would and writes a PNG. Its own EGL context on Mesa's surfaceless
// platform needs no display.
#include <QImage>
#include <cstring>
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

namespace tk3d::cli {
namespace {

struct TRenderOptions {
    std::string Input;
    std::string Output;
    TImageRequest Request;
    bool Ties = false;
    TLabelSwitches Labels;
};

constexpr int32_t kMaxSide = 32768;

bool ParseSize(std::string_view s, TRenderOptions& o) {
    const size_t x = s.find('x');
    if (x == std::string_view::npos) return false;
    int32_t& w = o.Request.Width;
    int32_t& h = o.Request.Height;
    return ParseNumber(s.substr(0, x), w) && ParseNumber(s.substr(x + 1), h) && w >= 1 && h >= 1 &&
           w <= kMaxSide && h <= kMaxSide && int64_t(w) * h <= kMaxImagePixels;
}

int Usage(const std::string& problem) {
    if (!problem.empty()) std::cerr << "render: " << problem << '\n';
    std::cerr << "Usage: tk3d-cli render FILE.tkl -o OUT.png [--size WxH] [--rot X,Y,Z] [--zoom N]\n"
                 "                       [--ties] [--landscape|--no-landscape] [--cross] [--shaded]\n"
                 "                       "
              << kLabelSwitchesUsage << '\n';
    return 2;
}

// Empty when the arguments are sound, else what is wrong with them.
std::string ParseArguments(int argc, char** argv, TRenderOptions& o) {
    for (int i = 0; i < argc; ++i) {
        const std::string_view a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "-o" || a == "--output") {
            if (!hasValue) return "-o needs a file name";
            o.Output = argv[++i];
        } else if (a == "--size") {
            if (!hasValue || !ParseSize(argv[++i], o))
                return "--size needs WxH, each side 1 to 32768, at most 268435456 pixels";
        } else if (a == "--rot") {
            if (!hasValue || !ParseAngles(argv[++i], o.Request.Rot)) return "--rot needs three angles X,Y,Z in degrees";
        } else if (a == "--zoom") {
            int32_t z = 0;
            if (!hasValue || !ParseZoom(argv[++i], z))
                return "--zoom needs a whole number N from 1 to 10000 (scale 1:N)";
            o.Request.Zoom = z;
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
    return {};
}

}  // namespace

int RunRender(int argc, char** argv) {
    TRenderOptions o;
    if (const std::string problem = ParseArguments(argc, argv, o); !problem.empty()) return Usage(problem);
    return RunGuarded([&] {
        const TLayoutWithContext loaded = LoadWithContext(o.Input);
        if (o.Ties) GlobalSettings.SetShowTies(true);
        o.Labels.Apply();
        TDocumentImage result = RenderDocumentImage(*loaded.Document, o.Request);
        std::istringstream warnings(result.Warnings);
        for (std::string line; std::getline(warnings, line);) std::cerr << "render: " << line << '\n';
        const QImage image = ToOpaqueQImage(std::move(result.Image));
        if (!image.save(QString::fromStdString(o.Output), "PNG")) {
            std::cerr << "render: cannot write " << o.Output << '\n';
            return 1;
        }
        if (!result.GLErrors.empty()) {
            std::cerr << result.GLErrors;
            return 1;
        }
        return 0;
    });
}

}  // namespace tk3d::cli
