/*
 * Keeps a table of colours sorted by height and answers the colour for any height: an entry's own
 * colour at an exact match, the first or last colour beyond the ends, and otherwise a
 * channel-by-channel linear blend of the two neighbours. Colours are packed with red in the low
 * byte. One process-wide table is loaded lazily from the "Color assignments" settings key on the
 * first HeightColors call, with the built-in defaults when the key cannot be opened.
 * ReloadHeightColors fills that same table again in place.
 */
#include "landscape/HeightColors.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>

#include "platform/MyRegistry.h"

namespace tk3d {

namespace {

// Red sits in the low byte, so Rgb(0, 128, 0) is 0x008000.
constexpr TColorRef Rgb(uint32_t r, uint32_t g, uint32_t b) { return r | (g << 8) | (b << 16); }

constexpr THeightColor kDefaultTable[] = {
    {-50, Rgb(0, 0, 255)},     {0, Rgb(0, 128, 0)},       {50, Rgb(0, 183, 0)},    {100, Rgb(240, 240, 0)},
    {200, Rgb(106, 54, 54)},   {250, Rgb(87, 87, 87)},    {300, Rgb(255, 255, 255)},
};

uint32_t Channel(TColorRef c, int shift) { return (c >> shift) & 0xFF; }

uint32_t Blend(uint32_t p, uint32_t q, double t) {
    // Ties go to the even neighbour, as everywhere else.
    return uint32_t(std::nearbyint(p * (1 - t) + q * t));
}

}  // namespace

void TLandFarbList::Insert(const THeightColor& entry) {
    auto at = std::lower_bound(fEntries.begin(), fEntries.end(), entry.Height,
                               [](const THeightColor& e, int32_t h) { return e.Height < h; });
    // On a duplicate height the entry already present wins, so when loading from the settings the
    // lower-numbered ColorNN value is kept.
    if (at != fEntries.end() && at->Height == entry.Height) return;
    fEntries.insert(at, entry);
}

void TLandFarbList::SetDefaults() {
    fEntries.clear();
    for (const THeightColor& e : kDefaultTable) Insert(e);
}

TColorRef TLandFarbList::ColorForHeight(int32_t h) const {
    // An empty table, such as an opened key with no 8-byte values, answers 0.
    if (fEntries.empty()) return 0;
    auto at = std::lower_bound(fEntries.begin(), fEntries.end(), h,
                               [](const THeightColor& e, int32_t v) { return e.Height < v; });
    if (at != fEntries.end() && at->Height == h) return at->Color;
    if (at == fEntries.begin()) return fEntries.front().Color;
    if (at == fEntries.end()) return fEntries.back().Color;
    const THeightColor& p = *(at - 1);
    const THeightColor& q = *at;
    // Example: h = 25 lies between 0 -> (0,128,0) and 50 -> (0,183,0), so t = 0.5 and green is
    // 155.5, which rounds to the even 156.
    const double t = (double(h) - p.Height) / (double(q.Height) - p.Height);
    const uint32_t r = Blend(Channel(p.Color, 0), Channel(q.Color, 0), t);
    const uint32_t g = Blend(Channel(p.Color, 8), Channel(q.Color, 8), t);
    const uint32_t b = Blend(Channel(p.Color, 16), Channel(q.Color, 16), t);
    return r + 256 * g + 65536 * b;
}

// The table is cleared first, so a reload never mixes old and new entries.
void TLandFarbList::LoadColorAssignments(TMyRegistry& registry) {
    fEntries.clear();
    if (!registry.OpenSettingsKey(false, "Color assignments")) {
        SetDefaults();
        return;
    }
    // Names run Color00, Color01 and so on, and reading stops at the first missing name.
    for (int i = 0;; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "Color%.2d", i);
        const std::optional<TRegBinary> value = registry.ReadBinary(name);
        if (!value) break;
        // A value of another size is no entry of the table.
        if (value->size() != 8) continue;
        // Bytes 0 to 3 are the height, little-endian and taken as signed, and bytes 4 to 7 are the
        // colour.
        auto word = [&](size_t at) {
            return uint32_t((*value)[at]) | (uint32_t((*value)[at + 1]) << 8) |
                   (uint32_t((*value)[at + 2]) << 16) | (uint32_t((*value)[at + 3]) << 24);
        };
        Insert({int32_t(word(0)), word(4)});
    }
    registry.CloseAll();
}

namespace {

TLandFarbList& Table() {
    static TLandFarbList table;
    return table;
}

std::once_flag& LoadedFlag() {
    static std::once_flag flag;
    return flag;
}

void LoadTable() {
    TMyRegistry registry;
    Table().LoadColorAssignments(registry);
}

}  // namespace

const TLandFarbList& HeightColors() {
    std::call_once(LoadedFlag(), LoadTable);
    return Table();
}

TColorRef ColorForHeight(int32_t h) { return HeightColors().ColorForHeight(h); }

void ReloadHeightColors() {
    // Spends the once-flag first, so a later first call of HeightColors does not load the table
    // again over this reload.
    HeightColors();
    LoadTable();
}

}  // namespace tk3d
