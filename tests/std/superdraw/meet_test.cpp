// The meet tools and the guided trim at 1 mm, 1 m and 10 km: each case and the drawing it left
// are written to artifacts/superdraw-meet.txt, which lineref.py --meet recomputes from the rules'
// description (where two shapes continued beyond their picked ends cross, the collinear join; the
// stretch a drag along a line, arc or elliptic arc takes away). The hatching's bounds. From the
// page: one undo step for each meet and each trim, the choice among several meet points, the
// tool's end following an arc.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "kernel/core/autoinsert/autoinsert.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/grid.h"
#include "kernel/core/undo/undo.h"
#include "std/superdraw/arc/arc.h"
#include "std/superdraw/arc/earc.h"
#include "std/superdraw/arc/earcgeom.h"
#include "std/superdraw/line/meetline.h"
#include "std/superdraw/line/trim.h"
#include "tests/std/superdraw/spd_fixture.h"

namespace {

constexpr double kMeetPi = 3.141592653589793;
const double kMeetScales[] = {1e-3, 1, 1e4};

std::string Num(double v)
{
    if (!(std::fabs(v) < 1e300)) return "unset";
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}
std::string Pt(PointValue p) { return Num(p.x) + "," + Num(p.y); }
std::string Nums(const std::vector<double>& vs)
{
    std::string s;
    for (double v : vs) s += (s.empty() ? "" : ",") + Num(v);
    return s.empty() ? "none" : s;
}

// A shape of a case: a line, an arc by radius or an elliptic arc, scaled.
struct Shape {
    char kind;  // 'l' line, 'a' arc (centre, radius, absolute angles), 'e' elliptic arc
    std::vector<double> v;
};

class SpdMeet : public SpdWindow {
protected:
    void TearDown() override
    {
        Clear();
        if (!lines_.empty()) {
            std::filesystem::create_directories(ZR_SPD_ARTIFACTS);
            static int written = 0;
            std::FILE* f =
                std::fopen((std::string(ZR_SPD_ARTIFACTS) + "/superdraw-meet.txt").c_str(),
                           written++ ? "a" : "w");
            ASSERT_NE(f, nullptr);
            for (const std::string& line : lines_) std::fprintf(f, "%s\n", line.c_str());
            std::fclose(f);
        }
        SpdWindow::TearDown();
    }
    static void Clear()
    {
        for (const char* klass : {"Line", "Line2", "ArcR", "EArcR"})
            for (Snapper* s : Placed(klass)) DeleteSpdObject(s);
        FlushDeadpool();
    }
    static Snapper* Make(const Shape& s, double k)
    {
        const std::vector<double>& v = s.v;
        if (s.kind == 'l')
            return InsertLine(MakePoint(v[0] * k, v[1] * k), MakePoint(v[2] * k, v[3] * k),
                              nullptr);
        if (s.kind == 'a')
            return InsertArcR(MakePoint(v[0] * k, v[1] * k), v[2] * k, v[3], v[4], nullptr);
        return CreateEArcR(MakePoint(v[0] * k, v[1] * k), v[2] * k, v[3] * k, v[4], v[5], v[6],
                           nullptr);
    }
    static std::string Describe(const Shape& s, double k, const char* suffix = "")
    {
        std::vector<double> v = s.v;
        const size_t lengths = s.kind == 'l' ? 4 : s.kind == 'a' ? 3 : 4;
        for (size_t i = 0; i < lengths; i++) v[i] *= k;
        return std::string(s.kind == 'l'   ? "seg"
                           : s.kind == 'a' ? "arc"
                                           : "earc") +
               suffix + "=" + Nums(v);
    }
    // Every line of the drawing as x1,y1,x2,y2, its lower end first, in order.
    static std::string LinesLeft()
    {
        std::vector<std::vector<double>> all;
        for (Snapper* line : Placed("Line")) {
            LineValue s = GetLineSegment(line);
            if (s.p2.x < s.p1.x || (s.p2.x == s.p1.x && s.p2.y < s.p1.y)) std::swap(s.p1, s.p2);
            all.push_back({s.p1.x, s.p1.y, s.p2.x, s.p2.y});
        }
        std::sort(all.begin(), all.end());
        std::vector<double> flat;
        for (const auto& l : all) flat.insert(flat.end(), l.begin(), l.end());
        return Nums(flat);
    }
    // The drawing's lines are these, each from its lower end, in order.
    static void ExpectLines(const std::vector<std::vector<double>>& want)
    {
        std::vector<double> flat;
        for (const auto& l : want) flat.insert(flat.end(), l.begin(), l.end());
        ExpectNumbers(LinesLeft(), flat);
    }
    static void ExpectNumbers(const std::string& text, const std::vector<double>& flat)
    {
        std::vector<double> got;
        for (size_t at = 0; at < text.size();) {
            size_t comma = text.find(',', at);
            if (comma == std::string::npos) comma = text.size();
            got.push_back(std::stod(text.substr(at, comma - at)));
            at = comma + 1;
        }
        ASSERT_EQ(got.size(), flat.size()) << text;
        for (size_t i = 0; i < got.size(); i++) EXPECT_NEAR(got[i], flat[i], 1e-9) << text;
    }
    static std::string ArcsLeft()
    {
        std::vector<double> flat;
        for (Snapper* arc : Placed("ArcR")) {
            flat.push_back(std::fmod(arc->rot + GetRealPropOrZero(arc, &spd::ArcA1) + 8 * kMeetPi,
                                     2 * kMeetPi));
            flat.push_back(std::fmod(arc->rot + GetRealPropOrZero(arc, &spd::ArcA2) + 8 * kMeetPi,
                                     2 * kMeetPi));
        }
        for (Snapper* arc : Placed("EArcR")) {
            const EArcValue e = GetEArcValue(arc);
            flat.push_back(NormEArcAngle(e.start));
            flat.push_back(NormEArcAngle(e.end));
        }
        return Nums(flat);
    }
    std::vector<std::string> lines_;
};

// The picked end of an arc's case and the direction it leaves in.
PointValue ArcEnd(const Shape& s, double k, bool atEnd, double* leaving)
{
    if (s.kind == 'a') {
        const double a = atEnd ? s.v[4] : s.v[3];
        *leaving = atEnd ? a + kMeetPi / 2 : a - kMeetPi / 2;
        return GetPolarPoint(MakePoint(s.v[0] * k, s.v[1] * k), a, s.v[2] * k);
    }
    const EArcValue e {
        MakePoint(s.v[0] * k, s.v[1] * k), s.v[2] * k, s.v[3] * k, s.v[4], s.v[5], s.v[6]};
    const double t = atEnd ? e.end : e.start;
    *leaving = atEnd ? EArcTangentAt(e, t) : EArcTangentAt(e, t) + kMeetPi;
    return EArcPointAt(e, t);
}

// Two shapes and their picked ends; the meet point the pair should find is the reference's.
TEST_F(SpdMeet, TwoShapesMeetWhereTheyCrossAheadOfTheirPickedEnds)
{
    struct Case {
        const char* what;
        Shape a;
        double pa[2];  // for a line its picked end; for an arc 1 at its end, 0 at its start
        Shape b;       // an empty kind: a line across the arc's tangent, `ahead` along it
        double pb[2];
        double ahead;
        bool sameLook;
    };
    const Case cases[] = {
        {"a corner with a gap", {'l', {0, 0, 4, 0}}, {4, 0}, {'l', {5, 5, 5, 1}}, {5, 1}, 0, true},
        {"a corner overshot", {'l', {0, 0, 6, 0}}, {6, 0}, {'l', {5, 5, 5, 1}}, {5, 1}, 0, true},
        {"a slanted corner",
         {'l', {1, 1, 3, 2}},
         {3, 2},
         {'l', {9, -1, 7, 0.5}},
         {7, 0.5},
         0,
         true},
        {"picked at their starts",
         {'l', {4, 0, 9, 0}},
         {4, 0},
         {'l', {2, 1, 2, 6}},
         {2, 1},
         0,
         true},
        {"a crossing behind", {'l', {0, 0, 4, 0}}, {4, 0}, {'l', {-1, 5, -1, 1}}, {-1, 1}, 0, true},
        {"parallel", {'l', {0, 0, 4, 0}}, {4, 0}, {'l', {5, 1, 9, 1}}, {5, 1}, 0, true},
        {"collinear, one look", {'l', {0, 0, 4, 0}}, {4, 0}, {'l', {5, 0, 9, 0}}, {5, 0}, 0, true},
        {"collinear, reversed", {'l', {4, 3, 0, 3}}, {4, 3}, {'l', {9, 3, 5, 3}}, {5, 3}, 0, true},
        {"collinear, two looks",
         {'l', {0, 0, 4, 0}},
         {4, 0},
         {'l', {5, 0, 9, 0}},
         {5, 0},
         0,
         false},
        {"an arc's end ahead", {'a', {0, 0, 2, 0, kMeetPi / 2}}, {1}, {'x', {}}, {}, 3, true},
        {"an arc's start ahead", {'a', {0, 0, 2, 0.5, 2}}, {0}, {'x', {}}, {}, 1.5, true},
        {"an arc's end behind", {'a', {0, 0, 2, 0, kMeetPi / 2}}, {1}, {'x', {}}, {}, -3, true},
        {"an elliptic arc's end", {'e', {1, 1, 3, 2, 0.3, 0, 1.2}}, {1}, {'x', {}}, {}, 2, true},
        {"an elliptic arc's start", {'e', {1, 1, 3, 2, -0.4, 4, 1}}, {0}, {'x', {}}, {}, 2.5, true},
    };
    for (double scale : kMeetScales) {
        // A case's unit: its shapes stay within the 40 km a shape may span.
        const double k = scale / 4;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " at " + Num(scale));
            Snapper* a = Make(c.a, k);
            ASSERT_NE(a, nullptr);
            PointValue pa = MakePoint(c.pa[0] * k, c.pa[1] * k), pb {};
            Shape b = c.b;
            if (c.a.kind != 'l') {
                // A line standing across the tangent from the arc's end, `ahead` along it.
                double leaving = 0;
                pa = ArcEnd(c.a, k, c.pa[0] != 0, &leaving);
                const PointValue x = GetPolarPoint(pa, leaving, c.ahead * k);
                pb = GetPolarPoint(x, leaving + kMeetPi / 2, k);
                const PointValue far = GetPolarPoint(x, leaving + kMeetPi / 2, 4 * k);
                b = Shape {'l', {far.x / k, far.y / k, pb.x / k, pb.y / k}};
            } else {
                pb = MakePoint(c.pb[0] * k, c.pb[1] * k);
            }
            Snapper* other = Make(b, k);
            ASSERT_NE(other, nullptr);
            if (!c.sameLook) PutRealProp(other, &zcs::height, 0.5 * k);
            FlushUpdates();
            PointValue meet = MakePoint(HugeCoord, HugeCoord);
            const std::vector<Feature> firsts = GatherMeetCandidates(pa, nullptr);
            const std::vector<Feature> seconds = GatherMeetCandidates(pb, nullptr);
            EXPECT_EQ(firsts.size(), 1u);
            EXPECT_EQ(seconds.size(), 1u);
            if (firsts.size() == 1 && seconds.size() == 1)
                meet = GetMeetPoint(firsts[0], seconds[0], pa, pb);
            const int32_t changed = MeetShapes(pa, pb, pb, nullptr);
            FlushDeadpool();
            lines_.push_back("meet scale=" + Num(scale) + " " + Describe(c.a, k) + " pa=" + Pt(pa) +
                             " " + Describe(b, k, "2") + " pb=" + Pt(pb) +
                             " look=" + (c.sameLook ? "1" : "0") + " -> m=" + Pt(meet) +
                             " changed=" + std::to_string(changed) + " lines=" + LinesLeft() +
                             " arcs=" + ArcsLeft());
            Clear();
        }
    }
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// Two double lines in one direction: no meet point, and the join finds double lines, no plain
// lines; exploded once, their base lines join; the lines on their other side stay apart.
TEST_F(SpdMeet, TheJoinOfTwoDoubleLinesHappensAfterTheirExplode)
{
    for (double scale : kMeetScales) {
        // A case's unit: its shapes stay within the 40 km a shape may span.
        const double k = scale / 4;
        SCOPED_TRACE(k);
        auto segment = [&](PointValue p, double length) {
            Snapper* s = NewSnapper(Spd("Line2"), 9);
            AutoInsertObjPlain(s, p);
            FlushGridObj(s);
            SetObjPos(s, p.x, p.y);
            SetObjRot(s, 0);
            PutRealProp(s, &zcs::width, length);
            PutRealProp(s, &spd::thick, 0.2 * k);
            SpdReshape(s);
            PutInGrid(s);
            return s;
        };
        segment(MakePoint(0, 0), 4 * k);
        segment(MakePoint(5 * k, 0), 4 * k);
        FlushUpdates();
        const PointValue pa = MakePoint(4 * k, 0), pb = MakePoint(5 * k, 0);
        const int32_t changed = JoinCollinearLines(pa, pb, nullptr);
        FlushDeadpool();
        EXPECT_TRUE(Placed("Line2").empty()) << "both came apart";
        lines_.push_back("join2 scale=" + Num(scale) + " seg=0,0," + Num(4 * k) +
                         ",0 pa=" + Pt(pa) + " seg2=" + Num(5 * k) + ",0," + Num(9 * k) +
                         ",0 pb=" + Pt(pb) + " t=" + Num(0.2 * k) +
                         " -> changed=" + std::to_string(changed) + " lines=" + LinesLeft());
        Clear();
    }
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// A drag along a shape from one point on it to another: the stretch between them goes, whichever
// way the drag first ran along an arc (an elliptic arc's from the lower parameter to the higher).
TEST_F(SpdMeet, AGuidedTrimTakesTheStretchBetweenTheToolsEnds)
{
    struct Case {
        const char* what;
        Shape s;
        double from, via, to;  // along a line; angles on an arc; parameters on an elliptic arc
    };
    const Case cases[] = {
        {"inside a line", {'l', {0, 0, 10, 0}}, 3, 3.5, 7},
        {"from a line's start", {'l', {0, 0, 10, 0}}, 0, 1, 4},
        {"a whole line, backwards", {'l', {10, 2, 0, 2}}, 10, 9, 0},
        {"an arc, counter-clockwise", {'a', {5, 0, 2, 0, kMeetPi}}, 0.5, 0.7, 2},
        {"an arc, clockwise", {'a', {5, 0, 2, 0, kMeetPi}}, 2, 1.8, 0.5},
        {"an arc through 0", {'a', {5, 0, 2, 5, 2}}, 5.5, 6, 1},
        {"an arc to its end", {'a', {5, 0, 2, 0, kMeetPi}}, 1, 1.5, kMeetPi},
        {"a circle past 0", {'a', {5, 0, 2, 0, 0}}, 5.8, 6.1, 0.6},
        {"a circle from 1", {'a', {5, 0, 2, 1, 1}}, 1.5, 1.4, 0.3},
        {"a long way round", {'a', {5, 0, 2, 0, 0}}, 1, 1.2, 5},
        {"a turned elliptic arc", {'e', {5, 0, 3, 1, 0.3, 0, 3}}, 0.5, 0.6, 2},
        {"an elliptic arc through 0", {'e', {5, 0, 3, 1, -0.2, 5, 1.5}}, 0.8, 0.5, 5.5},
        {"a whole ellipse", {'e', {5, 0, 3, 1, 1, 0, 0}}, 4, 3.5, 1},
        {"a nearly round ellipse", {'e', {5, 0, 2, 1.9999, 0, 4, 2}}, 0.3, 0.4, 1},
    };
    for (double scale : kMeetScales) {
        // A case's unit: its shapes stay within the 40 km a shape may span.
        const double k = scale / 4;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " at " + Num(scale));
            Snapper* s = Make(c.s, k);
            ASSERT_NE(s, nullptr);
            FlushUpdates();
            auto at = [&](double u) {
                const std::vector<double>& v = c.s.v;
                // The lines lie along x: u is the x of the point.
                if (c.s.kind == 'l') return MakePoint(u * k, v[1] * k);
                if (c.s.kind == 'a')
                    return GetPolarPoint(MakePoint(v[0] * k, v[1] * k), u, v[2] * k);
                return EArcPointAt(
                    EArcValue {MakePoint(v[0] * k, v[1] * k), v[2] * k, v[3] * k, v[4], v[5], v[6]},
                    u);
            };
            // The first look of a gesture after a short drag, then the release's look.
            BeginGuidedTrimGesture();
            const PointValue p1 = at(c.from);
            const GuidedTrim early = FindGuidedTrim(p1, at(c.via), nullptr);
            EXPECT_EQ(early.mode, c.s.kind == 'l' ? 1 : c.s.kind == 'a' ? 2 : 3);
            const GuidedTrim trim = FindGuidedTrim(p1, at(c.to), nullptr);
            const int32_t cut = ApplyGuidedTrim(trim, p1, at(c.to));
            FlushDeadpool();
            lines_.push_back("gtrim scale=" + Num(scale) + " " + Describe(c.s, k) +
                             " from=" + Num(c.from) + " via=" + Num(c.via) + " to=" + Num(c.to) +
                             " p1=" + Pt(p1) + " p2=" + Pt(at(c.to)) + " -> cut=" +
                             std::to_string(cut) + " lines=" + LinesLeft() + " arcs=" + ArcsLeft());
            Clear();
        }
    }
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// The hatching over a stretch: strokes a step apart, none for a step that is no positive number,
// never more than the cap however fine the step, spread evenly over the whole stretch.
TEST_F(SpdMeet, TheHatchingIsBoundedAndEvenlySpread)
{
    Snapper* line = InsertLine(MakePoint(0, 0), MakePoint(1e4, 0), nullptr);
    Snapper* arc = InsertArcR(MakePoint(0, 50), 20, 0, 0, nullptr);
    FlushUpdates();
    const GuidedTrim onLine {1, line, 0, 0};
    const GuidedTrim onArc {2, arc, 0.5, 2.5};
    struct Case {
        const GuidedTrim* trim;
        double length;  // of the stretch
        double step;
    };
    const Case cases[] = {
        {&onLine, 10, 1},   {&onLine, 1e4, 1e-4},         {&onLine, 1e4, 0},
        {&onLine, 1e4, -1}, {&onLine, 1e4, std::nan("")}, {&onLine, 1e4, HUGE_VAL},
        {&onArc, 40, 0.5},  {&onArc, 40, 1e-9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.length) + " by " + std::to_string(c.step));
        const PointValue p1 = MakePoint(0, 0), p2 = MakePoint(c.length, 0);
        const std::vector<LineValue> h = GuidedTrimHatch(*c.trim, p1, p2, c.step);
        if (!(c.step > 0) || !std::isfinite(c.step)) {
            EXPECT_TRUE(h.empty());
            continue;
        }
        const double extent = c.trim->mode == 1 ? c.length : (c.trim->end - c.trim->start) * 20;
        const double natural = std::floor(extent / c.step) + 1;
        ASSERT_EQ(h.size(), size_t(std::fmin(natural, kMaxTrimHatch)));
        // The first at the stretch's start, the last at its end when capped.
        auto foot = [&](const LineValue& s) {
            return c.trim->mode == 1 ? (s.p1.x + s.p2.x) / 2 - c.step / 2
                                     : GetPointAngle(MakePoint(0, 50), s.p1) * 20;
        };
        EXPECT_NEAR(foot(h.front()), c.trim->mode == 1 ? 0 : 0.5 * 20, 1e-9 * extent);
        if (natural > kMaxTrimHatch) {
            EXPECT_NEAR(foot(h.back()), c.trim->mode == 1 ? extent : 2.5 * 20, 1e-6 * extent);
        }
        for (size_t i = 2; i < h.size(); i++)
            ASSERT_NEAR(foot(h[i]) - foot(h[i - 1]), foot(h[1]) - foot(h[0]), 1e-6 * extent);
    }
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// From the page, each as one undo step that Ctrl+Z takes back: the meet tool (and its arc
// preview's entry) from the free end of one line to that of the other, the trim tool dragged
// along a line from one crossing to the other.
TEST_F(SpdMeet, EachMeetAndTrimFromThePageIsOneUndoStep)
{
    for (const char* tool : {"MeetLine", "MeetLineWithArc", "TrimLine"}) {
        SCOPED_TRACE(tool);
        const bool trim = std::string(tool) == "TrimLine";
        if (trim) {
            InsertLine(MakePoint(0, 0), MakePoint(10, 0), nullptr);
            InsertLine(MakePoint(2, -2), MakePoint(2, 2), nullptr);
            InsertLine(MakePoint(5, -2), MakePoint(5, 2), nullptr);
        } else {
            InsertLine(MakePoint(0, 0), MakePoint(4, 0), nullptr);
            InsertLine(MakePoint(5, 5), MakePoint(5, 1), nullptr);
        }
        EndUndoStep();
        CommitUndoStep();
        const std::string before = LinesLeft();
        const size_t steps = GetUndoList().size();
        const PointValue from = trim ? MakePoint(2, 0) : MakePoint(4, 0);
        const PointValue to = trim ? MakePoint(5, 0) : MakePoint(5, 1);
        ASSERT_NE(Choose(tool, from), nullptr);
        Move(from);
        Press(from);
        // The pointer a little off the line between: the tool's end lands on it all the same.
        for (int i = 1; i <= 8; i++)
            Drag(MakePoint(from.x + (to.x - from.x) * i / 8,
                           from.y + (to.y - from.y) * i / 8 + (i < 8 ? Px(2) : 0)));
        if (!trim) {
            // The preview shows the meet point on the tool while the drag is on.
            Snapper* shown = Cursor();
            ASSERT_NE(shown, nullptr);
            const PointValue m = GetPointPropOrZero(shown, &spd::MeetIntersectP);
            EXPECT_NEAR(m.x, 5, 1e-9);
            EXPECT_NEAR(m.y, 0, 1e-9);
        }
        DragRelease(to);
        CommitUndoStep();
        EXPECT_TRUE(Placed(tool).empty()) << "the tool leaves nothing behind";
        const std::string after = LinesLeft();
        EXPECT_NE(after, before);
        if (trim) {
            // The pieces either side of the stretch from 2 to 5 stay, the crossing lines too.
            ExpectLines({{0, 0, 2, 0}, {2, -2, 2, 2}, {5, -2, 5, 2}, {5, 0, 10, 0}});
        } else {
            ExpectLines({{0, 0, 5, 0}, {5, 0, 5, 5}});  // both end at the corner
        }
        EXPECT_EQ(GetUndoList().size(), steps + 1) << "one step";
        Undo();
        FlushDeadpool();
        EXPECT_EQ(LinesLeft(), before);
        Leave(to);
        Clear();
        EndUndoStep();
        CommitUndoStep();
    }
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// Two lines end where the second click lands: two meet points, so the tool waits; the pointer
// chooses the one nearest it and the next click makes the pair of that point meet, by clicks.
TEST_F(SpdMeet, OfSeveralMeetPointsThePointerChooses)
{
    struct Case {
        PointValue near;
        std::vector<std::vector<double>> left;
    };
    // A along x to 4; B up from (6, 2); C from (6, 2) away along the diagonal through (4, 0).
    const Case cases[] = {
        {MakePoint(6, 0.3), {{0, 0, 6, 0}, {6, 0, 6, 6}, {6, 2, 10, 6}}},
        {MakePoint(4.2, 0.2), {{0, 0, 4, 0}, {4, 0, 10, 6}, {6, 2, 6, 6}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.near.x);
        InsertLine(MakePoint(0, 0), MakePoint(4, 0), nullptr);
        InsertLine(MakePoint(6, 6), MakePoint(6, 2), nullptr);
        InsertLine(MakePoint(10, 6), MakePoint(6, 2), nullptr);
        FlushUpdates();
        EndUndoStep();
        CommitUndoStep();
        const size_t steps = GetUndoList().size();
        ASSERT_NE(Choose("MeetLine", MakePoint(4, 0)), nullptr);
        Click(MakePoint(4, 0));
        Click(MakePoint(6, 2));
        Snapper* tool = Cursor();
        ASSERT_NE(tool, nullptr);
        EXPECT_EQ(GetShapeState(tool), kSpdSecondPlaced) << "waiting for the choice";
        Move(c.near);
        const PointValue shown = GetPointPropOrZero(tool, &spd::MeetIntersectP);
        EXPECT_NEAR(shown.x, c.left[0][2], 1e-9) << "the nearest is shown";
        Click(c.near);
        FlushDeadpool();
        CommitUndoStep();
        ExpectLines(c.left);
        EXPECT_EQ(GetUndoList().size(), steps + 1) << "one step";
        Leave(c.near);
        Clear();
        EndUndoStep();
        CommitUndoStep();
    }
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// From the page along an arc crossed by two lines, the pointer a little off the arc: the tool's
// end follows the arc, the stretch between the lines is hatched and the release takes it away.
TEST_F(SpdMeet, AGuidedTrimFromThePageFollowsAnArc)
{
    const PointValue c = MakePoint(1, 1);
    const double r = 3;
    InsertArcR(c, r, 0, kMeetPi / 2, nullptr);
    for (double a : {kMeetPi / 6, kMeetPi / 3})
        InsertLine(GetPolarPoint(c, a, 2), GetPolarPoint(c, a, 4), nullptr);
    FlushUpdates();
    EndUndoStep();
    CommitUndoStep();
    const PointValue from = GetPolarPoint(c, kMeetPi / 6, r);
    ASSERT_NE(Choose("TrimLine", from), nullptr);
    Move(from);
    Press(from);
    size_t hatched = 0;
    for (int i = 1; i <= 12; i++) {
        const double a = kMeetPi / 6 + kMeetPi / 6 * i / 12;
        const bool drawing = Cursor() && GetShapeState(Cursor()) == kSpdDragging;
        Drag(GetPolarPoint(c, a, r + (i < 12 ? Px(2) : 0)));
        Snapper* tool = Cursor();
        ASSERT_NE(tool, nullptr);
        // Once the drag draws the tool's line, its end follows the arc.
        const LineValue s = GetLineSegment(tool);
        if (drawing) {
            EXPECT_NEAR(GetDistance(s.p2, c), r, 1e-6) << "the end on the arc at step " << i;
        }
        const Graph* g = GetObjGraph(tool);
        size_t vectors = 0;
        if (g && g->kind == kGCollection) g = static_cast<const GCollection*>(g)->first;
        for (; g; g = g->next) vectors += g->kind == kGVector;
        hatched = std::max(hatched, vectors);
    }
    EXPECT_GT(hatched, 3u) << "the stretch is hatched";
    DragRelease(GetPolarPoint(c, kMeetPi / 3, r));
    FlushDeadpool();
    ExpectNumbers(ArcsLeft(), {0, kMeetPi / 6, kMeetPi / 3, kMeetPi / 2});
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

}  // namespace
