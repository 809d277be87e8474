// CPoint3D, the affine transform CMatrix4x3 and the growing box CBoundBox3D.
#include "kernel/basic/point3d.h"

#include <algorithm>
#include <cmath>

#include "kernel/basic/devmode.h"
#include "kernel/basic/error.h"
#include "kernel/basic/geomint.h"
#include "kernel/basic/iobuf.h"

// Treats points as row vectors multiplied from the left onto a matrix of four rows of three: m[0]
// to m[8] turn and scale, m[9] to m[11] move. In a product of matrices the left one therefore acts
// first. The box starts reversed, grows through Union and Extend, and is then measured or handed
// on as a plane box or rectangle. Normalising a zero vector or inverting a singular matrix leaves
// the value as it was and is reported to developers only.
ZR_SOURCE_NAME("kernel/basic/point3d");

using geom::Eps;

// ---- CPoint3D

bool CPoint3D::operator==(const CPoint3D& o) const
{
    return std::fabs(x - o.x) < Eps && std::fabs(y - o.y) < Eps && std::fabs(z - o.z) < Eps;
}

bool CPoint3D::operator<(const CPoint3D& o) const
{
    // Orders by x, then y, then z, and goes on to the next axis only while the difference is below
    // Eps. Points that operator== calls equal are thus not less than each other either way round.
    if (x < o.x && o.x - x >= Eps) return true;
    if (std::fabs(x - o.x) < Eps) {
        if (o.y - y >= Eps) return true;
        if (std::fabs(y - o.y) < Eps && o.z - z >= Eps) return true;
    }
    return false;
}

CPoint3D CPoint3D::operator*(const CMatrix4x3& mat) const
{
    const double* m = mat.m;
    return CPoint3D(x * m[0] + y * m[3] + z * m[6] + m[9], x * m[1] + y * m[4] + z * m[7] + m[10],
                    x * m[2] + y * m[5] + z * m[8] + m[11]);
}

CPoint3D& CPoint3D::operator+=(const CPoint3D& o)
{
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
}

CPoint3D& CPoint3D::operator-=(const CPoint3D& o)
{
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
}

Point3Value CPoint3D::ToPoint3Value() const { return Point3Value {x, y, z}; }

double CPoint3D::Length() const { return std::sqrt(x * x + y * y + z * z); }

CPoint3D& CPoint3D::Normalize()
{
    double len = Length();
    // The caller gets the short vector back unchanged, so it cannot count on length 1 after this.
    if (len < Eps) {
        static int32_t once = 0;
        if (IsDeveloper() && once == 0)
            ZrDoError("CPoint3D::Normalize - fatal error, can't normalize zero magnitude vector",
                      "ERROR", "kernel/basic/cpoint3d", 252, &once);
        return *this;
    }
    x /= len;
    y /= len;
    z /= len;
    return *this;
}

CPoint3D CPoint3D::Cross(const CPoint3D& b) const
{
    return CPoint3D(y * b.z - z * b.y, z * b.x - x * b.z, x * b.y - y * b.x);
}

double CPoint3D::Distance(const CPoint3D& o) const { return (*this - o).Length(); }

char* CPoint3D::ToString(char* buf, int size) const
{
    if (size > 0)
        mSafeSPrintfSizedAt("kernel/basic/cpoint3d", 298, buf, size_t(size), "x %g, y %g, z %g", x,
                            y, z);
    return buf;
}

void CPoint3D::BinRead()
{
    x = BinGetReal();
    y = BinGetReal();
    z = BinGetReal();
}

void CPoint3D::BinWrite() const
{
    BinPutReal(x);
    BinPutReal(y);
    BinPutReal(z);
}

// ---- CMatrix4x3

CMatrix4x3::CMatrix4x3() : m {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0} { }

CMatrix4x3::CMatrix4x3(const CPoint3D& r0, const CPoint3D& r1, const CPoint3D& r2,
                       const CPoint3D& t)
    : m {r0.x, r0.y, r0.z, r1.x, r1.y, r1.z, r2.x, r2.y, r2.z, t.x, t.y, t.z}
{
}

CMatrix4x3::CMatrix4x3(const CPoint3D& s, const CPoint3D& t)
    : m {s.x, 0, 0, 0, s.y, 0, 0, 0, s.z, t.x, t.y, t.z}
{
}

CMatrix4x3::CMatrix4x3(const CPoint3D& axis, double angle) : CMatrix4x3(axis, angle, CPoint3D()) { }

CMatrix4x3::CMatrix4x3(const CPoint3D& axis, double angle, const CPoint3D& t)
{
    // Rotation about an axis through the origin. The axis must have length 1, as it is not
    // normalised here. For the z axis and pi/2, s and k are 1 and c is 0, so m[1] is 1 and (1, 0,
    // 0) goes to (0, 1, 0).
    double s = std::sin(angle), c = std::cos(angle), k = 1 - c;
    double ax = axis.x, ay = axis.y, az = axis.z;
    m[0] = c + k * ax * ax;
    m[1] = k * ax * ay + s * az;
    m[2] = k * ax * az - s * ay;
    m[3] = k * ay * ax - s * az;
    m[4] = c + k * ay * ay;
    m[5] = k * ay * az + s * ax;
    m[6] = k * az * ax + s * ay;
    m[7] = k * az * ay - s * ax;
    m[8] = c + k * az * az;
    // This constructor has no initialiser for m, so the last three entries must be set here.
    SetTranslation(t);
}

CMatrix4x3::CMatrix4x3(const CPoint3D& axis, double angle, const CPoint3D& scale, const CPoint3D& t)
    : CMatrix4x3(axis, angle, t)
{
    // Each factor multiplies a column, so the scaling follows the rotation, along the fixed axes.
    // The translation is not scaled.
    const double f[3] = {scale.x, scale.y, scale.z};
    for (int row = 0; row < 3; row++)
        for (int col = 0; col < 3; col++) m[3 * row + col] *= f[col];
}

CMatrix4x3::CMatrix4x3(double m0, double m1, double m2, double m3, double m4, double m5, double m6,
                       double m7, double m8, double m9, double m10, double m11)
    : m {m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11}
{
}

CMatrix4x3 CMatrix4x3::operator*(const CMatrix4x3& b) const
{
    double r[12];
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            r[3 * i + j] =
                m[3 * i] * b.m[j] + m[3 * i + 1] * b.m[3 + j] + m[3 * i + 2] * b.m[6 + j];
    // The translation passes through b like a point and then gets b's own added. A move by 1 in x
    // followed by a scale of 2 and a move by 5 gives 1 * 2 + 5 = 7.
    for (int j = 0; j < 3; j++)
        r[9 + j] = m[9] * b.m[j] + m[10] * b.m[3 + j] + m[11] * b.m[6 + j] + b.m[9 + j];
    return CMatrix4x3(r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8], r[9], r[10], r[11]);
}

bool CMatrix4x3::IsIdentity() const
{
    for (int i = 0; i < 12; i++) {
        // Entries 0, 4 and 8 are the diagonal.
        double want = (i == 0 || i == 4 || i == 8) ? 1 : 0;
        if (std::fabs(m[i] - want) >= Eps) return false;
    }
    return true;
}

double CMatrix4x3::Determinant() const
{
    // The translation plays no part, as moving does not change volume.
    return m[0] * (m[4] * m[8] - m[5] * m[7]) + m[1] * (m[5] * m[6] - m[3] * m[8]) +
           m[2] * (m[3] * m[7] - m[4] * m[6]);
}

CMatrix4x3 CMatrix4x3::Inverse() const
{
    double det = Determinant();
    // The limit is absolute, so very small scales count as singular as well. The answer is then
    // the matrix itself, which the caller cannot tell from a real inverse.
    if (std::fabs(det) < Eps) {
        static int32_t once = 0;
        if (IsDeveloper() && once == 0)
            ZrDoError("Singular matrix, there is no inverse!", "ERROR", "kernel/basic/cmatrix4x3",
                      316, &once);
        return *this;
    }
    double k = 1 / det;
    CMatrix4x3 r((m[4] * m[8] - m[5] * m[7]) * k, (m[2] * m[7] - m[1] * m[8]) * k,
                 (m[1] * m[5] - m[2] * m[4]) * k, (m[5] * m[6] - m[3] * m[8]) * k,
                 (m[0] * m[8] - m[2] * m[6]) * k, (m[2] * m[3] - m[0] * m[5]) * k,
                 (m[3] * m[7] - m[4] * m[6]) * k, (m[1] * m[6] - m[0] * m[7]) * k,
                 (m[0] * m[4] - m[1] * m[3]) * k, 0, 0, 0);
    // Needs the nine entries above to be final. With scale 2 and a move by 6 the inverse has scale
    // 0.5 and a move by -3, so 1 goes to 8 and back to 1.
    for (int j = 0; j < 3; j++)
        r.m[9 + j] = -(m[9] * r.m[j] + m[10] * r.m[j + 3] + m[11] * r.m[j + 6]);
    return r;
}

bool CMatrix4x3::KeepsZVertical() const
{
    // The ends of the unit z vector must fall on the same plane point. The direction is not
    // tested, so a matrix that turns z upside down passes too.
    return (CPoint3D() * *this).ToPoint2D() == (CPoint3D(0, 0, 1) * *this).ToPoint2D();
}

double CMatrix4x3::GetZRotation() const
{
    // The plane direction of the moved x axis. Both points carry the translation, so it cancels
    // out; if the x axis stands upright they coincide and Angle answers 0.
    return (CPoint3D() * *this).ToPoint2D().Angle((CPoint3D(1, 0, 0) * *this).ToPoint2D());
}

void CMatrix4x3::SetTranslation(const CPoint3D& t)
{
    m[9] = t.x;
    m[10] = t.y;
    m[11] = t.z;
}

void CMatrix4x3::SetDiagonal(const CPoint3D& s)
{
    // The other six entries stay, so the result is a pure scale only if they were 0 before.
    m[0] = s.x;
    m[4] = s.y;
    m[8] = s.z;
}

CPoint3D CMatrix4x3::GetScale() const
{
    double s[3];
    for (int j = 0; j < 3; j++) {
        // Measures columns, matching the constructor that scales columns, so a rotation in front
        // does not disturb the lengths.
        s[j] = std::sqrt(m[j] * m[j] + m[3 + j] * m[3 + j] + m[6 + j] * m[6 + j]);
        // A length has no sign, so it is taken from the diagonal. A half turn about z gives -1,
        // -1, 1, being the same matrix as a mirroring on x and y.
        if (m[4 * j] <= -Eps) s[j] = -s[j];
    }
    return CPoint3D(s[0], s[1], s[2]);
}

// ---- CBoundBox3D

static const double BoxLimit = 40000;

// Reversed limits make the first point both corners, and joining an empty box to another changes
// nothing.
CBoundBox3D::CBoundBox3D()
    : min(HugeCoord, HugeCoord, HugeCoord), max(-HugeCoord, -HugeCoord, -HugeCoord)
{
}

void CBoundBox3D::Union(const CBoundBox3D& o)
{
    min = CPoint3D(std::min(min.x, o.min.x), std::min(min.y, o.min.y), std::min(min.z, o.min.z));
    max = CPoint3D(std::max(max.x, o.max.x), std::max(max.y, o.max.y), std::max(max.z, o.max.z));
}

void CBoundBox3D::Extend(const CPoint3D& p)
{
    min = CPoint3D(std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z));
    max = CPoint3D(std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z));
}

// Plane points enter at height 0, so the box then always reaches that level.
void CBoundBox3D::Extend(const CPoint2D& p) { Extend(CPoint3D(p.x, p.y, 0)); }

void CBoundBox3D::Extend(double px, double py) { Extend(CPoint3D(px, py, 0)); }

BoxValue CBoundBox3D::ToBoxValue() const { return BoxValue {{min.x, min.y}, {max.x, max.y}}; }

RectValue CBoundBox3D::ToRectValue() const
{
    // An untouched box still holds exactly HugeCoord, so comparing without tolerance works.
    // ToBoxValue has no such test and passes the reversed corners on.
    if (min.x == HugeCoord) return NullRect();
    return MakeRect(min.x, min.y, max.x - min.x, max.y - min.y);
}

bool CBoundBox3D::IsEmpty() const
{
    // A box around a single point has differences of 0 and is not empty.
    return min.x - max.x >= Eps && min.y - max.y >= Eps && min.z - max.z >= Eps;
}

bool CBoundBox3D::IsTooBig() const
{
    // Height is not limited here, only the extent in the plane.
    return (max.x - min.x) - BoxLimit >= Eps || (max.y - min.y) - BoxLimit >= Eps;
}

bool CBoundBox3D::IsOutOfRange() const
{
    // Looks at positions rather than size: a box from 50000 to 50010 is small but out of range.
    const double v[6] = {min.x, min.y, min.z, max.x, max.y, max.z};
    for (double c : v)
        if (std::fabs(c) - BoxLimit >= Eps) return true;
    return false;
}

// An empty box does not measure 0 but twice HugeCoord, so ask IsEmpty before using the sizes.
double CBoundBox3D::SizeX() const { return std::fabs(min.x - max.x); }
double CBoundBox3D::SizeY() const { return std::fabs(min.y - max.y); }
double CBoundBox3D::SizeZ() const { return std::fabs(min.z - max.z); }
