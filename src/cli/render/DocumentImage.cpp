#include "DocumentImage.h"

#include <GL/gl.h>

#include "EglContext.h"
#include "OffscreenRender.h"
#include "SceneRenderer.h"
#include "layoutfile/GlobalState.h"
#include "layoutfile/RailList.h"
#include "obj3d/DocumentScene.h"
#include "obj3d/Tessellation.h"

namespace tk3d::cli {

TDocumentImage RenderDocumentImage(TRailList& document, const TImageRequest& r) {
    TViewParams view;
    view.ViewWidth = r.Width;
    view.ViewHeight = r.Height;
    view.Overview = !r.Zoom;
    view.Zoom = r.Zoom.value_or(10);
    view.Screen = TScreenMetrics::FromDpi(96);
    view.RotX = r.Rot[0];
    view.RotY = r.Rot[1];
    view.RotZ = r.Rot[2];
    TFrameSetup frame;
    frame.View = SetupView(view, DocumentExtent(document));
    frame.Cross = r.Cross;
    frame.Shaded = r.Shaded;
    frame.ShowZLabels = ShowZLabels(view.RotX, view.RotY, view.RotZ);
    frame.Width = r.Width;
    frame.Height = r.Height;

    TDocumentImage out;
    TEglContext context;
    TSceneRenderer renderer;
    renderer.OnGLError = [&](const std::string& m) { out.GLErrors += m + '\n'; };
    GLint maxTexture = 2048;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    // Line widths and text sizes follow the scale of the view.
    ViewScale = frame.View.ViewScale;
    TCompiledScene scene = CompileDocument(document, r.Landscape, maxTexture);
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
