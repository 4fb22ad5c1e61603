// The 3D drawing of pictures: a frame at the height and the picture as a
// texture on its rectangle.
#include <algorithm>
#include <cmath>

#include "drawables/Pictures.h"
#include "obj3d/GL.h"
#include "obj3d/GLTools.h"
#include "platform/BmpReader.h"
#include "platform/Metafile.h"

namespace tk3d {

namespace {

// The decoded image as a texture image of the recording.
std::shared_ptr<const TGLImage> ToGLImage(std::optional<TRgbImage> decoded) {
    // An empty optional gives null, which callers treat as "no texture"; otherwise the pixel
    // buffer is moved rather than copied.
    if (!decoded) return nullptr;
    auto image = std::make_shared<TGLImage>();
    image->Width = decoded->Width;
    image->Height = decoded->Height;
    image->Rgb = std::move(decoded->Rgb);
    return image;
}

}  // namespace

// NaN or infinity in either coordinate or the height skips the geometry.
bool TInflatable::Drawable() const {
    return std::isfinite(Position.X) && std::isfinite(Position.Y) && std::isfinite(GetHeight());
}

// The base painting comes first; the outline is a loop through the four corners of the Size
// rectangle at height h.
void TInflatable::PaintGL(GL& gl) {
    if (!IsVisible()) return;
    TRailObject::PaintGL(gl);
    if (!Drawable()) return;
    const double x = Position.X, y = Position.Y, h = GetHeight();
    gl.Normal(0, 0, 1);
    gl.Begin(GL::LINE_LOOP);
    gl.Vertex(x, y, h);
    gl.Vertex(x, y + Size.Y, h);
    gl.Vertex(x + Size.X, y + Size.Y, h);
    gl.Vertex(x + Size.X, y, h);
    gl.End();
}

// A null image draws nothing. The texture is made and deleted within this call, so none persists
// between frames. MODULATE multiplies the texels by the current colour. The (0,1) texture
// coordinate at (x, y) puts the image's first row at y + Size.Y.
void TInflatable::DrawTexture(GL& gl, const std::shared_ptr<const TGLImage>& image) {
    if (!IsVisible() || !image || !Drawable()) return;
    const double x = Position.X, y = Position.Y, h = GetHeight();
    gl.Enable(GL::TEXTURE_2D);
    // An empty bitmap makes no texture: the rectangle shows the colour.
    uint32_t name = 0;
    BitmapToTexture(gl, image, name);
    gl.TexParameteri(GL::TEXTURE_WRAP_S, GL::REPEAT);
    gl.TexParameteri(GL::TEXTURE_WRAP_T, GL::REPEAT);
    gl.TexParameteri(GL::TEXTURE_MIN_FILTER, GL::NEAREST);
    gl.TexParameteri(GL::TEXTURE_MAG_FILTER, GL::NEAREST);
    gl.TexEnvMode(GL::MODULATE);
    gl.Normal(0, 0, 1);
    gl.Begin(GL::QUADS);
    gl.TexCoord(0, 1);
    gl.Vertex(x, y, h);
    gl.TexCoord(1, 1);
    gl.Vertex(x + Size.X, y, h);
    gl.TexCoord(1, 0);
    gl.Vertex(x + Size.X, y + Size.Y, h);
    gl.TexCoord(0, 0);
    gl.Vertex(x, y + Size.Y, h);
    gl.End();
    gl.Disable(GL::TEXTURE_2D);
    if (name != 0) gl.DeleteTexture(name);
}

// Runs under fMutex. An unknown size gives null, and a 0 by 0 picture gives an empty image.
// Halving example: 2048 by 2048 needs 12,582,912 bytes, so with 3,145,728 bytes left it halves to
// 1024 by 1024 and fits. Even 1 by 1 fails below 3 bytes. A decode is reused until the size
// changes, including a failed one.
std::shared_ptr<const TGLImage> TTexturedPicture::TextureImage(int32_t maxSide, int64_t maxBytes) {
    std::lock_guard<std::mutex> lock(fMutex);
    const std::optional<TRgbSize> size = PictureSize();
    if (!size) return nullptr;
    if (size->Width == 0 || size->Height == 0) return std::make_shared<TGLImage>();
    int32_t w = AlignBMP(size->Width, maxSide), h = AlignBMP(size->Height, maxSide);
    while (3 * int64_t(w) * h > maxBytes && (w > 1 || h > 1)) {
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
    }
    if (3 * int64_t(w) * h > maxBytes) return nullptr;
    if (!fDecoded || w != fWidth || h != fHeight) {
        fImage = ToGLImage(Decode(w, h));
        fDecoded = true;
        fWidth = w;
        fHeight = h;
    }
    return fImage;
}

void TTexturedPicture::PaintGL(GL& gl) {
    if (!IsVisible()) return;
    TInflatable::PaintGL(gl);
    const std::shared_ptr<const TGLImage> image =
        TextureImage(std::min(gl.MaxTextureSize, kLargestTexture), gl.TextureBytesLeft);
    // Each image drawn reduces the frame's texture budget, so later pictures receive smaller
    // textures.
    if (image) gl.TextureBytesLeft -= int64_t(image->Rgb.size());
    DrawTexture(gl, image);
}

std::optional<TRgbSize> TBitmapRailObject::PictureSize() const {
    // An empty stored block is an empty bitmap.
    if (BitmapFile.empty()) return TRgbSize{};
    // Null when the BMP header cannot be read.
    return BmpImageSize(BitmapFile.data(), BitmapFile.size());
}

std::optional<TRgbImage> TBitmapRailObject::Decode(int32_t width, int32_t height) const {
    return DecodeBmp(BitmapFile.data(), BitmapFile.size(), width, height);
}

std::optional<TRgbSize> TMetafileRailObject::PictureSize() const {
    return MetafilePixelSize(Metafile.data(), Metafile.size());
}

std::optional<TRgbImage> TMetafileRailObject::Decode(int32_t width, int32_t height) const {
    // The metafile is played into a raster of the requested size.
    return PlayMetafile(Metafile.data(), Metafile.size(), width, height);
}

}  // namespace tk3d
