// Thin lines of both sides that run between the vertices of a face batch:
// a renderer draws them through 16-bit index pairs into the positions it
// uploads for the faces anyway, in the lines' one colour, instead of
// keeping tables of their own (an object's edges mostly lie on its faces).
// The faces are drawn before the lines, and every segment keeps its ends
// bit for bit, so that the pixels are the same.
#pragma once
#include <cstdint>
#include <vector>

#include "obj3d/CompiledScene.h"

namespace tk3d {

// What ends a strip of 16-bit indices: WebGL 2 always restarts a
// primitive there, and a face batch's vertices stop short of it.
inline constexpr uint16_t kStripRestart = 0xFFFF;
static_assert(kFaceBatchVertices <= kStripRestart);  // every index below it

// The segments of the line batch Lines[Line] that one face batch takes, as
// indices into its vertices, in the order of the line batch: segments that
// run on, three or more, as strips of their vertices ended by
// kStripRestart (but the last), the rest as pairs.
struct TFaceLines {
    size_t Line = 0;
    std::vector<uint16_t> Pairs;
    std::vector<uint16_t> Strips;
};

// A scene's line batches whose segments may be drawn so: thin, of both
// sides and of one colour. Face batches take them in turn, each the
// segments its line spans name whose ends lie on its vertices and that no
// batch before it took.
class TFaceLineFinder {
public:
    // The lines must outlive the finder.
    explicit TFaceLineFinder(const std::vector<TLineBatch>& lines);

    std::vector<TFaceLines> Take(const TTriangleBatch& faces);
    // Per vertex of a line batch: whether a face batch took the segment
    // that starts there (empty where none was taken).
    const std::vector<bool>& Taken(size_t line) const { return fTaken[line]; }

private:
    // The open face batch's vertices by their positions' bits.
    void Index(const TTriangleBatch& faces);
    // The index of a vertex of the open face batch at v's position, or -1.
    int32_t Find(const TSceneVertex& v) const;
    static uint64_t KeyOf(const float pos[3]);
    size_t FilterBit(uint64_t key) const;

    const std::vector<TLineBatch>& fLines;
    std::vector<bool> fLinkable;
    std::vector<std::vector<bool>> fTaken;
    const TTriangleBatch* fFaces = nullptr;
    int fBits = 0;
    std::vector<int32_t> fSlots;
    std::vector<uint64_t> fFilter;
};

// The memory a renderer takes for a scene's line batches where their face
// batches take what they can, in the order of the batches: each line
// batch's tables, and the index pairs of the face batches.
struct TFaceLineBytes {
    std::vector<int64_t> Lines;
    int64_t OnFaces = 0;
};
TFaceLineBytes FaceLineBytes(const std::vector<TTriangleBatch>& triangles, const std::vector<TLineBatch>& lines);

}  // namespace tk3d
