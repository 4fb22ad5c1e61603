/*
 * Times the frames of a cab ride drawn off-screen. The layout is loaded, and a cab starts on its
 * first track piece. The document's scene is compiled once and moved into the renderer. Each frame
 * then rebuilds the perspective view from the cab's camera, draws, waits for the GPU and moves the
 * cab on by a 25th of a second.
 */
#include "RideFrame.h"

#include <GL/gl.h>

#include <chrono>
#include <vector>

#include "EglContext.h"
#include "Framebuffer.h"
#include "Measure.h"
#include "SceneRenderer.h"
#include "layoutfile/GlobalState.h"
#include "layoutfile/LoadLayout.h"
#include "layoutfile/RailList.h"
#include "obj3d/DocumentScene.h"
#include "obj3d/PerspectiveCamera.h"
#include "ride/CabRide.h"
#include "tracks/Schiene.h"
#include "walk/ModelScale.h"

namespace tk3d::bench {

void PrintRideFrame(std::ostream& out, const std::filesystem::path& file, int frames) {
    const std::unique_ptr<TRailList> doc = LoadLayout(file.string());
    const auto* start = dynamic_cast<const TSchiene*>(doc->FirstTrackPiece());
    if (!start) return;
    // The gauge falls back to 0 when the layout tells none, and the scale falls back to 87 when
    // ScaleForGauge finds none.
    TCabRide cab(*start, ScaleForGauge(LayoutGauge(*doc).value_or(0)).value_or(87));
    cab.SetSpeed(80);
    TFrameSetup frame;
    frame.Width = 1600;
    frame.Height = 1200;
    ViewScale = PerspectiveView(cab.Camera(), frame.Width, frame.Height, TBox3{}).ViewScale;
    TEglContext context;
    TSceneRenderer renderer;
    TCompiledScene scene = CompileDocument(*doc, true);
    // The box is copied out before the scene is moved into the renderer, because every frame's
    // view needs it.
    const TBox3 box = scene.Box;
    renderer.SetScene(std::move(scene));
    // A perspective frame draws into a float depth buffer where it can.
    TFramebuffer target(frame.Width, frame.Height, true);
    std::vector<double> times;
    // The first two frames warm the driver up.
    for (int i = 0; i < frames + 2; ++i) {
        frame.View = PerspectiveView(cab.Camera(), frame.Width, frame.Height, box);
        const auto begin = std::chrono::steady_clock::now();
        renderer.DrawFrame(frame);
        // Without waiting here the time would cover only queuing the commands, not drawing them.
        glFinish();
        // Only turns from the third on are stored, so `times` holds exactly `frames` values.
        if (i >= 2) times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
        cab.Advance(1.0 / 25);
    }
    // Only the first letter of the file's stem names the layout, as in S-500.tkl giving S.
    out << file.stem().string().substr(0, 1) << " ride frame, 1600x1200 at 80 km/h: " << Median(times) * 1000
        << " ms\n";
}

}  // namespace tk3d::bench
