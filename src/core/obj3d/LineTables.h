// Thin lines as a renderer uploads them: a batch's segments in windows,
// each with a table of the distinct vertices its segments use, at most
// 2^16, so that 16-bit indices reach them. A polyline's vertices repeat
// across the batch (the outlines of a terrain's triangles meet at each
// corner about six times), a table keeps each once.
//
// Lines of both sides are index pairs into their window's table. Outlines
// of one side also read, at the end of each segment, where it starts and
// the corner of its face: the strips of such a window become entries
// (table indices), a padding entry first, then one per strip vertex from
// the window's first segment on, and a segment is a pair of indices into
// the entries, those of its start and end. Entry k + 1 belongs to the
// vertex of index k, so that three entries from k are the vertex before
// it, itself and the one after it.
#pragma once
#include <cstdint>
#include <vector>

#include "obj3d/CompiledScene.h"

namespace tk3d {

// The most vertices (entries) a window's 16-bit indices reach.
inline constexpr int64_t kLineWindowReach = int64_t(1) << 16;

struct TLineWindow {
    int64_t FirstVertex = 0;  // into TLineTables::Vertices
    int64_t VertexCount = 0;
    int64_t FirstEntry = 0;  // into TLineTables::Entries (one-sided outlines)
    int64_t EntryCount = 0;
    int64_t FirstIndex = 0;  // into TLineTables::Indices
    int64_t IndexCount = 0;
};

struct TLineTables {
    std::vector<TSceneVertex> Vertices;  // every window's table, one after the other
    std::vector<uint16_t> Entries;
    std::vector<uint16_t> Indices;  // two a segment, counted from the window's first vertex (entry)
    std::vector<TLineWindow> Windows;

    // Appends the windows of the segments drawn among the batch's vertices
    // from `first` (`count` of them; a range beyond the batch is cut to it),
    // but those that start at a vertex `skip` marks (where not empty: drawn
    // otherwise, see TFaceLineFinder).
    void Add(const TLineBatch& batch, int64_t first, int64_t count, const std::vector<bool>& skip = {});
};

// The width of the texture a window's table of one side's outlines takes
// (four 32-bit words a vertex: its position's bits and its colour), a row
// for every so many vertices.
inline constexpr int64_t kLineTableWidth = 256;

// What the tables of a whole batch hold (but the segments `skip` marks),
// counted without making them: their vertices, the texels of their
// textures, entries and indices.
struct TLineTableSize {
    int64_t Vertices = 0, Texels = 0, Entries = 0, Indices = 0;
};
TLineTableSize LineTableSize(const TLineBatch& batch, const std::vector<bool>& skip = {});

}  // namespace tk3d
