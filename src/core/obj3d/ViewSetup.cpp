#include "obj3d/ViewSetup.h"

#include <algorithm>
#include <cmath>

namespace tk3d {

namespace {

double Width(const TRect& r) { return double(int64_t(r.Right) - r.Left); }
double Height(const TRect& r) { return double(int64_t(r.Top) - r.Bottom); }

double ZoomFactor(const TViewParams& view) { return std::max<double>(view.Zoom, 1); }

}  // namespace

// The rectangle from the origin grows only towards +X and -Y, where the
// planner puts its layouts; uniting it with the exact bounds keeps objects
// at -X or +Y in the picture and changes nothing for the usual layouts.
TRect FrameRect(const TSceneExtent& e) {
    TRect r = NormalizedRect(e.FromOrigin);
    UnionRect(r, e.Exact);
    return r;
}

// Label rectangles reach up even where no label shows; right and down they
// count as the rectangle from the origin counts them, so that a layout that
// starts at the origin is framed as it always was.
TRect LayoutRect(const TSceneExtent& e) {
    if (IsEmptyUnionRect(e.Exact)) return FrameRect(e);
    TRect r = NormalizedRect(e.Exact);
    if (!IsEmptyUnionRect(e.Labelled)) {
        r.Right = std::max(r.Right, e.Labelled.Right);
        r.Bottom = std::min(r.Bottom, e.Labelled.Bottom);
    }
    return r;
}

TMatrix4 ViewRotation(double rotX, double rotY, double rotZ) {
    return TMatrix4::Rotation(rotX, 1, 0, 0) * TMatrix4::Rotation(rotY, 0, 1, 0) *
           TMatrix4::Rotation(rotZ, 0, 0, 1);
}

TMatrix4 CentredScene(const TMatrix4& view, const TSceneExtent& extent) {
    const TRect r = LayoutRect(extent);
    return view * TMatrix4::Translation(-(double(r.Left) + r.Right) / 2.0, -(double(r.Top) + r.Bottom) / 2.0, 0);
}

TPlaneRect ProjectBox(const TMatrix4& m, const TRect& r, double low, double high) {
    TPlaneRect out{INFINITY, -INFINITY, -INFINITY, INFINITY};
    for (int32_t x : {r.Left, r.Right})
        for (int32_t y : {r.Top, r.Bottom})
            for (double z : {low, high}) {
                const TDPoint p = m.TransformPoint({double(x), double(y), z});
                out.Left = std::min(out.Left, p.X);
                out.Right = std::max(out.Right, p.X);
                out.Bottom = std::min(out.Bottom, p.Y);
                out.Top = std::max(out.Top, p.Y);
            }
    return out;
}

TPlaneRect FitWindow(const TPlaneRect& r, double margin, double widthPx, double heightPx) {
    TPlaneRect w{r.Left - margin, r.Top + margin, r.Right + margin, r.Bottom - margin};
    // A layout without extent still gets a window.
    if (!(w.Width() >= 1)) {
        const double mid = std::isfinite(w.Left + w.Right) ? (w.Left + w.Right) / 2 : 0;
        w.Left = mid - 0.5;
        w.Right = mid + 0.5;
    }
    if (!(w.Height() >= 1)) {
        const double mid = std::isfinite(w.Top + w.Bottom) ? (w.Top + w.Bottom) / 2 : 0;
        w.Bottom = mid - 0.5;
        w.Top = mid + 0.5;
    }
    const double px = std::max(widthPx, 1.0), py = std::max(heightPx, 1.0);
    const double kx = w.Width() / px, ky = w.Height() / py;
    // The side that fills the view decides the scale; the other is widened
    // evenly on both sides.
    if (kx > ky) {
        const double e = (kx * py - w.Height()) / 2;
        w.Bottom -= e;
        w.Top += e;
    } else {
        const double e = (ky * px - w.Width()) / 2;
        w.Left -= e;
        w.Right += e;
    }
    return w;
}

int32_t ClampViewSize(int32_t size) { return std::max(size, 1); }

double OverviewViewScale(const TViewParams& view, const TSceneExtent& extent) {
    const TRect frame = LayoutRect(extent);
    const double w = Width(frame), h = Height(frame);
    const double dz = extent.Bottom - extent.Top;
    double d = std::sqrt(w * w + h * h + dz * dz);
    // A layout without extent still needs a finite, positive scale.
    if (!(d >= 1)) d = 1;
    return std::min(ClampViewSize(view.ViewWidth), ClampViewSize(view.ViewHeight)) / d;
}

double ZoomViewScale(const TViewParams& view) {
    const double pxPerMm = view.Screen.WidthMm > 0 ? view.Screen.WidthPx / view.Screen.WidthMm : 96 / 25.4;
    return pxPerMm / ZoomFactor(view);
}

double ViewScaleFor(const TViewParams& view, const TSceneExtent& extent) {
    return view.Overview ? OverviewViewScale(view, extent) : ZoomViewScale(view);
}

TOrtho ViewProjection(const TViewParams& view, const TSceneExtent& extent) {
    const double vw = ClampViewSize(view.ViewWidth), vh = ClampViewSize(view.ViewHeight);
    const TRect dr = FrameRect(extent);
    const double dw = Width(dr), dh = Height(dr);
    const double dz = std::max(extent.Top, 0.0) - std::min(extent.Bottom, 0.0);
    double depth = std::nearbyint(std::sqrt(dw * dw + dh * dh + dz * dz));
    // Labels far beyond the frame rectangle still lie between the planes.
    const TRect own = LayoutRect(extent);
    const double ow = Width(own), oh = Height(own);
    const double oz = std::max(std::abs(extent.Top), std::abs(extent.Bottom));
    depth = std::max(depth, std::ceil(std::sqrt(ow * ow / 4 + oh * oh / 4 + oz * oz)));
    if (!(depth >= 1)) depth = 1;

    TOrtho o;
    o.Near = -depth;
    o.Far = depth;
    if (!view.Overview) {
        const double z = ZoomFactor(view);
        const TScreenMetrics& s = view.Screen;
        const double mmPerPxX = s.WidthPx > 0 ? s.WidthMm / s.WidthPx : 25.4 / 96;
        const double mmPerPxY = s.HeightPx > 0 ? s.HeightMm / s.HeightPx : 25.4 / 96;
        const float hw = float(z * (mmPerPxX * vw) / 2);
        const float hh = float(z * (mmPerPxY * vh) / 2);
        o.Left = -hw;
        o.Right = hw;
        o.Bottom = -hh;
        o.Top = hh;
        return o;
    }
    const TMatrix4 scene = CentredScene(ViewRotation(view.RotX, view.RotY, view.RotZ), extent);
    const TPlaneRect w = FitWindow(ProjectBox(scene, LayoutRect(extent), extent.Bottom, extent.Top), 0, vw, vh);
    o.Left = w.Left;
    o.Right = w.Right;
    o.Bottom = w.Bottom;
    o.Top = w.Top;
    return o;
}

TViewMatrices SetupView(const TViewParams& view, const TSceneExtent& extent) {
    TViewMatrices out;
    out.Projection = ViewProjection(view, extent);
    out.View = ViewRotation(view.RotX, view.RotY, view.RotZ);
    if (!view.Overview) out.View = TMatrix4::Translation(-view.ScrollX, view.ScrollY, 0) * out.View;
    out.Scene = CentredScene(out.View, extent);
    out.ViewScale = ViewScaleFor(view, extent);
    return out;
}

bool ShowZLabels(double rotX, double rotY, double rotZ) {
    auto turned = [](double a) { return a != 0 && a != 360; };
    return int(turned(rotX)) + int(turned(rotY)) + int(turned(rotZ)) >= 2;
}

}  // namespace tk3d
