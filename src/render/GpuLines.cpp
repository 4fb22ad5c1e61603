/*
 * Puts a scene's line and point batches into GL buffers in one of three forms and draws them. Thin
 * lines become tables with 16-bit indices, wide lines become padded vertex pairs with one instance
 * per segment, and points get one vertex each. For one-sided outlines, segments are cut into runs
 * of kConeRun, and each run carries a cone around its faces' normals. In a parallel view, DrawRuns
 * uses the cone to skip runs that face away and to draw runs that face the view without the
 * per-segment test. Adjacent runs that draw alike are merged into a single call.
 */
#include "GpuLines.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <vector>

#include "StripRestart.h"
#include "VertexLayout.h"
#include "obj3d/GL.h"
#include "obj3d/LineStrips.h"
#include "obj3d/LineTables.h"

namespace tk3d {

namespace {

// The vertices with `before` and `after` more around them whose positions
// equal nothing (not even themselves), so that the first and the last
// segment of wide lines join no neighbour.
GLuint PaddedVertices(const std::vector<TSceneVertex>& v, size_t before, size_t after) {
    // An empty batch gets no buffer. DrawRun returns early for a zero Vertices name.
    if (v.empty()) return 0;
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    // One pad vector, sized for the larger side, fills both ends. NaN positions never compare
    // equal, so no neighbour matches them.
    const std::vector<TSceneVertex> pad(std::max(before, after), TSceneVertex{{kNaN, kNaN, kNaN}, {}});
    const GLsizeiptr bytes = GLsizeiptr(v.size() * sizeof(TSceneVertex));
    const GLsizeiptr head = GLsizeiptr(before * sizeof(TSceneVertex)), tail = GLsizeiptr(after * sizeof(TSceneVertex));
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // The whole buffer is allocated first and then filled in three pieces. For example, before =
    // after = 2 and 10 vertices give 14 vertices of storage.
    glBufferData(GL_ARRAY_BUFFER, head + bytes + tail, nullptr, GL_STATIC_DRAW);
    if (head > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, head, pad.data());
    glBufferSubData(GL_ARRAY_BUFFER, head, bytes, v.data());
    if (tail > 0) glBufferSubData(GL_ARRAY_BUFFER, head + bytes, tail, pad.data());
    return buffer;
}

// The positions alone.
std::vector<float> Positions(const std::vector<TSceneVertex>& v) {
    std::vector<float> positions;
    positions.reserve(3 * v.size());
    // Three floats per vertex, with the colour dropped.
    for (const TSceneVertex& x : v) positions.insert(positions.end(), x.Pos, x.Pos + 3);
    return positions;
}

// A window's table as a texture of four 32-bit words a texel, its
// position's bits and its colour's bytes, kLineTableWidth texels a row.
GLuint TableTexture(const TSceneVertex* v, int64_t n) {
    static_assert(sizeof(TSceneVertex) == 4 * sizeof(uint32_t));
    // Rounds up to whole rows: n = kLineTableWidth + 1 gives 2 rows. The unused texels of the last
    // row stay zero.
    const int64_t rows = (n + kLineTableWidth - 1) / kLineTableWidth;
    std::vector<uint32_t> texels(size_t(4 * rows * kLineTableWidth));
    // The static_assert makes one vertex exactly one RGBA32UI texel, so the bytes can be copied as
    // they are.
    std::memcpy(texels.data(), v, size_t(n) * sizeof(TSceneVertex));
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glActiveTexture(GL_TEXTURE0 + kLineTableUnit);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Integer textures are complete only unfiltered.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32UI, GLsizei(kLineTableWidth), GLsizei(rows), 0, GL_RGBA_INTEGER,
                 GL_UNSIGNED_INT, texels.data());
    // Restores unit 0, which the draw code expects to be active.
    glActiveTexture(GL_TEXTURE0);
    return texture;
}

// Segments of one side's outlines a cone of their faces spans: short
// enough that a run's faces turn alike, long enough that a frame weighs
// few runs.
constexpr int64_t kConeRun = 1024;

// The unit normal of the face a segment outlines, or zero for a face of no
// area.
std::array<double, 3> FaceNormal(const float* a, const float* b, const float* c) {
    const double u[3] = {double(b[0]) - a[0], double(b[1]) - a[1], double(b[2]) - a[2]};
    const double v[3] = {double(c[0]) - a[0], double(c[1]) - a[1], double(c[2]) - a[2]};
    std::array<double, 3> n = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    // !(length > 0) catches both zero and NaN, and isfinite catches infinity. The zero vector that
    // results adds nothing to a cone's sum, and ConeOf skips it when it takes the spread.
    if (!(length > 0) || !std::isfinite(length)) return {};
    for (double& x : n) x /= length;
    return n;
}

}  // namespace

TGpuSegments::TNormalCone TGpuSegments::ConeOf(const std::vector<std::array<double, 3>>& normals) {
    TNormalCone cone;
    std::array<double, 3> sum{};
    for (const auto& n : normals)
        for (int k = 0; k < 3; ++k) sum[size_t(k)] += n[size_t(k)];
    const double length = std::sqrt(sum[0] * sum[0] + sum[1] * sum[1] + sum[2] * sum[2]);
    // If the normals cancel out (for example (0,0,1) and (0,0,-1)) or all are zero, the cone stays
    // invalid, and SeenSides then answers both sides.
    if (!(length > 0) || !std::isfinite(length)) return cone;
    for (int k = 0; k < 3; ++k) cone.Axis[size_t(k)] = sum[size_t(k)] / length;
    double minCos = 1;
    for (const auto& n : normals) {
        if (n == std::array<double, 3>{}) continue;
        minCos = std::min(minCos, n[0] * cone.Axis[0] + n[1] * cone.Axis[1] + n[2] * cone.Axis[2]);
    }
    // The half angle is the widest angle between the axis and any nonzero normal. For (0,0,1) and
    // (1,0,0), the axis is (1,0,1)/√2, both cosines are 0.707, and the half angle is 45°.
    cone.HalfAngle = std::acos(std::clamp(minCos, -1.0, 1.0));
    cone.Valid = true;
    return cone;
}

uint32_t TGpuSegments::SeenSides(const TNormalCone& cone, const std::array<double, 4>& eye) {
    constexpr uint32_t kBoth = GL::FRONT_AND_BACK;
    if (!cone.Valid) return kBoth;
    // A parallel view sees every face along one direction; a perspective
    // view sees them from a point, and the cone says nothing then.
    const double length = std::sqrt(eye[0] * eye[0] + eye[1] * eye[1] + eye[2] * eye[2]);
    // A nonzero fourth component, beyond a tolerance relative to the direction's length, is
    // treated as a perspective eye point. A zero direction also falls back to both sides.
    if (!(length > 0) || std::fabs(eye[3]) > 1e-9 * length) return kBoth;
    const double cosine = (eye[0] * cone.Axis[0] + eye[1] * cone.Axis[1] + eye[2] * cone.Axis[2]) / length;
    const double angle = std::acos(std::clamp(cosine, -1.0, 1.0));
    constexpr double kMargin = 1e-3, kRight = std::numbers::pi / 2;
    // When every normal is within a right angle of the eye direction, all faces turn one way. For
    // example, with an angle of 30° and a half angle of 45°, 75° is below 90° minus the margin, so
    // the answer is FRONT. The margin keeps faces seen nearly edge-on under the per-segment test.
    if (angle + cone.HalfAngle < kRight - kMargin) return GL::FRONT;
    if (angle - cone.HalfAngle > kRight + kMargin) return GL::BACK;
    return kBoth;
}

std::vector<TGpuSegments::TRuns> TGpuSegments::UploadIndexed(const TLineBatch& batch, const std::vector<TRun>& parts,
                                                              TBuffers& buffers, const std::vector<bool>& skip) {
    TLineTables tables;
    std::vector<TRuns> runs;
    for (const TRun& part : parts) {
        const size_t from = tables.Windows.size();
        // Add appends this part's windows after those of earlier parts, and `from` marks where
        // this part's windows begin.
        tables.Add(batch, part.First, part.Count, skip);
        TRuns& r = runs.emplace_back();
        for (size_t w = from; w < tables.Windows.size(); ++w) {
            const TLineWindow& window = tables.Windows[w];
            // One-sided outlines index the entries buffer, which is counted from the window's
            // first entry. Other lines index vertices from the window's first vertex.
            const int64_t base = fLook.Sides ? window.FirstEntry : window.FirstVertex;
            // For one-sided lines each run is kConeRun segments, at two indices each. Otherwise
            // each window is a single run, and the max keeps the step positive.
            const int64_t step = fLook.Sides ? 2 * kConeRun : std::max<int64_t>(window.IndexCount, 1);
            for (int64_t k = 0; k < window.IndexCount; k += step) {
                TRun& run = r.emplace_back(
                    TRun{base, window.FirstIndex + k, std::min(step, window.IndexCount - k), {}, int64_t(w)});
                if (!fLook.Sides) continue;
                // A segment's start, end and face corner: the entries from
                // its start's index on, after the one before it.
                const auto at = [&](int64_t entry) {
                    // Maps an entry, counted from the run's base, through Entries to its vertex in
                    // the window's table.
                    return tables.Vertices[size_t(window.FirstVertex + tables.Entries[size_t(base + entry)])].Pos;
                };
                std::vector<std::array<double, 3>> normals;
                // Index pairs give one normal per segment, so j steps by 2.
                for (int64_t j = run.First; j < run.First + run.Count; j += 2) {
                    const int64_t start = tables.Indices[size_t(j)];
                    normals.push_back(FaceNormal(at(start + 1), at(start + 2), at(start + 3)));
                }
                run.Cone = ConeOf(normals);
            }
        }
    }
    // One-sided outlines upload the entries as the vertex stream, and each window's vertices go
    // into their own texture.
    if (fLook.Sides) {
        buffers.Vertices = MakeBuffer(GL_ARRAY_BUFFER, tables.Entries);
        for (const TLineWindow& w : tables.Windows)
            buffers.Tables.push_back(TableTexture(&tables.Vertices[size_t(w.FirstVertex)], w.VertexCount));
    } else {
        // OneColour fills buffers.Color as it tests. When it is set, only positions go up.
        buffers.OneColour = batch.OneColour(buffers.Color);
        buffers.Vertices = buffers.OneColour ? MakeBuffer(GL_ARRAY_BUFFER, Positions(tables.Vertices))
                                             : MakeBuffer(GL_ARRAY_BUFFER, tables.Vertices);
    }
    buffers.Indices = MakeBuffer(GL_ELEMENT_ARRAY_BUFFER, tables.Indices);
    return runs;
}

std::vector<TGpuSegments::TRuns> TGpuSegments::UploadPairs(const TLineBatch& batch, const std::vector<TRun>& parts,
                                                            TBuffers& buffers) {
    // Each part's segments after the last part's, so that a segment's
    // neighbours are those it had in the batch.
    const auto& v = batch.Vertices;
    TLineSegments all;
    std::vector<TRuns> runs;
    for (const TRun& part : parts) {
        // Clamping keeps a part that lies out of range from reading past the vertices. Such a part
        // yields an empty piece and no runs.
        const int64_t first = std::clamp<int64_t>(part.First, 0, int64_t(v.size()));
        const int64_t end = std::clamp<int64_t>(part.First + part.Count, first, int64_t(v.size()));
        const TLineBatch piece{batch.Width, batch.Sides, {v.begin() + first, v.begin() + end}, {}};
        const TLineSegments s = SegmentsOf(piece);
        // Counted in segments, because SegmentsOf emits two vertices per segment.
        const int64_t from = int64_t(all.Vertices.size() / 2), count = int64_t(s.Vertices.size() / 2);
        all.Vertices.insert(all.Vertices.end(), s.Vertices.begin(), s.Vertices.end());
        all.Faces.insert(all.Faces.end(), s.Faces.begin(), s.Faces.end());
        TRuns& r = runs.emplace_back();
        const int64_t step = fLook.Sides ? kConeRun : std::max<int64_t>(count, 1);
        for (int64_t k = from; k < from + count; k += step) {
            // Base is 0, since instances are addressed directly by segment index into the combined
            // buffer.
            r.push_back({0, k, std::min(step, from + count - k), {}});
            if (!fLook.Sides) continue;
            std::vector<std::array<double, 3>> normals;
            // The normal comes from the segment's two ends and its face corner.
            for (int64_t j = k; j < k + r.back().Count; ++j)
                normals.push_back(FaceNormal(all.Vertices[size_t(2 * j)].Pos, all.Vertices[size_t(2 * j + 1)].Pos,
                                             all.Faces[size_t(j)].Pos));
            r.back().Cone = ConeOf(normals);
        }
    }
    // Padding is added at both ends of the combined buffer, so the batch's first and last segments
    // see NaN neighbours.
    buffers.Vertices = PaddedVertices(all.Vertices, kSegmentPadding, kSegmentPadding);
    buffers.Faces = MakeBuffer(GL_ARRAY_BUFFER, all.Faces);
    return runs;
}

std::vector<TGpuSegments::TRuns> TGpuSegments::Upload(const TLineBatch& batch, const std::vector<TRun>& parts,
                                                       TBuffers& buffers, const std::vector<bool>& skip) {
    // The Pairs form ignores `skip`, so every segment of wide lines goes into the pairs.
    return fForm == TForm::Pairs ? UploadPairs(batch, parts, buffers) : UploadIndexed(batch, parts, buffers, skip);
}

TGpuSegments::TGpuSegments(const TLineBatch& batch, const TCoarseLines* coarse, bool full) {
    // FRONT_AND_BACK is stored as 0, meaning no side test. Everywhere below, a nonzero Sides means
    // one-sided.
    fLook = {LinePixels(batch.Width), batch.Sides == GL::FRONT_AND_BACK ? 0 : batch.Sides, false};
    fLook.Thin = fLook.Pixels == 1;
    fPlain = fLook.Thin && fLook.Sides == 0;
    // Lines one pixel wide use GL's own lines through tables, and wider lines use instanced quads.
    // Because of this, fPlain is never set for the Pairs form.
    fForm = fLook.Thin ? TForm::Indexed : TForm::Pairs;
    // Without `full`, fFull stays empty until UploadFull is called.
    if (full) UploadFull(batch);
    if (!coarse) return;
    fHasCoarse = true;
    std::vector<TRun> parts;
    // One part per coarse level. The copy must have at least kCoarseLevels levels, since each one
    // is indexed below.
    for (const TCoarseCopy::TLevel& l : coarse->Levels) parts.push_back({0, l.First, l.Count, {}});
    std::vector<TRuns> levels = Upload(coarse->Lines, parts, fCoarse);
    for (int level = 0; level < kCoarseLevels; ++level) fLevelRuns[size_t(level)] = std::move(levels[size_t(level)]);
}

void TGpuSegments::UploadFull(const TLineBatch& batch, std::vector<TFaceDraw> onFaces, const std::vector<bool>& taken) {
    // A single part covers the whole batch, so the single TRuns returned holds all of its runs.
    fFullRuns = std::move(Upload(batch, {{0, 0, int64_t(batch.Vertices.size()), {}}}, fFull, taken).front());
    fOnFaces = std::move(onFaces);
}

TGpuSegments::TGpuSegments(const TPointBatch& batch) {
    // The third field marks points, and the form stays Points.
    fLook = {PointPixels(batch.Size), batch.Sides == GL::FRONT_AND_BACK ? 0 : batch.Sides, true};
    fLook.Thin = fLook.Pixels == 1;
    fPlain = fLook.Thin && fLook.Sides == 0;
    fFull.Vertices = MakeBuffer(GL_ARRAY_BUFFER, batch.Vertices);
    // A face buffer is made only for one-sided points.
    fFull.Faces = fLook.Sides ? MakeBuffer(GL_ARRAY_BUFFER, batch.Faces) : 0;
    // Points keep no cone: each is asked.
    fFullRuns = {{0, 0, int64_t(batch.Vertices.size()), {}}};
}

TGpuSegments::~TGpuSegments() {
    // Both the full and the coarse sets are freed, and zero names are skipped. The TFaceDraw
    // vertex buffers belong to the face batches and are not deleted here.
    for (const TBuffers* buffers : {&fFull, &fCoarse}) {
        for (GLuint b : {buffers->Vertices, buffers->Faces, buffers->Indices})
            if (b) glDeleteBuffers(1, &b);
        if (!buffers->Tables.empty()) glDeleteTextures(GLsizei(buffers->Tables.size()), buffers->Tables.data());
    }
    for (const TFaceDraw& d : fOnFaces)
        for (GLuint b : {d.Pairs, d.Strips})
            if (b) glDeleteBuffers(1, &b);
}

void TGpuSegments::Draw(const TSceneFrame& frame, int level) const {
    // A level whose batch has no coarse copy draws in full. Lines drawn from face buffers appear
    // only in full draws.
    const bool coarse = level >= 0 && fHasCoarse;
    DrawRuns(frame, coarse ? fCoarse : fFull, coarse ? fLevelRuns[size_t(level)] : fFullRuns);
    if (!coarse) DrawOnFaces(frame);
}

int64_t TGpuSegments::Weight(int level) const {
    const bool coarse = level >= 0 && fHasCoarse;
    int64_t weight = 0;
    // The weight is the sum of the runs' counts, which are indices or instances depending on the
    // form, plus the face draws' index counts.
    for (const TRun& run : coarse ? fLevelRuns[size_t(level)] : fFullRuns) weight += run.Count;
    if (!coarse)
        for (const TFaceDraw& d : fOnFaces) weight += d.PairCount + d.StripCount;
    return weight;
}

void TGpuSegments::DrawOnFaces(const TSceneFrame& frame) const {
    if (fOnFaces.empty()) return;
    // Lines of one colour draw alike in any order: after the table's.
    frame.Faces->Use(TFaceLook::Flat, frame.View.TileMVP, frame.ModelView, 0, true);
    IdentityRows();
    const TStripRestart restart;
    for (const TFaceDraw& d : fOnFaces) {
        glBindBuffer(GL_ARRAY_BUFFER, d.Vertices);
        PointPositions(0, fFull.Color, d.Stride);
        if (d.PairCount > 0) {
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, d.Pairs);
            glDrawElements(GL_LINES, GLsizei(d.PairCount), GL_UNSIGNED_SHORT, nullptr);
        }
        if (d.StripCount > 0) {
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, d.Strips);
            glDrawElements(GL_LINE_STRIP, GLsizei(d.StripCount), GL_UNSIGNED_SHORT, nullptr);
        }
    }
    TVertexArrayObject::DisableArrays();
}

void TGpuSegments::DrawRuns(const TSceneFrame& frame, const TBuffers& buffers, const TRuns& runs) const {
    // Runs whose faces all turn the other way are not drawn; where all turn
    // this way, they are drawn without asking.
    const std::array<double, 4> eye = fLook.Sides ? EyeOf(frame.View.TileMVP) : std::array<double, 4>{};
    TRun pending;
    uint32_t pendingSides = 0;
    const auto flush = [&] {
        TLineProgram::TLook look = fLook;
        look.Sides = pendingSides;
        DrawRun(frame, look, buffers, pending);
        pending = {};
    };
    for (const TRun& run : runs) {
        uint32_t sides = 0;
        if (fLook.Sides) {
            const uint32_t seen = SeenSides(run.Cone, eye);
            // A run seen only from the side that is not drawn is skipped entirely.
            if (seen != GL::FRONT_AND_BACK && seen != fLook.Sides) continue;
            // When a run is seen from both sides, it keeps the per-segment side test. When it is
            // seen only from the drawn side, sides 0 draws it without the test.
            sides = seen == GL::FRONT_AND_BACK ? fLook.Sides : 0;
        }
        // A pending draw is flushed when the side mode changes, the base changes or the next run
        // does not follow on. For example, runs [0, 2048) and [2048, 4096) with the same base and
        // the same sides become one draw of 4096.
        if (pending.Count > 0 &&
            (sides != pendingSides || pending.Base != run.Base || pending.First + pending.Count != run.First))
            flush();
        // Starting a fresh pending draw takes the run's base, start and table, and counts then add
        // up.
        if (pending.Count == 0) pending.Base = run.Base, pending.First = run.First, pending.Table = run.Table;
        pending.Count += run.Count;
        pendingSides = sides;
    }
    if (pending.Count > 0) flush();
}

void TGpuSegments::DrawRun(const TSceneFrame& frame, const TLineProgram::TLook& look, const TBuffers& buffers,
                           const TRun& run) const {
    // An empty run or a batch with no buffer draws nothing.
    if (run.Count <= 0 || !buffers.Vertices) return;
    const TTextViewport& view = frame.View;
    glBindBuffer(GL_ARRAY_BUFFER, buffers.Vertices);
    if (fForm == TForm::Indexed) {
        // Lines with both sides go through the flat face program and read either positions with
        // the batch colour or full vertices from Base.
        if (fPlain) {
            frame.Faces->Use(TFaceLook::Flat, view.TileMVP, frame.ModelView, 0, true);
            IdentityRows();
            if (buffers.OneColour)
                PointPositions(run.Base, buffers.Color);
            else
                PointSceneVertices(run.Base);
        } else {
            // One-sided thin outlines read strip entries, and the line program looks up their
            // vertices in this run's window texture on kLineTableUnit.
            TLineProgram::TLook strips = look;
            strips.Strips = true;
            frame.Lines->Use(strips, view.TileMVP, view.Width, view.Height);
            IdentityRows();
            PointStripEntries(run.Base);
            glActiveTexture(GL_TEXTURE0 + kLineTableUnit);
            glBindTexture(GL_TEXTURE_2D, buffers.Tables[size_t(run.Table)]);
            glActiveTexture(GL_TEXTURE0);
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers.Indices);
        // The offset is in bytes, two per 16-bit index.
        glDrawElements(GL_LINES, GLsizei(run.Count), GL_UNSIGNED_SHORT,
                       reinterpret_cast<const void*>(run.First * int64_t(sizeof(uint16_t))));
        TVertexArrayObject::DisableArrays();
        return;
    }
    // Of the non-indexed forms, only Points can be plain, because Pairs lines are never thin.
    if (fPlain) {
        frame.Faces->Use(TFaceLook::Flat, view.TileMVP, frame.ModelView, 0, true);
        IdentityRows();
        PointSceneVertices(run.First);
        glDrawArrays(GL_POINTS, 0, GLsizei(run.Count));
        return;
    }
    frame.Lines->Use(look, view.TileMVP, view.Width, view.Height);
    IdentityRows();
    if (fForm == TForm::Points)
        PointSceneVertices(run.First, 1);
    else
        PointSegments(run.First, !look.Thin);
    // The face corners are bound only for the side test.
    if (look.Sides) {
        glBindBuffer(GL_ARRAY_BUFFER, buffers.Faces);
        if (fForm == TForm::Points)
            PointPointFaces(run.First);
        else
            PointSegmentFaces(run.First);
    }
    // A thin draw here gives each instance a single GL point or line. Wide draws are a four-vertex
    // triangle strip quad per instance.
    if (look.Thin)
        glDrawArraysInstanced(look.Points ? GL_POINTS : GL_LINES, 0, look.Points ? 1 : 2, GLsizei(run.Count));
    else
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, GLsizei(run.Count));
    TVertexArrayObject::DisableArrays();
}

}  // namespace tk3d
