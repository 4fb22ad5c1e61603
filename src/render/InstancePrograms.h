// The programs that draw a shape's instances in one call each: a vertex
// shader places the shape's vertices by the instance's transform (three
// attribute rows that advance once per instance), then draws as the fixed
// pipeline would, flat or shaded.
#pragma once
#include <cstdint>

namespace tk3d {

class TInstancePrograms {
public:
    // Whether the current context draws instances (OpenGL 3.3 or later;
    // older contexts draw instance by instance).
    static bool Supported();

    // Needs a current context for which Supported() holds; raises
    // ETk3dError when the shaders do not build.
    TInstancePrograms();
    ~TInstancePrograms();
    TInstancePrograms(const TInstancePrograms&) = delete;
    TInstancePrograms& operator=(const TInstancePrograms&) = delete;

    // Binds the flat or the shaded program; Release goes back to the fixed
    // pipeline.
    void Use(bool shaded) const;
    static void Release();

    // The locations of the transform's rows (three in a row). Above those
    // the fixed pipeline's arrays alias.
    static constexpr uint32_t kRowAttribute = 5;

private:
    uint32_t fFlat = 0;
    uint32_t fShaded = 0;
};

// Sets which instance rows the attributes read: the instance buffer must be
// bound; `first` is the first instance drawn. Enables the rows with their
// per-instance divisor, and Disable... undoes it.
void PointInstanceRows(int64_t first);
void DisableInstanceRows();
void DrawElementsInstanced(uint32_t mode, int64_t count, int64_t firstIndex, int64_t instances);
void DrawArraysInstanced(uint32_t mode, int64_t first, int64_t count, int64_t instances);

}  // namespace tk3d
