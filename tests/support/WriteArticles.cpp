/*
 * Builds fixture records for 3D primitives. Each public function returns a WShape closure that,
 * when handed a TLayoutWriter, opens a frame for the class id, writes the shared vertex list, then
 * writes that class's own fields and closes the frame. Field groups that several classes share
 * (rotation, disk, partial sphere, cylinder base) live in the anonymous namespace, so those
 * classes write them in one identical order. Version-dependent tails read the vertex-list version,
 * which is captured before the list is moved into Primitive.
 */
#include "WriteArticles.h"

namespace tk3dw {

namespace {

// A rotation is three doubles, x, y, then z. It is written after the shape-specific leading fields
// in some classes and before them in others.
void Turn(TLayoutWriter& w, const WTurn& t) {
    w.Double(t.x);
    w.Double(t.y);
    w.Double(t.z);
}

// Disk, ellipse and their partial forms all begin their tail with these five fields; the variants
// append their own values after them.
void DiskFields(TLayoutWriter& w, const WTurn& t, double inner, double outer, int32_t slices) {
    Turn(w, t);
    w.Double(inner);
    w.Double(outer);
    w.Integer(slices);
}

// Azimuth, elevation and radius come first here and the rotation comes last, the reverse of the
// disk order.
void PartialSphereFields(TLayoutWriter& w, const WPartialSphere& s) {
    w.Double(s.azimuth);
    w.Double(s.elevation);
    w.Double(s.radius);
    w.Integer(s.stacks);
    w.Integer(s.slices);
    Turn(w, s.turn);
}

// listVersion is the vertex-list version, not a separate field.
void CylBaseFields(TLayoutWriter& w, int32_t listVersion, const WCylBase& c) {
    w.Double(c.base);
    w.Double(c.top);
    w.Double(c.height);
    w.Integer(c.segments);
    w.Double(c.sweep);
    Turn(w, c.turn);
    // From list version 2 on, the record carries the Y base radius and the start angle after the
    // rotation. Version 1 lists stop after the rotation.
    if (listVersion >= 2) {
        w.Double(c.baseY);
        w.Double(c.startAngle);
    }
}

}  // namespace

void WriteVertexList(TLayoutWriter& w, const WVertexList& l) {
    w.Integer(l.version);
    w.Integer(l.mode);
    // Writes the highest index, not the count. By default it is size - 1, so an empty list writes
    // -1. Setting high lets a test write a value that disagrees with the entries actually
    // following.
    w.Integer(l.high.value_or(int32_t(l.vertices.size()) - 1));
    for (const WVertex& v : l.vertices) {
        w.Double(v.x);
        w.Double(v.y);
        w.Double(v.z);
        w.Cardinal(v.color);
        w.Byte(v.flags);
        // Each vertex ends with three zero bytes after its flags byte.
        w.Zeros(3);
    }
    w.Byte(l.cullMode);
    w.Byte(l.fillMode);
    // The two reserved integers exist only from version 3 on.
    if (l.version > 2) {
        w.Integer(l.reserved1);
        w.Integer(l.reserved2);
    }
}

WShape Primitive(int16_t classId, WVertexList list, std::function<void(TLayoutWriter&)> tail) {
    // Captures the list and the tail by value, so the shape outlives its arguments and can be
    // written any number of times.
    return [=](TLayoutWriter& w) {
        // BeginFrame returns a position that EndFrame needs, so everything the record writes must
        // fall between the two calls.
        const size_t frame = w.BeginFrame(classId);
        WriteVertexList(w, list);
        if (tail) tail(w);
        w.EndFrame(frame);
    };
}

WShape Linie(WVertexList list) { return Primitive(ids3d::Linie, std::move(list)); }
WShape Box(WVertexList list) { return Primitive(ids3d::Square, std::move(list)); }

WVertexList BoxCorners(double x0, double y0, double z0, double x1, double y1, double z1, uint32_t color,
                       uint8_t cullMode) {
    WVertexList l;
    // Only the first corner has flags 1 (own colour); the other seven default to 0.
    l.vertices = {{x0, y0, z0, color, 1}, {x1, y0, z0, color}, {x1, y1, z0, color}, {x0, y1, z0, color},
                  {x0, y0, z1, color},    {x1, y0, z1, color}, {x1, y1, z1, color}, {x0, y1, z1, color}};
    l.cullMode = cullMode;
    return l;
}

WShape ComplexPolygon(WVertexList list, std::vector<std::pair<int32_t, int32_t>> contours) {
    // The version is read before the list is moved into Primitive, whose moved-from argument would
    // no longer be reliable.
    const int32_t version = list.version;
    return Primitive(ids3d::ComplexPolygon, std::move(list), [=](TLayoutWriter& w) {
        // Lists below version 2 write no contour block at all, not even a zero count.
        if (version < 2) return;
        w.Integer(int32_t(contours.size()));
        for (const auto& [first, last] : contours) {
            w.Integer(first);
            w.Integer(last);
        }
    });
}

WVertexList Centre(double x, double y, double z, uint32_t color, uint8_t cullMode, uint8_t fillMode) {
    WVertexList l;
    l.vertices = {{x, y, z, color, 0}};
    l.cullMode = cullMode;
    l.fillMode = fillMode;
    return l;
}

WShape Disk(WVertexList l, WTurn t, double inner, double outer, int32_t slices) {
    return Primitive(ids3d::Kreis, std::move(l), [=](TLayoutWriter& w) { DiskFields(w, t, inner, outer, slices); });
}

WShape Ellipse(WVertexList l, WTurn t, double inner, double outer, int32_t slices, double outerY) {
    return Primitive(ids3d::Ellipse, std::move(l), [=](TLayoutWriter& w) {
        DiskFields(w, t, inner, outer, slices);
        w.Double(outerY);
    });
}

WShape PartialDisk(WVertexList l, WTurn t, double inner, double outer, int32_t slices, double start, double sweep) {
    return Primitive(ids3d::Teilkreis, std::move(l), [=](TLayoutWriter& w) {
        DiskFields(w, t, inner, outer, slices);
        w.Double(start);
        w.Double(sweep);
    });
}

WShape PartialEllipse(WVertexList l, WTurn t, double inner, double outer, int32_t slices, double start, double sweep,
                      double outerY) {
    return Primitive(ids3d::TeilEllipse, std::move(l), [=](TLayoutWriter& w) {
        DiskFields(w, t, inner, outer, slices);
        w.Double(start);
        w.Double(sweep);
        w.Double(outerY);
    });
}

WShape Sphere(WVertexList l, WTurn t, double radius, int32_t slices, int32_t stacks) {
    return Primitive(ids3d::Kugel, std::move(l), [=](TLayoutWriter& w) {
        Turn(w, t);
        w.Double(radius);
        w.Integer(slices);
        w.Integer(stacks);
    });
}

WShape Ellipsoid(WVertexList l, WTurn t, double radius, int32_t slices, int32_t stacks, double radiusY,
                 double radiusZ) {
    return Primitive(ids3d::Ellipsoid, std::move(l), [=](TLayoutWriter& w) {
        Turn(w, t);
        w.Double(radius);
        w.Integer(slices);
        w.Integer(stacks);
        w.Double(radiusY);
        w.Double(radiusZ);
    });
}

WShape Cylinder(WVertexList l, WTurn t, double base, double top, double height, int32_t slices, int32_t stacks) {
    return Primitive(ids3d::Zylinder, std::move(l), [=](TLayoutWriter& w) {
        Turn(w, t);
        w.Double(base);
        w.Double(top);
        w.Double(height);
        w.Integer(slices);
        w.Integer(stacks);
    });
}

WShape EllipticCylinder(WVertexList l, WTurn t, double base, double top, double height, int32_t slices,
                        int32_t stacks, double baseY) {
    return Primitive(ids3d::EllipticZylinder, std::move(l), [=](TLayoutWriter& w) {
        Turn(w, t);
        w.Double(base);
        w.Double(top);
        w.Double(height);
        w.Integer(slices);
        w.Integer(stacks);
        w.Double(baseY);
    });
}

WShape PartialSphere(WVertexList l, const WPartialSphere& s) {
    return Primitive(ids3d::TeilKugel, std::move(l), [=](TLayoutWriter& w) { PartialSphereFields(w, s); });
}

WShape PartialEllipsoid(WVertexList l, const WPartialSphere& s, double radiusY, double radiusZ) {
    return Primitive(ids3d::TeilEllipsoid, std::move(l), [=](TLayoutWriter& w) {
        PartialSphereFields(w, s);
        w.Double(radiusY);
        w.Double(radiusZ);
    });
}

WShape Shell(WVertexList l, const WPartialSphere& s, double thickness, uint32_t innerColor, uint32_t edgeColor) {
    return Primitive(ids3d::Schale, std::move(l), [=](TLayoutWriter& w) {
        PartialSphereFields(w, s);
        w.Double(thickness);
        w.Cardinal(innerColor);
        w.Cardinal(edgeColor);
    });
}

WShape PartialCylinder(WVertexList l, const WCylBase& c) {
    // Copied before the move for the same reason as in ComplexPolygon; CylBaseFields needs it to
    // decide on the version-2 fields.
    const int32_t v = l.version;
    return Primitive(ids3d::TeilZylinder, std::move(l), [=](TLayoutWriter& w) { CylBaseFields(w, v, c); });
}

WShape PipeSegment(WVertexList l, const WCylBase& c, double thickness, uint32_t innerColor, uint32_t topColor,
                   uint32_t bottomColor, int32_t flags) {
    const int32_t v = l.version;
    return Primitive(ids3d::RohrSegment, std::move(l), [=](TLayoutWriter& w) {
        CylBaseFields(w, v, c);
        w.Double(thickness);
        w.Cardinal(innerColor);
        w.Cardinal(topColor);
        w.Cardinal(bottomColor);
        w.Integer(flags);
    });
}

WShape BentCylinder(WVertexList l, const WCylBase& c, int32_t steps, double bendRadius) {
    const int32_t v = l.version;
    return Primitive(ids3d::BogenZylinder, std::move(l), [=](TLayoutWriter& w) {
        CylBaseFields(w, v, c);
        w.Integer(steps);
        w.Double(bendRadius);
    });
}

WShape Text3D(WVertexList l, const WText3D& t, bool ansi) {
    return Primitive(ids3d::Text, std::move(l), [=](TLayoutWriter& w) {
        w.WriteString(t.text, ansi);
        Turn(w, t.rot);
        w.Double(t.depth);
        if (ansi) {
            // The ANSI face name is cut to 32 bytes and padded with NULs to exactly 32, e.g.
            // "Arial" becomes 5 bytes followed by 27 zeros. The wide form writes 32 wide
            // characters instead.
            std::string face = t.face.substr(0, 32);
            face.resize(32, '\0');
            w.Raw(face);
        } else {
            w.WideChars(t.face, 32);
        }
        w.Byte(t.bold);
        w.Byte(t.italic);
        w.Double(t.angle);
        w.Double(t.width);
        w.Double(t.height);
    });
}

}  // namespace tk3dw
