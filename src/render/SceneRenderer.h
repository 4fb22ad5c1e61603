// Draws frames of an uploaded scene and the coordinate cross with OpenGL
// into the framebuffer that is bound (a window's, or an off-screen one). A
// frame hands its projection and model-view matrices to our own programs
// and draws the batches. Only what OpenGL 3.3 core and OpenGL ES 3.0
// (WebGL 2) share is used.
#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "FacePrograms.h"
#include "GpuScene.h"
#include "LineProgram.h"
#include "obj3d/CompiledScene.h"
#include "obj3d/TextBitmap.h"
#include "obj3d/ViewSetup.h"

namespace tk3d {

struct TFrameSetup {
    TViewMatrices View;
    bool Cross = false;
    bool ShowZLabels = false;
    // Light and shade on the scene's filled faces (the cross stays flat).
    bool Shaded = false;
    int32_t Width = 1;  // pixels of the drawing area
    int32_t Height = 1;
    // Only the larger elements of the scene, for frames while the view moves.
    TSceneDetail Detail = TSceneDetail::Full;
};

class TSceneRenderer {
public:
    // Needs a current context of OpenGL 3.3 or OpenGL ES 3.0 (raises
    // ETk3dError otherwise); every call needs the same context current.
    // Shapes drawn many times take one instanced call per batch, unless
    // instancedDraws is off (drivers whose instancing misbehaves); they are
    // drawn one by one then.
    explicit TSceneRenderer(bool instancedDraws = true);
    ~TSceneRenderer();
    TSceneRenderer(const TSceneRenderer&) = delete;
    TSceneRenderer& operator=(const TSceneRenderer&) = delete;

    // Replaces the scene (nothing is drawn but the cross without one). A
    // scene handed over whole has its vertex arrays freed as they go up.
    void SetScene(const TCompiledScene& scene, int64_t coarseVertices = kCoarseSceneVertices,
              int64_t coarseLineVertices = kCoarseLineVertices);
    void SetScene(TCompiledScene&& scene, int64_t coarseVertices = kCoarseSceneVertices,
              int64_t coarseLineVertices = kCoarseLineVertices);
    // Takes the scene to upload it in steps (UploadScene) between other
    // work: frames show nothing of it until what coarse frames draw is up,
    // then the finest level that is up until all of it is.
    void BeginScene(std::unique_ptr<TCompiledScene> scene, int64_t coarseVertices = kCoarseSceneVertices,
                    int64_t coarseLineVertices = kCoarseLineVertices);
    // Uploads for about `seconds` (at least one step); true once the whole
    // scene is up, or when there is none.
    bool UploadScene(double seconds) { return !fScene || fScene->UploadFor(seconds); }
    bool SceneDrawable() const { return fScene && fScene->CanDraw(); }
    bool SceneComplete() const { return fScene && fScene->Complete(); }
    void ClearScene();
    bool HasScene() const { return fScene != nullptr; }
    // Whether a coarse frame draws less than a full one.
    bool HasCoarseDetail() const { return fScene && fScene->HasCoarse(); }

    // GL errors of a frame other than invalid operations are reported here
    // ("OpenGL-Fehler! [$0501]"); the shell shows its box.
    std::function<void(const std::string&)> OnGLError;

    // Clears white and draws one frame into the viewport (0, 0, w, h).
    // Returns false when GL reported an error.
    bool DrawFrame(const TFrameSetup& frame);
    // The same for one tile of a larger image: tileWindow narrows the
    // image's clip space to the tile; raster positions are judged against
    // the whole image.
    bool DrawTile(const TFrameSetup& frame, const TMatrix4& tileWindow, int32_t tileWidth, int32_t tileHeight);
    // A part of a frame too slow to draw at once (see TDrawSpan): the part
    // from 0 clears and draws the cross first, the others draw over what
    // the parts before left in the framebuffer. The spans of a frame's
    // weight, drawn in order, give the pixels of the whole frame.
    bool DrawFramePart(const TFrameSetup& frame, const TDrawSpan& span);
    int64_t FrameWeight(const TFrameSetup& frame) const { return fScene ? fScene->Weight(frame.Detail) : 0; }

    // Perspective frames map depth reversed where the context and the
    // framebuffer allow it (see DepthSetup.h); off, they keep GL's standard
    // mapping as a context without clip control does.
    void SetReversedDepth(bool allowed) { fReversedDepth = allowed && fClipControl; }
    // The depth mapping a frame would take in the framebuffer now bound.
    TDepthMapping MappingFor(const TFrameSetup& frame) const;

    // GL_VERSION, read from the context.
    const std::string& GLVersion() const { return fVersion; }

private:
    bool DrawSpan(const TFrameSetup& frame, const TMatrix4& tileWindow, int32_t tileWidth, int32_t tileHeight,
                  const TDrawSpan& span);
    void UpdateCross(double viewScale, bool showZ);

    std::string fVersion;
    TTextRasterizer fRasterizer;
    // Declared before the scenes that draw with them.
    std::unique_ptr<TFacePrograms> fFaces;
    std::unique_ptr<TLineProgram> fLines;
    std::unique_ptr<TDrawPacing> fPacing;
    bool fInstancing = true;
    bool fClipControl = false;
    bool fReversedDepth = false;
    std::unique_ptr<TGpuScene> fScene;
    std::unique_ptr<TGpuScene> fCross;
    double fCrossScale = 0;
    bool fCrossZ = false;
};

}  // namespace tk3d
