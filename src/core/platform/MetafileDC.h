// The device context a metafile plays into: mapping modes, world
// transform, pens, brushes, fonts, the object table and the save/restore
// stack, and the drawing operations of the records in logical coordinates,
// drawn onto a raster.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "obj3d/TextBitmap.h"
#include "platform/Raster.h"
#include "platform/WinTypes.h"

namespace tk3d {

// 0x00BBGGRR.
inline TRgb8 ColorOf(uint32_t colorRef) {
    return {uint8_t(colorRef), uint8_t(colorRef >> 8), uint8_t(colorRef >> 16)};
}

class TMetafileDC {
public:
    struct TPen {
        uint32_t Style = 0;  // 5: no pen
        double Width = 0;    // logical units; 0 draws one pixel wide
        TRgb8 Color;
    };
    struct TBrush {
        uint32_t Style = 0;  // 0 solid, 1 none, 2 hatched, others drawn solid
        TRgb8 Color{255, 255, 255};
        int Hatch = 0;
    };
    enum class TKind { Empty, Pen, Brush, Font, Other };
    struct TObject {
        TKind Kind = TKind::Empty;
        TPen Pen;
        TBrush Brush;
        TLogFontW Font;
    };
    struct TState {
        int MapMode = 1;
        TPointF WinOrg{0, 0}, WinExt{1, 1}, VpOrg{0, 0}, VpExt{1, 1};
        double World[6] = {1, 0, 0, 1, 0, 0};  // eM11, eM12, eM21, eM22, eDx, eDy
        TPen Pen;
        TBrush Brush;
        TLogFontW Font;
        TRgb8 TextColor;
        TRgb8 BkColor{255, 255, 255};
        bool OpaqueBackground = true;
        uint32_t TextAlign = 0;
        bool Winding = false;
        bool Clockwise = false;
        TPointF Pos;
    };

    // Device pixels become canvas pixels by scale and offset; pixelsPerMm
    // is the device's resolution (for the metric mapping modes).
    TMetafileDC(TRaster& raster, TPointF scale, TPointF offset, TPointF pixelsPerMm, size_t objectSlots);

    TState State;

    // Object table: explicit slots (enhanced metafiles) or the lowest free
    // one (Windows metafiles). Out-of-range slots are ignored.
    void SetObject(size_t slot, const TObject& object);
    void AddObject(const TObject& object);
    void SelectObject(size_t slot);
    void SelectObject(const TObject& object);
    void DeleteObject(size_t slot);

    void SaveDC();
    // Negative: that many levels back; positive: the saved instance.
    void RestoreDC(int32_t which);
    void SetMapMode(int mode);
    // World transform: replace, or multiply from the left or the right.
    void SetWorld(const double m[6]);
    void ModifyWorld(const double m[6], uint32_t mode);

    // Drawing in logical coordinates.
    void MoveTo(double x, double y) { State.Pos = {x, y}; }
    void LineTo(double x, double y);
    void Polyline(const TContour& points);
    void Polygons(const std::vector<TContour>& rings);
    void Rectangle(double l, double t, double r, double b);
    void RoundRect(double l, double t, double r, double b, double w, double h);
    void Ellipse(double l, double t, double r, double b);
    enum class TArcKind { Arc, Chord, Pie };
    void Arc(TArcKind kind, double l, double t, double r, double b, double xs, double ys, double xe,
             double ye);
    void Text(double x, double y, const std::string& utf8);
    // A device-independent bitmap stretched onto the logical rectangle.
    void Bitmap(double x, double y, double w, double h, const uint8_t* info, size_t infoSize,
                const uint8_t* bits, size_t bitsSize);

    // Logical point to canvas pixel.
    TPointF ToCanvas(double x, double y) const;
    // Canvas pixels per logical unit along x and y (signed).
    TPointF Scale() const;

private:
    void Stroke(const TContour& logical, bool closed);
    void Fill(const std::vector<TContour>& logical);
    // Points of the ellipse in the box from angle a0 sweeping `sweep`
    // (radians, in the box's parameter).
    TContour EllipsePoints(double l, double t, double r, double b, double a0, double sweep) const;

    TRaster& fRaster;
    TPointF fScale, fOffset, fPixelsPerMm;
    std::vector<TObject> fObjects;
    std::vector<TState> fSaved;
};

}  // namespace tk3d
