// Fixture helpers for the 3D primitives of library articles: one framed
// primitive of every class in the layout of its version. Written from the
// format description, independently of the reader.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "LayoutWriter.h"
#include "WriteObjects.h"

namespace tk3dw {

namespace ids3d {
constexpr int16_t Linie = 10051, Kugel = 10052, Kreis = 10053, Teilkreis = 10054, Zylinder = 10055,
                  Square = 10056, Ellipse = 10057, TeilEllipse = 10058, Ellipsoid = 10059,
                  EllipticZylinder = 10060, ComplexPolygon = 10061, Text = 10062, TeilKugel = 10063,
                  TeilZylinder = 10064, BogenZylinder = 10065, Schale = 10066, RohrSegment = 10067,
                  TeilEllipsoid = 10068;
}

using WShape = std::function<void(TLayoutWriter&)>;

struct WVertex {
    double x = 0, y = 0, z = 0;
    uint32_t color = 0;
    uint8_t flags = 0;  // 1 own colour, 2 normal entry
};

// The vertex-list part every primitive starts with.
struct WVertexList {
    int32_t version = 4;
    int32_t mode = 0;
    std::vector<WVertex> vertices{};
    std::optional<int32_t> high{};  // written instead of size - 1 (hostile files)
    uint8_t cullMode = 0, fillMode = 0;
    int32_t reserved1 = 0, reserved2 = 0;
};

void WriteVertexList(TLayoutWriter& w, const WVertexList& l);

// A framed primitive: the vertex list, then `tail` (the class's fields).
WShape Primitive(int16_t classId, WVertexList list, std::function<void(TLayoutWriter&)> tail = {});

WShape Linie(WVertexList list);
WShape Box(WVertexList list);
// The eight corners of an axis-aligned box, the first in its own colour:
// 0-3 the bottom face counter-clockwise from above, 4-7 the top face.
WVertexList BoxCorners(double x0, double y0, double z0, double x1, double y1, double z1, uint32_t color,
                       uint8_t cullMode = 2);
// Version >= 2 writes the contour list; older ones none.
WShape ComplexPolygon(WVertexList list, std::vector<std::pair<int32_t, int32_t>> contours);

struct WTurn {
    double x = 0, y = 0, z = 0;
};

// Centre (entry 0) at p in colour c.
WVertexList Centre(double x, double y, double z, uint32_t color, uint8_t cullMode = 0, uint8_t fillMode = 0);

WShape Disk(WVertexList l, WTurn t, double inner, double outer, int32_t slices);
WShape Ellipse(WVertexList l, WTurn t, double inner, double outer, int32_t slices, double outerY);
WShape PartialDisk(WVertexList l, WTurn t, double inner, double outer, int32_t slices, double start, double sweep);
WShape PartialEllipse(WVertexList l, WTurn t, double inner, double outer, int32_t slices, double start, double sweep,
                      double outerY);
WShape Sphere(WVertexList l, WTurn t, double radius, int32_t slices, int32_t stacks);
WShape Ellipsoid(WVertexList l, WTurn t, double radius, int32_t slices, int32_t stacks, double radiusY, double radiusZ);
WShape Cylinder(WVertexList l, WTurn t, double base, double top, double height, int32_t slices, int32_t stacks);
WShape EllipticCylinder(WVertexList l, WTurn t, double base, double top, double height, int32_t slices,
                        int32_t stacks, double baseY);

struct WPartialSphere {
    double azimuth = 0, elevation = 0, radius = 0;
    int32_t stacks = 0, slices = 0;
    WTurn turn{};
};
WShape PartialSphere(WVertexList l, const WPartialSphere& s);
WShape PartialEllipsoid(WVertexList l, const WPartialSphere& s, double radiusY, double radiusZ);
WShape Shell(WVertexList l, const WPartialSphere& s, double thickness, uint32_t innerColor, uint32_t edgeColor);

// BaseRadiusY and StartAngle are written when the list version is >= 2.
struct WCylBase {
    double base = 0, top = 0, height = 0;
    int32_t segments = 0;
    double sweep = 0;
    WTurn turn{};
    double baseY = 0, startAngle = 0;
};
WShape PartialCylinder(WVertexList l, const WCylBase& c);
WShape PipeSegment(WVertexList l, const WCylBase& c, double thickness, uint32_t innerColor, uint32_t topColor,
                   uint32_t bottomColor, int32_t flags);
WShape BentCylinder(WVertexList l, const WCylBase& c, int32_t steps, double bendRadius);

struct WText3D {
    std::string text{};
    WTurn rot{};
    double depth = 0;
    std::string face = "Arial";
    uint8_t bold = 0, italic = 0;
    double angle = 0, width = 0, height = 0;
};
WShape Text3D(WVertexList l, const WText3D& t, bool ansi = false);

}  // namespace tk3dw
