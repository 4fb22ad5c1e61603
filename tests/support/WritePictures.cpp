/*
 * Builds the byte images that picture tests feed to the readers: framed picture objects, bitmap
 * files and the two metafile kinds. A bitmap file joins the information block from DibInfo with
 * the rows from DibPixels behind a 14-byte file header. DibInfo also serves on its own where a
 * metafile record carries a bitmap. WEmf and WWmf append records to one writer, write zeros for
 * the header counts, and patch them in Finish. Finish must therefore be the last call, and it adds
 * the end-of-file record itself.
 */
#include "WritePictures.h"

#include <algorithm>

namespace tk3dw {

void WritePicture(TLayoutWriter& w, const WPicture& p, const WFormat& f) {
    // Each kind maps to its own class ID, so a picture of the wrong kind is never framed as
    // another.
    const int16_t id = p.kind == WPicture::Ole      ? ids::OLERailObject
                       : p.kind == WPicture::Bitmap ? ids::BitmapRailObject
                                                    : ids::MetafileRailObject;
    const size_t frame = w.BeginFrame(id, f.is32);
    WriteBasicSection(w, p, f);
    WriteRailObjectSection(w, p, f);
    w.Integer(p.sizeX);
    w.Integer(p.sizeY);
    w.Byte(p.flag1);
    w.Byte(p.flag2);
    w.Byte(p.flag3);
    // Only bitmaps carry the name and a stored size ahead of the data. The optional overrides let
    // the stored length differ from the real one, while the bytes written stay the real ones.
    if (p.kind == WPicture::Bitmap) {
        w.Integer(p.storedNameLength.value_or(int32_t(p.name.size())));
        w.Raw(p.name);
        w.Integer(p.storedSize.value_or(int32_t(p.data.size())));
    }
    w.Raw(p.data.data(), p.data.size());
    w.EndFrame(frame);
}

// Takes the picture by value and moves it into the closure, so the writer outlives the caller's
// copy.
WObjectWriter PictureWriter(WPicture p) {
    return [p = std::move(p)](TLayoutWriter& w, const WFormat& f) { WritePicture(w, p, f); };
}

namespace {

// The count written to the header can differ from the colour table actually written, which lets a
// test declare more or fewer colours than it stores.
uint32_t PaletteEntries(const WBmp& b) { return b.colorsUsed.value_or(uint32_t(b.palette.size())); }

}  // namespace

std::vector<uint8_t> DibInfo(const WBmp& b) {
    TLayoutWriter w;
    w.Cardinal(b.headerSize);
    // A 12-byte core header stores width and height as 16-bit words; the larger headers store them
    // as 32-bit Integers.
    if (b.headerSize == 12) {
        w.Word(uint16_t(b.width));
        w.Word(uint16_t(b.height));
        w.Word(1);
        w.Word(b.bits);
    } else {
        w.Integer(b.width);
        w.Integer(b.height);
        w.Word(1);
        w.Word(b.bits);
        w.Cardinal(b.compression);
        w.Cardinal(0);  // image size: may be 0 for uncompressed bitmaps
        w.Integer(2835);
        w.Integer(2835);
        w.Cardinal(PaletteEntries(b));
        w.Cardinal(0);
        // Masks inside the later headers, or after the plain one.
        const bool masksAfter = b.headerSize == 40 && (b.compression == 3 || b.compression == 6);
        if (b.headerSize > 40 || masksAfter) {
            // Headers above 40 bytes hold the masks themselves: three below 56 bytes, four from
            // 56. A 40-byte header with compression 3 is followed by three masks, and with
            // compression 6 by four.
            const int count = b.headerSize > 40 ? (b.headerSize >= 56 ? 4 : 3) : (b.compression == 6 ? 4 : 3);
            for (int i = 0; i < count; ++i) w.Cardinal(b.masks[i]);
        }
        // Pads the header to its declared size. For example, 108 bytes is 56 bytes written so far
        // plus 52 zero bytes.
        if (b.headerSize > 56) w.Zeros(b.headerSize - 56);  // colour space and profile fields
    }
    // A core header's colour table has an entry for every index.
    std::vector<uint32_t> palette = b.palette;
    // Truncates or zero-pads the table to 2^bits entries, for example 16 entries for 4-bit.
    if (b.headerSize == 12 && b.bits <= 8) palette.resize(size_t(1) << b.bits);
    for (uint32_t c : palette) {
        // Colours are 0x00RRGGBB, so the low byte is blue and the bytes come out blue, green, red.
        // Core headers use three bytes per entry; the others add a zero fourth byte.
        w.Byte(uint8_t(c));
        w.Byte(uint8_t(c >> 8));
        w.Byte(uint8_t(c >> 16));
        if (b.headerSize != 12) w.Byte(0);
    }
    return w.bytes;
}

std::vector<uint8_t> DibPixels(const WBmp& b) {
    // Without a pixel function, the given bytes are stored unchanged, which is how compressed data
    // is supplied.
    if (!b.pixel) return b.pixels;
    const int32_t height = b.height < 0 ? -b.height : b.height;
    // Each row is rounded up to a whole number of 32-bit words. For example, width 3 at 24 bits is
    // 72 bits, which rounds up to 3 words, or 12 bytes.
    const size_t stride = (size_t(b.width) * b.bits + 31) / 32 * 4;
    std::vector<uint8_t> out(stride * size_t(height));
    for (int32_t row = 0; row < height; ++row) {
        // With a negative height, rows are stored from the top, so the first stored row asks for y
        // = height - 1.
        const int32_t y = b.height < 0 ? height - 1 - row : row;  // y from the bottom
        uint8_t* r = &out[size_t(row) * stride];
        for (int32_t x = 0; x < b.width; ++x) {
            const uint32_t v = b.pixel(x, y);
            switch (b.bits) {
                case 1:
                    // The vector starts zeroed, so OR-ing packs the pixels. Pixel 0 of a 1-bit row
                    // lands in bit 7, and the even pixel of a 4-bit pair lands in the high nibble.
                    r[x / 8] |= uint8_t((v & 1) << (7 - x % 8));
                    break;
                case 4:
                    r[x / 2] |= uint8_t((v & 0xF) << (x % 2 == 0 ? 4 : 0));
                    break;
                default:
                    // Wider pixels are stored little-endian, using bits/8 bytes of the value.
                    for (int k = 0; k < b.bits / 8; ++k)
                        r[size_t(x) * (b.bits / 8) + size_t(k)] = uint8_t(v >> (8 * k));
            }
        }
    }
    return out;
}

std::vector<uint8_t> BmpFile(const WBmp& b) {
    const std::vector<uint8_t> info = DibInfo(b), pixels = DibPixels(b);
    TLayoutWriter w;
    w.Byte('B');
    w.Byte('M');
    // The pixel offset is 14 bytes of file header plus the information block plus the gap. For
    // example, 14 + 40 with no palette gives 54.
    const uint32_t offset = uint32_t(14 + info.size() + b.gapBeforePixels);
    w.Cardinal(uint32_t(offset + pixels.size()));
    w.Cardinal(0);
    // The offset can be overridden, so the stored offset may disagree with where the pixels
    // actually start.
    w.Cardinal(b.offBits.value_or(offset));
    w.Raw(info.data(), info.size());
    w.Zeros(b.gapBeforePixels);
    w.Raw(pixels.data(), pixels.size());
    return w.bytes;
}

int32_t FloatBits(float f) {
    int32_t v;
    static_assert(sizeof v == sizeof f);
    __builtin_memcpy(&v, &f, 4);
    return v;
}

// x fills the low 16 bits and y the high 16 bits, so Pair(-1, 2) gives 0x0002FFFF.
int32_t Pair(int16_t x, int16_t y) { return int32_t(uint16_t(x)) | (int32_t(uint16_t(y)) << 16); }

std::vector<uint8_t> EmfFontRecord(int32_t slot, int32_t height, int32_t weight, std::string_view face,
                                   int32_t escapement) {
    TLayoutWriter w;
    w.Integer(slot);
    // Writes height, a zero width, the escapement used for both escapement and orientation, and
    // the weight. The eight zero bytes after them leave the remaining one-byte font fields zero.
    for (int32_t v : {height, 0, escapement, escapement, weight}) w.Integer(v);
    w.Zeros(8);
    w.WideChars(face, 32);
    return w.bytes;
}

std::vector<uint8_t> EmfTextRecord(int32_t x, int32_t y, std::string_view utf8) {
    const std::u16string text = ToUtf16(utf8);
    TLayoutWriter w;
    // Bounds, mode, scales, reference, length, offset, options, clip, spacing.
    for (int32_t v : {0, 0, 0, 0, 1, 0, 0, x, y, int32_t(text.size()), 8 + 68, 0, 0, 0, 0, 0, 0})
        w.Integer(v);
    for (char16_t c : text) w.Word(c);
    return w.bytes;
}

WEmf::WEmf(int32_t boundsRight, int32_t boundsBottom, int32_t frameRight, int32_t frameBottom) {
    // fRecords starts at 1, which counts this header record.
    fW.Cardinal(1);   // header record
    // The header size of 88 bytes covers everything the constructor writes: 8 bytes of record
    // head, 32 of bounds and frame, 32 for signature through palette count, and 16 for the
    // reference device.
    fW.Cardinal(88);  // its size
    for (int32_t v : {0, 0, boundsRight, boundsBottom, 0, 0, frameRight, frameBottom}) fW.Integer(v);
    fW.Cardinal(0x464D4520);
    fW.Cardinal(0x10000);
    fW.Cardinal(0);  // bytes, patched
    fW.Cardinal(0);  // records, patched
    fW.Word(0);      // handles, patched
    fW.Word(0);
    fW.Cardinal(0);  // description
    fW.Cardinal(0);
    fW.Cardinal(0);                                         // palette entries
    for (int32_t v : {1000, 800, 250, 200}) fW.Integer(v);  // reference device: pixels, millimetres
}

WEmf& WEmf::Record(uint32_t type, const std::vector<int32_t>& params) {
    fW.Cardinal(type);
    // The record size includes the 8-byte type and size fields, so a record with three parameters
    // is 20 bytes long.
    fW.Cardinal(uint32_t(8 + 4 * params.size()));
    for (int32_t v : params) fW.Integer(v);
    ++fRecords;
    return *this;
}

WEmf& WEmf::RecordBytes(uint32_t type, const std::vector<uint8_t>& params) {
    // Pads to a multiple of four: for example, 5 parameter bytes become 8, giving a record size of
    // 16.
    const size_t padded = (params.size() + 3) / 4 * 4;
    fW.Cardinal(type);
    fW.Cardinal(uint32_t(8 + padded));
    fW.Raw(params.data(), params.size());
    fW.Zeros(padded - params.size());
    ++fRecords;
    return *this;
}

std::vector<uint8_t> WEmf::Finish(uint16_t handles) {
    // The last parameter, 20, is this record's own size: 8 + 4 * 3.
    Record(14, {0, 16, 20});  // end of file: no palette
    // Patches after the end record is added, so the byte and record totals include it. Offsets 48,
    // 52 and 56 follow from the header layout: 40 bytes of head, bounds and frame, then the
    // signature and version.
    fW.PatchInteger(48, int32_t(fW.Pos()));
    fW.PatchInteger(52, int32_t(fRecords));
    // The handle count is a 16-bit field, so it is patched byte by byte, low byte first.
    fW.bytes[56] = uint8_t(handles);
    fW.bytes[57] = uint8_t(handles >> 8);
    return fW.bytes;
}

WWmf::WWmf(int16_t left, int16_t top, int16_t right, int16_t bottom, uint16_t inch) {
    fW.Cardinal(0x9AC6CDD7);
    fW.Word(0);
    for (int16_t v : {left, top, right, bottom}) fW.SmallInt(v);
    fW.Word(inch);
    fW.Cardinal(0);
    uint16_t sum = 0;
    // The checksum is the XOR of the ten 16-bit words written before it, which is every byte of
    // the 20 so far.
    for (size_t i = 0; i < 20; i += 2) sum ^= uint16_t(fW.bytes[i] | (fW.bytes[i + 1] << 8));
    fW.Word(sum);
    fW.Word(1);  // in memory
    fW.Word(9);  // header words
    fW.Word(0x300);
    fW.Cardinal(0);  // size in words, patched
    fW.Word(0);      // objects, patched
    fW.Cardinal(0);  // largest record, patched
    fW.Word(0);
}

WWmf& WWmf::Record(uint16_t function, const std::vector<int16_t>& params) {
    // Record sizes count 16-bit words: two for the size field, one for the function, and one per
    // parameter.
    const uint32_t words = uint32_t(3 + params.size());
    fW.Cardinal(words);
    fW.Word(function);
    for (int16_t v : params) fW.SmallInt(v);
    // The largest record size is tracked for the header. It starts at 3, the size of the
    // end-of-file record.
    fMaxRecord = std::max(fMaxRecord, words);
    return *this;
}

WWmf& WWmf::RecordBytes(uint16_t function, const std::vector<uint8_t>& params) {
    const size_t padded = (params.size() + 1) / 2 * 2;
    const uint32_t words = uint32_t(3 + padded / 2);
    fW.Cardinal(words);
    fW.Word(function);
    fW.Raw(params.data(), params.size());
    fW.Zeros(padded - params.size());
    fMaxRecord = std::max(fMaxRecord, words);
    return *this;
}

std::vector<uint8_t> WWmf::Finish(uint16_t objects) {
    Record(0, {});  // end of file
    // The standard header begins right after the 22-byte placeable header. Inside it, the size in
    // words sits at +6, the object count at +10 and the largest record at +12.
    const size_t start = 22;
    // The size counts only the standard header and the records, not the placeable header.
    fW.PatchInteger(start + 6, int32_t((fW.Pos() - start) / 2));
    fW.bytes[start + 10] = uint8_t(objects);
    fW.bytes[start + 11] = uint8_t(objects >> 8);
    fW.PatchInteger(start + 12, int32_t(fMaxRecord));
    return fW.bytes;
}

}  // namespace tk3dw
