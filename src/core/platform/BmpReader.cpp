/*
 * Parses Windows bitmap headers and decodes their pixels into an RGB image whose size the caller
 * chooses. ParseInfo reads the information block (core or later header, bit-field masks, colour
 * table) into a TDibFormat and records where that block ends. ParseFile adds the 14-byte file
 * header and locates the pixel bits. Decode passes the format and the bits to a TDibDecoder, which
 * either walks uncompressed rows or parses a run-length stream. In both cases each source pixel is
 * written only into the target pixels whose centres fall on it.
 */
#include "platform/BmpReader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <vector>

namespace tk3d {

namespace {

// These are the compression values of the information header; ParseInfo refuses any other value.
constexpr uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6;
constexpr size_t kFileHeaderSize = 14;
constexpr size_t kCoreHeaderSize = 12;

// Little-endian reads; the caller must already have checked that two or four bytes are present.
uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

struct TRgb {
    uint8_t R = 0, G = 0, B = 0;
};

// One colour channel of a bit-field pixel.
struct TChannel {
    uint32_t Mask = 0;
    int Shift = 0;
    int Bits = 0;

    // Shift is the lowest set bit and Bits is the span from there to the highest set bit, so the
    // 565 green mask 0x07E0 gives Shift 5 and Bits 6. A zero mask leaves Bits at 0, and the
    // channel then reads as 0.
    explicit TChannel(uint32_t mask = 0) : Mask(mask) {
        if (mask == 0) return;
        Shift = std::countr_zero(mask);
        Bits = std::bit_width(mask >> Shift);
    }
    // Channels of 8 bits or more keep their top 8 bits. Narrower channels are scaled so that their
    // maximum becomes 255: a 5-bit value of 16 gives 16 * 255 / 31 = 131, and 31 gives 255.
    uint8_t Value(uint32_t pixel) const {
        if (Bits == 0) return 0;
        const uint32_t v = (pixel & Mask) >> Shift;
        if (Bits >= 8) return uint8_t(v >> (Bits - 8));
        return uint8_t(v * 255 / ((1u << Bits) - 1));
    }
};

// What the information block says about the pixels.
struct TDibFormat {
    // Width and Height are never negative; a negative stored height sets TopDown instead.
    int64_t Width = 0;
    int64_t Height = 0;
    bool TopDown = false;
    int Bits = 0;
    uint32_t Compression = kRgb;
    std::array<TChannel, 3> Channels;  // red, green, blue of 16 and 32 bits
    bool UseMasks = false;
    std::vector<TRgb> Palette;
    size_t End = 0;  // first byte after header, masks and colour table
};

// Refuses the block when the header size is not one of the six known sizes, when a field or the
// colour table would reach past n, or when the bit depth does not suit the compression.
std::optional<TDibFormat> ParseInfo(const uint8_t* p, size_t n) {
    if (n < 4) return std::nullopt;
    const uint32_t headerSize = U32(p);
    TDibFormat f;
    // Core headers store 3-byte colour table entries; the later headers store 4-byte entries.
    size_t entrySize = 4;
    uint32_t colorsUsed = 0;
    if (headerSize == kCoreHeaderSize) {
        if (n < kCoreHeaderSize) return std::nullopt;
        // The core header has unsigned 16-bit sizes and no compression field, so its rows are
        // always bottom-up and uncompressed.
        f.Width = U16(p + 4);
        f.Height = U16(p + 6);
        f.Bits = U16(p + 10);
        entrySize = 3;
    } else if (headerSize == 40 || headerSize == 52 || headerSize == 56 || headerSize == 108 ||
               headerSize == 124) {
        if (n < headerSize) return std::nullopt;
        const int32_t w = int32_t(U32(p + 4)), h = int32_t(U32(p + 8));
        // Refusing the most negative height keeps Height, and so the casts in SizeOf, within
        // int32_t range.
        if (w < 0 || h == INT32_MIN) return std::nullopt;
        f.Width = w;
        f.Height = h < 0 ? -int64_t(h) : h;
        f.TopDown = h < 0;
        f.Bits = U16(p + 14);
        f.Compression = U32(p + 16);
        colorsUsed = U32(p + 32);
    } else {
        return std::nullopt;
    }
    // pos steps over whatever follows the header; End is later pos plus the colour table.
    size_t pos = headerSize;
    switch (f.Compression) {
        case kRgb:
            if (f.Bits != 1 && f.Bits != 4 && f.Bits != 8 && f.Bits != 16 && f.Bits != 24 && f.Bits != 32)
                return std::nullopt;
            break;
        case kRle8:
        case kRle4:
            // Run-length rows are stored from the bottom up only.
            if (f.Bits != (f.Compression == kRle8 ? 8 : 4) || f.TopDown) return std::nullopt;
            break;
        case kBitFields:
        case kAlphaBitFields: {
            if (f.Bits != 16 && f.Bits != 32) return std::nullopt;
            // The masks follow a plain information header and lie inside the
            // later ones.
            const size_t maskCount = f.Compression == kBitFields ? 3 : 4;
            // In the 52-, 56-, 108- and 124-byte headers the masks are fields at offset 40. After
            // a 40-byte header they follow it, which is the same offset, so they are read from 40
            // either way and only that case moves pos past them.
            const size_t at = 40;
            if (headerSize == 40) {
                if (n - pos < 4 * maskCount) return std::nullopt;
                pos += 4 * maskCount;
            }
            // Only red, green and blue are kept; a fourth mask is stepped over but never read.
            for (size_t i = 0; i < 3; ++i) f.Channels[i] = TChannel(U32(p + at + 4 * i));
            f.UseMasks = true;
            break;
        }
        default:  // JPEG and PNG contents and unknown kinds
            return std::nullopt;
    }
    // Uncompressed 16-bit pixels use the 5-5-5 layout, so they go through the same masked path as
    // bit-field pixels.
    if (f.Bits == 16 && !f.UseMasks) {
        f.Channels = {TChannel(0x7C00), TChannel(0x03E0), TChannel(0x001F)};
        f.UseMasks = true;
    }
    // The colour table: a palette up to 8 bits, an optional list of the
    // colours used above (skipped).
    uint64_t entries = colorsUsed;
    // At 8 bits or fewer, a colour count of zero means a full table of 2^Bits entries, for example
    // 256 at 8 bits. Above 8 bits the count only sizes a list that is skipped.
    if (f.Bits <= 8 && entries == 0) entries = uint64_t(1) << f.Bits;
    // The division keeps the check from overflowing: the whole table must fit in the bytes that
    // remain after pos.
    if (entries > (n - pos) / entrySize) return std::nullopt;
    if (f.Bits <= 8) {
        // A count larger than 2^Bits still counts towards End, but only the entries a pixel index
        // can reach are kept.
        const size_t used = size_t(std::min<uint64_t>(entries, uint64_t(1) << f.Bits));
        f.Palette.resize(used);
        for (size_t i = 0; i < used; ++i) {
            const uint8_t* e = p + pos + i * entrySize;
            // Table entries are stored blue, green, red.
            f.Palette[i] = {e[2], e[1], e[0]};
        }
    }
    f.End = pos + size_t(entries) * entrySize;
    return f;
}

// Decodes into an image of the requested size; rows and columns of the
// target sample the source pixel under their centres.
class TDibDecoder {
public:
    // The buffer holds width x height x 3 bytes, zero-filled by resize. fFormat is a reference, so
    // the format must outlive the decoder.
    TDibDecoder(const TDibFormat& f, int32_t width, int32_t height) : fFormat(f) {
        fImage.Width = width;
        fImage.Height = height;
        fImage.Rgb.resize(size_t(width) * size_t(height) * 3);
    }

    TRgbImage Take() { return std::move(fImage); }

    bool DecodeRows(const uint8_t* bits, size_t size) {
        const TDibFormat& f = fFormat;
        // Rows are padded to whole 32-bit words: 3 pixels at 24 bits are 72 bits, (72 + 31) / 32 =
        // 3 words, so each row takes 12 bytes.
        const uint64_t stride = (uint64_t(f.Width) * uint64_t(f.Bits) + 31) / 32 * 4;
        // Every source row must lie inside size; the division keeps Height * stride from
        // overflowing.
        if (stride != 0 && uint64_t(f.Height) > size / stride) return false;
        // A source column depends only on x, so each one is worked out once rather than once per
        // row.
        std::vector<int64_t> columns(size_t(fImage.Width));
        for (int32_t x = 0; x < fImage.Width; ++x)
            columns[size_t(x)] = StretchSource(x, f.Width, fImage.Width);
        for (int32_t y = 0; y < fImage.Height; ++y) {
            const int64_t sy = StretchSource(y, f.Height, fImage.Height);
            // Image rows keep the stored bottom-up order, so sy counts from the bottom, and a
            // top-down source is read from its far end.
            const uint8_t* row = bits + uint64_t(f.TopDown ? f.Height - 1 - sy : sy) * stride;
            uint8_t* out = Row(y);
            for (int32_t x = 0; x < fImage.Width; ++x) Put(out, x, Pixel(row, columns[size_t(x)]));
        }
        return true;
    }

    // Run-length rows: every source row is parsed, but only the rows and
    // columns the image samples are written, so long runs cost nothing.
    bool DecodeRunLength(const uint8_t* bits, size_t size) {
        const TDibFormat& f = fFormat;
        const bool four = f.Compression == kRle4;
        // Colour(0) is the first palette entry, or black when the palette is empty. The whole
        // image starts in this colour, and any pixel the stream never reaches, such as rows
        // skipped by a delta or left after the data ends, keeps it.
        const TRgb background = Colour(0);
        fRow.assign(size_t(fImage.Width), background);
        for (int32_t y = 0; y < fImage.Height; ++y)
            for (int32_t x = 0; x < fImage.Width; ++x) Put(Row(y), x, background);
        // x and row are source coordinates; i is the read position in bits.
        int64_t x = 0, row = 0;
        size_t i = 0;
        // Copies the finished row into every target row that samples it, then resets the row to
        // background so that the next row starts blank.
        auto endRow = [&] {
            CopyRow(row);
            fRow.assign(size_t(fImage.Width), background);
        };
        // Each step reads one pair of bytes. A truncated stream just ends the loop, and the
        // function still returns true with the unread rows left as background.
        while (row < f.Height && i + 1 < size) {
            const uint8_t count = bits[i], value = bits[i + 1];
            i += 2;
            if (count > 0) {
                // A run of one colour, or of two alternating nibbles.
                const uint8_t first = four ? value >> 4 : value, second = four ? value & 0xF : value;
                // Pixels past the source width are dropped, yet x still advances by the full
                // count.
                for (int k = 0; k < count && x + k < f.Width; ++k)
                    Fill(x + k, x + k, Colour(k % 2 == 0 ? first : second));
                x += count;
                continue;
            }
            if (value == 0) {  // end of row
                endRow();
                ++row;
                x = 0;
            } else if (value == 1) {  // end of bitmap
                break;
            } else if (value == 2) {  // move right and up
                if (i + 1 >= size) break;
                const uint8_t dx = bits[i], dy = bits[i + 1];
                i += 2;
                // A delta that moves down flushes the current row; the rows it jumps over are
                // never written.
                if (dy > 0) {
                    endRow();
                    row += dy;
                }
                x += dx;
            } else {  // a literal run of `value` pixels, padded to words
                // In RLE4 two pixels share a byte, so 5 pixels need 3 bytes. The data is then
                // padded to an even length, so i moves on by 4.
                const size_t bytes = four ? (size_t(value) + 1) / 2 : value;
                if (bytes > size - i) break;
                for (int k = 0; k < value; ++k) {
                    const uint8_t b = bits[i + size_t(four ? k / 2 : k)];
                    const uint8_t index = four ? (k % 2 == 0 ? b >> 4 : b & 0xF) : b;
                    Fill(x + k, x + k, Colour(index));
                }
                x += value;
                i += bytes + (bytes % 2);
            }
        }
        // When the stream runs out or hits end-of-bitmap, the last row gets no end-of-row escape,
        // so it is flushed here.
        if (row < f.Height) CopyRow(row);
        return true;
    }

private:
    const TDibFormat& fFormat;
    TRgbImage fImage;
    std::vector<TRgb> fRow;  // the sampled columns of the run-length row being read

    // Target rows are stored one after another, 3 bytes per pixel in R, G, B order.
    uint8_t* Row(int32_t y) { return &fImage.Rgb[size_t(y) * size_t(fImage.Width) * 3]; }
    static void Put(uint8_t* row, int32_t x, TRgb c) {
        row[3 * x] = c.R;
        row[3 * x + 1] = c.G;
        row[3 * x + 2] = c.B;
    }

    // An index past the palette, including any index into an empty palette, gives black.
    TRgb Colour(uint32_t index) const {
        return index < fFormat.Palette.size() ? fFormat.Palette[index] : TRgb{};
    }

    TRgb Pixel(const uint8_t* row, int64_t x) const {
        const TDibFormat& f = fFormat;
        switch (f.Bits) {
            case 1:
                // 1-bit pixels take the most significant bit first, and 4-bit pixels take the high
                // nibble first.
                return Colour((row[x >> 3] >> (7 - (x & 7))) & 1);
            case 4:
                return Colour((row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF);
            case 8:
                return Colour(row[x]);
            case 16:
                return Masked(U16(row + 2 * x));
            case 24:
                // 24-bit and unmasked 32-bit pixels are stored blue, green, red; the fourth byte
                // of a 32-bit pixel is ignored.
                return {row[3 * x + 2], row[3 * x + 1], row[3 * x]};
            default:
                if (f.UseMasks) return Masked(U32(row + 4 * x));
                return {row[4 * x + 2], row[4 * x + 1], row[4 * x]};
        }
    }

    TRgb Masked(uint32_t pixel) const {
        const auto& c = fFormat.Channels;
        return {c[0].Value(pixel), c[1].Value(pixel), c[2].Value(pixel)};
    }

    // The first target column (row) that samples source column (row) s.
    static int64_t FirstTarget(int64_t s, int64_t from, int64_t to) {
        // The centre of target t lies at source (t + 0.5) * from / to. That is at least s when 2 *
        // t * from >= 2 * s * to - from, and the ceiling of that quotient is returned. Going from
        // 4 to 2, sources 0, 1 and 2 give 0, 0 and 1, so source 0 writes nothing and source 1
        // writes target 0.
        const int64_t num = 2 * to * s - from;
        if (num <= 0) return 0;
        return (num + 2 * from - 1) / (2 * from);
    }

    // Source columns a..b of the current row in colour c.
    void Fill(int64_t a, int64_t b, TRgb c) {
        // Columns past the source width are ignored and b is clipped to the width. The targets run
        // from the first that samples a up to, but not including, the first that samples b + 1, so
        // there may be none when shrinking.
        if (b < a || a >= fFormat.Width) return;
        b = std::min(b, fFormat.Width - 1);
        const int64_t first = FirstTarget(a, fFormat.Width, fImage.Width);
        const int64_t last = std::min<int64_t>(FirstTarget(b + 1, fFormat.Width, fImage.Width), fImage.Width);
        for (int64_t t = first; t < last; ++t) fRow[size_t(t)] = c;
    }

    // The row just read into every target row that samples it.
    void CopyRow(int64_t row) {
        // Rows outside the source are dropped, for example after a delta past the last row.
        if (row < 0 || row >= fFormat.Height) return;
        const int64_t first = FirstTarget(row, fFormat.Height, fImage.Height);
        const int64_t last =
            std::min<int64_t>(FirstTarget(row + 1, fFormat.Height, fImage.Height), fImage.Height);
        for (int64_t y = first; y < last; ++y) {
            uint8_t* out = Row(int32_t(y));
            for (int32_t x = 0; x < fImage.Width; ++x) Put(out, x, fRow[size_t(x)]);
        }
    }
};

std::optional<TRgbImage> Decode(const TDibFormat& f, const uint8_t* bits, size_t bitsSize, int32_t width,
                                int32_t height) {
    // A bitmap or target without pixels gives an empty image, not a failure. Otherwise the
    // compression picks the decoder path, and only a short uncompressed block fails.
    if (f.Width == 0 || f.Height == 0 || width <= 0 || height <= 0) return TRgbImage{};
    TDibDecoder decoder(f, width, height);
    const bool rle = f.Compression == kRle8 || f.Compression == kRle4;
    if (!(rle ? decoder.DecodeRunLength(bits, bitsSize) : decoder.DecodeRows(bits, bitsSize)))
        return std::nullopt;
    return decoder.Take();
}

TRgbSize SizeOf(const TDibFormat& f) { return {int32_t(f.Width), int32_t(f.Height)}; }

// The information block and the pixel bits of a bitmap file.
struct TFileParts {
    TDibFormat Format;
    const uint8_t* Bits = nullptr;
    size_t BitsSize = 0;
};

std::optional<TFileParts> ParseFile(const uint8_t* data, size_t size) {
    // The file must start with "BM" and hold the 14-byte file header; the information block
    // follows directly.
    if (size < kFileHeaderSize || data[0] != 'B' || data[1] != 'M') return std::nullopt;
    std::optional<TDibFormat> f = ParseInfo(data + kFileHeaderSize, size - kFileHeaderSize);
    if (!f) return std::nullopt;
    // The stored offset of the pixels, unless it points into the header or
    // beyond the file: then the pixels follow the colour table.
    const uint64_t offset = U32(data + 10);
    // A 40-byte header with 256 four-byte entries gives End 1064 and afterTable 1078. ParseInfo
    // keeps End within the bytes, so start never passes size and size - start cannot wrap.
    const uint64_t afterTable = kFileHeaderSize + f->End;
    const uint64_t start = offset >= afterTable && offset <= size ? offset : afterTable;
    return TFileParts{std::move(*f), data + start, size_t(size - start)};
}

}  // namespace

std::optional<TRgbSize> BmpImageSize(const uint8_t* data, size_t size) {
    const std::optional<TFileParts> parts = ParseFile(data, size);
    if (!parts) return std::nullopt;
    return SizeOf(parts->Format);
}

std::optional<TRgbImage> DecodeBmp(const uint8_t* data, size_t size, int32_t width, int32_t height) {
    const std::optional<TFileParts> parts = ParseFile(data, size);
    if (!parts) return std::nullopt;
    return Decode(parts->Format, parts->Bits, parts->BitsSize, width, height);
}

std::optional<TRgbSize> DibImageSize(const uint8_t* info, size_t infoSize) {
    const std::optional<TDibFormat> f = ParseInfo(info, infoSize);
    if (!f) return std::nullopt;
    return SizeOf(*f);
}

std::optional<size_t> DibInfoLength(const uint8_t* info, size_t infoSize) {
    const std::optional<TDibFormat> f = ParseInfo(info, infoSize);
    if (!f) return std::nullopt;
    // End covers the header, masks and colour table, so in a packed bitmap the bits begin at info
    // plus this length.
    return f->End;
}

std::optional<TRgbImage> DecodeDib(const uint8_t* info, size_t infoSize, const uint8_t* bits, size_t bitsSize,
                                   int32_t width, int32_t height) {
    const std::optional<TDibFormat> f = ParseInfo(info, infoSize);
    if (!f) return std::nullopt;
    return Decode(*f, bits, bitsSize, width, height);
}

}  // namespace tk3d
