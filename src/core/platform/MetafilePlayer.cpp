#include <algorithm>
#include <cmath>

#include "platform/Metafile.h"
#include "platform/MetafileDC.h"
#include "platform/MetafileFormat.h"

namespace tk3d {

namespace {

constexpr double kMmPerInch = 25.4;

int32_t Pixels(double v) {
    if (!std::isfinite(v) || v <= 0) return 0;
    return int32_t(std::min(std::nearbyint(v), double(INT32_MAX)));
}

// Device pixels per millimetre of an enhanced metafile's reference device.
TPointF DevicePixelsPerMm(const TEmfHeader& h) {
    const double screen = kScreenPixelsPerInch / kMmPerInch;
    return {h.Device[0] > 0 && h.Millimetres[0] > 0 ? double(h.Device[0]) / h.Millimetres[0] : screen,
            h.Device[1] > 0 && h.Millimetres[1] > 0 ? double(h.Device[1]) / h.Millimetres[1] : screen};
}

}  // namespace

std::optional<TRgbSize> MetafilePixelSize(const uint8_t* data, size_t size) {
    // Frames in 0.01 mm, boxes in units per inch, both to screen pixels.
    if (const auto emf = ReadEmfHeader(data, size)) {
        const double k = kScreenPixelsPerInch / (100 * kMmPerInch);
        return TRgbSize{Pixels((double(emf->Frame[2]) - emf->Frame[0]) * k),
                        Pixels((double(emf->Frame[3]) - emf->Frame[1]) * k)};
    }
    if (const auto wmf = ReadPlaceableHeader(data, size)) {
        if (wmf->Inch == 0) return TRgbSize{};
        const double k = kScreenPixelsPerInch / wmf->Inch;
        return TRgbSize{Pixels((double(wmf->Box[2]) - wmf->Box[0]) * k),
                        Pixels((double(wmf->Box[3]) - wmf->Box[1]) * k)};
    }
    return std::nullopt;
}

std::optional<TRgbImage> PlayMetafile(const uint8_t* data, size_t size, int32_t width, int32_t height) {
    if (width <= 0 || height <= 0) return std::nullopt;
    // Drawing may cost as much as filling the image a few times over, so
    // that a metafile of many large shapes ends in bounded time.
    TRaster raster(width, height, {255, 255, 255}, 8 * int64_t(width) * height + (int64_t(1) << 20));
    if (const auto emf = ReadEmfHeader(data, size)) {
        // The frame (0.01 mm) in device pixels fills the image.
        const TPointF ppm = DevicePixelsPerMm(*emf);
        const double fx = emf->Frame[0] / 100.0 * ppm.X, fy = emf->Frame[1] / 100.0 * ppm.Y;
        const double fw = (double(emf->Frame[2]) - emf->Frame[0]) / 100.0 * ppm.X;
        const double fh = (double(emf->Frame[3]) - emf->Frame[1]) / 100.0 * ppm.Y;
        if (!(fw > 0) || !(fh > 0)) return std::nullopt;
        const TPointF scale{width / fw, height / fh};
        TMetafileDC dc(raster, scale, {-fx * scale.X, -fy * scale.Y}, ppm, emf->Handles);
        PlayEmfRecords(dc, data, size_t(std::min<int64_t>(emf->Bytes, int64_t(size))));
        return raster.TakeImage();
    }
    if (const auto wmf = ReadPlaceableHeader(data, size)) {
        // The bounding box is the window, the image the viewport.
        const double bw = double(wmf->Box[2]) - wmf->Box[0], bh = double(wmf->Box[3]) - wmf->Box[1];
        if (bw == 0 || bh == 0) return std::nullopt;
        const double ppm = wmf->Inch > 0 ? wmf->Inch / kMmPerInch : kScreenPixelsPerInch / kMmPerInch;
        TMetafileDC dc(raster, {1, 1}, {0, 0}, {ppm, ppm}, wmf->Objects);
        dc.State.MapMode = 8;
        dc.State.WinOrg = {double(wmf->Box[0]), double(wmf->Box[1])};
        dc.State.WinExt = {bw, bh};
        dc.State.VpExt = {double(width), double(height)};
        const size_t end = size_t(std::min<int64_t>(wmf->Bytes, int64_t(size)));
        PlayWmfRecords(dc, data + kPlaceableHeaderSize, end - kPlaceableHeaderSize);
        return raster.TakeImage();
    }
    return std::nullopt;
}

}  // namespace tk3d
