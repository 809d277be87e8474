// CPoint2D: the class form of a plane point.
#include "kernel/basic/point2d.h"

#include <cmath>

#include "kernel/basic/error.h"
#include "kernel/basic/geomint.h"
#include "kernel/basic/iobuf.h"

// Carries out the arithmetic of the point class on its two doubles. The operations that change the
// point return the object itself, so calls can be chained; PolarPoint gives a new point instead.
// Equality allows a tolerance on each axis, and Angle relies on it to recognise a missing
// direction.
ZR_SOURCE_NAME("kernel/basic/point2d");

bool CPoint2D::operator==(const CPoint2D& o) const
{
    return std::fabs(x - o.x) < geom::Eps && std::fabs(y - o.y) < geom::Eps;
}

CPoint2D& CPoint2D::operator+=(const CPoint2D& o)
{
    x += o.x;
    y += o.y;
    return *this;
}

CPoint2D& CPoint2D::operator-=(const CPoint2D& o)
{
    x -= o.x;
    y -= o.y;
    return *this;
}

PointValue CPoint2D::ToPointValue() const { return PointValue {x, y}; }

CPoint2D& CPoint2D::Rotate(const CPoint2D& centre, double angle)
{
    double c = std::cos(angle), s = std::sin(angle);
    // Both offsets are taken before x is overwritten, as the new y needs the old x too.
    double dx = x - centre.x, dy = y - centre.y;
    x = centre.x + dx * c - dy * s;
    y = centre.y + dx * s + dy * c;
    return *this;
}

CPoint2D& CPoint2D::Scale(const CPoint2D& centre, const CPoint2D& factors)
{
    // A negative factor mirrors: x 5 about centre 2 with factor -1 gives -1.
    x = centre.x + (x - centre.x) * factors.x;
    y = centre.y + (y - centre.y) * factors.y;
    return *this;
}

CPoint2D& CPoint2D::Move(double angle, double distance)
{
    x += std::cos(angle) * distance;
    y += std::sin(angle) * distance;
    return *this;
}

CPoint2D CPoint2D::PolarPoint(double angle, double distance) const
{
    return CPoint2D(x + std::cos(angle) * distance, y + std::sin(angle) * distance);
}

double CPoint2D::Angle(const CPoint2D& other) const
{
    // Without this test, coinciding points would give pi, or an arbitrary angle from rounding
    // differences.
    if (*this == other) return 0;
    return std::fmod(std::atan2(y - other.y, x - other.x) + geom::Pi, geom::TwoPi);
}

double CPoint2D::Distance(const CPoint2D& other) const
{
    double dx = x - other.x, dy = y - other.y;
    return std::sqrt(dx * dx + dy * dy);
}

char* CPoint2D::ToString(char* buf, int size) const
{
    // With no room, not even a terminator is written and buf comes back as it was.
    if (size > 0)
        mSafeSPrintfSizedAt("kernel/basic/cpoint2d", 286, buf, size_t(size), "x %g, y %g", x, y);
    return buf;
}

void CPoint2D::BinRead()
{
    // The reads must follow the order of BinWrite, since the stream calls name no fields.
    x = BinGetReal();
    y = BinGetReal();
}

void CPoint2D::BinWrite() const
{
    BinPutReal(x);
    BinPutReal(y);
}
