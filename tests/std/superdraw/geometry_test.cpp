// The rules that turn the pointer into a line end, at 1 mm, 1 m and 10 km: each case and the
// program's answer are written to artifacts/superdraw-geometry.txt, which a reference written in
// python3 from the rules' description (lineref.py) recomputes. The cases the description names
// are asserted here as well.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "kernel/basic/geom.h"
#include "kernel/core/graph/feature.h"
#include "std/superdraw/basic.h"
#include "std/superdraw/line/line2.h"
#include "tests/std/superdraw/spd_fixture.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kDeg = kPi / 180;
const double kScales[] = {1e-3, 1, 1e4};

bool Unset(double v) { return !(std::fabs(v) < 1e300); }

std::string V(double v)
{
    if (Unset(v)) return "unset";
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}
std::string P(PointValue p) { return V(p.x) + "," + V(p.y); }

// The typed fields of a case, each unset when not typed.
struct Typed {
    double L = HugeCoord, A = HugeCoord, X = HugeCoord, Y = HugeCoord;
};

class SpdGeometry : public SpdWindow {
protected:
    void TearDown() override
    {
        if (!lines_.empty()) {
            std::filesystem::create_directories(ZR_SPD_ARTIFACTS);
            std::FILE* f =
                std::fopen((std::string(ZR_SPD_ARTIFACTS) + "/superdraw-geometry.txt").c_str(),
                           Appends() ? "a" : "w");
            ASSERT_NE(f, nullptr);
            for (const std::string& line : lines_) std::fprintf(f, "%s\n", line.c_str());
            std::fclose(f);
        }
        SpdWindow::TearDown();
    }
    // The first test of the run starts the file, the others add to it.
    static bool Appends()
    {
        static int written = 0;
        return written++ > 0;
    }
    void Write(const std::string& line) { lines_.push_back(line); }

    // The typed fields locked with their values, the others free.
    static void Lock(const Typed& t)
    {
        ResetSpdInputLocks();
        const double values[] = {t.L, t.A, t.X, t.Y};
        for (int32_t i = 0; i < 4; i++)
            if (!Unset(values[i])) {
                UnlockSpdInput(i);
                SetSpdInputValue(i, values[i]);
                LockSpdInput(i);
            }
    }
    static std::string TypedText(const Typed& t)
    {
        return " L=" + V(t.L) + " A=" + V(t.A) + " X=" + V(t.X) + " Y=" + V(t.Y);
    }
    static void Steps(double angleStep, double lengthStep)
    {
        PutPrefREAL(kSpdPkg, "DefaultAngleStep", angleStep);
        PutPrefREAL(kSpdPkg, "DefaultLineLengthStep", lengthStep);
    }
    // The segment the geometry rule looks for, recorded as the last point snap's owner.
    static Snapper* Segment(PointValue a, PointValue b)
    {
        Snapper* line = PlaceLine(a, b, nullptr);
        if (line) GetSpdSnapFeature()->context = line;
        return line;
    }

    std::vector<std::string> lines_;
};

TEST_F(SpdGeometry, AxesAndTheAngleStep)
{
    // The named cases first.
    EXPECT_EQ(SnapAngleToAxes(358 * kDeg), 0);
    EXPECT_TRUE(Unset(SnapAngleToAxes(3.5 * kDeg)));
    EXPECT_NEAR(SnapAngleToAxes(92 * kDeg), kPi / 2, 1e-15);
    EXPECT_NEAR(SnapAngleToStep(22 * kDeg, 15), 15 * kDeg, 1e-15);
    EXPECT_NEAR(SnapAngleToStep(23 * kDeg, 15), 30 * kDeg, 1e-15);
    EXPECT_EQ(SnapAngleToStep(5 * kDeg, 15), 0);
    // 7.5 advances by whole degrees: 0, 7, 14, 21, ...
    EXPECT_NEAR(SnapAngleToStep(21 * kDeg, 7.5), 21 * kDeg, 1e-15);
    EXPECT_NEAR(SnapAngleToStep(16 * kDeg, 7.5), 14 * kDeg, 1e-15);

    std::vector<double> angles;
    for (double d = -10; d <= 370; d += 0.25) angles.push_back(d * kDeg);
    for (int k = 0; k < 4; k++)
        for (double edge : {-3.0, 3.0})
            for (double off : {-1e-8, 1e-8}) angles.push_back((k * 90 + edge) * kDeg + off);
    for (double a : angles) Write("axes a=" + V(a) + " -> r=" + V(SnapAngleToAxes(a)));
    for (double step : {15.0, 7.5, 10.0, 45.0, 90.0, 1.0, 24.0, 0.5}) {
        std::vector<double> cases = angles;
        for (double m = 0; m <= 360; m += step)
            for (double off : {-1e-8, 1e-8}) cases.push_back((m + step / 2) * kDeg + off);
        for (double a : cases)
            Write("step a=" + V(a) + " s=" + V(step) + " -> r=" + V(SnapAngleToStep(a, step)));
    }
}

TEST_F(SpdGeometry, TheLengthStepAndThePointOnASegment)
{
    struct {
        double length, rounded;
    } named[] = {{0.2, 0.5}, {1.25, 1.0}, {1.26, 1.5}, {0.25, 0.5}, {0.74, 0.5}, {0.76, 1.0}};
    for (const auto& c : named) {
        double length = c.length;
        RoundLengthToStep(&length, 0.5);
        EXPECT_NEAR(length, c.rounded, 1e-12) << c.length;
    }
    for (double s : kScales) {
        const double step = 0.5 * s;
        for (double l : {0.0, 0.1, 0.2, 0.25, 0.3, 0.5, 0.74, 0.75, 0.76, 1.0, 1.24, 1.25, 1.26,
                         1.75, 2.3, 7.125, 10.0, 333.3}) {
            double length = l * s;
            RoundLengthToStep(&length, step);
            Write("round scale=" + V(s) + " l=" + V(l * s) + " s=" + V(step) +
                  " -> r=" + V(length));
        }
        // Zero-length and tiny segments, points beside a segment (parallel to it) and on its
        // line beyond an end.
        const PointValue a = MakePoint(2 * s, 1 * s), b = MakePoint(6 * s, 3 * s);
        const double tol = 1e-6;
        struct Seg {
            PointValue a, b;
        };
        std::vector<Seg> segments = {{a, b},
                                     {a, a},
                                     {a, MakePoint(a.x + 0.5e-6, a.y - 0.5e-6)},
                                     {a, MakePoint(a.x, a.y + s)},
                                     {a, MakePoint(a.x + s, a.y)}};
        for (const Seg& g : segments) {
            const double dx = g.b.x - g.a.x, dy = g.b.y - g.a.y;
            const double len = std::hypot(dx, dy);
            const double nx = len > 0 ? -dy / len : 0, ny = len > 0 ? dx / len : 1;
            std::vector<PointValue> points = {g.a, g.b, MakePoint(g.a.x + dx / 2, g.a.y + dy / 2)};
            for (double off : {1e-12, 1e-9, 3e-8, 1e-6, 1e-3 * s})
                points.push_back(MakePoint(g.a.x + dx / 3 + nx * off, g.a.y + dy / 3 + ny * off));
            for (double beyond : {0.5e-6, 2e-6, 0.1 * s})
                points.push_back(MakePoint(g.b.x + (len > 0 ? dx / len : 0) * beyond,
                                           g.b.y + (len > 0 ? dy / len : 0) * beyond));
            for (PointValue p : points)
                Write("onseg scale=" + V(s) + " p=" + P(p) + " a=" + P(g.a) + " b=" + P(g.b) +
                      " tol=" + V(tol) + " -> r=" + V(IsPointOnSegment(p, g.a, g.b, tol)));
        }
    }
    // The named ones.
    EXPECT_EQ(IsPointOnSegment(MakePoint(1, 0.0001), MakePoint(0, 0), MakePoint(2, 0), 0.001), 1);
    EXPECT_EQ(IsPointOnSegment(MakePoint(1, 0.0001), MakePoint(0, 0), MakePoint(20, 0), 0.001), 0);
    EXPECT_EQ(IsPointOnSegment(MakePoint(1, 1), MakePoint(1, 1), MakePoint(1, 1), 1e-6), 0);
}

TEST_F(SpdGeometry, RightAnglesToTheSegmentTheStartLiesOn)
{
    for (double s : kScales) {
        const PointValue a = MakePoint(1 * s, 1 * s), b = MakePoint(5 * s, 2 * s);
        Snapper* segment = Segment(a, b);
        ASSERT_NE(segment, nullptr);
        const PointValue on = MakePoint(a.x + (b.x - a.x) / 2, a.y + (b.y - a.y) / 2);
        const PointValue off = MakePoint(on.x, on.y + 0.5 * s);
        const double d = GetPointAngle(a, b);
        for (double base : {d, d + kPi, d + kPi / 2, d + 3 * kPi / 2})
            for (double offDeg : {0.0, 3.0, -3.0, 5.9, -5.9, 6.1, -6.1, 10.0, 45.0})
                for (double eps : {0.0, 1e-7, -1e-7}) {
                    const double angle = std::fmod(base + offDeg * kDeg + eps + 4 * kPi, 2 * kPi);
                    for (PointValue p : {on, off})
                        Write("geom scale=" + V(s) + " p=" + P(p) + " a=" + V(angle) +
                              " seg=" + P(a) + "," + P(b) +
                              " -> r=" + V(SnapAngleToGeometry(p.x, p.y, angle)));
                }
        // 93 degrees to it gives exactly a right angle.
        EXPECT_NEAR(SnapAngleToGeometry(on.x, on.y, d + 93 * kDeg), d + kPi / 2, 1e-12) << s;
        EXPECT_TRUE(Unset(SnapAngleToGeometry(off.x, off.y, d + 93 * kDeg))) << s;
        DeleteSpdObject(segment);
        GetSpdSnapFeature()->context = nullptr;
    }
}

TEST_F(SpdGeometry, TheEndConstraints)
{
    for (double s : kScales) {
        const PointValue a = MakePoint(1 * s, 1 * s), b = MakePoint(5 * s, 2 * s);
        // The tool's shape is the window's cursor object (the steps apply to it), kept away
        // from the geometry.
        ASSERT_NE(Choose("Line", MakePoint(-50 * s, -50 * s)), nullptr);
        Snapper* segment = Segment(a, b);
        ASSERT_NE(segment, nullptr);
        const PointValue on = MakePoint(a.x + (b.x - a.x) / 2, a.y + (b.y - a.y) / 2);
        const PointValue off = MakePoint(-3 * s, 4 * s);
        const double d = GetPointAngle(a, b);
        std::vector<Typed> typed(7);
        typed[1].L = 2.5 * s;
        typed[2].A = 45 * kDeg;
        typed[3].L = 0.7 * s;
        typed[3].A = 200 * kDeg;
        typed[4].X = 1.5 * s;
        typed[5].Y = -2 * s;
        typed[6].X = 3 * s;
        typed[6].Y = 0;
        std::vector<double> angles = {0,
                                      1 * kDeg,
                                      2.9 * kDeg,
                                      22 * kDeg,
                                      23 * kDeg,
                                      44 * kDeg,
                                      91 * kDeg,
                                      181 * kDeg,
                                      271 * kDeg,
                                      333 * kDeg,
                                      d + 93 * kDeg,
                                      d + 2 * kDeg,
                                      d + 185 * kDeg};
        for (double astep : {0.0, 15.0})
            for (double lstep : {0.0, 0.5 * s})
                for (const Typed& t : typed)
                    for (int32_t snapped : {0, 1})
                        for (PointValue start : {on, off})
                            for (double angle : angles)
                                for (double l : {0.3 * s, 1.26 * s, 1500.0, 999.9999999999}) {
                                    Steps(astep, lstep);
                                    Lock(t);
                                    angle = std::fmod(angle, 2 * kPi);
                                    const PointValue end = GetPolarPoint(start, angle, l);
                                    // The end: the start fixed.
                                    PointValue p = end;
                                    double length = l, ang = angle;
                                    ConstrainLineEnd(snapped, start.x, start.y, &p, &length, &ang);
                                    const std::string inputs =
                                        " scale=" + V(s) + " snapped=" + V(snapped) + TypedText(t) +
                                        " astep=" + V(astep) + " lstep=" + V(lstep) +
                                        " seg=" + P(a) + "," + P(b) + " len=" + V(l) +
                                        " ang=" + V(angle);
                                    Write("end start=" + P(start) + " end=" + P(end) + inputs +
                                          " -> p=" + P(p) + " len=" + V(length) + " ang=" + V(ang));
                                    // The start: the same points, the end fixed.
                                    PointValue q = end;
                                    length = l;
                                    ang = std::fmod(angle + kPi, 2 * kPi);
                                    ConstrainLineStart(snapped, start.x, start.y, &q, &length,
                                                       &ang);
                                    Write("start fixed=" + P(start) + " moving=" + P(end) +
                                          " scale=" + V(s) + " snapped=" + V(snapped) +
                                          TypedText(t) + " astep=" + V(astep) + " lstep=" +
                                          V(lstep) + " seg=" + P(a) + "," + P(b) + " len=" + V(l) +
                                          " ang=" + V(std::fmod(angle + kPi, 2 * kPi)) +
                                          " -> p=" + P(q) + " len=" + V(length) + " ang=" + V(ang));
                                }
        // The named cases: typed X and Y give exactly start + (X, -Y); a long line stops at
        // 1000 m, one of exactly 1000 m keeps its length.
        Steps(15, 0);
        Typed xy;
        xy.X = 3 * s;
        xy.Y = 0.001 * s;
        Lock(xy);
        PointValue p = GetPolarPoint(off, 0.1, s);
        double length = s, ang = 0.1;
        ConstrainLineEnd(0, off.x, off.y, &p, &length, &ang);
        EXPECT_EQ(p.x, off.x + 3 * s);
        EXPECT_EQ(p.y, off.y - 0.001 * s);
        Lock(Typed());
        for (double l : {1500.0, 1000.0}) {
            p = GetPolarPoint(off, 0.3, l);
            length = l;
            ang = 0.3;
            ConstrainLineEnd(1, off.x, off.y, &p, &length, &ang);
            EXPECT_EQ(length, 1000.0) << l;
        }
        if (GetAnimation()) EndAnyAnimation();
        ReleaseCursorObj(W());
        DeleteSpdObject(segment);
        GetSpdSnapFeature()->context = nullptr;
    }
}

}  // namespace

namespace {

// The corner of two double-line segments: the mitre of a turn (its limit of 15), where the offset
// lines of a chain drawn on a side meet, and where a side puts the base line.
TEST_F(SpdGeometry, TheCornersOfDoubleLines)
{
    const double turns[] = {90, -90, 170, -170, 10, -10, 0, 180, 45, -135, 30, 359};
    for (double s : kScales) {
        const double t = 0.2 * s;
        for (double r1 : {0.0, 0.7, 4.0})
            for (double turn : turns) {
                const double r2 = r1 + turn * kDeg;
                Write("mitre scale=" + V(s) + " r1=" + V(r1) + " r2=" + V(r2) + " t=" + V(t) +
                      " -> i=" + V(GetLine2Mitre(r1, r2, t)));
            }
        // Each turn from a segment of the length into the next one, on each side.
        for (double l : {1.0 * s, 1e-4})
            for (double r1 : {0.0, 2.5})
                for (double turn : {90.0, -90.0, 10.0, -10.0, 170.0, -170.0, 45.0})
                    for (int32_t side : {0, 1, 2}) {
                        const PointValue a = MakePoint(0.3 * s, -0.2 * s);
                        const PointValue b =
                            MakePoint(a.x + l * std::cos(r1), a.y + l * std::sin(r1));
                        const double r2 = r1 + turn * kDeg;
                        const PointValue c =
                            MakePoint(b.x + l * std::cos(r2), b.y + l * std::sin(r2));
                        const double d = GetPolyLine3Corner({a, b}, {b, c}, side, t);
                        Write("corner scale=" + V(s) + " a=" + P(a) + " b=" + P(b) + " c=" + P(c) +
                              " side=" + V(side) + " t=" + V(t) + " -> d=" + V(d));
                    }
    }
    for (int32_t side : {0, 1, 2, 3, -1, 7})
        for (double t : {0.2, 1e-3, 1e4})
            Write("side side=" + V(side) + " t=" + V(t) + " -> c=" + V(GetLine2SideShift(side, t)));
    // The cases as the tools meet them: a right angle of 0.2 mitres by 0.2 either way, a
    // sharp turn of a thick line keeps its offsets, straight on is no corner.
    EXPECT_NEAR(GetLine2Mitre(0, kPi / 2, 0.2), 0.2, 1e-12);
    EXPECT_NEAR(GetLine2Mitre(0, -kPi / 2, 0.2), -0.2, 1e-12);
    EXPECT_NEAR(GetLine2Mitre(0, 170 * kDeg, 2), HugeCoord, 1);
    EXPECT_NEAR(GetLine2Mitre(1, 1, 0.2), 0, 1e-15);
    const PointValue o = MakePoint(0, 0), x = MakePoint(2, 0), y = MakePoint(2, 2);
    EXPECT_NEAR(GetPolyLine3Corner({o, x}, {x, y}, 2, 0.2), 0.2, 1e-12);
    EXPECT_NEAR(GetPolyLine3Corner({o, x}, {x, y}, 1, 0.2), -0.2, 1e-12);
    EXPECT_NEAR(GetPolyLine3Corner({o, x}, {x, y}, 0, 0.2), 0.1, 1e-12);
    EXPECT_DOUBLE_EQ(GetLine2SideShift(1, 0.2), -0.2);
    EXPECT_DOUBLE_EQ(GetLine2SideShift(2, 0.2), 0);
    EXPECT_DOUBLE_EQ(GetLine2SideShift(9, 0.2), -0.1);
}

}  // namespace
