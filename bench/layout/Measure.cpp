/*
 * Measures one layout in this process: the raw read, one load and compile as the viewer opens it,
 * upload to an off-screen GL context, then the overview, rotated, walk and coarse frame times, and
 * finally more loads and compiles for their medians. Each step ends a TMemoryPhases phase, which
 * logs memory to stderr and keeps the peak resident size. Frame and WalkFrame build 1600 x 1200
 * views for this code and for the other benchmarks, and WritePicture draws the same rotated view
 * to a PNG. FormatMeasures and ParseMeasures pass the results between processes as one line of
 * space-separated numbers, so both must keep the same field order.
 */
#include "Measure.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <utility>
#include <vector>

#include "EglContext.h"
#include "Framebuffer.h"
#include "MemoryPhases.h"
#include "OffscreenRender.h"
#include "QtImage.h"
#include "SceneRenderer.h"
#include "landscape/TriangulationReuse.h"
#include "layoutfile/Errors.h"
#include "layoutfile/GlobalState.h"
#include "layoutfile/LoadLayout.h"
#include "layoutfile/RailList.h"
#include "obj3d/DocumentScene.h"
#include "obj3d/FaceLines.h"
#include "obj3d/PerspectiveCamera.h"
#include "walk/Ground.h"
#include "walk/ModelScale.h"
#include "walk/Walker.h"

namespace tk3d::bench {

namespace {

using TClock = std::chrono::steady_clock;
// Every frame setup and off-screen target here uses this size.
constexpr int32_t kWidth = 1600, kHeight = 1200;

double Seconds(const std::function<void()>& f) {
    const auto t0 = TClock::now();
    f();
    return std::chrono::duration<double>(TClock::now() - t0).count();
}

// User plus system time of the whole process, so work on other threads counts as well.
double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

struct TTimes {
    double Wall = 0, Cpu = 0;
};

// Wall-clock and processor times of the runs of one step.
struct TSamples {
    // Wall and Cpu gain one entry per Time call, in the same order.
    std::vector<double> Wall, Cpu;
    void Time(const std::function<void()>& f) {
        // The processor time is sampled around the same call that is wall-timed, so both figures
        // cover the same run.
        const double cpu0 = CpuSeconds();
        Wall.push_back(Seconds(f));
        Cpu.push_back(CpuSeconds() - cpu0);
    }
    // The medians are taken separately, so the wall and processor figures may come from different
    // runs.
    TTimes Medians() const { return {Median(Wall), Median(Cpu)}; }
};

std::vector<char> ReadBytes(const std::string& path) {
    // Opening at the end makes tellg give the size in bytes; the seek back to 0 is needed before
    // reading. A file that cannot be opened raises EFileOpenError.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) throw EFileOpenError(path);
    std::vector<char> bytes(size_t(in.tellg()));
    in.seekg(0);
    in.read(bytes.data(), std::streamsize(bytes.size()));
    return bytes;
}


// Unlike the mean in the extras, this is the median of single frames, each timed up to its
// glFinish so that it includes the GPU's work.
double FrameSeconds(TSceneRenderer& renderer, const TFrameSetup& frame, int frames) {
    for (int i = 0; i < 2; ++i) renderer.DrawFrame(frame);  // warm-up
    glFinish();
    std::vector<double> times;
    for (int i = 0; i < frames; ++i)
        times.push_back(Seconds([&] {
            renderer.DrawFrame(frame);
            glFinish();
        }));
    return Median(times);
}

// Where a scene's vertex memory goes, in megabytes.
void PrintSceneBytes(const TCompiledScene& scene, std::ostream& out) {
    const auto mb = [](size_t bytes) { return double(bytes) / (1 << 20); };
    size_t faceVertices = 0, faceIndices = 0, lines = 0, sidedLines = 0, points = 0, shapes = 0, instances = 0;
    for (const TTriangleBatch& b : scene.Triangles) {
        const size_t indices = size_t(b.IndexBytes());
        // UploadedBytes includes the indices, so the face vertices are what remains after
        // subtracting them.
        faceVertices += size_t(b.UploadedBytes()) - indices;
        faceIndices += indices;
    }
    const TFaceLineBytes lineBytes = FaceLineBytes(scene.Triangles, scene.Lines);
    for (size_t i = 0; i < scene.Lines.size(); ++i)
        (scene.Lines[i].Sides == GL::FRONT_AND_BACK ? lines : sidedLines) += size_t(lineBytes.Lines[i]);
    for (const TPointBatch& b : scene.Points)
        points += b.Vertices.size() * sizeof(TSceneVertex) + b.Faces.size() * sizeof(TFaceCorner);
    for (const TSceneShape& s : scene.Shapes) {
        for (const TTriangleBatch& b : s.Triangles)
            shapes += b.Vertices.size() * sizeof(TSceneVertex) + b.Indices.size() * sizeof(uint32_t);
        instances += size_t(s.InstanceBytes());
    }
    // The precision stays set on out after this function returns.
    out.precision(4);
    out << "scene MB: face vertices " << mb(faceVertices) << ", face indices " << mb(faceIndices) << ", lines "
        << mb(lines) << ", lines on faces " << mb(size_t(lineBytes.OnFaces)) << ", one-sided outlines " << mb(sidedLines) << ", points " << mb(points) << ", shapes "
        << mb(shapes) << ", instances " << mb(instances) << " (" << scene.InstanceCount() << "), batches "
        << scene.Triangles.size() << "/" << scene.Lines.size() << "/" << scene.Points.size() << '\n';
}

// What the scene's arrays hold beyond their elements, and their elements'
// bytes, in megabytes: reserved room that ends unused stays allocated until
// upload (resident only where it was written or supplied ahead).
void PrintSpareRoom(const TCompiledScene& scene, std::ostream& out) {
    size_t used = 0, spare = 0;
    const auto add = [&](const auto& v) {
        used += v.size() * sizeof(v[0]);
        // The room beyond the elements is capacity minus size, e.g. 1000 reserved and 600 used
        // vertices of 32 bytes give 12800 spare bytes.
        spare += (v.capacity() - v.size()) * sizeof(v[0]);
    };
    const auto addBatches = [&](const auto& triangles, const auto& lines, const auto& points) {
        for (const TTriangleBatch& b : triangles) add(b.Vertices), add(b.Indices), add(b.Tex), add(b.Sizes);
        for (const TLineBatch& b : lines) add(b.Vertices);
        for (const TPointBatch& b : points) add(b.Vertices), add(b.Faces);
    };
    addBatches(scene.Triangles, scene.Lines, scene.Points);
    for (const TSceneShape& s : scene.Shapes) addBatches(s.Triangles, s.Lines, s.Points), add(s.Instances);
    add(scene.Texts);
    out << "scene arrays MB: elements " << double(used) / (1 << 20) << ", room beyond them "
        << double(spare) / (1 << 20) << '\n';
}

}  // namespace

// Takes a copy and sorts it; v must not be empty. For [4, 1, 3, 2] the index is 2 and the result
// is 3.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

TFrameSetup WalkFrame(TRailList& document, const TSceneExtent& extent, const TBox3& sceneBox) {
    const TWalkStart start = LayoutCentreStart(extent);
    const TGround ground = TGround::Of(document);
    // A missing gauge is passed on as 0, and where ScaleForGauge gives no scale the walker uses
    // 87.
    TWalker walker(ground, ScaleForGauge(LayoutGauge(document).value_or(0)).value_or(87));
    walker.StandAt(start);
    TFrameSetup frame;
    frame.View = PerspectiveView(walker.Camera(), kWidth, kHeight, sceneBox);
    frame.Width = kWidth;
    frame.Height = kHeight;
    return frame;
}

// Orthographic view setup at 96 dpi; the Z labels are decided by the two rotations with 0 for the
// middle one.
TFrameSetup Frame(const TSceneExtent& extent, double rotX, double rotZ) {
    TViewParams view;
    view.ViewWidth = kWidth;
    view.ViewHeight = kHeight;
    view.Screen = TScreenMetrics::FromDpi(96);
    view.RotX = rotX;
    view.RotZ = rotZ;
    TFrameSetup frame;
    frame.View = SetupView(view, extent);
    frame.ShowZLabels = ShowZLabels(rotX, 0, rotZ);
    frame.Width = kWidth;
    frame.Height = kHeight;
    return frame;
}

TMeasures MeasureLayout(const std::string& path, int frames) {
    TMeasures m;
    TMemoryPhases phases(std::cerr);
    // This untimed read also gives the file size; the five reads timed below come after it.
    m.FileBytes = int64_t(ReadBytes(path).size());
    TSamples read;
    for (int i = 0; i < 5; ++i) read.Time([&] { ReadBytes(path); });
    m.ReadSeconds = read.Medians().Wall;
    phases.End("read");

    // First one pass as the viewer opens a layout: one load, one compile,
    // upload and frames. The memory figures are this pass's: loads and
    // compiles repeated before it left the heap scattered with memory the
    // viewer never holds (40 MB more resident for L).
    TSamples load, compile;
    std::unique_ptr<TRailList> doc;
    // This is the first of five load samples; the loop further down adds four more.
    load.Time([&] { doc = LoadLayout(path); });
    m.Pieces = doc->Count();
    phases.End("load");
    // As the 3D view does: the scene is compiled for the overview's scale.
    TSceneExtent extent;
    TCompiledScene scene;
    // Reused for the later compile runs; it sets the extent, the global ViewScale and the scene in
    // that order, since compiling reads ViewScale.
    const auto compileScene = [&] {
        extent = DocumentExtent(*doc);
        ViewScale = Frame(extent, 0, 0).View.ViewScale;
        scene = CompileDocument(*doc, true);
    };
    compile.Time(compileScene);
    phases.End("compile");
    for (const TTriangleBatch& b : scene.Triangles) m.Vertices += int64_t(b.Vertices.size());
    for (const TLineBatch& b : scene.Lines) m.Vertices += int64_t(b.Vertices.size());
    for (const TPointBatch& b : scene.Points) m.Vertices += int64_t(b.Vertices.size());
    // A shape's vertices are kept once, whatever its instances.
    for (const TSceneShape& s : scene.Shapes) {
        for (const TTriangleBatch& b : s.Triangles) m.Vertices += int64_t(b.Vertices.size());
        for (const TLineBatch& b : s.Lines) m.Vertices += int64_t(b.Vertices.size());
        for (const TPointBatch& b : s.Points) m.Vertices += int64_t(b.Vertices.size());
    }
    m.VertexBytes = scene.VertexBytes();
    PrintSceneBytes(scene, std::cerr);
    PrintSpareRoom(scene, std::cerr);
    // Texts and shapes each count as batches alongside the triangle, line and point batches.
    m.Batches = int64_t(scene.Triangles.size() + scene.Lines.size() + scene.Points.size() + scene.Texts.size() +
                        scene.Shapes.size());
    m.Truncated = scene.Truncated;
    // The peak so far, taken before any GL context exists.
    m.OpenPeakRssBytes = phases.PeakBytes();
    // Must come before the upload, which moves the scene away along with its Box.
    const TFrameSetup walk = WalkFrame(*doc, extent, scene.Box);
    {
        // The scope ends the context, renderer and target before the "closing GL" phase; declared
        // in this order, the renderer is destroyed before the context.
        TEglContext context;
        TSceneRenderer renderer;
        std::string errors;
        // GL errors are collected and raised only after all frames, so the frames finish but none
        // of the measures is returned.
        renderer.OnGLError = [&](const std::string& message) { errors += message + '\n'; };
        TFramebuffer target(kWidth, kHeight);
        phases.End("GL context");
        m.UploadSeconds = Seconds([&] {
            renderer.SetScene(std::move(scene));
            glFinish();
        });
        phases.End("upload");
        m.FrameOverviewSeconds = FrameSeconds(renderer, Frame(extent, 0, 0), frames);
        TFrameSetup rotated = Frame(extent, 300, 20);
        m.FrameRotatedSeconds = FrameSeconds(renderer, rotated, frames);
        m.FrameWalkSeconds = FrameSeconds(renderer, walk, frames);
        phases.End("full frames");
        // As the view does: coarser while the moving frame is over its budget.
        constexpr double kMotionBudgetSeconds = 0.05;
        // Stops at the first level within 0.05 s, e.g. 80 ms at level 1 and 45 ms at level 2 give
        // CoarseLevel 2; when no level fits, the coarsest level and its time remain.
        for (int level = 1; level <= kCoarseLevels; ++level) {
            rotated.Detail = TSceneDetail(level);
            m.FrameCoarseSeconds = FrameSeconds(renderer, rotated, frames);
            m.CoarseLevel = level;
            if (m.FrameCoarseSeconds <= kMotionBudgetSeconds) break;
        }
        phases.End("coarse frames");
        if (!errors.empty()) throw ETk3dError(errors);
        // Includes the open phases, since PeakBytes is the highest value over every phase ended so
        // far.
        m.PeakRssBytes = phases.PeakBytes();
    }
    phases.End("closing GL");

    // Further runs for the medians, each load as the first of the process:
    // no terrain triangles reused from the load before.
    for (int i = 1; i < 5; ++i) {
        // The document is freed and the triangulations are forgotten before each load, so no load
        // reuses terrain work from the one before.
        doc.reset();
        ForgetTriangulations();
        load.Time([&] { doc = LoadLayout(path); });
    }
    for (int i = 1; i < 3; ++i) {
        // Frees the previous compile's scene before the next compile, so two scenes are never held
        // at once; compile ends with three samples.
        scene = {};
        compile.Time(compileScene);
    }
    const TTimes loadTimes = load.Medians(), compileTimes = compile.Medians();
    m.LoadSeconds = loadTimes.Wall;
    m.LoadCpuSeconds = loadTimes.Cpu;
    m.CompileSeconds = compileTimes.Wall;
    m.CompileCpuSeconds = compileTimes.Cpu;
    return m;
}

void WritePicture(const std::string& path, const std::string& png, bool coarse) {
    const std::unique_ptr<TRailList> doc = LoadLayout(path);
    const TSceneExtent extent = DocumentExtent(*doc);
    // Same order as in MeasureLayout: the scale is set from the overview before compiling, then
    // the rotated view at 300, 20 is drawn.
    ViewScale = Frame(extent, 0, 0).View.ViewScale;
    TEglContext context;
    TSceneRenderer renderer;
    renderer.SetScene(CompileDocument(*doc, true));
    TFrameSetup frame = Frame(extent, 300, 20);
    frame.Detail = coarse ? TSceneDetail::Coarse : TSceneDetail::Full;
    // A PNG that cannot be saved is reported as EFileOpenError with its path.
    if (!ToQImage(RenderToImage(renderer, frame)).save(QString::fromStdString(png))) throw EFileOpenError(png);
}

std::string FormatMeasures(const TMeasures& m) {
    std::ostringstream s;
    // Seventeen significant digits let the doubles be read back unchanged.
    s.precision(17);
    // Truncated is written as 0 or 1 and read back as a number by ParseMeasures.
    s << m.FileBytes << ' ' << m.ReadSeconds << ' ' << m.LoadSeconds << ' ' << m.CompileSeconds << ' '
      << m.UploadSeconds << ' ' << m.FrameOverviewSeconds << ' ' << m.FrameRotatedSeconds << ' ' << m.Vertices
      << ' ' << m.Batches << ' ' << m.OpenPeakRssBytes << ' ' << m.PeakRssBytes << ' ' << m.Pieces << ' '
      << m.LoadCpuSeconds << ' ' << m.CompileCpuSeconds << ' ' << m.Truncated << ' ' << m.VertexBytes << ' '
      << m.FrameCoarseSeconds << ' ' << m.CoarseLevel << ' ' << m.FrameWalkSeconds;
    return s.str();
}

// Reads the fields in the order FormatMeasures writes them.
bool ParseMeasures(const std::string& line, TMeasures& m) {
    std::istringstream s(line);
    s >> m.FileBytes >> m.ReadSeconds >> m.LoadSeconds >> m.CompileSeconds >> m.UploadSeconds >>
        m.FrameOverviewSeconds >> m.FrameRotatedSeconds >> m.Vertices >> m.Batches >> m.OpenPeakRssBytes >>
        m.PeakRssBytes >> m.Pieces >> m.LoadCpuSeconds >> m.CompileCpuSeconds >> m.Truncated >> m.VertexBytes >> m.FrameCoarseSeconds >> m.CoarseLevel >> m.FrameWalkSeconds;
    // False when a field is missing or malformed; the fields read before it keep their new values
    // in m.
    return bool(s);
}

}  // namespace tk3d::bench
