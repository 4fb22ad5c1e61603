// Fonts of 3D texts: the font description stored with a text and the
// process-wide cache of extruded outline glyphs built from it.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

namespace tk3d {

class GL;
class TCLStream;
class TGLList;

struct T3DFontDesc {
    double RotX = 0, RotY = 0, RotZ = 0;  // degrees
    double Depth = 0;                     // extrusion in millimetres, 0 = flat
    std::string FaceName = "Arial";       // UTF-8
    bool Bold = false, Italic = false;

    // 66 bytes in ANSI files, 98 otherwise.
    void Load(TCLStream& stream);
    // Two descriptions denote the same font when their keys are equal:
    // depth, weight, slant and face name (letter case aside); the rotations
    // do not count.
    using TKey = std::tuple<double, bool, bool, std::string>;
    TKey FontKey() const;
};

// One glyph: its metrics in em units (the em square is 1.0) and two
// recordings, the extruded faces and the outlines, each ending with a move
// of the current position by the cell increment.
struct T3DGlyphMetrics {
    uint32_t Code = 0;
    float BlackBoxX = 0, BlackBoxY = 0;
    float OriginX = 0, OriginY = 0;
    float CellIncX = 0, CellIncY = 0;
    std::shared_ptr<const TGLList> Polygons, Lines;
};

// The glyphs of one font description, sorted by code.
class T3DFontData {
public:
    explicit T3DFontData(const T3DFontDesc& desc) : Desc(desc) {}

    const T3DFontDesc Desc;
    // The FreeType face (owned by the cache; null when no font is
    // installed), resolved on the first glyph built.
    void* Face = nullptr;
    bool FaceResolved = false;

    size_t GlyphCount() const { return fGlyphs.size(); }
    // Binary search by code; null when the glyph was not built.
    const T3DGlyphMetrics* Find(uint32_t code) const;
    // Builds the glyph (which must not exist) from Face.
    const T3DGlyphMetrics& Add(uint32_t code);

private:
    std::vector<T3DGlyphMetrics> fGlyphs;
};

// The process-wide cache of 3D fonts: one font data per description (the
// rotations aside), shared by every text of that font.
class T3DFontCache {
public:
    T3DFontCache() = default;
    ~T3DFontCache();
    T3DFontCache(const T3DFontCache&) = delete;
    T3DFontCache& operator=(const T3DFontCache&) = delete;

    // Builds the glyphs of every character of the text.
    void PrepareText(const std::string& text, const T3DFontDesc& desc);
    // Largest black-box height of the text's glyphs (0 for an empty text).
    double TextHeight(const std::string& text, const T3DFontDesc& desc);
    // Sum of the glyphs' cell increments along X.
    double TextWidth(const std::string& text, const T3DFontDesc& desc);
    // Calls each character's recording in order, laying the text out
    // along +X from the origin.
    void DrawText3D(GL& gl, const std::string& text, const T3DFontDesc& desc, bool asLines);

    size_t FontCount() const;
    // Frees every font data.
    void Clear();

    // A font keeps at most this many glyphs; further characters are left
    // out, so a text of every code point cannot make the cache grow.
    static constexpr size_t kMaxGlyphs = 4096;
    // Beyond this many fonts the cache starts afresh (recordings keep the
    // glyphs they call), so files of ever new fonts cannot make it grow.
    static constexpr size_t kMaxFonts = 1024;

private:
    T3DFontData& Data(const T3DFontDesc& desc);
    // The FreeType face of a description, opened once per font file and
    // shared by every description that resolves to it.
    void* Face(const T3DFontDesc& desc);
    template <class F>
    void ForEachGlyph(const std::string& text, const T3DFontDesc& desc, F&& visit);

    mutable std::mutex fLock;
    std::map<T3DFontDesc::TKey, std::unique_ptr<T3DFontData>> fFonts;
    // Faces by font file (owned), and by face name, weight and slant.
    std::map<std::pair<std::string, int>, void*> fFaces;
    std::map<std::tuple<std::string, bool, bool>, void*> fFacesByName;
    void* fLibrary = nullptr;  // FreeType library, made on first use
};

T3DFontCache& FontCache3D();

}  // namespace tk3d
