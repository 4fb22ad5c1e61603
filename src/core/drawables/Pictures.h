// Pictures on the plan: a rectangle of a given size at the object's
// position, drawn flat at its height as a line frame and, for bitmaps and
// metafiles, with the picture laid on as a texture.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "objects/RailObject.h"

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

// The texture image a picture decoded for one largest texture side. It is
// made on first use, so reopening scenes (display switches, layers) costs
// nothing, and may be asked for by several scenes at once.
class TPictureTexture {
public:
    using TDecoder = std::function<std::shared_ptr<const TGLImage>(int32_t maxSide)>;
    std::shared_ptr<const TGLImage> Get(int32_t maxSide, const TDecoder& decode);

private:
    std::mutex fMutex;
    int32_t fMaxSide = -1;
    std::shared_ptr<const TGLImage> fImage;
};

class TBitmapRailObject : public TInflatable {
public:
    // The stored name's bytes, uninterpreted.
    std::vector<uint8_t> Name;
    // A Windows bitmap file as stored (empty for an empty bitmap).
    std::vector<uint8_t> BitmapFile;

    void Load(TCLStream& stream) override;
    uint8_t ObjectKind() const override { return okBitmap; }
    void PaintGL(GL& gl) override;
    // The bitmap at the texture size for maxSide; null when the stored
    // data are no bitmap this reader accepts.
    std::shared_ptr<const TGLImage> TextureImage(int32_t maxSide);

private:
    TPictureTexture fTexture;
};

class TMetafileRailObject : public TInflatable {
public:
    // An enhanced metafile or a placeable Windows metafile as stored.
    std::vector<uint8_t> Metafile;

    void Load(TCLStream& stream) override;
    uint8_t ObjectKind() const override { return okMetafile; }
    void PaintGL(GL& gl) override;
    // The metafile played onto an image of the texture size for maxSide;
    // null when the stored data are no metafile the player accepts.
    std::shared_ptr<const TGLImage> TextureImage(int32_t maxSide);

private:
    TPictureTexture fTexture;
};

}  // namespace tk3d
