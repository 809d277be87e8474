// The planner probe, zrplan.exe: the real program (its entry, start-up and commands, linked
// from the same sources as zr.exe) with the tests' package TestPkg added to its linked
// packages, so that end-to-end tests can place objects from a toolbox page. Its installation
// folder carries a config.dat whose first group shows the package's page.
//   zrplan boxes   once started, drops one box of each test class from the toolbox page into
//                  the drawing, side by side right of the toolbox, as the toolbox's own
//                  insertion does (the tests' way to a drawing with boxes without the pointer).
//   zrplan report  when the program quits, writes one line per object of the drawing into
//                  objects.txt in the user data folder: class, x and y of its position and
//                  its rotation, and its width, for the tests to read back what the user did.
#include <cstdio>
#include <string>

#include "kernel/arch/win32/sysdep/os/env.h"
#include "kernel/arch/win32/sysdep/ui/mainloop.h"
#include "kernel/basic/home.h"
#include "kernel/class/toolbox/interface.h"
#include "kernel/common/prop.h"
#include "kernel/common/quit.h"
#include "kernel/core/input/update.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/tbpages.h"
#include "kernel/core/view.h"
#include "kernel/custom/test/actions.h"
#include "kernel/prog/draw/pkgstart.h"
#include "tests/support/testpkg/testpkg.h"

namespace {

void PlaceBoxes()
{
    if (!ZrHasArgument("boxes")) return;
    DefineAllLazyClasses();
    SelectToolboxPkg(kTestPkgName);
    TestUpdateStep();
    CanvasWindow* w = GetCurWindow();
    if (!w) return;
    // Side by side with a gap, clear of the toolbox that lies over the drawing's left part.
    const double width = GetWindowWidth(w);
    int32_t count = 0;
    const TestBoxKind* kinds = GetTestBoxKinds(&count);
    for (int32_t i = 0; i < count; i++) {
        Snapper* entry = GetToolboxSelectObj(kTestPkgName, kinds[i].className);
        PointValue at = MakePoint(width * (0.45 + 0.2 * i), 150);
        double rowHeight = 5;
        if (entry) InsertToolboxEntry(w, entry, &at, &rowHeight);
    }
    TestUpdateStep();
}

void WriteReport()
{
    View* view = GetCurView();
    std::string path = std::string(GetUserDataDir()) + "\\objects.txt";
    FILE* out = std::fopen(path.c_str(), "w");
    if (!out) return;
    EnumSym width = nullptr;
    FindEnumSymbol("ZR:property(width)", &width);
    for (ViewEntry* e = view && view->objects ? view->objects->next : nullptr; e; e = e->next) {
        Snapper* obj = e->link ? e->link->obj : nullptr;
        if (!obj || !obj->klass) continue;
        std::fprintf(out, "%s %.6f %.6f %.9f %.6f\n", ObjClass(obj)->name, obj->p.x, obj->p.y,
                     obj->rot, width ? GetRealPropOrZero(obj, width) : 0.0);
    }
    std::fclose(out);
}

void Start()
{
    if (ZrHasArgument("report")) PutQuitCallback(&WriteReport);
    PlaceBoxes();
}

}  // namespace

[[maybe_unused]] static const bool gTestPkgLinked = [] {
    AddLinkedPkgCreator(&InitTestPkg);
    ZrSetStartupCallback(&Start);
    return true;
}();
