/*
 * Reads and checks the headers of enhanced metafiles and of placeable Windows metafiles, and gives
 * the length each declares. A header is rejected when its sizes do not fit the bytes given or
 * contradict each other.
 */
#include "platform/Metafile.h"
#include "platform/MetafileFormat.h"

namespace tk3d {

namespace {

constexpr uint32_t kEmrHeader = 1;
constexpr uint32_t kEmfSignature = 0x464D4520;  // " EMF"
constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
// The first enhanced-metafile header, without the later extensions.
constexpr uint32_t kEmfHeaderMin = 88;

}  // namespace

std::optional<TEmfHeader> ReadEmfHeader(const uint8_t* p, size_t size) {
    // Needs the 88-byte base header, a first record of type 1 and the signature at offset 40.
    if (size < kEmfHeaderMin || LeU32(p) != kEmrHeader || LeU32(p + 40) != kEmfSignature) return std::nullopt;
    TEmfHeader h;
    h.HeaderSize = LeU32(p + 4);
    for (int i = 0; i < 4; ++i) {
        h.Bounds[i] = LeI32(p + 8 + 4 * i);
        h.Frame[i] = LeI32(p + 24 + 4 * i);
    }
    h.Bytes = LeU32(p + 48);
    h.Records = LeU32(p + 52);
    h.Handles = LeU16(p + 56);
    h.Device[0] = LeI32(p + 72);
    h.Device[1] = LeI32(p + 76);
    // A header size under the base size, not a multiple of 4, or a total smaller than the header
    // itself makes the bytes no metafile.
    if (h.HeaderSize < kEmfHeaderMin || h.HeaderSize % 4 != 0 || h.Bytes < h.HeaderSize) return std::nullopt;
    h.Millimetres[0] = LeI32(p + 80);
    h.Millimetres[1] = LeI32(p + 84);
    return h;
}

std::optional<TPlaceableHeader> ReadPlaceableHeader(const uint8_t* p, size_t size) {
    // Both the 22-byte placeable header and the 18-byte metafile header must fit.
    if (size < kPlaceableHeaderSize + kWmfHeaderSize || LeU32(p) != kPlaceableKey) return std::nullopt;
    TPlaceableHeader h;
    for (int i = 0; i < 4; ++i) h.Box[i] = LeI16(p + 6 + 2 * i);
    h.Inch = LeU16(p + 14);
    const uint8_t* m = p + kPlaceableHeaderSize;
    const uint16_t type = LeU16(m), headerWords = LeU16(m + 2);
    const int64_t words = LeU32(m + 6);
    // Type 1 or 2, a header of exactly 9 words, and a total of at least those 9 words.
    if ((type != 1 && type != 2) || headerWords != kWmfHeaderSize / 2 || words < int64_t(kWmfHeaderSize / 2))
        return std::nullopt;
    // The metafile counts 16-bit words; 100 words give 22 + 200 = 222 bytes.
    h.Bytes = int64_t(kPlaceableHeaderSize) + 2 * words;
    h.Objects = LeU16(m + 10);
    return h;
}

// An enhanced metafile header is tried first.
int64_t MetafileLength(const uint8_t* data, size_t size) {
    if (const auto emf = ReadEmfHeader(data, size)) return emf->Bytes;
    if (const auto wmf = ReadPlaceableHeader(data, size)) return wmf->Bytes;
    return -1;
}

}  // namespace tk3d
