// 3D vectors and affine matrices in single precision.
#include "kernel/t3d/matrix3D.h"

#include <cmath>
#include <cstdlib>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/basic/error.h"

// Multiplies points as row vectors with matrices of twelve floats: three rows for the linear part
// and a fourth, m[9] to m[11], for the translation. The missing last column is taken as 0, 0, 0,
// 1. Functions that return a matrix or point allocate it, and the caller frees it with
// FreeMatrix3D or FreePoint3f; the Add, Pre and Post functions change their matrix in place. Pre
// means the step acts on a point before the matrix does, Post after it. Products are computed in
// double and rounded to float when stored.
ZR_SOURCE_NAME("kernel/t3d/matrix3D");

namespace {

constexpr Matrix3D kIdentity {{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}};

Matrix3D* NewMatrixFrom(const Matrix3D& value)
{
    auto* m = static_cast<Matrix3D*>(std::malloc(sizeof(Matrix3D)));
    *m = value;
    return m;
}

float F(double x) { return static_cast<float>(x); }

}  // namespace

Matrix3D* NewMatrix3D() { return NewMatrixFrom(kIdentity); }

Matrix3D* CopyMatrix3D(const Matrix3D* matrix) { return NewMatrixFrom(*matrix); }

Matrix3D* TranslationMatrix3D(double x, double y, double z)
{
    Matrix3D* m = NewMatrix3D();
    m->m[9] = F(x);
    m->m[10] = F(y);
    m->m[11] = F(z);
    return m;
}

Matrix3D* ScaleMatrix3D(double sx, double sy, double sz)
{
    Matrix3D* m = NewMatrix3D();
    m->m[0] = F(sx);
    m->m[4] = F(sy);
    m->m[8] = F(sz);
    return m;
}

// The angle is in radians, and a positive one turns z towards x: a quarter turn takes (0, 0, 1) to
// (1, 0, 0).
Matrix3D* RotYMatrix3D(double angle)
{
    double c = std::cos(angle), s = std::sin(angle);
    return NewMatrixFrom(Matrix3D {{F(c), 0, F(-s), 0, 1, 0, F(s), 0, F(c), 0, 0, 0}});
}

// The result applies a first, then b. A shift by 1 followed by a scale of 2 has the translation 2;
// the other order has 1.
Matrix3D* MultMatrix3D(const Matrix3D* a, const Matrix3D* b)
{
    const float* A = a->m;
    const float* B = b->m;
    Matrix3D r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 3; ++col) {
            double v = double(A[row * 3]) * B[col] + double(A[row * 3 + 1]) * B[3 + col] +
                       double(A[row * 3 + 2]) * B[6 + col];
            // Only the translation row has the implied 1 in the last column, so only it takes up
            // b's translation.
            if (row == 3) v += B[9 + col];
            r.m[row * 3 + col] = F(v);
        }
    return NewMatrixFrom(r);
}

void FreeMatrix3D(Matrix3D* matrix) { std::free(matrix); }

void AddTranslationMatrix3D(Matrix3D* m, double x, double y, double z)
{
    m->m[9] = F(m->m[9] + x);
    m->m[10] = F(m->m[10] + y);
    m->m[11] = F(m->m[11] + z);
}

// The shift passes through the linear part: with a scale of 2, x = 1 adds 2 to m[9], where
// AddTranslationMatrix3D would add 1.
void PreTranslateMatrix3D(Matrix3D* m, double x, double y, double z)
{
    float* r = m->m;
    for (int col = 0; col < 3; ++col)
        r[9 + col] = F(r[9 + col] + x * r[col] + y * r[3 + col] + z * r[6 + col]);
}

// Scales the columns, translation included, because the scaling follows the whole transform.
void PostScaleMatrix3D(Matrix3D* m, double sx, double sy, double sz)
{
    for (int row = 0; row < 4; ++row) {
        m->m[row * 3] = F(m->m[row * 3] * sx);
        m->m[row * 3 + 1] = F(m->m[row * 3 + 1] * sy);
        m->m[row * 3 + 2] = F(m->m[row * 3 + 2] * sz);
    }
}

// Scales the three linear rows and leaves the translation alone, because the point is scaled
// before it is moved.
void PreScaleMatrix3D(Matrix3D* m, double sx, double sy, double sz)
{
    const double s[3] = {sx, sy, sz};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) m->m[row * 3 + col] = F(m->m[row * 3 + col] * s[row]);
}

void PostRotZMatrix3D(Matrix3D* m, double angle)
{
    double c = std::cos(angle), s = std::sin(angle);
    for (int row = 0; row < 4; ++row) {
        // Both values are read first, as the first store overwrites x while the second still needs
        // it.
        double x = m->m[row * 3], y = m->m[row * 3 + 1];
        m->m[row * 3] = F(x * c - y * s);
        m->m[row * 3 + 1] = F(x * s + y * c);
    }
}

// Mixes the first two rows only; a turn before the matrix does not touch the translation.
void PreRotZMatrix3D(Matrix3D* m, double angle)
{
    double c = std::cos(angle), s = std::sin(angle);
    for (int col = 0; col < 3; ++col) {
        double r0 = m->m[col], r1 = m->m[3 + col];
        m->m[col] = F(c * r0 + s * r1);
        m->m[3 + col] = F(-s * r0 + c * r1);
    }
}

double DetMatrix3D(const Matrix3D* matrix)
{
    const float* m = matrix->m;
    return m[0] * (double(m[4]) * m[8] - double(m[7]) * m[5]) -
           m[1] * (double(m[3]) * m[8] - double(m[6]) * m[5]) +
           m[2] * (double(m[3]) * m[7] - double(m[6]) * m[4]);
}

Matrix3D* InvertMatrix3D(const Matrix3D* matrix)
{
    Matrix3D* inv = NewMatrix3D();
    double d = DetMatrix3D(matrix);
    // The limit is absolute: a uniform scale of 0.001 has the determinant 1e-9 and passes, while
    // 0.0001 has 1e-12 and counts as singular. The matrix returned then is still the identity.
    if (std::fabs(d) < 1e-10) {
        ZR_ERROR("ERROR", "Can't invert matrix with determinant zero!");
        return inv;
    }
    const float* m = matrix->m;
    auto at = [m](int row, int col) { return double(m[row * 3 + col]); };
    // The adjugate: the transposed cofactors.
    double r[9];
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            // For row 0 and column 1 the indices are 2, 0 and 1, 2, giving at(2,1) * at(0,2) -
            // at(2,2) * at(0,1), which is already the negated minor.
            int r0 = (col + 1) % 3, r1 = (col + 2) % 3;
            int c0 = (row + 1) % 3, c1 = (row + 2) % 3;
            // Cyclic indices carry the cofactor's sign.
            r[row * 3 + col] = (at(r0, c0) * at(r1, c1) - at(r0, c1) * at(r1, c0)) / d;
        }
    for (int i = 0; i < 9; ++i) inv->m[i] = F(r[i]);
    // The old translation goes through the inverted linear part and is negated: scale 2 with shift
    // 6 gives -3.
    for (int col = 0; col < 3; ++col)
        inv->m[9 + col] = F(-(m[9] * r[col] + m[10] * r[3 + col] + double(m[11]) * r[6 + col]));
    return inv;
}

int32_t EqualMatrix3D(const Matrix3D* a, const Matrix3D* b)
{
    // The negated comparison makes a NaN element count as unequal.
    for (int i = 0; i < 12; ++i)
        if (!(std::fabs(double(a->m[i]) - b->m[i]) < 0.00001)) return 0;
    return 1;
}

void PrintMatrix3D(const Matrix3D* matrix)
{
    const float* m = matrix->m;
    for (int row = 0; row < 3; ++row)
        zprintf("  %g %g %g 0\n", m[row * 3], m[row * 3 + 1], m[row * 3 + 2]);
    zprintf("  %g %g %g 1\n", m[9], m[10], m[11]);
}

Point3f* NewPoint3f(double x, double y, double z)
{
    auto* p = static_cast<Point3f*>(std::malloc(sizeof(Point3f)));
    *p = Point3f {F(x), F(y), F(z)};
    return p;
}

Point3f* CopyPoint3f(const Point3f* p) { return NewPoint3f(p->x, p->y, p->z); }

void FreePoint3f(Point3f* p) { std::free(p); }

// Leaves out the translation, which suits directions. The coordinates are read before out is
// written, so out may be p.
void RotatePoint3f(Point3f* out, const Point3f* p, const Matrix3D* matrix)
{
    const float* m = matrix->m;
    double x = p->x, y = p->y, z = p->z;
    *out = Point3f {F(x * m[0] + y * m[3] + z * m[6]), F(x * m[1] + y * m[4] + z * m[7]),
                    F(x * m[2] + y * m[5] + z * m[8])};
}

void TransformPoint3f(Point3f* out, const Point3f* p, const Matrix3D* matrix)
{
    const float* m = matrix->m;
    double x = p->x, y = p->y, z = p->z;
    *out = Point3f {F(x * m[0] + y * m[3] + z * m[6] + m[9]),
                    F(x * m[1] + y * m[4] + z * m[7] + m[10]),
                    F(x * m[2] + y * m[5] + z * m[8] + m[11])};
}

double AngleBetween3D(const Point3f* u, const Point3f* v, int32_t* undefined)
{
    double lu = std::sqrt(double(u->x) * u->x + double(u->y) * u->y + double(u->z) * u->z);
    double lv = std::sqrt(double(v->x) * v->x + double(v->y) * v->y + double(v->z) * v->z);
    double cosine = 0;
    // A vector shorter than 1e-10 leaves the cosine at 0, so the answer is a right angle. NaN
    // lengths pass this test and reach the NaN check below.
    if (!(lu < 1e-10 || lv < 1e-10))
        cosine = (double(u->x) * v->x + double(u->y) * v->y + double(u->z) * v->z) / lu / lv;
    // Rounding can push the quotient just past 1, where acos would give NaN.
    if (cosine > 1) cosine = 1;
    if (cosine < -1) cosine = -1;
    if (std::isnan(cosine)) {
        if (undefined) *undefined = 1;
        return 0;
    }
    if (undefined) *undefined = 0;
    return std::acos(cosine);
}

// Measures the change of direction at b, not the inner angle: three points in a straight line give
// 0, and going back to a gives pi.
double AngleAtVertex3D(const Point3f* a, const Point3f* b, const Point3f* c, int32_t* undefined)
{
    Point3f ab {a->x - b->x, a->y - b->y, a->z - b->z};
    Point3f bc {b->x - c->x, b->y - c->y, b->z - c->z};
    return AngleBetween3D(&ab, &bc, undefined);
}
