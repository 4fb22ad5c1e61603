// The view maths of the 3D view as pure functions: view scale, overview
// fit and 1:N zoom projections, scrolling and the three rotations. Hosts
// (window, off-screen, command line) compute their matrices here.
#pragma once
#include <cstdint>
#include <optional>

#include "obj3d/Matrices.h"
#include "obj3d/Projection.h"
#include "platform/WinTypes.h"

namespace tk3d {

// Size of the physical screen a 1:N zoom refers to.
struct TScreenMetrics {
    double WidthPx = 96;
    double WidthMm = 25.4;
    double HeightPx = 96;
    double HeightMm = 25.4;
    // A screen of the given resolution in dots per inch.
    static TScreenMetrics FromDpi(double dpi) { return {dpi, 25.4, dpi, 25.4}; }
};

// What a frame needs of the document, computed once per scene (bounds and
// height range are expensive and must not be recomputed per frame).
struct TSceneExtent {
    TRect Exact;                         // bounds without labels; may be the empty union rectangle
    TRect FromOrigin;                    // bounds with labels from the origin (Left = Top = 0)
    TRect Labelled = EmptyUnionRect();   // bounds with labels, the layout's own extent
    double Top = 0;                      // height range
    double Bottom = 0;
};

// A rectangle in the plane, Y up (Top >= Bottom).
struct TPlaneRect {
    double Left = 0;
    double Top = 0;
    double Right = 0;
    double Bottom = 0;
    double Width() const { return Right - Left; }
    double Height() const { return Top - Bottom; }
};

struct TViewParams {
    int32_t ViewWidth = 1;  // pixels of the drawing area
    int32_t ViewHeight = 1;
    bool Overview = true;
    int32_t Zoom = 10;  // 1:Zoom when not in overview
    TScreenMetrics Screen;
    double ScrollX = 0;  // scroll bar positions, millimetres
    double ScrollY = 0;
    double RotX = 0;  // slider angles, degrees
    double RotY = 0;
    double RotZ = 0;
};

struct TOrtho {
    double Left = -1, Right = 1, Bottom = -1, Top = 1, Near = -1, Far = 1;
    TMatrix4 Matrix() const { return TMatrix4::Ortho(Left, Right, Bottom, Top, Near, Far); }
};

struct TViewMatrices {
    TOrtho Projection;
    // A perspective view (walking, riding) replaces the orthographic projection.
    std::optional<TPerspective> Perspective;
    TMatrix4 View;         // scroll and rotations: the coordinate cross is drawn with it
    TMatrix4 Scene;        // View, then the centring of the layout on the centre of rotation
    double ViewScale = 1;  // pixels per millimetre

    TMatrix4 ProjectionMatrix(TDepthMapping mapping = TDepthMapping::Standard) const {
        return Perspective ? Perspective->Matrix(mapping) : Projection.Matrix();
    }
};

// View sizes below one pixel count as one.
int32_t ClampViewSize(int32_t size);
// Pixels per millimetre: the overview fits the diagonal of the layout's
// box into the smaller side; a zoom of 1:z shows true scale on the screen.
double OverviewViewScale(const TViewParams& view, const TSceneExtent& extent);
double ZoomViewScale(const TViewParams& view);
double ViewScaleFor(const TViewParams& view, const TSceneExtent& extent);

// The rectangle from the origin united with the exact bounds: what the
// depth of a frame, the page borders and tiled prints measure.
TRect FrameRect(const TSceneExtent& extent);
// The layout's own rectangle, that the overview fits and every view turns
// about: its exact bounds, reaching right and down as far as its labels do;
// the frame rectangle for a layout without extent.
TRect LayoutRect(const TSceneExtent& extent);

// The three slider rotations, X first, as the views apply them.
TMatrix4 ViewRotation(double rotX, double rotY, double rotZ);
// The view, then the middle of the layout's own rectangle (at height 0)
// brought to the centre of rotation.
TMatrix4 CentredScene(const TMatrix4& view, const TSceneExtent& extent);
// Where the box over a rectangle from height low to high lies in the view
// plane under the matrix: the extent of its eight corners.
TPlaneRect ProjectBox(const TMatrix4& m, const TRect& r, double low, double high);
// The window of an orthographic view of widthPx x heightPx pixels that
// shows the rectangle, widened by margin on every side, whole, centred and
// undistorted; at least 1 mm each way.
TPlaneRect FitWindow(const TPlaneRect& r, double margin, double widthPx, double heightPx);

// The projection of a frame. The overview fits the layout's box as the
// angles turn it and centres it, whatever the scroll position; the zoom
// shows 1:N about the centre of rotation. Every depth is at least 1.
TOrtho ViewProjection(const TViewParams& view, const TSceneExtent& extent);
// The overview ignores the scroll bars: it always shows the whole layout.
TViewMatrices SetupView(const TViewParams& view, const TSceneExtent& extent);

// The Z axis labels show only when at least two sliders are turned.
bool ShowZLabels(double rotX, double rotY, double rotZ);

}  // namespace tk3d
