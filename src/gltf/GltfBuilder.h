// Builds a glTF 2.0 model of a layout object by object: a root node for the
// layout, under it one node per layer, under those one node per object with
// its triangles (vertex colours, face normals), lines, points and textured
// pictures. Metres, Y up: the layout's (x, y, z) in millimetres becomes
// (x, z, -y) / 1000, so the planner's origin stays the origin.
#pragma once
#include <tiny_gltf.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>

#include "export/ObjectScenes.h"

namespace tk3d {

class TGltfBuilder {
public:
    explicit TGltfBuilder(const std::string& layoutName);

    void Add(const TObjectScene& object);
    // The model, with the layers in the order of their numbers.
    tinygltf::Model Finish();

private:
    struct TPrimitiveData;
    int AddView(const void* data, size_t bytes, int target);
    int AddAccessor(const void* data, size_t count, int componentType, int type, bool normalized, int target);
    int AddPositions(const std::vector<float>& xyz);
    int AddPrimitive(tinygltf::Mesh& mesh, const TPrimitiveData& data, int mode);
    void AddFilled(const TTriangleBatch& batch, const TCompiledScene& scene,
                   std::map<int, TPrimitiveData>& filled);
    int LayerNode(int32_t layer);
    int Material(int32_t texture, bool doubleSided, const TCompiledScene& scene);
    int Texture(const TSceneTexture& texture);

    tinygltf::Model fModel;
    int fRoot = 0;
    std::map<int32_t, int> fLayerNodes;
    // Materials by (image or null, sampler settings, double-sided).
    std::map<std::tuple<const TGLImage*, uint32_t, uint32_t, uint32_t, uint32_t, bool>, int> fMaterials;
    std::map<const TGLImage*, int> fImages;
};

}  // namespace tk3d
