// The tests' page of the main series: the series' own classes as entries, and "TestCabinet", a
// cabinet 0.829 wide and 0.383 deep on the series' cabinet base class, for a 0.85 bay.
#include "tests/support/testpkg/q5page.h"

#include <cstdint>

#include "dravik/main/colour.h"
#include "dravik/q5/hangingdesk.h"
#include "dravik/q5/init.h"
#include "kernel/basic/error.h"
#include "kernel/basic/rs.h"
#include "kernel/class/select/select.h"
#include "kernel/common/prop.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/ui/tbpages.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/select/single.h"
#include "kernel/pkg/basicpkg.h"
#include "kernel/pkg/pkg.h"
#include "kernel/pkg/tblayout.h"
#include "std/common/classkit.h"
#include "tests/support/testpkg/testpkg.h"

// Fills one toolbox page with entries for classes that live in the DravikQ5 package, adding a
// cabinet class to that package on the way. InitTestQ5Page makes the page's package and hangs
// InitPage and BuildPage on its slots. InitPage brings up the series and the cabinet class once,
// guarded by gInitDone, and BuildPage calls it before laying out the entries. The cabinet borrows
// its picture, snaps and attaches from the hanging desk's functions, for the class defaults and
// for each reshaped object alike.
ZR_SOURCE_NAME("tests/support/testpkg/q5page");

namespace {

constexpr const char kSeries[] = "DravikQ5";
constexpr const char kCabinet[] = "TestCabinet";
constexpr double kWidth = 0.829, kDepth = 0.383, kHeight = 0.366;

bool gInitDone = false;

double Real(const Snapper* obj, EnumSym symbol) { return GetRealPropOrZero(obj, symbol); }

// The cabinet's body as a box in the elevation's projection, hung as the hanging desk hangs.
Graph* CabinetPicture(double w, double d, double h)
{
    return HangingDeskPicture(w, d, h, DravikGetStdColorRgb("Beech"));
}

void ReshapeCabinet(Snapper* obj)
{
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth),
                 h = Real(obj, &zcs::height);
    // The picture is built twice, so that each of the two graphs handed over comes from a call of
    // its own.
    PutObjGraphs(obj, CabinetPicture(w, d, h), CabinetPicture(w, d, h));
    // Given the object's existing lists, these two calls bring them to the new sizes;
    // InitTestCabinet passes null instead and takes the new lists they return.
    HangingDeskSnaps(obj->snap, w, d);
    HangingDeskAttaches(obj->attach, w, d, h);
    InvalidateBoundBox(obj);
}

void InitTestCabinet()
{
    auto* parent = static_cast<SnapperClass*>(GetClass(kSeries, "CabinetClass"));
    // Without the base class no cabinet is made, and BuildPage then leaves its entry out.
    if (!parent) return;
    SnapperClass* klass = NewSnapperClass(kSeries, kCabinet, parent, nullptr, nullptr);
    if (!klass) return;
    SetClassOwnGraphs(klass);
    SetStdSlot(klass, kStdReshape, &ReshapeCabinet);
    PutRealProp(klass, &zcs::width, kWidth);
    PutRealProp(klass, &zcs::depth, kDepth);
    PutRealProp(klass, &zcs::height, kHeight);
    PutRealProp(klass, &zcs::UpThick, 0.001);
    PutRealProp(klass, &zcs::DownThick, 0.1);
    PutProp(klass, &zcs::LineStepFloor, 1);
    PutProp(klass, &zcs::LineStepRoof, 1);
    PutRealProp(klass, &zcs::StandOnThick, 0);
    // Picture, snaps and properties share the same three constants, so a fresh cabinet looks the
    // same before and after its first reshape.
    PutClassGraphs(klass, CabinetPicture(kWidth, kDepth, kHeight),
                   CabinetPicture(kWidth, kDepth, kHeight));
    PutClassSnaps(klass, HangingDeskSnaps(nullptr, kWidth, kDepth), 0.9,
                  HangingDeskAttaches(nullptr, kWidth, kDepth, kHeight));
}

// The series' desks, supports and gable plastic, then the tests' cabinet.
constexpr const char* kEntries[] = {"Q5Desk",       "PvnDesk",       "HangingDesk", "WallSupport",
                                    "WallSupport2", "SquareSupport", "GablePlast",  kCabinet};

intptr_t InitPage(PkgObject*)
{
    if (gInitDone) return 0;
    gInitDone = true;
    // The series has to be up before InitTestCabinet looks for CabinetClass in it.
    DravikInitQ5Pkg();
    InitPkg(kSeries);
    PutRSPkg(kTestQ5PageName, "ZR");
    LoadPkgRes(kTestQ5PageName, static_cast<int32_t>(0x80000000u));
    // The class belongs to the series' package, not to the page's, so it may already exist when a
    // new page package runs this again.
    if (!GetClass(kSeries, kCabinet)) InitTestCabinet();
    return 0;
}

intptr_t BuildPage(PkgObject* pkg)
{
    InitPage(pkg);
    NewToolbox(kTestQ5PageName);
    StartToolboxLayout();
    // Two to a row: the page is narrow.
    int placed = 0;
    for (const char* name : kEntries)
        if (GetClass(kSeries, name)) {
            // Counts the entries placed, not the names tried: if the second class is missing, the
            // third takes its place beside the first.
            if (placed++ % 2 == 0) NewToolboxRow();
            DefSelectFromOtherPkg(kTestQ5PageName, kSeries, name, 0, 1, 0, GetSingleSelectClass());
        }
    return 0;
}

}  // namespace

void InitTestQ5Page()
{
    if (HasPkg(kTestQ5PageName)) return;
    PkgClass* pkgClass = NewPkgClass(kTestQ5PageName, GetBasicPkgClass());
    SetPkgSlot(pkgClass, kSlotResDir, &TestPkgResFolder);
    SetPkgSlot(pkgClass, kSlotInit, &InitPage);
    SetPkgSlot(pkgClass, kSlotBuildToolbox, &BuildPage);
    PkgObject* pkg = NewPkg(pkgClass);
    PutPkg(kTestQ5PageName, pkg);
    PutProp(pkg, &cCurPkgSym::hasToolBox, 1);
    // A newly made package has to run InitPage again, whatever an earlier one did.
    gInitDone = false;
}
