// The elliptic arc's geometry at 1 mm, 1 m and 10 km: the handle angles, the parametric angle,
// points and tangents, the nearest point, splitting and flattening. Each case and its answer go
// to artifacts/superdraw-earcs.txt, which earcref.py recomputes from the rules' description; the
// named cases are asserted here too.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "std/superdraw/arc/earcgeom.h"

namespace {

constexpr double kPi = 3.141592653589793;
const double kScales[] = {1e-3, 1, 1e4};

std::string V(double v)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}
std::string P(PointValue p) { return V(p.x) + "," + V(p.y); }

std::vector<std::string>& Lines()
{
    static std::vector<std::string> lines;
    return lines;
}

class EArcGeom : public ::testing::Test {
protected:
    static void TearDownTestSuite()
    {
        std::filesystem::create_directories(ZR_SPD_ARTIFACTS);
        std::FILE* f =
            std::fopen((std::string(ZR_SPD_ARTIFACTS) + "/superdraw-earcs.txt").c_str(), "w");
        ASSERT_NE(f, nullptr);
        for (const std::string& line : Lines()) std::fprintf(f, "%s\n", line.c_str());
        std::fclose(f);
    }
};

// The arcs of the tables, in metres at scale 1: rotated, whole, nearly circular, flat, through 0.
struct Shape {
    double cx, cy, ra, rb, rot, a1, a2;
};
const Shape kShapes[] = {
    {0, 0, 2, 1, 0, 0, kPi / 2},
    {1, -2, 3, 1.5, 0.7, 5.5, 1.2},          // through 0, turned
    {-4, 3, 1, 2.5, 2.9, 1, 1},              // whole
    {0.5, 0.5, 1, 1.0000001, -0.3, 2, 4.5},  // nearly a circle
    {2, 2, 5, 0.2, 4, 3, 6},                 // long and thin
    {0, 0, 1.5, 1, kPi / 6, 4.7, 0.3},
    {3, 1, 0.7, 0.4, 1.3, 0, 6.283185307179586},
};

EArcValue At(const Shape& s, double k)
{
    return EArcValue {MakePoint(s.cx * k, s.cy * k), s.ra * k, s.rb * k, s.rot, s.a1, s.a2};
}
std::string Head(const char* kind, const EArcValue& e, double k)
{
    return std::string(kind) + " scale=" + V(k) + " c=" + P(e.centre) + " ra=" + V(e.ra) +
           " rb=" + V(e.rb) + " rot=" + V(e.rotation) + " a1=" + V(e.start) + " a2=" + V(e.end);
}

TEST_F(EArcGeom, HandleAnglesAndParametricAngle)
{
    // An end angle of 0 or 2 pi puts the A handle at 0 whatever else.
    for (double a1 : {0.5, 2.0, 4.0})
        for (int32_t ccw : {0, 1}) {
            EXPECT_EQ(EArcAxisAHandleAngle(a1, 0, ccw), 0);
            EXPECT_EQ(EArcAxisAHandleAngle(a1, 2 * kPi, ccw), 0);
        }
    // A forward arc whose middle is on the left has its A handle at pi; the B handle follows
    // the middle's half.
    EXPECT_EQ(EArcAxisAHandleAngle(2, 4, 0), kPi);
    EXPECT_EQ(EArcAxisAHandleAngle(2, 4, 1), 0);
    EXPECT_EQ(EArcAxisBHandleAngle(2, 4, 0), kPi / 2);
    EXPECT_EQ(EArcAxisBHandleAngle(3.5, 5, 0), 3 * kPi / 2);
    EXPECT_EQ(EArcAxisBHandleAngle(0.5, 1.5, 0), kPi / 2);
    EXPECT_NEAR(EArcAxisBHandleAngle(0.5, 1.5, 1), 3 * kPi / 2, 1e-14);
    // The parametric angle of the point in a direction lies in that direction.
    EXPECT_NEAR(EArcParamAngle(2, 1, kPi / 4), std::atan(2.0), 1e-15);
    const double angles[] = {0, 0.3, 1, kPi / 2, 2, 3, kPi, 4, 4.712, 5.5, 6.28, -0.5, 7, 1e-12};
    for (double a1 : angles)
        for (double a2 : angles)
            for (int32_t ccw : {0, 1})
                Lines().push_back("axis a1=" + V(a1) + " a2=" + V(a2) +
                                  " ccw=" + std::to_string(ccw) +
                                  " -> u=" + V(EArcAxisAHandleAngle(a1, a2, ccw)) +
                                  " t=" + V(EArcAxisBHandleAngle(a1, a2, ccw)));
    for (double k : kScales)
        for (double ra : {1.0, 3.0, 0.2})
            for (double rb : {1.0, 0.5, 2.0})
                for (double polar : angles) {
                    const double t = EArcParamAngle(ra * k, rb * k, polar);
                    EXPECT_GE(t, 0);
                    EXPECT_LT(t, 2 * kPi);
                    Lines().push_back("param scale=" + V(k) + " ra=" + V(ra * k) +
                                      " rb=" + V(rb * k) + " polar=" + V(polar) + " -> t=" + V(t));
                }
}

TEST_F(EArcGeom, PointsTangentsAndNearest)
{
    for (double k : kScales)
        for (const Shape& s : kShapes) {
            const EArcValue e = At(s, k);
            for (int i = 0; i <= 12; i++) {
                const double t = -1 + i * 0.7;
                const PointValue p = EArcPointAt(e, t);
                Lines().push_back(Head("point", e, k) + " t=" + V(t) + " -> p=" + P(p) +
                                  " tan=" + V(EArcTangentAt(e, t)) +
                                  " on=" + std::to_string(IsParamOnEArc(e, t, 1e-10)));
            }
            // Points inside, outside, at the centre and far away.
            const PointValue probes[] = {{0, 0},  {0.3, 0.2}, {3, 3},       {-2, 1},
                                         {0, -4}, {5, -1},    {-0.1, 0.05}, {40, 70}};
            for (PointValue q : probes) {
                const PointValue p = MakePoint(e.centre.x + q.x * k, e.centre.y + q.y * k);
                const double t = EArcNearestParam(e, p);
                EXPECT_EQ(IsParamOnEArc(e, t, 1e-9), 1);
                Lines().push_back(Head("nearest", e, k) + " p=" + P(p) + " -> t=" + V(t) +
                                  " d=" + V(EArcDistance(e, p)));
            }
        }
}

TEST_F(EArcGeom, SplittingAndFlattening)
{
    for (double k : kScales)
        for (const Shape& s : kShapes) {
            const EArcValue e = At(s, k);
            for (double f : {0.0, 1e-12, 0.25, 0.5, 0.9, 1.0, 1.3}) {
                const double t = e.start + f * EArcSweep(e);
                EArcValue a {}, b {};
                const int32_t ok = SplitEArcAtParam(e, t, &a, &b);
                std::string line =
                    Head("split", e, k) + " t=" + V(t) + " -> ok=" + std::to_string(ok);
                if (ok) {
                    // The two pieces meet at the cut and keep the whole sweep.
                    EXPECT_NEAR(EArcSweep(a) + EArcSweep(b), EArcSweep(e), 1e-9);
                    line += " s1=" + V(a.start) + " e1=" + V(a.end) + " s2=" + V(b.start) +
                            " e2=" + V(b.end);
                }
                Lines().push_back(line);
            }
            for (double tol : {1e-6, 1e-3, 0.05, 0.0, -1.0}) {
                std::vector<PointValue> pts;
                FlattenEArc(e, tol * k, &pts);
                ASSERT_GE(pts.size(), 2u);
                ASSERT_LE(pts.size(), static_cast<size_t>(kMaxEArcFlattenPoints));
                Lines().push_back(Head("flatten", e, k) + " tol=" + V(tol * k) + " -> n=" +
                                  std::to_string(pts.size()) + " first=" + P(pts.front()) +
                                  " last=" + P(pts.back()) + " mid=" + P(pts[pts.size() / 2]));
            }
        }
    // A whole ellipse has no ends to cut between.
    EArcValue a {}, b {};
    EXPECT_EQ(SplitEArcAtParam(At(kShapes[2], 1), 2, &a, &b), 0);
}

}  // namespace
