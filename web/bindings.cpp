// The only place where the page's worker meets the C++ core: plain C
// functions that take and return JSON text. worker.js makes the WebGL 2
// context current before any call that draws; everything runs on the
// worker's one thread.
#include <emscripten.h>

#include <GLES3/gl3.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "LayoutGltf.h"
#include "SceneRenderer.h"
#include "layoutfile/GlobalState.h"
#include "layoutfile/LoadLayout.h"
#include "layoutfile/RailList.h"
#include "layoutfile/UsedLayers.h"
#include "obj3d/DocumentScene.h"
#include "obj3d/Tessellation.h"
#include "obj3d/ViewNavigation.h"
#include "objects/WorkProgress.h"
#include "platform/Parallel.h"

using nlohmann::json;

namespace tk3d {
namespace {

// What the page may ask for at most: the module's memory is capped at 2 GB,
// and a scene takes its vertex arrays twice while it goes up to WebGL.
constexpr size_t kWebSceneBytes = size_t(512) << 20;
// The desktop's drag: half a degree per pixel (here a device pixel).
constexpr double kDegreesPerPixel = 0.5;
// A full frame slower than this makes frames while the view moves coarse.
constexpr double kFrameBudgetMs = 50;

// The page's view state, with the size of the canvas.
struct TWebView {
    int RotX = 0, RotY = 0, RotZ = 0;
    int Zoom = 0;  // 0: overview
    double ScrollX = 0, ScrollY = 0;
    bool Ties = false, Landscape = true, Cross = false, Numbers = false, Descriptions = false, Heights = false,
         Shaded = false, Coarse = false;
    int Width = 1, Height = 1;
    double Dpr = 1;
};

struct TSession {
    std::unique_ptr<TSceneRenderer> Renderer;
    std::unique_ptr<TRailList> Document;
    std::string Name;
    TWebView View;
    // What the uploaded scene was compiled for.
    TSceneExtent Extent;
    double SceneScale = 0;
    bool SceneTies = false, SceneLandscape = true;
    bool SceneNumbers = false, SceneDescriptions = false, SceneHeights = false;
    bool SceneStale = true;
    // Detail of the next frame drawn while the view moves.
    TSceneDetail CoarseDetail = TSceneDetail::Coarse;
    double LastFullFrameMs = 0;
    std::string Reply;  // the text the last call returned
};

TSession& Session() {
    static TSession s;
    return s;
}

const char* Reply(const json& j) {
    Session().Reply = j.dump();
    return Session().Reply.c_str();
}

double NowMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

TViewParams ViewParams(const TWebView& v) {
    TViewParams p;
    p.ViewWidth = ClampViewSize(v.Width);
    p.ViewHeight = ClampViewSize(v.Height);
    p.Overview = v.Zoom <= 0;
    p.Zoom = v.Zoom > 0 ? v.Zoom : 10;
    // 1:N is true scale at 96 CSS pixels per inch.
    p.Screen = TScreenMetrics::FromDpi(96 * v.Dpr);
    p.ScrollX = v.ScrollX;
    p.ScrollY = v.ScrollY;
    p.RotX = v.RotX;
    p.RotY = v.RotY;
    p.RotZ = v.RotZ;
    return p;
}

json ViewJson(const TWebView& v) {
    return {{"rotX", v.RotX},         {"rotY", v.RotY},     {"rotZ", v.RotZ},
            {"zoom", v.Zoom},         {"scrollX", v.ScrollX}, {"scrollY", v.ScrollY},
            {"ties", v.Ties},         {"landscape", v.Landscape}, {"cross", v.Cross},
            {"numbers", v.Numbers},   {"descriptions", v.Descriptions}, {"heights", v.Heights},
            {"shaded", v.Shaded},     {"coarse", v.Coarse}};
}

int WrapDegrees(int d) { return ((d % 360) + 360) % 360; }

// Takes the keys the page sent; others keep their values. Angles are
// slider positions 0..359, the zoom 0 or 1..10000.
void TakeView(TWebView& v, const json& j) {
    auto take = [&](const char* key, auto& field) {
        const auto found = j.find(key);
        if (found == j.end() || found->is_null()) return;
        using T = std::decay_t<decltype(field)>;
        if constexpr (std::is_same_v<T, bool>) {
            if (found->is_boolean()) field = found->template get<bool>();
        } else if (found->is_number()) {
            const double d = found->template get<double>();
            if (std::isfinite(d)) field = T(std::clamp(d, -1e9, 1e9));
        }
    };
    take("rotX", v.RotX), take("rotY", v.RotY), take("rotZ", v.RotZ), take("zoom", v.Zoom);
    take("scrollX", v.ScrollX), take("scrollY", v.ScrollY);
    take("ties", v.Ties), take("landscape", v.Landscape), take("cross", v.Cross);
    take("numbers", v.Numbers), take("descriptions", v.Descriptions), take("heights", v.Heights);
    take("shaded", v.Shaded), take("coarse", v.Coarse);
    take("width", v.Width), take("height", v.Height), take("dpr", v.Dpr);
    v.RotX = WrapDegrees(v.RotX), v.RotY = WrapDegrees(v.RotY), v.RotZ = WrapDegrees(v.RotZ);
    v.Zoom = std::clamp(v.Zoom, 0, 10000);
    v.Width = std::clamp(v.Width, 1, 16384), v.Height = std::clamp(v.Height, 1, 16384);
    if (!(v.Dpr > 0.1 && v.Dpr < 16)) v.Dpr = 1;
}

// The file's own switches of ties and labels, read once after a load.
void TakeFileSwitches(TWebView& v) {
    v.Numbers = GlobalSettings.ShowArtNr();
    v.Descriptions = GlobalSettings.ShowDescription();
    v.Heights = GlobalSettings.ShowHeights();
    v.Ties = GlobalSettings.ShowTies();
}

EM_JS(void, PostProgress, (const char* stage, double fraction), {
    postMessage({type: 'progress', stage: UTF8ToString(stage), fraction: fraction});
});

// Reports a work's progress at most every 50 ms: the worker's one thread
// is busy with the work, so it posts from the work's own counting.
class TProgressReport {
public:
    TProgressReport() {
        fProgress.OnAdvance = [this] {
            const double now = NowMs();
            const TWorkProgress::TState s = fProgress.State();
            if (s.Phase == fPhase && now - fLast < 50) return;
            fPhase = s.Phase;
            fLast = now;
            PostProgress(s.Phase == TWorkPhase::Reading ? "read" : "build", s.Permille / 1000.0);
        };
    }
    TWorkProgress* operator&() { return &fProgress; }

private:
    TWorkProgress fProgress;
    TWorkPhase fPhase = TWorkPhase::Compiling;
    double fLast = 0;
};

bool SceneSettingsChanged(const TSession& s) {
    return s.View.Ties != s.SceneTies || s.View.Landscape != s.SceneLandscape || s.View.Numbers != s.SceneNumbers ||
           s.View.Descriptions != s.SceneDescriptions || s.View.Heights != s.SceneHeights;
}

// Compiles and uploads the scene for the current view; a scale that line
// widths and texts follow, or a switch that the scene bakes in, needs a new
// one. Returns {compileMs, uploadMs}.
std::pair<double, double> UpdateScene(TSession& s, TWorkProgress* progress) {
    if (!s.Document || !s.Renderer) return {0, 0};
    const TViewParams params = ViewParams(s.View);
    if (!s.SceneStale && !SceneSettingsChanged(s) && ViewScaleFor(params, s.Extent) == s.SceneScale) return {0, 0};
    GlobalSettings.SetShowTies(s.View.Ties);
    GlobalSettings.SetShowArtNr(s.View.Numbers);
    GlobalSettings.SetShowDescription(s.View.Descriptions);
    GlobalSettings.SetShowHeights(s.View.Heights);
    const double t0 = NowMs();
    s.Renderer->ClearScene();
    TViewScene scene = CompileViewScene(*s.Document, params, s.View.Landscape, kWebSceneBytes, progress);
    TakeTessellationErrors();  // the view shows what it could fill
    const double t1 = NowMs();
    s.Extent = scene.Extent;
    s.SceneScale = scene.Scale;
    s.SceneTies = s.View.Ties, s.SceneLandscape = s.View.Landscape, s.SceneNumbers = s.View.Numbers;
    s.SceneDescriptions = s.View.Descriptions, s.SceneHeights = s.View.Heights;
    s.SceneStale = false;
    s.LastFullFrameMs = 0;
    s.CoarseDetail = TSceneDetail::Coarse;
    if (progress) PostProgress("upload", 0);
    if (scene.Scene) s.Renderer->SetScene(std::move(*scene.Scene));
    glFinish();
    const double t2 = NowMs();
    if (scene.Error) std::rethrow_exception(scene.Error);
    return {t1 - t0, t2 - t1};
}

// Draws one frame; coarse while the view moves and full frames are slow,
// stepping the coarse level as the desktop's view does.
json Draw(TSession& s, bool forceFull) {
    if (!s.Renderer) return {{"ms", 0}, {"coarse", false}};
    UpdateScene(s, nullptr);
    const TViewParams params = ViewParams(s.View);
    TFrameSetup frame;
    const bool coarse = !forceFull && s.View.Coarse && s.LastFullFrameMs > kFrameBudgetMs && s.Renderer->HasCoarseDetail();
    if (coarse) frame.Detail = s.CoarseDetail;
    frame.View = SetupView(params, s.Extent);
    frame.Cross = s.Document && s.View.Cross;
    frame.ShowZLabels = ShowZLabels(s.View.RotX, s.View.RotY, s.View.RotZ);
    frame.Shaded = s.View.Shaded;
    frame.Width = params.ViewWidth;
    frame.Height = params.ViewHeight;
    const double t0 = NowMs();
    if (s.Document)
        s.Renderer->DrawFrame(frame);
    else {
        glViewport(0, 0, params.ViewWidth, params.ViewHeight);
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // Software WebGL draws when asked to finish: the time is the frame's.
    glFinish();
    const double ms = NowMs() - t0;
    if (!coarse)
        s.LastFullFrameMs = ms;
    else if (ms > kFrameBudgetMs && s.CoarseDetail != TSceneDetail::Coarsest)
        s.CoarseDetail = TSceneDetail(int(s.CoarseDetail) + 1);
    else if (ms < kFrameBudgetMs / 4 && s.CoarseDetail != TSceneDetail::Coarse)
        s.CoarseDetail = TSceneDetail(int(s.CoarseDetail) - 1);
    return {{"ms", ms}, {"coarse", coarse}};
}

json Layers(const TRailList& document) {
    json out = json::array();
    const TLayerSet visible = GlobalSettings.VisibleLayers();
    for (int layer : UsedLayers(document).Layers())
        out.push_back({{"number", layer}, {"name", LayerShownName(layer)}, {"visible", visible.Contains(layer)}});
    return out;
}

// The root node's name, as the command line takes it from the file name.
std::string FileStem(const std::string& name) {
    std::string stem = name.substr(name.find_last_of("/\\") + 1);
    if (const size_t dot = stem.rfind('.'); dot != std::string::npos && dot > 0) stem.resize(dot);
    return stem;
}

template <class TWork>
const char* Guarded(TWork&& work) {
    try {
        return work();
    } catch (const std::exception& e) {
        return Reply({{"error", e.what()}});
    } catch (...) {
        return Reply({{"error", "?"}});
    }
}

}  // namespace
}  // namespace tk3d

using namespace tk3d;

extern "C" {

// After the worker made its WebGL 2 context current.
EMSCRIPTEN_KEEPALIVE const char* tk3d_start() {
    return Guarded([] {
        // One thread: the results are those of the parallel desktop build.
        SetParallelParts(1);
        Session().Renderer = std::make_unique<TSceneRenderer>();
        Session().Renderer->OnGLError = [](const std::string&) {};
        return Reply({{"gl", Session().Renderer->GLVersion()}});
    });
}

// Takes `size` bytes at `bytes` (malloc'd by the worker, freed here), reads
// and compiles the layout and draws its first frame.
EMSCRIPTEN_KEEPALIVE const char* tk3d_open(uint8_t* bytes, int size, const char* name, const char* viewJson) {
    TSession& s = Session();
    s.Document.reset();
    s.SceneStale = true;
    return Guarded([&] {
        if (!s.Renderer) {
            free(bytes);
            return Reply({{"error", "OpenGL: kein aktueller Kontext"}});
        }
        s.Renderer->ClearScene();
        const double t0 = NowMs();
        std::vector<uint8_t> data(bytes, bytes + std::max(size, 0));
        free(bytes);
        const double t1 = NowMs();
        TProgressReport progress;
        ResetGlobalState();
        s.Document = LoadLayoutFromMemory(std::move(data), name, nullptr, &progress);
        const double t2 = NowMs();
        s.Name = name;
        s.View = {};
        // The file's switches, unless the page set them (null: not set).
        TakeFileSwitches(s.View);
        TakeView(s.View, json::parse(viewJson, nullptr, false));
        const auto [compileMs, uploadMs] = UpdateScene(s, &progress);
        PostProgress("upload", 1);
        const double t3 = NowMs();
        Draw(s, true);
        const double firstFrameMs = NowMs() - t3;
        return Reply({{"name", s.Name},
                      {"layers", Layers(*s.Document)},
                      {"view", ViewJson(s.View)},
                      {"timings",
                       {{"readMs", t1 - t0},
                        {"loadMs", t2 - t1},
                        {"compileMs", compileMs},
                        {"uploadMs", uploadMs},
                        {"firstFrameMs", firstFrameMs}}}});
    });
}

// The page's whole view state (plus width, height, dpr on a resize).
EMSCRIPTEN_KEEPALIVE void tk3d_set_view(const char* viewJson) {
    TakeView(Session().View, json::parse(viewJson, nullptr, false));
}

EMSCRIPTEN_KEEPALIVE const char* tk3d_draw(int full) {
    return Guarded([&] { return Reply(Draw(Session(), full != 0)); });
}

// The desktop's turntable drag by device pixels.
EMSCRIPTEN_KEEPALIVE const char* tk3d_turn(double dxPx, double dyPx) {
    TWebView& v = Session().View;
    const auto degrees = [](double px) { return int(std::clamp(px * kDegreesPerPixel, -3600.0, 3600.0)); };
    const TSliderTurn turn = TurntableTurn(v.RotX, v.RotZ, degrees(dyPx), degrees(dxPx));
    v.RotX = turn.RotX == 360 ? 0 : turn.RotX;
    v.RotZ = turn.RotZ;
    return Reply(ViewJson(v));
}

// Zoom steps (positive: closer) about a device pixel, keeping the point of
// the layout under it in place, also out of the overview.
EMSCRIPTEN_KEEPALIVE const char* tk3d_zoom_at(double xPx, double yPx, int steps) {
    TSession& s = Session();
    TWebView& v = s.View;
    if (!s.Document || steps == 0) return Reply(ViewJson(v));
    const TViewParams before = ViewParams(v);
    const int from = before.Overview ? ZoomShown(before, s.Extent) : v.Zoom;
    const int to = ZoomAfterSteps(from, steps);
    if (!before.Overview && to == from) return Reply(ViewJson(v));
    TViewParams after = before;
    after.Overview = false;
    after.Zoom = to;
    const TScrollPosition scroll = ScrollKeepingPixel(before, after, s.Extent, xPx, yPx);
    v.Zoom = to;
    v.ScrollX = std::round(scroll.X);
    v.ScrollY = std::round(scroll.Y);
    return Reply(ViewJson(v));
}

// Moves the picture by device pixels; the overview has nothing to scroll.
EMSCRIPTEN_KEEPALIVE const char* tk3d_pan(double dxPx, double dyPx) {
    TSession& s = Session();
    TWebView& v = s.View;
    if (s.Document && v.Zoom > 0) {
        const double scale = SetupView(ViewParams(v), s.Extent).ViewScale;
        if (scale > 0) {
            // The scroll moves the layout left and up (y up, pixels down).
            v.ScrollX -= dxPx / scale;
            v.ScrollY -= dyPx / scale;
        }
    }
    return Reply(ViewJson(v));
}

// One flag per layer in the order tk3d_open listed them.
EMSCRIPTEN_KEEPALIVE const char* tk3d_layers(const char* visibleJson) {
    TSession& s = Session();
    return Guarded([&] {
        if (!s.Document) return Reply(json::array());
        const json flags = json::parse(visibleJson, nullptr, false);
        const std::vector<int> used = UsedLayers(*s.Document).Layers();
        TLayerSet visible = GlobalSettings.VisibleLayers();
        for (size_t i = 0; i < used.size() && flags.is_array() && i < flags.size(); ++i) {
            if (!flags[i].is_boolean()) continue;
            if (flags[i].get<bool>())
                visible.Add(used[i]);
            else
                visible.Remove(used[i]);
        }
        GlobalSettings.SetVisibleLayers(visible);
        s.SceneStale = true;
        return Reply(Layers(*s.Document));
    });
}

// The open layout as binary glTF, as the command line's export writes it
// with the view's ties and landscape. Returns {ptr, size} of bytes the
// caller frees.
EMSCRIPTEN_KEEPALIVE const char* tk3d_glb() {
    TSession& s = Session();
    return Guarded([&] {
        if (!s.Document) return Reply({{"error", "no layout"}});
        // The view's scale comes back for the next compile; the scene on
        // the GPU stays as it is.
        const double viewScale = ViewScale;
        const TLayoutGltf gltf = BuildLayoutGltf(*s.Document, FileStem(s.Name), s.View.Landscape);
        ViewScale = viewScale;
        std::ostringstream out;
        tinygltf::TinyGLTF writer;
        // A stream that ran out of memory stops writing quietly: without
        // checking it a cut-off file would go out as if it were whole.
        if (!writer.WriteGltfSceneToStream(&gltf.Model, out, false, true) || !out) return Reply({{"error", "glTF"}});
        const std::string bytes = out.str();
        auto* copy = static_cast<uint8_t*>(malloc(bytes.size()));
        if (!copy) throw std::bad_alloc();
        std::copy(bytes.begin(), bytes.end(), copy);
        return Reply({{"ptr", reinterpret_cast<uintptr_t>(copy)}, {"size", bytes.size()}});
    });
}

}  // extern "C"
