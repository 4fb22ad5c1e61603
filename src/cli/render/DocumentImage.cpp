/*
 * Loads a layout and makes an EGL context at the same time, then draws a loaded layout into one
 * image with the current context. LoadWithContext runs LoadLayout on a second thread while the
 * calling thread builds the TEglContext; both finish before either error is raised, the load's
 * first. RenderDocumentImage turns the request into view parameters, sets the global ViewScale
 * before compiling the scene, and for a perspective recomputes the view from the compiled scene's
 * box. Scene-limit and tessellation faults become warnings, GL errors a separate text, and a
 * single frame is rendered without coarse levels.
 */
#include "DocumentImage.h"

#include <GL/gl.h>

#include <exception>
#include <thread>

#include "EglContext.h"
#include "OffscreenRender.h"
#include "SceneRenderer.h"
#include "layoutfile/GlobalState.h"
#include "layoutfile/LoadLayout.h"
#include "layoutfile/RailList.h"
#include "obj3d/DocumentScene.h"
#include "obj3d/Tessellation.h"

namespace tk3d::cli {

// Defined here rather than in the header, where TEglContext and TRailList are only declared, so
// the unique_ptr members can delete complete types.
TLayoutWithContext::TLayoutWithContext() = default;
TLayoutWithContext::TLayoutWithContext(TLayoutWithContext&&) noexcept = default;
TLayoutWithContext::~TLayoutWithContext() = default;

TLayoutWithContext LoadWithContext(const std::string& fileName) {
    TLayoutWithContext out;
    std::exception_ptr loadError, contextError;
    {
        // The lambda captures by reference; the jthread joins when this block ends, so
        // out.Document and loadError are written before they are read below.
        std::jthread loader([&] {
            try {
                out.Document = LoadLayout(fileName);
            } catch (...) {
                loadError = std::current_exception();
            }
        });
        try {
            out.Context = std::make_unique<TEglContext>();
        } catch (...) {
            contextError = std::current_exception();
        }
    }
    // When both steps fail only the load's error is raised; the context's is dropped.
    if (loadError) std::rethrow_exception(loadError);
    if (contextError) std::rethrow_exception(contextError);
    return out;
}

TDocumentImage RenderDocumentImage(TRailList& document, const TImageRequest& r) {
    TViewParams view;
    view.ViewWidth = r.Width;
    view.ViewHeight = r.Height;
    // No zoom means the overview, which fits the whole document; Zoom then keeps 10 unused by the
    // choice.
    view.Overview = !r.Zoom;
    view.Zoom = r.Zoom.value_or(10);
    view.Screen = TScreenMetrics::FromDpi(96);
    view.RotX = r.Rot[0];
    view.RotY = r.Rot[1];
    view.RotZ = r.Rot[2];
    TFrameSetup frame;
    // A perspective's depth range needs the scene's box; its view scale,
    // which the scene is compiled for, does not.
    frame.View = r.Camera ? PerspectiveView(*r.Camera, r.Width, r.Height, TBox3{}) : SetupView(view, DocumentExtent(document));
    frame.Cross = r.Cross;
    frame.Shaded = r.Shaded;
    frame.ShowZLabels = ShowZLabels(view.RotX, view.RotY, view.RotZ);
    frame.Width = r.Width;
    frame.Height = r.Height;

    TDocumentImage out;
    TSceneRenderer renderer;
    renderer.OnGLError = [&](const std::string& m) { out.GLErrors += m + '\n'; };
    // 2048 stays if the query writes nothing, and CompileDocument gets it as the texture size
    // limit.
    GLint maxTexture = 2048;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    // Line widths and text sizes follow the scale of the view.
    ViewScale = frame.View.ViewScale;
    TCompiledScene scene = CompileDocument(document, r.Landscape, maxTexture);
    // The first perspective was only for ViewScale; now the scene's box gives the depth range that
    // view lacked.
    if (r.Camera) frame.View = PerspectiveView(*r.Camera, r.Width, r.Height, scene.Box);
    if (scene.Truncated)
        out.Warnings += "the scene reached its memory limit; only the objects drawn before it are shown\n";
    // Polygons the tessellator could not fill, each fault once.
    for (const std::string& e : TakeTessellationErrors()) out.Warnings += e + '\n';
    // One still frame: no coarse levels.
    renderer.SetScene(std::move(scene), kNoCoarseLevels, kNoCoarseLevels);
    out.Image = RenderToImage(renderer, frame);
    return out;
}

}  // namespace tk3d::cli
