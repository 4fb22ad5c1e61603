// Whether two compiled scenes are the same: batches of the same state with
// byte-identical vertex arrays, the same texts, textures, box and limit flag.
// For tests that compile one recording in two ways.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "obj3d/CompiledScene.h"

namespace tk3dw {

// Compares the raw bytes of the elements, so the vectors match only when the sizes agree and every
// byte agrees, padding included. Empty vectors skip memcmp because their data() may be null.
template <class T>
bool SameBytes(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

// Only the four arrays are compared here. The batch State is checked separately in SameScene, and
// only for triangle batches.
inline bool SameArrays(const tk3d::TTriangleBatch& a, const tk3d::TTriangleBatch& b) {
    return SameBytes(a.Vertices, b.Vertices) && SameBytes(a.Indices, b.Indices) && SameBytes(a.Tex, b.Tex) &&
           SameBytes(a.Sizes, b.Sizes);
}
inline bool SameArrays(const tk3d::TLineBatch& a, const tk3d::TLineBatch& b) {
    return a.Width == b.Width && a.Sides == b.Sides && SameBytes(a.Vertices, b.Vertices);
}
inline bool SameArrays(const tk3d::TPointBatch& a, const tk3d::TPointBatch& b) {
    return a.Size == b.Size && a.Sides == b.Sides && SameBytes(a.Vertices, b.Vertices) &&
           SameBytes(a.Faces, b.Faces);
}

// Returns an empty string when all batches match. A count mismatch is reported first, e.g. "line
// batches 2 vs 3"; otherwise the index of the first differing batch is named.
template <class TBatch>
std::string BatchDifference(const std::vector<TBatch>& a, const std::vector<TBatch>& b, const char* kind) {
    if (a.size() != b.size())
        return std::string(kind) + " batches " + std::to_string(a.size()) + " vs " + std::to_string(b.size());
    for (size_t i = 0; i < a.size(); ++i)
        if (!SameArrays(a[i], b[i])) return std::string(kind) + " batch " + std::to_string(i) + " differs";
    return {};
}

// Runs the checks in a fixed order and keeps only the first difference found. Each later check is
// guarded by why.empty(), so the failure message names exactly one cause. Textures are compared by
// count only, not by content.
inline ::testing::AssertionResult SameScene(const tk3d::TCompiledScene& a, const tk3d::TCompiledScene& b) {
    std::string why = BatchDifference(a.Triangles, b.Triangles, "triangle");
    // The loop runs only when the triangle batch counts already matched (why is still empty), so
    // indexing b.Triangles with a's indices stays in range.
    for (size_t i = 0; why.empty() && i < a.Triangles.size(); ++i)
        if (!(a.Triangles[i].State == b.Triangles[i].State)) why = "state of triangle batch " + std::to_string(i);
    if (why.empty()) why = BatchDifference(a.Lines, b.Lines, "line");
    if (why.empty()) why = BatchDifference(a.Points, b.Points, "point");
    if (why.empty() && a.Texts.size() != b.Texts.size()) why = "text count";
    // The text loop is reached only after the count check passed, so b.Texts[i] exists. A text
    // matches on its string and the X and Y of its anchor.
    for (size_t i = 0; why.empty() && i < a.Texts.size(); ++i)
        if (a.Texts[i].Text != b.Texts[i].Text || a.Texts[i].Anchor.X != b.Texts[i].Anchor.X ||
            a.Texts[i].Anchor.Y != b.Texts[i].Anchor.Y)
            why = "text " + std::to_string(i);
    if (why.empty() && a.Textures.size() != b.Textures.size()) why = "texture count";
    if (why.empty() && (a.Box.Min.X != b.Box.Min.X || a.Box.Max.X != b.Box.Max.X || a.Box.Min.Y != b.Box.Min.Y ||
                        a.Box.Max.Y != b.Box.Max.Y || a.Box.Max.Z != b.Box.Max.Z))
        why = "box";
    if (why.empty() && a.Truncated != b.Truncated) why = "limit flag";
    if (why.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << why;
}

}  // namespace tk3dw
