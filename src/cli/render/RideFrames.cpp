// tk3d-cli ride -o DIR: the frames of a cab ride as numbered PNG files, all
// drawn from one compiled scene with the camera moved along the route.
#include <GL/gl.h>

#include <QImage>
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "DocumentImage.h"
#include "Guarded.h"
#include "OffscreenRender.h"
#include "QtImage.h"
#include "SceneRenderer.h"
#include "layoutfile/GlobalState.h"
#include "layoutfile/RailList.h"
#include "obj3d/DocumentScene.h"
#include "obj3d/PerspectiveCamera.h"
#include "ride/RideOptions.h"

namespace tk3d::cli {

namespace {

std::string FrameName(const std::filesystem::path& folder, int64_t frame) {
    char name[32];
    std::snprintf(name, sizeof name, "frame-%05lld.png", static_cast<long long>(frame));
    return (folder / name).string();
}

}  // namespace

int RunRideFrames(const TRideOptions& o) {
    return RunGuarded([&] {
        const TLayoutWithContext loaded = LoadWithContext(o.Input);
        TCabRide cab = RideOf(*loaded.Document, o);
        std::error_code ec;
        std::filesystem::create_directories(o.Output, ec);
        if (!std::filesystem::is_directory(o.Output)) {
            std::cerr << "ride: cannot make the folder " << o.Output << '\n';
            return 1;
        }
        // From a cab the rails and ties are what one sees.
        GlobalSettings.SetShowTies(true);
        TFrameSetup frame;
        frame.Width = o.Width;
        frame.Height = o.Height;
        // Line widths and text sizes as the first frame sees them.
        ViewScale = PerspectiveView(cab.Camera(), frame.Width, frame.Height, TBox3{}).ViewScale;
        GLint maxTexture = 2048;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
        TCompiledScene scene = CompileDocument(*loaded.Document, true, maxTexture);
        const TBox3 box = scene.Box;
        std::string glErrors;
        TSceneRenderer renderer;
        renderer.OnGLError = [&](const std::string& m) { glErrors += m + '\n'; };
        renderer.SetScene(std::move(scene), kNoCoarseLevels, kNoCoarseLevels);
        int result = 0;
        ForEachRideFrame(o, cab, [&](int64_t i) {
            if (result) return;
            frame.View = PerspectiveView(cab.Camera(), frame.Width, frame.Height, box);
            const QImage image = ToOpaqueQImage(RenderToImage(renderer, frame));
            const std::string name = FrameName(o.Output, i);
            if (!image.save(QString::fromStdString(name), "PNG")) {
                std::cerr << "ride: cannot write " << name << '\n';
                result = 1;
            }
        });
        if (!glErrors.empty()) {
            std::cerr << glErrors;
            return 1;
        }
        return result;
    });
}

}  // namespace tk3d::cli
