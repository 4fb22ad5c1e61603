// The quadric primitives of library articles: disks, partial disks,
// ellipses, spheres, ellipsoids and cylinders. Entry 0 of the vertex list
// is the centre and carries the colour; the shape is turned by the three angles of Turn and drawn by the quadric generators.
#pragma once
#include <optional>
#include <utility>

#include "obj3d/ShapeFrame.h"
#include "obj3d/T3DLinie.h"

namespace tk3d {

class T3DQuadric : public T3DLinie {
public:
    TShapeTurn Turn;

    void Load(TCLStream& stream) override;
    // Two-sided shapes are drawn once outside and once inside.
    void Draw3D(GL& gl) override;
    // The centre's rounded Z plus the cached extent; (0, 0) without a centre.
    void GetZRange(int32_t& top, int32_t& bottom) override;

protected:
    // The shape about the origin, with the given orientation.
    virtual void DrawShape(GL& gl, bool inside) const = 0;
    // Highest and lowest rounded Z of the turned shape about its centre.
    virtual std::pair<int32_t, int32_t> CalcExtent() const = 0;
    // Z of p turned as the shape is drawn.
    double TurnedZ(double x, double y, double z) const { return Turn.Apply({x, y, z}).Z; }
    bool Turned() const { return Turn.X != 0 || Turn.Y != 0; }

private:
    std::optional<std::pair<int32_t, int32_t>> fExtent;
};

class T3DKreis : public T3DQuadric {
public:
    double InnerRadius = 0, OuterRadius = 0;
    int32_t Slices = 0;
    void Load(TCLStream& stream) override;

protected:
    void DrawShape(GL& gl, bool inside) const override;
    std::pair<int32_t, int32_t> CalcExtent() const override;
    // The extent of a disk whose second axis reaches radiusY.
    std::pair<int32_t, int32_t> DiskExtent(double radiusY) const;
};

class T3DEllipse : public T3DKreis {
public:
    double OuterRadiusY = 0;
    void Load(TCLStream& stream) override;

protected:
    void DrawShape(GL& gl, bool inside) const override;
    std::pair<int32_t, int32_t> CalcExtent() const override;
};

class T3DTeilkreis : public T3DKreis {
public:
    double StartAngle = 0, SweepAngle = 0;  // degrees
    void Load(TCLStream& stream) override;

protected:
    void DrawShape(GL& gl, bool inside) const override;
};

class T3DTeilEllipse : public T3DTeilkreis {
public:
    double OuterRadiusY = 0;
    void Load(TCLStream& stream) override;

protected:
    void DrawShape(GL& gl, bool inside) const override;
};

class T3DKugel : public T3DQuadric {
public:
    double Radius = 0;
    int32_t Slices = 0, Stacks = 0;
    void Load(TCLStream& stream) override;

protected:
    void DrawShape(GL& gl, bool inside) const override;
    std::pair<int32_t, int32_t> CalcExtent() const override;
};

class T3DEllipsoid : public T3DKugel {
public:
    double RadiusY = 0, RadiusZ = 0;
    void Load(TCLStream& stream) override;

protected:
    void DrawShape(GL& gl, bool inside) const override;
    std::pair<int32_t, int32_t> CalcExtent() const override;
};

class T3DZylinder : public T3DQuadric {
public:
    double BaseRadius = 0, TopRadius = 0, Height = 0;
    int32_t Slices = 0, Stacks = 0;
    void Load(TCLStream& stream) override;

protected:
    void DrawShape(GL& gl, bool inside) const override;
    std::pair<int32_t, int32_t> CalcExtent() const override;
    // Extremes of the rounded Z of the turned points.
    std::pair<int32_t, int32_t> ExtentOf(std::initializer_list<TDPoint> points) const;
};

class T3DEllipticZylinder : public T3DZylinder {
public:
    double BaseRadiusY = 0;
    void Load(TCLStream& stream) override;

protected:
    void DrawShape(GL& gl, bool inside) const override;
    std::pair<int32_t, int32_t> CalcExtent() const override;
};

}  // namespace tk3d
