// The mutation test of drawings with the free-standing series: a Kelmar stand, two cylinders,
// two wings, a paper holder, a newspaper, a towel, shoes and a wine bottle dropped as a user drops
// them (a bottle, a newspaper, shoes, the word mark, a CD holder and a CD also standing on a
// wing's boards, a CD holder in the plan with two CDs on its wires, a newspaper in the paper
// holder, three towels in a stack and two lamps, one lit), each product labelled on
// its drop with its elevation view beside the plan (a wing's with the five boards its first drop
// puts on it), saved by the program's writer (the series' part of the drawing holding its colour
// choice's selection) and opened damaged. The series' classes are made as a
// drawing names them.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/reflayer.h"
#include "dravik/main/symbols.h"
#include "dravik/pavonex/classes.h"
#include "dravik/pavonex/init.h"
#include "kernel/arch/win32/sysdep/os/instance.h"
#include "kernel/arch/win32/sysdep/widget/event.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/rs.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/binload.h"
#include "kernel/core/binsave.h"
#include "kernel/core/connect.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/input/dispatch.h"
#include "kernel/core/input/update.h"
#include "kernel/core/io.h"
#include "kernel/core/lazy.h"
#include "kernel/core/ref.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/hooks.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/toolbox.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/tbpages.h"
#include "kernel/core/view.h"
#include "kernel/custom/customsym.h"
#include "kernel/tbwidget/hchoice.h"
#include "std/common/classkit.h"
#include "tests/mutation/drawings.h"
#include "tests/mutation/readers_fixture.h"
#include "tests/support/pavonex_classes.h"
#include "tests/support/product_classes.h"

namespace mutation {
namespace {

constexpr const char kSeriesPkg[] = "DravikPavonex";
constexpr const char kColourChoice[] = "CylinderColorChoice";

std::vector<Snapper*> Objects()
{
    std::vector<Snapper*> all;
    DrawingSlots().forEachObject(
        [](Snapper* obj, void* out) { static_cast<std::vector<Snapper*>*>(out)->push_back(obj); },
        &all);
    return all;
}

void Clear()
{
    DravikFlushRefLayer2Queue();
    DrawingSlots().newDrawing();
    FlushDeadpool();
}

void Quiet(const char*, const char*, int32_t) { }

SnapperClass* Class(const char* name)
{
    return static_cast<SnapperClass*>(GetClass(kSeriesPkg, name));
}

// The product let go at the point: its drop labels it and makes its elevation.
Snapper* Drop(const char* name, double x)
{
    Snapper* obj = NewSnapper(Class(name), 4);
    ReshapeObj(obj);
    InsertAndShow(GetCurView(), obj, MakePoint(x, 0), 0);
    ObjSlot<void (*)(Snapper*, PointValue)>(obj, kStdDrop)(obj, MakePoint(x, 0));
    return obj;
}

int Count(const std::vector<Snapper*>& objects, const char* name)
{
    return static_cast<int>(std::count_if(objects.begin(), objects.end(),
                                          [&](Snapper* o) { return ObjClass(o) == Class(name); }));
}

// The boards' thicknesses in mm, sorted.
std::vector<int> Boards(const std::vector<Snapper*>& objects)
{
    std::vector<int> mm;
    for (Snapper* o : objects)
        if (ObjClass(o) == Class("PvnShelf"))
            mm.push_back(static_cast<int>(GetRealPropOrZero(o, &zcs::height) * 1000 + 0.5));
    std::sort(mm.begin(), mm.end());
    return mm;
}

// The thing's snap joined to the host's attach (a line at its middle), as a drop joins it there.
Snapper* JoinOn(const char* name, Snapper* board, EnumSym attach, EnumSym snap, double along)
{
    Snapper* obj = NewSnapper(Class(name), 4);
    ReshapeObj(obj);
    Attach* line = FindAttach(board, attach);
    if (!line) return nullptr;
    PointValue at {0, 0};
    if (IsAttachLine(line)) {
        const LineValue l = GetAttachLineGlobal(line);
        at = MakePoint((l.p1.x + l.p2.x) / 2 + along, (l.p1.y + l.p2.y) / 2);
    } else {
        at = TransformObjPos(board, GetAttachPointPos(line));
    }
    const SnapAngle placement {FindSnap(obj, snap), 0, line, at};
    InsertAndShow(GetCurView(), obj, at, 0);
    if (!ObjSlot<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(obj, kStdDoSnap)(obj, at,
                                                                                       &placement))
        return nullptr;
    PointValue p {0, 0};
    double rot = 0;
    PlaceOnAttach(obj, placement.snap, line, at.x, at.y, 0, &p, &rot);
    SetObjPos(obj, p.x, p.y);
    SetObjRot(obj, rot);
    ConnectSnap(obj, board, placement.snap, GetAttachZGroup(line));
    return obj;
}

// The thing stood on the board's line, as a drop stands it there.
Snapper* StandOnBoard(const char* name, Snapper* board, double along)
{
    return JoinOn(name, board, &DravikZname::ShelfHor, &DravikZname::ShelfAcc, along);
}

}  // namespace

TEST_F(Readers, DrawingsWithTheFreeStandingSeries)
{
    InitKernelSymbols();
    RegisterCustomSymbols();
    SetUpProductClasses("DravikTestSeries");
    LinkPavonexClasses();
    // The series' number prefix, as its resource file gives it.
    PutRs("DravikPavonexPvnRefText", "default", strdup("P"));
    ZrSetProgramInstance(reinterpret_cast<ZrInstance>(GetModuleHandleA(nullptr)), SW_SHOWNORMAL);
    ZrInitWidgetRegistry();
    HWND top = CreateWindowExA(0, "STATIC", "drawing", WS_POPUP, 0, 0, 560, 320, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
    auto child = [&](int x, int w) {
        return reinterpret_cast<ZrWidget>(CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, x,
                                                          0, w, 300, top, nullptr,
                                                          GetModuleHandleA(nullptr), nullptr));
    };
    ZrPutWidget("ZR", "Main", "DrawCanvas", child(130, 400));
    ZrPutWidget("ZR", "Main", "ToolboxControl", child(0, 120));
    CreateCurDrawing(GetDevicePixelsPerMeter() / 30);
    SetFileMessageSink(Quiet);
    InitRefTabs();
    DravikInitRefLayer2Queue();

    Snapper* kelmar = Drop("KelmarII", 0);
    Drop("CylinderH65", 1);
    Drop("Cylinder2H84", 2);
    Snapper* wing = Drop("Wing", 3);
    Drop("Wing2C2", 5);
    Snapper* holder = Drop("PaperHolder", 7);
    Snapper* towel = nullptr;
    for (const char* thing : {"Newspaper", "Towel", "Shoes", "WineBottle"}) {
        Snapper* obj = Drop(thing, 8);
        if (ObjClass(obj) == Class("Towel")) towel = obj;
    }
    DravikFlushRefLayer2Queue();
    std::vector<Snapper*> drawn = Objects();
    EXPECT_EQ(Count(drawn, "Pvnref2D"), 5) << "each drop labels its product once";
    EXPECT_EQ(Count(drawn, "Kelmar25D"), 1);
    EXPECT_EQ(Count(drawn, "Cylinder25D"), 2);
    EXPECT_EQ(Count(drawn, "Wing25D"), 1);
    EXPECT_EQ(Count(drawn, "Wing225D"), 1);
    EXPECT_EQ(Count(drawn, "PaperHolder"), 1);
    for (const char* thing : {"Newspaper", "Towel", "Shoes", "WineBottle"})
        EXPECT_EQ(Count(drawn, thing), 1);
    // Five beech boards 18 mm thick on the wing's elevation, five glass ones of 6 mm on the
    // Wing2's; a second drop of an elevation puts none.
    const std::vector<int> boards {6, 6, 6, 6, 6, 18, 18, 18, 18, 18};
    EXPECT_EQ(Boards(drawn), boards);
    Snapper* wingView = PvnGetProductRef(wing);
    ASSERT_NE(wingView, nullptr);
    ObjSlot<void (*)(Snapper*, PointValue)>(wingView, kStdDrop)(wingView, wingView->p);
    EXPECT_EQ(Boards(Objects()), boards);
    // A bottle and a newspaper standing on one of the wing's boards; shoes, a towel, the word
    // mark, a CD holder and a CD lying on others, each in its front look.
    std::vector<Snapper*> wingBoards;
    for (Snapper* o : Objects())
        if (ObjClass(o) == Class("PvnShelf") && GetRealPropOrZero(o, &zcs::height) > 0.01)
            wingBoards.push_back(o);
    ASSERT_EQ(wingBoards.size(), 5u);
    Snapper* board = wingBoards.back();
    ASSERT_NE(StandOnBoard("WineBottle", board, 0.3), nullptr);
    ASSERT_NE(StandOnBoard("Newspaper", board, -0.2), nullptr);
    const char* const fronts[] = {"Shoes", "Logo", "CDHolder", "CD"};
    for (size_t i = 0; i < std::size(fronts); ++i)
        ASSERT_NE(StandOnBoard(fronts[i], wingBoards[i], 0), nullptr) << fronts[i];
    auto onBoards = [](const std::vector<Snapper*>& objects) {
        return std::count_if(objects.begin(), objects.end(), [](Snapper* o) {
            return FindSnap(o, &DravikZname::ShelfAcc) &&
                   GetSnapNameConnect(o, &DravikZname::ShelfAcc) != nullptr;
        });
    };
    EXPECT_EQ(onBoards(Objects()), 6);
    // A CD holder in the plan with two CDs on its wires.
    Snapper* rack = Drop("CDHolder", 9);
    for (double along : {-0.05, 0.05})
        ASSERT_NE(JoinOn("CD", rack, &zn::center, &zn::center, along), nullptr);
    auto inRacks = [](const std::vector<Snapper*>& objects) {
        return std::count_if(objects.begin(), objects.end(), [](Snapper* o) {
            return ObjClass(o) == Class("CD") && GetSnapNameConnect(o, &zn::center) != nullptr;
        });
    };
    EXPECT_EQ(inRacks(Objects()), 2);
    // A newspaper in the paper holder, two towels on the one in the plan.
    ASSERT_NE(JoinOn("Newspaper", holder, &zn::center, &zn::center, 0), nullptr);
    Snapper* below = towel;
    ASSERT_NE(below, nullptr);
    for (int i = 0; i < 2; ++i) {
        below = JoinOn("Towel", below, &zn::center, &zn::center, 0);
        ASSERT_NE(below, nullptr);
    }
    // Two lamps in the plan, one switched off by a double click, the other off and on again.
    for (int clicks : {1, 2}) {
        Snapper* lamp = Drop("ExtraLamp", 9 + clicks);
        for (int i = 0; i < clicks; ++i)
            ObjSlot<intptr_t (*)(Snapper*, PointValue)>(lamp, kStdClick2)(lamp, lamp->p);
    }
    auto inHolders = [](const std::vector<Snapper*>& objects) {
        return std::count_if(objects.begin(), objects.end(), [](Snapper* o) {
            Snapper* under =
                ObjClass(o) == Class("Newspaper") ? GetSnapNameConnect(o, &zn::center) : nullptr;
            return under && ObjClass(under) == Class("PaperHolder");
        });
    };
    // The towels' stack: how many lie on another towel, and its top's height over its base.
    auto stack = [](const std::vector<Snapper*>& objects, double* rise) {
        int onTowels = 0;
        double base = 0, top = 0;
        for (Snapper* o : objects) {
            if (ObjClass(o) != Class("Towel")) continue;
            Snapper* under = GetSnapNameConnect(o, &zn::center);
            if (under && ObjClass(under) == Class("Towel")) ++onTowels;
            if (!under) base = GetRealPropOrZero(o, &zp::z);
            top = std::min(top,
                           ObjSlot<double (*)(Snapper*, PointValue)>(o, kStdStandOn3Dz)(o, o->p));
        }
        *rise = base - top;
        return onTowels;
    };
    auto lights = [](const std::vector<Snapper*>& objects) {
        std::vector<int> on;
        for (Snapper* o : objects)
            if (ObjClass(o) == Class("ExtraLamp"))
                on.push_back(static_cast<int>(GetPropOrNil(o, &zp::LightOn)));
        std::sort(on.begin(), on.end());
        return on;
    };
    double rise = 0;
    EXPECT_EQ(inHolders(Objects()), 1);
    EXPECT_EQ(stack(Objects(), &rise), 2);
    EXPECT_NEAR(rise, 0.15, 1e-9);
    EXPECT_EQ(lights(Objects()), (std::vector<int> {0, 1}));
    drawn = Objects();
    // The numbers follow the drops; the plan and the elevation show the same one.
    Snapper* view = PvnGetProductRef(kelmar);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(GetPropOrNil(view, &zp::rid), 1);
    EXPECT_EQ(PvnGetRefProduct(view), kelmar);
    const size_t objects = drawn.size();
    // The series' own part of the drawing holds the colour choice's selection when its page
    // shows the choice (a drawing holds it once the series is loaded, as showing its page loads
    // it): written with one, it comes back after another was chosen meanwhile.
    LoadPkg(kSeriesPkg);
    NewToolbox(kSeriesPkg);
    ASSERT_NE(GetCurToolboxWindow(), nullptr);
    HChoice* colours = CreateHChoice(GetCurToolboxWindow()->pixWin, kColourChoice,
                                     ToolboxFont(0, 0), 11, 2, 2, nullptr, nullptr);
    for (const char* item : {"Chrome", "Beech"}) AppendHChoice(colours, item, item);
    SelectHChoiceNameNoRedraw(colours, "Beech");
    PutToolboxChoice(kSeriesPkg, kColourChoice, colours);
    std::filesystem::create_directories(SeedFolder());
    const std::string plain = (SeedFolder() / "pavonex.zr").string();
    ASSERT_TRUE(SaveDrawing(plain.c_str(), 0, 0, 0, 0, nullptr));
    Clear();
    FreeRefTabs();
    SelectHChoiceNameNoRedraw(colours, "Chrome");
    ASSERT_EQ(LoadDrawingFile(plain.c_str(), 0), kLoadOk);
    EXPECT_STREQ(GetToolboxChoiceSelName(kSeriesPkg, kColourChoice), "Beech")
        << "the series' part of the drawing did not bring its colour back";
    drawn = Objects();
    EXPECT_EQ(drawn.size(), objects);
    std::vector<int> numbers;
    for (Snapper* o : drawn)
        if (ObjClass(o) == Class("Kelmar25D") || ObjClass(o) == Class("Cylinder25D") ||
            ObjClass(o) == Class("Wing25D") || ObjClass(o) == Class("Wing225D"))
            numbers.push_back(static_cast<int>(GetPropOrNil(o, &zp::rid)));
    std::sort(numbers.begin(), numbers.end());
    EXPECT_EQ(numbers, (std::vector<int> {1, 2, 3, 4, 5})) << "the numbers come back as they were";
    EXPECT_EQ(Boards(drawn), boards) << "the boards come back as they were";
    // The things on the board come back standing there, the others lying or standing in the plan.
    std::vector<int> states;
    for (Snapper* o : drawn)
        for (EnumSym state : {static_cast<EnumSym>(&DravikProp::WineBottleState),
                              static_cast<EnumSym>(&DravikProp::PaperState)})
            if ((ObjClass(o) == Class("WineBottle") || ObjClass(o) == Class("Newspaper")) &&
                FindEnumName(state) && GetPropOrNil(o, state))
                states.push_back(static_cast<int>(GetPropOrNil(o, state)));
    std::sort(states.begin(), states.end());
    EXPECT_EQ(states, (std::vector<int> {1, 1, 1, 2, 2}));
    EXPECT_EQ(onBoards(drawn), 6) << "what stood on the boards comes back standing there";
    EXPECT_EQ(inRacks(drawn), 2) << "the CDs come back in their holder";
    EXPECT_EQ(inHolders(drawn), 1) << "the newspaper comes back in its holder";
    rise = 0;
    EXPECT_EQ(stack(drawn, &rise), 2) << "the towels come back stacked";
    EXPECT_NEAR(rise, 0.15, 1e-9);
    EXPECT_EQ(lights(drawn), (std::vector<int> {0, 1})) << "the lit lamp comes back lit";
    Clear();
    FreeRefTabs();

    ReaderSpec spec {"drawing with the free-standing series", {plain}, CaseFile("x.zr")};
    spec.text = false;
    spec.truncationFails = true;
    spec.read = [](const std::string& path) {
        int32_t code = LoadDrawingFile(path.c_str(), 0);
        DravikFlushRefLayer2Queue();
        return code == kLoadOk && !IsLoadAborted() && !HadLoadDamage() &&
               GetLoadedObjCount() >= 0 && GetLoadedObjCount() == GetExpectedObjCount();
    };
    spec.reset = [] {
        Clear();
        FreeRefTabs();
    };
    Run(spec);
    Clear();
    DeleteCurDrawing();
    FreeWindowClasses();
    FreeInputLists();
    ResetUpdateStepHooks();
    ZrFreeEventHandlers();
    DestroyWindow(top);
    ZrFreeWidgetRegistry();
    ZrInitWidgetRegistry();
    FreeDrawingModules();
}

}  // namespace mutation
