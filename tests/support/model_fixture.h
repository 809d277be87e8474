// A headless harness for the object model: the kernel symbols registered, a test package's
// classes with snaps and attaches, objects, connections and views, all without a window. Every
// object, class and table made here is released when the test ends, and the registries are emptied.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/arch/win32/sysdep/widget/tooltip.h"
#include "kernel/basic/enum.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/discon.h"
#include "kernel/core/grid.h"
#include "kernel/core/layer.h"
#include "kernel/core/lazy.h"
#include "kernel/core/rotated.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snap/stat.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/hooks.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/undo/undo.h"
#include "kernel/core/view.h"
#include "kernel/pkg/pkg.h"
#include "tests/support/report_capture.h"

class ModelTest : public ReportCapture {
protected:
    static constexpr const char* kPkg = "ModelTest";
    static constexpr double kPi = 3.141592653589793;

    ModelTest() : ReportCapture("model") { }

    void SetUp() override
    {
        ReportCapture::SetUp();
        InitKernelSymbols();
        Reports().clear();
    }

    void TearDown() override
    {
        FreeUndo();
        FreeDragShapes();
        FreeSnapStationary();
        FreeDeadpool();
        FreeRotatedNotices();
        for (View* view : views_) DeleteView(view);
        views_.clear();
        for (Snapper* obj : objects_)
            if (IsAlive(obj) && obj->klass) DeleteSnapper(obj);
        objects_.clear();
        FreeSnapperModule();
        // The pointer's mode goes back to the one the program starts with.
        ResetCursorMode();
        // Packages first, as the kernel's release does: a package left behind would outlive the
        // classes, property methods and names freed below, and the next start would trust it.
        FreePkgInfo();
        FreeClassTables();
        FreeUnnamedClasses();
        FreeAttachInfos();
        FreeAliveSet();
        ResetObjectModelHooks();
        FreeLayerModule();
        FreeGridModule();
        FreeMarkModule();
        FreeAttachBuffer();
        FreeOutputStack();
        SetViewWindowHooks(nullptr);
        // The class layer's set-up makes the window classes and the tooltip hook.
        FreeWindowClasses();
        ZrSetToolTipHook(nullptr);
        ZrSetNoticeShownHook(nullptr);
        FreePropTables();
        DeleteEnum();
        ReportCapture::TearDown();
    }

    // A class of the test package without templates.
    SnapperClass* MakeClass(const char* name, SnapperClass* parent = nullptr)
    {
        return NewSnapperClass(kPkg, name, parent, nullptr, nullptr);
    }

    // A 1 m wide shelf: snaps "left" at (0, 0) facing pi and "right" at (1, 0) facing 0, both of
    // group default and type any; a point attach "center" at (0.5, 0) taking snaps at 0 and pi,
    // and a line attach "top" from (0, 0.4) to (1, 0.4) at pi/2 with a step of 0.25.
    // A parent gives it that class's slots (BasicClass: the group follows a drag).
    SnapperClass* MakeShelfClass(const char* name = "Shelf", SnapperClass* parent = nullptr)
    {
        SnapperClass* klass = MakeClass(name, parent);
        SnapClass* pattern = GetSnapPattern();
        Snap* left = NewSnapXY(kPkg, pattern, nullptr, 0, 0, kPi, &zt::any, &zn::left);
        NewSnapXY(kPkg, pattern, left, 1, 0, 0, &zt::any, &zn::right);
        Attach* center = AttachPointXY(nullptr, &zn::center, 0.5, 0, &zt::any);
        AttachAngleXY(center, 0.5, 0, 0, nullptr);
        AttachAngleXY(center, 0.5, 0, kPi, nullptr);
        AttachLineXY(center, &zn::top, 0, 0.4, 1, 0.4, kPi / 2, 0.25, &zt::any);
        PutClassSnaps(klass, left, 0.5, center);
        return klass;
    }

    Snapper* Make(SnapperClass* klass, double x = 0, double y = 0, double rot = 0, int layer = 0)
    {
        Snapper* obj = NewSnapper(klass, layer);
        if (!obj) return nullptr;
        objects_.push_back(obj);
        SetObjPos(obj, x, y);
        SetObjRot(obj, rot);
        return obj;
    }

    // A view without a window, kept until the test ends; with a grid when asked.
    View* MakeBareView(bool grid = false)
    {
        View* view = NewView(nullptr);
        if (grid) NewViewGrid(view);
        views_.push_back(view);
        return view;
    }
    void TrackView(View* view) { views_.push_back(view); }
    void ForgetView(View* view) { std::erase(views_, view); }

    // The named snap pattern of the test package, made once per test.
    SnapClass* GetSnapPattern()
    {
        if (!pattern_) pattern_ = NewSnapClass(kPkg, "TestSnap", nullptr);
        return pattern_;
    }

    static int CountList(const Connect* sentinel)
    {
        int n = 0;
        for (const Connect* c = sentinel ? sentinel->next : nullptr; c; c = c->next) n++;
        return n;
    }

private:
    std::vector<View*> views_;
    std::vector<Snapper*> objects_;
    SnapClass* pattern_ = nullptr;
};
