#include "obj3d/TextBitmap.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <tuple>
#include <unordered_map>

#include "platform/TextCodec.h"

namespace tk3d {

namespace {

std::vector<char32_t> CodePoints(const std::string& utf8) {
    const std::u16string u = Utf8ToUtf16(utf8);
    std::vector<char32_t> out;
    out.reserve(u.size());
    for (size_t i = 0; i < u.size(); ++i) {
        const char32_t c = u[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < u.size() && u[i + 1] >= 0xDC00 && u[i + 1] < 0xE000) {
            out.push_back(0x10000 + ((c - 0xD800) << 10) + (char32_t(u[i + 1]) - 0xDC00));
            ++i;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// A character of a face at a pixel size as the text draws it: hinting a
// glyph costs far more than copying it, and a layout's texts (numbers,
// heights) repeat few characters many times.
struct TGlyph {
    bool Loaded = false;  // it has an advance; else the text leaves it out
    int32_t Advance = 0;
    bool Drawn = false;  // it has a monochrome bitmap
    int32_t Left = 0, Top = 0, Width = 0, Rows = 0;
    std::vector<uint8_t> Bits;  // rows of (Width + 7) / 8 bytes, top-down

    size_t Bytes() const { return sizeof(TGlyph) + Bits.size(); }
};

struct TGlyphKey {
    FT_Face Face;
    FT_UInt Pixels;
    char32_t Code;
    bool operator==(const TGlyphKey&) const = default;
};

struct TGlyphKeyHash {
    size_t operator()(const TGlyphKey& k) const {
        return std::hash<const void*>()(k.Face) ^ (size_t(k.Pixels) * 0x9E3779B97F4A7C15ull) ^ (size_t(k.Code) << 20);
    }
};

TGlyph LoadGlyph(FT_Face face, char32_t code) {
    TGlyph g;
    if (FT_Load_Char(face, code, FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO) != 0) return g;
    g.Loaded = true;
    g.Advance = int32_t((face->glyph->advance.x + 32) >> 6);
    if (FT_Load_Char(face, code, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) != 0) return g;
    const FT_Bitmap& bm = face->glyph->bitmap;
    if (bm.pixel_mode != FT_PIXEL_MODE_MONO) return g;
    g.Drawn = true;
    g.Left = face->glyph->bitmap_left;
    g.Top = face->glyph->bitmap_top;
    g.Width = int32_t(bm.width);
    g.Rows = int32_t(bm.rows);
    const size_t stride = (size_t(bm.width) + 7) / 8;
    g.Bits.resize(stride * bm.rows);
    for (unsigned row = 0; row < bm.rows; ++row)
        std::copy_n(bm.buffer + int64_t(row) * bm.pitch, stride, g.Bits.begin() + int64_t(row * stride));
    return g;
}

}  // namespace

struct TTextRasterizer::TImpl {
    FT_Library Lib = nullptr;
    std::map<TFontFile, FT_Face> Faces;
    std::map<std::tuple<std::string, int32_t, bool>, TFontFile> Files;
    std::unordered_map<TGlyphKey, TGlyph, TGlyphKeyHash> Glyphs;
    size_t GlyphBytes = 0;
    size_t MaxGlyphBytes = 0;

    // A text holds on to its glyphs while it is drawn, so the cache is
    // emptied only between texts.
    void StartText() {
        if (GlyphBytes <= MaxGlyphBytes) return;
        Glyphs.clear();
        GlyphBytes = 0;
    }
    // The glyph kept for later texts, or where there is no room for it,
    // loaded into `scratch`, which is returned then.
    const TGlyph* GlyphOf(FT_Face face, FT_UInt pixels, char32_t code, TGlyph& scratch) {
        const TGlyphKey key{face, pixels, code};
        if (auto it = Glyphs.find(key); it != Glyphs.end()) return &it->second;
        scratch = LoadGlyph(face, code);
        if (GlyphBytes + scratch.Bytes() > MaxGlyphBytes) return &scratch;
        GlyphBytes += scratch.Bytes();
        return &Glyphs.emplace(key, std::move(scratch)).first->second;
    }

    ~TImpl() {
        for (auto& [file, face] : Faces)
            if (face) FT_Done_Face(face);
        if (Lib) FT_Done_FreeType(Lib);
    }

    FT_Face FaceFor(const TLogFontW& font) {
        if (!Lib) return nullptr;
        const auto key = std::make_tuple(FaceName(font), font.lfWeight, font.lfItalic != 0);
        auto fit = Files.find(key);
        if (fit == Files.end()) fit = Files.emplace(key, ResolveFontFile(font)).first;
        auto it = Faces.find(fit->second);
        if (it != Faces.end()) return it->second;
        FT_Face face = nullptr;
        if (fit->second.Path.empty() ||
            FT_New_Face(Lib, fit->second.Path.c_str(), fit->second.Index, &face) != 0)
            face = nullptr;
        Faces.emplace(fit->second, face);
        return face;
    }
};

TTextRasterizer::TTextRasterizer(size_t glyphBytes) : fImpl(std::make_unique<TImpl>()) {
    fImpl->MaxGlyphBytes = glyphBytes;
    if (FT_Init_FreeType(&fImpl->Lib) != 0) fImpl->Lib = nullptr;
}

TTextRasterizer::~TTextRasterizer() = default;

TTextBitmap TTextRasterizer::Render(const TLogFontW& font, const std::string& utf8) {
    TTextBitmap out;
    FT_Face face = fImpl->FaceFor(font);
    if (!face || face->units_per_EM == 0) return out;

    // Cell height (ascent + descent) in font units, as the Windows metrics give it.
    double ascentUnits = face->ascender, descentUnits = -face->descender;
    if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        os2 && os2->usWinAscent + os2->usWinDescent > 0) {
        ascentUnits = os2->usWinAscent;
        descentUnits = os2->usWinDescent;
    }
    const double em = face->units_per_EM;
    const double cellUnits = std::max(ascentUnits + descentUnits, 1.0);
    double emPx;
    if (font.lfHeight < 0)
        emPx = -double(font.lfHeight);
    else
        emPx = (font.lfHeight > 0 ? font.lfHeight : kDefaultCellHeight) * em / cellUnits;
    emPx = std::clamp(std::nearbyint(emPx), 1.0, std::floor(kMaxCellHeight * em / cellUnits));
    if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(emPx)) != 0) return out;
    const int32_t ascent = int32_t(std::nearbyint(ascentUnits * emPx / em));
    const int32_t descent = int32_t(std::nearbyint(descentUnits * emPx / em));

    // Glyphs without room in the cache are loaded again when drawn, so that
    // a text of many large ones (which need not advance) holds one at a time.
    struct TPlaced {
        char32_t Code;
        const TGlyph* Kept;  // or null
        int32_t X;
    };
    std::vector<TPlaced> placed;
    TGlyph scratch;
    fImpl->StartText();
    int32_t pen = 0;
    for (char32_t c : CodePoints(utf8)) {
        const TGlyph* g = fImpl->GlyphOf(face, FT_UInt(emPx), c, scratch);
        if (!g->Loaded) continue;
        if (pen + g->Advance > kMaxWidth) break;
        placed.push_back({c, g == &scratch ? nullptr : g, pen});
        pen += g->Advance;
    }
    out.Width = pen;
    out.Height = std::clamp(ascent + descent, 0, kMaxCellHeight);
    out.Ascent = std::clamp(ascent, 0, out.Height);
    out.Mask.assign(size_t(out.Width) * size_t(out.Height), 0);
    for (const TPlaced& p : placed) {
        if (!p.Kept) scratch = LoadGlyph(face, p.Code);
        const TGlyph& g = p.Kept ? *p.Kept : scratch;
        if (!g.Drawn) continue;
        const int32_t x0 = p.X + g.Left;
        const int32_t y0 = ascent - g.Top;
        const size_t stride = (size_t(g.Width) + 7) / 8;
        for (int32_t row = 0; row < g.Rows; ++row) {
            const int32_t y = y0 + row;
            if (y < 0 || y >= out.Height) continue;
            const uint8_t* src = g.Bits.data() + size_t(row) * stride;
            for (int32_t col = 0; col < g.Width; ++col) {
                const int32_t x = x0 + col;
                if (x < 0 || x >= out.Width) continue;
                if (src[col >> 3] & (0x80 >> (col & 7)))
                    out.Mask[size_t(y) * size_t(out.Width) + size_t(x)] = 1;
            }
        }
    }
    return out;
}

}  // namespace tk3d
