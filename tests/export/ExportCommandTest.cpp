// tk3d-cli export run as a user would; the files are read back with tinygltf
// and compared with the scene the view compiles of the same layout.
#include <gtest/gtest.h>
#include <tiny_gltf.h>

#include <cmath>
#include <cstring>
#include <fstream>

#include "DemoLayout.h"
#include "ExpandedScene.h"
#include "RunTool.h"
#include "WriteObjects.h"
#include "WriteSettings.h"
#include "layoutfile/GlobalState.h"
#include "layoutfile/LoadLayout.h"
#include "layoutfile/RailList.h"
#include "obj3d/DocumentScene.h"
#include "obj3d/LineStrips.h"

namespace tk3d::test {
namespace {

namespace fs = std::filesystem;
using tk3dtest::TTempDir;

struct TExport {
    tk3dtest::TRun Run;
    bool Written = false;  // the output file exists
    bool Read = false;     // and tinygltf read it
    std::string ReadError;
    tinygltf::Model Model;
    std::vector<std::string> Files;  // what the output folder holds
};

// Writes the layout into a folder of its own, exports it to outName there
// and reads the result back.
TExport Export(const std::vector<uint8_t>& layout, const std::string& outName,
               std::vector<std::string> extra = {}) {
    const TTempDir dir;
    const fs::path in = dir.Path() / "layout.tkl", out = dir.Path() / "result" / outName;
    fs::create_directories(out.parent_path());
    std::ofstream(in, std::ios::binary)
        .write(reinterpret_cast<const char*>(layout.data()), std::streamsize(layout.size()));
    std::vector<std::string> args = {"export", in.string(), "-o", out.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    TExport e;
    e.Run = tk3dtest::RunTool(TK3D_CLI_PATH, args, dir.Path());
    for (const auto& f : fs::directory_iterator(out.parent_path()))
        e.Files.push_back(f.path().filename().string());
    e.Written = fs::exists(out);
    if (!e.Written) return e;
    tinygltf::TinyGLTF reader;
    std::string warnings;
    e.Read = out.extension() == ".glb"
                 ? reader.LoadBinaryFromFile(&e.Model, &e.ReadError, &warnings, out.string())
                 : reader.LoadASCIIFromFile(&e.Model, &e.ReadError, &warnings, out.string());
    return e;
}

// Vertex counts by primitive mode and the bounds of every position.
struct TGeometry {
    size_t Triangles = 0, Lines = 0, Points = 0;  // vertices
    double Min[3] = {HUGE_VAL, HUGE_VAL, HUGE_VAL};
    double Max[3] = {-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
    void Add(const double p[3]) {
        for (int k = 0; k < 3; ++k) {
            Min[k] = std::min(Min[k], p[k]);
            Max[k] = std::max(Max[k], p[k]);
        }
    }
};

// Reads the positions from the buffers themselves rather than trusting the
// accessors' stated bounds.
TGeometry Measure(const tinygltf::Model& m) {
    TGeometry g;
    for (const tinygltf::Mesh& mesh : m.meshes)
        for (const tinygltf::Primitive& p : mesh.primitives) {
            const tinygltf::Accessor& a = m.accessors.at(size_t(p.attributes.at("POSITION")));
            const tinygltf::BufferView& v = m.bufferViews.at(size_t(a.bufferView));
            const unsigned char* data =
                m.buffers.at(size_t(v.buffer)).data.data() + v.byteOffset + a.byteOffset;
            const size_t stride = v.byteStride ? v.byteStride : 12;
            for (size_t i = 0; i < a.count; ++i) {
                float f[3];
                std::memcpy(f, data + i * stride, sizeof f);
                const double d[3] = {f[0], f[1], f[2]};
                g.Add(d);
            }
            (p.mode == TINYGLTF_MODE_TRIANGLES ? g.Triangles
             : p.mode == TINYGLTF_MODE_LINE    ? g.Lines
                                               : g.Points) += a.count;
        }
    return g;
}

// What the view's scene of the same layout holds, in glTF's units and axes:
// filled faces are triangles; lines and points are lines and points, but
// for the outlines and points of faces shown from one side only.
TGeometry Expected(const std::vector<uint8_t>& layout, bool landscape) {
    ResetGlobalState();
    const std::unique_ptr<TRailList> doc = LoadLayoutFromMemory(layout, "layout.tkl");
    ViewScale = 1;
    // The export writes every instance of a shape where it stands.
    const TCompiledScene scene = tk3dw::ExpandInstances(CompileDocument(*doc, landscape));
    TGeometry g;
    auto add = [&](const float* p) {
        const double d[3] = {p[0] / 1000.0, p[2] / 1000.0, -p[1] / 1000.0};
        g.Add(d);
    };
    for (const TTriangleBatch& b : scene.Triangles)
        for (size_t i = 0; i < b.CornerCount(); ++i) add(b.Corner(i).Pos), ++g.Triangles;
    for (const TLineBatch& b : scene.Lines)
        if (b.Sides == GL::FRONT_AND_BACK)
            for (const TSceneVertex& v : SegmentsOf(b).Vertices) add(v.Pos), ++g.Lines;
    for (const TPointBatch& b : scene.Points)
        if (b.Sides == GL::FRONT_AND_BACK)
            for (const TSceneVertex& v : b.Vertices) add(v.Pos), ++g.Points;
    return g;
}

void ExpectSameGeometry(const TGeometry& got, const TGeometry& want) {
    EXPECT_EQ(got.Triangles, want.Triangles);
    EXPECT_EQ(got.Lines, want.Lines);
    EXPECT_EQ(got.Points, want.Points);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(got.Min[k], want.Min[k], 1e-6 + 1e-6 * std::abs(want.Min[k])) << "axis " << k;
        EXPECT_NEAR(got.Max[k], want.Max[k], 1e-6 + 1e-6 * std::abs(want.Max[k])) << "axis " << k;
    }
}

const tinygltf::Node& Root(const tinygltf::Model& m) {
    return m.nodes.at(size_t(m.scenes.at(size_t(m.defaultScene)).nodes.at(0)));
}

TEST(ExportCommand, TheDemoKeepsTheViewsGeometryInBothForms) {
    const std::vector<uint8_t> demo = gen::DemoLayoutFile();
    for (const bool landscape : {true, false}) {
        const TGeometry want = Expected(demo, landscape);
        ASSERT_GT(want.Triangles, 0u);
        for (const std::string name : {"demo.glb", "demo.gltf"}) {
            SCOPED_TRACE(name + (landscape ? " with landscape" : " without landscape"));
            const TExport e = Export(demo, name, {landscape ? "--landscape" : "--no-landscape"});
            ASSERT_EQ(e.Run.exitCode, 0) << e.Run.err;
            ASSERT_TRUE(e.Read) << e.ReadError;
            // The text form keeps its buffer beside it, named after it.
            const std::vector<std::string> files = name == "demo.glb"
                                                       ? std::vector<std::string>{"demo.glb"}
                                                       : std::vector<std::string>{"demo.bin", "demo.gltf"};
            std::vector<std::string> sorted = e.Files;
            std::sort(sorted.begin(), sorted.end());
            EXPECT_EQ(sorted, files);
            ExpectSameGeometry(Measure(e.Model), want);
        }
    }
}

TEST(ExportCommand, TheDemoPicturesAreEmbeddedImagesOnTexturedQuads) {
    const TExport e = Export(gen::DemoLayoutFile(), "demo.glb");
    ASSERT_TRUE(e.Read) << e.ReadError << e.Run.err;
    ASSERT_FALSE(e.Model.images.empty());
    for (const tinygltf::Image& image : e.Model.images) {
        EXPECT_EQ(image.mimeType, "image/png");
        EXPECT_GE(image.bufferView, 0);
        EXPECT_TRUE(image.uri.empty());
        // tinygltf decoded the PNG: its size is what the file states.
        EXPECT_GT(image.width, 0);
        EXPECT_EQ(image.image.size(), size_t(image.width) * size_t(image.height) * size_t(image.component));
    }
    size_t textured = 0;
    for (const tinygltf::Mesh& mesh : e.Model.meshes)
        for (const tinygltf::Primitive& p : mesh.primitives)
            if (p.material >= 0 &&
                e.Model.materials[size_t(p.material)].pbrMetallicRoughness.baseColorTexture.index >= 0) {
                ++textured;
                EXPECT_EQ(p.attributes.count("TEXCOORD_0"), 1u);
            }
    EXPECT_GT(textured, 0u);
}

// Objects on named and unnamed layers, one on a hidden layer, labelled
// by description, by article number only, or not at all.
std::vector<uint8_t> LabelledLayout() {
    using namespace tk3dw;
    auto object = [](int32_t layer, int32_t number, double x, std::vector<WLabel> labels) {
        WRailObject o;
        o.layer = layer;
        o.number = number;
        o.x = x;
        o.labels = std::move(labels);
        o.lines = {{.x1 = 0, .y1 = 0, .x2 = 100, .y2 = 50}};
        return RailObjectWriter(o);
    };
    WDocument d;
    d.objects = {object(2, 1, 0, {{.text = "Einfahrt Nord", .kind = 0}, {.text = "AB-1", .kind = 1}}),
                 object(0, 2, 200, {}), object(2, 3, 400, {{.text = "AB-4711", .kind = 1}}),
                 object(3, 4, 600, {{.text = "Versteckt", .kind = 0}}),
                 object(4, 5, 800, {{.text = "Brücke", .kind = 0}})};
    TLayoutWriter w;
    WriteVersionedHeader(w, 608);
    WRecord record = DefaultRecord();
    record.Layers(52, {0, 2, 4});
    WriteCurrentSettings(w, record, {{0, "Grundplatte"}, {2, "Bahnhof"}, {3, "Verborgen"}});
    WriteDocument(w, d);
    return w.bytes;
}

TEST(ExportCommand, ObjectsAreNamedNodesUnderTheirLayersNodes) {
    const TExport e = Export(LabelledLayout(), "plan.glb");
    ASSERT_EQ(e.Run.exitCode, 0) << e.Run.err;
    ASSERT_TRUE(e.Read) << e.ReadError;
    const tinygltf::Node& root = Root(e.Model);
    EXPECT_EQ(root.name, "layout");
    std::vector<std::pair<std::string, std::vector<std::string>>> layers;
    for (int l : root.children) {
        const tinygltf::Node& layer = e.Model.nodes.at(size_t(l));
        EXPECT_EQ(layer.mesh, -1);
        layers.push_back({layer.name, {}});
        for (int o : layer.children) {
            const tinygltf::Node& node = e.Model.nodes.at(size_t(o));
            EXPECT_GE(node.mesh, 0) << node.name;
            EXPECT_TRUE(node.children.empty());
            layers.back().second.push_back(node.name);
        }
    }
    // Layers in the order of their numbers; the hidden one is left out.
    ASSERT_EQ(layers.size(), 3u);
    EXPECT_EQ(layers[0].first, "Grundplatte");
    ASSERT_EQ(layers[0].second.size(), 1u);
    EXPECT_NE(layers[0].second[0].find("2"), std::string::npos) << "kind and number: " << layers[0].second[0];
    EXPECT_EQ(layers[1].first, "Bahnhof");
    EXPECT_EQ(layers[1].second, (std::vector<std::string>{"Einfahrt Nord", "AB-4711"}));
    EXPECT_EQ(layers[2].first, "Ebene 4");
    EXPECT_EQ(layers[2].second, std::vector<std::string>{"Brücke"});
    // The nodes hold every object's lines at its place: the root and the
    // layers carry no transform of their own.
    EXPECT_EQ(e.Model.nodes.size(), 1 + 3 + 4u);
    for (const tinygltf::Node& n : e.Model.nodes) {
        EXPECT_TRUE(n.translation.empty() && n.rotation.empty() && n.matrix.empty()) << n.name;
    }
    ExpectSameGeometry(Measure(e.Model), Expected(LabelledLayout(), true));
}

TEST(ExportCommand, RefusesBadArgumentsAndWritesNothingForAnUnreadableFile) {
    const std::vector<uint8_t> demo = gen::DemoLayoutFile();
    struct TCase {
        std::string out;
        std::vector<std::string> extra;
        int exitCode;
    };
    for (const TCase& c : std::vector<TCase>{{"x.obj", {}, 2}, {"x.glb", {"--what"}, 2}}) {
        const TExport e = Export(demo, c.out, c.extra);
        EXPECT_EQ(e.Run.exitCode, c.exitCode) << c.out;
        EXPECT_NE(e.Run.err.find("Usage"), std::string::npos);
        EXPECT_TRUE(e.Files.empty());
    }
    std::vector<uint8_t> truncated(demo.begin(), demo.begin() + std::ptrdiff_t(demo.size() / 2));
    const TExport cut = Export(truncated, "cut.glb");
    EXPECT_EQ(cut.Run.exitCode, 1);
    EXPECT_FALSE(cut.Run.err.empty());
    EXPECT_TRUE(cut.Files.empty());
}

}  // namespace
}  // namespace tk3d::test
