/*
 * Works out how near something must be to snap to, and keeps the one candidate set and the one
 * feature filter that snapping searches share. Both getters build their object on first use and
 * rely on a single quit callback that frees whatever was made. The tolerance follows the scale of
 * the current view.
 */
#include "std/superdraw/basic.h"
#include "kernel/basic/error.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"

#include "kernel/common/prop.h"
#include "kernel/common/quit.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/feature.h"
#include "kernel/core/lazy.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/view.h"
#include "kernel/pkg/pkg.h"

ZR_SOURCE_NAME("std/superdraw/basic");

namespace {

HashSet* gSnapObjMap = nullptr;
FeatureFilter* gSnapFeature = nullptr;
bool gQuitRegistered = false;

void FreeSnapSearch()
{
    if (gSnapObjMap) DeleteHash(gSnapObjMap);
    if (gSnapFeature) DeleteFeatureFilter(gSnapFeature);
    gSnapObjMap = nullptr;
    gSnapFeature = nullptr;
}

void RegisterFree()
{
    // Both getters come here, and the flag keeps them to one callback. The callback clears it
    // again, so objects made after a cleanup are registered anew.
    if (gQuitRegistered) return;
    gQuitRegistered = true;
    PutQuitCallback([] {
        FreeSnapSearch();
        gQuitRegistered = false;
    });
}

double CurrentScale()
{
    View* view = GetCurView();
    return view ? GetViewScale(view) : 0.0;
}

}  // namespace

double GetSpdSnapTolerance(Snapper* obj)
{
    if (!IsFullyAlive(obj)) return 0.0;
    // The trim tool snaps closer: it picks between lines that lie near each other.
    auto* trim =
        HasPkg("StdCommonSuperDraw") ? LookupClass("StdCommonSuperDraw", "TrimLine") : nullptr;
    double perMetre = trim && IsInstanceOf(trim, obj) ? 0.004 : 0.008;
    // At a scale of 50 this gives 50 * 0.008 = 0.4, or 0.2 for the trim tool.
    return CurrentScale() * perMetre;
}

HashSet* GetSpdSnapObjMap()
{
    if (!gSnapObjMap) {
        gSnapObjMap = NewHash(16);
        RegisterFree();
    }
    return gSnapObjMap;
}

FeatureFilter* GetSpdSnapFeature()
{
    if (!gSnapFeature) {
        gSnapFeature = NewFeatureFilter();
        RegisterFree();
    }
    return gSnapFeature;
}

Graph* NewLineBandGraph(double length)
{
    Graph* graph = NewGraph();
    AddGRect(graph, 0, -0.1, length, 0.2, &gd::None);
    return graph;
}
