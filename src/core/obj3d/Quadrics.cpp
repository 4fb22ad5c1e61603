/*
 * Loads, draws and measures the quadric primitives. Each Load reads its parent's fields first and
 * then its own, in a fixed stream order. Draw3D enters the shape's frame, sets the culling state
 * and calls the subclass's DrawShape. DrawShape hands a keyed recording to DrawShared, so shapes
 * with equal parameters can reuse one list. GetZRange adds the turned extent, which CalcExtent
 * works out once and which is cached, to the centre's Z. Ellipses and ellipsoids are drawn as
 * circles or spheres scaled by the ratio of their radii.
 */
#include "obj3d/Quadrics.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "layoutfile/Stream.h"
#include "obj3d/GL.h"
#include "obj3d/GLGuards.h"
#include "obj3d/GLTools.h"
#include "obj3d/QuadricShapes.h"
#include "obj3d/SharedShapes.h"
#include "objects/Geometry.h"

namespace tk3d {

namespace {

// Ratios of radii from the file: a zero or non-finite divisor leaves the
// shape out.
bool Ratio(double num, double den, double& out) {
    // E.g. radii 5 over 0 give infinity and 0 over 0 give NaN; both return false.
    out = num / den;
    return std::isfinite(out);
}

// The key joins a kind letter, every value, every count and i or o, so the same parameters and
// side give the same key.
std::string Key(char kind, std::initializer_list<double> values, std::initializer_list<int32_t> counts, bool inside) {
    std::string key(1, kind);
    for (double v : values) AppendKey(key, v);
    for (int32_t c : counts) AppendKey(key, c);
    key.push_back(inside ? 'i' : 'o');
    return key;
}

void SharedDisk(GL& gl, double inner, double outer, int32_t slices, double start, double sweep, double scaleY,
                bool inside) {
    DrawShared(gl, Key('D', {inner, outer, start, sweep, scaleY}, {slices}, inside), [&](GL& g) {
        // The Y scale is recorded with the shape and stays on the matrix afterwards, which is why
        // scaleY is part of the key.
        if (scaleY != 1) g.Scaled(1, scaleY, 1);
        // Disks are always drawn with a single loop.
        QuadricPartialDisk(g, inner, outer, slices, 1, start, sweep, inside);
    });
}

void SharedSphere(GL& gl, double radius, int32_t slices, int32_t stacks, double scaleY, double scaleZ,
                  bool inside) {
    DrawShared(gl, Key('S', {radius, scaleY, scaleZ}, {slices, stacks}, inside), [&](GL& g) {
        if (scaleY != 1 || scaleZ != 1) g.Scaled(1, scaleY, scaleZ);
        QuadricSphere(g, radius, slices, stacks, inside);
    });
}

void SharedCylinder(GL& gl, double base, double top, double height, int32_t slices, int32_t stacks, double scaleY,
                    bool inside) {
    DrawShared(gl, Key('C', {base, top, height, scaleY}, {slices, stacks}, inside), [&](GL& g) {
        if (scaleY != 1) g.Scaled(1, scaleY, 1);
        QuadricCylinder(g, base, top, height, slices, stacks, inside);
    });
}

int32_t RoundedAbs(double v) { return RoundToInt(std::fabs(v)); }

}  // namespace

// The base line's data comes first, then the three turn angles in X, Y, Z order; subclasses read
// their own fields after these.
void T3DQuadric::Load(TCLStream& stream) {
    T3DLinie::Load(stream);
    Turn.X = ReadNumber(stream);
    Turn.Y = ReadNumber(stream);
    Turn.Z = ReadNumber(stream);
}

void T3DQuadric::Draw3D(GL& gl) {
    // Entry 0 is the centre, so a shape without vertices draws nothing.
    if (Vertices.empty()) return;
    TAttribGuard attrib(gl, GL::POLYGON_BIT);
    std::optional<TPushedMatrix> matrix(std::in_place, gl);
    EnterShapeFrame(gl, Vertices[0], Turn);
    // A nonzero CullMode draws the outside once, under the state that SetCulling and SetFrontMode
    // set.
    if (CullMode != 0) {
        SetCulling(gl);
        SetFrontMode(gl);
        DrawShape(gl, false);
        return;
    }
    // Otherwise the outside is drawn with back faces culled, unless FillMode is 2, in which case
    // only the inside is drawn.
    if (FillMode != 2) {
        SetFrontMode(gl);
        gl.CullFace(GL::BACK);
        gl.Enable(GL::CULL_FACE);
        DrawShape(gl, false);
        // The shape may have scaled the matrix: start the inside afresh.
        matrix.reset();
        matrix.emplace(gl);
        EnterShapeFrame(gl, Vertices[0], Turn);
    }
    // The inside pass reverses the winding, so the other side passes the culling; culling is
    // disabled at the end on both paths.
    DrawShape(gl, true);
    gl.Disable(GL::CULL_FACE);
}

void T3DQuadric::GetZRange(int32_t& top, int32_t& bottom) {
    top = bottom = 0;
    if (Vertices.empty()) return;
    // The extent is worked out on the first call and kept in fExtent, so the radii and Turn must
    // be loaded before that.
    if (!fExtent) fExtent = CalcExtent();
    const int32_t z = RoundToInt(Vertices[0].Z);
    top = SatAdd(z, fExtent->first);
    bottom = SatAdd(z, fExtent->second);
}

void T3DKreis::Load(TCLStream& stream) {
    T3DQuadric::Load(stream);
    InnerRadius = ReadNumber(stream);
    OuterRadius = ReadNumber(stream);
    Slices = stream.ReadInteger();
}

void T3DKreis::DrawShape(GL& gl, bool inside) const {
    SharedDisk(gl, InnerRadius, OuterRadius, Slices, 0, 360, 1, inside);
}

std::pair<int32_t, int32_t> T3DKreis::DiskExtent(double radiusY) const {
    // An unturned disk lies in z = 0, so its extent is zero; Turn.Z alone only spins it within
    // that plane.
    if (!Turned()) return {0, 0};
    // Either sign of the turned radius counts: a disk turned downwards
    // still reaches as far up as down.
    int32_t e = RoundedAbs(TurnedZ(OuterRadius, 0, 0));
    // The end of the turned second axis is checked too; e.g. OuterRadius 10 and radiusY 4 with
    // Turn.X = 90 leave the X end at z = 0 and lift the Y end to 4, giving (4, -4).
    const double z = std::fabs(TurnedZ(0, radiusY, 0));
    if (z > e) e = RoundToInt(z);
    return {e, -e};
}

std::pair<int32_t, int32_t> T3DKreis::CalcExtent() const { return DiskExtent(OuterRadius); }

void T3DEllipse::Load(TCLStream& stream) {
    T3DKreis::Load(stream);
    OuterRadiusY = ReadNumber(stream);
}

void T3DEllipse::DrawShape(GL& gl, bool inside) const {
    double scaleY;
    // The shape is drawn as a circle of OuterRadius scaled in Y by OuterRadiusY / OuterRadius,
    // e.g. 10 and 5 give 0.5; a zero OuterRadius draws nothing.
    if (Ratio(OuterRadiusY, OuterRadius, scaleY)) SharedDisk(gl, InnerRadius, OuterRadius, Slices, 0, 360, scaleY, inside);
}

std::pair<int32_t, int32_t> T3DEllipse::CalcExtent() const { return DiskExtent(OuterRadiusY); }

void T3DTeilkreis::Load(TCLStream& stream) {
    T3DKreis::Load(stream);
    StartAngle = ReadNumber(stream);
    SweepAngle = ReadNumber(stream);
}

void T3DTeilkreis::DrawShape(GL& gl, bool inside) const {
    SharedDisk(gl, InnerRadius, OuterRadius, Slices, StartAngle, SweepAngle, 1, inside);
}

void T3DTeilEllipse::Load(TCLStream& stream) {
    T3DTeilkreis::Load(stream);
    OuterRadiusY = ReadNumber(stream);
}

void T3DTeilEllipse::DrawShape(GL& gl, bool inside) const {
    double scaleY;
    if (Ratio(OuterRadiusY, OuterRadius, scaleY))
        SharedDisk(gl, InnerRadius, OuterRadius, Slices, StartAngle, SweepAngle, scaleY, inside);
}

void T3DKugel::Load(TCLStream& stream) {
    T3DQuadric::Load(stream);
    Radius = ReadNumber(stream);
    Slices = stream.ReadInteger();
    Stacks = stream.ReadInteger();
}

void T3DKugel::DrawShape(GL& gl, bool inside) const { SharedSphere(gl, Radius, Slices, Stacks, 1, 1, inside); }

std::pair<int32_t, int32_t> T3DKugel::CalcExtent() const {
    // A sphere reaches its radius up and down however it is turned.
    const int32_t e = RoundedAbs(Radius);
    return {e, -e};
}

void T3DEllipsoid::Load(TCLStream& stream) {
    T3DKugel::Load(stream);
    RadiusY = ReadNumber(stream);
    RadiusZ = ReadNumber(stream);
}

void T3DEllipsoid::DrawShape(GL& gl, bool inside) const {
    double scaleY, scaleZ;
    if (Ratio(RadiusY, Radius, scaleY) && Ratio(RadiusZ, Radius, scaleZ))
        SharedSphere(gl, Radius, Slices, Stacks, scaleY, scaleZ, inside);
}

std::pair<int32_t, int32_t> T3DEllipsoid::CalcExtent() const {
    // Unturned, the ellipsoid reaches RadiusZ; when turned, the largest turned Z of the three
    // semi-axis ends is taken.
    int32_t e = RoundedAbs(RadiusZ);
    if (Turned()) {
        const double z = std::max({std::fabs(TurnedZ(Radius, 0, 0)), std::fabs(TurnedZ(0, RadiusY, 0)),
                                   std::fabs(TurnedZ(0, 0, RadiusZ))});
        e = RoundToInt(z);
    }
    return {e, -e};
}

void T3DZylinder::Load(TCLStream& stream) {
    T3DQuadric::Load(stream);
    BaseRadius = ReadNumber(stream);
    TopRadius = ReadNumber(stream);
    Height = ReadNumber(stream);
    Slices = stream.ReadInteger();
    Stacks = stream.ReadInteger();
}

void T3DZylinder::DrawShape(GL& gl, bool inside) const {
    SharedCylinder(gl, BaseRadius, TopRadius, Height, Slices, Stacks, 1, inside);
}

std::pair<int32_t, int32_t> T3DZylinder::ExtentOf(std::initializer_list<TDPoint> points) const {
    // Starting from the first point's Z makes a sentinel unnecessary, so the list must not be
    // empty.
    const int32_t first = RoundToInt(TurnedZ(points.begin()->X, points.begin()->Y, points.begin()->Z));
    std::pair<int32_t, int32_t> e{first, first};
    for (const TDPoint& p : points) {
        const int32_t z = RoundToInt(TurnedZ(p.X, p.Y, p.Z));
        e.first = std::max(e.first, z);
        e.second = std::min(e.second, z);
    }
    return e;
}

std::pair<int32_t, int32_t> T3DZylinder::CalcExtent() const {
    // These are the ends of the X and Y radii at the base (z = 0) and at the top (z = Height).
    return ExtentOf({{BaseRadius, 0, 0}, {0, BaseRadius, 0}, {TopRadius, 0, Height}, {0, TopRadius, Height}});
}

void T3DEllipticZylinder::Load(TCLStream& stream) {
    T3DZylinder::Load(stream);
    BaseRadiusY = ReadNumber(stream);
}

void T3DEllipticZylinder::DrawShape(GL& gl, bool inside) const {
    double scaleY;
    if (Ratio(BaseRadiusY, BaseRadius, scaleY))
        SharedCylinder(gl, BaseRadius, TopRadius, Height, Slices, Stacks, scaleY, inside);
}

std::pair<int32_t, int32_t> T3DEllipticZylinder::CalcExtent() const {
    double topY;
    // The top's Y radius is scaled as the base's is: BaseRadiusY * TopRadius / BaseRadius, e.g. 6
    // * 4 / 8 = 3; it is 0 when the ratio is not finite.
    if (!Ratio(BaseRadiusY * TopRadius, BaseRadius, topY)) topY = 0;
    return ExtentOf({{BaseRadius, 0, 0}, {0, BaseRadiusY, 0}, {TopRadius, 0, Height}, {TopRadius, topY, Height}});
}

}  // namespace tk3d
