// Our own quadric generators, emitting what the GLU quadrics emit with draw
// style GLU_FILL and flat normals: the same primitives, vertex order,
// orientation and normals, with GLU's limits (fewer than 2 slices or 1
// stack, or negative radii draw nothing; slices and stacks beyond 239 are
// cut to 239).
#pragma once

namespace tk3d {

class GL;

// Slices and stacks beyond this are cut to it, as GLU does.
constexpr int kMaxQuadricSlices = 239;

// Angles in degrees, measured clockwise from +Y (90 degrees at +X). A disk
// lies in the plane z = 0 and faces +Z (inside: -Z).
void QuadricPartialDisk(GL& gl, double inner, double outer, int slices, int loops, double startAngle,
                        double sweepAngle, bool inside);
void QuadricDisk(GL& gl, double inner, double outer, int slices, int loops, bool inside);
// Centred at the origin, stacks from +Z down to -Z.
void QuadricSphere(GL& gl, double radius, int slices, int stacks, bool inside);
// Along +Z from z = 0 to height, open at both ends.
void QuadricCylinder(GL& gl, double base, double top, double height, int slices, int stacks, bool inside);

}  // namespace tk3d
