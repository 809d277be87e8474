// Small double-precision vectors and the kit's 4 x 4 matrices (rows, points as rows: p' = p M).
#pragma once

#include <cmath>

namespace lads {

struct Vec3 {
    double x = 0, y = 0, z = 0;
    Vec3() = default;
    constexpr Vec3(double x, double y, double z) : x(x), y(y), z(z) { }
    static Vec3 Of(const float* p) { return {p[0], p[1], p[2]}; }
    static Vec3 Of(const double* p) { return {p[0], p[1], p[2]}; }
    double operator[](int i) const { return i == 0 ? x : i == 1 ? y : z; }
};

inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
inline Vec3 operator*(Vec3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
inline Vec3 operator*(double s, Vec3 a) { return a * s; }
inline double Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 Cross(Vec3 a, Vec3 b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double Length(Vec3 a) { return std::sqrt(Dot(a, a)); }
inline Vec3 Normalize(Vec3 a)
{
    double l = Length(a);
    return l > 0 ? a * (1 / l) : Vec3 {0, 0, 0};
}
inline bool Finite(Vec3 a)
{
    return std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(a.z);
}

// Two unit vectors at right angles to each other and to the unit vector n.
inline void Basis(Vec3 n, Vec3* u, Vec3* v)
{
    Vec3 helper = std::fabs(n.x) < 0.9 ? Vec3 {1, 0, 0} : Vec3 {0, 1, 0};
    *u = Normalize(Cross(helper, n));
    *v = Cross(n, *u);
}

struct Mat4 {
    double m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    static Mat4 Identity() { return {}; }
    double& at(int r, int c) { return m[r * 4 + c]; }
    double at(int r, int c) const { return m[r * 4 + c]; }
};

// a then b: p (a b).
inline Mat4 operator*(const Mat4& a, const Mat4& b)
{
    Mat4 r;
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++) {
            double s = 0;
            for (int k = 0; k < 4; k++) s += a.at(i, k) * b.at(k, j);
            r.at(i, j) = s;
        }
    return r;
}

inline Vec3 MapPoint(const Mat4& m, Vec3 p)
{
    double x = p.x * m.at(0, 0) + p.y * m.at(1, 0) + p.z * m.at(2, 0) + m.at(3, 0);
    double y = p.x * m.at(0, 1) + p.y * m.at(1, 1) + p.z * m.at(2, 1) + m.at(3, 1);
    double z = p.x * m.at(0, 2) + p.y * m.at(1, 2) + p.z * m.at(2, 2) + m.at(3, 2);
    double w = p.x * m.at(0, 3) + p.y * m.at(1, 3) + p.z * m.at(2, 3) + m.at(3, 3);
    if (w != 1 && w != 0) return {x / w, y / w, z / w};
    return {x, y, z};
}

inline Vec3 MapDirection(const Mat4& m, Vec3 d)
{
    return {d.x * m.at(0, 0) + d.y * m.at(1, 0) + d.z * m.at(2, 0),
            d.x * m.at(0, 1) + d.y * m.at(1, 1) + d.z * m.at(2, 1),
            d.x * m.at(0, 2) + d.y * m.at(1, 2) + d.z * m.at(2, 2)};
}

inline double Det3(const Mat4& m)
{
    return m.at(0, 0) * (m.at(1, 1) * m.at(2, 2) - m.at(1, 2) * m.at(2, 1)) -
           m.at(0, 1) * (m.at(1, 0) * m.at(2, 2) - m.at(1, 2) * m.at(2, 0)) +
           m.at(0, 2) * (m.at(1, 0) * m.at(2, 1) - m.at(1, 1) * m.at(2, 0));
}

// The matrix that maps normals: the inverse transpose of the 3 x 3 part (as rows), unscaled;
// the identity for a singular part.
inline Mat4 NormalMatrix(const Mat4& m)
{
    double d = Det3(m);
    Mat4 r;
    if (d == 0 || !std::isfinite(d)) return r;
    // Cofactors of the 3 x 3 part: the inverse transpose up to the factor 1 / d.
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++) {
            int i1 = (i + 1) % 3, i2 = (i + 2) % 3, j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            r.at(i, j) = (m.at(i1, j1) * m.at(i2, j2) - m.at(i1, j2) * m.at(i2, j1)) / d;
        }
    return r;
}

// The inverse of an affine matrix (last column 0, 0, 0, 1); the identity for a singular one.
inline Mat4 Invert(const Mat4& m)
{
    Mat4 n = NormalMatrix(m);  // the inverse transpose of the 3 x 3 part
    if (Det3(m) == 0) return Mat4::Identity();
    Mat4 r;
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++) r.at(i, j) = n.at(j, i);
    Vec3 t {m.at(3, 0), m.at(3, 1), m.at(3, 2)};
    for (int j = 0; j < 3; j++)
        r.at(3, j) = -(t.x * r.at(0, j) + t.y * r.at(1, j) + t.z * r.at(2, j));
    return r;
}

inline Mat4 TranslateMatrix(Vec3 t)
{
    Mat4 r;
    r.at(3, 0) = t.x, r.at(3, 1) = t.y, r.at(3, 2) = t.z;
    return r;
}

inline Mat4 ScaleMatrix(double sx, double sy, double sz)
{
    Mat4 r;
    r.at(0, 0) = sx, r.at(1, 1) = sy, r.at(2, 2) = sz;
    return r;
}

// Right-handed turn by `radians` about the unit axis through the origin.
inline Mat4 RotateMatrix(Vec3 a, double radians)
{
    double c = std::cos(radians), s = std::sin(radians), t = 1 - c;
    // The column form R (v' = R v), stored transposed for rows.
    double R[3][3] = {{t * a.x * a.x + c, t * a.x * a.y - s * a.z, t * a.x * a.z + s * a.y},
                      {t * a.x * a.y + s * a.z, t * a.y * a.y + c, t * a.y * a.z - s * a.x},
                      {t * a.x * a.z - s * a.y, t * a.y * a.z + s * a.x, t * a.z * a.z + c}};
    Mat4 r;
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++) r.at(i, j) = R[j][i];
    return r;
}

}  // namespace lads
