#include "obj3d/DocumentScene.h"

#include <algorithm>

#include "layoutfile/GlobalState.h"
#include "layoutfile/RailList.h"
#include "obj3d/BackgroundCompiler.h"
#include "objects/WorkProgress.h"

namespace tk3d {

void RecordDocumentTo(GL& gl, TRailList& document, bool landscape, int32_t maxTextureSize) {
    // Glyphs and meshes must exist before drawing: they cannot be built
    // while the scene is being recorded.
    document.ForEachObject([&gl](TBasicRailObject& obj) {
        if (gl.Progress) gl.Progress->CheckCancelled();
        obj.PrepareGL();
    });
    gl.MaxTextureSize = maxTextureSize;
    document.PaintGL(gl, landscape ? 3 : 1);
}

TGLList RecordDocument(TRailList& document, bool landscape, int32_t maxTextureSize) {
    GL gl;
    RecordDocumentTo(gl, document, landscape, maxTextureSize);
    return gl.TakeList();
}

// Calls per part handed from the recording thread to the compiler: parts of
// 640 kB, of which the few queued between the threads stay in the
// processors' caches (parts four times as large went through memory).
constexpr size_t kScenePartCalls = size_t(1) << 14;

TCompiledScene CompileDocument(TRailList& document, bool landscape, int32_t maxTextureSize,
                               size_t maxSceneBytes, TWorkProgress* progress, TInstancing instancing) {
    // Flattened while it is recorded: a large layout's call list would
    // otherwise be written to memory in full and read back.
    TBackgroundCompiler compiler(std::min(maxSceneBytes, SceneBudgetForFile(document.FileBytes)), instancing);
    GL gl;
    gl.RecordLighting = false;
    gl.Progress = progress;
    if (progress)
        progress->Begin(TWorkPhase::Compiling, int64_t(document.Count()) + document.Catenary.Count());
    gl.StreamTo([&](TGLList& part) {
        compiler.Add(part);
        // A full scene would leave the rest out: stop recording it.
        if (compiler.Full()) gl.StopRecording();
    }, kScenePartCalls);
    RecordDocumentTo(gl, document, landscape, maxTextureSize);
    gl.Flush();
    return compiler.Finish();
}

TSceneExtent DocumentExtent(const TRailList& document) {
    TSceneExtent e;
    e.Exact = document.GetBounds(false);
    e.FromOrigin = document.GetBounds(true);
    e.Labelled = document.GetLabelledBounds();
    int32_t top = 0, bottom = 0;
    document.GetHeightRange(top, bottom);
    e.Top = top;
    e.Bottom = bottom;
    return e;
}

TViewScene CompileViewScene(TRailList& document, const TViewParams& view, bool landscape,
                            size_t maxSceneBytes, TWorkProgress* progress) {
    TViewScene result;
    result.Extent = DocumentExtent(document);
    result.Scale = ViewScaleFor(view, result.Extent);
    ViewScale = result.Scale;
    // Without objects only the landscape could show anything.
    if (document.Count() == 0 && !landscape) return result;
    try {
        result.Scene = std::make_unique<TCompiledScene>(
            CompileDocument(document, landscape, 2048, maxSceneBytes, progress));
    } catch (const std::exception&) {
        result.Error = std::current_exception();
    }
    return result;
}

}  // namespace tk3d
