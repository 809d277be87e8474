// The single-precision matrices and angles against values computed here in double precision.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>

#include "kernel/t3d/matrix3D.h"
#include "tests/support/report_capture.h"

namespace {

constexpr double kPi = 3.141592653589793;

// The reference: a 4 x 4 double matrix for row vectors (p' = p M), last column (0, 0, 0, 1).
using M4 = std::array<std::array<double, 4>, 4>;

// The braces zero the array, so only the diagonal has to be written.
M4 Identity()
{
    M4 m {};
    for (int i = 0; i < 4; ++i) m[i][i] = 1;
    return m;
}

// With row vectors the left factor acts first: Mul(a, b) maps a point through a, then through b.
// Mul(Translation(1, 0, 0), RotZ(kPi / 2)) takes the origin to (1, 0, 0) and then to (0, 1, 0).
M4 Mul(const M4& a, const M4& b)
{
    M4 r {};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            for (int k = 0; k < 4; ++k) r[i][j] += a[i][k] * b[k][j];
    return r;
}

// The kernel's matrix is read as four rows of three floats, with the translation in m[9] to m[11];
// row 3, column 1 is m[10]. The fourth column is not stored there and stays as Identity made it.
M4 FromMatrix3D(const Matrix3D* m)
{
    M4 r = Identity();
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 3; ++col) r[row][col] = m->m[row * 3 + col];
    return r;
}

// Gauss-Jordan with pivoting: independent of the adjugate the kernel uses.
M4 Inverse(M4 a)
{
    M4 inv = Identity();
    // After pass c, columns 0 to c of a are those of the identity, and inv has gone through the
    // same row operations. The input must be invertible, since there is no test for a zero pivot.
    for (int c = 0; c < 4; ++c) {
        // Only rows from c down are candidates: the rows above already hold finished pivots.
        // Taking the largest entry avoids dividing by zero or by a tiny number where a better row
        // exists.
        int p = c;
        for (int r = c + 1; r < 4; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[p][c])) p = r;
        std::swap(a[c], a[p]);
        std::swap(inv[c], inv[p]);
        // Copied before the loop, because a[c][c] itself becomes 1 at j == c and the later columns
        // would then stay undivided.
        double d = a[c][c];
        for (int j = 0; j < 4; ++j) {
            a[c][j] /= d;
            inv[c][j] /= d;
        }
        for (int r = 0; r < 4; ++r) {
            if (r == c) continue;
            // Copied for the same reason as the pivot: a[r][c] becomes zero during the loop while
            // the factor is still needed.
            double f = a[r][c];
            for (int j = 0; j < 4; ++j) {
                a[r][j] -= f * a[c][j];
                inv[r][j] -= f * inv[c][j];
            }
        }
    }
    return inv;
}

M4 Translation(double x, double y, double z)
{
    M4 m = Identity();
    m[3][0] = x;
    m[3][1] = y;
    m[3][2] = z;
    return m;
}

M4 Scale(double x, double y, double z)
{
    M4 m = Identity();
    m[0][0] = x;
    m[1][1] = y;
    m[2][2] = z;
    return m;
}

// Right-handed turn about z for row vectors: (1, 0) goes to (cos, sin).
M4 RotZ(double a)
{
    M4 m = Identity();
    m[0][0] = std::cos(a);
    m[0][1] = std::sin(a);
    m[1][0] = -std::sin(a);
    m[1][1] = std::cos(a);
    return m;
}

// Compares the twelve stored entries. A mismatch does not stop the loop, so one run shows which
// entries are off, labelled with what.
void ExpectNear(const M4& want, const Matrix3D* got, double tolerance, const char* what)
{
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 3; ++col)
            EXPECT_NEAR(want[row][col], got->m[row * 3 + col], tolerance)
                << what << " row " << row << " col " << col;
}

class Matrix3DTest : public ReportCapture {
protected:
    Matrix3DTest() : ReportCapture("t3d-matrix") { }
};

// The translation acts first and carries the origin to (1, 0, 0); the quarter turn then gives z' =
// -x sin = -1. With the factors swapped the turn would leave the origin in place and the result
// would be (1, 0, 0).
TEST_F(Matrix3DTest, TranslationThenRotationMapsOriginBelowTheAxis)
{
    Matrix3D* t = TranslationMatrix3D(1, 0, 0);
    Matrix3D* r = RotYMatrix3D(kPi / 2);
    Matrix3D* p = MultMatrix3D(t, r);
    Point3f origin {0, 0, 0}, out {};
    TransformPoint3f(&out, &origin, p);
    EXPECT_NEAR(0, out.x, 1e-6);
    EXPECT_NEAR(0, out.y, 1e-6);
    EXPECT_NEAR(-1, out.z, 1e-6);
    FreeMatrix3D(t);
    FreeMatrix3D(r);
    FreeMatrix3D(p);
}

// Multiplying a matrix by its inverse must give what NewMatrix3D starts as, the identity. The
// empty report list also shows that inverting a regular matrix raises no message.
TEST_F(Matrix3DTest, RotationAndTranslationInvertToTheIdentity)
{
    Matrix3D* r = RotYMatrix3D(0.7);
    Matrix3D* t = TranslationMatrix3D(3, -2, 5);
    Matrix3D* m = MultMatrix3D(r, t);
    Matrix3D* inv = InvertMatrix3D(m);
    Matrix3D* product = MultMatrix3D(m, inv);
    Matrix3D* id = NewMatrix3D();
    EXPECT_EQ(1, EqualMatrix3D(product, id));
    EXPECT_TRUE(Reports().empty());
    for (Matrix3D* x : {r, t, m, inv, product, id}) FreeMatrix3D(x);
}

// The in-place changes, each against the product it stands for.
TEST_F(Matrix3DTest, InPlaceChangesAreTheirProducts)
{
    // Unequal scales, a turn and a translation together keep the pre and post forms apart. Adding
    // (1, 2, 3) afterwards makes the x translation 4 + 1 = 5, while translating first sends (1, 2,
    // 3) through base and gives 2 cos 0.3 - 6 sin 0.3 + 4, about 4.14.
    const M4 base = Mul(Mul(Scale(2, 3, 0.5), RotZ(0.3)), Translation(4, -1, 2));
    struct Case {
        const char* name;
        // Lambdas without captures convert to this plain function pointer. The arguments therefore
        // stand twice, in the lambda and in want, and must be changed together.
        void (*change)(Matrix3D*);
        M4 want;
    } cases[] = {
        {"AddTranslation", [](Matrix3D* m) { AddTranslationMatrix3D(m, 1, 2, 3); },
         Mul(base, Translation(1, 2, 3))},
        {"PreTranslate", [](Matrix3D* m) { PreTranslateMatrix3D(m, 1, 2, 3); },
         Mul(Translation(1, 2, 3), base)},
        {"PostScale", [](Matrix3D* m) { PostScaleMatrix3D(m, 2, -1, 4); },
         Mul(base, Scale(2, -1, 4))},
        {"PreScale", [](Matrix3D* m) { PreScaleMatrix3D(m, 2, -1, 4); },
         Mul(Scale(2, -1, 4), base)},
        {"PostRotZ", [](Matrix3D* m) { PostRotZMatrix3D(m, 1.1); }, Mul(base, RotZ(1.1))},
        {"PreRotZ", [](Matrix3D* m) { PreRotZMatrix3D(m, 1.1); }, Mul(RotZ(1.1), base)},
    };
    for (const Case& c : cases) {
        Matrix3D m;
        // The kernel starts from base rounded to float while want comes from the unrounded
        // doubles; the tolerance of 1e-5 covers that difference too.
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 3; ++col) m.m[row * 3 + col] = float(base[row][col]);
        c.change(&m);
        ExpectNear(c.want, &m, 1e-5, c.name);
    }
    // Pre-scaling keeps the translation row; post-scaling scales it.
    Matrix3D* a = TranslationMatrix3D(1, 2, 3);
    PreScaleMatrix3D(a, 5, 5, 5);
    // m[10] is the y of the translation row. Both 2 and 2 * 5 = 10 are exact in float, so they can
    // be compared without a tolerance.
    EXPECT_EQ(2.0f, a->m[10]);
    PostScaleMatrix3D(a, 5, 5, 5);
    EXPECT_EQ(10.0f, a->m[10]);
    FreeMatrix3D(a);
}

TEST_F(Matrix3DTest, DeterminantAndProductsFollowTheDoubleComputation)
{
    // A fixed seed makes the sequence repeatable, so a failing case comes up again on the next
    // run.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> value(-2, 2);
    for (int n = 0; n < 50; ++n) {
        Matrix3D a, b;
        for (float& x : a.m) x = float(value(random));
        for (float& x : b.m) x = float(value(random));
        M4 ra = FromMatrix3D(&a), rb = FromMatrix3D(&b);
        // Expansion along the first row of the upper 3 x 3 block; the translation row has no part
        // in the determinant. The entries were read back from the floats, so both sides start from
        // the same numbers, and the tolerance of 1e-9 is finer than single-precision arithmetic
        // would normally reach for entries up to 2.
        double det = ra[0][0] * (ra[1][1] * ra[2][2] - ra[1][2] * ra[2][1]) -
                     ra[0][1] * (ra[1][0] * ra[2][2] - ra[1][2] * ra[2][0]) +
                     ra[0][2] * (ra[1][0] * ra[2][1] - ra[1][1] * ra[2][0]);
        EXPECT_NEAR(det, DetMatrix3D(&a), 1e-9);
        Matrix3D* p = MultMatrix3D(&a, &b);
        ExpectNear(Mul(ra, rb), p, 1e-5, "product");
        FreeMatrix3D(p);
    }
}

// Random affine maps of every scale invert to within the single floats' precision of the
// double-precision inverse, and map their image back to the point.
TEST_F(Matrix3DTest, RandomAffineInversesAtSmallAndLargeScales)
{
    std::mt19937 random(42);
    std::uniform_real_distribution<double> unit(-1, 1);
    for (double scale : {1e-3, 1.0, 1e4}) {
        for (int n = 0; n < 100; ++n) {
            Matrix3D m;
            // Entries 0 to 8 are the linear part; 9 to 11 are the translation, drawn from a range
            // a hundred times wider.
            for (int i = 0; i < 9; ++i) m.m[i] = float(scale * unit(random));
            for (int i = 9; i < 12; ++i) m.m[i] = float(100 * scale * unit(random));
            // Keep the map well conditioned: a dominant diagonal.
            for (int i = 0; i < 3; ++i) m.m[i * 4] = float(m.m[i * 4] + 3 * scale);
            // In the three-column layout the diagonal is m[0], m[4] and m[8]. Each now lies
            // between about 2 and 4 times scale, while the other two entries of its row add up to
            // at most about 2 times scale, so Inverse finds usable pivots.
            M4 ref = Inverse(FromMatrix3D(&m));
            Matrix3D* inv = InvertMatrix3D(&m);
            for (int row = 0; row < 4; ++row)
                for (int col = 0; col < 3; ++col) {
                    // The linear part of the inverse grows as 1 / scale, so its tolerance is 1e-2
                    // at scale 1e-3 and 1e-9 at 1e4. The inverse's translation is of the order of
                    // 100 * scale / scale = 100 at any scale.
                    double want = ref[row][col];
                    // Relative to the size of the entries of the inverse's row.
                    double size = row < 3 ? 1 / scale : 100;
                    EXPECT_NEAR(want, inv->m[row * 3 + col], 1e-5 * size)
                        << "scale " << scale << " row " << row << " col " << col;
                }
            // The way back cancels a translation that is large beside the point, which costs
            // digits; hence the wider tolerance of 1e-3 here.
            Point3f p {float(unit(random)), float(unit(random)), float(unit(random))};
            Point3f image {}, back {};
            TransformPoint3f(&image, &p, &m);
            TransformPoint3f(&back, &image, inv);
            EXPECT_NEAR(p.x, back.x, 1e-3);
            EXPECT_NEAR(p.y, back.y, 1e-3);
            EXPECT_NEAR(p.z, back.z, 1e-3);
            FreeMatrix3D(inv);
        }
    }
    // At scale 1e-3 the determinant is of the order of (3e-3)^3 = 2.7e-8, and even that must not
    // be reported as zero.
    EXPECT_TRUE(Reports().empty());
}

// A zero z scale makes the determinant exactly zero. The inversion is tried twice, and both calls
// must answer a matrix that the caller frees; its contents are left open. The report must hold the
// message and the path of the module.
TEST_F(Matrix3DTest, SingularMatrixIsReportedAndAnswersAMatrix)
{
    Matrix3D* flat = ScaleMatrix3D(1, 1, 0);
    for (int i = 0; i < 2; ++i) {
        Matrix3D* inv = InvertMatrix3D(flat);
        ASSERT_NE(nullptr, inv);
        FreeMatrix3D(inv);
    }
    EXPECT_TRUE(Reported("Can't invert matrix with determinant zero!"));
    EXPECT_TRUE(Reported("kernel/t3d/matrix3D"));
    FreeMatrix3D(flat);
}

// A zero-length vector counts as perpendicular, kPi / 2, and as defined; a NaN coordinate gives
// angle 0 with undefined set to 1.
TEST_F(Matrix3DTest, AnglesBetweenVectorsAndAtVertices)
{
    const double nan = std::nan("");
    struct Case {
        Point3f u, v;
        double angle;
        int32_t undefined;
    } cases[] = {
        {{1, 0, 0}, {0, 0, 0}, kPi / 2, 0},
        {{1, 0, 0}, {-2, 0, 0}, kPi, 0},
        {{1, 0, 0}, {3, 0, 0}, 0, 0},
        {{1, 0, 0}, {1, 1, 0}, kPi / 4, 0},
        {{0, 0, 1}, {1, 1, 1}, std::acos(1 / std::sqrt(3.0)), 0},
        {{float(nan), 0, 0}, {1, 0, 0}, 0, 1},
    };
    for (const Case& c : cases) {
        // Starting from -1 shows that the function writes the flag in the defined case as well,
        // not just when it sets 1.
        int32_t undefined = -1;
        EXPECT_NEAR(c.angle, AngleBetween3D(&c.u, &c.v, &undefined), 1e-6);
        EXPECT_EQ(c.undefined, undefined);
    }
    // The angle at b is the turn from the edge a-b to the edge b-c: going straight on through (0,
    // 0, 0), (1, 0, 0), (2, 0, 0) gives 0, not kPi. Turning off to (1, 1, 0) gives kPi / 2.
    Point3f a {0, 0, 0}, b {1, 0, 0}, c {2, 0, 0}, d {1, 1, 0};
    int32_t undefined = -1;
    EXPECT_NEAR(0, AngleAtVertex3D(&a, &b, &c, &undefined), 1e-6);
    EXPECT_EQ(0, undefined);
    EXPECT_NEAR(kPi / 2, AngleAtVertex3D(&a, &b, &d, &undefined), 1e-6);
}

// The translation is added after the turn and so is not turned itself: (1, 2, 3) goes to (3, 2,
// -1) and then to (13, 22, 29).
TEST_F(Matrix3DTest, PointsMapWithAndWithoutTheTranslation)
{
    Matrix3D* m = RotYMatrix3D(kPi / 2);
    AddTranslationMatrix3D(m, 10, 20, 30);
    Point3f p {1, 2, 3}, out {};
    TransformPoint3f(&out, &p, m);
    // x' = x cos + z sin, z' = -x sin + z cos.
    EXPECT_NEAR(3 + 10, out.x, 1e-5);
    EXPECT_NEAR(2 + 20, out.y, 1e-5);
    EXPECT_NEAR(-1 + 30, out.z, 1e-5);
    // The same matrix without its translation row, as is needed for directions.
    RotatePoint3f(&out, &p, m);
    EXPECT_NEAR(3, out.x, 1e-5);
    EXPECT_NEAR(-1, out.z, 1e-5);
    Point3f* copy = CopyPoint3f(&p);
    EXPECT_EQ(2.0f, copy->y);
    FreePoint3f(copy);
    FreeMatrix3D(m);
}

}  // namespace
