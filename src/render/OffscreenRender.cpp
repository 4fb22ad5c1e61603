/*
 * Renders a frame of any size into a top-down RGBA image by splitting it into tiles no larger than
 * GL allows. Each tile is drawn through the renderer with a matrix that narrows the image's clip
 * space to that tile. It is then read back and its rows are copied into place. One framebuffer and
 * one readback buffer serve every tile.
 */
#include "OffscreenRender.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "Framebuffer.h"
#include "layoutfile/Errors.h"

namespace tk3d {

namespace {

// Takes the smallest of the renderbuffer limit, both viewport dimensions and 4096, then narrows it
// to maxTile when that is positive; the result is never below 1.
int32_t TileLimit(int32_t maxTile) {
    GLint renderbuffer = 4096, viewport[2] = {4096, 4096};
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    int32_t limit = std::min({renderbuffer, viewport[0], viewport[1], GLint(4096)});
    if (maxTile > 0) limit = std::min(limit, maxTile);
    return std::max(limit, 1);
}

// Narrows the clip space of a w x h image to its window pixels
// [x0, x0 + tw) x [y0, y0 + th) (y from the bottom).
TMatrix4 TileWindow(int32_t w, int32_t h, int32_t x0, int32_t y0, int32_t tw, int32_t th) {
    // Scales the tile up to fill clip space and shifts its left or bottom edge to -1. For example,
    // w = 8000, tw = 4000, x0 = 4000 gives scale 2 and offset -1, so image clip x 0 (pixel 4000)
    // lands at -1.
    TMatrix4 tile = TMatrix4::Scaling(double(w) / tw, double(h) / th, 1);
    tile(0, 3) = double(w - 2 * x0 - tw) / tw;
    tile(1, 3) = double(h - 2 * y0 - th) / th;
    return tile;
}

}  // namespace

TRgbaImage RenderToImage(TSceneRenderer& renderer, const TFrameSetup& frame, int32_t maxTile) {
    const int32_t w = ClampViewSize(frame.Width), h = ClampViewSize(frame.Height);
    // The product is taken in 64 bits so that two large sides cannot overflow before the check.
    if (int64_t(w) * h > kMaxImagePixels) throw ETk3dError("Bild zu groß");
    TRgbaImage image;
    image.Width = w;
    image.Height = h;
    // A size under the limit can still fail to allocate; that is reported as the same error.
    try {
        image.Rgba.resize(size_t(w) * size_t(h) * 4);
    } catch (const std::bad_alloc&) {
        throw ETk3dError("Bild zu groß");
    }
    const int32_t limit = TileLimit(maxTile);
    // An image that fits the limit is drawn as a single tile of exactly its size.
    const int32_t tileW = std::min(w, limit), tileH = std::min(h, limit);
    TFramebuffer fbo(tileW, tileH, frame.View.Perspective.has_value());
    std::vector<uint8_t> pixels(size_t(tileW) * size_t(tileH) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Edge tiles are drawn at full tile size and only their part inside the image is copied. For
    // example, w = 10000 and tileW = 4096 give x0 = 0, 4096 and 8192, and the last tile copies cw
    // = 1808 pixels per row.
    for (int32_t y0 = 0; y0 < h; y0 += tileH)
        for (int32_t x0 = 0; x0 < w; x0 += tileW) {
            renderer.DrawTile(frame, TileWindow(w, h, x0, y0, tileW, tileH), tileW, tileH);
            glReadPixels(0, 0, tileW, tileH, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
            // GL rows run bottom-up, image rows top-down.
            const int32_t cw = std::min(tileW, w - x0);
            for (int32_t row = 0; row < std::min(tileH, h - y0); ++row) {
                // Tile row `row` is image row y0 + row counted from the bottom, so it goes to
                // top-down row h - 1 - (y0 + row).
                uint8_t* dst = &image.Rgba[(size_t(h - 1 - (y0 + row)) * size_t(w) + size_t(x0)) * 4];
                std::memcpy(dst, &pixels[size_t(row) * size_t(tileW) * 4], size_t(cw) * 4);
            }
        }
    return image;
}

}  // namespace tk3d
