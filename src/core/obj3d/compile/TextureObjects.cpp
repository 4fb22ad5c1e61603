/*
 * Texture objects live in a map keyed by name space and name; SceneTexture turns a complete object
 * into a scene entry when it is first drawn with and reuses that entry until a parameter change
 * clears its index.
 */
#include "obj3d/compile/TextureObjects.h"

namespace tk3d::compile {

void TTextureObjects::SetParameter(TTextureObject& t, uint32_t pname, uint32_t value) {
    if (pname == GL::TEXTURE_MIN_FILTER) t.Params.MinFilter = value;
    if (pname == GL::TEXTURE_MAG_FILTER) t.Params.MagFilter = value;
    if (pname == GL::TEXTURE_WRAP_S) t.Params.WrapS = value;
    if (pname == GL::TEXTURE_WRAP_T) t.Params.WrapT = value;
    t.SceneIndex = -1;
}

int32_t TTextureObjects::SceneTexture(const void* space, uint32_t name, std::vector<TSceneTexture>& textures) {
    auto it = fObjects.find({space, name});
    if (it == fObjects.end()) return -1;
    TTextureObject& t = it->second;
    const TGLImage* img = t.Image.get();
    // Rgb must hold exactly three bytes per pixel, e.g. 24 bytes for a 4 by 2 image; anything else
    // counts as incomplete.
    if (!img || img->Width <= 0 || img->Height <= 0 ||
        img->Rgb.size() != size_t(img->Width) * size_t(img->Height) * 3)
        return -1;
    // Any minifying filter other than nearest or linear samples mipmaps, so the object counts as
    // incomplete and gets no entry.
    if (t.Params.MinFilter != GL::NEAREST && t.Params.MinFilter != GL::LINEAR) return -1;
    if (t.SceneIndex < 0) {
        TSceneTexture st = t.Params;
        st.Image = t.Image;
        textures.push_back(std::move(st));
        t.SceneIndex = int32_t(textures.size() - 1);
    }
    return t.SceneIndex;
}

}  // namespace tk3d::compile
