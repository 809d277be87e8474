// Curves: construction, lengths, points at lengths, sub-curves, point tests, transforms, the text
// dump and the binary form.
#include "kernel/core/curve.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/basic/iobuf.h"
#include "kernel/basic/seq.h"
#include "kernel/core/graph/def.h"
#include "tests/core/graph/graph_fixture.h"

namespace {

// Owns the curves a test creates. Make and Keep record each pointer in made_, and TearDown deletes
// what is there. A curve returned by SubCurve, CopyCurve, BinLoadCurve or NewCurveFromGraph
// therefore has to pass through Keep, and must be recorded once, or it would be deleted twice.
class CurveTest : public GraphTest {
protected:
    void TearDown() override
    {
        // The curves go first, while whatever the base fixture set up is still in place.
        for (Curve* c : made_) DeleteCurve(c);
        GraphTest::TearDown();
    }
    // A new curve through the points, deleted with the test.
    Curve* Make(const std::vector<PointValue>& points, double arcRes = 0)
    {
        Curve* c = NewCurve(static_cast<int>(points.size()), arcRes);
        // Points go in one at a time, so the directions and running lengths checked below come
        // from AddCurvePoint, not from the test.
        for (PointValue p : points) AddCurvePoint(c, p.x, p.y);
        made_.push_back(c);
        return c;
    }
    Curve* Keep(Curve* c)
    {
        made_.push_back(c);
        return c;
    }
    std::vector<Curve*> made_;
};

// Reference values: polyline lengths summed here directly, directions from atan2.
double PolylineLength(const std::vector<PointValue>& p)
{
    // Stays 0 for fewer than two points, because the loop below then has no segment to add.
    double sum = 0;
    // Counting from 1 avoids size() - 1, which would wrap to a huge value for an empty list.
    for (size_t i = 1; i < p.size(); ++i)
        sum += std::hypot(p[i].x - p[i - 1].x, p[i].y - p[i - 1].y);
    return sum;
}

double Direction(PointValue a, PointValue b)
{
    // atan2 gives -pi to pi; negative angles are moved up a full turn to match the curve's
    // directions. Straight down is -pi/2 and becomes 3 pi/2.
    double d = std::atan2(b.y - a.y, b.x - a.x);
    return d < 0 ? d + kTwoPi : d;
}

TEST_F(CurveTest, ClosingPointGivesTheFirstPointTheClosingDirection)
{
    Curve* open = Make({{0, 0}, {1, 0}, {1, 1}});
    EXPECT_EQ(IsCurveClosed(open), 0);
    // An open curve has no segment leading into its first point, so the direction there is exactly
    // 0.
    EXPECT_EQ(GetCurvePoint(open, 0)->tan, 0);

    Curve* closed = Make({{0, 0}, {1, 0}, {1, 1}, {0, 0}});
    EXPECT_EQ(IsCurveClosed(closed), 1);
    EXPECT_NEAR(GetCurveLength(closed), 2 + std::sqrt(2.0), 1e-12);
    // The closing segment runs from (1, 1) to (0, 0): atan2(-1, -1) is -3 pi/4, and a full turn
    // more makes 5 pi/4.
    EXPECT_NEAR(GetCurvePoint(closed, 0)->tan, 5 * kPi / 4, 1e-12);
    // A point carries the direction and running length of the segment that ends at it: here (1, 0)
    // to (1, 1), straight up, after 1 + 1 units.
    EXPECT_NEAR(GetCurvePoint(closed, 2)->tan, kHalfPi, 1e-12);
    EXPECT_NEAR(GetCurvePoint(closed, 2)->cumLen, 2, 1e-12);
    // The tolerance of 0 demands the same value at both ends, not merely a close one.
    EXPECT_NEAR(GetCurveStartTangent(closed), GetCurveEndTangent(closed), 0);
}

TEST_F(CurveTest, LengthsAtTinyAndHugeScales)
{
    const std::vector<PointValue> zigzag {{0, 0}, {3, 4}, {3, -1}, {-2, 7}, {10, 7.5}};
    for (double k : {1e-6, 1.0, 1e6}) {
        std::vector<PointValue> p;
        for (PointValue q : zigzag) p.push_back({q.x * k, q.y * k});
        Curve* c = Make(p);
        // The tolerance grows with the length; a fixed one would pass anything at 1e-6 and be too
        // strict at 1e6.
        EXPECT_NEAR(GetCurveLength(c), PolylineLength(p), 1e-12 * PolylineLength(p)) << k;
        for (int i = 1; i < CurvePointCount(c); ++i) {
            // The end iterator is exclusive, so i + 1 takes points 0 to i, the part of the line
            // that cumLen at i covers.
            std::vector<PointValue> head(p.begin(), p.begin() + i + 1);
            // The whole zigzag is about 31.4 long at k = 1, so the factor 40 gives a relative
            // bound slightly wider than the one on the total.
            EXPECT_NEAR(GetCurvePoint(c, i)->cumLen, PolylineLength(head), 1e-12 * k * 40);
            EXPECT_NEAR(GetCurvePoint(c, i)->tan, Direction(p[i - 1], p[i]), 1e-12);
        }
    }
    EXPECT_EQ(GetCurveLength(Make({})), 0);
    EXPECT_EQ(GetCurveLength(Make({{2, 3}})), 0);
    EXPECT_NEAR(GetCurveLength(Make({{2, 3}, {5, 7}})), 5, 1e-12);
    Curve* empty = Make({});
    // With no points to return, both ends read as the origin and the end direction as 0.
    EXPECT_PT(GetCurveFirstPoint(empty), 0, 0);
    EXPECT_PT(GetCurveLastPoint(empty), 0, 0);
    EXPECT_EQ(GetCurveEndTangent(empty), 0);
}

TEST_F(CurveTest, PointsAtLengths)
{
    // The legs are 3 and 4 long. Length 5 is thus 2 up the second leg, at (3, 2), and length 3
    // falls on the vertex and counts to the segment that ends there. Length 9 is 2 past the end:
    // (3, 4) moved by 2 along direction 0 is (5, 4), reported with the first point.
    Curve* c = Make({{0, 0}, {3, 0}, {3, 4}});
    struct Case {
        double s;
        PointValue want;
        int toIndex;  // -1: no segment
    };
    const Case cases[] = {
        {-1, {0, 0}, -1}, {0, {0, 0}, -1}, {1.5, {1.5, 0}, 1}, {3, {3, 0}, 1},
        {5, {3, 2}, 2},   {7, {3, 4}, 2},  {9, {5, 4}, 0},  // beyond: on from the last, direction 0
    };
    for (const Case& k : cases) {
        CurvePoint* to = nullptr;
        PointValue got = GetCurvePointAtLength(c, k.s, &to);
        EXPECT_TRUE(NearPoint(got, k.want, 1e-12)) << k.s;
        // Comparing addresses checks that the call hands out the curve's own point, not a copy.
        EXPECT_EQ(to, k.toIndex < 0 ? nullptr : GetCurvePoint(c, k.toIndex)) << k.s;
    }
    // Beyond a closed square the point runs on along the closing direction (down).
    Curve* square = Make({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}});
    // The perimeter is 4, so 4.25 lies 0.25 past the end, below the origin. The null last argument
    // shows that the segment need not be asked for.
    EXPECT_TRUE(NearPoint(GetCurvePointAtLength(square, 4.25, nullptr), {0, -0.25}, 1e-12));
    EXPECT_TRUE(NearPoint(GetCurvePointAtLength(square, 2.5, nullptr), {0.5, 1}, 1e-12));
}

TEST_F(CurveTest, SubCurves)
{
    // The vertices lie at lengths 0, 4, 6 and 9. The last leg runs to the left, so lengths 7 and 8
    // give (3, 2) and (2, 2).
    Curve* c = Make({{0, 0}, {4, 0}, {4, 2}, {1, 2}}, 0.25);
    struct Case {
        double a, b;
        std::vector<PointValue> want;
    };
    const Case cases[] = {
        {1, 3, {{1, 0}, {3, 0}}},                  // inside one segment: the two cut points
        {2, 5, {{2, 0}, {4, 0}, {4, 1}}},          // across a vertex
        {0, 9, {{0, 0}, {4, 0}, {4, 2}, {1, 2}}},  // whole
        {4, 6, {{4, 0}, {4, 2}}},                  // from and to vertices exactly
        {-1e-11, 1, {{0, 0}, {1, 0}}},             // negative within tolerance
        {7, 8, {{3, 2}, {2, 2}}},
    };
    for (const Case& k : cases) {
        Curve* s = Keep(SubCurve(c, k.a, k.b));
        ASSERT_NE(s, nullptr);
        // Cutting exactly at a vertex must not leave that vertex in twice; the count would show
        // it. Stopping here also keeps the loop below within the points of s.
        ASSERT_EQ(CurvePointCount(s), static_cast<int>(k.want.size())) << k.a << " " << k.b;
        for (size_t i = 0; i < k.want.size(); ++i) {
            const CurvePoint* q = GetCurvePoint(s, int(i));
            EXPECT_TRUE(NearPoint({q->x, q->y}, k.want[i], 1e-12)) << k.a << " " << k.b << " " << i;
        }
        EXPECT_NEAR(GetCurveLength(s), PolylineLength(k.want), 1e-12);
        EXPECT_EQ(GetCurveArcRes(s), 0.25);
    }
    // Together with the -1e-11 case this brackets the tolerance: a start or end at -1e-9 is
    // already refused with null.
    EXPECT_EQ(SubCurve(c, -1e-9, 1), nullptr);
    EXPECT_EQ(SubCurve(c, 1, -1e-9), nullptr);
}

TEST_F(CurveTest, PointsOnTheCurve)
{
    Curve* c = Make({{0, 0}, {4, 0}, {4, 3}});
    struct Case {
        PointValue q;
        int on;
        double length;
    };
    const Case cases[] = {
        {{4, 0}, 1, 4},  // a vertex: its own length
        {{1, 0}, 1, 1}, {{4, 1.5}, 1, 5.5},
        {{0, 0}, 1, 0}, {{2, 0.3}, 0, 7},  // off the curve: the walk ends at the last length
        {{5, 0}, 0, 7},
    };
    for (const Case& k : cases) {
        // No case expects -1, so a call that fails to write the length is noticed even when the
        // point is off the curve.
        double length = -1;
        EXPECT_EQ(FindPointOnCurve(c, k.q, &length), k.on) << k.q.x << "," << k.q.y;
        EXPECT_NEAR(length, k.length, 1e-12) << k.q.x << "," << k.q.y;
    }
    // Zero-length segments hold no point.
    CurvePoint a {1, 1, 0, 0};
    EXPECT_EQ(IsPointOnSegment(&a, &a, PointValue {1, 1}), 0);
}

TEST_F(CurveTest, PointsInsideOutlines)
{
    // The same square at sides from 1e-5 to 1e5 would expose a fixed tolerance that swallows small
    // outlines or fails on large ones.
    for (double k : {1e-5, 1.0, 1e5}) {
        Curve* square = Make({{0, 0}, {k, 0}, {k, k}, {0, k}, {0, 0}});
        EXPECT_EQ(IsPointInsideCurve(square, {0.5 * k, 0.5 * k}), 1) << k;
        EXPECT_EQ(IsPointInsideCurve(square, {1.5 * k, 0.5 * k}), 0) << k;
        EXPECT_EQ(IsPointInsideCurve(square, {-0.5 * k, 0.5 * k}), 0) << k;
    }
    // An L-shaped outline: the notch is outside.
    Curve* ell = Make({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}, {0, 0}}, 0.01);
    EXPECT_EQ(IsPointInsideCurve(ell, {0.5, 1.5}), 1);
    EXPECT_EQ(IsPointInsideCurve(ell, {1.5, 0.5}), 1);
    // This point lies within the bounding box of the L, so a test of the bounds alone would get it
    // wrong.
    EXPECT_EQ(IsPointInsideCurve(ell, {1.5, 1.5}), 0);
    EXPECT_EQ(IsPointInsideCurve(Make({}), {0, 0}), 0);
}

TEST_F(CurveTest, Bounds)
{
    BoxValue empty = GetCurveBounds(Make({}));
    // An empty curve gives an inverted box, with a huge positive min and a huge negative max. Code
    // that takes a width from it must check for points first.
    EXPECT_EQ(empty.min.x, 1.7976931348623147e308);
    EXPECT_EQ(empty.max.y, -1.7976931348623147e308);
    BoxValue b = GetCurveBounds(Make({{1, -2}, {-3, 5}, {4, 0}}));
    // Each axis is handled on its own: the least x comes from the second point and the least y
    // from the first.
    EXPECT_PT(b.min, -3, -2);
    EXPECT_PT(b.max, 4, 5);
}

TEST_F(CurveTest, TransformsTurnDirectionsAndScaleLengths)
{
    const std::vector<PointValue> p {{0, 0}, {2, 0}, {2, 1}, {0, 1}, {0, 0}};
    struct Case {
        PointValue origin;
        double angle, scale;
    };
    const Case cases[] = {{{0, 0}, kHalfPi, 1}, {{5, -3}, 0.3, 2}, {{-1, 1}, kPi, 1e-3}};
    for (const Case& k : cases) {
        Curve* c = Make(p);
        TransformCurve(c, k.origin, k.angle, k.scale);
        for (size_t i = 0; i < p.size(); ++i) {
            // The expected point is scaled and turned about (0, 0) and then moved to the origin
            // given. With a quarter turn at scale 1, (2, 0) becomes (0, 2).
            double ca = std::cos(k.angle), sa = std::sin(k.angle);
            PointValue want {k.origin.x + k.scale * (p[i].x * ca - p[i].y * sa),
                             k.origin.y + k.scale * (p[i].x * sa + p[i].y * ca)};
            const CurvePoint* q = GetCurvePoint(c, int(i));
            EXPECT_TRUE(NearPoint({q->x, q->y}, want, 1e-12));
            // Every direction turned by the angle, the closing one at the first point too.
            double dir =
                std::fmod((i == 0 ? 3 * kHalfPi : Direction(p[i - 1], p[i])) + k.angle, kTwoPi);
            // remainder folds the difference into -pi to pi, so directions just above 0 and just
            // below a full turn count as equal.
            EXPECT_NEAR(std::remainder(q->tan - dir, kTwoPi), 0, 1e-12) << i;
        }
        EXPECT_NEAR(GetCurveLength(c), 6 * k.scale, 1e-12);
    }
    Curve* moved = TranslateCurve(Make(p), 3, -4);
    // The path ends where it starts, at (0, 0), so the last point lands on the offset itself.
    EXPECT_PT(GetCurveLastPoint(moved), 3, -4);
    EXPECT_NEAR(GetCurveLength(moved), 6, 1e-12);
}

TEST_F(CurveTest, ReverseCopyAndAppend)
{
    Curve* c = Make({{0, 0}, {3, 0}, {3, 4}}, 0.5);
    Curve* copy = Keep(CopyCurve(c));
    EXPECT_EQ(CopyCurve(nullptr), nullptr);
    ReverseCurve(c);
    ASSERT_EQ(CurvePointCount(c), 3);
    EXPECT_PT(GetCurveFirstPoint(c), 3, 4);
    // The reversed curve runs (3, 4), (3, 0), (0, 0). Its first leg is now the one of length 4,
    // going down, and the second goes left, so lengths and directions must be worked out anew.
    EXPECT_NEAR(GetCurvePoint(c, 1)->cumLen, 4, 1e-12);
    EXPECT_NEAR(GetCurvePoint(c, 1)->tan, 3 * kHalfPi, 1e-12);
    EXPECT_NEAR(GetCurvePoint(c, 2)->tan, kPi, 1e-12);
    EXPECT_EQ(GetCurveArcRes(c), 0.5);
    // The copy is untouched by the reversal.
    EXPECT_PT(GetCurveFirstPoint(copy), 0, 0);
    EXPECT_NEAR(GetCurvePoint(copy, 2)->cumLen, 7, 1e-12);
    EXPECT_EQ(GetCurveArcRes(copy), 0.5);

    AppendCurvePoints(copy, c);
    // The copy ends at (3, 4), where the reversed curve starts. That point is kept twice, giving 3
    // + 3 points, and the step between them adds nothing to 7 + 7.
    EXPECT_EQ(CurvePointCount(copy), 6);
    EXPECT_NEAR(GetCurveLength(copy), 14, 1e-12);
}

TEST_F(CurveTest, BinaryFormRoundTrip)
{
    Curve* c = Make({{0, 0}, {1.5, -2}, {1.5, 3}, {0, 0}}, 0.125);
    // BinSaveCurve and BinLoadCurve take no stream argument; they work on the MemStream that is
    // alive at the time.
    MemStream stream;
    BinSaveCurve(c);
    std::vector<uint8_t> bytes = stream.Bytes();
    // Count, arc resolution and the points, most significant byte first.
    auto real = [](double v) {
        uint64_t u;
        // Copying the bytes gives the bit pattern of the double without reading it through a
        // pointer of another type.
        memcpy(&u, &v, 8);
        std::vector<uint8_t> b;
        // Shifting from the top byte down gives the same order on every host. 0.125 becomes 3f c0
        // followed by six zero bytes.
        for (int i = 7; i >= 0; --i) b.push_back(uint8_t(u >> (8 * i)));
        return b;
    };
    std::vector<uint8_t> want {0, 0, 0, 4};
    // The arc resolution comes first, then x and y of each point: 4 + 9 * 8 = 76 bytes. Directions
    // and running lengths are not stored.
    for (double v : {0.125, 0.0, 0.0, 1.5, -2.0, 1.5, 3.0, 0.0, 0.0}) {
        std::vector<uint8_t> r = real(v);
        want.insert(want.end(), r.begin(), r.end());
    }
    EXPECT_EQ(bytes, want);

    Curve* back = Keep(BinLoadCurve());
    ASSERT_NE(back, nullptr);
    EXPECT_FALSE(stream.Failed());
    ASSERT_EQ(CurvePointCount(back), 4);
    EXPECT_EQ(GetCurveArcRes(back), 0.125);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(GetCurvePoint(back, i)->x, GetCurvePoint(c, i)->x);
        EXPECT_EQ(GetCurvePoint(back, i)->y, GetCurvePoint(c, i)->y);
        // Coordinates must come back bit for bit, but direction and length are rebuilt on loading
        // and may differ by rounding.
        EXPECT_NEAR(GetCurvePoint(back, i)->tan, GetCurvePoint(c, i)->tan, 1e-15);
        EXPECT_NEAR(GetCurvePoint(back, i)->cumLen, GetCurvePoint(c, i)->cumLen, 1e-15);
    }
}

TEST_F(CurveTest, DamagedBinaryFormsAreRefused)
{
    Curve* c = Make({{0, 0}, {1, 1}, {2, 0}}, 0.1);
    std::vector<uint8_t> good;
    {
        // The inner block ends this stream before the loop below sets up its own.
        MemStream stream;
        BinSaveCurve(c);
        good = stream.Bytes();
    }
    std::vector<std::vector<uint8_t>> damaged;
    // Three bytes less leaves the last y incomplete.
    damaged.push_back(std::vector<uint8_t>(good.begin(), good.end() - 3));  // cut
    std::vector<uint8_t> huge = good;
    huge[0] = 0x7f;  // a count far beyond the bytes left
    damaged.push_back(huge);
    std::vector<uint8_t> negative = good;
    // Setting the top byte to ff makes the count negative when read as a signed 32-bit number.
    negative[0] = 0xff;
    damaged.push_back(negative);
    std::vector<uint8_t> nan = good;
    // The count takes 4 bytes and the arc resolution 8, so the first x starts at byte 12. Its
    // other bytes are 0, which makes 7f f8 a quiet NaN.
    nan[12] = 0x7f;  // the first x becomes a NaN
    nan[13] = 0xf8;
    damaged.push_back(nan);
    for (size_t i = 0; i < damaged.size(); ++i) {
        // A fresh stream for each form keeps a failure from carrying over to the next.
        MemStream stream;
        stream.Load(damaged[i]);
        EXPECT_EQ(BinLoadCurve(), nullptr) << i;
        EXPECT_TRUE(stream.Failed()) << i;
    }
}

TEST_F(CurveTest, TextDump)
{
    Curve* c = Make({{0, 0}, {0, 2}}, 0.5);
    FILE* f = tmpfile();
    ASSERT_NE(f, nullptr);
    DumpCurve(f, c);
    fflush(f);
    // C requires a repositioning or flush between writing and reading the same stream; this also
    // goes back to the start.
    rewind(f);
    char text[512] = {};
    size_t got = fread(text, 1, sizeof text - 1, f);
    fclose(f);
    // The length read is passed along so that the whole output is compared. The dump shows
    // directions in degrees: pi/2 appears as 90.
    EXPECT_EQ(std::string(text, got),
              "[Curve 2, arcRes 0.5:\n  0 0, tan 0, cum len 0\n  0 2, tan 90, cum len 2\n]\n");
}

TEST_F(CurveTest, OutlineOfAPathIsClosed)
{
    ResetGPathAttr();
    Graph* path = NewGPath(1, 1, 0, nullptr);
    GPathMoveToXY(path, 0, 0);
    GPathLineToXY(path, 2, 0);
    GPathLineToXY(path, 2, 2);
    GPathLineToXY(path, 0, 2);
    EndGPath(path, 0);
    Curve* c = Keep(NewCurveFromGraph(path, 0.05));
    // The path goes before the checks, so the curve must hold its own points.
    DeleteGraph(path);
    // Four points are drawn and the curve has five, the last repeating the first. The path's
    // position moves the outline to (1, 1)-(3, 3), which puts (2, 2) at its centre.
    ASSERT_EQ(CurvePointCount(c), 5);
    EXPECT_EQ(IsCurveClosed(c), 1);
    EXPECT_PT(GetCurveFirstPoint(c), 1, 1);
    EXPECT_NEAR(GetCurveLength(c), 8, 1e-12);
    EXPECT_EQ(GetCurveArcRes(c), 0.05);
    EXPECT_EQ(IsPointInsideCurve(c, {2, 2}), 1);
}

}  // namespace
