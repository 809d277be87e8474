// Curve attaches: the builder's own copy of the curve, copies and release with the object, the
// reshape, the bounds, whole steps along the curve and the cells of the grid they pass.
#include "kernel/basic/hash.h"
#include "kernel/core/curve.h"
#include "tests/support/view_fixture.h"

namespace {

using CurveAttachTest = ViewTest;

Curve* Ell()
{
    Curve* c = NewCurve(3, 0.1);
    AddCurvePoint(c, 0, 0);
    AddCurvePoint(c, 2, 0);
    AddCurvePoint(c, 2, 1);
    return c;
}

TEST_F(CurveAttachTest, BuilderCopiesAndObjectsOwnTheirCurves)
{
    Curve* ell = Ell();
    SnapperClass* klass = MakeClass("Ell");
    Attach* a = AttachCurve(nullptr, &zn::center, ell, -kPi / 2, 0.5, 3, 2, 0.25, &zt::any);
    DeleteCurve(ell);
    auto* data = static_cast<AttachCurveData*>(a->geometry);
    EXPECT_EQ(AttachKindOf(a), kAttachCurve);
    EXPECT_NE(IsAttachActive(a), 0);
    EXPECT_NEAR(data->angle, 3 * kPi / 2, 4e-15);
    EXPECT_EQ(data->step, 0.5);
    EXPECT_EQ(data->areaAngle, 0.25);
    EXPECT_EQ(data->flags, 1u);  // areaSnap from the low bit of 3; relativeAngle 2 has none
    ASSERT_EQ(CurvePointCount(GetAttachCurve(a)), 3);
    PutClassSnaps(klass, nullptr, 0.5, a);

    Snapper* obj = Make(klass, 10, 20, kPi / 2);
    Curve* own = GetAttachCurve(obj->attach);
    EXPECT_NE(own, GetAttachCurve(a));
    EXPECT_EQ(GetCurvePoint(own, 2)->x, 2);
    RectValue r = MakeRect(10, 20, 0, 0);
    ExtendRectByAttaches(obj, &r);
    // The vertices turned by pi / 2 about (10, 20): (10, 20), (10, 22), (9, 22).
    EXPECT_NEAR(r.x, 9, 1e-12);
    EXPECT_NEAR(r.width, 1, 1e-6);
    EXPECT_NEAR(r.height, 2, 1e-6);

    // A reshape replaces the curve in place.
    Curve* line = NewCurve(2, 0.1);
    AddCurvePoint(line, 0, 0);
    AddCurvePoint(line, 1, 0);
    BeginAttachReshape(obj->attach);
    EXPECT_EQ(AttachCurve(nullptr, &zn::center, line, 0, 0, 0, 1, 0, &zt::any), obj->attach);
    EndAttachReshape();
    DeleteCurve(line);
    EXPECT_EQ(CurvePointCount(GetAttachCurve(obj->attach)), 2);
    EXPECT_EQ(static_cast<AttachCurveData*>(obj->attach->geometry)->flags, 2u);

    Attach* point = AttachPointXY(nullptr, &zn::left, 0, 0, &zt::any);
    EXPECT_EQ(GetAttachCurve(point), nullptr);
    EXPECT_TRUE(Reported("call inconsistency"));
    DeleteAttaches(point);
}

TEST_F(CurveAttachTest, StepsAlongTheCurveStayOnIt)
{
    Curve* ell = Ell();
    SnapperClass* klass = MakeClass("Stepped");
    PutClassSnaps(klass, nullptr, 0.5,
                  AttachCurve(nullptr, &zn::center, ell, 0, 0.75, 0, 0, 0, &zt::any));
    DeleteCurve(ell);
    Snapper* obj = Make(klass, 1, 1);
    Curve* c = GetAttachCurve(obj->attach);
    struct Case {
        int segment;  // index of the segment's first vertex
        double px, py;
        double wx, wy;  // whole steps of 0.75 along the length, worked out by hand
    } cases[] = {
        {0, 1.4, 1, 1.75, 1},  // length 0.4: 0.75
        {0, 2.2, 1, 2.5, 1},   // 1.2: 1.5
        {1, 3, 1.3, 3, 1.25},  // 2 + 0.3: 2.25, a quarter up the second edge
        {1, 3, 2, 3, 2},       // 3: the end itself
        {1, 3, 1.95, 3, 2},    // 2.95: 3, not past the end
    };
    for (const Case& k : cases) {
        CurvePoint* u = GetCurvePoint(c, k.segment);
        CurvePoint* hint = nullptr;
        PointValue p = SnapToCurveStep(obj->attach, MakePoint(k.px, k.py),
                                       TransformObjPos(obj, MakePoint(u->x, u->y)), u, &hint);
        EXPECT_NEAR(p.x, k.wx, 1e-12) << k.px << " " << k.py;
        EXPECT_NEAR(p.y, k.wy, 1e-12) << k.px << " " << k.py;
    }
}

TEST_F(CurveAttachTest, TheGridHoldsACurveAlongItsSegments)
{
    View* view = MakeView(100, 100, 1);
    Curve* ell = Ell();
    SnapperClass* klass = MakeClass("Gridded");
    PutClassSnaps(klass, nullptr, 0.5,
                  AttachCurve(nullptr, &zn::center, ell, 0, 0, 0, 0, 0, &zt::any));
    DeleteCurve(ell);
    Snapper* obj = Show(view, klass, 0.5, 0.5);
    Attach* a = obj->attach;
    // (0.5, 0.5) to (2.5, 0.5) to (2.5, 1.5): cells (0..2, 0), then (2, 0..1).
    int in = 0;
    for (int i = -1; i <= 4; i++)
        for (int j = -1; j <= 3; j++) in += IsAttachInGridCell(view->grid, i, j, a);
    EXPECT_EQ(in, 4);
    EXPECT_EQ(IsAttachInGridCell(view->grid, 2, 1, a), 1);
    EXPECT_EQ(IsAttachInGridCell(view->grid, 1, 1, a), 0);
}

TEST_F(CurveAttachTest, SnapsOnACurveAndTheCurveOfASnapper)
{
    Curve* ell = Ell();
    SnapperClass* klass = MakeShelfClass("OnCurve");
    Snapper* obj = Make(klass, 1, 1);
    for (Snap* s = obj->snap; s; s = s->next) s->saveGroup = &zg::dflt;
    // The snapper at (1, 1) turned by pi / 2: its curve's vertices (1, 1), (1, 3), (0, 3), each
    // direction after the first turned by pi / 2, the lengths kept.
    Snapper* turned = Make(MakeClass("Turned"), 1, 1, kPi / 2);
    Curve* placed = TransformCurveBySnapper(CopyCurve(ell), turned);
    struct Vertex {
        double x, y, tan, cumLen;
    } want[] = {{1, 1, 0, 0}, {1, 3, kPi / 2, 2}, {0, 3, kPi, 3}};
    ASSERT_EQ(CurvePointCount(placed), 3);
    for (int i = 0; i < 3; i++) {
        CurvePoint* v = GetCurvePoint(placed, i);
        EXPECT_NEAR(v->x, want[i].x, 1e-12) << i;
        EXPECT_NEAR(v->y, want[i].y, 1e-12) << i;
        if (i > 0) {
            EXPECT_NEAR(v->tan, want[i].tan, 1e-12) << i;
        }
        EXPECT_NEAR(v->cumLen, want[i].cumLen, 1e-12) << i;
    }
    // The shelf's snaps at (1, 1) and (2, 1) lie on the curve moved by (1, 1).
    Curve* moved = TranslateCurve(CopyCurve(ell), 1, 1);
    HashTable* set = NewHash(4);
    GatherSnapsOnCurve(obj, &zt::any, &zg::dflt, moved, set);
    EXPECT_EQ(set->count, 2);
    ClearHashSet(set);
    GatherSnapsOnCurve(obj, &zt::any, &zg::dflt, placed, set);
    EXPECT_EQ(set->count, 1);  // only (1, 1)
    ClearHashSet(set);
    GatherSnapsOnCurve(obj, &zt::any, &zg::top, moved, set);
    EXPECT_EQ(set->count, 0);
    DeleteHash(set);
    DeleteCurve(moved);
    DeleteCurve(placed);
    DeleteCurve(ell);
}

}  // namespace
