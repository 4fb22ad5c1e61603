// The bitmap texts of a compiled scene on the GPU: every text rendered once
// into an atlas texture and drawn as a pixel-aligned quad at its projected
// raster position, so a frame does no work per text on the CPU.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "obj3d/CompiledScene.h"
#include "obj3d/Matrices.h"
#include "obj3d/TextBitmap.h"

namespace tk3d {

class TTextRasterizer;
class TVertexArrayObject;

// Where a frame's pixels lie in the whole image: tiles of a large image
// share the image's raster positions (a text whose anchor lies outside the
// image is not drawn, as with a glRasterPos outside the view volume).
struct TTextViewport {
    TMatrix4 TileMVP;   // projection of this tile times model-view
    TMatrix4 ImageMVP;  // projection of the whole image times model-view
    int32_t Width = 1;  // tile size in pixels
    int32_t Height = 1;
};

// The bitmaps of a scene's texts, rendered some at a time (a large layout
// has thousands of labels); identical labels share one bitmap. The texts
// must outlive it.
class TTextBitmaps {
public:
    explicit TTextBitmaps(const std::vector<TSceneText>& texts);
    // Renders the bitmaps of up to `count` more texts; true once all are.
    bool Render(TTextRasterizer& rasterizer, size_t count);

private:
    friend class TTextLayer;
    const std::vector<TSceneText>& fTexts;
    std::map<std::pair<std::string, std::string>, size_t> fKnown;
    std::vector<TTextBitmap> fBitmaps;
    std::vector<size_t> fBitmapOf;  // per text
    int32_t fWidest = 1;
};

class TTextLayer {
public:
    // Needs a current GL context; texts with an empty bitmap are dropped.
    TTextLayer(const std::vector<TSceneText>& texts, TTextRasterizer& rasterizer);
    // The same with every bitmap rendered.
    explicit TTextLayer(const TTextBitmaps& bitmaps);
    ~TTextLayer();
    TTextLayer(const TTextLayer&) = delete;
    TTextLayer& operator=(const TTextLayer&) = delete;

    void Draw(const TTextViewport& viewport) const;

private:
    uint32_t fProgram = 0;
    std::unique_ptr<TVertexArrayObject> fArray;
    uint32_t fBuffer = 0;
    std::vector<uint32_t> fPages;     // atlas textures
    std::vector<int32_t> fPageFirst;  // first vertex of each page's quads
    std::vector<int32_t> fPageCount;
    int32_t fVertexCount = 0;
};

}  // namespace tk3d
