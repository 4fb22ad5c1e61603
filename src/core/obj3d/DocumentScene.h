// The scene of a document as the 3D view compiles it: every object of both
// lists prepares its GL caches (3D text, meshes), then the document draws
// itself into one recording, which is flattened for the renderer.
#pragma once
#include <exception>
#include <memory>

#include "obj3d/CompiledScene.h"
#include "obj3d/ViewSetup.h"

namespace tk3d {

class TRailList;
class TWorkProgress;

// Draws with landscape (module terrain) or without; the current ViewScale
// and settings are baked into the recording. The scene takes at most
// maxSceneBytes of vertex memory (hosts with less memory pass less), and no
// more than the document's file size allows (SceneBudgetForFile). With a
// progress, the objects drawn are counted and a cancel raises
// TWorkCancelled. Shapes that recur (library articles' quadrics and meshes)
// become instances unless instancing is off.
TGLList RecordDocument(TRailList& document, bool landscape, int32_t maxTextureSize = 2048);
// Records into gl, which may stream its recording elsewhere.
void RecordDocumentTo(GL& gl, TRailList& document, bool landscape, int32_t maxTextureSize = 2048);
TCompiledScene CompileDocument(TRailList& document, bool landscape, int32_t maxTextureSize = 2048,
                               size_t maxSceneBytes = kMaxSceneBytes, TWorkProgress* progress = nullptr,
                               TInstancing instancing = TInstancing::Shapes);

// Bounds and height range the frames of this document need.
TSceneExtent DocumentExtent(const TRailList& document);

// A document's scene as a view shows it, compiled for the ViewScale of the
// view's size and mode.
struct TViewScene {
    TSceneExtent Extent;
    double Scale = 0;
    // None when there is nothing to draw (no objects, no landscape) or
    // compiling failed.
    std::unique_ptr<TCompiledScene> Scene;
    // What compiling raised; extent and scale hold all the same.
    std::exception_ptr Error;
};

// Sets ViewScale for the view and compiles with it. Only a cancel escapes.
TViewScene CompileViewScene(TRailList& document, const TViewParams& view, bool landscape,
                            size_t maxSceneBytes = kMaxSceneBytes, TWorkProgress* progress = nullptr);

}  // namespace tk3d
