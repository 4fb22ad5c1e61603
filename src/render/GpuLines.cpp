#include "GpuLines.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "VertexLayout.h"
#include "obj3d/GL.h"

namespace tk3d {

namespace {

// The segments with a pair of vertices before and after them whose
// positions equal nothing (not even themselves), so that the first and the
// last segment join no neighbour.
GLuint PaddedSegments(const std::vector<TSceneVertex>& v) {
    if (v.empty()) return 0;
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    const TSceneVertex pad[kSegmentPadding] = {{{kNaN, kNaN, kNaN}, {}}, {{kNaN, kNaN, kNaN}, {}}};
    const GLsizeiptr bytes = GLsizeiptr(v.size() * sizeof(TSceneVertex)), padBytes = sizeof pad;
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, bytes + 2 * padBytes, nullptr, GL_STATIC_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, padBytes, pad);
    glBufferSubData(GL_ARRAY_BUFFER, padBytes, bytes, v.data());
    glBufferSubData(GL_ARRAY_BUFFER, padBytes + bytes, padBytes, pad);
    return buffer;
}

// The unit normal of the face a segment outlines, or zero for a face of no
// area.
std::array<double, 3> FaceNormal(const float* a, const float* b, const float* c) {
    const double u[3] = {double(b[0]) - a[0], double(b[1]) - a[1], double(b[2]) - a[2]};
    const double v[3] = {double(c[0]) - a[0], double(c[1]) - a[1], double(c[2]) - a[2]};
    std::array<double, 3> n = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    if (!(length > 0) || !std::isfinite(length)) return {};
    for (double& x : n) x /= length;
    return n;
}

}  // namespace

TGpuSegments::TNormalCone TGpuSegments::ConeOf(const TSceneVertex* vertices, const TFaceCorner* faces,
                                               size_t segments) {
    TNormalCone cone;
    const auto normal = [&](size_t s) { return FaceNormal(vertices[2 * s].Pos, vertices[2 * s + 1].Pos, faces[s].Pos); };
    std::array<double, 3> sum{};
    for (size_t s = 0; s < segments; ++s) {
        const auto n = normal(s);
        for (int k = 0; k < 3; ++k) sum[size_t(k)] += n[size_t(k)];
    }
    const double length = std::sqrt(sum[0] * sum[0] + sum[1] * sum[1] + sum[2] * sum[2]);
    if (!(length > 0) || !std::isfinite(length)) return cone;
    for (int k = 0; k < 3; ++k) cone.Axis[size_t(k)] = sum[size_t(k)] / length;
    double minCos = 1;
    for (size_t s = 0; s < segments; ++s) {
        const auto n = normal(s);
        if (n == std::array<double, 3>{}) continue;
        minCos = std::min(minCos, n[0] * cone.Axis[0] + n[1] * cone.Axis[1] + n[2] * cone.Axis[2]);
    }
    cone.HalfAngle = std::acos(std::clamp(minCos, -1.0, 1.0));
    cone.Valid = true;
    return cone;
}

std::vector<TGpuSegments::TConeRun> TGpuSegments::RunsOf(const std::vector<TSceneVertex>& vertices,
                                                          const std::vector<TFaceCorner>& faces,
                                                          const TRange& segments) {
    // Short enough that a run's faces turn alike, long enough that a frame
    // weighs few runs.
    constexpr int64_t kRun = 1024;
    std::vector<TConeRun> runs;
    const int64_t end = std::min({segments.First + segments.Count, int64_t(vertices.size() / 2),
                                  int64_t(faces.size())});
    for (int64_t first = segments.First; first < end; first += kRun) {
        const int64_t count = std::min(kRun, end - first);
        runs.push_back({{first, count},
                        ConeOf(vertices.data() + 2 * first, faces.data() + first, size_t(count))});
    }
    return runs;
}

uint32_t TGpuSegments::SeenSides(const TNormalCone& cone, const std::array<double, 4>& eye) {
    constexpr uint32_t kBoth = GL::FRONT_AND_BACK;
    if (!cone.Valid) return kBoth;
    // A parallel view sees every face along one direction; a perspective
    // view sees them from a point, and the cone says nothing then.
    const double length = std::sqrt(eye[0] * eye[0] + eye[1] * eye[1] + eye[2] * eye[2]);
    if (!(length > 0) || std::fabs(eye[3]) > 1e-9 * length) return kBoth;
    const double cosine = (eye[0] * cone.Axis[0] + eye[1] * cone.Axis[1] + eye[2] * cone.Axis[2]) / length;
    const double angle = std::acos(std::clamp(cosine, -1.0, 1.0));
    constexpr double kMargin = 1e-3, kRight = std::numbers::pi / 2;
    if (angle + cone.HalfAngle < kRight - kMargin) return GL::FRONT;
    if (angle - cone.HalfAngle > kRight + kMargin) return GL::BACK;
    return kBoth;
}

TGpuSegments::TGpuSegments(const TLineBatch& batch, const TCoarseCopy* coarse, bool full) {
    fLook = {LinePixels(batch.Width), batch.Sides == GL::FRONT_AND_BACK ? 0 : batch.Sides, false};
    fLook.Thin = fLook.Pixels == 1;
    fPlain = fLook.Thin && fLook.Sides == 0;
    if (full) UploadFull(batch);
    if (coarse) {
        fHasCoarse = true;
        fCoarse = {PaddedSegments(coarse->Vertices), fLook.Sides ? MakeBuffer(GL_ARRAY_BUFFER, coarse->Faces) : 0};
        for (int level = 0; level < kCoarseLevels; ++level) {
            TRange& r = fLevels[size_t(level)];
            r = {coarse->Levels[size_t(level)].First / 2, coarse->Levels[size_t(level)].Count / 2};
            if (fLook.Sides) fLevelRuns[size_t(level)] = RunsOf(coarse->Vertices, coarse->Faces, r);
        }
    }
}

void TGpuSegments::UploadFull(const TLineBatch& batch) {
    fFull = {PaddedSegments(batch.Vertices), fLook.Sides ? MakeBuffer(GL_ARRAY_BUFFER, batch.Faces) : 0};
    fFullRange = {0, int64_t(batch.Vertices.size() / 2)};
    if (fLook.Sides) fFullRuns = RunsOf(batch.Vertices, batch.Faces, fFullRange);
}

TGpuSegments::TGpuSegments(const TPointBatch& batch) {
    fLook = {PointPixels(batch.Size), batch.Sides == GL::FRONT_AND_BACK ? 0 : batch.Sides, true};
    fLook.Thin = fLook.Pixels == 1;
    fPlain = fLook.Thin && fLook.Sides == 0;
    fFull = {MakeBuffer(GL_ARRAY_BUFFER, batch.Vertices), fLook.Sides ? MakeBuffer(GL_ARRAY_BUFFER, batch.Faces) : 0};
    fFullRange = {0, int64_t(batch.Vertices.size())};
    // Points keep no cone: each is asked.
    if (fLook.Sides) fFullRuns = {{fFullRange, {}}};
}

TGpuSegments::~TGpuSegments() {
    for (GLuint b : {fFull.Vertices, fFull.Faces, fCoarse.Vertices, fCoarse.Faces})
        if (b) glDeleteBuffers(1, &b);
}

void TGpuSegments::Draw(const TSceneFrame& frame, int level) const {
    const bool coarse = level >= 0 && fHasCoarse;
    const TBuffers& buffers = coarse ? fCoarse : fFull;
    if (fLook.Sides)
        DrawRuns(frame, buffers, coarse ? fLevelRuns[size_t(level)] : fFullRuns);
    else
        DrawRange(frame, fLook, buffers, coarse ? fLevels[size_t(level)] : fFullRange);
}

void TGpuSegments::DrawRuns(const TSceneFrame& frame, const TBuffers& buffers,
                            const std::vector<TConeRun>& runs) const {
    // Runs whose faces all turn the other way are not drawn; where all turn
    // this way, they are drawn without asking.
    const std::array<double, 4> eye = EyeOf(frame.View.TileMVP);
    TRange pending;
    uint32_t pendingSides = 0;
    for (const TConeRun& run : runs) {
        const uint32_t seen = SeenSides(run.Cone, eye);
        if (seen != GL::FRONT_AND_BACK && seen != fLook.Sides) continue;
        const uint32_t sides = seen == GL::FRONT_AND_BACK ? fLook.Sides : 0;
        if (pending.Count > 0 && (sides != pendingSides || pending.First + pending.Count != run.Segments.First)) {
            DrawRange(frame, {fLook.Pixels, pendingSides, fLook.Points, fLook.Thin}, buffers, pending);
            pending = {};
        }
        if (pending.Count == 0) pending.First = run.Segments.First;
        pending.Count += run.Segments.Count;
        pendingSides = sides;
    }
    if (pending.Count > 0) DrawRange(frame, {fLook.Pixels, pendingSides, fLook.Points, fLook.Thin}, buffers, pending);
}

void TGpuSegments::DrawRange(const TSceneFrame& frame, const TLineProgram::TLook& look, const TBuffers& buffers,
                             const TRange& range) const {
    if (range.Count <= 0 || !buffers.Vertices) return;
    const TTextViewport& view = frame.View;
    glBindBuffer(GL_ARRAY_BUFFER, buffers.Vertices);
    if (fPlain) {
        frame.Faces->Use(TFaceLook::Flat, view.TileMVP, frame.ModelView, 0, true);
        IdentityRows();
        if (fLook.Points) {
            PointSceneVertices(range.First);
            glDrawArrays(GL_POINTS, 0, GLsizei(range.Count));
        } else {
            PointSceneVertices(kSegmentPadding + 2 * range.First);
            glDrawArrays(GL_LINES, 0, GLsizei(2 * range.Count));
        }
        return;
    }
    frame.Lines->Use(look, view.TileMVP, view.Width, view.Height);
    IdentityRows();
    if (look.Points)
        PointSceneVertices(range.First, 1);
    else
        PointSegments(range.First, !look.Thin);
    if (look.Sides) {
        glBindBuffer(GL_ARRAY_BUFFER, buffers.Faces);
        if (look.Points)
            PointPointFaces(range.First);
        else
            PointSegmentFaces(range.First);
    }
    if (look.Thin)
        glDrawArraysInstanced(look.Points ? GL_POINTS : GL_LINES, 0, look.Points ? 1 : 2, GLsizei(range.Count));
    else
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, GLsizei(range.Count));
    TVertexArrayObject::DisableArrays();
}

}  // namespace tk3d
