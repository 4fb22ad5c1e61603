/*
 * Runs the extra benchmarks on layouts found in the cache: the frame time of L flat and shaded,
 * its ride frame, its glTF export and the thumbnails of M and L through the command-line tool, and
 * the frames of A with its shapes instanced, drawn one by one or flattened. Each GL measurement
 * sets the global ViewScale through TurnedFrame before compiling, then makes its own EGL context
 * and off-screen target, which live until the function returns. Command runs are timed as whole
 * processes, and a failed one gives -1.
 */
#include "Extras.h"

#include <GL/gl.h>

#include <chrono>
#include <cstdlib>
#include <iomanip>
#include <string>
#include <vector>

#include "EglContext.h"
#include "Framebuffer.h"
#include "Measure.h"
#include "RideFrame.h"
#include "SceneRenderer.h"
#include "layoutfile/GlobalState.h"
#include "layoutfile/LoadLayout.h"
#include "layoutfile/RailList.h"
#include "obj3d/DocumentScene.h"

namespace tk3d::bench {

namespace {

namespace fs = std::filesystem;
using TClock = std::chrono::steady_clock;

// Seconds on the steady clock from start to now, as a fraction.
double Since(TClock::time_point start) {
    return std::chrono::duration<double>(TClock::now() - start).count();
}

// Mean time of a frame over `frames` frames after two unmeasured ones.
double MeanFrameSeconds(TSceneRenderer& renderer, const TFrameSetup& frame, int frames) {
    // The two warm-up frames and the glFinish after them keep first-use costs and their queued GPU
    // work out of the timed loop.
    renderer.DrawFrame(frame);
    renderer.DrawFrame(frame);
    glFinish();
    const TClock::time_point start = TClock::now();
    for (int i = 0; i < frames; ++i) renderer.DrawFrame(frame);
    glFinish();
    return Since(start) / frames;
}

// The document's overview at 1600 x 1200, turned, with the view scale set
// for compiling it.
TFrameSetup TurnedFrame(const TRailList& doc, double rotX, double rotZ) {
    // ViewScale is global and is read when the scene is compiled, so this must run before
    // CompileDocument for the scene to match this frame's scale.
    const TFrameSetup frame = Frame(DocumentExtent(doc), rotX, rotZ);
    ViewScale = frame.View.ViewScale;
    return frame;
}

void PrintShadedFrames(std::ostream& out, const fs::path& file, int frames) {
    const std::unique_ptr<TRailList> doc = LoadLayout(file.string());
    TFrameSetup frame = TurnedFrame(*doc, 70, 30);
    TEglContext context;
    TSceneRenderer renderer;
    renderer.SetScene(CompileDocument(*doc, true));
    TFramebuffer target(frame.Width, frame.Height);
    const double flat = MeanFrameSeconds(renderer, frame, frames);
    // Same renderer, scene and view, with only the Shaded flag changed, so the two times differ by
    // the cost of shading alone.
    frame.Shaded = true;
    const double shaded = MeanFrameSeconds(renderer, frame, frames);
    out << "L frame at 70,0,30, 1600x1200: flat " << flat * 1000 << " ms, shaded " << shaded * 1000
        << " ms\n";
}

// The article layout's frame with its recurring shapes drawn as instances
// (in one call per batch, and one by one) and flattened into the scene.
void PrintInstancedFrames(std::ostream& out, const fs::path& file, int frames) {
    const std::unique_ptr<TRailList> doc = LoadLayout(file.string());
    const TFrameSetup frame = TurnedFrame(*doc, 300, 20);
    TEglContext context;
    TFramebuffer target(frame.Width, frame.Height);
    out << "A frame at 300,0,20, 1600x1200:";
    const struct {
        const char* Name;
        bool InstancedDraws;
        TInstancing Instancing;
    } variants[] = {{"instanced", true, TInstancing::Shapes},
                    {"one by one", false, TInstancing::Shapes},
                    {"flattened", true, TInstancing::Off}};
    for (const auto& v : variants) {
        TSceneRenderer renderer(v.InstancedDraws);
        // The byte count is read on the next line, before the scene is moved into the renderer and
        // left empty.
        TCompiledScene scene = CompileDocument(*doc, true, 2048, kMaxSceneBytes, nullptr, v.Instancing);
        const double megabytes = double(scene.VertexBytes()) / (1 << 20);
        renderer.SetScene(std::move(scene));
        // The first variant follows the colon with a space and the others with a comma, e.g. "A
        // frame at 300,0,20, 1600x1200: instanced 3.10 ms (12.00 MB), one by one ...".
        out << (v.InstancedDraws && v.Instancing == TInstancing::Shapes ? " " : ", ") << v.Name << " "
            << MeanFrameSeconds(renderer, frame, frames) * 1000 << " ms (" << megabytes << " MB)";
    }
    out << "\n";
}

// Runs tk3d-cli with the arguments; the wall-clock seconds, or -1 on failure.
double RunCli(const std::string& args) {
    const TClock::time_point start = TClock::now();
    // Runs through the shell with the tool's path in single quotes and its output discarded; a
    // non-zero status, including a shell that could not run it, yields -1.
    const int status = std::system((std::string("'") + TK3D_BENCH_CLI + "' " + args + " >/dev/null").c_str());
    return status == 0 ? Since(start) : -1;
}

}  // namespace

void PrintExtras(std::ostream& out, const fs::path& cache, int frames) {
    const fs::path m = cache / "M-5000.tkl", l = cache / "L-50000.tkl";
    // Fixed notation with two decimals holds for every number printed below.
    out << std::fixed << std::setprecision(2);
    if (fs::exists(l)) {
        PrintShadedFrames(out, l, frames);
        PrintRideFrame(out, l, frames);
        const fs::path glb = fs::temp_directory_path() / "tk3d-bench-L.glb";
        // On failure the export line is left out, but the temporary file is still removed.
        const double seconds = RunCli("export '" + l.string() + "' -o '" + glb.string() + "'");
        if (seconds >= 0)
            out << "L export to glTF: " << seconds << " s, " << double(fs::file_size(glb)) / (1 << 20)
                << " MiB\n";
        fs::remove(glb);
    }
    if (const fs::path a = cache / "A-5000-20000.tkl"; fs::exists(a)) PrintInstancedFrames(out, a, frames);
    for (const fs::path& file : {m, l}) {
        if (!fs::exists(file)) continue;
        const fs::path png = fs::temp_directory_path() / "tk3d-bench-thumbnail.png";
        // A process each, as a file manager starts them: the median of three.
        std::vector<double> runs;
        for (int i = 0; i < 3; ++i)
            runs.push_back(RunCli("thumbnail '" + file.string() + "' '" + png.string() + "' 256 --timeout 600"));
        // The first letter of the file's stem, "M" or "L", names the layout.
        out << file.stem().string().substr(0, 1) << " thumbnail 256 px: " << Median(runs) << " s\n";
        fs::remove(png);
    }
}

}  // namespace tk3d::bench
