// The continuous measure: a chain drawn with one click per further member, its running totals,
// the stretch of a member's end taken from its successor, a deleted member splitting the chain,
// and links closed into a ring ending the walks.
#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <string>
#include <vector>

#include "kernel/basic/units.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/graph.h"
#include "std/common/viewzoom.h"
#include "std/superdraw/measure/measure.h"
#include "std/superdraw/measure/measurepriv.h"
#include "tests/std/superdraw/spd_fixture.h"

namespace spdchaintools {

namespace {

std::string Str(const Snapper* s, EnumSym sym)
{
    const char* t = reinterpret_cast<const char*>(GetPropOrNil(s, sym));
    return t ? t : "";
}

std::string Formatted(const Snapper* s, double metres)
{
    char text[255];
    FormatDistUnit(text, sizeof text, metres,
                   HasProp(s, &spd::showUnit) && GetProp(s, &spd::showUnit) ? 1 : 0);
    return text;
}

int Texts(const Graph* g, const std::string& text)
{
    int n = 0;
    for (; g; g = g->next) {
        if (g->kind == kGRText && static_cast<const GRText*>(g)->text &&
            text == static_cast<const GRText*>(g)->text)
            n++;
        if (g->kind == kGCollection) n += Texts(static_cast<const GCollection*>(g)->first, text);
    }
    return n;
}

class SpdChain : public SpdWindow {
protected:
    void SetUp() override
    {
        SpdWindow::SetUp();
        BuildPkgToolbox(kSpdHousePkg);
    }
    // A chain along y = 1 from x = 1, the line 0.5 above: the ends at the given x.
    std::vector<Snapper*> DrawChain(const std::vector<double>& ends)
    {
        const double y = 1;
        if (!Choose("ContinuousMeasure", MakePoint(1, y))) return {};
        Click(MakePoint(1, y));
        Move(MakePoint(ends[0], y));
        Click(MakePoint(ends[0], y));
        Move(MakePoint(ends[0] / 2, y + 0.5));
        Click(MakePoint(ends[0] / 2, y + 0.5));
        Move(MakePoint(ends[0], y + 0.8));
        Click(MakePoint(ends[0], y + 0.8));
        for (size_t i = 1; i < ends.size(); i++) {
            Move(MakePoint(ends[i], y));
            Click(MakePoint(ends[i], y));
        }
        Leave(MakePoint(60, 60));
        return Placed("ContinuousMeasure");
    }
};

}  // namespace

TEST_F(SpdChain, EachMemberStartsAtTheLastEndAndShowsTheRunningTotal)
{
    struct Case {
        const char* name;
        std::vector<double> ends;
    };
    std::vector<double> fifty;
    for (int i = 1; i <= 50; i++) fifty.push_back(1 + 0.8 * i + 0.01 * (i % 3));
    const Case cases[] = {
        {"one member", {3.5}},
        {"three members of 1.0, 2.5 and 0.5", {2, 4.5, 5}},
        {"fifty members", fifty},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Snapper*> chain = DrawChain(c.ends);
        ASSERT_EQ(chain.size(), c.ends.size());
        double start = 1;
        for (size_t i = 0; i < chain.size(); i++) {
            SCOPED_TRACE(i);
            Snapper* m = chain[i];
            const double length = c.ends[i] - start;
            EXPECT_NEAR(GetRealPropOrZero(m, &zcs::width), length, 1e-6);
            EXPECT_NEAR(GetContinuousAccValue(m), c.ends[i] - 1, 1e-6);
            EXPECT_EQ(Str(m, &spd::AccText), Formatted(m, c.ends[i] - 1));
            EXPECT_EQ(Str(m, &zp::Text), Formatted(m, length));
            EXPECT_EQ(GetContinuousHead(m), chain[0]);
            // One start value "0" for the whole chain, on its first member.
            EXPECT_EQ(Texts(GetObjGraph(m), "0"), i == 0 ? 1 : 0);
            // The same line: each member at the offset of the first.
            EXPECT_NEAR(std::remainder(m->rot, 2 * 3.141592653589793), 0, 1e-9);
            EXPECT_NEAR(m->p.y, chain[0]->p.y, 1e-9);
            start = c.ends[i];
        }
        for (Snapper* m : chain) {
            RemoveFromAllViews(m);
            DeleteSnapper(m);
        }
        FlushDeadpool();
    }
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

TEST_F(SpdChain, StretchingAnEndShortensTheSuccessorAndDeletingAMemberSplitsTheChain)
{
    std::vector<Snapper*> chain = DrawChain({2, 4.5, 5});
    ASSERT_EQ(chain.size(), 3u);
    struct Case {
        double to, middle, last;  // the middle end dragged to x; the two lengths after
    };
    // Further than the last member's far end: held there.
    const Case cases[] = {{4.0, 2.0, 1.0}, {4.8, 2.8, 0.2}, {7.0, 3.0, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        PutRealProp(chain[1], &zcs::widthSave, GetRealPropOrZero(chain[1], &zcs::width));
        double v = c.to - chain[1]->p.x;
        auto limit = SpdObjSlot<intptr_t (*)(Snapper*, double*)>(chain[1], 58);
        ASSERT_NE(limit, nullptr);
        limit(chain[1], &v);
        StretchChainEnd(chain[1], v);
        EXPECT_NEAR(GetRealPropOrZero(chain[1], &zcs::width), c.middle, 1e-9);
        EXPECT_NEAR(GetRealPropOrZero(chain[2], &zcs::width), c.last, 1e-9);
        EXPECT_NEAR(chain[2]->p.x + GetRealPropOrZero(chain[2], &zcs::width), 5, 1e-9)
            << "the far end stays";
        EXPECT_EQ(Str(chain[1], &spd::AccText), Formatted(chain[1], 1 + c.middle));
        EXPECT_EQ(Str(chain[2], &spd::AccText), Formatted(chain[2], 4));
    }
    // The tooltip: over the end the total, over the first's start the "0", elsewhere the length.
    auto tip = SpdObjSlot<void (*)(Snapper*, PointValue, char*)>(chain[0], kSpdToolTip);
    ASSERT_NE(tip, nullptr);
    struct Tip {
        Snapper* member;
        double x;
        std::string text;
    };
    const std::string total = SpdText("ContinuousMeasureTooltip");
    const Tip tips[] = {
        {chain[2], 5, total + ": " + Formatted(chain[2], 4)},
        {chain[0], 1, total + ": 0"},
        {chain[0], 1.5,
         std::string(SpdText("LineInputLength")) + " " +
             [&] {
                 char l[30];
                 FormatDist(l, sizeof l, 1);
                 return std::string(l);
             }()},
    };
    for (const Tip& t : tips) {
        char text[200] = "";
        const PointValue on = FromMeasureFrame(t.member, MakePoint(t.x - t.member->p.x, 0));
        tip(t.member, on, text);
        EXPECT_EQ(std::string(text), t.text) << t.x;
    }
    // A member without a total yet draws no total and no offset for it.
    PutStrProp(chain[2], &spd::AccText, "");
    SpdReshape(chain[2]);
    EXPECT_EQ(Texts(GetObjGraph(chain[2]), ""), 0);
    EXPECT_EQ(Texts(GetObjGraph(chain[2]), Str(chain[2], &zp::Text)), 1);
    // The middle member deleted: the last starts a chain of its own.
    RemoveFromAllViews(chain[1]);
    DeleteSnapper(chain[1]);
    FlushDeadpool();
    EXPECT_EQ(GetContinuousHead(chain[2]), chain[2]);
    RefreshMeasureTexts();
    EXPECT_NEAR(GetContinuousAccValue(chain[2]), GetRealPropOrZero(chain[2], &zcs::width), 1e-9);
    EXPECT_EQ(GetContinuousChain(chain[0]).size(), 1u);
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// The middle end dragged by its handle, then Ctrl+Z: both the member and its successor, which
// took up the stretch, come back with their lengths, places and totals.
TEST_F(SpdChain, UndoOfAnEndsStretchGivesBackTheSuccessorToo)
{
    std::vector<Snapper*> chain = DrawChain({2, 4.5, 5});
    ASSERT_EQ(chain.size(), 3u);
    EndUndoStep();
    CommitUndoStep();
    // Chosen on its line, its end pressed and dragged on along it.
    Click(MakePoint(3.2, 1.5));
    ASSERT_EQ(GetSelectObj(), chain[1]);
    const PointValue h = GetSnapGlobalPos(chain[1], &zn::right);
    Move(h);
    Press(h);
    for (int i = 1; i <= 4; i++) Drag(MakePoint(h.x + 0.3 * i / 4, h.y));
    DragRelease(MakePoint(h.x + 0.3, h.y));
    Leave(MakePoint(60, 60));
    EndUndoStep();
    CommitUndoStep();
    // On along the line (by the length step), the successor's far end kept.
    EXPECT_GT(GetRealPropOrZero(chain[1], &zcs::width), 2.6);
    EXPECT_NEAR(GetRealPropOrZero(chain[1], &zcs::width) + GetRealPropOrZero(chain[2], &zcs::width),
                3, 1e-9);
    Undo();
    FlushDeadpool();
    std::vector<Snapper*> back = Placed("ContinuousMeasure");
    ASSERT_EQ(back.size(), 3u);
    std::sort(back.begin(), back.end(), [](Snapper* a, Snapper* b) { return a->p.x < b->p.x; });
    EXPECT_EQ(GetContinuousChain(back[1]).size(), 3u) << "still one chain";
    const double starts[] = {1, 2, 4.5}, lengths[] = {1, 2.5, 0.5}, totals[] = {1, 3.5, 4};
    for (int i = 0; i < 3; i++) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(back[i]->p.x, starts[i], 1e-6);
        EXPECT_NEAR(GetRealPropOrZero(back[i], &zcs::width), lengths[i], 1e-6);
        EXPECT_EQ(Str(back[i], &spd::AccText), Formatted(back[i], totals[i]));
    }
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// The running total has its own handle and picks its member: a click on the total chooses the
// member, the tooltip there names the total, and the handle moves the total to a side of the
// line or frees it where it is dropped, led to from the line's end.
TEST_F(SpdChain, TheTotalIsPickedAndMovedByItsOwnHandle)
{
    std::vector<Snapper*> chain = DrawChain({2, 4.5, 5});
    ASSERT_EQ(chain.size(), 3u);
    EndUndoStep();
    CommitUndoStep();
    Snapper* m = chain[1];
    MeasureLayout* l = BuildMeasureLayout(m);
    ASSERT_NE(l, nullptr);
    double tw = 0, th = 0;
    GetMeasureTextBox(Str(m, &spd::AccText).c_str(), l, &tw, &th);
    const double a = l->arrowSize, L = GetRealPropOrZero(m, &zcs::width);
    FreeMeasureLayout(l);
    ASSERT_GT(tw, 0);
    // The total stands across the line past its end, 2a to 2a + tw off it (its far side).
    const PointValue onTotal = FromMeasureFrame(m, MakePoint(L, 2 * a + tw / 2));
    const PointValue past = FromMeasureFrame(m, MakePoint(L, 2 * a + tw + 4 * th));
    auto tip = SpdObjSlot<void (*)(Snapper*, PointValue, char*)>(m, kSpdToolTip);
    ASSERT_NE(tip, nullptr);
    char text[200] = "";
    tip(m, onTotal, text);
    EXPECT_EQ(std::string(text),
              std::string(SpdText("ContinuousMeasureTooltip")) + ": " + Formatted(m, 3.5));
    Click(past);
    EXPECT_NE(GetSelectObj(), m) << "nothing of the member beyond its total";
    Click(onTotal);
    ASSERT_EQ(GetSelectObj(), m) << "the total picks its member";
    // The handle: well off the line the total is freed at the pointer, with a leader.
    // Pressed on the handle's marker, which stands beside its point against the handle's angle.
    auto onMarker = [&](PointValue at) {
        for (Snap* s = GetObjSnaps(m); s; s = s->next)
            if (GetSnapName(s) == &spdzn::accMeasureText) {
                const double d = m->rot + s->rot + 3.141592653589793;
                return MakePoint(at.x + 0.03 * std::cos(d), at.y + 0.03 * std::sin(d));
            }
        return at;
    };
    const PointValue h = onMarker(GetSnapGlobalPos(m, &spdzn::accMeasureText));
    const double g = ScaleByViewZoom(0.4);
    const PointValue freed = FromMeasureFrame(m, MakePoint(L / 4, 5 * g));
    auto drag = [&](PointValue from, PointValue to) {
        Move(from);
        Press(from);
        for (int i = 1; i <= 4; i++)
            Drag(MakePoint(from.x + (to.x - from.x) * i / 4, from.y + (to.y - from.y) * i / 4));
        DragRelease(to);
        EndUndoStep();
        CommitUndoStep();
    };
    for (Snap* s = GetObjSnaps(m); s; s = s->next) drag(h, freed);
    EXPECT_EQ(GetProp(m, &spd::AccTextAdjust), 16 + 2) << "freed, before the middle";
    const PointValue p2 = GetPointPropOrZero(m, &spd::TextPoint2);
    EXPECT_NEAR(p2.x, L / 4, 0.05);
    EXPECT_NEAR(p2.y, 5 * g, 0.05);
    const PointValue moved = GetSnapGlobalPos(m, &spdzn::accMeasureText);
    const PointValue at = FromMeasureFrame(m, p2);
    EXPECT_NEAR(std::hypot(moved.x - at.x, moved.y - at.y), 0, 1e-9) << "the handle follows";
    EXPECT_EQ(Texts(GetObjGraph(m), Str(m, &spd::AccText)), 1);
    char freedTip[200] = "";
    tip(m, FromMeasureFrame(m, MakePoint(L + (p2.x - L) / 2, p2.y / 2)), freedTip);
    EXPECT_EQ(std::string(freedTip),
              std::string(SpdText("ContinuousMeasureTooltip")) + ": " + Formatted(m, 3.5))
        << "the leader from the line's end picks the total";
    // Back beside the line, on its near side.
    Click(FromMeasureFrame(m, MakePoint(L * 0.3, 0)));
    ASSERT_EQ(GetSelectObj(), m);
    drag(onMarker(moved), FromMeasureFrame(m, MakePoint(L, -1.5 * g)));
    EXPECT_EQ(GetProp(m, &spd::AccTextAdjust), 4);
    Undo();
    FlushDeadpool();
    std::vector<Snapper*> back = Placed("ContinuousMeasure");
    ASSERT_EQ(back.size(), 3u);
    std::sort(back.begin(), back.end(), [](Snapper* a, Snapper* b) { return a->p.x < b->p.x; });
    EXPECT_EQ(GetProp(back[1], &spd::AccTextAdjust), 16 + 2) << "Ctrl+Z gives back the freed total";
    const double totals[] = {1, 3.5, 4};
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(Str(back[i], &spd::AccText), Formatted(back[i], totals[i])) << "the totals stay";
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

TEST_F(SpdChain, LinksClosedIntoARingEndTheWalks)
{
    std::vector<Snapper*> chain = DrawChain({2, 4.5, 5});
    ASSERT_EQ(chain.size(), 3u);
    // The link of the second member to the first, copied from the last back to the first.
    const struct Connect* link = nullptr;
    for (const struct Connect* c = GetObjConnects(chain[1]); c; c = c->next)
        if (GetConnectObj(c) == chain[0] && c->zgroup == &spdzg::continMeasure) link = c;
    ASSERT_NE(link, nullptr);
    ConnectBoth(chain[0], chain[2], link->angle, link->zgroup);
    // As a file stores it: the first member's link snap joined in the same group.
    auto linkSnap = [](Snapper* m) {
        for (Snap* s = GetObjSnaps(m); s; s = s->next)
            if (GetSnapName(s) == &spdzn::continMeasure) return s;
        return static_cast<Snap*>(nullptr);
    };
    ASSERT_TRUE(linkSnap(chain[0]) && linkSnap(chain[1]));
    linkSnap(chain[0])->saveGroup = linkSnap(chain[1])->saveGroup;
    ASSERT_EQ(GetSnapNameConnect(chain[0], &spdzn::continMeasure), chain[2]) << "a ring";
    EXPECT_EQ(GetContinuousChain(chain[1]).size(), 3u);
    const double total = GetContinuousAccValue(chain[2]);
    EXPECT_TRUE(std::isfinite(total));
    RefreshMeasureTexts();
    for (Snapper* m : chain) EXPECT_FALSE(Str(m, &spd::AccText).empty());
}

}  // namespace spdchaintools
