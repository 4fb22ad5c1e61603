/*
 * Builds and caches the glyphs of 3D text with FreeType. T3DFontCache maps each font key to a
 * T3DFontData, makes the FreeType library with the first font data, and opens a face on the first
 * glyph a font data builds. Each glyph is recorded once as two GL lists, faces and outlines, that
 * texts call in order. Every public method takes the one lock, so ForEachGlyph, Data and Face run
 * under it. A full font map is dropped whole, and a font at kMaxGlyphs skips characters it lacks.
 */
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

#include "obj3d/Font3D.h"
#include "obj3d/GL.h"
#include "obj3d/GlyphOutline.h"
#include "obj3d/Tessellation.h"
#include "platform/FontFiles.h"
#include "platform/TextCodec.h"
#include "platform/WinTypes.h"

namespace tk3d {

namespace {

// The faces of both recordings: extruded by 1 em-unit along -Z when the
// font has a depth, so that the text's Z scale gives the depth.
void RecordFaces(GL& gl, const TGlyphOutline& outline, bool extruded) {
    gl.Normal(0, 0, 1);
    TessellateContours(gl, outline.Contours, {.NonZero = true, .Normal = {0, 0, 1}, .Color = std::nullopt});
    if (!extruded) return;
    // The back face is a copy of the contours at Z = -1, tessellated with the opposite normal.
    std::vector<TDPointArray> back = outline.Contours;
    for (TDPointArray& c : back)
        for (TDPoint& p : c) p.Z = -1;
    gl.Normal(0, 0, -1);
    TessellateContours(gl, back, {.NonZero = true, .Normal = {0, 0, -1}, .Color = std::nullopt});
    // Sides: outer contours run counter-clockwise, so each edge's face
    // looks to its right.
    gl.Begin(GL::QUADS);
    for (const TDPointArray& c : outline.Contours)
        for (size_t i = 0; i < c.size(); ++i) {
            const TDPoint& a = c[i];
            // The modulo joins each contour's last point back to its first.
            const TDPoint& b = c[(i + 1) % c.size()];
            // (dy, -dx) points to the right of edge a to b: for a = (0,0), b = (1,0) it gives
            // (0,-1,0). It is not normalised.
            gl.Normal(b.Y - a.Y, a.X - b.X, 0);
            gl.Vertex(a.X, a.Y, 0);
            gl.Vertex(a.X, a.Y, -1);
            gl.Vertex(b.X, b.Y, -1);
            gl.Vertex(b.X, b.Y, 0);
        }
    gl.End();
}

void RecordLines(GL& gl, const TGlyphOutline& outline, bool extruded) {
    // For a flat font the break stops after Z = 0; an extruded glyph gets its outline loops on
    // both faces.
    for (double z : {0.0, -1.0}) {
        if (z != 0 && !extruded) break;
        for (const TDPointArray& c : outline.Contours) {
            gl.Begin(GL::LINE_LOOP);
            for (const TDPoint& p : c) gl.Vertex(p.X, p.Y, z);
            gl.End();
        }
    }
}

// The list is shared and immutable, so every recording that calls the glyph keeps it alive after
// the cache drops its font.
std::shared_ptr<const TGLList> Recorded(const std::function<void(GL&)>& record) {
    GL gl;
    record(gl);
    return std::make_shared<const TGLList>(gl.TakeList());
}

}  // namespace

const T3DGlyphMetrics& T3DFontData::Add(uint32_t code) {
    T3DGlyphMetrics g;
    g.Code = code;
    TGlyphOutline outline;
    LoadGlyphOutline(Face, code, Desc.Bold, Desc.Italic, outline);
    g.BlackBoxX = float(outline.BlackBoxX);
    g.BlackBoxY = float(outline.BlackBoxY);
    g.OriginX = float(outline.OriginX);
    g.OriginY = float(outline.OriginY);
    // CellIncY stays 0: only the horizontal advance is taken from the outline.
    g.CellIncX = float(outline.AdvanceX);
    const bool extruded = Desc.Depth != 0;
    g.Polygons = Recorded([&](GL& gl) {
        RecordFaces(gl, outline, extruded);
        // Ending with the advance lets DrawText3D call glyphs back to back, each starting where
        // the one before ended.
        gl.Translatef(g.CellIncX, g.CellIncY, 0);
    });
    g.Lines = Recorded([&](GL& gl) {
        RecordLines(gl, outline, extruded);
        gl.Translatef(g.CellIncX, g.CellIncY, 0);
    });
    // Inserting at the lower bound keeps fGlyphs sorted for Find's binary search. The insert may
    // move elements, so references from Add and pointers from Find hold only until the next Add.
    const auto at = std::lower_bound(fGlyphs.begin(), fGlyphs.end(), code,
                                     [](const T3DGlyphMetrics& x, uint32_t c) { return x.Code < c; });
    return *fGlyphs.insert(at, std::move(g));
}

const T3DGlyphMetrics* T3DFontData::Find(uint32_t code) const {
    const auto at = std::lower_bound(fGlyphs.begin(), fGlyphs.end(), code,
                                     [](const T3DGlyphMetrics& x, uint32_t c) { return x.Code < c; });
    return at != fGlyphs.end() && at->Code == code ? &*at : nullptr;
}

T3DFontCache::~T3DFontCache() {
    // Font data goes first, then every face, then the library the faces were opened with.
    fFonts.clear();
    for (auto& [file, face] : fFaces)
        if (face) FT_Done_Face(static_cast<FT_Face>(face));
    if (fLibrary) FT_Done_FreeType(static_cast<FT_Library>(fLibrary));
}

void* T3DFontCache::Face(const T3DFontDesc& desc) {
    // Descriptions that differ in depth alone resolve the font once.
    const auto key = std::make_tuple(desc.FaceName, desc.Bold, desc.Italic);
    // A remembered null face is returned as well, so a failed lookup is not repeated for that
    // name, weight and slant.
    if (auto known = fFacesByName.find(key); known != fFacesByName.end()) return known->second;
    TLogFontW lf{};
    lf.lfHeight = -10;
    lf.lfWeight = desc.Bold ? 700 : 400;
    lf.lfItalic = desc.Italic ? 1 : 0;
    // The face name field holds 31 characters and its terminator.
    std::u16string name = Utf8ToUtf16(desc.FaceName);
    // The cut counts UTF-16 units, as the field does, and the name goes back to SetFaceName as
    // UTF-8.
    if (name.size() > 31) name.resize(31);
    SetFaceName(lf, Utf16ToUtf8(name.data(), name.size()));
    const TFontFile file = ResolveFontFile(lf);
    // Keyed by file path and face index: only the first sight of a pair opens a face. Descriptions
    // that resolve to the same file share one FT_Face, and a failed open stays null.
    auto [at, added] = fFaces.try_emplace({file.Path, file.Index}, nullptr);
    // An empty path means no file was resolved; fLibrary is null when FT_Init_FreeType failed.
    if (added && !file.Path.empty() && fLibrary) {
        FT_Face face = nullptr;
        if (FT_New_Face(static_cast<FT_Library>(fLibrary), file.Path.c_str(), file.Index, &face) == 0)
            at->second = face;
    }
    fFacesByName[key] = at->second;
    return at->second;
}

T3DFontData& T3DFontCache::Data(const T3DFontDesc& desc) {
    T3DFontDesc::TKey key = desc.FontKey();
    if (auto known = fFonts.find(key); known != fFonts.end()) return *known->second;
    // Reaching kMaxFonts drops every font at once, but the opened faces stay in fFaces.
    if (fFonts.size() >= kMaxFonts) fFonts.clear();
    // The library is made here because ForEachGlyph calls Data before it ever calls Face.
    if (!fLibrary) {
        FT_Library library = nullptr;
        if (FT_Init_FreeType(&library) == 0) fLibrary = library;
    }
    // The stored description keeps the rotations of the first text of this key, since rotations
    // are not part of the key.
    return *fFonts.emplace(std::move(key), std::make_unique<T3DFontData>(desc)).first->second;
}

template <class F>
void T3DFontCache::ForEachGlyph(const std::string& text, const T3DFontDesc& desc, F&& visit) {
    T3DFontData& data = Data(desc);
    // Glyphs are keyed by their 16-bit character code.
    for (char16_t c : Utf8ToUtf16(text)) {
        const T3DGlyphMetrics* glyph = data.Find(c);
        // A full font builds no more glyphs; known ones still serve.
        if (!glyph && data.GlyphCount() < kMaxGlyphs) {
            // The face is resolved once per font data, even when it comes back null.
            if (!data.FaceResolved) {
                data.Face = Face(desc);
                data.FaceResolved = true;
            }
            glyph = &data.Add(c);
        }
        // A character that could not be built is skipped: it adds no height or width and draws
        // nothing.
        if (glyph) visit(*glyph);
    }
}

void T3DFontCache::PrepareText(const std::string& text, const T3DFontDesc& desc) {
    std::lock_guard lock(fLock);
    ForEachGlyph(text, desc, [](const T3DGlyphMetrics&) {});
}

double T3DFontCache::TextHeight(const std::string& text, const T3DFontDesc& desc) {
    std::lock_guard lock(fLock);
    double h = 0;
    ForEachGlyph(text, desc, [&](const T3DGlyphMetrics& g) { h = std::max(h, double(g.BlackBoxY)); });
    return h;
}

double T3DFontCache::TextWidth(const std::string& text, const T3DFontDesc& desc) {
    std::lock_guard lock(fLock);
    double w = 0;
    ForEachGlyph(text, desc, [&](const T3DGlyphMetrics& g) { w += g.CellIncX; });
    return w;
}

void T3DFontCache::DrawText3D(GL& gl, const std::string& text, const T3DFontDesc& desc, bool asLines) {
    std::lock_guard lock(fLock);
    ForEachGlyph(text, desc, [&](const T3DGlyphMetrics& g) { gl.CallList(asLines ? g.Lines : g.Polygons); });
}

size_t T3DFontCache::FontCount() const {
    std::lock_guard lock(fLock);
    return fFonts.size();
}

void T3DFontCache::Clear() {
    std::lock_guard lock(fLock);
    // Only fonts are dropped; faces and the library stay open until the cache is destroyed.
    fFonts.clear();
}

T3DFontCache& FontCache3D() {
    // A function-local static is made on the first call, safely across threads, and destroyed at
    // exit.
    static T3DFontCache cache;
    return cache;
}

}  // namespace tk3d
