// The current drawing with the standard package started and its multi-selection tools joined:
// unit boxes of the test package (1 m by 1 m from their position, placed objects of the object
// cursor's class) to select, group, line up and replicate.
#pragma once

#include <cmath>
#include <vector>

#include "kernel/class/classinit.h"
#include "kernel/class/cursor/objcursor.h"
#include "kernel/common/prop.h"
#include "kernel/core/connect.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/input/update.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/undo/undo.h"
#include "std/common/classes.h"
#include "std/common/select/multisel.h"
#include "std/common/stdcommon.h"
#include "std/common/stdsyms.h"
#include "tests/support/curdrawing_fixture.h"

class SelectTest : public CurDrawingTest {
protected:
    void SetUp() override
    {
        CurDrawingTest::SetUp();
        InitClassLayer();
        InitStdCommon();
        RegisterStdCommonClasses();
        box_ = MakeBoxClass("SelBox", 1.0, 1.0);
        Reports().clear();
    }

    // A w by d box from its position, a placed object of the object cursor's class.
    SnapperClass* MakeBoxClass(const char* name, double w, double d)
    {
        Graph* graph = NewGraph();
        AddGRect(graph, 0, 0, w, d, &gd::None);
        Graph* pick = NewGraph();
        AddGRect(pick, 0, 0, w, d, &gd::None);
        return NewSnapperClass(kPkg, name, GetObjCursorClass(), graph, pick);
    }

    Snapper* Box(double x, double y, SnapperClass* klass = nullptr)
    {
        Snapper* obj = Place(klass ? klass : box_, x, y);
        PutProp(obj, &zcp::dropped, 1);
        return obj;
    }

    // Two boxes joined as one cluster.
    static void Join(Snapper* a, Snapper* b) { ConnectBoth(a, b, 0, &zg::dflt); }

    static std::vector<Snapper*> Members(const Snapper* multi)
    {
        return GetMultiSelectMembers(multi);
    }
    static bool Has(const std::vector<Snapper*>& set, const Snapper* obj)
    {
        for (Snapper* s : set)
            if (s == obj) return true;
        return false;
    }

    // The objects of the class shown in the drawing view.
    std::vector<Snapper*> OfClass(SnapperClass* klass)
    {
        std::vector<Snapper*> found;
        for (ViewEntry* e = GetViewObjects(GetCurWindow()); e; e = e->next)
            if (e->link && IsFullyAlive(e->link->obj) && ObjClass(e->link->obj) == klass)
                found.push_back(e->link->obj);
        return found;
    }

    static constexpr double kTol = 1e-9;
    SnapperClass* box_ = nullptr;
};
