// The planner's table of terrain colours by height, from which a new
// terrain point without a colour of its own takes its colour.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/WinTypes.h"

namespace tk3d {

class TMyRegistry;

struct THeightColor {
    int32_t Height = 0;
    TColorRef Color = 0;
};

// Ascending by height, no height twice.
class TLandFarbList {
public:
    const std::vector<THeightColor>& Entries() const { return fEntries; }
    // Inserted in height order; an entry whose height is present is dropped.
    void Insert(const THeightColor& entry);
    void Clear() { fEntries.clear(); }
    void SetDefaults();
    // Colour at h: an entry's own, the end colours beyond the ends, else
    // interpolated channel by channel between the neighbours.
    TColorRef ColorForHeight(int32_t h) const;

    // The planner's "Color assignments" (Color00, Color01, ... of 8 bytes
    // each while they exist); the default table when the key is missing.
    void LoadColorAssignments(TMyRegistry& registry);

private:
    std::vector<THeightColor> fEntries;
};

// The table of the run, loaded from the planner's settings on first use.
// The viewer never changes it and so never writes it back: the planner's
// settings stay exactly as the planner left them.
const TLandFarbList& HeightColors();
TColorRef ColorForHeight(int32_t h);
// Loads the table again (tests, and a settings root that changed).
void ReloadHeightColors();

}  // namespace tk3d
