/*
 * Owns the GL programs, the draw pacing, the uploaded scene and a cached coordinate cross. Every
 * drawing entry point funnels into DrawSpan. DrawSpan sets the viewport and depth mapping and
 * clears on a frame's first part. It then draws the cross and the scene with the tile's projection
 * and reports GL errors.
 */
#include "SceneRenderer.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <utility>

#include "DepthSetup.h"
#include "ShaderProgram.h"
#include "layoutfile/Errors.h"
#include "layoutfile/GlobalState.h"
#include "obj3d/CoordinateCross.h"
#include "obj3d/GLTools.h"

namespace tk3d {

TSceneRenderer::TSceneRenderer(bool instancedDraws) : fInstancing(instancedDraws) {
    // A null GL_VERSION means no current context, so this check comes before any other GL call.
    const GLubyte* version = glGetString(GL_VERSION);
    if (!version) throw ETk3dError("OpenGL: kein aktueller Kontext");
    fVersion = reinterpret_cast<const char*>(version);
    // ES 3.0 is what WebGL 2 offers; 3.3 is the desktop's match for it.
    if (ContextVersion() < (ContextIsES() ? 30 : 33))
        throw ETk3dError("OpenGL 3.3 wird benötigt, vorhanden: " + fVersion);
    // Reversed depth starts enabled exactly when clip control exists; SetReversedDepth can
    // re-enable it only then.
    fClipControl = fReversedDepth = HasClipControl();
    // The programs are built only after the version check, since they need such a context.
    fFaces = std::make_unique<TFacePrograms>();
    fLines = std::make_unique<TLineProgram>();
    fPacing = std::make_unique<TDrawPacing>();
}

TSceneRenderer::~TSceneRenderer() = default;

void TSceneRenderer::SetScene(const TCompiledScene& scene, int64_t coarseVertices, int64_t coarseLineVertices) {
    // The old scene is destroyed before the new one is built, so the two never coexist. If the
    // constructor throws, the renderer is left without a scene.
    fScene.reset();
    fScene = std::make_unique<TGpuScene>(scene, fRasterizer, fInstancing, coarseVertices, coarseLineVertices);
}

void TSceneRenderer::SetScene(TCompiledScene&& scene, int64_t coarseVertices, int64_t coarseLineVertices) {
    fScene.reset();
    fScene = std::make_unique<TGpuScene>(std::move(scene), fRasterizer, fInstancing, coarseVertices,
                                         coarseLineVertices);
}

void TSceneRenderer::BeginScene(std::unique_ptr<TCompiledScene> scene, int64_t coarseVertices,
                                int64_t coarseLineVertices) {
    fScene.reset();
    fScene = std::make_unique<TGpuScene>(std::move(scene), fRasterizer, fInstancing, coarseVertices,
                                         coarseLineVertices);
}

void TSceneRenderer::ClearScene() { fScene.reset(); }

void TSceneRenderer::UpdateCross(double viewScale, bool showZ) {
    // The cross is rebuilt only when the scale or the Z-label flag changes; the scales are
    // compared exactly.
    if (fCross && fCrossScale == viewScale && fCrossZ == showZ) return;
    // The labels keep a fixed pixel distance: they are recorded for the
    // scale of the view that draws them.
    const double saved = ViewScale;
    // Recording reads the global ViewScale, so it is swapped for this view's scale and put back
    // afterwards.
    ViewScale = viewScale;
    GL gl;
    RecordCrossAxes(gl);
    RecordCrossLabels(gl, showZ);
    ViewScale = saved;
    // The cross is uploaded without instancing.
    fCross = std::make_unique<TGpuScene>(CompileScene(gl.List()), fRasterizer, false);
    fCrossScale = viewScale;
    fCrossZ = showZ;
}

bool TSceneRenderer::DrawFrame(const TFrameSetup& frame) {
    return DrawTile(frame, TMatrix4::Identity(), frame.Width, frame.Height);
}

TDepthMapping TSceneRenderer::MappingFor(const TFrameSetup& frame) const {
    // Depth is reversed only for perspective views, when allowed, and when the bound depth buffer
    // is floating point; otherwise the standard mapping is used.
    return frame.View.Perspective && fReversedDepth && BoundDepthIsFloat() ? TDepthMapping::Reversed
                                                                           : TDepthMapping::Standard;
}

bool TSceneRenderer::DrawTile(const TFrameSetup& frame, const TMatrix4& tileWindow, int32_t tileWidth,
                              int32_t tileHeight) {
    // An empty span draws the whole frame from its start.
    return DrawSpan(frame, tileWindow, tileWidth, tileHeight, {});
}

bool TSceneRenderer::DrawFramePart(const TFrameSetup& frame, const TDrawSpan& span) {
    return DrawSpan(frame, TMatrix4::Identity(), frame.Width, frame.Height, span);
}

bool TSceneRenderer::DrawSpan(const TFrameSetup& frame, const TMatrix4& tileWindow, int32_t tileWidth,
                              int32_t tileHeight, const TDrawSpan& span) {
    tileWidth = ClampViewSize(tileWidth);
    tileHeight = ClampViewSize(tileHeight);
    glViewport(0, 0, tileWidth, tileHeight);
    // Alpha 0 leaves the background transparent in read-back images.
    glClearColor(1, 1, 1, 0);
    const TDepthMapping mapping = MappingFor(frame);
    BeginDepth(mapping);
    fFaces->SetDepthMapping(mapping);
    fLines->SetDepthMapping(mapping);
    // Only a frame's first part clears; later parts draw over it.
    const bool first = span.From <= 0;
    if (first) glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    const TMatrix4 image = frame.View.ProjectionMatrix(mapping);
    // The tile's clip matrix and the whole image's matrix both go into the frame view, so raster
    // positions are judged against the whole image.
    const TMatrix4 tileProjection = tileWindow * image;
    auto draw = [&](const TGpuScene& scene, const TMatrix4& modelView, bool shaded, const TDrawSpan& part) {
        TSceneFrame f;
        f.Faces = fFaces.get();
        f.Lines = fLines.get();
        f.View = {tileProjection * modelView, image * modelView, tileWidth, tileHeight};
        f.ModelView = modelView;
        f.Shaded = shaded;
        f.Pacing = fPacing.get();
        scene.Draw(f, frame.Detail, part);
    };
    // The cross is drawn only with the first part, with the view's own model-view, flat, and never
    // split.
    if (frame.Cross && first) {
        UpdateCross(frame.View.ViewScale, frame.ShowZLabels);
        draw(*fCross, frame.View.View, false, TDrawSpan{});
    }
    if (fScene) draw(*fScene, frame.View.Scene, frame.Shaded, span);
    fPacing->EndFrame();
    EndDepth(mapping);
    // Errors go to OnGLError; the result is false when GL reported one.
    return CheckGLError([] { return uint32_t(glGetError()); }, OnGLError);
}

}  // namespace tk3d
