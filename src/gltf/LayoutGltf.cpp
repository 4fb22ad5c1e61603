/*
 * Builds the glTF model of a whole document by passing each object's scene to a TGltfBuilder.
 * Warnings about truncation and tessellation are gathered alongside.
 */
#include "LayoutGltf.h"

#include "GltfBuilder.h"
#include "export/ObjectScenes.h"
#include "layoutfile/GlobalState.h"
#include "obj3d/Tessellation.h"

namespace tk3d {

TLayoutGltf BuildLayoutGltf(TRailList& document, const std::string& layoutName, bool landscape) {
    // One pixel per millimetre, as the header states.
    ViewScale = 1;
    TGltfBuilder builder(layoutName);
    bool truncated = false;
    ForEachObjectScene(document, landscape, 4096, [&](TObjectScene& object) {
        builder.Add(object);
        truncated = truncated || object.Scene.Truncated;
    });
    TLayoutGltf out;
    if (truncated)
        out.Warnings.push_back("the scene reached its memory limit; only the objects drawn before it are written");
    // Errors are taken only after every object has been tessellated.
    for (std::string& e : TakeTessellationErrors()) out.Warnings.push_back(std::move(e));
    out.Model = builder.Finish();
    return out;
}

}  // namespace tk3d
