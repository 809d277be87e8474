// Circular arcs: the arc by radius and the arc through three points driven through the drawing
// window as the mouse and keys drive them, the placed arc's handles and its load limits, and the
// geometry at 0.1 mm, 1 m and 10 km, whose cases and answers go to artifacts/superdraw-arcs.txt
// for the python3 reference (arcref.py).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "kernel/basic/iobuf.h"
#include "kernel/common/pref.h"
#include "kernel/core/autoinsert/autoinsert.h"
#include "kernel/core/binload.h"
#include "kernel/core/develop/displayflags.h"
#include "kernel/core/io.h"
#include "kernel/core/ui/filecmd.h"
#include "kernel/core/view.h"
#include "kernel/custom/shake.h"
#include "std/superdraw/arc/arc.h"
#include "tests/std/superdraw/spd_fixture.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kDeg = kPi / 180;
const double kScales[] = {1e-4, 1, 1e4};

std::string V(double v)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}
std::string P(PointValue p) { return V(p.x) + "," + V(p.y); }

double R(const Snapper* s) { return GetRealPropOrZero(s, &spd::ArcR); }
double A1(const Snapper* s) { return GetRealPropOrZero(s, &spd::ArcA1); }
double A2(const Snapper* s) { return GetRealPropOrZero(s, &spd::ArcA2); }
// Angles compared on the circle.
double AngleGap(double a, double b)
{
    const double d = std::fmod(std::fabs(a - b), 2 * kPi);
    return std::fmin(d, 2 * kPi - d);
}

class SpdArcs : public SpdWindow {
protected:
    void TearDown() override
    {
        if (!lines_.empty()) {
            std::filesystem::create_directories(ZR_SPD_ARTIFACTS);
            std::FILE* f =
                std::fopen((std::string(ZR_SPD_ARTIFACTS) + "/superdraw-arcs.txt").c_str(),
                           Appends() ? "a" : "w");
            ASSERT_NE(f, nullptr);
            for (const std::string& line : lines_) std::fprintf(f, "%s\n", line.c_str());
            std::fclose(f);
        }
        ClearDrawing();
        SetBinFileMode(1);
        SpdWindow::TearDown();
    }
    static bool Appends()
    {
        static int written = 0;
        return written++ > 0;
    }
    void Write(const std::string& line) { lines_.push_back(line); }
    // The point where the pointer grabs the arc's handle of that name.
    static PointValue Handle(Snapper* arc, EnumSym name)
    {
        Snap* snap = FindSnap(arc, name);
        EXPECT_NE(snap, nullptr);
        const PointValue at = snap ? GetSnapGlobalPos(arc, name) : MakePoint(0, 0);
        for (double r = 0; r < 0.1 && snap; r += 0.005)
            for (int k = 0; k < 16; k++) {
                const PointValue q = GetPolarPoint(at, k * kPi / 8, r);
                if (IsSnapHit(snap, q.x, q.y)) return q;
            }
        ADD_FAILURE() << "no point grabs the handle";
        return at;
    }
    std::vector<std::string> lines_;
};

// ---- Geometry, against the reference ----

TEST_F(SpdArcs, TheArcThroughThreePoints)
{
    // The named case: centre (0.2, 0.15), radius 0.25, through the angle 0 from P1 to P3.
    PointValue c;
    double r = 0, a1 = 0, a2 = 0;
    int32_t ccw = -1;
    ASSERT_EQ(GetArc3PGeometry(MakePoint(0.4, 0), MakePoint(0.4, 0.3), &c, &r, &a1, &a2, &ccw), 1);
    EXPECT_NEAR(c.x, 0.2, 1e-15);
    EXPECT_NEAR(c.y, 0.15, 1e-15);
    EXPECT_NEAR(r, 0.25, 1e-15);
    EXPECT_NEAR(a1, kPi + std::atan(0.75), 1e-14);
    EXPECT_NEAR(a2, std::atan(0.75), 1e-14);
    EXPECT_EQ(ccw, 0);
    // Collinear and coincident points give nothing and leave the answers alone.
    const double untouched = 7;
    r = untouched;
    EXPECT_EQ(GetArc3PGeometry(MakePoint(1, 1), MakePoint(2, 2), &c, &r, &a1, &a2, &ccw), 0);
    EXPECT_EQ(GetArc3PGeometry(MakePoint(0, 0), MakePoint(2, 2), &c, &r, &a1, &a2, &ccw), 0);
    EXPECT_EQ(GetArc3PGeometry(MakePoint(2, 2), MakePoint(2, 2), &c, &r, &a1, &a2, &ccw), 0);
    EXPECT_EQ(r, untouched);
    const PointValue cases[][2] = {
        {{0.4, 0}, {0.4, 0.3}},
        {{0.4, 0.3}, {0.4, 0}},
        {{1, 1}, {2, 0}},
        {{1, -1}, {2, 0}},
        {{-1, 2}, {3, 0.5}},
        {{0.5, 0.5}, {-0.2, 1.1}},
        {{1, 1e-8}, {2, 0}},
        {{1, 1e-3}, {2, 0}},
        {{0, 0}, {1, 1}},
        {{1, 1}, {1, 1}},
        {{1, 1}, {2, 2}},
        {{3, 0}, {-3, 1e-12}},
        {{0.001, 0.002}, {-0.003, 0.001}},
        {{5, 5}, {10, 0}},
    };
    for (double s : kScales)
        for (const auto& pts : cases) {
            const PointValue p2 = MakePoint(pts[0].x * s, pts[0].y * s);
            const PointValue p3 = MakePoint(pts[1].x * s, pts[1].y * s);
            PointValue centre = MakePoint(0, 0);
            double radius = 0, start = 0, end = 0;
            int32_t turn = 0;
            const int32_t got = GetArc3PGeometry(p2, p3, &centre, &radius, &start, &end, &turn);
            std::string line =
                "arc3p scale=" + V(s) + " p2=" + P(p2) + " p3=" + P(p3) + " -> ok=" + V(got);
            if (got)
                line += " c=" + P(centre) + " r=" + V(radius) + " a1=" + V(start) +
                        " a2=" + V(end) + " ccw=" + V(turn);
            Write(line);
            if (!got) continue;
            // The arc runs through the second point and ends at the first and third.
            const double d2 = GetPointAngle(centre, p2);
            EXPECT_TRUE(IsAngleInArc(d2, start, end)) << line;
            for (PointValue q : {MakePoint(0, 0), p2, p3})
                EXPECT_NEAR(GetDistance(centre, q), radius, 1e-9 * radius) << line;
        }
}

TEST_F(SpdArcs, TheSweepOfATypedAngleLengthOrChord)
{
    double sweep = -1;
    EXPECT_EQ(SweepFromTypedValue(0, 2 * kPi - kPi / 2, 1, &sweep), 1);
    EXPECT_NEAR(sweep, kPi / 2, 1e-15);
    EXPECT_EQ(SweepFromTypedValue(2, 2, 1, &sweep), 1);
    EXPECT_NEAR(sweep, kPi, 1e-15) << "a chord of the diameter: half a turn";
    sweep = -1;
    EXPECT_EQ(SweepFromTypedValue(2, 2 + 1e-9, 1, &sweep), 0) << "longer than the diameter";
    EXPECT_EQ(SweepFromTypedValue(1, 1, 0, &sweep), 0) << "no radius";
    EXPECT_EQ(SweepFromTypedValue(2, std::numeric_limits<double>::quiet_NaN(), 1, &sweep), 0);
    EXPECT_EQ(sweep, -1) << "a refused value leaves the sweep";
    for (double s : kScales) {
        const double r = s;
        const double values[][2] = {{0, 0},
                                    {0, kPi},
                                    {0, 1.5 * kPi},
                                    {1, 0},
                                    {1, r},
                                    {1, 2.5 * r},
                                    {1, -r},
                                    {2, 0},
                                    {2, r},
                                    {2, 2 * r},
                                    {2, 2 * r * (1 + 1e-12)},
                                    {2, 1.5 * r},
                                    {2, -r}};
        for (const auto& v : values) {
            double got = 0;
            const int32_t ok = SweepFromTypedValue(static_cast<int32_t>(v[0]), v[1], r, &got);
            Write("sweep scale=" + V(s) + " kind=" + V(v[0]) + " v=" + V(v[1]) + " r=" + V(r) +
                  " -> ok=" + V(ok) + (ok ? " s=" + V(got) : ""));
        }
    }
    for (double a = -7; a <= 7; a += 0.5)
        for (double b = -7; b <= 7; b += 0.75)
            Write("mid a=" + V(a) + " b=" + V(b) + " -> m=" + V(GetMidAngle(a, b)));
}

// Two lines meeting at corners from sharp to nearly straight, each line either way round, the
// second line's first point on either side of the first: the arc stays inside the corner.
TEST_F(SpdArcs, TheArcByTwoTangents)
{
    PointValue c;
    double r = 0, a1 = 0, a2 = 0;
    // A right angle at the origin: the quarter circle from (-10, 0) to (0, 10).
    ASSERT_EQ(GetTangentArcGeometry(MakePoint(-10, 0), MakePoint(-5, 0), MakePoint(0, 10),
                                    MakePoint(0, 5), &c, &r, &a1, &a2),
              1);
    EXPECT_NEAR(c.x, -10, 1e-12);
    EXPECT_NEAR(c.y, 10, 1e-12);
    EXPECT_NEAR(r, 10, 1e-12);
    EXPECT_LT(AngleGap(a1, 1.5 * kPi), 1e-12);
    EXPECT_LT(AngleGap(a2, 0), 1e-12);
    // 60 degrees: radius 10 tan 30, a sweep of 120 degrees.
    ASSERT_EQ(GetTangentArcGeometry(MakePoint(-10, 0), MakePoint(-5, 0),
                                    MakePoint(-5, 5 * std::sqrt(3.0)),
                                    MakePoint(-2.5, 2.5 * std::sqrt(3.0)), &c, &r, &a1, &a2),
              1);
    EXPECT_NEAR(r, 10 * std::tan(30 * kDeg), 1e-12);
    EXPECT_NEAR(GetArcSweep(a1, a2), 120 * kDeg, 1e-12);
    // 135 degrees: the short way round with a positive radius.
    ASSERT_EQ(GetTangentArcGeometry(MakePoint(-10, 0), MakePoint(-5, 0),
                                    GetPolarPoint(MakePoint(0, 0), kPi - 135 * kDeg, 10),
                                    MakePoint(0, 0), &c, &r, &a1, &a2),
              1);
    EXPECT_NEAR(r, 10 * std::tan(67.5 * kDeg), 1e-9);
    EXPECT_NEAR(GetArcSweep(a1, a2), 45 * kDeg, 1e-12);
    // Parallel lines: the half circle between them; coinciding lines and a first point at the
    // crossing give none and leave the answers alone.
    ASSERT_EQ(GetTangentArcGeometry(MakePoint(0, 0), MakePoint(1, 0), MakePoint(3, 2),
                                    MakePoint(-4, 2), &c, &r, &a1, &a2),
              1);
    EXPECT_NEAR(r, 1, 1e-15);
    EXPECT_NEAR(c.y, 1, 1e-15);
    EXPECT_LT(AngleGap(GetMidAngle(a1, a2), 0), 1e-12) << "bulging along the first line";
    r = 7;
    EXPECT_EQ(GetTangentArcGeometry(MakePoint(0, 0), MakePoint(1, 0), MakePoint(3, 0),
                                    MakePoint(4, 0), &c, &r, &a1, &a2),
              0);
    EXPECT_EQ(GetTangentArcGeometry(MakePoint(0, 0), MakePoint(1, 0), MakePoint(0, 3),
                                    MakePoint(0, 4), &c, &r, &a1, &a2),
              0);
    EXPECT_EQ(GetTangentArcGeometry(MakePoint(0, 0), MakePoint(1, 0), MakePoint(2, 2),
                                    MakePoint(2, 2), &c, &r, &a1, &a2),
              0);
    EXPECT_EQ(r, 7);
    const double corners[] = {30, 89, 90, 91, 135, 179};
    for (double s : kScales)
        for (double phi : corners)
            for (int k = 0; k < 8; k++) {
                // The crossing x, the first point 1 from it, the second 0.6 from it.
                const PointValue x = MakePoint(0.3 * s, -0.7 * s);
                const double theta = 0.4 + k, side = k & 1 ? -1 : 1;
                const PointValue q0 = GetPolarPoint(x, theta, s);
                const PointValue q1 = GetPolarPoint(x, theta, k & 2 ? 0.5 * s : 1.5 * s);
                const PointValue p0 = GetPolarPoint(x, theta + side * phi * kDeg, 0.6 * s);
                const PointValue p1 =
                    GetPolarPoint(x, theta + side * phi * kDeg, k & 4 ? 0.2 * s : 2 * s);
                PointValue centre = MakePoint(0, 0);
                double radius = 0, start = 0, end = 0;
                const int32_t got =
                    GetTangentArcGeometry(q0, q1, p0, p1, &centre, &radius, &start, &end);
                std::string line = "tangent scale=" + V(s) + " a0=" + P(q0) + " a1=" + P(q1) +
                                   " b0=" + P(p0) + " b1=" + P(p1) + " -> ok=" + V(got);
                if (got)
                    line +=
                        " c=" + P(centre) + " r=" + V(radius) + " a1=" + V(start) + " a2=" + V(end);
                Write(line);
                // Nearly straight at 10 km the radius is beyond a placed arc's.
                EXPECT_EQ(got, s * std::tan(phi * kDeg / 2) < kSpdMaxArcRadius ? 1 : 0) << line;
                if (!got) continue;
                EXPECT_GT(radius, 0) << line;
                EXPECT_NEAR(radius, s * std::tan(phi * kDeg / 2), 1e-9 * radius) << line;
                // Tangent to both lines, touching the first at its first point.
                EXPECT_NEAR(GetDistance(centre, q0), radius, 1e-9 * radius) << line;
                const PointValue w = MakePoint(std::cos(theta + side * phi * kDeg),
                                               std::sin(theta + side * phi * kDeg));
                const double off = std::fabs((centre.x - x.x) * w.y - (centre.y - x.y) * w.x);
                EXPECT_NEAR(off, radius, 1e-9 * radius) << line;
                EXPECT_NEAR(GetArcSweep(start, end), kPi - phi * kDeg, 1e-9) << line;
            }
    for (double s : kScales)
        for (double gap : {0.0, 1e-3, 1.0, 5.0}) {
            const PointValue b0 = MakePoint(2 * s, gap * s), b1 = MakePoint(-s, gap * s);
            PointValue centre = MakePoint(0, 0);
            double radius = 0, start = 0, end = 0;
            const int32_t got = GetTangentArcGeometry(MakePoint(0, 0), MakePoint(s, 0), b0, b1,
                                                      &centre, &radius, &start, &end);
            std::string line = "tangent scale=" + V(s) + " a0=0,0 a1=" + V(s) + ",0 b0=" + P(b0) +
                               " b1=" + P(b1) + " -> ok=" + V(got);
            if (got)
                line += " c=" + P(centre) + " r=" + V(radius) + " a1=" + V(start) + " a2=" + V(end);
            Write(line);
            EXPECT_EQ(got, gap > 0 ? 1 : 0) << line;
        }
}

// ---- The tools ----

TEST_F(SpdArcs, AnArcByRadiusTakesFourClicksOnEitherSide)
{
    const PointValue c = MakePoint(2, 2);
    struct Case {
        PointValue side, end;
        double a1, a2;
    };
    // The pointer on the counter-clockwise side of the start, then on the clockwise side.
    const Case cases[] = {{MakePoint(2.7, 2.7), MakePoint(2, 3), 0, kPi / 2},
                          {MakePoint(2.7, 1.3), MakePoint(2, 1), 1.5 * kPi, 0}};
    for (const Case& k : cases) {
        ASSERT_NE(Choose("ArcR", c), nullptr);
        Click(c);
        EXPECT_EQ(GetShapeState(Cursor()), kSpdFirstPlaced);
        Move(MakePoint(3, 2));
        Click(MakePoint(3, 2));
        EXPECT_EQ(GetShapeState(Cursor()), kSpdSecondPlaced);
        Move(k.side);
        Click(k.side);
        Move(k.end);
        Click(k.end);
        Leave(k.end);
        std::vector<Snapper*> arcs = Placed("ArcR");
        ASSERT_EQ(arcs.size(), 1u);
        Snapper* arc = arcs[0];
        EXPECT_NEAR(arc->p.x, c.x, 1e-12);
        EXPECT_NEAR(R(arc), 1, 1e-12);
        EXPECT_LT(AngleGap(A1(arc) + arc->rot, k.a1), 1e-9);
        EXPECT_LT(AngleGap(A2(arc) + arc->rot, k.a2), 1e-9);
        EXPECT_FALSE(HasOwnProp(arc, &spd::ArcCcw)) << "the mirror is folded in on the drop";
        DeleteSpdObject(arc);
        FlushDeadpool();
    }
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

TEST_F(SpdArcs, ATypedRadiusAndSweepEndTheArc)
{
    const PointValue c = MakePoint(2, 2);
    ASSERT_NE(Choose("ArcR", c), nullptr);
    Click(c);
    Move(MakePoint(4.3, 2));
    ASSERT_EQ(GetSpdInputFocus(), 0) << "the radius first";
    Type("1");
    EXPECT_TRUE(IsSpdInputLocked(0));
    Click(MakePoint(4.3, 2));
    Move(MakePoint(2.5, 2.5));
    // The fields shown now: clockwise (4), current, and the sweep (5).
    EXPECT_EQ(GetSpdInputFocus(), 4);
    Key(9);
    ASSERT_EQ(GetSpdInputFocus(), 5) << "the sweep can be typed";
    Type("90");
    Key(13);
    std::vector<Snapper*> arcs = Placed("ArcR");
    ASSERT_EQ(arcs.size(), 1u);
    EXPECT_NEAR(R(arcs[0]), 1, 1e-12);
    EXPECT_NEAR(GetArcSweep(A1(arcs[0]), A2(arcs[0])), kPi / 2, 1e-12);
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// What leaving the window leaves in each state; Escape leaves nothing.
TEST_F(SpdArcs, LeavingTheWindowLeavesTheArcDrawnSoFar)
{
    const PointValue c = MakePoint(2, 2);
    struct Case {
        int clicks;
        bool escape;
        size_t arcs;
        double radius, sweep;
    };
    const Case cases[] = {{0, false, 0, 0, 0},
                          {1, false, 1, 0.2, 75 * kDeg},
                          {2, false, 1, 1, 60 * kDeg},
                          {3, false, 1, 1, 60 * kDeg},
                          {2, true, 0, 0, 0}};
    const PointValue clicks[] = {c, MakePoint(3, 2), MakePoint(2.7, 2.7)};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.clicks);
        ASSERT_NE(Choose("ArcR", c), nullptr);
        for (int i = 0; i < k.clicks; i++) {
            Move(clicks[i]);
            Click(clicks[i]);
        }
        if (k.escape) Key(27);
        Leave(MakePoint(2.2, 2.9));
        std::vector<Snapper*> arcs = Placed("ArcR");
        ASSERT_EQ(arcs.size(), k.arcs);
        for (Snapper* arc : arcs) {
            EXPECT_NEAR(R(arc), k.radius, 1e-12);
            EXPECT_NEAR(GetArcSweep(A1(arc), A2(arc)), k.sweep, 1e-9);
            DeleteSpdObject(arc);
        }
        FlushDeadpool();
    }
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

TEST_F(SpdArcs, AnArcThroughThreePointsBecomesAnArcByRadius)
{
    const PointValue p1 = MakePoint(1, 1), p2 = MakePoint(2, 2), p3 = MakePoint(3, 1);
    ASSERT_NE(Choose("Arc3P", p1), nullptr);
    Click(p1);
    Move(p2);
    Click(p2);
    // Beyond the second point: it is a point on the arc, the third click its end.
    Move(MakePoint(2.6, 1.9));
    Move(p3);
    Click(p3);
    std::vector<Snapper*> arcs = Placed("ArcR");
    ASSERT_EQ(arcs.size(), 1u);
    EXPECT_TRUE(Placed("Arc3P").empty()) << "the tool leaves only the arc";
    Snapper* arc = arcs[0];
    EXPECT_NEAR(arc->p.x, 2, 1e-9);
    EXPECT_NEAR(arc->p.y, 1, 1e-9);
    EXPECT_NEAR(R(arc), 1, 1e-9);
    EXPECT_TRUE(IsAngleInArc(kPi / 2, A1(arc) + arc->rot, A2(arc) + arc->rot));
    ASSERT_NE(Cursor(), nullptr);
    EXPECT_TRUE(IsSpdInstance("Arc3P", Cursor())) << "the tool starts again";
    EXPECT_FALSE(HasOwnProp(arc, &spd::Arc3P2));
    // Three points on a line give no arc and leave nothing.
    DeleteSpdObject(arc);
    FlushDeadpool();
    Leave(p3);
    ASSERT_NE(Choose("Arc3P", p1), nullptr);
    for (PointValue p : {p1, MakePoint(2, 1), MakePoint(2.6, 1), MakePoint(3, 1)}) Move(p);
    Click(p1);
    Move(MakePoint(2, 1));
    Click(MakePoint(2, 1));
    Move(MakePoint(2.6, 1));
    Move(MakePoint(3, 1));
    Click(MakePoint(3, 1));
    EXPECT_TRUE(Placed("ArcR").empty());
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// Four clicks give two lines; the arc touches the first at the first click and stays inside the
// corner, a right one or a wide one. Both tools on the page leave the arc and start again.
TEST_F(SpdArcs, AnArcByTwoTangentsTakesFourClicks)
{
    struct Case {
        const char* tool;
        PointValue third, fourth;
        double radius, sweep;
    };
    const double wide = 2 * std::tan(67.5 * kDeg);
    const Case cases[] = {{"Arc2T", {3, 3}, {3, 4}, 2, kPi / 2},
                          {"EArcT", {3, 3}, {3, 4}, 2, kPi / 2},
                          {"Arc2T", {4, 2}, {5, 3}, wide, kPi / 4},
                          {"EArcT", {4, 2}, {5, 3}, wide, kPi / 4}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.tool);
        ASSERT_NE(Choose(k.tool, MakePoint(1, 1)), nullptr);
        for (PointValue p : {MakePoint(1, 1), MakePoint(2, 1), k.third, k.fourth}) {
            Move(p);
            Click(p);
        }
        std::vector<Snapper*> arcs = Placed("ArcR");
        ASSERT_EQ(arcs.size(), 1u);
        EXPECT_TRUE(Placed(k.tool).empty()) << "the tool leaves only the arc";
        Snapper* arc = arcs[0];
        EXPECT_NEAR(arc->p.x, 1, 1e-9);
        EXPECT_NEAR(arc->p.y, 1 + k.radius, 1e-9);
        EXPECT_NEAR(R(arc), k.radius, 1e-9);
        EXPECT_NEAR(GetArcSweep(A1(arc), A2(arc)), k.sweep, 1e-9);
        EXPECT_LT(AngleGap(A1(arc) + arc->rot, 1.5 * kPi), 1e-9) << "from the first click";
        EXPECT_FALSE(HasOwnProp(arc, &spd::Tangent2P1));
        ASSERT_NE(Cursor(), nullptr);
        EXPECT_TRUE(IsSpdInstance(k.tool, Cursor())) << "the tool starts again";
        EXPECT_EQ(GetShapeState(Cursor()), kSpdWaiting);
        // A fifth click starts the next arc; it does not drop the tool.
        Move(MakePoint(6, 6));
        Click(MakePoint(6, 6));
        EXPECT_TRUE(Placed(k.tool).empty());
        EXPECT_EQ(GetShapeState(Cursor()), kSpdFirstPlaced);
        Key(27);
        Leave(MakePoint(6, 6));
        DeleteSpdObject(arc);
        FlushDeadpool();
    }
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// Leaving the window mid-way leaves a half circle standing on the first click; with the third
// click on the first line there is no arc to leave, and Escape leaves nothing.
TEST_F(SpdArcs, LeavingTheTangentToolLeavesAHalfCircle)
{
    const double h = ScreenToModelDist(GetCurView(), 40) / 2;
    struct Case {
        int clicks;
        PointValue third;
        bool escape;
        size_t arcs;
        double radius;
        PointValue centre;
    };
    const Case cases[] = {
        {0, {3, 3}, false, 0, 0, {0, 0}},     {1, {3, 3}, false, 1, h, {1, 1 + h}},
        {2, {3, 3}, false, 1, h, {1, 1 - h}}, {3, {3, 3}, false, 1, 1, {1, 2}},
        {3, {3, 1}, false, 0, 0, {0, 0}},     {3, {3, 3}, true, 0, 0, {0, 0}}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.clicks);
        ASSERT_NE(Choose("Arc2T", MakePoint(1, 1)), nullptr);
        // The first line runs to the left: the tool is turned half round.
        const PointValue clicks[] = {MakePoint(1, 1), MakePoint(0, 1), k.third};
        for (int i = 0; i < k.clicks; i++) {
            Move(clicks[i]);
            Click(clicks[i]);
        }
        if (k.clicks == 3) Move(MakePoint(k.third.x + 0.5, k.third.y + 1));
        if (k.escape) Key(27);
        Leave(MakePoint(5, 5));
        std::vector<Snapper*> arcs = Placed("ArcR");
        ASSERT_EQ(arcs.size(), k.arcs);
        for (Snapper* arc : arcs) {
            EXPECT_NEAR(R(arc), k.radius, 1e-9);
            EXPECT_NEAR(arc->p.x, k.centre.x, 1e-9);
            EXPECT_NEAR(arc->p.y, k.centre.y, 1e-9);
            EXPECT_NEAR(GetArcSweep(A1(arc), A2(arc)), kPi, 1e-9);
            DeleteSpdObject(arc);
        }
        EXPECT_TRUE(Placed("Arc2T").empty());
        FlushDeadpool();
    }
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// The tangent arc: the start, the direction with the radius, the side, the end; its end snaps to
// a quarter turn, on either side.
TEST_F(SpdArcs, ATangentArcBendsToTheSideOfTheThirdClick)
{
    struct Case {
        PointValue side, end, centre;
        double start;
    };
    const Case cases[] = {
        {{2, 1.5}, GetPolarPoint(MakePoint(1, 3), 1 * kDeg, 2), {1, 3}, 1.5 * kPi},
        {{2, 0.5}, GetPolarPoint(MakePoint(1, -1), -2 * kDeg, 2), {1, -1}, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.side.y);
        ASSERT_NE(Choose("ArcT", MakePoint(1, 1)), nullptr);
        for (PointValue p : {MakePoint(1, 1), MakePoint(3, 1), k.side, k.end}) {
            Move(p);
            Click(p);
        }
        std::vector<Snapper*> arcs = Placed("ArcR");
        ASSERT_EQ(arcs.size(), 1u);
        EXPECT_TRUE(Placed("ArcT").empty());
        Snapper* arc = arcs[0];
        EXPECT_NEAR(arc->p.x, k.centre.x, 1e-9);
        EXPECT_NEAR(arc->p.y, k.centre.y, 1e-9);
        EXPECT_NEAR(R(arc), 2, 1e-9);
        EXPECT_NEAR(GetArcSweep(A1(arc), A2(arc)), kPi / 2, 1e-9);
        EXPECT_LT(AngleGap(A1(arc) + arc->rot, k.start), 1e-9);
        EXPECT_FALSE(HasOwnProp(arc, &spd::ArcCw));
        ASSERT_NE(Cursor(), nullptr);
        EXPECT_TRUE(IsSpdInstance("ArcT", Cursor())) << "the tool starts again";
        Leave(MakePoint(6, 6));
        DeleteSpdObject(arc);
        FlushDeadpool();
    }
    // The mirrored frame: the arc from the mirrored end angle back to the start.
    PointValue c;
    double start = 0, end = 0;
    GetArcTGeometry(2, 1.5 * kPi, 0.25 * kPi, 0, &c, &start, &end);
    EXPECT_NEAR(c.y, -2, 1e-15);
    EXPECT_NEAR(start, 0.25 * kPi, 1e-15);
    EXPECT_NEAR(end, 0.5 * kPi, 1e-15);
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// Leaving the window mid-way: the class's arc, a quarter, an eighth; nothing for a direction of
// no length, or after Escape.
TEST_F(SpdArcs, LeavingTheTangentArcLeavesItsArcSoFar)
{
    struct Case {
        std::vector<PointValue> clicks;
        bool escape;
        size_t arcs;
        double radius, sweep;
    };
    const Case cases[] = {{{}, false, 0, 0, 0},
                          {{{1, 1}}, false, 1, 0.2, kPi / 2},
                          {{{1, 1}, {2, 1}}, false, 1, 1, kPi / 2},
                          {{{1, 1}, {2, 1}, {1.5, 1.3}}, false, 1, 1, kPi / 4},
                          {{{1, 1}, {1, 1}}, false, 0, 0, 0},
                          {{{1, 1}, {2, 1}}, true, 0, 0, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.clicks.size());
        ASSERT_NE(Choose("ArcT", MakePoint(1, 1)), nullptr);
        for (PointValue p : k.clicks) {
            Move(p);
            Click(p);
        }
        if (k.escape) Key(27);
        Leave(MakePoint(5, 5));
        std::vector<Snapper*> arcs = Placed("ArcR");
        ASSERT_EQ(arcs.size(), k.arcs);
        for (Snapper* arc : arcs) {
            EXPECT_NEAR(R(arc), k.radius, 1e-9);
            EXPECT_NEAR(GetArcSweep(A1(arc), A2(arc)), k.sweep, 1e-9);
            // Every one starts at the first click.
            EXPECT_NEAR(GetDistance(arc->p, MakePoint(1, 1)), k.radius, 1e-9);
            DeleteSpdObject(arc);
        }
        EXPECT_TRUE(Placed("ArcT").empty());
        FlushDeadpool();
    }
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// The second click is the arc's end when the pointer comes back towards the first point.
TEST_F(SpdArcs, TheSecondClickIsTheEndWhenThePointerTurnsBack)
{
    const PointValue p1 = MakePoint(1, 1), p2 = MakePoint(3, 1);
    ASSERT_NE(Choose("Arc3P", p1), nullptr);
    Click(p1);
    Move(p2);
    Click(p2);
    const double px = ScreenToModelDist(GetCurView(), 1);
    // Within 20 pixels the decision stays open.
    Move(MakePoint(p2.x - 19 * px, p2.y + px));
    EXPECT_TRUE(GetPropOrNil(Cursor(), &spd::EndPUndecided));
    const PointValue q = MakePoint(2, 1.6);
    Move(q);
    EXPECT_FALSE(GetPropOrNil(Cursor(), &spd::EndPUndecided));
    EXPECT_FALSE(GetPropOrNil(Cursor(), &spd::EndWithP3));
    Move(MakePoint(2, 1.7));
    Click(MakePoint(2, 1.7));
    std::vector<Snapper*> arcs = Placed("ArcR");
    ASSERT_EQ(arcs.size(), 1u);
    // The arc ends at the second click and passes the third.
    Snapper* arc = arcs[0];
    const PointValue ends[] = {GetPolarPoint(arc->p, A1(arc) + arc->rot, R(arc)),
                               GetPolarPoint(arc->p, A2(arc) + arc->rot, R(arc))};
    bool atP2 = false;
    for (PointValue e : ends) atP2 = atP2 || GetDistance(e, p2) < 1e-9;
    EXPECT_TRUE(atP2);
    EXPECT_NEAR(GetDistance(arc->p, MakePoint(2, 1.7)), R(arc), 1e-9);
}

// ---- The double arc ----

TEST_F(SpdArcs, ADoubleArcDrawnOutsideKeepsItsOuterRadiusAndItsThickness)
{
    const PointValue c = MakePoint(2, 2);
    auto thick = [](const Snapper* s) { return GetRealPropOrZero(s, &spd::thick); };
    auto saved = [] { return GetRealPropOrZero(Spd("ArcR2"), &spd::ThickSave); };
    ASSERT_NE(Choose("ArcR2", c), nullptr);
    EXPECT_NEAR(thick(Cursor()), GetSpdDefaultThickness(), 1e-12) << "nothing remembered yet";
    for (PointValue p : {c, MakePoint(3, 2), MakePoint(2.7, 2.7), MakePoint(2, 3)}) {
        Move(p);
        Click(p);
    }
    EXPECT_EQ(GetShapeState(Cursor()), 13) << "the thickness step";
    // The pointer 0.2 outside the arc sets the side; the thickness stays the one the panel
    // shows (the test's instant moves back and forth would read as the unlocking shake) ...
    const PointValue outside = GetPolarPoint(c, kPi / 4, 1.2);
    ResetShake();
    Move(outside);
    EXPECT_NEAR(thick(Cursor()), GetSpdDefaultThickness(), 1e-12);
    // ... unless another is typed.
    ASSERT_EQ(GetSpdInputFocus(), 4);
    Key(9);
    ASSERT_EQ(GetSpdInputFocus(), 5);
    Type("0.2");
    Move(outside);
    Click(outside);
    std::vector<Snapper*> arcs = Placed("ArcR2");
    ASSERT_EQ(arcs.size(), 1u);
    Snapper* arc = arcs[0];
    EXPECT_NEAR(R(arc), 1.2, 1e-9) << "the outer radius";
    EXPECT_NEAR(thick(arc), 0.2, 1e-9);
    EXPECT_FALSE(HasOwnProp(arc, &spd::LeftThick)) << "the second curve inside";
    EXPECT_NEAR(GetArcSweep(A1(arc), A2(arc)), kPi / 2, 1e-9);
    EXPECT_NEAR(saved(), 0.2, 1e-9);
    // The next double arc starts with it; leaving the tool forgets it.
    ASSERT_NE(Cursor(), nullptr);
    EXPECT_NEAR(thick(Cursor()), 0.2, 1e-9);
    Leave(MakePoint(5, 5));
    EXPECT_EQ(saved(), 0);
    // The bottom handle gives the inner radius; with the radius typed it is that.
    Click(GetPolarPoint(c, A1(arc) + kPi / 8, 1.2));
    ASSERT_EQ(GetSelectObj(), arc);
    const PointValue h = Handle(arc, &zn::bottom);
    Move(h);
    Press(h);
    Release(h);
    ASSERT_EQ(GetExtendStretchMode(), kSpdStretchFollow);
    const PointValue to = GetPolarPoint(c, GetMidAngle(A1(arc), A2(arc)), 0.5);
    Move(to);
    Click(to);
    EXPECT_NEAR(R(arc), 0.7, 1e-9);
    EXPECT_NEAR(thick(arc), 0.2, 1e-12);
    // Explode: two arcs, the outer and the inner curve.
    auto explode = SpdObjSlot<intptr_t (*)(Snapper*)>(arc, kSpdExplode);
    ASSERT_NE(explode, nullptr);
    explode(arc);
    FlushDeadpool();
    EXPECT_TRUE(Placed("ArcR2").empty());
    std::vector<double> radii;
    for (Snapper* single : Placed("ArcR")) radii.push_back(R(single));
    std::sort(radii.begin(), radii.end());
    ASSERT_EQ(radii.size(), 2u);
    EXPECT_NEAR(radii[0], 0.5, 1e-9);
    EXPECT_NEAR(radii[1], 0.7, 1e-9);
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// Three clicks of the arc through three points, then the side: outside the circle the second
// curve goes outside with the thickness shown at the third press, which the next one offers.
TEST_F(SpdArcs, ADoubleArcThroughThreePointsTakesItsSideFromTheFourthClick)
{
    auto thick = [](const Snapper* s) { return GetRealPropOrZero(s, &spd::thick); };
    struct Case {
        double at;  // the fourth click's distance from the centre
        double outer, t;
    };
    const double first = GetSpdDefaultThickness();
    const Case cases[] = {{1.3, 1 + first, first}, {0.5, 1, first}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.at);
        ASSERT_NE(Choose("Arc3P2", MakePoint(1, 1)), nullptr);
        EXPECT_NEAR(thick(Cursor()), k.t, 1e-12);
        Click(MakePoint(1, 1));
        Move(MakePoint(2, 2));
        Click(MakePoint(2, 2));
        Move(MakePoint(2.6, 1.9));
        Move(MakePoint(3, 1));
        Click(MakePoint(3, 1));
        EXPECT_EQ(GetShapeState(Cursor()), 10) << "the side step";
        const PointValue side = GetPolarPoint(MakePoint(2, 1), kPi / 3, k.at);
        // The test's instant moves back and forth would read as the unlocking shake.
        ResetShake();
        Move(side);
        Click(side);
        std::vector<Snapper*> arcs = Placed("ArcR2");
        ASSERT_EQ(arcs.size(), 1u);
        EXPECT_TRUE(Placed("Arc3P2").empty());
        Snapper* arc = arcs[0];
        EXPECT_NEAR(arc->p.x, 2, 1e-9);
        EXPECT_NEAR(arc->p.y, 1, 1e-9);
        EXPECT_NEAR(R(arc), k.outer, 1e-9);
        EXPECT_NEAR(thick(arc), k.t, 1e-12);
        EXPECT_FALSE(HasOwnProp(arc, &spd::LeftThick)) << "the outer radius stored";
        EXPECT_FALSE(HasOwnProp(arc, &spd::Arc3P2));
        EXPECT_NEAR(GetArcSweep(A1(arc), A2(arc)), kPi, 1e-9);
        EXPECT_TRUE(IsAngleInArc(kPi / 2, A1(arc) + arc->rot, A2(arc) + arc->rot));
        ASSERT_NE(Cursor(), nullptr);
        EXPECT_TRUE(IsSpdInstance("Arc3P2", Cursor())) << "the tool starts again";
        EXPECT_NEAR(thick(Cursor()), k.t, 1e-12) << "the thickness offered again";
        DeleteSpdObject(arc);
        FlushDeadpool();
    }
    // Leaving the window forgets the thickness; mid-way it leaves the arc with the default one,
    // after Escape nothing.
    PutRealProp(Spd("Arc3P2"), &spd::ThickSave, 0.3);
    Key(27);
    Leave(MakePoint(5, 5));
    EXPECT_EQ(GetRealPropOrZero(Spd("Arc3P2"), &spd::ThickSave), 0);
    EXPECT_TRUE(Placed("ArcR2").empty());
    ASSERT_NE(Choose("Arc3P2", MakePoint(1, 1)), nullptr);
    Click(MakePoint(1, 1));
    Move(MakePoint(2, 1));
    Leave(MakePoint(5, 5));
    std::vector<Snapper*> left = Placed("ArcR2");
    ASSERT_EQ(left.size(), 1u);
    EXPECT_NEAR(thick(left[0]), first, 1e-12);
    EXPECT_NEAR(R(left[0]), 0.25, 1e-9) << "the class's arc";
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// Four clicks of the arc by two tangents, then the side: the second curve inside or outside with
// the thickness shown at the fourth press, which the next one offers.
TEST_F(SpdArcs, ADoubleArcByTwoTangentsTakesItsSideFromTheFifthClick)
{
    auto thick = [](const Snapper* s) { return GetRealPropOrZero(s, &spd::thick); };
    const double t = GetSpdDefaultThickness();
    struct Case {
        double at, outer;
    };
    // The corner's arc: centre (1, 3), radius 2.
    const Case cases[] = {{2.5, 2 + t}, {1.2, 2}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.at);
        ASSERT_NE(Choose("Arc2T2", MakePoint(1, 1)), nullptr);
        EXPECT_NEAR(thick(Cursor()), t, 1e-12);
        for (PointValue p : {MakePoint(1, 1), MakePoint(2, 1), MakePoint(3, 3), MakePoint(3, 4)}) {
            Move(p);
            Click(p);
        }
        EXPECT_EQ(GetShapeState(Cursor()), 13) << "the side step";
        const PointValue side = GetPolarPoint(MakePoint(1, 3), -kPi / 4, k.at);
        // The test's instant moves back and forth would read as the unlocking shake.
        ResetShake();
        Move(side);
        Click(side);
        std::vector<Snapper*> arcs = Placed("ArcR2");
        ASSERT_EQ(arcs.size(), 1u);
        EXPECT_TRUE(Placed("Arc2T2").empty());
        Snapper* arc = arcs[0];
        EXPECT_NEAR(arc->p.x, 1, 1e-9);
        EXPECT_NEAR(arc->p.y, 3, 1e-9);
        EXPECT_NEAR(R(arc), k.outer, 1e-9);
        EXPECT_NEAR(thick(arc), t, 1e-12);
        EXPECT_FALSE(HasOwnProp(arc, &spd::LeftThick));
        EXPECT_FALSE(HasOwnProp(arc, &spd::Tangent2P1));
        EXPECT_NEAR(GetArcSweep(A1(arc), A2(arc)), kPi / 2, 1e-9);
        ASSERT_NE(Cursor(), nullptr);
        EXPECT_TRUE(IsSpdInstance("Arc2T2", Cursor())) << "the tool starts again";
        DeleteSpdObject(arc);
        FlushDeadpool();
    }
    // Leaving mid-way leaves the half circle with the default thickness and forgets the offer.
    PutRealProp(Spd("Arc2T2"), &spd::ThickSave, 0.3);
    Click(MakePoint(1, 1));
    Leave(MakePoint(5, 5));
    EXPECT_EQ(GetRealPropOrZero(Spd("Arc2T2"), &spd::ThickSave), 0);
    std::vector<Snapper*> left = Placed("ArcR2");
    ASSERT_EQ(left.size(), 1u);
    EXPECT_NEAR(thick(left[0]), t, 1e-12);
    EXPECT_NEAR(GetArcSweep(A1(left[0]), A2(left[0])), kPi, 1e-9);
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// The tangent arc's four clicks, then the side of the second curve: inside keeps the radius,
// outside adds the thickness shown at the fourth press.
TEST_F(SpdArcs, ADoubleTangentArcTakesItsSideFromTheFifthClick)
{
    auto thick = [](const Snapper* s) { return GetRealPropOrZero(s, &spd::thick); };
    const double t = GetSpdDefaultThickness();
    struct Case {
        double at, outer;
    };
    const Case cases[] = {{1.7, 2}, {2.3, 2 + t}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.at);
        ASSERT_NE(Choose("ArcT2", MakePoint(1, 1)), nullptr);
        EXPECT_NEAR(thick(Cursor()), t, 1e-12);
        for (PointValue p : {MakePoint(1, 1), MakePoint(3, 1), MakePoint(2, 1.5),
                             GetPolarPoint(MakePoint(1, 3), 1 * kDeg, 2)}) {
            Move(p);
            Click(p);
        }
        EXPECT_EQ(GetShapeState(Cursor()), 13) << "the side step";
        const PointValue side = GetPolarPoint(MakePoint(1, 3), -kPi / 4, k.at);
        // The test's instant moves back and forth would read as the unlocking shake.
        ResetShake();
        Move(side);
        Click(side);
        std::vector<Snapper*> arcs = Placed("ArcR2");
        ASSERT_EQ(arcs.size(), 1u);
        EXPECT_TRUE(Placed("ArcT2").empty());
        Snapper* arc = arcs[0];
        EXPECT_NEAR(arc->p.x, 1, 1e-9);
        EXPECT_NEAR(arc->p.y, 3, 1e-9);
        EXPECT_NEAR(R(arc), k.outer, 1e-9);
        EXPECT_NEAR(thick(arc), t, 1e-12);
        EXPECT_NEAR(GetArcSweep(A1(arc), A2(arc)), kPi / 2, 1e-9);
        EXPECT_LT(AngleGap(A1(arc) + arc->rot, 1.5 * kPi), 1e-9) << "from the first click";
        EXPECT_FALSE(HasOwnProp(arc, &spd::LeftThick));
        ASSERT_NE(Cursor(), nullptr);
        EXPECT_TRUE(IsSpdInstance("ArcT2", Cursor())) << "the tool starts again";
        DeleteSpdObject(arc);
        FlushDeadpool();
    }
    // Leaving mid-way leaves a quarter with the default thickness and forgets the offer.
    PutRealProp(Spd("ArcT2"), &spd::ThickSave, 0.3);
    for (PointValue p : {MakePoint(1, 1), MakePoint(2, 1)}) {
        Move(p);
        Click(p);
    }
    Leave(MakePoint(5, 5));
    EXPECT_EQ(GetRealPropOrZero(Spd("ArcT2"), &spd::ThickSave), 0);
    std::vector<Snapper*> left = Placed("ArcR2");
    ASSERT_EQ(left.size(), 1u);
    EXPECT_NEAR(thick(left[0]), t, 1e-12);
    EXPECT_NEAR(GetArcSweep(A1(left[0]), A2(left[0])), kPi / 2, 1e-9);
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// In the side step of each double arc tool an arrow key flips the second curve between inside
// and outside; the choice holds against the pointer up to the click.
TEST_F(SpdArcs, AnArrowKeyFlipsTheSideOfADoubleArcBeingDrawn)
{
    auto inside = [](const Snapper* s) { return GetPropOrNil(s, &spd::LeftThick) != 0; };
    struct Case {
        const char* tool;
        std::vector<PointValue> clicks;
        PointValue centre;
        double r, outside;
    };
    const Case cases[] = {
        {"ArcR2", {{2, 2}, {3, 2}, {2.7, 2.7}, {2, 3}}, {2, 2}, 1, 1.2},
        {"Arc2T2", {{1, 1}, {2, 1}, {3, 3}, {3, 4}}, {1, 3}, 2, 2.5},
        {"ArcT2",
         {{1, 1}, {3, 1}, {2, 1.5}, GetPolarPoint(MakePoint(1, 3), 1 * kDeg, 2)},
         {1, 3},
         2,
         2.3},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.tool);
        ResetSpdInputLocks();
        ASSERT_NE(Choose(k.tool, k.clicks[0]), nullptr);
        for (PointValue p : k.clicks) {
            Move(p);
            Click(p);
        }
        ASSERT_EQ(GetShapeState(Cursor()), 13) << "the side step";
        const PointValue out = GetPolarPoint(k.centre, -kPi / 4, k.outside);
        ResetShake();
        Move(out);
        EXPECT_FALSE(inside(Cursor())) << "the pointer's side";
        // Up, Down and Left each flip it.
        const int32_t keys[] = {257, 263, 259};
        const bool sides[] = {true, false, true};
        for (int i = 0; i < 3; i++) {
            Key(keys[i]);
            EXPECT_EQ(inside(Cursor()), sides[i]) << keys[i];
        }
        Click(out);
        std::vector<Snapper*> arcs = Placed("ArcR2");
        ASSERT_EQ(arcs.size(), 1u);
        EXPECT_NEAR(R(arcs[0]), k.r, 1e-9) << "the second curve inside, the pointer outside";
        DeleteSpdObject(arcs[0]);
        FlushDeadpool();
        Key(27);
        Leave(MakePoint(5, 5));
    }
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

TEST_F(SpdArcs, TheLoadLimitsOfADoubleArc)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double r, t;
        bool kept, gone;
    };
    const Case cases[] = {{1, 0.2, true, false},      {39999.99, 0.2, true, false},
                          {40000, 0.2, false, false}, {0, 0.2, true, true},
                          {nan, 0.2, false, false},   {1, nan, false, false},
                          {1, -0.1, false, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.r);
        Snapper* arc = NewSnapper(Spd("ArcR2"), 9);
        ASSERT_NE(arc, nullptr);
        AutoInsertObjPlain(arc, MakePoint(1, 1));
        PutRealProp(arc, &spd::ArcR, k.r);
        PutRealProp(arc, &spd::thick, k.t);
        auto verify = SpdObjSlot<intptr_t (*)(Snapper*, int32_t)>(arc, kSpdVerifyLoad);
        ASSERT_NE(verify, nullptr);
        EXPECT_EQ(verify(arc, 500) != 0, k.kept);
        SpdCallVoid(arc, kSpdLoaded);
        EXPECT_EQ(IsInDeadpool(arc) != 0, k.gone);
        FlushDeadpool();
    }
    ClearDrawing();
}

// ---- The reference arc ----

// Three clicks give a reference arc, kept with its centre; points on a line leave none; a second
// click on an arc through the first point finishes it along that arc.
TEST_F(SpdArcs, AReferenceArcThroughThreePointsOrAlongAnArc)
{
    ASSERT_NE(Choose("ArcRefPoint3P", MakePoint(1, 1)), nullptr);
    Click(MakePoint(1, 1));
    Move(MakePoint(2, 2));
    Click(MakePoint(2, 2));
    Move(MakePoint(2.6, 1.9));
    Move(MakePoint(3, 1));
    Click(MakePoint(3, 1));
    std::vector<Snapper*> refs = Placed("ArcRefPoint3P");
    ASSERT_EQ(refs.size(), 1u);
    Snapper* ref = refs[0];
    EXPECT_FALSE(HasOwnProp(ref, &spd::Arc3P3)) << "the centre form";
    EXPECT_NEAR(ref->p.x, 2, 1e-9);
    EXPECT_NEAR(ref->p.y, 1, 1e-9);
    EXPECT_NEAR(R(ref), 1, 1e-9);
    EXPECT_NEAR(GetArcSweep(A1(ref), A2(ref)), kPi, 1e-9);
    EXPECT_EQ(GetPropOrNil(ref, &spd::ArcCcw), 1) << "given clockwise";
    // Its one handle sits at the end, the third click.
    Snap* end = GetObjSnaps(ref);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(GetSnapName(end), &zn::right);
    const PointValue at = GetSnapGlobalPos(ref, &zn::right);
    EXPECT_NEAR(at.x, 3, 1e-9);
    EXPECT_NEAR(at.y, 1, 1e-9);
    // Points on a line: nothing, and the tool starts again.
    for (PointValue p : {MakePoint(1, 4), MakePoint(2, 4), MakePoint(2.6, 4), MakePoint(3, 4)}) {
        Move(p);
        Click(p);
    }
    EXPECT_EQ(Placed("ArcRefPoint3P").size(), 1u);
    ASSERT_NE(Cursor(), nullptr);
    EXPECT_TRUE(IsSpdInstance("ArcRefPoint3P", Cursor()));
    Key(27);
    Leave(MakePoint(8, 8));
    // Along a placed arc: from its end to its middle, finished by the second click.
    Snapper* arc = InsertArcR(MakePoint(5, 5), 1, 0, kPi, nullptr);
    ASSERT_NE(arc, nullptr);
    ASSERT_NE(Choose("ArcRefPoint3P", MakePoint(6, 5)), nullptr);
    Move(MakePoint(6, 5));
    Click(MakePoint(6, 5));
    Move(MakePoint(5, 6));
    EXPECT_EQ(GetPropOrNil(Cursor(), &spd::AutoSnappedP2), 1);
    Click(MakePoint(5, 6));
    refs = Placed("ArcRefPoint3P");
    ASSERT_EQ(refs.size(), 2u);
    Snapper* along = refs[1];
    EXPECT_NEAR(along->p.x, 5, 1e-9);
    EXPECT_NEAR(along->p.y, 5, 1e-9);
    EXPECT_NEAR(R(along), 1, 1e-9);
    EXPECT_NEAR(GetArcSweep(A1(along), A2(along)), kPi / 2, 1e-9);
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// Shown while the drawing help is, left off print-outs unless asked; out-of-reach or damaged
// values are refused at the load, an arc of no radius goes.
TEST_F(SpdArcs, AReferenceArcFollowsTheDrawingHelpAndItsLoadLimits)
{
    Snapper* ref = NewSnapper(Spd("ArcRefPoint3P"), 9);
    ASSERT_NE(ref, nullptr);
    AutoInsertObjPlain(ref, MakePoint(2, 2));
    PutRealProp(ref, &spd::ArcR, 1);
    SpdReshape(ref);
    EXPECT_TRUE(IsZVisible(ref));
    SetDrawingHelpVisible(0);
    NotifyDrawingTypeChanged(GetCurView());
    EXPECT_FALSE(IsZVisible(ref));
    PutZVisible(ref, 1);
    SpdCallVoid(ref, kSpdLoaded);
    EXPECT_FALSE(IsZVisible(ref)) << "hidden after a load too";
    SetDrawingHelpVisible(1);
    NotifyDrawingTypeChanged(GetCurView());
    EXPECT_TRUE(IsZVisible(ref));
    EXPECT_NE(GetPropOrNil(ref, &zp::DTNotOnPrinter), 0);
    PutPrefINT(kSpdPkg, "DefaultGeneralHelpLineOnPrintOut", 1);
    NotifyDrawingTypeChanged(GetCurView());
    EXPECT_EQ(GetPropOrNil(ref, &zp::DTNotOnPrinter), 0);
    RemovePref(kSpdPkg, "DefaultGeneralHelpLineOnPrintOut");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double r, a2;
        bool kept, gone;
    };
    // No radius last: the arc is gone then.
    const Case cases[] = {{1, 1, true, false},      {39999.99, 1, true, false},
                          {40000, 1, false, false}, {nan, 1, false, false},
                          {1, nan, false, false},   {0, 1, true, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.r);
        PutRealProp(ref, &spd::ArcR, k.r);
        PutRealProp(ref, &spd::ArcA2, k.a2);
        auto verify = SpdObjSlot<intptr_t (*)(Snapper*, int32_t)>(ref, kSpdVerifyLoad);
        ASSERT_NE(verify, nullptr);
        EXPECT_EQ(verify(ref, 500) != 0, k.kept);
        SpdCallVoid(ref, kSpdLoaded);
        EXPECT_EQ(IsInDeadpool(ref) != 0, k.gone);
    }
    FlushDeadpool();
    ClearDrawing();
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// ---- The placed arc ----

TEST_F(SpdArcs, AnEndHandleSnapsToAQuarterTurn)
{
    const PointValue c = MakePoint(3, 2);
    Snapper* arc = InsertArcR(c, 1, 0, kPi / 2, nullptr);
    ASSERT_NE(arc, nullptr);
    struct Case {
        double degrees, want;
    };
    // Within 3 degrees of a quarter turn the sweep lands on it.
    const Case cases[] = {{178, 180}, {183, 180}, {170, 170}, {268, 270}, {120, 120}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.degrees);
        Click(GetPolarPoint(c, A1(arc) + GetArcSweep(A1(arc), A2(arc)) / 4, 1));
        ASSERT_EQ(GetSelectObj(), arc);
        const PointValue h = Handle(arc, &zn::right);
        Move(h);
        Press(h);
        Release(h);
        ASSERT_EQ(GetExtendStretchMode(), kSpdStretchFollow);
        const PointValue to = GetPolarPoint(c, k.degrees * kDeg, 1.4);
        Move(to);
        Click(to);
        EXPECT_NEAR(GetArcSweep(A1(arc), A2(arc)), k.want * kDeg, 1e-9);
        EXPECT_NEAR(R(arc), 1, 1e-12) << "the end handle keeps the radius";
    }
    // The middle handle sets the radius, the centre handle moves the arc.
    Click(GetPolarPoint(c, A1(arc) + GetArcSweep(A1(arc), A2(arc)) / 4, 1));
    PointValue h = Handle(arc, &zn::top);
    Move(h);
    Press(h);
    Release(h);
    Move(GetPolarPoint(c, GetMidAngle(A1(arc), A2(arc)), 1.5));
    Click(GetPolarPoint(c, GetMidAngle(A1(arc), A2(arc)), 1.5));
    EXPECT_NEAR(R(arc), 1.5, 1e-9);
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// The slots the arcs share with the closed shapes: picked from the page and shown only while the
// View menu shows line-drawing parts; a key goes to the typed-input panel while it serves a shape.
TEST_F(SpdArcs, TheSharedSlotsFollowTheLineDrawingParts)
{
    Snapper* arc = InsertArcR(MakePoint(2, 2), 1, 0, 1, nullptr);
    ASSERT_NE(arc, nullptr);
    for (int on : {0, 1}) {
        SCOPED_TRACE(on);
        SetLineDrawingPartsVisible(on);
        EXPECT_EQ(IsSpdShapeToolActive(arc, nullptr) != 0, on == 1);
        PutZVisible(arc, 1 - on);
        UpdateLinePartsVisibility(arc);
        EXPECT_EQ(IsZVisible(arc) != 0, on == 1);
        // The arc's own visibility slot does the same.
        PutZVisible(arc, 1 - on);
        SpdCallVoid(arc, kSpdDrawingTypeChanged);
        EXPECT_EQ(IsZVisible(arc) != 0, on == 1);
    }
    SetLineDrawingPartsVisible(1);
    // Typed while the panel serves a tool, a digit is the panel's; without it the key is not.
    ASSERT_NE(Choose("ArcR", MakePoint(4, 4)), nullptr);
    Click(MakePoint(4, 4));
    Move(MakePoint(5, 4));
    ASSERT_TRUE(IsSpdInputPanelActive());
    EXPECT_EQ(SpdShapeKeyPress(Cursor(), '3', 1, 0, 0, 0), 1);
    EXPECT_TRUE(IsSpdInputLocked(0));
    EXPECT_EQ(SpdShapeKeyPress(Cursor(), '3', 0, 0, 0, 0), 1) << "a release is the panel's too";
    Leave(MakePoint(6, 6));
    EXPECT_FALSE(IsSpdInputPanelActive());
    EXPECT_EQ(SpdShapeKeyPress(arc, '3', 1, 0, 0, 0), 0);
}

// Radii of no arc go at the load, radii out of reach and damaged values are refused.
TEST_F(SpdArcs, TheLoadLimitsOfAPlacedArc)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double r, a1, a2;
        bool kept, gone;
    };
    const Case cases[] = {
        {1, 0, 1, true, false},     {39999.99, 0, 1, true, false}, {40000, 0, 1, false, false},
        {1e-10, 0, 1, true, false}, {0.99e-10, 0, 1, true, true},  {0, 0, 1, true, true},
        {-1, 0, 1, true, true},     {nan, 0, 1, false, false},     {1, nan, 1, false, false},
        {1, 0, inf, false, false},  {inf, 0, 1, false, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.r);
        Snapper* arc = NewArcRSnapper();
        ASSERT_NE(arc, nullptr);
        AutoInsertObjPlain(arc, MakePoint(1, 1));
        PutRealProp(arc, &spd::ArcR, k.r);
        PutRealProp(arc, &spd::ArcA1, k.a1);
        PutRealProp(arc, &spd::ArcA2, k.a2);
        auto verify = SpdObjSlot<intptr_t (*)(Snapper*, int32_t)>(arc, kSpdVerifyLoad);
        ASSERT_NE(verify, nullptr);
        EXPECT_EQ(verify(arc, 500) != 0, k.kept);
        SpdCallVoid(arc, kSpdLoaded);
        EXPECT_EQ(IsInDeadpool(arc) != 0, k.gone);
        // An arc of that geometry is never inserted in the first place.
        EXPECT_EQ(InsertArcR(MakePoint(1, 1), k.r, k.a1, k.a2, nullptr) != nullptr,
                  k.kept && !k.gone);
        FlushDeadpool();
    }
    ClearDrawing();
}

TEST_F(SpdArcs, ADrawingOfArcsSavedAndOpenedAgainIsTheSameBytes)
{
    const std::string first = (dir() / "arcs.zr").string(), second = (dir() / "again.zr").string();
    auto bytes = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    LoadPkg(kSpdPkg);
    InsertArcR(MakePoint(1, 1), 0.75, 0.25, 4, nullptr);
    InsertArcR(MakePoint(3, 2), 2, 5, 1, nullptr);
    InsertArcR(MakePoint(1e3, -2e3), 1e-4, 0, 0, nullptr);
    InsertArcR2(MakePoint(5, 1), 1.2, 1, 3, 0.2, nullptr);
    Snapper* ref = NewSnapper(Spd("ArcRefPoint3P"), 9);
    ASSERT_NE(ref, nullptr);
    AutoInsertObjPlain(ref, MakePoint(7, 2));
    PutRealProp(ref, &spd::ArcR, 1.5);
    PutRealProp(ref, &spd::ArcA1, 0.5);
    PutRealProp(ref, &spd::ArcA2, 2.5);
    PutProp(ref, &spd::ArcCcw, 1);
    SpdReshape(ref);
    ASSERT_EQ(Placed("ArcR").size(), 3u);
    ASSERT_EQ(Placed("ArcR2").size(), 1u);
    for (int mode : {1, 0}) {
        SCOPED_TRACE(mode);
        SetBinFileMode(mode);
        ASSERT_TRUE(SaveDrawing(first.c_str(), 0, 0, 0, 0, nullptr));
        ClearDrawing();
        ASSERT_EQ(LoadDrawingFile(first.c_str(), 0), kLoadOk);
        EXPECT_FALSE(HadLoadDamage());
        ASSERT_EQ(Placed("ArcR").size(), 3u);
        ASSERT_EQ(Placed("ArcR2").size(), 1u);
        ASSERT_EQ(Placed("ArcRefPoint3P").size(), 1u);
        ASSERT_TRUE(SaveDrawing(second.c_str(), 0, 0, 0, 0, nullptr));
        EXPECT_EQ(bytes(first), bytes(second));
    }
    // The shipped sample is this drawing (ZR_WRITE_SPD_ARCS names a file to make it again).
    SetBinFileMode(1);
    if (const char* out = std::getenv("ZR_WRITE_SPD_ARCS")) {
        ASSERT_TRUE(SaveDrawing(out, 0, 0, 0, 0, nullptr)) << out;
    }
    auto look = [] {
        std::vector<std::vector<double>> seen;
        for (const char* klass : {"ArcR", "ArcR2", "ArcRefPoint3P"})
            for (Snapper* arc : Placed(klass))
                seen.push_back({arc->p.x, arc->p.y, arc->rot, R(arc), A1(arc), A2(arc),
                                GetRealPropOrZero(arc, &spd::thick)});
        std::sort(seen.begin(), seen.end());
        return seen;
    };
    const auto drawn = look();
    ClearDrawing();
    const std::string shipped = (Home() / "std/samples/arcs.zr").string();
    ASSERT_EQ(LoadDrawingFile(shipped.c_str(), 0), kLoadOk) << shipped;
    EXPECT_FALSE(HadLoadDamage());
    EXPECT_EQ(look(), drawn);
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

}  // namespace
