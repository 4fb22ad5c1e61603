/*
 * Turns line points into masts and wires appended to shared lists: each mast stands at its point's
 * side offset, left of travel for a positive side, with one arm back over the track centre whose
 * targets name the wires meeting there.
 */
#include "CatenaryLine.h"

#include <cmath>

namespace tk3d::gen {

namespace {

constexpr double kMastSize = 12;  // the footprint's side

tk3dw::WMast Mast(const TLinePoint& p) {
    const double nx = -std::sin(p.At.angle), ny = std::cos(p.At.angle);  // left of travel
    tk3dw::WMast m;
    m.x = p.At.x + nx * p.Side;
    m.y = p.At.y + ny * p.Side;
    m.height = p.At.height;
    m.color = 0x00303030;
    const double h = kMastSize / 2;
    const double xs[4] = {-h, h, h, -h}, ys[4] = {-h, -h, h, h};
    for (int i = 0; i < 4; ++i)
        m.lines.push_back({.x1 = xs[i], .y1 = ys[i], .x2 = xs[(i + 1) % 4], .y2 = ys[(i + 1) % 4]});
    // The arm reaches back over the track's centre.
    tk3dw::WConnection arm{
        .x = -nx * p.Side, .y = -ny * p.Side, .lower = kContactHeight, .upper = kMessengerHeight};
    m.connections = {arm};
    return m;
}

tk3dw::WWire Wire() {
    tk3dw::WWire w;
    w.color = 0x000000A0;
    w.minLength = 150;
    w.maxLength = 450;
    return w;
}

}  // namespace

void AddCatenaryLine(const std::vector<TLinePoint>& points, bool closed, TCatenaryObjects& out) {
    const int32_t n = int32_t(points.size());
    if (n < 2) return;
    const int32_t first = int32_t(out.Wires.size());
    const int32_t wires = closed ? n : n - 1;
    for (int32_t k = 0; k < n; ++k) {
        tk3dw::WMast m = Mast(points[size_t(k)]);
        std::vector<int32_t>& targets = m.connections[0].targets;
        // The wire ending here (its second end, slot 1), then the one
        // starting here (slot 0).
        if (k > 0 || closed) targets.push_back((first + (k + wires - 1) % wires) * 16 + 1);
        if (k < wires) targets.push_back((first + k) * 16 + 0);
        out.Masts.push_back(tk3dw::MastWriter(m));
    }
    for (int32_t k = 0; k < wires; ++k) out.Wires.push_back(tk3dw::WireWriter(Wire()));
}

}  // namespace tk3d::gen
