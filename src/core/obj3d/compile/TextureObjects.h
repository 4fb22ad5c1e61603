// The texture objects of a recording and the scene's entries for those
// that primitives draw with.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "obj3d/CompiledScene.h"

namespace tk3d::compile {

// A texture object of the recording. Names are local to their list; the
// parts of a streamed recording share one name space.
struct TTextureObject {
    std::shared_ptr<const TGLImage> Image;
    TSceneTexture Params;
    int32_t SceneIndex = -1;  // entry made for the current image and params
};

class TTextureObjects {
public:
    // The object of a name in a name space, made at its first use.
    TTextureObject& Object(const void* space, uint32_t name) { return fObjects[{space, name}]; }
    void Delete(const void* space, uint32_t name) { fObjects.erase({space, name}); }
    static void SetParameter(TTextureObject& t, uint32_t pname, uint32_t value);

    // Index into `textures` of the object's entry, made when first drawn
    // with, or -1 when there is no such object or it is incomplete (no
    // image, or a mipmapping filter without mipmaps).
    int32_t SceneTexture(const void* space, uint32_t name, std::vector<TSceneTexture>& textures);

private:
    std::map<std::pair<const void*, uint32_t>, TTextureObject> fObjects;
};

}  // namespace tk3d::compile
