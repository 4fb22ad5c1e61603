// Prints a hash of every array of a layout's compiled scene (as `info`
// compiles it, with landscape; triangles and shape instances as drawn), so
// that a change meant to make compiling faster can show that the scene
// stayed the same bit for bit. The compile
// times (wall clock and processor) go to stderr.
//
//   tk3d-scene-hash FILE.tkl...
#include <sys/resource.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "layoutfile/LoadLayout.h"
#include "layoutfile/RailList.h"
#include "obj3d/DocumentScene.h"
#include "obj3d/LineStrips.h"

namespace {

using namespace tk3d;

// FNV-1a, 64 bits.
class THash {
public:
    void Bytes(const void* data, size_t n) {
        const auto* p = static_cast<const uint8_t*>(data);
        for (size_t i = 0; i < n; ++i) fValue = (fValue ^ p[i]) * 0x100000001b3ULL;
    }
    template <class T>
    void Value(const T& v) {
        Bytes(&v, sizeof v);
    }
    template <class T>
    void Array(const std::vector<T>& v) {
        Value(uint64_t(v.size()));
        Bytes(v.data(), v.size() * sizeof(T));
    }
    uint64_t Get() const { return fValue; }

private:
    uint64_t fValue = 0xcbf29ce484222325ULL;
};

struct TSceneHashes {
    uint64_t Triangles, Shapes, Lines, Points, Texts, Textures, Box;
};

// Triangles as drawn: each corner with all it is drawn with, and each
// triangle's size class, in their order. How the corners are stored (which
// vertices they share, where a state's batches split) does not count, and
// a state is hashed where it changes.
void HashTriangles(THash& t, const std::vector<TTriangleBatch>& batches) {
    const TTriangleState* last = nullptr;
    for (const TTriangleBatch& b : batches) {
        const TTriangleState& s = b.State;
        if (!last || !(*last == s))
            t.Value(s.CullEnabled), t.Value(s.CullFace), t.Value(s.Texture), t.Value(s.TexEnv);
        last = &s;
        for (size_t i = 0; i + 2 < b.CornerCount(); i += 3) {
            for (size_t k = i; k < i + 3; ++k) {
                const TTriangleVertex c = b.Corner(k);
                t.Value(c.Pos), t.Value(c.Tex), t.Value(c.Color);
            }
            t.Value(b.Sizes[i / 3]);
        }
    }
}

TSceneHashes HashScene(const TCompiledScene& scene) {
    TSceneHashes h{};
    THash t;
    HashTriangles(t, scene.Triangles);
    // Where shapes are drawn counts with the triangles; the shapes' own
    // meshes (cylinders, spheres) on a line of their own, as they come from
    // the C library's sine and cosine.
    THash m;
    for (const TSceneShape& shape : scene.Shapes) {
        HashTriangles(m, shape.Triangles);
        t.Array(shape.Instances);
    }
    h.Triangles = t.Get();
    h.Shapes = m.Get();
    THash l;
    // Lines as they are drawn, whatever strips hold them.
    for (const TLineBatch& b : scene.Lines) {
        const TLineSegments segments = SegmentsOf(b);
        l.Value(b.Width), l.Value(b.Sides), l.Array(segments.Vertices), l.Array(segments.Faces);
    }
    h.Lines = l.Get();
    THash p;
    for (const TPointBatch& b : scene.Points) p.Value(b.Size), p.Value(b.Sides), p.Array(b.Vertices), p.Array(b.Faces);
    h.Points = p.Get();
    THash x;
    for (const TSceneText& s : scene.Texts) {
        x.Value(s.Anchor), x.Value(s.Up), x.Value(s.Color), x.Value(s.Font.lfHeight);
        x.Bytes(s.Text.data(), s.Text.size());
    }
    h.Texts = x.Get();
    THash g;
    for (const TSceneTexture& s : scene.Textures) {
        g.Value(s.MinFilter), g.Value(s.MagFilter), g.Value(s.WrapS), g.Value(s.WrapT);
        if (s.Image) g.Value(s.Image->Width), g.Value(s.Image->Height), g.Array(s.Image->Rgb);
    }
    h.Textures = g.Get();
    THash box;
    box.Value(scene.Box.Min), box.Value(scene.Box.Max), box.Value(scene.Truncated);
    h.Box = box.Get();
    return h;
}

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: tk3d-scene-hash FILE.tkl...\n");
        return 2;
    }
    try {
        for (int i = 1; i < argc; ++i) {
            const auto doc = LoadLayout(argv[i]);
            const auto t0 = std::chrono::steady_clock::now();
            const double cpu0 = CpuSeconds();
            const TCompiledScene scene = CompileDocument(*doc, true);
            std::fprintf(stderr, "%s: compiled in %.0f ms, %.0f ms processor time\n", argv[i],
                         std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count(),
                         (CpuSeconds() - cpu0) * 1000);
            const TSceneHashes h = HashScene(scene);
            std::printf("%s\n  triangles %016llx (%zu batches)\n  shapes    %016llx (%zu)\n"
                        "  lines     %016llx (%zu batches)\n"
                        "  points    %016llx\n  texts     %016llx\n  textures  %016llx\n  box       %016llx\n",
                        argv[i], (unsigned long long)h.Triangles, scene.Triangles.size(),
                        (unsigned long long)h.Shapes, scene.Shapes.size(),
                        (unsigned long long)h.Lines, scene.Lines.size(), (unsigned long long)h.Points,
                        (unsigned long long)h.Texts, (unsigned long long)h.Textures, (unsigned long long)h.Box);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
