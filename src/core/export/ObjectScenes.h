// The document's scene split by layout object, for exporters that keep the
// objects apart: the drawing is recorded as the view records it, cut at the
// object marks of the recording, and each object's part compiled alone.
#pragma once
#include <functional>
#include <string>

#include "obj3d/CompiledScene.h"

namespace tk3d {

class TBasicRailObject;
class TRailList;

struct TObjectScene {
    TGLObjectList List = TGLObjectList::Main;
    // The object drawn (for terrain, its module).
    const TBasicRailObject* Object = nullptr;
    TCompiledScene Scene;
};

// Hands each object's scene to sink in drawing order; objects that draw
// nothing are left out. Together the scenes take no more memory than the
// view's scene of this document may (SceneBudgetForFile); once they reach
// it the rest is left out and the last scene handed over is Truncated.
void ForEachObjectScene(TRailList& document, bool landscape, int32_t maxTextureSize,
                        const std::function<void(TObjectScene&)>& sink,
                        size_t maxSceneBytes = kMaxSceneBytes);

// The name an exported object carries: its description, else its article
// number, else its kind and object number (terrain: the module's name).
std::string ObjectExportName(const TObjectScene& scene);

}  // namespace tk3d
