// The product's base classes without a window: DravikMain with its symbols and class registry
// (its lookup parent the kernel's classes), a main-series package DravikQ5 and a package of the
// test's own below it, plan sections (Dravik2D) and their elevation objects (Dravik25D) with the
// snaps and lines the series give them, joined into rows by their side snaps.
#pragma once

#include <string>
#include <vector>

#include "kernel/custom/customsym.h"
#include "tests/support/product_classes.h"
#include "tests/support/view_fixture.h"

class SeriesClassTest : public ViewTest {
protected:
    static constexpr double kPi = 3.141592653589793;
    static constexpr const char* kSeries = "DravikTestSeries";

    void SetUp() override
    {
        ViewTest::SetUp();
        SetUpProductClasses(kSeries);
        PutPkg("DravikQ5", NewPkg(NewPkgClass("DravikQ5", GetPkgClass("DravikMain"))));
        PutLazyPkgParent("DravikQ5", "DravikMain");
        plan_ = PlanClass(kSeries, "TestPlan");
        q5Plan_ = PlanClass("DravikQ5", "Q5TestPlan");
        elev_ = ElevClass("TestElev");
    }
    void TearDown() override
    {
        ViewTest::TearDown();
        FreeRsTables();
        DeleteItemClasses();
        FreePrefs();
    }

    static SnapClass* Pattern(const char* pkg, const std::string& owner)
    {
        return NewSnapClass(pkg, (owner + "Snap").c_str(),
                            static_cast<SnapClass*>(GetClass("ZR", "BasicSnapClass")));
    }

    // A plan section 0.6 wide: side snaps at its back corners, a snap up in the middle to hang
    // on a neighbour's line down, and that line; to be stacked, a stacking snap behind its
    // middle and a stacking line across its front.
    SnapperClass* PlanClass(const char* pkg, const char* name, bool stack = false)
    {
        auto* klass = NewSnapperClass(
            pkg, name, static_cast<SnapperClass*>(GetClass("DravikMain", "Dravik2D")), nullptr,
            nullptr);
        SnapClass* snaps = Pattern(pkg, name);
        Snap* left = NewSnapXY(pkg, snaps, nullptr, 0, 0, kPi, &zt::any, &zn::left);
        Snap* right = NewSnapXY(pkg, snaps, left, 0.6, 0, 0, &zt::any, &zn::right);
        Snap* up = NewSnapXY(pkg, snaps, right, 0.3, -0.2, 3 * kPi / 2, &zt::any, &zn::up);
        Attach* down = AttachLineXY(nullptr, &zn::down, 0, 0.2, 0.6, 0.2, kPi / 2, 0, &zt::any);
        // Where the neighbours' side snaps meet it.
        Attach* leftSide = AttachPointXY(down, &zn::left, 0, 0, &zt::any);
        AttachAngleXY(leftSide, 0, 0, kPi, nullptr);
        Attach* rightSide = AttachPointXY(leftSide, &zn::right, 0.6, 0, &zt::any);
        AttachAngleXY(rightSide, 0.6, 0, 0, nullptr);
        if (stack) {
            NewSnapXY(pkg, snaps, up, 0.3, -0.1, 3 * kPi / 2, &zt::any, &DravikZname::InStack2D);
            AttachLineXY(rightSide, &DravikZname::InStack2D, 0, 0.1, 0.6, 0.1, kPi / 2, 0,
                         &zt::any);
        }
        PutClassSnaps(klass, left, 0.1, down);
        return klass;
    }

    // An elevation section 0.6 wide standing on its origin (up is -y): side snaps, gable lines
    // down its sides from 2 m above its foot, a stacking line across it at 1 m and a stacking
    // snap at its foot.
    SnapperClass* ElevClass(const char* name)
    {
        auto* klass = NewSnapperClass(
            kSeries, name, static_cast<SnapperClass*>(GetClass("DravikMain", "Dravik25D")), nullptr,
            nullptr);
        SnapClass* snaps = Pattern(kSeries, name);
        Snap* left = NewSnapXY(kSeries, snaps, nullptr, 0, 0, kPi, &zt::any, &zn::left);
        Snap* right = NewSnapXY(kSeries, snaps, left, 0.6, 0, 0, &zt::any, &zn::right);
        NewSnapXY(kSeries, snaps, right, 0.3, 0, kPi / 2, &zt::any, &DravikZname::InStack);
        Attach* a = AttachLineXY(nullptr, &DravikZname::LeftVert, 0, -2, 0, 0, kPi, 0, &zt::any);
        Attach* b = AttachLineXY(a, &DravikZname::RightVert, 0.6, -2, 0.6, 0, 0, 0, &zt::any);
        AttachLineXY(b, &DravikZname::InStack, 0, -1, 0.6, -1, 3 * kPi / 2, 0, &zt::any);
        PutClassSnaps(klass, left, 0.1, a);
        return klass;
    }

    Snapper* Plan(double x, double depth = 0.4, double left = 1.2, double right = 1.2,
                  SnapperClass* klass = nullptr, double rot = 0)
    {
        Snapper* obj = Make(klass ? klass : plan_, x, 0, rot);
        PutRealProp(obj, &zcs::width, 0.6);
        PutRealProp(obj, &zcs::depth, depth);
        PutRealProp(obj, &DravikProp::LeftHeight, left);
        PutRealProp(obj, &DravikProp::RightHeight, right);
        PutProp(obj, &DravikProp::CommonGableL, 1);
        PutProp(obj, &DravikProp::CommonGableR, 1);
        return obj;
    }

    // The elevation object of a plan section, linked both ways.
    Snapper* Elev(Snapper* plan, double x, double y = 0)
    {
        Snapper* obj = Make(elev_, x, y);
        PutObjProp(obj, &zp::ref0, plan);
        if (plan) PutObjProp(plan, &zp::ref, obj);
        return obj;
    }

    // The snap of a that meets the snap of b (both on ZR:zgroup(default)).
    static void Join(Snapper* a, EnumSym sideA, Snapper* b, EnumSym sideB)
    {
        ConnectSnap(a, b, FindSnap(a, sideA), &zg::dflt);
        FindSnap(b, sideB)->saveGroup = &zg::dflt;
    }

    template <class Fn> static Fn SlotOf(Snapper* obj, int32_t slot)
    {
        return reinterpret_cast<Fn>(ClassSlots(ObjClass(obj))[slot]);
    }

    SnapperClass* plan_ = nullptr;
    SnapperClass* q5Plan_ = nullptr;
    SnapperClass* elev_ = nullptr;
};
