// The mutation test of drawings with permanent groups: three boxes in a group nested in a group
// with a fourth, saved by the program's writer with the groups' numbers, frames, member and owner
// sets and their links, and opened damaged. The groups' load step (a negative number read as
// its 32-bit value) runs on every case.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "kernel/class/classinit.h"
#include "kernel/class/cursor/objcursor.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/binload.h"
#include "kernel/core/binsave.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/io.h"
#include "kernel/core/lazy.h"
#include "kernel/core/ref.h"
#include "kernel/core/snapper/hooks.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"
#include "std/common/classes.h"
#include "std/common/classkit.h"
#include "std/common/stdcommon.h"
#include "std/common/stdsyms.h"
#include "tests/mutation/drawings.h"
#include "tests/mutation/mutator.h"
#include "tests/mutation/readers_fixture.h"

namespace mutation {

namespace {

Snapper* Make(SnapperClass* klass, double x, double y)
{
    Snapper* obj = NewSnapper(klass, 4);
    SetObjPos(obj, x, y);
    Plan().push_back(obj);
    return obj;
}

void AddToSet(Snapper* holder, EnumSym symbol, Snapper* member)
{
    auto* set = reinterpret_cast<HashSet*>(GetPropOrNil(holder, symbol));
    if (!set) {
        set = NewHash(4);
        PutProp(holder, symbol, reinterpret_cast<intptr_t>(set));
    }
    PutHashSet(set, reinterpret_cast<intptr_t>(member));
}

// A permanent group of the clusters, numbered, its frame round the members' boxes.
Snapper* Group(SnapperClass* multiClass, std::vector<Snapper*> heads, std::vector<Snapper*> members,
               double number, RectValue frame)
{
    Snapper* group = Make(multiClass, frame.x + frame.width / 2, frame.y + frame.height / 2);
    PutProp(group, &StdCommonProp::MultiSelect, reinterpret_cast<intptr_t>(NewHash(8)));
    for (Snapper* m : members) {
        AddToSet(group, &StdCommonProp::MultiSelect, m);
        AddToSet(m, &StdCommonProp::MultiSelectOwners, group);
    }
    for (Snapper* h : heads) ConnectBoth(group, h, 0, &zg::MultiSelect);
    PutRealProp(group, &StdCommonProp::PermanentGroup, number);
    PutRectProp(group, &StdCommonProp::PermanentGroupBound,
                MakeRect(frame.x - group->p.x, frame.y - group->p.y, frame.width, frame.height));
    return group;
}

}  // namespace

TEST_F(Readers, DrawingsWithNestedGroups)
{
    InitKernelSymbols();
    RegisterCustomSymbols();
    InitClassLayer();
    InitStdCommon();
    RegisterStdCommonClasses();
    UsePlan();
    InitRefTabs();
    Graph* graph = NewGraph();
    AddGRect(graph, 0, 0, 1, 1, &gd::None);
    SnapperClass* box =
        NewSnapperClass("StdCommon", "MutationBox", GetObjCursorClass(), graph, nullptr);
    auto* multi = static_cast<SnapperClass*>(GetClass("StdCommon", "MultiSelect"));
    ASSERT_NE(multi, nullptr);
    Snapper* a = Make(box, 0, 0);
    Snapper* b = Make(box, 1, 0);
    ConnectBoth(a, b, 0, &zg::dflt);
    Snapper* c = Make(box, 3, 0);
    Snapper* d = Make(box, 6, 2);
    Snapper* inner = Group(multi, {a, c}, {a, b, c}, 4100, MakeRect(-0.04, -0.04, 4.08, 1.08));
    // The outer group numbered a thousand above the nested one; one read back negative turns
    // into its 32-bit reading.
    Group(multi, {a, d}, {a, b, c, d, inner}, -5100, MakeRect(-0.07, -0.07, 7.14, 3.14));
    std::filesystem::create_directories(SeedFolder());
    const std::string plain = (SeedFolder() / "groups.zr").string();
    ASSERT_TRUE(SaveDrawing(plain.c_str(), 0, 0, 0, 0, nullptr));
    ClearPlan();
    FreeRefTabs();
    Run(DrawingReaderSpec("drawing with nested groups", {plain}, CaseFile("x.zr")));
    FreeDrawingModules();
}

}  // namespace mutation
