/*
 * Builds the GPU draws of shapes that are placed many times in a scene. The constructor puts every
 * shape's triangles, line and point quads and plain vertices into three shared buffers, and
 * repeats each shape's draws once per instance form (level or full) that the shape has. Instances
 * are then sized (SizeInstances), cut into coarse levels (Cut, then UploadCoarse once all cuts are
 * done) and uploaded in full slice by slice (UploadFull). They go into GPU buffers, or stay on the
 * CPU when instancing is off. Drawing walks the draws of one kind in order, each instance weighing
 * its element count as in Weight, and issues instanced calls per slice, split into smaller calls
 * on a paced GL.
 */
#include "GpuShapes.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>

#include "SceneFrame.h"
#include "VertexLayout.h"
#include "obj3d/LineStrips.h"

namespace tk3d {

namespace {

// Places each of the shape's extremes with the instance's three rows of four and takes the largest
// side of their bounding box. A shape without extremes falls in size class 0. For example, placed
// extremes spanning 2 by 0.5 by 0.1 give SizeClassOf(2).
TSizeClass PlacedSize(const TSceneShape& shape, const TShapeInstance& at) {
    if (shape.Extremes.empty()) return 0;
    float lo[3], hi[3];
    for (size_t k = 0; k < shape.Extremes.size(); ++k) {
        const TDPoint& e = shape.Extremes[k];
        const double p[3] = {e.X, e.Y, e.Z};
        for (int r = 0; r < 3; ++r) {
            const float v = float(at.Row[r][0] * p[0] + at.Row[r][1] * p[1] + at.Row[r][2] * p[2] + at.Row[r][3]);
            // The first extreme seeds both bounds, so no sentinel values are needed.
            lo[r] = k == 0 ? v : std::min(lo[r], v);
            hi[r] = k == 0 ? v : std::max(hi[r], v);
        }
    }
    return SizeClassOf(std::max({hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]}));
}

// A corner of a segment's (or point's) quad spelled out: a shape's quads
// are drawn per vertex, so that the instance rows can advance per
// instance. Shapes are small; their instances are many.
struct TQuadCorner {
    float Start[3];
    uint8_t StartColor[4];
    float End[3];
    uint8_t EndColor[4];
    // Ends of the segments before and after this one in the same batch, NaN where there is none:
    // for every point and at a batch's first and last segment.
    float PreviousStart[3], PreviousEnd[3], NextStart[3], NextEnd[3];
    // Positions from the batch's Faces, one per segment or two per point; they are left zero when
    // the batch has too few.
    float Face[3], Face2[3];
};

void Copy(float (&to)[3], const float* from) { std::memcpy(to, from, sizeof to); }

// Points the line program's attributes at the bound corner buffer. The offsets follow
// TQuadCorner's layout, so a field added there needs its attribute here.
void PointQuadCorners() {
    constexpr int32_t kStride = sizeof(TQuadCorner);
    PointAttribute(kPosition, 3, GL_FLOAT, false, kStride, offsetof(TQuadCorner, Start));
    PointAttribute(kColor, 4, GL_UNSIGNED_BYTE, true, kStride, offsetof(TQuadCorner, StartColor));
    PointAttribute(kEnd, 3, GL_FLOAT, false, kStride, offsetof(TQuadCorner, End));
    PointAttribute(kEndColor, 4, GL_UNSIGNED_BYTE, true, kStride, offsetof(TQuadCorner, EndColor));
    PointAttribute(kPreviousStart, 3, GL_FLOAT, false, kStride, offsetof(TQuadCorner, PreviousStart));
    PointAttribute(kPreviousEnd, 3, GL_FLOAT, false, kStride, offsetof(TQuadCorner, PreviousEnd));
    PointAttribute(kNextStart, 3, GL_FLOAT, false, kStride, offsetof(TQuadCorner, NextStart));
    PointAttribute(kNextEnd, 3, GL_FLOAT, false, kStride, offsetof(TQuadCorner, NextEnd));
    PointAttribute(kFaceCorner, 3, GL_FLOAT, false, kStride, offsetof(TQuadCorner, Face));
    PointAttribute(kFaceCorner2, 3, GL_FLOAT, false, kStride, offsetof(TQuadCorner, Face2));
}

// Adds the quads of a batch's segments (or points), four corners and six
// indices each; returns the range of their indices.
// Thin ones (GL's own lines and points) take two corners a segment and one
// a point, drawn as arrays; returns the range of their corners then.
template <class TBatch>
std::pair<int64_t, int64_t> AddQuads(const TBatch& b, bool points, bool thin, std::vector<TQuadCorner>& corners,
                                     std::vector<uint32_t>& indices) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    static const float kNone[3] = {kNaN, kNaN, kNaN};
    // Segments take two vertices each and points one; an odd last vertex of a segment batch drops
    // out of the division.
    const size_t step = points ? 1 : 2, count = b.Vertices.size() / step;
    // Faces are used only when there are enough for every segment (one each) or every point (two
    // each).
    const bool faces = b.Faces.size() >= count * (points ? 2 : 1);
    const int64_t first = thin ? int64_t(corners.size()) : int64_t(indices.size());
    for (size_t s = 0; s < count; ++s) {
        const TSceneVertex& a = b.Vertices[s * step];
        const TSceneVertex& e = b.Vertices[s * step + step - 1];
        TQuadCorner q{};
        Copy(q.Start, a.Pos);
        std::memcpy(q.StartColor, a.Color, 4);
        Copy(q.End, e.Pos);
        std::memcpy(q.EndColor, e.Color, 4);
        const bool before = !points && s > 0, after = !points && s + 1 < count;
        Copy(q.PreviousStart, before ? b.Vertices[2 * s - 2].Pos : kNone);
        Copy(q.PreviousEnd, before ? b.Vertices[2 * s - 1].Pos : kNone);
        Copy(q.NextStart, after ? b.Vertices[2 * s + 2].Pos : kNone);
        Copy(q.NextEnd, after ? b.Vertices[2 * s + 3].Pos : kNone);
        if (faces) {
            Copy(q.Face, b.Faces[points ? 2 * s : s].Pos);
            if (points) Copy(q.Face2, b.Faces[2 * s + 1].Pos);
        }
        // Corner numbers index the shared corner buffer, so the indices are absolute within it.
        const uint32_t base = uint32_t(corners.size());
        if (thin) {
            // A thin quad keeps one copy of the corner per vertex that GL's own line or point
            // needs, and adds no indices.
            for (size_t k = 0; k < step; ++k) corners.push_back(q);
            continue;
        }
        for (int k = 0; k < 4; ++k) corners.push_back(q);
        // Two triangles over the four copies of the corner; for example, base 8 gives 8, 9, 10,
        // 10, 9, 11.
        for (uint32_t k : {0u, 1u, 2u, 2u, 1u, 3u}) indices.push_back(base + k);
    }
    return {first, (thin ? int64_t(corners.size()) : int64_t(indices.size())) - first};
}

TInstanceForm FormOf(const TShapeInstance& at) { return at.IsLevel() ? TInstanceForm::Level : TInstanceForm::Full; }

// The most elements (indices or vertices) of a paced call: those of a
// batch of faces that fills its 16-bit indices with triangles of their own.
constexpr int64_t kPacedElements = 3 * int64_t(kFaceBatchVertices);

}  // namespace

// Fills sizes[i] for instances first to first + count - 1, and adds the shape's triangle corners
// to the histogram at each instance's size class. For example, a shape of 12 triangles adds 36 per
// instance. A shape without triangles still has its instances sized but adds nothing.
void TGpuShapes::SizeInstances(const TSceneShape& shape, size_t first, size_t count, TSizeClass* sizes,
                               TSizeHistogram& faces) {
    const int64_t corners = 3 * shape.TriangleCount();
    for (size_t i = 0; i < count; ++i) {
        sizes[i] = PlacedSize(shape, shape.Instances[first + i]);
        if (corners > 0) faces[sizes[i]] += corners;
    }
}

TGpuShapes::TGpuShapes(const std::vector<TSceneShape>& shapes, const TFaceCuts& cuts, bool instancing)
    : fOneByOne(!instancing), fCuts(cuts) {
    std::vector<TSceneVertex> vertices;
    std::vector<TQuadCorner> corners;
    std::vector<uint32_t> indices;
    auto addVertices = [&](const std::vector<TSceneVertex>& v) {
        const int64_t first = int64_t(vertices.size());
        vertices.insert(vertices.end(), v.begin(), v.end());
        return first;
    };
    // Thin lines and points of every side are GL's own; one-sided outlines
    // and wide ones go through the line program.
    // Lines come as their segments, two vertices each.
    auto addLines = [&](const auto& b, uint32_t sides, bool points, float pixels, uint32_t k) {
        if (b.Vertices.empty()) return;
        TShapeDraw d{points ? TBatchKind::Points : TBatchKind::Lines, {}, {}, false, {}, k};
        // Two-sided lines keep Sides 0; with one pixel this lets them be drawn as GL's own lines.
        d.Look = {pixels, sides == GL::FRONT_AND_BACK ? 0 : sides, points};
        d.Look.Thin = d.Look.Pixels == 1;
        // Quads are needed for width or for one-sided drawing; only one-pixel, two-sided batches
        // go in as plain vertices.
        d.Quads = !d.Look.Thin || d.Look.Sides != 0;
        if (d.Quads) {
            const auto [first, count] = AddQuads(b, points, d.Look.Thin, corners, indices);
            d.Elements = {first, count};
        } else {
            d.Elements = {addVertices(b.Vertices), int64_t(b.Vertices.size())};
        }
        fDraws.push_back(d);
    };
    // A level cuts instances only where its MinSize is non-zero. Otherwise its coarse ranges are
    // the full ones, and it draws from the full lists.
    for (int level = 0; level < kCoarseLevels; ++level) fCutting[level] = cuts[size_t(level)].MinSize != 0;
    int64_t listed[2] = {};  // per form
    for (uint32_t k = 0; k < shapes.size(); ++k) {
        const TSceneShape& s = shapes[k];
        const size_t shapeDraws = fDraws.size();
        for (const TTriangleBatch& b : s.Triangles) {
            if (b.Indices.empty()) continue;
            TShapeDraw d{TBatchKind::Triangles, b.State, {}, false, {}, k};
            const int64_t base = addVertices(b.Vertices);
            d.Elements = {int64_t(indices.size()), int64_t(b.Indices.size())};
            // Indices are rebased onto the shared vertex buffer, since each batch's own indices
            // start at 0.
            for (uint32_t i : b.Indices) indices.push_back(uint32_t(base) + i);
            fDraws.push_back(d);
        }
        for (const TLineBatch& b : s.Lines) {
            TLineSegments segments = SegmentsOf(b);
            addLines(segments, b.Sides, false, LinePixels(b.Width), k);
        }
        for (const TPointBatch& b : s.Points) addLines(b, b.Sides, true, PointPixels(b.Size), k);
        // A group per form the shape's instances take, drawn by the
        // shape's draws: its level instances, then the others.
        const std::vector<TShapeDraw> draws(fDraws.begin() + std::ptrdiff_t(shapeDraws), fDraws.end());
        // The shape's draws are taken back out and re-added once per form group below, so a shape
        // with no instances keeps none.
        fDraws.resize(shapeDraws);
        const int64_t levelForm = std::count_if(s.Instances.begin(), s.Instances.end(),
                                                [](const TShapeInstance& at) { return at.IsLevel(); });
        for (const TInstanceForm form : {TInstanceForm::Level, TInstanceForm::Full}) {
            const int64_t count = form == TInstanceForm::Level ? levelForm : int64_t(s.Instances.size()) - levelForm;
            // fGroupOf[form][k] is the shape's group for that form, or -1 when no instance has
            // that form; Cut and UploadFull find groups through it.
            fGroupOf[int(form)].push_back(count > 0 ? int32_t(fForms.size()) : -1);
            if (count == 0) continue;
            for (TShapeDraw d : draws) {
                d.Group = uint32_t(fForms.size());
                fDraws.push_back(d);
            }
            fForms.push_back(form);
            // Each form's groups take consecutive ranges of that form's list, in shape order. For
            // example, a first shape with 3 level and 5 other instances gets {0, 3} and {0, 5},
            // and the next shape's level group starts at 3.
            fFull.push_back({listed[int(form)], count});
            listed[int(form)] += count;
            // A cutting level starts with empty ranges that Cut fills.
            for (int l = 0; l < kCoarseLevels; ++l) fCoarse[l].push_back(fCutting[l] ? TRange{} : fFull.back());
        }
    }
    // Per group, how many instances are already up in full; UploadFull places each new slice after
    // them.
    fUploaded.resize(fForms.size());
    fVertices = MakeBuffer(GL_ARRAY_BUFFER, vertices);
    fCorners = MakeBuffer(GL_ARRAY_BUFFER, corners);
    fIndices = MakeBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
    // Drawing one by one reads the instances from the CPU, so the full lists are sized now and
    // filled in place by UploadFull.
    if (fOneByOne)
        for (int form = 0; form < 2; ++form) fFullLists[form].Cpu.resize(size_t(listed[form]));
}

// For each cutting level, keeps the instances whose size class the level's cut accepts, counting
// against that level's counters. When first is 0, the shape's groups start a new range at the end
// of the kept list. A shape's slices must therefore be cut one after another from its start for
// its range to stay contiguous. Kept instances stay on the CPU until UploadCoarse.
void TGpuShapes::Cut(const TSceneShape& shape, uint32_t k, size_t first, size_t count, const TSizeClass* sizes,
                     TCutCounters& counters) {
    for (int level = 0; level < kCoarseLevels; ++level) {
        if (!fCutting[level]) continue;
        if (first == 0)
            for (int form = 0; form < 2; ++form)
                if (const int32_t g = fGroupOf[form][k]; g >= 0)
                    fCoarse[level][size_t(g)] = {int64_t(fKept[level][size_t(form)].size()), 0};
        for (size_t i = 0; i < count; ++i) {
            if (!fCuts[size_t(level)].Keeps(sizes[i], counters[size_t(level)])) continue;
            const TShapeInstance& at = shape.Instances[first + i];
            const int form = int(FormOf(at));
            fKept[level][size_t(form)].push_back(at);
            ++fCoarse[level][size_t(fGroupOf[form][k])].Count;
        }
    }
}

// Joins each form's kept lists of all cutting levels into one list, level after level, and shifts
// each group's First by what earlier levels put before it. For example, if level 0 kept 10
// instances of a form, level 1's ranges for it move up by 10. The kept lists are emptied here, so
// every Cut comes first. Unless instances are drawn one by one, the list goes up as a single slice
// and its CPU copy is freed.
void TGpuShapes::UploadCoarse() {
    for (int form = 0; form < 2; ++form) {
        std::vector<TShapeInstance>& all = fCoarseLists[form].Cpu;
        for (int level = 0; level < kCoarseLevels; ++level) {
            if (!fCutting[level]) continue;
            std::vector<TShapeInstance>& kept = fKept[level][size_t(form)];
            for (size_t g = 0; g < fForms.size(); ++g)
                if (int(fForms[g]) == form) fCoarse[level][g].First += int64_t(all.size());
            all.insert(all.end(), kept.begin(), kept.end());
            std::vector<TShapeInstance>().swap(kept);
        }
        if (fOneByOne || all.empty()) continue;
        const uint32_t buffer =
            TInstanceForm(form) == TInstanceForm::Level ? MakeLevelInstanceBuffer(all) : MakeBuffer(GL_ARRAY_BUFFER, all);
        fCoarseLists[form].Slices.push_back({0, int64_t(all.size()), buffer});
        std::vector<TShapeInstance>().swap(all);
    }
}

// Places a slice of a shape's instances in its groups' full ranges, after what earlier slices put
// there, so a shape's slices must come in order. Each form gets a buffer and a slice of its own.
// DrawOne's binary search needs the slices in increasing First, which holds when shapes are
// uploaded in index order, since their ranges ascend with the index.
void TGpuShapes::UploadFull(const TSceneShape& shape, uint32_t k, size_t first, size_t count) {
    std::vector<TShapeInstance> byForm[2];
    for (size_t i = first; i < first + count; ++i) byForm[int(FormOf(shape.Instances[i]))].push_back(shape.Instances[i]);
    for (int form = 0; form < 2; ++form) {
        const std::vector<TShapeInstance>& slice = byForm[form];
        if (slice.empty()) continue;
        const size_t g = size_t(fGroupOf[form][k]);
        const int64_t at = fFull[g].First + fUploaded[g];
        fUploaded[g] += int64_t(slice.size());
        TInstanceList& list = fFullLists[form];
        if (fOneByOne) {
            std::copy(slice.begin(), slice.end(), list.Cpu.begin() + at);
            continue;
        }
        const uint32_t buffer = TInstanceForm(form) == TInstanceForm::Level ? MakeLevelInstanceBuffer(slice)
                                                                            : MakeBuffer(GL_ARRAY_BUFFER, slice);
        list.Slices.push_back({at, int64_t(slice.size()), buffer});
    }
}

TGpuShapes::~TGpuShapes() {
    // Buffers that were never made are 0 and are skipped.
    for (GLuint b : {fVertices, fCorners, fIndices})
        if (b) glDeleteBuffers(1, &b);
    for (int form = 0; form < 2; ++form)
        for (const TInstanceList* list : {&fFullLists[form], &fCoarseLists[form]})
            for (const TSliceBuffer& slice : list->Slices) glDeleteBuffers(1, &slice.Buffer);
}

// Any level outside 0 to kCoarseLevels - 1, such as -1, selects the full ranges.
const std::vector<TGpuShapes::TRange>& TGpuShapes::Instances(int coarseLevel) const {
    return coarseLevel >= 0 && coarseLevel < kCoarseLevels ? fCoarse[coarseLevel] : fFull;
}

const TGpuShapes::TInstanceList& TGpuShapes::ListOf(int coarseLevel, TInstanceForm form) const {
    // A level that does not cut keeps the full ranges (see the constructor), so it reads the full
    // lists too.
    const bool cut = coarseLevel >= 0 && coarseLevel < kCoarseLevels && fCutting[coarseLevel];
    return (cut ? fCoarseLists : fFullLists)[int(form)];
}

// Each instance of a draw weighs its element count, at least 1; for example, a 36-index triangle
// draw with 100 instances weighs 3600. Draw walks the draws in the same order, so the weights
// match.
int64_t TGpuShapes::Weight(TBatchKind kind, int coarseLevel) const {
    const std::vector<TRange>& ranges = Instances(coarseLevel);
    int64_t weight = 0;
    for (const TShapeDraw& d : fDraws)
        if (d.Kind == kind) weight += ranges[d.Group].Count * std::max<int64_t>(d.Elements.Count, 1);
    return weight;
}

void TGpuShapes::Draw(TBatchKind kind, int coarseLevel, const TSceneFrame& frame, const TDrawSpan& span,
                      int64_t at) const {
    // `at` is the weight of what was drawn before this kind. Each draw advances it by its whole
    // weight, even when none of the draw falls in the span.
    const std::vector<TRange>& ranges = Instances(coarseLevel);
    // The first instance whose weight starts at or after a point of the span.
    const auto firstFrom = [](int64_t point, int64_t start, int64_t each) {
        // Rounds up; for example, start 1000, each 36 and point 1100 give 3, the first instance
        // whose weight starts at or after 1100 (at 1108).
        if (point <= start) return int64_t(0);
        const int64_t d = point - start;
        return d / each + (d % each != 0);
    };
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, fIndices);
    for (const TShapeDraw& d : fDraws) {
        if (d.Kind != kind) continue;
        const TRange& all = ranges[d.Group];
        const int64_t each = std::max<int64_t>(d.Elements.Count, 1), start = at;
        at += all.Count * each;
        const int64_t first = std::min(firstFrom(span.From, start, each), all.Count);
        // Continuing the example, To 1500 gives 14, so instances 3 to 13 are drawn; instance 14
        // would start at 1504.
        const int64_t end = std::min(firstFrom(span.To, start, each), all.Count);
        const TRange instances{all.First + first, end - first};
        if (instances.Count <= 0) continue;
        const TTextViewport& view = frame.View;
        if (d.Quads) {
            frame.Lines->Use(d.Look, view.TileMVP, view.Width, view.Height);
            glBindBuffer(GL_ARRAY_BUFFER, fCorners);
            PointQuadCorners();
        } else {
            // Culling is enabled per draw and disabled after each one, so one draw's face state
            // does not carry over to the next.
            if (kind == TBatchKind::Triangles && d.State.CullEnabled) {
                glEnable(GL_CULL_FACE);
                glCullFace(d.State.CullFace);
            }
            const bool shaded = frame.Shaded && kind == TBatchKind::Triangles;
            frame.Faces->Use(shaded ? TFaceLook::Shaded : TFaceLook::Flat, view.TileMVP, frame.ModelView, 0,
                             kind != TBatchKind::Triangles);
            glBindBuffer(GL_ARRAY_BUFFER, fVertices);
            PointSceneVertices(0);
        }
        DrawOne(d, ListOf(coarseLevel, fForms[d.Group]), instances, frame);
        frame.BatchDrawn();
        glDisable(GL_CULL_FACE);
        TVertexArrayObject::DisableArrays();
    }
}

void TGpuShapes::DrawOne(const TShapeDraw& d, const TInstanceList& list, const TRange& instances,
                         const TSceneFrame& frame) const {
    // Wide quads and triangles are drawn through indices; thin quads and plain lines and points
    // are drawn as arrays.
    const bool elements = (d.Quads && !d.Look.Thin) || d.Kind == TBatchKind::Triangles;
    const GLenum mode = elements ? GL_TRIANGLES : d.Kind == TBatchKind::Lines ? GL_LINES : GL_POINTS;
    auto draw = [&](GLsizei count) {
        if (elements)
            glDrawElementsInstanced(mode, GLsizei(d.Elements.Count), GL_UNSIGNED_INT,
                                    reinterpret_cast<const void*>(d.Elements.First * int64_t(sizeof(uint32_t))),
                                    count);
        else
            glDrawArraysInstanced(mode, GLint(d.Elements.First), GLsizei(d.Elements.Count), count);
    };
    const TInstanceForm form = fForms[d.Group];
    if (!fOneByOne) {
        // Calls for the part in each slice, on a paced GL no more of them
        // at once than the elements of a large batch, so that the
        // rasteriser is not handed all of a layout's ties in one call.
        const int64_t end = instances.First + instances.Count;
        // On a paced GL, a call takes at most kPacedElements divided by the draw's element count
        // in instances, and at least one. For example, a 6-index quad gets kPacedElements / 6
        // instances per call.
        const int64_t most = frame.Paced() ? std::max<int64_t>(kPacedElements / std::max<int64_t>(d.Elements.Count, 1), 1)
                                           : instances.Count;
        // Finds the first slice that ends after instances.First.
        auto slice = std::upper_bound(list.Slices.begin(), list.Slices.end(), instances.First,
                                      [](int64_t at, const TSliceBuffer& s) { return at < s.First + s.Count; });
        bool first = true;
        for (; slice != list.Slices.end() && slice->First < end; ++slice) {
            glBindBuffer(GL_ARRAY_BUFFER, slice->Buffer);
            const int64_t to = std::min(end, slice->First + slice->Count);
            for (int64_t from = std::max(instances.First, slice->First); from < to; from += most) {
                // Draw counts the first call; each further call is reported here, so the frame's
                // batch count covers every call.
                if (!first) frame.BatchDrawn();
                first = false;
                // The instance rows start at the instance's offset within the slice's own buffer.
                PointInstanceRows(from - slice->First, form);
                draw(GLsizei(std::min(most, to - from)));
            }
        }
        return;
    }
    // Without instancing, each instance's rows are set as constants from the CPU list and drawn as
    // a single instance.
    for (int64_t i = instances.First; i < instances.First + instances.Count; ++i) {
        ConstantRows(list.Cpu[size_t(i)]);
        draw(1);
    }
}

}  // namespace tk3d
