// The Material dialog's writing from a plain record: every row on each kind of cabinet and on
// the two appliances, the wall cabinets' total height, the fireplace front, the areas over a
// drawing that also holds objects of other packages, a run joined by its snaps to a wall for its
// group, counts below 0, and one press undone and redone to the saved file. Then the appliances
// themselves: defaults, plan symbols, snaps and attaches.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/arch/win32/sysdep/widget/checkbox.h"
#include "kernel/arch/win32/sysdep/widget/combobox.h"
#include "kernel/arch/win32/sysdep/widget/focus.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/hash.h"
#include "kernel/basic/seq.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/binsave.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/io.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/undo/undo.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/surface/surfacelook.h"
#include "kernel/pkg/pkg.h"
#include "std/common/classkit.h"
#include "std/common/stdsyms.h"
#include "std/kitchen/cabinets/cabinets.h"
#include "std/kitchen/geometry/look.h"
#include "std/kitchen/geometry/plan.h"
#include "std/kitchen/init.h"
#include "std/kitchen/popup/material.h"
#include "std/kitchen/symbols.h"
#include "tests/std/common/t3d/t3dfixture.h"

namespace {

using namespace t3dtest;
namespace kp = KitchenProp;
constexpr const char* kKitchen = "StdCommonKitchen";

int32_t Int(const Snapper* obj, EnumSym s)
{
    return HasProp(obj, s) ? static_cast<int32_t>(GetProp(obj, s)) : -99;
}

class KitchenMaterial : public Std3DTest {
protected:
    void SetUp() override
    {
        Std3DTest::SetUp();
        InitStdCommonKitchen();
        RegisterKitchenClasses();
        ClearUndoHistory();
    }
    Snapper* Put(const char* name, double x = 0, double y = 0)
    {
        auto* klass = static_cast<SnapperClass*>(GetClass(kKitchen, name));
        EXPECT_NE(klass, nullptr) << name;
        if (!klass) return nullptr;
        Snapper* obj = Place(klass, x, y, 0, 2);
        ReshapeObj(obj);
        return obj;
    }
    // An object of another package using the same property names for its own meanings.
    Snapper* Foreign(const char* name, double x)
    {
        SnapperClass* klass = static_cast<SnapperClass*>(GetClass("StdCommon", name));
        if (!klass)
            klass = NewSnapperClass("StdCommon", name,
                                    static_cast<SnapperClass*>(GetClass("ZR", "RectCenterClass")),
                                    nullptr, nullptr);
        Snapper* obj = Place(klass, x, 0, 0, 2);
        PutRealProp(obj, &zcs::width, 0.8);
        PutRealProp(obj, &zcs::depth, 0.5);
        PutRealProp(obj, &zcs::height, 2.0);
        return obj;
    }
    static void Select(Snapper* obj) { SetWindowSelectObj(GetCurWindow(), obj, nullptr); }
    // One press of OK: the step closes when the command ends.
    static void Press(const char* area, const KitchenMaterialValues& values)
    {
        ApplyKitchenMaterialToArea(area, values);
        CommitUndoStep();
    }
    size_t Steps() const { return GetUndoList().size(); }
};

// Every row checked with its own value.
KitchenMaterialValues AllRows()
{
    KitchenMaterialValues v;
    for (bool& u : v.use) u = true;
    v.totalHeight = 2.3;
    v.cabinetHeight = 0.82;
    v.wallCabinetHeight = 0.7;
    v.tallCabinetHeight = 2.1;
    v.cabinetWallHeight = 0.45;
    v.skirtingHeight = 0.12;
    v.topDoorHeight = 0.4;
    v.workBenchPosition = 2;
    v.doorType = 3;
    v.handleType = 2;
    v.leftHangedDoor = 1;
    v.hasTopDoor = 1;
    v.isTopDoorHandleDown = 0;
    v.hasCuttingBoard = 1;
    v.workBenchType = 20;
    v.drawers[0] = 1;
    v.drawers[1] = 2;
    v.drawers[2] = 0;
    v.drawers[3] = 1;
    v.doors = 2;
    v.doorsOnEachRow = 2;
    return v;
}

// Each kind takes the height meant for it and every other row; its z follows only the total
// height of a wall cabinet.
TEST_F(KitchenMaterial, EveryRowOnEachKindOfCabinetAndAppliance)
{
    const KitchenMaterialValues v = AllRows();
    const struct {
        const char* name;
        double height;  // the height after the rows; the class's own when no row is its kind's
        bool wall;
    } kinds[] = {
        {"Cabinet1", 0.82, false},          {"WallCabinet1", 0.7, true},
        {"TallCabinet1", 2.1, false},       {"InnerCornerCabinet1", 0.82, false},
        {"InnerCornerCabinet3", -1, false}, {"InnerWallCornerCabinet1", 0.7, true},
        {"Refrigerator", 2.1, false},       {"Dishwasher", 0.82, false},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.name);
        Snapper* c = Put(k.name);
        ASSERT_NE(c, nullptr);
        const double before = Real(c, &zcs::height);
        if (k.wall) PutRealProp(c, &kp::WallCabinetTotalHeight, Real(c, &zp::z) + before);
        EXPECT_EQ(ApplyKitchenMaterialValues(c, v), 1);
        EXPECT_NEAR(Real(c, &zcs::height), k.height < 0 ? before : k.height, 1e-9);
        if (k.wall) {
            EXPECT_NEAR(Real(c, &kp::WallCabinetTotalHeight), 2.3, 1e-9);
            EXPECT_NEAR(Real(c, &zp::z) + Real(c, &zcs::height), 2.3, 1e-9);
        } else {
            EXPECT_NEAR(Real(c, &zp::z), 0, 1e-9);
        }
        // The worktop kind 20 is a sink, not a hob: the rows stand as written.
        const std::map<const char*, int32_t> ints {
            {"WorkBenchPosition", 2},  {"DoorType", 3},         {"HandleType", 2},
            {"LeftHangedDoor", 1},     {"HasTopDoor", 1},       {"IsTopDoorHandleDown", 0},
            {"HasCuttingBoard", 1},    {"NrOfSize1Drawers", 1}, {"NrOfSize2Drawers", 2},
            {"NrOfSize3Drawers", 0},   {"NrOfSize4Drawers", 1}, {"NrOfDoors", 2},
            {"NrOfDoorsOnEachRow", 2}, {"WorkBenchType", 20}};
        const std::map<std::string, EnumSym> symbols {
            {"WorkBenchPosition", &kp::WorkBenchPosition},
            {"DoorType", &StdCommonProp::DoorType},
            {"HandleType", &kp::HandleType},
            {"LeftHangedDoor", &kp::LeftHangedDoor},
            {"HasTopDoor", &kp::HasTopDoor},
            {"IsTopDoorHandleDown", &kp::IsTopDoorHandleDown},
            {"HasCuttingBoard", &kp::HasCuttingBoard},
            {"NrOfSize1Drawers", &kp::NrOfSize1Drawers},
            {"NrOfSize2Drawers", &kp::NrOfSize2Drawers},
            {"NrOfSize3Drawers", &kp::NrOfSize3Drawers},
            {"NrOfSize4Drawers", &kp::NrOfSize4Drawers},
            {"NrOfDoors", &kp::NrOfDoors},
            {"NrOfDoorsOnEachRow", &kp::NrOfDoorsOnEachRow},
            {"WorkBenchType", &kp::WorkBenchType}};
        for (const auto& [name, value] : ints) EXPECT_EQ(Int(c, symbols.at(name)), value) << name;
        EXPECT_NEAR(Real(c, &kp::CabinetWallHeight), 0.45, 1e-9);
        EXPECT_NEAR(Real(c, &kp::SkirtingHeight), 0.12, 1e-9);
        EXPECT_NEAR(Real(c, &kp::TopDoorHeight), 0.4, 1e-9);
        // Written once more, nothing changes: the object is not touched again.
        EXPECT_EQ(ApplyKitchenMaterialValues(c, v), 0);
    }
}

// The wall cabinet moves by the change of its top, any offset below the old top kept; a floor
// cabinet takes no total height at all.
TEST_F(KitchenMaterial, TheTotalHeightMovesAWallCabinetByTheChangeOfItsTop)
{
    const struct {
        double z, height, total, wanted, z2;
    } cases[] = {{1.4, 0.7, 2.1, 2.3, 1.6},
                 {1.5, 0.7, 2.4, 2.0, 1.1},  // an offset 0.2 under the old top stays
                 {0.0, 0.0, 0.0, 3.6, 3.6},
                 {1.84, 0.86, 2.7, -1.0, -0.86}};  // a total below 0 is taken as 0
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.z << " " << c.total << " -> " << c.wanted);
        Snapper* w = Put("WallCabinet1");
        PutRealProp(w, &zp::z, c.z);
        PutRealProp(w, &zcs::height, c.height);
        PutRealProp(w, &kp::WallCabinetTotalHeight, c.total);
        KitchenMaterialValues v;
        v.use[kMatTotalHeight] = true;
        v.totalHeight = c.wanted;
        ApplyKitchenMaterialValues(w, v);
        EXPECT_NEAR(Real(w, &zp::z), c.z2, 1e-9);
        EXPECT_NEAR(Real(w, &kp::WallCabinetTotalHeight), std::max(0.0, c.wanted), 1e-9);
    }
    Snapper* floor = Put("Cabinet1");
    KitchenMaterialValues v;
    v.use[kMatTotalHeight] = true;
    v.totalHeight = 2.3;
    EXPECT_EQ(ApplyKitchenMaterialValues(floor, v), 0);
    EXPECT_FALSE(HasOwnProp(floor, &kp::WallCabinetTotalHeight));
    EXPECT_NEAR(Real(floor, &zp::z), 0, 1e-9);
}

// A hob with an oven keeps its fixed front after the rows; an unchanged front is no change.
TEST_F(KitchenMaterial, TheFireplaceFrontStandsAfterTheRows)
{
    Snapper* hob = Put("Cabinet21");
    ASSERT_EQ(Int(hob, &kp::WorkBenchType), 41);
    KitchenMaterialValues v;
    v.use[kMatDoors] = true;
    v.doors = 2;
    v.doorsOnEachRow = 2;
    v.use[kMatHandleType] = true;
    v.handleType = 3;
    ApplyKitchenMaterialValues(hob, v);
    EXPECT_EQ(Int(hob, &kp::NrOfDoors), 0);
    EXPECT_EQ(Int(hob, &kp::NrOfDoorsOnEachRow), 0);
    EXPECT_EQ(Int(hob, &kp::HandleType), 0);
    EXPECT_EQ(Int(hob, &kp::NrOfSize2Drawers), 1);
    EXPECT_EQ(Int(hob, &StdCommonProp::DoorType), 1);

    // Worktop 40 chosen for a door cabinet: its doors go for the front.
    Snapper* door = Put("Cabinet1", 1);
    KitchenMaterialValues bench;
    bench.use[kMatWorkBenchType] = true;
    bench.workBenchType = 40;
    EXPECT_EQ(ApplyKitchenMaterialValues(door, bench), 1);
    EXPECT_EQ(Int(door, &kp::NrOfDoors), 0);
    EXPECT_EQ(Int(door, &kp::NrOfSize2Drawers), 1);

    // Nothing checked: a right front records nothing, a wrong one is mended as one step.
    Select(hob);
    const size_t steps = Steps();
    Press("SelectObj", KitchenMaterialValues {});
    EXPECT_EQ(Steps(), steps);
    PutProp(hob, &kp::NrOfDoors, 3);
    Press("SelectObj", KitchenMaterialValues {});
    EXPECT_EQ(Steps(), steps + 1);
    EXPECT_EQ(Int(hob, &kp::NrOfDoors), 0);
}

// Group, room and drawing: the kitchen's objects change, a product cabinet of door code 5 and
// a wall of another package in the same group, room and drawing keep every property.
TEST_F(KitchenMaterial, TheAreasWriteOnlyIntoKitchenObjects)
{
    for (const char* area : {"Group", "Room", "All"}) {
        SCOPED_TRACE(area);
        Snapper* a = Put("Cabinet1", 0);
        Snapper* b = Put("Dishwasher", 0.6);
        Snapper* product = Foreign("ProductCabinetProbe", 1.2);
        Snapper* wall = Foreign("WallProbe", 2.0);
        PutProp(product, &StdCommonProp::DoorType, 5);
        ConnectBoth(a, b, 0, &zg::dflt);
        ConnectBoth(b, product, 0, &zg::dflt);
        ConnectBoth(product, wall, 0, &zg::dflt);
        Snapper* room = Foreign("RoomProbe", 4);
        HashSet* members = NewHash(4);
        for (Snapper* o : {a, b, product, wall}) {
            PutHashSet(members, reinterpret_cast<intptr_t>(o));
            PutProp(o, &zp::Room, reinterpret_cast<intptr_t>(room));
        }
        PutProp(room, &zp::RoomSet, reinterpret_cast<intptr_t>(members));
        auto props = [](Snapper* o) {
            std::vector<std::pair<intptr_t, intptr_t>> out;
            for (EnumSym s :
                 {EnumSym(&StdCommonProp::DoorType), EnumSym(&kp::HandleType),
                  EnumSym(&kp::SkirtingHeight), EnumSym(&zcs::height), EnumSym(&kp::NrOfDoors)})
                out.emplace_back(HasOwnProp(o, s), HasOwnProp(o, s) ? GetProp(o, s) : 0);
            return out;
        };
        const auto productBefore = props(product), wallBefore = props(wall);
        Select(a);
        const size_t steps = Steps();
        Press(area, AllRows());
        EXPECT_EQ(Steps(), steps + 1);
        EXPECT_EQ(props(product), productBefore);
        EXPECT_EQ(props(wall), wallBefore);
        EXPECT_EQ(Int(product, &StdCommonProp::DoorType), 5);
        EXPECT_EQ(Int(a, &StdCommonProp::DoorType), 3);
        EXPECT_EQ(Int(b, &kp::HandleType), 2);
        EXPECT_NEAR(Real(b, &zcs::height), 0.82, 1e-9);
        PutProp(room, &zp::RoomSet, 0);
        for (Snapper* o : {a, b, product, wall}) PutProp(o, &zp::Room, 0);
        DeleteHash(members);
    }
}

// "Its group" on a run joined through the cabinets' own side snaps, its back at a wall with a
// window: every cabinet of the run takes the kinds, whichever member is selected; a cabinet
// standing apart keeps its own, and the wall and the window keep every property.
TEST_F(KitchenMaterial, ItsGroupGivesEveryCabinetOfTheRunTheKinds)
{
    KitchenMaterialValues v;
    v.use[kMatDoorType] = v.use[kMatHandleType] = true;
    v.doorType = 3;
    v.handleType = 2;
    for (int selected = 0; selected < 3; selected++) {
        SCOPED_TRACE(selected);
        Snapper* run[3] = {Put("Cabinet1", 0), Put("Cabinet11", 0.6), Put("Cabinet3", 1.4)};
        for (int i = 0; i < 2; i++) {
            Snap* snap = FindSnap(run[i + 1], &zn::left);
            Attach* attach = FindAttach(run[i], &zn::right);
            ASSERT_TRUE(snap && attach);
            ConnectSnap(run[i + 1], run[i], snap, GetAttachZGroup(attach));
            SetStateOfSnapsAt(snap, 5);
        }
        Snapper* wall = Foreign("WallProbe", 0.6);
        Snapper* window = Foreign("WindowProbe", 0.9);
        ConnectBoth(run[0], wall, 0, &zg::dflt);
        ConnectBoth(wall, window, 0, &zg::dflt);
        Snapper* apart = Put("Cabinet1", 4);
        PutProp(wall, &StdCommonProp::DoorType, 7);
        Select(run[selected]);
        const size_t steps = Steps();
        Press("Group", v);
        EXPECT_EQ(Steps(), steps + 1);
        for (Snapper* c : run) {
            SCOPED_TRACE(ObjClass(c)->name);
            EXPECT_EQ(Int(c, &StdCommonProp::DoorType), 3);
            EXPECT_EQ(Int(c, &kp::HandleType), 2);
        }
        EXPECT_NE(Int(apart, &StdCommonProp::DoorType), 3);
        EXPECT_NE(Int(apart, &kp::HandleType), 2);
        EXPECT_EQ(Int(wall, &StdCommonProp::DoorType), 7);
        EXPECT_FALSE(HasOwnProp(window, &kp::HandleType));
    }
}

// Counts and lengths below 0 are written as 0: the builders divide by them and loop on them.
TEST_F(KitchenMaterial, CountsAndLengthsBelowZeroAreWrittenAsZero)
{
    Snapper* c = Put("Cabinet3");
    KitchenMaterialValues v;
    v.use[kMatDoors] = v.use[kMatDrawers] = v.use[kMatSkirtingHeight] = true;
    v.use[kMatCabinetHeight] = v.use[kMatTopDoorHeight] = true;
    v.doors = -3;
    v.doorsOnEachRow = -1;
    v.drawers[0] = -2;
    v.drawers[1] = 2;
    v.drawers[2] = -2147483647 - 1;
    v.drawers[3] = -1;
    v.skirtingHeight = -0.1;
    v.cabinetHeight = -0.5;
    v.topDoorHeight = NAN;
    ApplyKitchenMaterialValues(c, v);
    for (EnumSym s :
         {EnumSym(&kp::NrOfDoors), EnumSym(&kp::NrOfDoorsOnEachRow), EnumSym(&kp::NrOfSize1Drawers),
          EnumSym(&kp::NrOfSize3Drawers), EnumSym(&kp::NrOfSize4Drawers)})
        EXPECT_EQ(Int(c, s), 0) << FindEnumName(s);
    EXPECT_EQ(Int(c, &kp::NrOfSize2Drawers), 2);
    for (EnumSym s :
         {EnumSym(&kp::SkirtingHeight), EnumSym(&zcs::height), EnumSym(&kp::TopDoorHeight)})
        EXPECT_EQ(Real(c, s), 0.0) << FindEnumName(s);
    // The cabinet is drawn and reshaped from them without trouble.
    EXPECT_NE(GetObjGraph(c), nullptr);
}

std::string Bytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// One press over the whole drawing undone gives back the file saved before it, redone the file
// saved after it, byte for byte.
TEST_F(KitchenMaterial, OnePressUndoneAndRedoneRestoresTheSavedFile)
{
    Snapper* a = Put("Cabinet1", 0);
    // The wall cabinet on its page entry's layer, above the floor cabinets.
    PutObjLayer(Put("WallCabinet2", 0.6), 3);
    Put("Refrigerator", 1.2);
    Put("Cabinet21", 1.8);
    PutRealProp(a, &kp::WallCabinetTotalHeight, 2.4);
    // The placing is a step of its own.
    EndUndoStep();
    CommitUndoStep();
    Select(a);
    const auto before = scratch_.path() / "before.zr", after = scratch_.path() / "after.zr";
    const auto undone = scratch_.path() / "undone.zr", redone = scratch_.path() / "redone.zr";
    // Each file with the symbol table of its own objects (the writer keeps every symbol any
    // earlier save of the run wrote).
    auto save = [](const std::filesystem::path& path) {
        FreeSavedSymbols();
        return SaveDrawing(path.string().c_str(), 0, 0, 0, 0, nullptr);
    };
    ASSERT_TRUE(save(before));
    Press("All", AllRows());
    ASSERT_TRUE(save(after));
    Undo();
    ASSERT_TRUE(save(undone));
    Redo();
    ASSERT_TRUE(save(redone));
    EXPECT_NE(Bytes(before), Bytes(after));
    EXPECT_TRUE(Bytes(undone) == Bytes(before));
    EXPECT_TRUE(Bytes(redone) == Bytes(after));
}

// The dialog on a dishwasher greys its doors and handles; a wall cabinet selected then offers its
// total height, an object of another package greys all but Cancel; back on a door cabinet, the
// checked rows are read with the codes of their items.
TEST_F(KitchenMaterial, TheDialogFollowsTheSelectionAndReadsItsRows)
{
    HWND main = CreateWindowExA(0, "STATIC", "main", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
    ZrPutWidget("ZR", "Main", "Window", W(main));
    auto w = [](const char* name) { return ZrGetWidgetExact(kKitchen, "Material", name); };
    auto on = [&](const char* name) { return ZrIsWidgetEnabled(w(name)) != 0; };
    Snapper* washer = Put("Dishwasher");
    Snapper* wall = Put("WallCabinet1", 1);
    Snapper* door = Put("Cabinet1", 2);
    Snapper* other = Foreign("ProductCabinetProbe", 3);
    Select(washer);
    ShowKitchenMaterialDialog();
    ASSERT_NE(w("Window"), nullptr);
    EXPECT_EQ(ZrGetDropDownListBoxSelection2(w("AreaListDropDown")), std::string("SelectObj"));
    EXPECT_FALSE(on("DoorsContainer"));
    EXPECT_FALSE(on("HandleType"));
    EXPECT_FALSE(on("NrOfSize1Drawers"));
    EXPECT_FALSE(on("TotalHeight"));
    EXPECT_TRUE(on("CabinetHeight"));
    EXPECT_TRUE(on("WorkBenchType"));
    EXPECT_EQ(ZrGetDropDownListBoxSelection2(w("WorkBenchTypeDropDown")),
              std::string("Dishwasher"));
    EXPECT_FALSE(on("ApplyButton"));

    const struct {
        Snapper* obj;
        std::vector<const char*> enabled, disabled;
    } cases[] = {
        {wall, {"TotalHeight", "WallCabinetHeight", "DoorType", "HandleType"}, {"CabinetHeight"}},
        {other, {"CancelButton"}, {"TotalHeight", "HandleType", "OKButton", "ApplyButton"}},
        {door, {"HandleType", "DoorType", "NrOfSize1Drawers", "CabinetHeight"}, {"TotalHeight"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ObjClass(c.obj)->name);
        Select(c.obj);
        for (const char* n : c.enabled) EXPECT_TRUE(on(n)) << n;
        for (const char* n : c.disabled) EXPECT_FALSE(on(n)) << n;
    }
    EXPECT_EQ(ZrGetDropDownListBoxSelection2(w("HandleTypeDropDown")), std::string("Standard"));
    EXPECT_FALSE(on("HandleTypeDropDown")) << "the list of an unchecked row is enabled";
    ZrSetNonXCheckBoxWidget2(w("HandleType"), "1", 1, 1);
    EXPECT_TRUE(on("HandleTypeDropDown"));
    ZrSelectDropDownListBoxStr2(w("HandleTypeDropDown"), "Knob1");
    ZrSetNonXCheckBoxWidget2(w("LeftHangedDoor"), "1", 1, 1);
    ZrSelectCheckBoxWidget2(w("LeftHangedDoorCheckBox"), "0", 1);
    const KitchenMaterialValues v = ReadKitchenMaterialWidgets();
    for (int32_t row = 0; row < kMatRowCount; row++)
        EXPECT_EQ(v.use[row], row == kMatHandleType || row == kMatLeftHangedDoor) << row;
    EXPECT_EQ(v.handleType, 2);
    EXPECT_EQ(v.leftHangedDoor, 1);
    ZrPopupHide(w("Window"));
    DestroyWindow(main);
    ZrRemoveWidget("ZR", "Main", "Window");
}

// ---- the appliances ----

std::vector<Graph*> Nodes(Graph* graph, int kind)
{
    std::vector<Graph*> found;
    auto* all = static_cast<GCollection*>(graph);
    for (Graph* node = all ? all->first : nullptr; node; node = node->next) {
        if (node->kind == kGCollection)
            for (Graph* n : Nodes(node, kind)) found.push_back(n);
        else if (node->kind == kind)
            found.push_back(node);
    }
    return found;
}

TEST_F(KitchenMaterial, TheAppliancesDefaultsPlanSymbolsAndArticles)
{
    Snapper* fridge = Put("Refrigerator");
    Snapper* washer = Put("Dishwasher", 1);
    EXPECT_TRUE(IsTallCabinetBase(fridge));
    EXPECT_TRUE(IsCabinetBase(washer));
    EXPECT_NEAR(Real(fridge, &zcs::height), 2.7, 1e-9);
    EXPECT_NEAR(Real(washer, &zcs::height), 0.87, 1e-9);
    EXPECT_NEAR(Real(washer, &zcs::minWidth), 0.45, 1e-9);
    EXPECT_NEAR(Real(washer, &zcs::maxWidth), 0.95, 1e-9);
    EXPECT_NEAR(Real(washer, &zcs::maxDepth), 0.98, 1e-9);
    EXPECT_EQ(Int(fridge, &kp::NrOfDoors), 2);
    EXPECT_EQ(Int(fridge, &kp::NrOfDoorsOnEachRow), 1);
    EXPECT_EQ(Int(washer, &kp::WorkBenchType), 5);
    EXPECT_EQ(Int(washer, &kp::NrOfDoors), 0);

    // The refrigerator: the outline and the two doors' leaves, one per row; no panel.
    Graph* plan = GetObjGraph(fridge);
    Graph* doors = NewCabinetDoorsGraph(0.6, 0.6, 1, 3, 0, 0, 1, 0, 0, 2);
    ASSERT_FALSE(Nodes(doors, kGPath).empty());
    EXPECT_EQ(Nodes(plan, kGPath).size(), Nodes(doors, kGPath).size() + 1);
    DeleteGraph(doors);
    auto strip = [](Graph* g) {
        for (Graph* r : Nodes(g, kGPolygon)) {
            const RectValue b = GetGraphBounds(r);
            if (b.y >= 0.6 - 1e-9 && std::fabs(b.width - 0.15) < 1e-6) return true;
        }
        return false;
    };
    EXPECT_FALSE(strip(plan));
    EXPECT_TRUE(ReadCabinetLook(fridge).refrigerator);
    EXPECT_FALSE(ReadCabinetLook(washer).refrigerator);

    // The dishwasher: no door leaves beyond the outline; the control strip in front of it.
    Graph* wplan = GetObjGraph(washer);
    EXPECT_EQ(Nodes(wplan, kGPath).size(), 1u);
    EXPECT_TRUE(strip(wplan)) << "no control strip in front of the dishwasher";
    // With a hob with oven it draws neither doors nor drawers, even when they are set.
    PutProp(washer, &kp::NrOfDoors, 2);
    PutProp(washer, &kp::NrOfSize1Drawers, 2);
    PutProp(washer, &kp::WorkBenchType, 40);
    ReshapeObj(washer);
    Graph* hob = NewFirePlaceGraph(0.6, 0.6, 40, 0, 0);
    EXPECT_EQ(Nodes(GetObjGraph(washer), kGPath).size(), 1 + Nodes(hob, kGPath).size());
    DeleteGraph(hob);
    EXPECT_FALSE(strip(GetObjGraph(washer)));
}

// The refrigerator has the tall cabinets' snaps with the two wall-cabinet sides inactive; the
// dishwasher the floor cabinets' four and a wall-cabinet back line just in front of its back.
TEST_F(KitchenMaterial, TheAppliancesSnapsAndAttaches)
{
    auto names = [](Snapper* o) {
        std::vector<std::string> out;
        for (Snap* s = o->snap; s; s = s->next) {
            const char* n = FindEnumName(GetSnapName(s));
            out.push_back(std::string(n ? n : "") + (s->flags & kSnapShow ? "" : " inactive"));
        }
        return out;
    };
    auto attaches = [](Snapper* o) {
        std::vector<std::string> out;
        for (Attach* a = o->attach; a; a = a->next) {
            const char* n = FindEnumName(GetAttachName(a));
            if (n && std::string(n).find("Draw") == std::string::npos) out.push_back(n);
        }
        return out;
    };
    Snapper* fridge = Put("Refrigerator");
    Snapper* washer = Put("Dishwasher", 1);
    EXPECT_EQ(names(fridge),
              (std::vector<std::string> {"ZR:zname(left)", "ZR:zname(right)", "ZR:zname(up)",
                                         "ZR:zname(down)", "ZR:zname(left2) inactive",
                                         "ZR:zname(right2) inactive"}));
    EXPECT_EQ(names(washer).size(), 4u);
    const std::vector<std::string> fa = attaches(fridge), wa = attaches(washer);
    EXPECT_NE(std::find(fa.begin(), fa.end(), "ZR:zname(left2)"), fa.end());
    EXPECT_EQ(std::find(fa.begin(), fa.end(), "StdCommonKitchen:zname(WallCabinetBack)"), fa.end());
    EXPECT_NE(std::find(wa.begin(), wa.end(), "StdCommonKitchen:zname(WallCabinetBack)"), wa.end());
    EXPECT_EQ(std::find(wa.begin(), wa.end(), "ZR:zname(left2)"), wa.end());
}

}  // namespace
