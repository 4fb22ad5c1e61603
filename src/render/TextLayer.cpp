/*
 * Puts a scene's texts on the GPU as one layer. TTextBitmaps rasterizes each distinct
 * font-and-string pair once. The constructor shelf-packs those bitmaps into one-channel atlas
 * pages, builds six vertices per text grouped by page into one buffer, and uploads one texture per
 * page. Draw then issues one draw call per page. Text appears as hard mask pixels in each text's
 * colour, snapped to whole pixels of the tile. The GL objects made here are deleted by the
 * destructor, so both need a current context.
 */
#include "TextLayer.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <map>
#include <string>

#include "layoutfile/Errors.h"
#include "ShaderProgram.h"
#include "VertexLayout.h"
#include "obj3d/TextBitmap.h"

namespace tk3d {

namespace {

// The anchor goes through uImage only to decide visibility, and through uTile for placement. floor
// snaps it to a pixel corner: with uSize.x 800 and c.x/c.w 0.1, (0.55 * 800) gives 440, plus the
// corner offset in pixels. The position with z 2 and w 1 lies outside the clip volume, so the quad
// is clipped away.
const char* const kVertexShader = R"(
in vec3 aAnchor;
in vec2 aCorner;
in vec2 aUv;
in vec4 aColor;
uniform mat4 uTile;
uniform mat4 uImage;
uniform vec2 uSize;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    vec4 image = uImage * vec4(aAnchor, 1.0);
    // A raster position outside the view volume is invalid: nothing drawn.
    if (image.w <= 0.0 || any(greaterThan(abs(image.xyz), vec3(image.w)))) {
        gl_Position = vec4(0.0, 0.0, 2.0, 1.0);
        return;
    }
    vec4 c = uTile * vec4(aAnchor, 1.0);
    vec2 window = floor((c.xy / c.w * 0.5 + 0.5) * uSize) + aCorner;
    gl_Position = vec4(window / uSize * 2.0 - 1.0, c.z / c.w, 1.0);
}
)";

// Atlas texels are 0 or 255 only, so the 0.5 test splits them exactly.
const char* const kFragmentShader = R"(
uniform sampler2D uAtlas;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    if (texture(uAtlas, vUv).r < 0.5) discard;
    fragColor = vColor;
}
)";

struct TTextVertex {
    float Anchor[3];
    float Corner[2];
    float Uv[2];
    uint8_t Color[4];
};

// A place in the atlas.
struct TSlot {
    // A slot left all zero marks a bitmap that was not placed; its texts are skipped.
    int32_t Page = 0, X = 0, Y = 0, W = 0, H = 0;
};

// Shelf packing of text bitmaps into pages no larger than GL allows.
class TAtlasPacker {
public:
    TAtlasPacker(int32_t pageWidth, int32_t pageHeight) : fW(pageWidth), fH(pageHeight) {}

    // Sizes are cropped to the page first. A bitmap that does not fit on the current shelf's row
    // starts a new shelf, and one that does not fit below starts a new page. For example, with
    // width 1024, fX 1000 and w 50, it moves to the next shelf.
    TSlot Place(int32_t w, int32_t h) {
        w = std::min(w, fW);
        h = std::min(h, fH);
        if (fX + w > fW) NextShelf();
        if (fY + h > fH) {
            ++fPage;
            fX = fY = fShelf = 0;
            fUsed.push_back(0);
        }
        TSlot s{fPage, fX, fY, w, h};
        fX += w;
        fShelf = std::max(fShelf, h);
        fUsed.back() = std::max(fUsed.back(), fY + h);
        return s;
    }
    int32_t PageWidth() const { return fW; }
    // One entry per page, from the first page on: the lowest row any slot there reaches.
    const std::vector<int32_t>& UsedHeights() const { return fUsed; }

private:
    void NextShelf() {
        fY += fShelf;
        fX = fShelf = 0;
    }
    int32_t fW, fH;
    int32_t fX = 0, fY = 0, fShelf = 0, fPage = 0;
    std::vector<int32_t> fUsed{0};
};

}  // namespace

TTextBitmaps::TTextBitmaps(const std::vector<TSceneText>& texts) : fTexts(texts) {
    fBitmapOf.reserve(texts.size());
}

bool TTextBitmaps::Render(TTextRasterizer& rasterizer, size_t count) {
    for (; count > 0 && fBitmapOf.size() < fTexts.size(); --count) {
        const TSceneText& t = fTexts[fBitmapOf.size()];
        // The key is every byte of the font structure, so two fonts share bitmaps only when all
        // their bytes match.
        std::string fontKey(sizeof(TLogFontW), '\0');
        std::memcpy(fontKey.data(), &t.Font, sizeof(TLogFontW));
        // emplace inserts only a new pair; its value is the index the bitmap about to be pushed
        // will have. A duplicate pair reuses the stored index.
        auto [it, fresh] = fKnown.emplace(std::make_pair(fontKey, t.Text), fBitmaps.size());
        if (fresh) {
            fBitmaps.push_back(rasterizer.Render(t.Font, t.Text));
            fWidest = std::max(fWidest, fBitmaps.back().Width);
        }
        fBitmapOf.push_back(it->second);
    }
    // A count of 0 renders nothing and reports only whether all texts already have bitmaps.
    return fBitmapOf.size() == fTexts.size();
}

namespace {

TTextBitmaps Rendered(const std::vector<TSceneText>& texts, TTextRasterizer& rasterizer) {
    TTextBitmaps bitmaps(texts);
    bitmaps.Render(rasterizer, texts.size());
    return bitmaps;
}

}  // namespace

TTextLayer::TTextLayer(const std::vector<TSceneText>& texts, TTextRasterizer& rasterizer)
    : TTextLayer(Rendered(texts, rasterizer)) {}

TTextLayer::TTextLayer(const TTextBitmaps& rendered) {
    const std::vector<TSceneText>& texts = rendered.fTexts;
    // With no texts, or bitmaps not all rendered, nothing is made: fVertexCount stays 0, so Draw
    // returns at once.
    if (texts.empty() || rendered.fBitmapOf.size() != texts.size()) return;
    const std::vector<TTextBitmap>& bitmaps = rendered.fBitmaps;
    const std::vector<size_t>& bitmapOf = rendered.fBitmapOf;
    const int32_t widest = rendered.fWidest;

    GLint maxTexture = 1024;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    // The page is wide enough for the widest bitmap and at least 1024, but never above the GL
    // maximum. For example, widest 1500 and a maximum of 16384 give 1500.
    const int32_t pageW = std::min<int32_t>(maxTexture, std::max(1024, widest));
    const int32_t pageH = std::min<int32_t>(maxTexture, 4096);
    TAtlasPacker packer(pageW, pageH);
    std::vector<TSlot> slots;
    slots.reserve(bitmaps.size());
    for (const TTextBitmap& b : bitmaps)
        slots.push_back(b.Width > 0 && b.Height > 0 ? packer.Place(b.Width, b.Height) : TSlot{});

    // Page images, then one texture per page.
    const size_t pageCount = packer.UsedHeights().size();
    std::vector<std::vector<uint8_t>> pages(pageCount);
    for (size_t p = 0; p < pageCount; ++p)
        pages[p].assign(size_t(pageW) * size_t(std::max(packer.UsedHeights()[p], 1)), 0);
    for (size_t b = 0; b < bitmaps.size(); ++b) {
        const TSlot& s = slots[b];
        for (int32_t y = 0; y < s.H; ++y)
            for (int32_t x = 0; x < s.W; ++x)
                if (bitmaps[b].Mask[size_t(y) * size_t(bitmaps[b].Width) + size_t(x)])
                    pages[size_t(s.Page)][size_t(s.Y + y) * size_t(pageW) + size_t(s.X + x)] = 255;
    }

    // Quads sorted by page so that each page is one draw call.
    std::vector<std::vector<TTextVertex>> quads(pageCount);
    for (size_t i = 0; i < texts.size(); ++i) {
        const TSlot& s = slots[bitmapOf[i]];
        if (s.W == 0 || s.H == 0) continue;
        const TSceneText& t = texts[i];
        // The anchor is moved along t.Up by the bitmap's height plus one.
        const double raise = double(bitmaps[bitmapOf[i]].Height) + 1;
        const float anchor[3] = {float(t.Anchor.X + t.Up.X * raise), float(t.Anchor.Y + t.Up.Y * raise),
                                 float(t.Anchor.Z + t.Up.Z * raise)};
        // The texture of each page is its used height tall, so v is divided by that height, not by
        // pageH.
        const float ph = float(std::max(packer.UsedHeights()[size_t(s.Page)], 1));
        const float u0 = float(s.X) / float(pageW), u1 = float(s.X + s.W) / float(pageW);
        const float v0 = float(s.Y) / ph, v1 = float(s.Y + s.H) / ph;
        // The bitmap hangs from the raster position: its top edge is there.
        const TTextVertex corners[4] = {
            {{anchor[0], anchor[1], anchor[2]}, {0, float(-s.H)}, {u0, v1}, {}},
            {{anchor[0], anchor[1], anchor[2]}, {float(s.W), float(-s.H)}, {u1, v1}, {}},
            {{anchor[0], anchor[1], anchor[2]}, {float(s.W), 0}, {u1, v0}, {}},
            {{anchor[0], anchor[1], anchor[2]}, {0, 0}, {u0, v0}, {}},
        };
        // Two triangles per quad, corners 0-1-2 and 0-2-3, each vertex carrying the text's colour.
        for (int k : {0, 1, 2, 0, 2, 3}) {
            TTextVertex v = corners[k];
            std::memcpy(v.Color, t.Color, 4);
            quads[size_t(s.Page)].push_back(v);
        }
    }
    std::vector<TTextVertex> all;
    for (size_t p = 0; p < pageCount; ++p) {
        // The first vertex and the vertex count of each page, used by Draw's per-page calls.
        fPageFirst.push_back(int32_t(all.size()));
        fPageCount.push_back(int32_t(quads[p].size()));
        all.insert(all.end(), quads[p].begin(), quads[p].end());
    }
    fVertexCount = int32_t(all.size());
    // With no visible text, no program, buffer or texture is made; the destructor checks each of
    // them.
    if (fVertexCount == 0) return;

    // Locations 0 to 3 are bound by name here and must match the PointAttribute calls below.
    fProgram = LinkProgram(kVertexShader, kFragmentShader, {{0, "aAnchor"}, {1, "aCorner"}, {2, "aUv"}, {3, "aColor"}});
    fArray = std::make_unique<TVertexArrayObject>();
    fArray->Bind();
    glGenBuffers(1, &fBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, fBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(all.size() * sizeof(TTextVertex)), all.data(), GL_STATIC_DRAW);
    const GLsizei stride = sizeof(TTextVertex);
    PointAttribute(0, 3, GL_FLOAT, false, stride, offsetof(TTextVertex, Anchor));
    PointAttribute(1, 2, GL_FLOAT, false, stride, offsetof(TTextVertex, Corner));
    PointAttribute(2, 2, GL_FLOAT, false, stride, offsetof(TTextVertex, Uv));
    PointAttribute(3, 4, GL_UNSIGNED_BYTE, true, stride, offsetof(TTextVertex, Color));
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);

    GLint oldAlignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &oldAlignment);
    // Page rows are pageW bytes, which need not be a multiple of 4, so the unpack alignment is 1
    // during upload and restored afterwards.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    fPages.resize(pageCount);
    glGenTextures(GLsizei(pageCount), fPages.data());
    for (size_t p = 0; p < pageCount; ++p) {
        glBindTexture(GL_TEXTURE_2D, fPages[p]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // The height is the byte size divided by the width, which is the page's used height.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, pageW, GLsizei(pages[p].size() / size_t(pageW)), 0, GL_RED,
                     GL_UNSIGNED_BYTE, pages[p].data());
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, oldAlignment);
}

TTextLayer::~TTextLayer() {
    if (!fPages.empty()) glDeleteTextures(GLsizei(fPages.size()), fPages.data());
    if (fBuffer) glDeleteBuffers(1, &fBuffer);
    if (fProgram) glDeleteProgram(fProgram);
}

// The matrices are narrowed to float for the uniforms. Draw leaves face culling disabled and
// polygon offset fill enabled.
void TTextLayer::Draw(const TTextViewport& viewport) const {
    if (fVertexCount == 0) return;
    float tile[16], image[16];
    for (int i = 0; i < 16; ++i) {
        tile[i] = float(viewport.TileMVP.m[size_t(i)]);
        image[i] = float(viewport.ImageMVP.m[size_t(i)]);
    }
    // Bitmaps are neither culled nor offset.
    glDisable(GL_CULL_FACE);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glUseProgram(fProgram);
    glUniformMatrix4fv(glGetUniformLocation(fProgram, "uTile"), 1, GL_FALSE, tile);
    glUniformMatrix4fv(glGetUniformLocation(fProgram, "uImage"), 1, GL_FALSE, image);
    glUniform2f(glGetUniformLocation(fProgram, "uSize"), float(viewport.Width), float(viewport.Height));
    // The sampler reads unit 0, the unit made active next.
    glUniform1i(glGetUniformLocation(fProgram, "uAtlas"), 0);
    glActiveTexture(GL_TEXTURE0);
    fArray->Bind();
    for (size_t p = 0; p < fPages.size(); ++p) {
        if (fPageCount[p] == 0) continue;
        glBindTexture(GL_TEXTURE_2D, fPages[p]);
        glDrawArrays(GL_TRIANGLES, fPageFirst[p], fPageCount[p]);
    }
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
    glEnable(GL_POLYGON_OFFSET_FILL);
}

}  // namespace tk3d
