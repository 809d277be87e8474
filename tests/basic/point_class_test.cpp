// The point classes CPoint2D and CPoint3D, the transform CMatrix4x3 and the box CBoundBox3D.

#include <cstring>
#include <string>

#include "kernel/basic/iobuf.h"
#include "kernel/basic/point2d.h"
#include "kernel/basic/point3d.h"
#include "tests/basic/geom_fixture.h"
#include "tests/support/temp_dir.h"

// Checks the point classes, the transform and the box against results that can be worked out by
// hand. Points act as row vectors, so `p * m` applies a transform and `a * b` applies a first. The
// classes' == allows a small tolerance; where exact values matter, the tests compare fields or use
// EXPECT_EQ. Tests of failing input use fixtures whose Reports() collects error reports, and clear
// it between calls so that a count belongs to one call. The macro copies its argument once, so an
// expression passed in is evaluated a single time, and a tolerance of 0 demands exact equality.
#define EXPECT_P3(got, wx, wy, wz, tol) \
    do {                                \
        CPoint3D g_ = (got);            \
        EXPECT_NEAR(g_.x, (wx), (tol)); \
        EXPECT_NEAR(g_.y, (wy), (tol)); \
        EXPECT_NEAR(g_.z, (wz), (tol)); \
    } while (0)

TEST(CPoint2D, EqualityAndArithmetic)
{
    // The tolerance lies between 5e-11 and 2e-10, so the later == checks in this test accept
    // rounding errors below it.
    EXPECT_TRUE(CPoint2D(1, 2) == CPoint2D(1 + 5e-11, 2));
    EXPECT_TRUE(CPoint2D(1, 2) != CPoint2D(1 + 2e-10, 2));
    CPoint2D a(1, 2), b(3, 5);
    EXPECT_TRUE(a + b == CPoint2D(4, 7));
    EXPECT_TRUE(b - a == CPoint2D(2, 3));
    EXPECT_TRUE(-a == CPoint2D(-1, -2));
    EXPECT_TRUE(a * 3 == CPoint2D(3, 6));
    a += b;
    EXPECT_TRUE(a == CPoint2D(4, 7));
    a -= b;
    EXPECT_TRUE(a == CPoint2D(1, 2));
    PointValue v = a.ToPointValue();
    EXPECT_TRUE(v.x == 1 && v.y == 2);
}

TEST(CPoint2D, AnglesAndMoves)
{
    CPoint2D o;
    EXPECT_EQ(o.Angle(CPoint2D(1, 0)), 0.0);
    EXPECT_DOUBLE_EQ(o.Angle(CPoint2D(0, 1)), kHalfPi);
    // Angles run counterclockwise from 0 up to a full turn, so straight down is 3 * kHalfPi and
    // not a negative angle. A point seen from itself has no direction and gives 0.
    EXPECT_DOUBLE_EQ(o.Angle(CPoint2D(0, -1)), 3 * kHalfPi);
    EXPECT_EQ(o.Angle(o), 0.0);
    EXPECT_DOUBLE_EQ(CPoint2D(0, 0).Distance(CPoint2D(3, 4)), 5);
    CPoint2D r(2, 1);
    // The offset (1, 0) turns into (-1, 0), which puts the point at (0, 1). The sine of pi is not
    // exactly 0 in doubles, hence the tolerance.
    r.Rotate(CPoint2D(1, 1), kPi);
    EXPECT_NEAR(r.x, 0, 1e-15);
    EXPECT_NEAR(r.y, 1, 1e-15);
    CPoint2D c(1, 1);
    c.Rotate(CPoint2D(1, 1), 1.3);
    EXPECT_TRUE(c == CPoint2D(1, 1));
    CPoint2D s(2, 2);
    // The offset from the centre, (1, 1), is multiplied to (2, 3) and added back to (1, 1).
    s.Scale(CPoint2D(1, 1), CPoint2D(2, 3));
    EXPECT_TRUE(s == CPoint2D(3, 4));
    CPoint2D m(1, 1);
    // PolarPoint returns a new point and leaves m alone, while Move below changes m itself.
    CPoint2D p = m.PolarPoint(kHalfPi, 2);
    EXPECT_TRUE(m == CPoint2D(1, 1));
    EXPECT_TRUE(p == CPoint2D(1, 3));
    m.Move(kPi, 2);
    EXPECT_TRUE(m == CPoint2D(-1, 1));
}

// Gives the suite its own name; report collection comes from ReportTest.
class PointText : public ReportTest { };

TEST_F(PointText, ToStringCutsAndReports)
{
    char buf[64];
    EXPECT_STREQ(CPoint2D(1.5, -2).ToString(buf, sizeof buf), "x 1.5, y -2");
    EXPECT_STREQ(CPoint3D(1, 2, 3.25).ToString(buf, sizeof buf), "x 1, y 2, z 3.25");
    EXPECT_TRUE(Reports().empty());
    // Filling the buffer keeps text from the previous call from passing as the new result. "x 1, y
    // 2" has 8 characters, so size 9 is the smallest that holds it with its terminator.
    std::memset(buf, '#', sizeof buf);
    EXPECT_EQ(CPoint2D(1, 2).ToString(buf, 9), buf);  // exactly 8 characters fit
    EXPECT_STREQ(buf, "x 1, y 2");
    EXPECT_TRUE(Reports().empty());
    std::memset(buf, '#', sizeof buf);
    // Size 8 leaves room for 7 characters and the terminator, so the digit of y is lost and one
    // report is made.
    CPoint2D(1, 2).ToString(buf, 8);
    EXPECT_STREQ(buf, "x 1, y ");
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_NE(Reports()[0].find("mSafeSPrintf: buffer overwrite, size 8 written 'x 1, y '"),
              std::string::npos);
    EXPECT_NE(Reports()[0].find("kernel/basic/cpoint2d"), std::string::npos);
    // The line number is part of the expected report text and must agree with what ToString
    // reports.
    EXPECT_NE(Reports()[0].find("Line: 286"), std::string::npos);
    Reports().clear();
    CPoint3D(1, 2, 3).ToString(buf, 10);
    EXPECT_STREQ(buf, "x 1, y 2,");
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_NE(Reports()[0].find("kernel/basic/cpoint3d"), std::string::npos);
    EXPECT_NE(Reports()[0].find("Line: 298"), std::string::npos);
}

// Stream mode writes each double most significant byte first; reading gives the values back.
TEST(PointBinary, RoundTripInStreamMode)
{
    TempDir folder("geometry");
    std::string path = (folder.path() / "points.bin").string();
    // Set before the file is opened; the byte order checked below depends on this mode.
    SetBinFileMode(1);
    ASSERT_EQ(BinOpen(path.c_str(), "wb"), 1);
    CPoint2D(1, 2).BinWrite();
    CPoint3D(-0.5, 3, 1e-3).BinWrite();
    // BinWrite takes no file argument and uses the file opened by BinOpen. It has to be closed
    // before ReadBytes looks at the contents.
    BinClose();
    std::string bytes = ReadBytes(path);
    // Two and three doubles of 8 bytes make 40, which leaves no room for type marks or lengths: a
    // reader must ask for the points in the order they were written.
    ASSERT_EQ(bytes.size(), 40u);
    // The explicit length is needed because the literal contains zero bytes; without it the string
    // would end after two bytes.
    EXPECT_EQ(bytes.substr(0, 16), std::string("\x3F\xF0\0\0\0\0\0\0\x40\0\0\0\0\0\0\0", 16));
    ASSERT_EQ(BinOpen(path.c_str(), "rb"), 1);
    CPoint2D p;
    CPoint3D q;
    p.BinRead();
    q.BinRead();
    BinClose();
    EXPECT_TRUE(p.x == 1 && p.y == 2);
    EXPECT_TRUE(q.x == -0.5 && q.y == 3 && q.z == 1e-3);
}

TEST(CPoint3D, ValueOperations)
{
    CPoint3D a(1, 2, 3), b(4, 5, 6);
    EXPECT_TRUE(a + b == CPoint3D(5, 7, 9));
    EXPECT_TRUE(b - a == CPoint3D(3, 3, 3));
    EXPECT_TRUE(-a == CPoint3D(-1, -2, -3));
    EXPECT_TRUE(a * 2 == CPoint3D(2, 4, 6));
    // (2*6 - 3*5, 3*4 - 1*6, 1*5 - 2*4) = (-3, 6, -3).
    EXPECT_TRUE(a.Cross(b) == CPoint3D(-3, 6, -3));
    EXPECT_DOUBLE_EQ(CPoint3D(3, 0, 4).Length(), 5);
    EXPECT_DOUBLE_EQ(a.Distance(CPoint3D(1, 5, 7)), 5);
    EXPECT_TRUE(CPoint3D(CPoint2D(1, 2)) == CPoint3D(1, 2, 0));
    EXPECT_TRUE(a.ToPoint2D() == CPoint2D(1, 2));
    Point3Value v = a.ToPoint3Value();
    EXPECT_TRUE(v.x == 1 && v.y == 2 && v.z == 3);
    EXPECT_TRUE(CPoint3D(1, 2, 3) == CPoint3D(1, 2, 3 + 5e-11));
    EXPECT_TRUE(CPoint3D(1, 2, 3) != CPoint3D(1, 2, 3 + 2e-10));
    CPoint3D n(3, 0, 4);
    n.Normalize();
    EXPECT_P3(n, 0.6, 0, 0.8, 1e-15);
}

TEST(CPoint3D, OrderWithTies)
{
    EXPECT_TRUE(CPoint3D(1, 2, 3) < CPoint3D(1 + 5e-11, 2, 4));  // x ties, z decides
    EXPECT_FALSE(CPoint3D(1, 2, 3) < CPoint3D(1, 2, 3));
    // A z difference within the tolerance is a tie too, so neither point comes first, in agreement
    // with ==.
    EXPECT_FALSE(CPoint3D(1, 2, 3) < CPoint3D(1, 2, 3 + 5e-11));
    EXPECT_TRUE(CPoint3D(0, 9, 9) < CPoint3D(1, 0, 0));
    EXPECT_FALSE(CPoint3D(1, 0, 0) < CPoint3D(0, 9, 9));
    EXPECT_TRUE(CPoint3D(1, 1, 9) < CPoint3D(1, 2, 0));
}

class ZeroVector : public ReportTest { };

TEST_F(ZeroVector, NormalizeLeavesItAndReportsInDeveloperModeOnly)
{
    // A length of 1e-11 counts as zero: the vector keeps its exact value instead of being blown up
    // to length 1.
    CPoint3D tiny(0, 0, 1e-11);
    tiny.Normalize();
    EXPECT_EQ(tiny.z, 1e-11);
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_NE(Reports()[0].find(
                  "CPoint3D::Normalize - fatal error, can't normalize zero magnitude vector"),
              std::string::npos);
    EXPECT_NE(Reports()[0].find("Line: 252"), std::string::npos);
    // The same call in user mode must stay silent; the earlier report is cleared so that it cannot
    // be counted here.
    UseUserMode();
    Reports().clear();
    tiny.Normalize();
    EXPECT_TRUE(Reports().empty());
}

TEST(CMatrix4x3, RotationsAndProducts)
{
    CPoint3D z(0, 0, 1), x(1, 0, 0);
    EXPECT_P3(CPoint3D(1, 0, 0) * CMatrix4x3(z, kHalfPi), 0, 1, 0, 1e-15);
    EXPECT_P3(CPoint3D(0, 1, 0) * CMatrix4x3(x, kHalfPi), 0, 0, 1, 1e-15);
    CMatrix4x3 a(CPoint3D(1, 1, 1), CPoint3D(1, 0, 0));  // a translation by (1, 0, 0)
    CMatrix4x3 b(z, kHalfPi);
    // a moves the origin to (1, 0, 0) and b turns that to (0, 1, 0). In the other order the turn
    // leaves the origin in place and only the move shows.
    EXPECT_P3(CPoint3D() * (a * b), 0, 1, 0, 1e-15);
    EXPECT_P3(CPoint3D() * (b * a), 1, 0, 0, 1e-15);
    CMatrix4x3 rows(CPoint3D(1, 2, 3), CPoint3D(4, 5, 6), CPoint3D(7, 8, 10), CPoint3D(1, 1, 1));
    EXPECT_P3(CPoint3D(1, 0, 0) * rows, 2, 3, 4, 0);  // the first row plus the translation
    // The column sums 12, 15 and 19 plus the translation (1, 1, 1).
    EXPECT_P3(CPoint3D(1, 1, 1) * rows, 13, 16, 20, 0);
    EXPECT_DOUBLE_EQ(rows.Determinant(), -3);
    // The numbers are stored row by row with the translation last, in m[9] to m[11].
    CMatrix4x3 tw(1, 2, 3, 4, 5, 6, 7, 8, 10, 1, 1, 1);
    for (int i = 0; i < 12; i++) EXPECT_EQ(tw.m[i], rows.m[i]);
    EXPECT_TRUE(CMatrix4x3().IsIdentity());
    EXPECT_FALSE(CMatrix4x3(CPoint3D(1, 1, 1), CPoint3D(0, 0, 1e-9)).IsIdentity());
    EXPECT_TRUE(CMatrix4x3(CPoint3D(1, 1, 1), CPoint3D(0, 0, 1e-11)).IsIdentity());
}

TEST(CMatrix4x3, InverseGivesIdentity)
{
    // No scale factor is zero, so an inverse exists; it is checked on both sides because matrix
    // products depend on order.
    CMatrix4x3 m(CPoint3D(0.6, 0, 0.8), 0.7, CPoint3D(2, -3, 0.5), CPoint3D(4, 5, -6));
    EXPECT_TRUE((m * m.Inverse()).IsIdentity());
    EXPECT_TRUE((m.Inverse() * m).IsIdentity());
    CPoint3D p(1.5, -2, 7);
    EXPECT_P3(p * m * m.Inverse(), 1.5, -2, 7, 1e-12);
}

class SingularMatrix : public ReportTest { };

TEST_F(SingularMatrix, InverseReturnsItselfAndReportsInDeveloperModeOnly)
{
    // A zero row makes the determinant 0. The result must then equal the input number for number.
    CMatrix4x3 zeroRow(0, 0, 0, 4, 5, 6, 7, 8, 9, 1, 2, 3);
    CMatrix4x3 inv = zeroRow.Inverse();
    for (int i = 0; i < 12; i++) EXPECT_EQ(inv.m[i], zeroRow.m[i]);
    zeroRow.Inverse();
    ASSERT_EQ(Reports().size(), 2u);  // every call while the site is not ignored
    EXPECT_NE(Reports()[0].find("ERROR: Singular matrix, there is no inverse!"), std::string::npos);
    EXPECT_NE(Reports()[0].find("kernel/basic/cmatrix4x3"), std::string::npos);
    EXPECT_NE(Reports()[0].find("Line: 316"), std::string::npos);
    UseUserMode();
    Reports().clear();
    inv = zeroRow.Inverse();
    EXPECT_EQ(inv.m[3], 4);
    EXPECT_TRUE(Reports().empty());
}

TEST(CMatrix4x3, ScaleVerticalAndZRotation)
{
    CMatrix4x3 m(CPoint3D(0, 0, 1), 0.3, CPoint3D(2, -3, 4), CPoint3D(9, 8, 7));
    // The sign of the y factor has to survive the rotation mixed into the same rows.
    EXPECT_P3(m.GetScale(), 2, -3, 4, 1e-12);
    EXPECT_TRUE(CMatrix4x3(CPoint3D(0, 0, 1), 1.1, CPoint3D(1, 2, 3)).KeepsZVertical());
    EXPECT_FALSE(CMatrix4x3(CPoint3D(1, 0, 0), 0.1).KeepsZVertical());
    EXPECT_NEAR(CMatrix4x3(CPoint3D(0, 0, 1), 3 * kHalfPi).GetZRotation(), 3 * kHalfPi, 1e-12);
    EXPECT_NEAR(CMatrix4x3(CPoint3D(0, 0, 1), 0.4, CPoint3D(5, 5, 0)).GetZRotation(), 0.4, 1e-12);
    CMatrix4x3 s;
    s.SetDiagonal(CPoint3D(2, 3, 4));
    s.SetTranslation(CPoint3D(1, 1, 1));
    EXPECT_P3(CPoint3D(1, 1, 1) * s, 3, 4, 5, 0);
}

TEST(CBoundBox3D, GrowAndTests)
{
    CBoundBox3D empty;
    // The empty box is inverted, with min at the top and max at the bottom of the range, so the
    // first Extend replaces both without a special case.
    EXPECT_EQ(empty.min.x, HugeCoord);
    EXPECT_EQ(empty.max.z, -HugeCoord);
    EXPECT_TRUE(empty.IsEmpty());
    // An empty box becomes a zero rectangle instead of one with huge negative sizes.
    RectValue r = empty.ToRectValue();
    EXPECT_TRUE(r.x == 0 && r.y == 0 && r.width == 0 && r.height == 0);
    CBoundBox3D b;
    b.Extend(CPoint3D(1, 2, 3));
    EXPECT_TRUE(b.min == CPoint3D(1, 2, 3) && b.max == CPoint3D(1, 2, 3));
    b.Extend(CPoint3D(-1, 5, 4));
    EXPECT_TRUE(b.min == CPoint3D(-1, 2, 3) && b.max == CPoint3D(1, 5, 4));
    EXPECT_DOUBLE_EQ(b.SizeX(), 2);
    EXPECT_DOUBLE_EQ(b.SizeY(), 3);
    EXPECT_DOUBLE_EQ(b.SizeZ(), 1);
    BoxValue bv = b.ToBoxValue();
    EXPECT_PT(bv.min, -1, 2);
    EXPECT_PT(bv.max, 1, 5);
    RectValue rv = b.ToRectValue();
    EXPECT_TRUE(rv.x == -1 && rv.y == 2 && rv.width == 2 && rv.height == 3);
    CBoundBox3D flat;
    // A plane point counts as z = 0, and so does the two-number form below.
    flat.Extend(CPoint2D(1, 2));
    EXPECT_EQ(flat.min.z, 0);
    EXPECT_EQ(flat.max.z, 0);
    flat.Extend(3, -1);
    EXPECT_TRUE(flat.min == CPoint3D(1, -1, 0) && flat.max == CPoint3D(3, 2, 0));
    CBoundBox3D u(CPoint3D(0, 0, 0), CPoint3D(1, 1, 1));
    u.Union(CBoundBox3D(CPoint3D(-2, 0.5, 0.5), CPoint3D(0.5, 3, 0.5)));
    EXPECT_TRUE(u.min == CPoint3D(-2, 0, 0) && u.max == CPoint3D(1, 3, 1));
    // Corners given in falling order and without any height still make a box that is not empty.
    EXPECT_FALSE(CBoundBox3D(CPoint3D(0, 0, 1), CPoint3D(-1, -1, 1)).IsEmpty());
    CBoundBox3D one(CPoint3D(4, 4, 4));
    EXPECT_TRUE(one.min == one.max);
}

TEST(CBoundBox3D, SizeLimits)
{
    EXPECT_FALSE(CBoundBox3D(CPoint3D(0, 0, 0), CPoint3D(40000, 10, 0)).IsTooBig());
    EXPECT_TRUE(CBoundBox3D(CPoint3D(0, 0, 0), CPoint3D(40001, 10, 0)).IsTooBig());
    // The extent counts, not the coordinates: 20000 + 20001 = 40001 exceeds the limit, while
    // exactly 40000 is allowed.
    EXPECT_TRUE(CBoundBox3D(CPoint3D(0, -20001, 0), CPoint3D(0, 20000, 0)).IsTooBig());
    // IsTooBig ignores the height; IsOutOfRange looks at the coordinates themselves, z included.
    CBoundBox3D tall(CPoint3D(0, 0, 0), CPoint3D(10, 10, 50000));
    EXPECT_FALSE(tall.IsTooBig());
    EXPECT_TRUE(tall.IsOutOfRange());
    EXPECT_FALSE(CBoundBox3D(CPoint3D(-40000, 0, 0), CPoint3D(0, 40000, 0)).IsOutOfRange());
    EXPECT_TRUE(CBoundBox3D(CPoint3D(-40001, 0, 0), CPoint3D(0, 0, 0)).IsOutOfRange());
}
