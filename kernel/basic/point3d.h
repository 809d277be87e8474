// Space geometry as objects with operators: the point CPoint3D, the affine transform CMatrix4x3
// and the growing box CBoundBox3D. They drop z to convert to the plane types.
#pragma once

#include "kernel/basic/geom.h"
#include "kernel/basic/point2d.h"

class CMatrix4x3;

class CPoint3D {
public:
    double x;
    double y;
    double z;

    CPoint3D() : x(0), y(0), z(0) { }
    CPoint3D(double px, double py, double pz) : x(px), y(py), z(pz) { }
    CPoint3D(const CPoint2D& p) : x(p.x), y(p.y), z(0) { }

    bool operator==(const CPoint3D& o) const;  // within 1e-10 on each axis
    bool operator!=(const CPoint3D& o) const { return !(*this == o); }
    bool operator<(const CPoint3D& o) const;  // lexicographic, ties within 1e-10
    CPoint3D operator-() const { return CPoint3D(-x, -y, -z); }
    CPoint3D operator+(const CPoint3D& o) const { return CPoint3D(x + o.x, y + o.y, z + o.z); }
    CPoint3D operator-(const CPoint3D& o) const { return CPoint3D(x - o.x, y - o.y, z - o.z); }
    CPoint3D operator*(double s) const { return CPoint3D(x * s, y * s, z * s); }
    CPoint3D operator*(const CMatrix4x3& m) const;  // p R + t
    CPoint3D& operator+=(const CPoint3D& o);
    CPoint3D& operator-=(const CPoint3D& o);

    CPoint2D ToPoint2D() const { return CPoint2D(x, y); }
    Point3Value ToPoint3Value() const;
    double Length() const;
    CPoint3D& Normalize();  // a vector shorter than 1e-10 stays as it is
    CPoint3D Cross(const CPoint3D& b) const;
    double Distance(const CPoint3D& o) const;
    // "x %g, y %g, z %g", cut to size - 1 characters and always terminated; a cut is reported.
    char* ToString(char* buf, int size) const;
    // Three doubles, x, y, z, through the current binary stream.
    void BinRead();
    void BinWrite() const;
};

// Twelve doubles: the rows of the 3x3 linear part (m[0..8]), then the translation (m[9..11]).
// A point is a row vector: p' = p R + t. A * B applies A first.
class CMatrix4x3 {
public:
    double m[12];

    CMatrix4x3();  // identity
    CMatrix4x3(const CPoint3D& r0, const CPoint3D& r1, const CPoint3D& r2, const CPoint3D& t);
    CMatrix4x3(const CPoint3D& scale, const CPoint3D& t);
    // Rotation about an axis through the origin (a unit vector, right-hand rule).
    CMatrix4x3(const CPoint3D& axis, double angle);
    CMatrix4x3(const CPoint3D& axis, double angle, const CPoint3D& t);
    // The rotation followed by a per-axis scale along the drawing axes.
    CMatrix4x3(const CPoint3D& axis, double angle, const CPoint3D& scale, const CPoint3D& t);
    CMatrix4x3(double m0, double m1, double m2, double m3, double m4, double m5, double m6,
               double m7, double m8, double m9, double m10, double m11);

    CMatrix4x3 operator*(const CMatrix4x3& b) const;
    bool IsIdentity() const;
    double Determinant() const;
    // A matrix whose determinant is below 1e-10 comes back unchanged (reported in developer mode).
    CMatrix4x3 Inverse() const;
    bool KeepsZVertical() const;
    double GetZRotation() const;
    void SetTranslation(const CPoint3D& t);
    void SetDiagonal(const CPoint3D& s);
    CPoint3D GetScale() const;
};

class CBoundBox3D {
public:
    CPoint3D min;
    CPoint3D max;

    CBoundBox3D();  // empty: min HugeCoord, max -HugeCoord
    explicit CBoundBox3D(const CPoint3D& p) : min(p), max(p) { }
    CBoundBox3D(const CPoint3D& pmin, const CPoint3D& pmax) : min(pmin), max(pmax) { }

    void Union(const CBoundBox3D& o);
    void Extend(const CPoint3D& p);
    void Extend(const CPoint2D& p);
    void Extend(double px, double py);
    BoxValue ToBoxValue() const;
    RectValue ToRectValue() const;
    bool IsEmpty() const;
    bool IsTooBig() const;      // x or y extent beyond 40000
    bool IsOutOfRange() const;  // a coordinate beyond 40000 in magnitude
    double SizeX() const;
    double SizeY() const;
    double SizeZ() const;
};
