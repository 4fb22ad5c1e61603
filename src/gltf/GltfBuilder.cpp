/*
 * Turns the compiled scene of each object into parts of one tinygltf model. All binary data
 * (positions, normals, texture coordinates, colours, PNG images) is appended to the single buffer
 * 0 through AddView, and each vertex attribute gets its own accessor. Materials are cached by
 * image, sampler settings and sidedness, and images by pointer, so repeated pictures are encoded
 * once. Layer nodes are made lazily as objects arrive but are hung under the root only in Finish,
 * so Finish must come after every Add; it moves the model out, and the builder is spent after it.
 */
#include "GltfBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "PngEncode.h"
#include "layoutfile/GlobalState.h"
#include "obj3d/LineStrips.h"
#include "objects/BasicRailObject.h"

namespace tk3d {

namespace {

// The buffer-view target used for every vertex attribute; image data uses target 0 instead.
constexpr int kArrayBuffer = TINYGLTF_TARGET_ARRAY_BUFFER;

// Layout millimetres, Z up, to glTF metres, Y up (a rotation, so windings
// keep their sense).
void ToGltf(const float* p, float* out) {
    // Example: the layout point (10, 20, 30) mm becomes (0.01, 0.03, -0.02) m.
    out[0] = p[0] / 1000.0f;
    out[1] = p[2] / 1000.0f;
    out[2] = -p[1] / 1000.0f;
}

int WrapMode(uint32_t gl) {
    // GL 1.1's clamp samples the border; glTF knows only clamping to the edge.
    return gl == GL::REPEAT ? TINYGLTF_TEXTURE_WRAP_REPEAT : TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE;
}

}  // namespace

// Vertices of one primitive as glTF takes them.
struct TGltfBuilder::TPrimitiveData {
    // Normals and Tex are filled by AddFilled alongside Add, three and two floats per vertex.
    // Lines and points leave them empty, and all accessors take their count from Positions.
    std::vector<float> Positions;  // glTF coordinates
    std::vector<float> Normals;
    std::vector<float> Tex;
    std::vector<uint8_t> Colors;  // RGBA
    size_t Count() const { return Positions.size() / 3; }

    // Only the position and colour are appended here, so a caller that sets normals or texture
    // coordinates must add exactly one set per call, or the accessors' counts will not match their
    // data.
    void Add(const float* pos, const uint8_t* color) {
        float p[3];
        ToGltf(pos, p);
        Positions.insert(Positions.end(), p, p + 3);
        Colors.insert(Colors.end(), color, color + 4);
    }
};

// The root is node 0 and the only node the scene lists; layers hang under it later. Buffer 0
// exists from the start so that AddView can always append to it.
TGltfBuilder::TGltfBuilder(const std::string& layoutName) {
    fModel.asset.version = "2.0";
    fModel.asset.generator = "tk3d";
    fModel.buffers.emplace_back();
    tinygltf::Node root;
    root.name = layoutName;
    fModel.nodes.push_back(root);
    fRoot = 0;
    tinygltf::Scene scene;
    scene.name = layoutName;
    scene.nodes.push_back(fRoot);
    fModel.scenes.push_back(scene);
    fModel.defaultScene = 0;
}

// Example of the padding: a buffer holding 10 bytes is padded with zeros to 12 before the view
// starts, since (10 + 3) & ~3 is 12. The return value is the index of the new view.
int TGltfBuilder::AddView(const void* data, size_t bytes, int target) {
    std::vector<unsigned char>& buffer = fModel.buffers[0].data;
    // Accessors need their data aligned to their component size.
    buffer.resize((buffer.size() + 3) & ~size_t(3));
    tinygltf::BufferView view;
    view.buffer = 0;
    view.byteOffset = buffer.size();
    view.byteLength = bytes;
    view.target = target;
    const auto* bytesIn = static_cast<const unsigned char*>(data);
    buffer.insert(buffer.end(), bytesIn, bytesIn + bytes);
    fModel.bufferViews.push_back(view);
    return int(fModel.bufferViews.size() - 1);
}

// Example: 5 VEC3 floats take 5 × 3 × 4 = 60 bytes.
int TGltfBuilder::AddAccessor(const void* data, size_t count, int componentType, int type, bool normalized,
                              int target) {
    const size_t bytes = count * size_t(tinygltf::GetComponentSizeInBytes(uint32_t(componentType))) *
                         size_t(tinygltf::GetNumComponentsInType(uint32_t(type)));
    tinygltf::Accessor a;
    a.bufferView = AddView(data, bytes, target);
    a.componentType = componentType;
    a.type = type;
    a.count = count;
    a.normalized = normalized;
    fModel.accessors.push_back(a);
    return int(fModel.accessors.size() - 1);
}

// glTF requires min and max on POSITION accessors. Add only builds primitives that have at least
// one vertex, so both bounds always come from real values.
int TGltfBuilder::AddPositions(const std::vector<float>& xyz) {
    const int index = AddAccessor(xyz.data(), xyz.size() / 3, TINYGLTF_COMPONENT_TYPE_FLOAT,
                                  TINYGLTF_TYPE_VEC3, false, kArrayBuffer);
    std::vector<double> lo(3, HUGE_VAL), hi(3, -HUGE_VAL);
    for (size_t i = 0; i < xyz.size(); ++i) {
        lo[i % 3] = std::min(lo[i % 3], double(xyz[i]));
        hi[i % 3] = std::max(hi[i % 3], double(xyz[i]));
    }
    fModel.accessors[size_t(index)].minValues = lo;
    fModel.accessors[size_t(index)].maxValues = hi;
    return index;
}

// COLOR_0 is always written as normalized unsigned bytes (255 reads as 1.0). NORMAL and TEXCOORD_0
// are written only when filled. The primitive's index is returned so the caller can set its
// material.
int TGltfBuilder::AddPrimitive(tinygltf::Mesh& mesh, const TPrimitiveData& data, int mode) {
    tinygltf::Primitive p;
    p.mode = mode;
    p.attributes["POSITION"] = AddPositions(data.Positions);
    if (!data.Normals.empty())
        p.attributes["NORMAL"] = AddAccessor(data.Normals.data(), data.Count(), TINYGLTF_COMPONENT_TYPE_FLOAT,
                                             TINYGLTF_TYPE_VEC3, false, kArrayBuffer);
    if (!data.Tex.empty())
        p.attributes["TEXCOORD_0"] = AddAccessor(data.Tex.data(), data.Count(), TINYGLTF_COMPONENT_TYPE_FLOAT,
                                                 TINYGLTF_TYPE_VEC2, false, kArrayBuffer);
    p.attributes["COLOR_0"] =
        AddAccessor(data.Colors.data(), data.Count(), TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE,
                    TINYGLTF_TYPE_VEC4, true, kArrayBuffer);
    mesh.primitives.push_back(p);
    return int(mesh.primitives.size() - 1);
}

// The image is encoded once per pointer, but each call adds its own sampler and texture;
// Material's cache keeps this to one call per distinct key. The result is -1 when PNG encoding
// fails.
int TGltfBuilder::Texture(const TSceneTexture& t) {
    const TGLImage* image = t.Image.get();
    auto found = fImages.find(image);
    if (found == fImages.end()) {
        const std::vector<uint8_t> png = EncodePng(*image);
        if (png.empty()) return -1;
        tinygltf::Image img;
        img.mimeType = "image/png";
        img.bufferView = AddView(png.data(), png.size(), 0);
        img.width = image->Width;
        img.height = image->Height;
        fModel.images.push_back(img);
        found = fImages.emplace(image, int(fModel.images.size() - 1)).first;
    }
    tinygltf::Sampler sampler;
    sampler.minFilter = int(t.MinFilter);
    sampler.magFilter = int(t.MagFilter);
    sampler.wrapS = WrapMode(t.WrapS);
    sampler.wrapT = WrapMode(t.WrapT);
    fModel.samplers.push_back(sampler);
    tinygltf::Texture texture;
    texture.source = found->second;
    texture.sampler = int(fModel.samplers.size() - 1);
    fModel.textures.push_back(texture);
    return int(fModel.textures.size() - 1);
}

// An out-of-range texture index, or a texture without a usable image, falls back to a colour-only
// material. All colour-only materials share one key per sidedness, so there are at most two of
// them.
int TGltfBuilder::Material(int32_t textureIndex, bool doubleSided, const TCompiledScene& scene) {
    const TSceneTexture* t = textureIndex >= 0 && size_t(textureIndex) < scene.Textures.size()
                                 ? &scene.Textures[size_t(textureIndex)]
                                 : nullptr;
    if (t && (!t->Image || t->Image->Width <= 0 || t->Image->Height <= 0)) t = nullptr;
    const auto key =
        t ? std::make_tuple(t->Image.get(), t->MinFilter, t->MagFilter, t->WrapS, t->WrapT, doubleSided)
          : std::make_tuple(static_cast<const TGLImage*>(nullptr), 0u, 0u, 0u, 0u, doubleSided);
    if (const auto found = fMaterials.find(key); found != fMaterials.end()) return found->second;
    tinygltf::Material m;
    m.name = t ? "Bild" : "Farbe";
    m.doubleSided = doubleSided;
    // The view draws its colours without light or shine: a matte, non-metal
    // surface comes closest under a 3D program's lights.
    m.pbrMetallicRoughness.metallicFactor = 0;
    m.pbrMetallicRoughness.roughnessFactor = 1;
    if (t) {
        const int texture = Texture(*t);
        // When encoding fails the texture index keeps its default, and AddFilled's check for an
        // index of at least 0 then treats the material as untextured and keeps the vertex colours.
        if (texture >= 0) m.pbrMetallicRoughness.baseColorTexture.index = texture;
    }
    fModel.materials.push_back(m);
    return fMaterials[key] = int(fModel.materials.size() - 1);
}

// Unnamed or out-of-range layers are named by number; layer 7, for example, becomes "Ebene 7". The
// node stays unattached until Finish.
int TGltfBuilder::LayerNode(int32_t layer) {
    if (const auto found = fLayerNodes.find(layer); found != fLayerNodes.end()) return found->second;
    tinygltf::Node node;
    const bool named = layer >= 0 && layer < int32_t(LayerNames.size()) && !LayerNames[size_t(layer)].empty();
    node.name = named ? LayerNames[size_t(layer)] : "Ebene " + std::to_string(layer);
    fModel.nodes.push_back(node);
    return fLayerNodes[layer] = int(fModel.nodes.size() - 1);
}

void TGltfBuilder::AddFilled(const TTriangleBatch& batch, const TCompiledScene& scene,
                             std::map<int, TPrimitiveData>& filled) {
    const TTriangleState& s = batch.State;
    // glTF can cull only back faces.
    const bool doubleSided = !(s.CullEnabled && s.CullFace == GL::BACK);
    const int material = Material(s.Texture, doubleSided, scene);
    const bool textured = fModel.materials[size_t(material)].pbrMetallicRoughness.baseColorTexture.index >= 0;
    TPrimitiveData& data = filled[material];
    // Corners are taken three at a time; one or two corners left over at the end are dropped.
    for (size_t i = 0; i + 2 < batch.CornerCount(); i += 3) {
        const TTriangleVertex v[3] = {batch.Corner(i), batch.Corner(i + 1), batch.Corner(i + 2)};
        for (int k = 0; k < 3; ++k) {
            // Decal and replace show the picture alone, modulate tints it.
            static const uint8_t white[4] = {255, 255, 255, 255};
            // glTF multiplies the base-colour texture by COLOR_0, so writing white shows the
            // picture unchanged.
            data.Add(v[k].Pos, textured && s.TexEnv != GL::MODULATE ? white : v[k].Color);
            // GL's t runs from the bottom row, glTF's v from the top.
            if (textured) data.Tex.insert(data.Tex.end(), {v[k].Tex[0], 1.0f - v[k].Tex[1]});
        }
        // The last nine floats are the three positions just added, already in glTF coordinates.
        // Because of this, the normal (B−A)×(C−A) follows the converted counterclockwise winding.
        const float* p = &data.Positions[data.Positions.size() - 9];
        const double ax = p[3] - p[0], ay = p[4] - p[1], az = p[5] - p[2];
        const double bx = p[6] - p[0], by = p[7] - p[1], bz = p[8] - p[2];
        const double n[3] = {ay * bz - az * by, az * bx - ax * bz, ax * by - ay * bx};
        const double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        // A triangle without area has no direction; up serves.
        const float face[3] = {len > 0 ? float(n[0] / len) : 0.0f, len > 0 ? float(n[1] / len) : 1.0f,
                               len > 0 ? float(n[2] / len) : 0.0f};
        // All three corners share the face normal, so triangles shade flat.
        for (int k = 0; k < 3; ++k) data.Normals.insert(data.Normals.end(), face, face + 3);
    }
}

void TGltfBuilder::Add(const TObjectScene& object) {
    const TCompiledScene& scene = object.Scene;
    tinygltf::Mesh mesh;
    // Filled triangles by material; outlines and points of faces seen from
    // either side join the object's lines and points. Those shown from one
    // side only have no glTF form and are left out.
    std::map<int, TPrimitiveData> filled;
    TPrimitiveData lines, points;
    for (const TTriangleBatch& batch : scene.Triangles) AddFilled(batch, scene, filled);
    // The segment vertices go into a LINES primitive, which joins them two by two, with the colour
    // of each vertex kept.
    for (const TLineBatch& batch : scene.Lines)
        if (!batch.OneSided())
            for (const TSceneVertex& v : SegmentsOf(batch).Vertices) lines.Add(v.Pos, v.Color);
    for (const TPointBatch& batch : scene.Points)
        if (batch.Sides == GL::FRONT_AND_BACK)
            for (const TSceneVertex& v : batch.Vertices) points.Add(v.Pos, v.Color);

    // One triangle primitive per material, in ascending material index.
    for (const auto& [material, data] : filled)
        if (data.Count() > 0)
            mesh.primitives[size_t(AddPrimitive(mesh, data, TINYGLTF_MODE_TRIANGLES))].material = material;
    if (lines.Count() > 0) AddPrimitive(mesh, lines, TINYGLTF_MODE_LINE);
    if (points.Count() > 0) AddPrimitive(mesh, points, TINYGLTF_MODE_POINTS);
    // Objects that draw only bitmap texts have nothing a 3D program shows.
    if (mesh.primitives.empty()) return;

    tinygltf::Node node;
    node.name = ObjectExportName(object);
    mesh.name = node.name;
    fModel.meshes.push_back(std::move(mesh));
    node.mesh = int(fModel.meshes.size() - 1);
    fModel.nodes.push_back(std::move(node));
    const int index = int(fModel.nodes.size() - 1);
    // The object's node goes under its layer's node, which is created on first use.
    fModel.nodes[size_t(LayerNode(object.Object->Layer))].children.push_back(index);
}

tinygltf::Model TGltfBuilder::Finish() {
    // fLayerNodes is ordered by layer number, so the root lists the layers in that order.
    for (const auto& [layer, node] : fLayerNodes) fModel.nodes[size_t(fRoot)].children.push_back(node);
    // A model without binary data drops its buffer, because glTF does not allow a buffer of length
    // zero.
    if (fModel.buffers[0].data.empty()) fModel.buffers.clear();
    return std::move(fModel);
}

}  // namespace tk3d
