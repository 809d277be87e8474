// CPoint2D: a plane point with operators, for code that works with point objects rather than the
// plain PointValue records. It holds the same two doubles and converts to PointValue without loss.
#pragma once

#include "kernel/basic/geom.h"

class CPoint2D {
public:
    double x;
    double y;

    CPoint2D() : x(0), y(0) { }
    CPoint2D(double px, double py) : x(px), y(py) { }

    bool operator==(const CPoint2D& o) const;  // within 1e-10 on both axes
    bool operator!=(const CPoint2D& o) const { return !(*this == o); }
    CPoint2D operator-() const { return CPoint2D(-x, -y); }
    CPoint2D operator+(const CPoint2D& o) const { return CPoint2D(x + o.x, y + o.y); }
    CPoint2D operator-(const CPoint2D& o) const { return CPoint2D(x - o.x, y - o.y); }
    CPoint2D operator*(double s) const { return CPoint2D(x * s, y * s); }
    CPoint2D& operator+=(const CPoint2D& o);
    CPoint2D& operator-=(const CPoint2D& o);

    PointValue ToPointValue() const;
    CPoint2D& Rotate(const CPoint2D& centre, double angle);
    CPoint2D& Scale(const CPoint2D& centre, const CPoint2D& factors);
    CPoint2D& Move(double angle, double distance);
    CPoint2D PolarPoint(double angle, double distance) const;
    double Angle(const CPoint2D& other) const;
    double Distance(const CPoint2D& other) const;
    // "x %g, y %g", cut to size - 1 characters and always terminated; a cut is reported.
    char* ToString(char* buf, int size) const;
    // Two doubles, x then y, through the current binary stream.
    void BinRead();
    void BinWrite() const;
};
