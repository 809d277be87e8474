// A custom 2.5D box following the mouse (one animate step: the nearest 2.5D attach line found
// among the products under the mouse, the box turned and redrawn, the drag moved) with 200
// products in the square metre around the mouse, each offering two shelf lines. Prints the
// median with its target.
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/error.h"
#include "kernel/basic/rs.h"
#include "kernel/class/classinit.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/view.h"
#include "kernel/custom/customsym.h"
#include "std/common/classes.h"
#include "std/common/classkit.h"
#include "std/common/cust25d/cust25d.h"
#include "std/common/stdcommon.h"
#include "std/common/stdsyms.h"
#include "tests/bench/bench.h"

namespace {

PixWindowRec* gPx;
constexpr int kWidth = 1000, kHeight = 800;

// The view draws into it to the program's end.
void MakeCanvas() { gPx = (new bench::MemoryCanvas(kWidth, kHeight))->Px(); }

// A product's 2.5D attach lines, one per question, until the first comes again.
Attach* OfferShelfLines(Snapper* obj, PointValue* point, int32_t* alignment)
{
    static Snapper* asked = nullptr;
    static Attach* next = nullptr;
    if (obj != asked || !next) {
        asked = obj;
        next = obj->attach;
    }
    Attach* attach = next;
    next = next->next ? next->next : obj->attach;
    *point = MakePoint(0.035, 0);
    *alignment = 1;
    return attach;
}

// A 0.4 m shelf section with two shelf lines across it.
SnapperClass* Product()
{
    auto* parent = static_cast<SnapperClass*>(GetClass("ZR", "LonelyRemoveClass"));
    Graph* g = NewGraph();
    AddGRect(g, 0, 0, 0.4, 0.3, &gd::None);
    SnapperClass* klass = NewSnapperClass("Bench", "Section25D", parent, g, CopyGraph(g));
    Attach* lines = AttachLineXY(nullptr, &zn::none, 0, 0.1, 0.4, 0.1, 0, 0, &zt::Draw);
    AttachLineXY(lines, &zn::none, 0, 0.2, 0.4, 0.2, 0, 0, &zt::Draw);
    PutClassSnaps(klass, nullptr, 0.9, lines);
    SetStdSlot(klass, kBasicStd25DAttach, &OfferShelfLines);
    return klass;
}

}  // namespace

int main()
{
    setvbuf(stdout, nullptr, _IONBF, 0);
    ZrInitNotices();
    SetDeveloperEnvSource([](const char*) -> const char* { return nullptr; });
    SetDeveloperMode(1, 0);
    // The standard package starts without an installation: its missing texts and data bases
    // are not the bench's matter; what the measured steps report is.
    static bool quiet = true;
    SetErrorNoticeFunction([](const char*, const char*, const char* text, int32_t, int32_t,
                              const char* label1, const char*, const char*) {
        if (!quiet) std::fprintf(stderr, "report: %s\n", text ? text : "");
        return label1;
    });
    // Reports and console lines go to a folder of the bench's own: it has no installation.
    const std::string logs = (std::filesystem::temp_directory_path() / "zr-bench-cust25d").string();
    std::filesystem::create_directories(logs);
    SetErrorLogDir(logs.c_str());
    ZrSetConsoleLogDir(logs.c_str());
    PutRSPkg("", nullptr);
    PutRSPkg("ZR", "");
    InitKernelSymbols();
    InitClassLayer();
    RegisterCustomSymbols();
    InitStdCommon();
    RegisterStdCommonClasses();
    MakeCanvas();
    ViewWindowHooks hooks {};
    hooks.pixWindow = [](CanvasWindow*) { return gPx; };
    hooks.pixelSize = [](CanvasWindow*, double* w, double* h) {
        *w = kWidth;
        *h = kHeight;
    };
    SetViewWindowHooks(&hooks);
    static char window;
    View* view = NewView(reinterpret_cast<CanvasWindow*>(&window));
    NewViewGrid(view);
    SetViewZoom(view, 100);

    SnapperClass* product = Product();
    for (int i = 0; i < 200; i++)
        InsertAndShow(view, NewSnapper(product, 4),
                      MakePoint(4.6 + (i % 20) * 0.04, 4.6 + (i / 20) * 0.08), 0);
    auto* boxClass = static_cast<SnapperClass*>(GetClass("StdCommon", "Custom25D"));
    Snapper* box = NewSnapper(boxClass, 0);
    PutRealProp(box, &zcs::width, 0.3);
    PutRealProp(box, &zcs::depth, 0.2);
    PutRealProp(box, &zcs::height, 0.4);
    InsertAndShow(view, box, MakePoint(5, 5), 0);
    BeginAnimation(box, MakePoint(0, 0), 0);
    auto animate = ObjSlot<void (*)(Snapper*, PointValue)>(box, kStdAnimate);
    quiet = false;
    int turned = 0;
    const double ms = bench::Median(200, [&](int i) {
        animate(box, MakePoint(4.8 + (i % 10) * 0.04, 4.8 + (i % 7) * 0.05));
        turned += GetPropOrNil(box, &StdCommonProp::Cust25DAttachType) != 0;
    });
    EndAnimation(box);
    bench::Report("custom 2.5D box, animate step, 200 products in 1 m2 (median)", ms, 2);
    std::printf("  steps that found a shelf line: %d of 200\n", turned);
    std::filesystem::remove_all(logs);
    return 0;
}
