// Pictures on the plan: a rectangle of a given size at the object's
// position, drawn flat at its height as a line frame and, for bitmaps and
// metafiles, with the picture laid on as a texture.
#pragma once
#include <climits>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "objects/RailObject.h"
#include "platform/RgbImage.h"

namespace tk3d {

struct TGLImage;

class TInflatable : public TRailObject {
public:
    // X the width, Y the signed height along the plan's Y axis (mm).
    TPoint Size;
    uint8_t Flag1 = 0;
    uint8_t Flag2 = 0;
    uint8_t Flag3 = 0;

    void Load(TCLStream& stream) override;
    virtual void SetSize(const TPoint& size) { Size = size; }
    // The picture's rectangle, normalised (a stored size may point either
    // way along each axis).
    TRect GetMyRect(bool withLabels) override;
    bool HasPrice() const override { return false; }
    // The placeable object's drawing and the frame at the height.
    void PaintGL(GL& gl) override;

protected:
    // The image laid onto the rectangle: null draws nothing more (the
    // picture could not be read), an empty image draws the rectangle in
    // the current colour.
    void DrawTexture(GL& gl, const std::shared_ptr<const TGLImage>& image);
    // Whether position and height are numbers a drawing can use.
    bool Drawable() const;
};

// An embedded document of another application: only its frame is shown,
// its data are skipped unread.
class TOLERailObject : public TInflatable {
public:
    void Load(TCLStream& stream) override;
    uint8_t ObjectKind() const override { return okOleObject; }
};

// A picture laid on as a texture. The texture image is decoded once for
// a largest texture side, on first use, so reopening scenes (display
// switches, layers) costs nothing; several scenes may ask at once.
class TTexturedPicture : public TInflatable {
public:
    // The frame, then the picture on its rectangle.
    void PaintGL(GL& gl) override;
    // The picture at the texture size for maxSide (sides rounded down to
    // powers of two), halved until its RGB bytes fit maxBytes; null when
    // the stored data are no picture our readers accept or not even one
    // pixel fits.
    std::shared_ptr<const TGLImage> TextureImage(int32_t maxSide, int64_t maxBytes = INT64_MAX);
    // The largest texture side a picture takes, whatever GL allows: a
    // texture of 4096 x 4096 pixels already takes 48 MB.
    static constexpr int32_t kLargestTexture = 4096;

protected:
    // The stored picture's size in pixels; none when it cannot be read.
    virtual std::optional<TRgbSize> PictureSize() const = 0;
    // The stored picture stretched onto an image of width x height.
    virtual std::optional<TRgbImage> Decode(int32_t width, int32_t height) const = 0;

private:
    std::mutex fMutex;
    // The image last decoded, and its size.
    std::shared_ptr<const TGLImage> fImage;
    bool fDecoded = false;
    int32_t fWidth = 0;
    int32_t fHeight = 0;
};

class TBitmapRailObject : public TTexturedPicture {
public:
    // The stored name's bytes, uninterpreted.
    std::vector<uint8_t> Name;
    // A Windows bitmap file as stored (empty for an empty bitmap).
    std::vector<uint8_t> BitmapFile;

    void Load(TCLStream& stream) override;
    uint8_t ObjectKind() const override { return okBitmap; }

protected:
    std::optional<TRgbSize> PictureSize() const override;
    std::optional<TRgbImage> Decode(int32_t width, int32_t height) const override;
};

class TMetafileRailObject : public TTexturedPicture {
public:
    // An enhanced metafile or a placeable Windows metafile as stored.
    std::vector<uint8_t> Metafile;

    void Load(TCLStream& stream) override;
    uint8_t ObjectKind() const override { return okMetafile; }

protected:
    // As a screen shows it; the metafile is played straight at the
    // texture's size.
    std::optional<TRgbSize> PictureSize() const override;
    std::optional<TRgbImage> Decode(int32_t width, int32_t height) const override;
};

}  // namespace tk3d
