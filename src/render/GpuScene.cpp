#include "GpuScene.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cstddef>
#include <limits>
#include <utility>

#include "CoarseCopy.h"
#include "obj3d/FaceLines.h"
#include "obj3d/Frustum.h"
#include "obj3d/TriangleStrips.h"
#include "platform/AllocatorTuning.h"

namespace tk3d {

namespace {

// The size classes the coarse draw keeps of a kind: MinSize 0 when all of
// it is within its budget and the coarse draw draws it in full.
TFaceCut CoarseCut(const TSizeHistogram& vertices, int64_t budget) {
    int64_t total = 0;
    for (int64_t n : vertices) total += n;
    if (total <= budget) return {};
    int threshold = 256;
    int64_t kept = 0;
    // The largest elements stay even when they alone exceed the budget.
    while (threshold > 1 && (kept == 0 || kept + vertices[threshold - 1] <= budget))
        kept += vertices[--threshold];
    TFaceCut cut{threshold, 0};
    // What is left of the budget takes every n-th element of the next class.
    const int64_t below = threshold > 1 ? vertices[threshold - 1] : 0;
    if (below > 0 && kept < budget)
        cut.Stride = uint32_t(std::min<int64_t>((below + (budget - kept) - 1) / (budget - kept), UINT32_MAX));
    return cut;
}

// Frees an uploaded batch's arrays, back to the system at once.
template <class TBatch>
void Release(TBatch& batch) {
    batch = {};
    ReturnFreedMemory();
}

// A batch's vertices, or their positions alone where it has one colour.
uint32_t UploadVertices(bool oneColour, const std::vector<TSceneVertex>& vertices) {
    return oneColour ? MakePositionBuffer(vertices) : MakeBuffer(GL_ARRAY_BUFFER, vertices);
}

// Core contexts and ES know no GL_CLAMP; its border is the edge's colour
// here anyway.
GLint Wrap(uint32_t wrap) { return wrap == GL::CLAMP ? GL_CLAMP_TO_EDGE : GLint(wrap); }

}  // namespace

struct TGpuScene::TUploadState {
    TSizeHistogram FaceSizes{};
    TFaceCuts FaceCuts{};
    std::array<uint32_t, kCoarseLevels> ChordStep{};
    std::array<TSizeHistogram, kCoarseLevels> ChordSizes{};
    std::array<TLineLevel, kCoarseLevels> LineLevels{};
    TCutCounters Counters{};
    // The shapes' instances in slices, and the size class of each.
    std::vector<TInstanceSlice> Slices;
    std::vector<TSizeClass> InstanceSizes;
    std::unique_ptr<TTextBitmaps> Texts;
    // Where the full faces go up before the full lines: what they take of
    // the lines, and per line batch the draws through them.
    std::unique_ptr<TFaceLineFinder> FaceLines;
    std::vector<std::vector<TGpuSegments::TFaceDraw>> LineDraws;
};

namespace {

// Texts rendered in one step of an upload: a large layout's labels take a
// good part of a second.
constexpr size_t kTextsPerStep = 256;
// Instances sized, cut or uploaded in one step: a large layout's ties are
// hundreds of thousands.
constexpr size_t kInstancesPerStep = 65536;

}  // namespace

TGpuScene::TGpuScene(const TCompiledScene& scene, TTextRasterizer& rasterizer, bool instancing,
                     int64_t coarseVertices, int64_t coarseLineVertices) {
    PlanUpload(scene, nullptr, rasterizer, instancing, coarseVertices, coarseLineVertices);
    UploadFor(std::numeric_limits<double>::infinity());
}

TGpuScene::TGpuScene(TCompiledScene&& scene, TTextRasterizer& rasterizer, bool instancing, int64_t coarseVertices,
                     int64_t coarseLineVertices) {
    PlanUpload(scene, &scene, rasterizer, instancing, coarseVertices, coarseLineVertices);
    UploadFor(std::numeric_limits<double>::infinity());
}

TGpuScene::TGpuScene(std::unique_ptr<TCompiledScene> scene, TTextRasterizer& rasterizer, bool instancing,
                     int64_t coarseVertices, int64_t coarseLineVertices)
    : fOwned(std::move(scene)) {
    PlanUpload(*fOwned, fOwned.get(), rasterizer, instancing, coarseVertices, coarseLineVertices);
}

void TGpuScene::PlanUpload(const TCompiledScene& scene, TCompiledScene* release, TTextRasterizer& rasterizer,
                           bool instancing, int64_t coarseVertices, int64_t coarseLineVertices) {
    fPlan = std::make_unique<TUploadState>();
    // Faces and lines have budgets of their own: the rails are lines made
    // of short segments that by size would rank below every baseboard and
    // tie. Lines beyond their budget keep every element, their curves drawn
    // with fewer, longer chords. The faces' sizes are counted in steps of
    // their own: the rest of the upload depends on them.
    for (const TTriangleBatch& b : scene.Triangles)
        fSteps.push_back([this, &b] {
            for (TSizeClass s : b.Sizes) fPlan->FaceSizes[s] += 3;
        });
    size_t instances = 0;
    for (uint32_t k = 0; k < scene.Shapes.size(); ++k) {
        const size_t count = scene.Shapes[k].Instances.size();
        for (size_t first = 0; first < count; first += kInstancesPerStep)
            fPlan->Slices.push_back({k, first, std::min(kInstancesPerStep, count - first), instances + first});
        instances += count;
    }
    fPlan->InstanceSizes.resize(instances);
    for (const TInstanceSlice& slice : fPlan->Slices)
        fSteps.push_back([this, &scene, slice] {
            TGpuShapes::SizeInstances(scene.Shapes[slice.Shape], slice.First, slice.Count,
                                      &fPlan->InstanceSizes[slice.At], fPlan->FaceSizes);
        });
    fSteps.push_back([=, this, &scene, &rasterizer] {
        PlanCopies(scene, release, rasterizer, instancing, coarseVertices, coarseLineVertices);
    });
}

void TGpuScene::PlanCopies(const TCompiledScene& scene, TCompiledScene* release, TTextRasterizer& rasterizer,
                           bool instancing, int64_t coarseVertices, int64_t coarseLineVertices) {
    TUploadState& plan = *fPlan;
    int64_t lineVertices = 0;
    for (const TLineBatch& b : scene.Lines) lineVertices += 2 * b.SegmentCount();
    // Each level keeps about half the vertices of the one before.
    for (int level = 0; level < kCoarseLevels; ++level) {
        const int64_t faces = coarseVertices >> level, lines = std::max<int64_t>(coarseLineVertices >> level, 1);
        plan.FaceCuts[size_t(level)] = CoarseCut(plan.FaceSizes, faces);
        // Powers of two, so that coarser chords end where finer ones do.
        plan.ChordStep[size_t(level)] =
            lineVertices > lines ? std::bit_ceil(uint32_t(std::min<int64_t>((lineVertices - 1) / lines + 1, 1 << 30))) : 1;
        fCoarse[int(TKind::Triangles)][level] = plan.FaceCuts[size_t(level)].MinSize > 0;
        fCoarse[int(TKind::Lines)][level] = plan.ChordStep[size_t(level)] > 1;
    }
    // Copies are made only of the kinds some level leaves something of out.
    for (TKind kind : {TKind::Triangles, TKind::Lines})
        fCopies[int(kind)] =
            std::any_of(std::begin(fCoarse[int(kind)]), std::end(fCoarse[int(kind)]), [](bool b) { return b; });
    const bool coarseFaces = fCopies[int(TKind::Triangles)], coarseLines = fCopies[int(TKind::Lines)];
    // Lines that coarse frames draw in full go up before the faces' full
    // buffers: they keep their tables.
    if (!coarseFaces || coarseLines) {
        plan.FaceLines = std::make_unique<TFaceLineFinder>(scene.Lines);
        plan.LineDraws.resize(scene.Lines.size());
    }

    // First what a coarse frame draws: the coarse copies of the kinds that
    // have them, everything else in full. Every batch has buffers of its
    // own, made as it is uploaded: storage made for the whole scene at once
    // would be taken (and on software GL filled) before the first batch
    // could be freed. The coarse copies take a few megabytes at most (the
    // levels' budgets). Lines come first: making their copies takes the
    // most memory for a while, which is not then on top of the faces'
    // copies (L's peak 21 MB lower).
    std::vector<size_t> faceBatches, lineBatches;
    // Where even the chords are over the budget of lines, the longest stay.
    if (coarseLines) {
        for (const TLineBatch& b : scene.Lines)
            fSteps.push_back([this, &b] { CountChordSizes(b, fPlan->ChordStep, fPlan->ChordSizes); });
        fSteps.push_back([this, coarseLineVertices] {
            for (int level = 0; level < kCoarseLevels; ++level) {
                const int64_t lines = std::max<int64_t>(coarseLineVertices >> level, 1);
                fPlan->LineLevels[size_t(level)] = {
                    fPlan->ChordStep[size_t(level)],
                    TSizeClass(CoarseCut(fPlan->ChordSizes[size_t(level)], lines).MinSize)};
            }
        });
    }
    // Lines drawn in full by every frame go up after faces that go up in
    // full, so that they can take from them.
    const auto planLines = [&] {
        for (size_t i = 0; i < scene.Lines.size(); ++i) {
            if (scene.Lines[i].Vertices.size() < 2) continue;
            lineBatches.push_back(i);
            fSteps.push_back([this, &scene, release, i, coarseLines] {
                const TLineBatch& b = scene.Lines[i];
                if (!coarseLines) {
                    fLines.push_back(std::make_unique<TGpuSegments>(b, nullptr, false));
                    UploadFullLines(*fLines.back(), i, b);
                    if (release) Release(release->Lines[i]);
                    return;
                }
                UploadCoarseLines(b);
                ReturnFreedMemory();
            });
        }
    };
    const bool linesAfterFaces = !coarseLines && !coarseFaces;
    if (!linesAfterFaces) planLines();
    for (size_t i = 0; i < scene.Triangles.size(); ++i) {
        const TTriangleBatch& b = scene.Triangles[i];
        if (b.Indices.empty()) continue;
        TFaceDraw d;
        d.State = b.State;
        d.Box = b.Box;
        d.Full = {0, int64_t(b.Indices.size())};
        d.OneColour = b.OneColour(d.Color);
        fFaces.push_back(d);
        faceBatches.push_back(i);
        const size_t face = fFaces.size() - 1;
        if (!coarseFaces) {
            fSteps.push_back([this, &scene, release, i, face] {
                UploadFaces(face, scene.Triangles[i]);
                if (release) Release(release->Triangles[i]);
            });
            continue;
        }
        fSteps.push_back([this, &scene, i, face] {
            UploadCoarseFaces(face, scene.Triangles[i]);
            // Nothing of the scene is freed before the full batches go up:
            // the copies' temporaries must not stay resident on top of it.
            ReturnFreedMemory();
        });
    }
    if (linesAfterFaces) planLines();
    // The shapes' coarse instances take their cut after the batches' faces.
    // Their full instances come with the full batches where the faces have
    // copies (coarse frames draw the cut ones then), else now.
    if (!scene.Shapes.empty()) {
        fSteps.push_back([this, &scene, instancing] {
            fShapes = std::make_unique<TGpuShapes>(scene.Shapes, fPlan->FaceCuts, instancing);
        });
        if (coarseFaces) {
            for (const TInstanceSlice& slice : plan.Slices)
                fSteps.push_back([this, &scene, slice] {
                    fShapes->Cut(scene.Shapes[slice.Shape], slice.Shape, slice.First, slice.Count,
                                 &fPlan->InstanceSizes[slice.At], fPlan->Counters);
                });
            fSteps.push_back([this] {
                fShapes->UploadCoarse();
                std::vector<TSizeClass>().swap(fPlan->InstanceSizes);
            });
        } else {
            PlanFullInstances(scene, release);
        }
    }
    for (size_t i = 0; i < scene.Points.size(); ++i) {
        if (scene.Points[i].Vertices.empty()) continue;
        fSteps.push_back([this, &scene, release, i] {
            fPoints.push_back(std::make_unique<TGpuSegments>(scene.Points[i]));
            if (release) Release(release->Points[i]);
        });
    }
    fSteps.push_back([this, &scene, release] {
        UploadTextures(scene);
        // Pictures live on in the textures. (Assigning {} would keep their
        // capacity.)
        if (release) std::vector<TSceneTexture>().swap(release->Textures);
    });
    fCoarseSteps = fSteps.size();

    // Then the full batches of the kinds that have copies, their arrays
    // freed as they go, and last the texts, whose bitmaps and atlas then
    // take memory those arrays held. Faces lead: each frees more than it
    // takes, with the fewest temporaries, where the memory is at its
    // highest.
    if (coarseFaces)
        for (size_t face = 0; face < faceBatches.size(); ++face)
            fSteps.push_back([this, &scene, release, i = faceBatches[face], face] {
                UploadFaces(face, scene.Triangles[i]);
                if (release) Release(release->Triangles[i]);
            });
    if (coarseFaces && !scene.Shapes.empty()) PlanFullInstances(scene, release);
    if (coarseLines)
        for (size_t line = 0; line < lineBatches.size(); ++line)
            fSteps.push_back([this, &scene, release, i = lineBatches[line], line] {
                UploadFullLines(*fLines[line], i, scene.Lines[i]);
                if (release) Release(release->Lines[i]);
            });
    plan.Texts = std::make_unique<TTextBitmaps>(scene.Texts);
    for (size_t i = 0; i < scene.Texts.size(); i += kTextsPerStep)
        fSteps.push_back([this, &rasterizer] { fPlan->Texts->Render(rasterizer, kTextsPerStep); });
    fSteps.push_back([this, release] {
        fTexts = std::make_unique<TTextLayer>(*fPlan->Texts);
        fPlan->Texts.reset();
        // Texts live on in the atlas; their bitmaps are freed with them.
        if (release) std::vector<TSceneText>().swap(release->Texts);
        ReturnFreedMemory();
    });
}

void TGpuScene::PlanFullInstances(const TCompiledScene& scene, TCompiledScene* release) {
    for (const TInstanceSlice& slice : fPlan->Slices)
        fSteps.push_back([this, &scene, release, slice] {
            const TSceneShape& shape = scene.Shapes[slice.Shape];
            fShapes->UploadFull(shape, slice.Shape, slice.First, slice.Count);
            if (!release) return;
            // A shape goes once its last slice is up, the pages of those
            // before it as they are.
            if (slice.First + slice.Count == shape.Instances.size()) {
                Release(release->Shapes[slice.Shape]);
            } else {
                const TShapeInstance* up = shape.Instances.data() + slice.First;
                DiscardPages(up, up + slice.Count);
            }
        });
}

bool TGpuScene::UploadFor(double seconds) {
    using TClock = std::chrono::steady_clock;
    const TClock::time_point start = TClock::now();
    fArray.Bind();
    while (fNextStep < fSteps.size()) {
        fSteps[fNextStep++]();
        if (std::chrono::duration<double>(TClock::now() - start).count() >= seconds) break;
    }
    TVertexArrayObject::Unbind();
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    if (!Complete()) return false;
    fPlan.reset();
    fOwned.reset();
    return true;
}

void TGpuScene::UploadFaces(size_t face, const TTriangleBatch& b) {
    TFaceDraw& d = fFaces[face];
    d.Vertices = UploadVertices(d.OneColour, b.Vertices);
    std::vector<uint32_t> strip = TriangleStrip(b.Indices);
    const bool isStrip = StripPays(strip.size(), b.Indices.size());
    if (!isStrip) std::vector<uint32_t>().swap(strip);
    const std::vector<uint32_t>& indices = isStrip ? strip : b.Indices;
    d.Mode = isStrip ? GL_TRIANGLE_STRIP : GL_TRIANGLES;
    d.FullIndices = int64_t(indices.size());
    if (b.Vertices.size() <= kFaceBatchVertices) {
        const std::vector<uint16_t> narrow(indices.begin(), indices.end());
        d.Indices = MakeBuffer(GL_ELEMENT_ARRAY_BUFFER, narrow);
        d.IndexType = GL_UNSIGNED_SHORT;
    } else {
        d.Indices = MakeBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
        d.IndexType = GL_UNSIGNED_INT;
    }
    d.Tex = MakeBuffer(GL_ARRAY_BUFFER, b.Tex);
    if (!fPlan->FaceLines) return;
    const int32_t stride = d.OneColour ? sizeof(TSceneVertex::Pos) : sizeof(TSceneVertex);
    for (const TFaceLines& f : fPlan->FaceLines->Take(b))
        fPlan->LineDraws[f.Line].push_back({d.Vertices, stride, MakeBuffer(GL_ELEMENT_ARRAY_BUFFER, f.Pairs),
                                            MakeBuffer(GL_ELEMENT_ARRAY_BUFFER, f.Strips), int64_t(f.Pairs.size()),
                                            int64_t(f.Strips.size())});
}

void TGpuScene::UploadFullLines(TGpuSegments& lines, size_t i, const TLineBatch& b) {
    if (!fPlan->FaceLines) {
        lines.UploadFull(b);
        return;
    }
    lines.UploadFull(b, std::move(fPlan->LineDraws[i]), fPlan->FaceLines->Taken(i));
}

void TGpuScene::UploadCoarseFaces(size_t face, const TTriangleBatch& b) {
    const TCoarseCopy copy = CoarseTriangles(b, fPlan->FaceCuts, fPlan->Counters);
    TFaceDraw& d = fFaces[face];
    d.CoarseVertices = UploadVertices(d.OneColour, copy.Vertices);
    d.CoarseIndices = MakeBuffer(GL_ELEMENT_ARRAY_BUFFER, copy.Indices);
    d.CoarseTex = MakeBuffer(GL_ARRAY_BUFFER, copy.Tex);
    for (int level = 0; level < kCoarseLevels; ++level)
        d.Coarse[level] = {copy.Levels[size_t(level)].First, copy.Levels[size_t(level)].Count};
}

void TGpuScene::UploadCoarseLines(const TLineBatch& b) {
    const TCoarseLines copy = CoarseLines(b, fPlan->LineLevels);
    fLines.push_back(std::make_unique<TGpuSegments>(b, &copy, false));
}

void TGpuScene::UploadTextures(const TCompiledScene& scene) {
    GLint oldAlignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &oldAlignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    fTextures.resize(scene.Textures.size());
    if (!fTextures.empty()) glGenTextures(GLsizei(fTextures.size()), fTextures.data());
    for (size_t i = 0; i < fTextures.size(); ++i) {
        const TSceneTexture& t = scene.Textures[i];
        glBindTexture(GL_TEXTURE_2D, fTextures[i]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GLint(t.MinFilter));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GLint(t.MagFilter));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, Wrap(t.WrapS));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, Wrap(t.WrapT));
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, t.Image->Width, t.Image->Height, 0, GL_RGB, GL_UNSIGNED_BYTE,
                     t.Image->Rgb.data());
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, oldAlignment);
}

TGpuScene::~TGpuScene() {
    for (const TFaceDraw& d : fFaces)
        for (GLuint b : {d.Vertices, d.Indices, d.Tex, d.CoarseVertices, d.CoarseIndices, d.CoarseTex})
            if (b) glDeleteBuffers(1, &b);
    if (!fTextures.empty()) glDeleteTextures(GLsizei(fTextures.size()), fTextures.data());
}

void TGpuScene::DrawFaces(const TSceneFrame& frame, int level, TSpanWalk& walk) const {
    // A kind within its budget draws in full in a coarse frame too.
    const bool coarse = level >= 0 && fCoarse[int(TKind::Triangles)][level];
    for (const TFaceDraw& d : fFaces) {
        const TRange& r = coarse ? d.Coarse[level] : d.Full;
        if (!walk.Take(r.Count)) continue;
        const uint32_t vertices = coarse ? d.CoarseVertices : d.Vertices;
        if (r.Count == 0 || !vertices || !BoxMayShow(d.Box, frame.View.TileMVP)) continue;
        const TTriangleState& s = d.State;
        if (s.CullEnabled) {
            glEnable(GL_CULL_FACE);
            glCullFace(s.CullFace);
        } else {
            glDisable(GL_CULL_FACE);
        }
        const uint32_t tex = coarse ? d.CoarseTex : d.Tex;
        const bool textured = s.Texture >= 0 && size_t(s.Texture) < fTextures.size() && tex != 0;
        frame.Faces->Use(textured ? TFaceLook::Textured : frame.Shaded ? TFaceLook::Shaded : TFaceLook::Flat,
                         frame.View.TileMVP, frame.ModelView, s.TexEnv);
        IdentityRows();
        glBindBuffer(GL_ARRAY_BUFFER, vertices);
        if (d.OneColour)
            PointPositions(0, d.Color);
        else
            PointSceneVertices(0);
        if (textured) {
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, fTextures[size_t(s.Texture)]);
            glBindBuffer(GL_ARRAY_BUFFER, tex);
            PointAttribute(kTexCoord, 2, GL_FLOAT, false, sizeof(TTexCoord), 0);
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, coarse ? d.CoarseIndices : d.Indices);
        const GLenum type = coarse ? GL_UNSIGNED_INT : d.IndexType;
        const int64_t bytes = type == GL_UNSIGNED_SHORT ? sizeof(uint16_t) : sizeof(uint32_t);
        glDrawElements(coarse ? GL_TRIANGLES : d.Mode, GLsizei(coarse ? r.Count : d.FullIndices), type,
                       reinterpret_cast<const void*>(r.First * bytes));
        frame.BatchDrawn();
        if (textured) {
            glBindTexture(GL_TEXTURE_2D, 0);
            ConstantAttribute(kTexCoord, 0, 0);
        }
    }
    glDisable(GL_CULL_FACE);
}

int TGpuScene::DrawableLevel(TSceneDetail detail) const {
    const int wanted = int(detail) - 1;
    if (Complete()) return wanted;
    // Until the full batches are up, a level must draw every kind that has
    // copies from its copy; the coarsest leaves something of each out.
    for (int level = std::max(wanted, 0); level < kCoarseLevels; ++level)
        if ((!fCopies[int(TKind::Triangles)] || fCoarse[int(TKind::Triangles)][level]) &&
            (!fCopies[int(TKind::Lines)] || fCoarse[int(TKind::Lines)][level]))
            return level;
    return kCoarseLevels - 1;
}

TGpuScene::TLevels TGpuScene::LevelsFor(TSceneDetail detail) const {
    TLevels l;
    l.Faces = DrawableLevel(detail);
    // Instances come after the batches of their kind; a coarse frame keeps
    // the large ones when the faces are over their budget.
    l.Shapes = l.Faces >= 0 && fCoarse[int(TKind::Triangles)][l.Faces] ? l.Faces : -1;
    l.Lines = l.Faces >= 0 && fCoarse[int(TKind::Lines)][l.Faces] ? l.Faces : -1;
    return l;
}

int64_t TGpuScene::Weight(TSceneDetail detail) const {
    if (!CanDraw()) return 0;
    const TLevels l = LevelsFor(detail);
    const bool coarse = l.Faces >= 0 && fCoarse[int(TKind::Triangles)][l.Faces];
    int64_t weight = 0;
    for (const TFaceDraw& d : fFaces) weight += TSpanWalk::Weigh((coarse ? d.Coarse[l.Faces] : d.Full).Count);
    for (const auto& lines : fLines) weight += TSpanWalk::Weigh(lines->Weight(l.Lines));
    for (const auto& points : fPoints) weight += TSpanWalk::Weigh(points->Weight(-1));
    if (fShapes)
        for (TKind kind : {TKind::Triangles, TKind::Lines, TKind::Points}) weight += fShapes->Weight(kind, l.Shapes);
    return weight + TSpanWalk::Weigh(0);  // the texts
}

void TGpuScene::Draw(const TSceneFrame& frame, TSceneDetail detail, const TDrawSpan& span) const {
    if (!CanDraw()) return;
    const TLevels l = LevelsFor(detail);
    TSpanWalk walk(span);
    const auto shapes = [&](TKind kind) {
        if (!fShapes) return;
        fShapes->Draw(kind, l.Shapes, frame, span, walk.At());
        walk.Skip(fShapes->Weight(kind, l.Shapes));
    };
    fArray.Bind();
    DrawFaces(frame, l.Faces, walk);
    shapes(TKind::Triangles);
    // Quads of wide lines are neither culled nor pushed back as faces are,
    // so that outlines lie on their fills.
    glDisable(GL_POLYGON_OFFSET_FILL);
    for (const auto& lines : fLines)
        if (walk.Take(lines->Weight(l.Lines))) {
            lines->Draw(frame, l.Lines);
            frame.BatchDrawn();
        }
    shapes(TKind::Lines);
    for (const auto& points : fPoints)
        if (walk.Take(points->Weight(-1))) {
            points->Draw(frame, -1);
            frame.BatchDrawn();
        }
    shapes(TKind::Points);
    glEnable(GL_POLYGON_OFFSET_FILL);
    TVertexArrayObject::Unbind();
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glUseProgram(0);
    if (walk.Take(0) && fTexts) fTexts->Draw(frame.View);
}

}  // namespace tk3d
