// Scenes of millions of vertices: their batches are cut into consecutive
// batches of the same state, drawn in the recorded order with no triangle
// or segment cut in two, and a recording streamed in parts flattens to the
// scene of the whole recording, which keeps none of its arrays' room in
// memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>
#ifdef __linux__
#include <sys/mman.h>
#include <unistd.h>
#endif

#include "obj3d/BackgroundCompiler.h"
#include "obj3d/CompiledScene.h"
#include "obj3d/GLTools.h"
#include "support/SameScene.h"
#include "support/SceneCorners.h"

namespace tk3d {
namespace {

// Quads of a strip along X, n of them, culled or not.
void Strip(GL& gl, int quads, bool cull, double y) {
    if (cull) gl.Enable(GL::CULL_FACE);
    gl.Begin(GL::QUAD_STRIP);
    for (int i = 0; i <= quads; ++i) {
        gl.Vertex(i, y, 0);
        gl.Vertex(i, y + 1, 0);
    }
    gl.End();
    if (cull) gl.Disable(GL::CULL_FACE);
}

void Segments(GL& gl, int n, double y) {
    gl.Begin(GL::LINES);
    for (int i = 0; i < n; ++i) {
        gl.Vertex(i, y, 0);
        gl.Vertex(i + 1, y, 0);
    }
    gl.End();
}

// Culled strips of 120,000 quads (240,002 vertices, 720,000 indices), each
// followed by a small unculled one, and 300,000 line vertices between them.
void Record(GL& gl) {
    for (int k = 0; k < 5; ++k) {
        Strip(gl, 120000, true, 10.0 * k);
        Strip(gl, 10, false, 10.0 * k + 5);
        Segments(gl, 150000, 10.0 * k + 2);
    }
}

TEST(LargeScene, BigBatchesContinueInBatchesOfTheSameStateRightAfterThem) {
    GL gl;
    Record(gl);
    const TCompiledScene s = CompileScene(gl.List());
    EXPECT_EQ(s.TriangleCount(), 5 * (240000 + 20));
    EXPECT_EQ(s.LineCount(), 5 * 150000);
    // Culled: each strip whole in a batch of its own (a strip longer than a
    // batch's 2^16 vertices is not cut), then the unculled one.
    ASSERT_EQ(s.Triangles.size(), 6u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(s.Triangles[i].Vertices.size(), 240002u);
        EXPECT_EQ(s.Triangles[i].CornerCount(), 720000u);
        EXPECT_TRUE(s.Triangles[i].State == s.Triangles[0].State);
    }
    EXPECT_FALSE(s.Triangles[5].State.CullEnabled);
    EXPECT_EQ(s.Triangles[5].CornerCount(), 5u * 60);
    // Read in order, the culled vertices are the strips in recorded order.
    float lastY = -1;
    for (size_t i = 0; i < 5; ++i)
        for (const TTriangleVertex& v : tk3dw::Corners(s.Triangles[i])) {
            ASSERT_GE(v.Pos[1], lastY);
            lastY = std::max(lastY, v.Pos[1] - 1);
        }
    ASSERT_EQ(s.Lines.size(), 2u);
    // Each run of segments one strip (its vertices and a break); the batch
    // keeps room for a run written as separate segments.
    EXPECT_EQ(s.Lines[0].Vertices.size(), 4 * 150002u);
    EXPECT_EQ(s.Lines[1].Vertices.size(), 150002u);
}

TEST(LargeScene, FaceBatchesFitSixteenBitIndicesAndKnowTheirBoxes) {
    // One primitive of 30,000 triangles and one of 20,000 quads, along X
    // (their heights keep neighbours from sharing corners): each goes on
    // in a further batch, element by element.
    GL gl;
    gl.Begin(GL::TRIANGLES);
    for (int i = 0; i < 30000; ++i)
        for (auto [x, y] : {std::pair{i, 0}, {i + 1, 0}, {i, 1}}) gl.Vertex(x, y, i % 7);
    gl.End();
    gl.Begin(GL::QUADS);
    for (int i = 0; i < 20000; ++i)
        for (auto [x, y] : {std::pair{i, 2}, {i + 1, 2}, {i + 1, 3}, {i, 3}}) gl.Vertex(x, y, i % 5);
    gl.End();
    const TCompiledScene s = CompileScene(gl.List());
    EXPECT_EQ(s.TriangleCount(), 30000 + 2 * 20000);
    ASSERT_EQ(s.Triangles.size(), 4u);
    size_t indices = 0;
    for (const TTriangleBatch& b : s.Triangles) {
        EXPECT_LE(b.Vertices.size(), kFaceBatchVertices);
        for (uint32_t i : b.Indices) ASSERT_LT(i, b.Vertices.size());
        for (const TSceneVertex& v : b.Vertices) {
            ASSERT_GE(v.Pos[0], b.Box.Min.X);
            ASSERT_LE(v.Pos[0], b.Box.Max.X);
            ASSERT_GE(v.Pos[2], b.Box.Min.Z);
            ASSERT_LE(v.Pos[2], b.Box.Max.Z);
        }
        indices += b.Indices.size();
    }
    // The first batch ends with a whole triangle where the next begins.
    EXPECT_EQ(s.Triangles[0].Vertices.size(), kFaceBatchVertices / 3 * 3);
    EXPECT_EQ(s.Triangles[0].Box.Max.X, s.Triangles[1].Box.Min.X);
    EXPECT_EQ(s.Triangles[0].Box.Max.Z, 6);
    EXPECT_EQ(s.Triangles[2].Box.Min.Y, 2);
    // Uploaded, every index takes two bytes, and the vertices, all of one
    // colour, their positions alone.
    EXPECT_EQ(s.VertexBytes(), int64_t((90000 + 80000) * sizeof(TSceneVertex::Pos) + 2 * indices));
}

// The recording streamed in parts of 1000 calls into a compiler of the
// kind given (on this thread, or on one of its own).
template <class TCompilerKind>
TCompiledScene CompileStreamed(int& parts) {
    TCompilerKind compiler;
    GL streamed;
    parts = 0;
    streamed.StreamTo(
        [&](TGLList& part) {
            ++parts;
            compiler.Add(part);
        },
        1000);
    Record(streamed);
    streamed.Flush();
    EXPECT_TRUE(streamed.List().Empty());
    return compiler.Finish();
}

TEST(LargeScene, StreamedPartsFlattenToTheWholeRecording) {
    GL whole;
    Record(whole);
    const TCompiledScene expected = CompileScene(whole.List());
    int parts = 0;
    EXPECT_TRUE(tk3dw::SameScene(CompileStreamed<TSceneCompiler>(parts), expected));
    EXPECT_GT(parts, 1000);
    // Compiled on a thread of its own while the recording thread supplies
    // the memory the compiler asks for.
    EXPECT_TRUE(tk3dw::SameScene(CompileStreamed<TBackgroundCompiler>(parts), expected));
}

#ifdef __linux__
// The whole pages of the room beyond an array's elements that are in memory.
template <class T>
size_t ResidentRoomPages(const std::vector<T>& v) {
    const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
    const uintptr_t from = (uintptr_t(v.data() + v.size()) + page - 1) & ~(page - 1);
    const uintptr_t to = uintptr_t(v.data() + v.capacity()) & ~(page - 1);
    if (to <= from) return 0;
    std::vector<unsigned char> resident((to - from) / page);
    if (mincore(reinterpret_cast<void*>(from), to - from, resident.data()) != 0) return SIZE_MAX;
    return size_t(std::count_if(resident.begin(), resident.end(), [](unsigned char r) { return r & 1; }));
}

size_t ResidentRoomPages(const TCompiledScene& s) {
    size_t pages = 0;
    for (const TTriangleBatch& b : s.Triangles)
        pages += ResidentRoomPages(b.Vertices) + ResidentRoomPages(b.Indices) + ResidentRoomPages(b.Tex) +
                 ResidentRoomPages(b.Sizes);
    for (const TLineBatch& b : s.Lines) pages += ResidentRoomPages(b.Vertices);
    return pages;
}
#endif

TEST(LargeScene, AFinishedSceneHoldsNoRoomOfItsArraysInMemory) {
#ifndef __linux__
    GTEST_SKIP() << "no residency to ask on this system";
#else
    // The compiler writes (and a recording thread supplies) memory ahead of
    // a large array's end; what the scene did not fill must go back.
    GL gl;
    Record(gl);
    const TCompiledScene whole = CompileScene(gl.List());
    int parts = 0;
    const TCompiledScene streamed = CompileStreamed<TBackgroundCompiler>(parts);
    size_t room = 0;
    for (const TLineBatch& b : whole.Lines) room += b.Vertices.capacity() - b.Vertices.size();
    ASSERT_GT(room * sizeof(TSceneVertex), size_t(1) << 20);  // the fixture leaves room
    EXPECT_EQ(ResidentRoomPages(whole), 0u);
    EXPECT_EQ(ResidentRoomPages(streamed), 0u);
    EXPECT_TRUE(tk3dw::SameScene(streamed, whole));
#endif
}

}  // namespace
}  // namespace tk3d
