// The headers of the two metafile kinds and little-endian field access,
// shared by the metafile player's parts.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>

namespace tk3d {

inline uint16_t LeU16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
inline int16_t LeI16(const uint8_t* p) { return int16_t(LeU16(p)); }
inline uint32_t LeU32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
inline int32_t LeI32(const uint8_t* p) { return int32_t(LeU32(p)); }
inline float LeF32(const uint8_t* p) {
    const uint32_t u = LeU32(p);
    float f;
    static_assert(sizeof f == sizeof u);
    __builtin_memcpy(&f, &u, sizeof f);
    return f;
}

// The header record of an enhanced metafile.
struct TEmfHeader {
    int32_t Bounds[4] = {};  // left, top, right, bottom in device pixels (inclusive)
    int32_t Frame[4] = {};   // the same in 0.01 mm
    uint32_t HeaderSize = 0;
    int64_t Bytes = 0;  // the whole metafile
    uint32_t Records = 0;
    uint16_t Handles = 0;
    int32_t Device[2] = {};       // reference device in pixels
    int32_t Millimetres[2] = {};  // and in millimetres
};
std::optional<TEmfHeader> ReadEmfHeader(const uint8_t* data, size_t size);

// The header of a placeable Windows metafile and the metafile's own one.
struct TPlaceableHeader {
    int16_t Box[4] = {};  // left, top, right, bottom in metafile units
    uint16_t Inch = 0;    // metafile units per inch
    int64_t Bytes = 0;    // placeable header and metafile
    uint16_t Objects = 0;
};
inline constexpr size_t kPlaceableHeaderSize = 22;
inline constexpr size_t kWmfHeaderSize = 18;
std::optional<TPlaceableHeader> ReadPlaceableHeader(const uint8_t* data, size_t size);

}  // namespace tk3d

namespace tk3d {

class TMetafileDC;

// Plays the records of an enhanced metafile (from its header record on)
// or of a Windows metafile (from its own header on, after the placeable
// header) into the context; the records end with the bytes given.
void PlayEmfRecords(TMetafileDC& dc, const uint8_t* data, size_t size);
void PlayWmfRecords(TMetafileDC& dc, const uint8_t* data, size_t size);

}  // namespace tk3d
