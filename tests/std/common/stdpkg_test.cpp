// The standard package's slots and start-up against a copy of the shipped standard texts: the 26
// slots it fills (the others inherited from the package base class) and a second start that
// changes nothing; the slots that do something for StdCommon only, called for a child package;
// the class registry in its order, where a class not built yet is not registered; the toolbox
// page's sections, left out while their classes are missing and the 3D one behind the user
// level; the Help and Company menu entries with the developer aids setting; a drawing naming a
// class not built yet.
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "kernel/arch/win32/sysdep/ui/mainloop.h"
#include "kernel/arch/win32/sysdep/widget/menu.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/iobuf.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/class/classinit.h"
#include "kernel/class/cursor/objcursor.h"
#include "kernel/class/toolbox/interface.h"
#include "kernel/common/cfgtables.h"
#include "kernel/common/config.h"
#include "kernel/common/pref.h"
#include "kernel/common/prop.h"
#include "kernel/core/archive.h"
#include "kernel/core/binload.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/grid.h"
#include "kernel/core/io.h"
#include "kernel/core/lazy.h"
#include "kernel/core/select/symbols.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/toolbox.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/tbpages.h"
#include "kernel/core/view.h"
#include "kernel/custom/customsym.h"
#include "kernel/pkg/pkg.h"
#include "std/common/acad/model.h"
#include "std/common/calc/list.h"
#include "std/common/classes.h"
#include "std/common/classkit.h"
#include "std/common/menus.h"
#include "std/common/stdcommon.h"
#include "std/common/stdsyms.h"
#include "std/common/stdui.h"
#include "std/common/toolbox.h"
#include "tests/support/curdrawing_fixture.h"
#include "tests/support/file_tree.h"
#include "tests/support/files_fixture.h"
#include "tests/support/shipped_texts.h"

namespace {

// The slots the package fills, by role.
constexpr int32_t kFilledSlots[] = {
    kSlotReadSectionB, kSlotWriteSectionB, kSlotWriteSectionA,  kSlotReadSectionA,
    kSlotLoaded,       kSlotPreviewData,   kSlotRecalc,         kSlotPrintListText,
    kSlotReloadDbs,    kSlotLoadDbsOnce,   kSlotResDir,         kSlotPrepareRes,
    kSlotLanguages,    kSlotNewDrawing,    kSlotPriceItems,     kSlotInit,
    kSlotBuildToolbox, kSlotAddMenus,      kSlotRegisterPopups, kSlotDefaultToolboxItem,
    kSlotStartDialog,  kSlotPrintHook,     kSlotFrameScale,     kSlotPrintDialog,
    kSlotTitle,        kSlotPrint3D};
static_assert(std::size(kFilledSlots) == 26);

class StdPackage : public files_test::FilesTest {
protected:
    void SetUp() override
    {
        FilesTest::SetUp();
        ASSERT_TRUE(
            filetree::Copy(std::filesystem::path(ZR_SHIPPED_HOME "/std"), dir() / "home/std"));
        ZrInitControls();
        PutRSPkg("", nullptr);
        PutRSPkg("ZR", "");
        InitKernelSymbols();
        InitClassLayer();
        RegisterCustomSymbols();
        InitStdCommon();
        // The package makes its page once per process, and a drawing's end takes every page
        // with it: a test after one would lay the page out into nothing.
        NewToolbox("StdCommon");
        std_ = GetPkgClass("StdCommon");
        basic_ = GetPkgClass("BasicPkgClass");
        if (!HasPkg("StdChildTest"))
            PutPkg("StdChildTest", NewPkg(NewPkgClass("StdChildTest", std_)));
        child_ = GetPkg("StdChildTest");
        Reports().clear();
    }
    void TearDown() override
    {
        SetTestUserLevel(0);
        PutMainPkgName(nullptr);
        FreeToolboxModel();
        FreeConfig();
        // The page as a test laid it out (at its user level) goes with the test.
        FreeToolboxObjects();
        FreeToolboxChoices();
        FreeToolboxWidgets();
        SetDeveloperMode(1, 0);
        FilesTest::TearDown();
    }
    template <class Fn> static Fn Slot(PkgClass* c, int32_t slot)
    {
        return reinterpret_cast<Fn>(PkgSlots(c)[slot]);
    }
    // The toolbox model of a configuration whose only group shows that package's page.
    void FirstPage(const char* pkg)
    {
        const std::string path = (dir() / "config.dat").string();
        std::ofstream(path, std::ios::binary) << "$VelkArgs\n$Pkgs\n"
                                              << pkg << "\n$Groups\nStandard\n  : " << pkg << "\n";
        FreeConfig();
        ASSERT_EQ(ReadConfigAt(path.c_str()), 1);
        FreeToolboxModel();
        ASSERT_STREQ(GetFirstToolboxPkg(), pkg);
    }
    // What the slot writes as section A of a drawing.
    std::string SectionA(PkgObject* pkg)
    {
        const std::string path = (dir() / "section-a.bin").string();
        if (!BinOpen(path.c_str(), "wb")) return "(not opened)";
        const intptr_t ok = Slot<PkgHookFn>(std_, kSlotWriteSectionA)(pkg);
        BinClose();
        std::ifstream in(path, std::ios::binary);
        return (ok ? "" : "(failed)") + std::string(std::istreambuf_iterator<char>(in), {});
    }
    PkgClass* std_ = nullptr;
    PkgClass* basic_ = nullptr;
    PkgObject* child_ = nullptr;
};

TEST_F(StdPackage, FillsItsTwentySixSlotsAndInheritsTheRestAndASecondStartChangesNothing)
{
    ASSERT_NE(std_, nullptr);
    ASSERT_NE(basic_, nullptr);
    EXPECT_EQ(std_->parent, basic_);
    const std::set<int32_t> filled(std::begin(kFilledSlots), std::end(kFilledSlots));
    for (int32_t slot = 0; slot < kPkgSlotCount; slot++) {
        if (filled.count(slot)) {
            EXPECT_NE(PkgSlots(std_)[slot], nullptr) << slot;
            EXPECT_NE(PkgSlots(std_)[slot], PkgSlots(basic_)[slot]) << slot;
        } else {
            EXPECT_EQ(PkgSlots(std_)[slot], PkgSlots(basic_)[slot]) << slot;
        }
    }
    // A child package inherits them all.
    for (int32_t slot = 0; slot < kPkgSlotCount; slot++)
        EXPECT_EQ(PkgSlots(GetPkgClass("StdChildTest"))[slot], PkgSlots(std_)[slot]) << slot;
    PkgObject* pkg = GetPkg("StdCommon");
    const std::vector<PkgSlot> before(PkgSlots(std_), PkgSlots(std_) + kPkgSlotCount);
    InitStdCommon();
    EXPECT_EQ(GetPkg("StdCommon"), pkg);
    EXPECT_EQ(GetPkgClass("StdCommon"), std_);
    EXPECT_EQ(std::vector<PkgSlot>(PkgSlots(std_), PkgSlots(std_) + kPkgSlotCount), before);
    EXPECT_EQ(GetPropOrNil(pkg, &cCurPkgSym::hasToolBox), 1);
    EXPECT_EQ(GetPropOrNil(pkg, &cCurPkgSym::hasPrint), 1);
    EXPECT_TRUE(Reports().empty()) << Reports().front();
}

// Called for another package, the slots whose work is the standard package's own do only the
// package base class's part.
TEST_F(StdPackage, ForAnyOtherPackageOnlyTheDefaultPartRuns)
{
    PkgObject* std = GetPkg("StdCommon");
    // Section A: the ACad3 block ("no model") before the default part.
    SetBinLoadVersion(560);
    const std::string own = SectionA(std), other = SectionA(child_);
    EXPECT_EQ(own, std::string(1, '\0') + other);
    const std::string path = (dir() / "section-a.bin").string();
    ASSERT_TRUE(BinOpen(path.c_str(), "wb"));
    Slot<PkgHookFn>(basic_, kSlotWriteSectionA)(child_);
    BinClose();
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(other, std::string(std::istreambuf_iterator<char>(in), {}));
    in.close();

    // A new drawing puts fresh material-list settings on the standard package only.
    RemovePropIfAny(std, &StdCommonProp::MaterialListSettings);
    Slot<PkgHookFn>(std_, kSlotNewDrawing)(child_);
    EXPECT_EQ(GetObjPropOrNil(std, &StdCommonProp::MaterialListSettings), nullptr);
    EXPECT_EQ(GetObjPropOrNil(child_, &StdCommonProp::MaterialListSettings), nullptr);
    // It starts without imported drawings: a layer of the last one's model is gone.
    if (!GetACad3Model()) PutACad3Model(NewACad3Model());
    auto* layer = new ACad3LayerRec;
    layer->name = "A-WALL";
    layer->own = NewACad3Handle(GetACad3Model());
    ASSERT_EQ(AddLayerItem(GetACad3Model(), layer, 1), 1);
    Slot<PkgHookFn>(std_, kSlotNewDrawing)(std);
    EXPECT_NE(GetObjPropOrNil(std, &StdCommonProp::MaterialListSettings), nullptr);
    ASSERT_NE(GetACad3Model(), nullptr);
    EXPECT_EQ(ACad3ItemCount(GetACad3Model(), kACad3LayerItem), 0u);

    // The page icon: the camera's shape once the camera exists; until then, and for any other
    // package, the default's answer.
    for (PkgObject* pkg : {std, child_}) {
        void* picture = reinterpret_cast<void*>(1);
        char toolbox[400] = "x", className[400] = "x";
        double scale = 0;
        Slot<PkgToolboxItemFn>(std_, kSlotDefaultToolboxItem)(pkg, &picture, toolbox, className,
                                                              &scale);
        void* expectedPicture = reinterpret_cast<void*>(1);
        char expectedToolbox[400] = "x", expectedClass[400] = "x";
        double expectedScale = 0;
        Slot<PkgToolboxItemFn>(basic_, kSlotDefaultToolboxItem)(
            pkg, &expectedPicture, expectedToolbox, expectedClass, &expectedScale);
        EXPECT_EQ(GetClass("StdCommon", "Olympus_OM1") != nullptr && pkg == std,
                  std::string(className) == "Olympus_OM1");
        if (std::string(className) != "Olympus_OM1") {
            EXPECT_EQ(picture, expectedPicture);
            EXPECT_STREQ(toolbox, expectedToolbox);
            EXPECT_STREQ(className, expectedClass);
            EXPECT_DOUBLE_EQ(scale, expectedScale);
        }
    }
    EXPECT_TRUE(Reports().empty()) << Reports().front();
}

// The 75 classes in the registry's order. Each one whose subsystem is built is defined on its
// first lookup; any other has no initialiser, so its lookup finds nothing (no stand-in class).
TEST_F(StdPackage, TheClassRegistryInItsOrderWithoutStandIns)
{
    const char* const kOrder[] = {"QuenbyTextSnapClass",
                                  "SmallBasicSnapClass",
                                  "BigWidthDepthStretchClass2",
                                  "BigBasicSnapClass",
                                  "SnapShotStretchClass",
                                  "PrintFrameWidthDepthStretchClass",
                                  "QuenbyText",
                                  "Text",
                                  "RText",
                                  "Custom25D",
                                  "Cust25DPropObj",
                                  "PrintOutFrame",
                                  "Grid",
                                  "GammaCorrection",
                                  "StdCommonPictureBase",
                                  "NewMirror",
                                  "NewPicture",
                                  "Picture",
                                  "Mirror",
                                  "FlowDirectionArrow",
                                  "FlowDirectionDoubleArrow",
                                  "Box3D",
                                  "Cylinder3D",
                                  "Sphere3D",
                                  "Torus3D",
                                  "Cone3D",
                                  "CameraClass",
                                  "CameraSnapClass",
                                  "Olympus_OM1",
                                  "CameraPasteClass",
                                  "SpotlightClass",
                                  "SpotlightSnapClass",
                                  "Spotlight",
                                  "Sun",
                                  "SunSnapClass",
                                  "IsometricView",
                                  "Room",
                                  "RoomDistr",
                                  "RoomClear",
                                  "RectRoom",
                                  "AreaRoomTextField",
                                  "PolyRoomLine",
                                  "PolyRoom",
                                  "PolyRoomSnapStretchClass",
                                  "RevisionCloud",
                                  "ACadFrame",
                                  "Bitmap",
                                  "Image",
                                  "DrawingImage",
                                  "ScaleRect",
                                  "CommonPeople",
                                  "StdCommonHeadGearClass",
                                  "OstravendLogo",
                                  "MultiSelect",
                                  "MultiSelectPlus1",
                                  "MultiSelectRect",
                                  "ACad3",
                                  "ACad3Block",
                                  "ACad3ZeroPoint",
                                  "Dwg",
                                  "DwgBlock",
                                  "StdCommonACad3BlockSnapClass",
                                  "ACad3Surfaces",
                                  "MultiScaleSnapClass",
                                  "Fireex",
                                  "3DImport",
                                  "BasicLevel",
                                  "LevelText",
                                  "LevelWidthDepthStretchClass",
                                  "StandardLevel",
                                  "SnapShot",
                                  "RPCObject",
                                  "Test1",
                                  "Test2",
                                  "TestSnapper"};
    static_assert(std::size(kOrder) == 75);
    int32_t count = 0;
    const StdClassEntry* table = GetStdCommonClassTable(&count);
    ASSERT_EQ(count, 75);
    RegisterStdCommonClasses();
    int32_t built = 0;
    for (int32_t i = 0; i < count; i++) {
        EXPECT_STREQ(table[i].name, kOrder[i]) << i;
        ClassRecord* record = GetClass("StdCommon", table[i].name);
        if (table[i].init) {
            built++;
            ASSERT_NE(record, nullptr) << table[i].name;
            EXPECT_STREQ(record->name, table[i].name);
        } else {
            EXPECT_EQ(record, nullptr) << table[i].name << " has a stand-in";
        }
    }
    EXPECT_GE(built, 30);
    // Looking up a class not built is no fault: nothing is reported.
    EXPECT_TRUE(Reports().empty()) << Reports().front();
}

// The page's sections by which classes exist and whether 3D is allowed.
std::set<std::string>* gMissing = nullptr;
int32_t Exists(const char* pkg, const char* className)
{
    return gMissing->count(std::string(pkg) + ":" + className) ? 0 : 1;
}

TEST_F(StdPackage, ToolboxSectionsWithTheirClassesAndThe3DOneBehindTheUserLevel)
{
    using Names = std::vector<std::string>;
    const Names all = {
        "PrintOutFrameToolboxLabel", "RTextToolboxLabel",          "PositionLabel",
        "ConnectorsToolboxLabel",    "LevelToolboxLabel",          "RevisionCloudToolboxLabel",
        "SnapShotToolboxLabel",      "PicturesToolboxLabel",       "BackgroundsToolboxLabel",
        "FurnishingToolboxLabel",    "ACad3ZeroPointToolboxLabel", "threeDLabel"};
    auto without = [&](std::set<std::string> left) {
        Names names;
        for (const std::string& name : all)
            if (!left.count(name)) names.push_back(name);
        return names;
    };
    struct Case {
        std::set<std::string> missing;
        int32_t threeD;
        Names shown;
    };
    const Case cases[] = {
        {{}, 1, all},
        {{}, 0, without({"threeDLabel"})},
        {{"StdCommonDraw:Connector", "StdCommon:StandardLevel", "StdCommon:SnapShot",
          "StdCommon:Olympus_OM1"},
         1,
         without({"ConnectorsToolboxLabel", "LevelToolboxLabel", "SnapShotToolboxLabel",
                  "threeDLabel"})},
        // Without the select class of single entries only the connectors' own one is left.
        {{"ZR:SingleSelectClass"}, 1, {"ConnectorsToolboxLabel"}},
        // One class of a section missing leaves out the whole section, its select class too.
        {{"StdCommon:RoomClear", "StdCommonDraw:LineSelectClass", "StdCommon:Sun"},
         1,
         without({"PositionLabel", "ConnectorsToolboxLabel", "threeDLabel"})},
        {{"StdCommon:Spotlight"}, 1, without({"threeDLabel"})},
        // The light package's entry alone is left out, its section stays.
        {{"StdCommonLight:LightSource"}, 1, all},
        {{"StdCommonLight:LightSource", "StdCommon:PrintOutFrame"},
         1,
         without({"PrintOutFrameToolboxLabel"})},
        // A section of entries each left out when missing shows with any one of them, and goes
        // with the last.
        {{"StdCommon:Bitmap", "StdCommon:Image", "StdCommon:OstravendLogo"}, 1, all},
        {{"StdCommon:Bitmap", "StdCommon:Image", "StdCommon:OstravendLogo", "StdCommon:Grid"},
         1,
         without({"BackgroundsToolboxLabel"})},
        {{"StdCommon:Fireex", "StdCommon:CommonPeople"}, 1, all},
        {{"StdCommon:Fireex", "StdCommon:CommonPeople", "StdCommon:StdCommonHeadGearClass"},
         1,
         without({"FurnishingToolboxLabel"})},
        {{"StdCommon:Text", "StdCommon:QuenbyText"}, 0, without({"threeDLabel"})},
    };
    for (const Case& c : cases) {
        std::set<std::string> missing = c.missing;
        gMissing = &missing;
        EXPECT_EQ(GetStdCommonToolboxSections(c.threeD, &Exists), c.shown)
            << c.missing.size() << " missing, 3D " << c.threeD;
    }
    gMissing = nullptr;

    // The page as this build makes it: the built classes' entries; none for the classes that
    // are not built; the user level of this build withholds 3D, and the lights' package is not
    // made by the page.
    EXPECT_EQ(IsThreeDToolboxAllowed(), IsLevelAllowing(GetUserLevel(), 1));
    LoadPkg("StdCommon");
    BuildStdCommonToolbox(GetPkg("StdCommon"));
    for (const char* name : {"PrintOutFrame", "RText",
                             "Text",          "QuenbyText",
                             "RectRoom",      "PolyRoomLine",
                             "Room",          "RoomClear",
                             "StandardLevel", "RevisionCloud",
                             "SnapShot",      "NewPicture",
                             "NewMirror",     "Picture",
                             "Mirror",        "Bitmap",
                             "Image",         "OstravendLogo",
                             "Grid",          "Fireex",
                             "CommonPeople",  "StdCommonHeadGearClass"})
        EXPECT_NE(GetToolboxSelectObj("StdCommon", name), nullptr) << name;
    for (const char* name : {"Olympus_OM1", "Spotlight", "Sun", "IsometricView", "3DImport"})
        EXPECT_EQ(GetToolboxSelectObj("StdCommon", name), nullptr) << name;
    EXPECT_EQ(GetToolboxSelectObj("StdCommon", "Connector") != nullptr,
              GetClass("StdCommonDraw", "Connector") != nullptr);
    if (!IsThreeDToolboxAllowed()) {
        EXPECT_FALSE(HasPkg("StdCommonLight"));
    }
}

// At a user level that allows 3D the page offers the camera, the lights as high as it and the
// solids; the light package's entry is left out while its class is not registered.
TEST_F(StdPackage, The3DSectionOffersTheEntriesWhoseClassesExist)
{
    SetTestUserLevel(20);
    ASSERT_EQ(IsThreeDToolboxAllowed(), 1);
    LoadPkg("StdCommon");
    // Laid out again at this level: a page built before was built at the build's level.
    BuildStdCommonToolbox(GetPkg("StdCommon"));
    Snapper* camera = GetToolboxSelectObj("StdCommon", "Olympus_OM1");
    ASSERT_NE(camera, nullptr);
    const double height = GetGraphBounds(GetObjGraph(camera)).height;
    EXPECT_GT(height, 0);
    for (const char* name : {"Spotlight", "Sun"}) {
        Snapper* light = GetToolboxSelectObj("StdCommon", name);
        ASSERT_NE(light, nullptr) << name;
        EXPECT_NEAR(GetRealProp(light, &zsp::selectSameHeight), height, 1e-9) << name;
    }
    for (const char* name : {"Box3D", "Cylinder3D", "IsometricView", "3DImport"})
        EXPECT_NE(GetToolboxSelectObj("StdCommon", name), nullptr) << name;
    // The marker and the 3D model keep their own heights.
    for (const char* name : {"IsometricView", "3DImport"})
        EXPECT_FALSE(HasProp(GetToolboxSelectObj("StdCommon", name), &zsp::selectSameHeight))
            << name;
    EXPECT_EQ(GetClass("StdCommonLight", "LightSource"), nullptr);
    EXPECT_EQ(GetToolboxSelectObj("StdCommon", "LightSource"), nullptr);
}

// The entries' names of a menu as the slot appends them ("_separator" for a separator), each
// with "(grey)" when it is not enabled.
std::vector<std::string> Menu(const char* window, const char* menu)
{
    pseq* items = NewPSeq(8);
    AddStdCommonMenus(GetPkg("StdCommon"), window, menu, items);
    std::vector<std::string> names;
    for (int32_t i = items->first; i <= items->last; i++) {
        auto* item = static_cast<ZrMenuItem*>(items->cells[i]);
        names.push_back(item->name + (item->enabled ? "" : " (grey)"));
        ZrFreeMenuItem(item);
    }
    DeleteSeq(items);
    return names;
}

// The help desk is a developer aid: developer mode and the programming window's setting, off by
// default. About always ends the Help menu.
TEST_F(StdPackage, TheHelpDeskEntryFollowsTheDeveloperAidsSetting)
{
    using Names = std::vector<std::string>;
    const Names plain = {"_separator", "AboutMenuItem"};
    const Names aids = {"_separator", "HelpDeskMenuItem", "_separator", "AboutMenuItem"};
    struct Case {
        int32_t developer;
        const char* setting;  // null: never set
        Names entries;
    };
    const Case cases[] = {
        {1, nullptr, plain},
        {0, "1", plain},
        {1, "0", plain},
        {1, "1", aids},
    };
    for (const Case& c : cases) {
        SetDeveloperMode(c.developer, 0);
        RemovePref("ZR", "ProgDeveloperAids");
        if (c.setting) PutPrefSTR("ZR", "ProgDeveloperAids", c.setting);
        EXPECT_EQ(ShowsStdDeveloperAids(), c.entries == aids ? 1 : 0);
        EXPECT_EQ(Menu("Main", "HelpMenu"), c.entries)
            << "developer " << c.developer << " setting " << (c.setting ? c.setting : "none");
    }
    EXPECT_TRUE(Menu("Other", "HelpMenu").empty());
    RemovePref("ZR", "ProgDeveloperAids");
}

// The Company menu's entries belong to the standard package as the main package of its own page;
// the quotation details and the calculation sheet open their dialogs; the resource editor only
// in developer mode.
TEST_F(StdPackage, TheCompanyMenuOnlyWhereTheMainPackageShowsTheMainPage)
{
    using Names = std::vector<std::string>;
    const Names entries = {"QuotationInfoMenuItem", "CalcSheetLabel", "_separator"};
    Names developer = entries;
    developer.push_back("ResEditLabel");
    // The package's start registers the dialogs the entries open.
    LoadPkg("StdCommon");
    FirstPage("StdCommon");
    struct Case {
        const char* mainPkg;
        int32_t developerMode;
        Names shown;
    };
    const Case cases[] = {
        {"StdCommon", 0, entries},
        {"StdCommon", 1, developer},
        {"DravikMain", 1, {}},
        {nullptr, 1, developer},  // no main package named: the main page's package is it
    };
    for (const Case& c : cases) {
        PutMainPkgName(c.mainPkg);
        SetDeveloperMode(c.developerMode, 0);
        EXPECT_EQ(Menu("Main", "CompanyMenu"), c.shown)
            << (c.mainPkg ? c.mainPkg : "(none)") << " " << c.developerMode;
    }
    EXPECT_TRUE(Reports().empty()) << Reports().front();
}

// A drawing written by a program that has a standard class this one has not built yet (the
// AutoCAD frame) opens without it: its record is read and counted, no object is made of it, and
// the kernel's reader reports the class as missing.
class StdDrawing : public CurDrawingTest {
protected:
    void SetUp() override
    {
        CurDrawingTest::SetUp();
        InitClassLayer();
        RegisterCustomSymbols();
        InitStdCommon();
        RegisterStdCommonClasses();
        Reports().clear();
    }
};

TEST_F(StdDrawing, ARecordOfAClassNotBuiltIsReadWithoutAnObjectAndReported)
{
    ASSERT_EQ(GetClass("StdCommon", "RetiredFrame"), nullptr);
    // The class as the other program had it, only for writing the drawing.
    SnapperClass* frame = NewSnapperClass("StdCommon", "RetiredFrame", GetObjCursorClass(),
                                          NewGRect(0, 0, 0.2, 0.1, &gd::None), nullptr);
    auto* fireex = static_cast<SnapperClass*>(GetClass("StdCommon", "Fireex"));
    ASSERT_NE(fireex, nullptr);
    Place(frame, 1, 1);
    Place(fireex, 3, 1);
    const std::string path = (dir() / "unbuilt.zr").string();
    ASSERT_EQ(SaveDrawingFile(path.c_str(), 1), 1);
    ClearWindow(GetCurWindow());
    FlushDeadpool();
    DeleteLazyClass("StdCommon", "RetiredFrame");
    ASSERT_EQ(GetClass("StdCommon", "RetiredFrame"), nullptr);
    ASSERT_EQ(LoadDrawingFile(path.c_str(), 0), kLoadOk);
    EXPECT_EQ(GetLoadedObjCount(), 2);
    std::vector<std::string> classes;
    for (ViewEntry* e = GetCurView()->objects->next; e; e = e->next)
        if (e->link && e->link->obj) classes.push_back(ObjClass(e->link->obj)->name);
    EXPECT_EQ(classes, std::vector<std::string> {"Fireex"});
    std::ifstream in(dir() / "log.cfg", std::ios::binary);
    const std::string log((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(log.find("NoSuchClass (StdCommon:RetiredFrame)"), std::string::npos) << log;
    ClearWindow(GetCurWindow());
    FlushDeadpool();
    if (frame->destroy) frame->destroy(frame);
}

// Opened by the File command, such a drawing tells the user how many of its objects were left
// out, in the program's language (the counts alone would say all were read); a drawing with every
// class opens without a word.
std::vector<std::pair<std::string, std::string>> gFileNotices;
void KeepFileNotice(const char* key, const char* text, int32_t)
{
    gFileNotices.emplace_back(key ? key : "", text ? text : "");
}

TEST_F(StdDrawing, OpeningADrawingWithRecordsOfAClassNotBuiltSaysHowManyWereLeftOut)
{
    // The tests after this one find the texts' language as it was.
    struct Restore {
        FileMessageFn sink = GetFileMessageSink();
        std::string language = GetRsLanguage() ? GetRsLanguage() : "default";
        ~Restore()
        {
            SetFileMessageSink(sink);
            FreeRsTables();
            SetRsLanguage(language.c_str());
        }
    } restore;
    SetFileMessageSink(&KeepFileNotice);
    SnapperClass* frame = NewSnapperClass("StdCommon", "RetiredFrame", GetObjCursorClass(),
                                          NewGRect(0, 0, 0.2, 0.1, &gd::None), nullptr);
    auto* fireex = static_cast<SnapperClass*>(GetClass("StdCommon", "Fireex"));
    ASSERT_NE(fireex, nullptr);
    Place(fireex, 3, 1);
    const std::string whole = (dir() / "whole.zr").string();
    ASSERT_EQ(SaveDrawingFile(whole.c_str(), 1), 1);
    for (int i = 0; i < 3; i++) Place(frame, i, 2);
    const std::string path = (dir() / "unbuilt.zr").string();
    ASSERT_EQ(SaveDrawingFile(path.c_str(), 1), 1);
    ClearWindow(GetCurWindow());
    FlushDeadpool();
    DeleteLazyClass("StdCommon", "RetiredFrame");
    if (frame->destroy) frame->destroy(frame);
    const struct {
        const char* language;
        const char* told;
    } cases[] = {
        {"default", "3 of its 4 objects are of kinds this version of"},
        {"german", "3 ihrer 4 Objekte sind von Arten, die diese Version von"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        LoadShippedTexts(dir() / "texts", c.language);
        gFileNotices.clear();
        ASSERT_EQ(OpenDrawingCommand(path.c_str()), 1);
        EXPECT_EQ(GetLoadedObjCount(), 4);
        ASSERT_EQ(gFileNotices.size(), 1u);
        EXPECT_EQ(gFileNotices[0].first, "UnknownClassLoadProblem");
        EXPECT_NE(gFileNotices[0].second.find(c.told), std::string::npos) << gFileNotices[0].second;
        EXPECT_NE(gFileNotices[0].second.find("unbuilt.zr"), std::string::npos)
            << gFileNotices[0].second;
        ClearWindow(GetCurWindow());
        FlushDeadpool();
        gFileNotices.clear();
        ASSERT_EQ(OpenDrawingCommand(whole.c_str()), 1);
        EXPECT_TRUE(gFileNotices.empty()) << gFileNotices[0].second;
        ClearWindow(GetCurWindow());
        FlushDeadpool();
    }
}

// A drawing with objects of a module not installed and of kinds the installed package no longer
// has tells both in one message: how many belong to the missing module, and how many more were
// left out for their kinds.
TEST_F(StdDrawing, OpeningADrawingLackingAModuleAndKindsTellsBoth)
{
    struct Restore {
        FileMessageFn sink = GetFileMessageSink();
        std::string language = GetRsLanguage() ? GetRsLanguage() : "default";
        ~Restore()
        {
            SetFileMessageSink(sink);
            FreeRsTables();
            SetRsLanguage(language.c_str());
        }
    } restore;
    SetFileMessageSink(&KeepFileNotice);
    SnapperClass* frame = NewSnapperClass("StdCommon", "RetiredFrame", GetObjCursorClass(),
                                          NewGRect(0, 0, 0.2, 0.1, &gd::None), nullptr);
    SnapperClass* foreign = NewSnapperClass("NotInstalledHere", "Foreign", GetObjCursorClass(),
                                            NewGRect(0, 0, 0.2, 0.1, &gd::None), nullptr);
    auto* fireex = static_cast<SnapperClass*>(GetClass("StdCommon", "Fireex"));
    ASSERT_NE(fireex, nullptr);
    Place(fireex, 3, 1);
    for (int i = 0; i < 2; i++) Place(frame, i, 2);
    Place(foreign, 5, 2);
    const std::string path = (dir() / "lacking.zr").string();
    ASSERT_EQ(SaveDrawingFile(path.c_str(), 1), 1);
    ClearWindow(GetCurWindow());
    FlushDeadpool();
    for (SnapperClass* k : {frame, foreign}) {
        DeleteLazyClass(k->pkgName, k->name);
        if (k->destroy) k->destroy(k);
    }
    const struct {
        const char* language;
        const char *modules, *kinds;
    } cases[] = {
        {"default", "1 objects of the drawing belong to modules that are not installed",
         "does not have, 2 more were left out."},
        {"german", "1 Objekte der Zeichnung geh\366ren zu nicht installierten Modulen",
         "nicht kennt, wurden 2 weitere ausgelassen."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        LoadShippedTexts(dir() / "texts", c.language);
        gFileNotices.clear();
        ASSERT_EQ(OpenDrawingCommand(path.c_str()), 1);
        EXPECT_EQ(HadLoadProblem(), 1);
        ASSERT_EQ(gFileNotices.size(), 1u);
        EXPECT_EQ(gFileNotices[0].first, "InvalidModuleLoadProblem");
        EXPECT_NE(gFileNotices[0].second.find(c.modules), std::string::npos)
            << gFileNotices[0].second;
        EXPECT_NE(gFileNotices[0].second.find(c.kinds), std::string::npos)
            << gFileNotices[0].second;
        std::vector<std::string> classes;
        for (ViewEntry* e = GetCurView()->objects->next; e; e = e->next)
            if (e->link && e->link->obj) classes.push_back(ObjClass(e->link->obj)->name);
        EXPECT_EQ(classes, std::vector<std::string> {"Fireex"});
        ClearWindow(GetCurWindow());
        FlushDeadpool();
    }
}

// A record naming a class that makes no objects (a snap class, say) is damage: read without an
// object and reported, never made into one.
TEST_F(StdDrawing, ARecordNamingASnapClassIsReadWithoutAnObjectAndReported)
{
    SnapperClass* frame = NewSnapperClass("StdCommon", "RetiredFrame", GetObjCursorClass(),
                                          NewGRect(0, 0, 0.2, 0.1, &gd::None), nullptr);
    auto* fireex = static_cast<SnapperClass*>(GetClass("StdCommon", "Fireex"));
    ASSERT_NE(fireex, nullptr);
    Place(frame, 1, 1);
    Place(fireex, 3, 1);
    const std::string path = (dir() / "snapclass.zr").string();
    ASSERT_EQ(SaveDrawingFile(path.c_str(), 1), 1);
    ClearWindow(GetCurWindow());
    FlushDeadpool();
    DeleteLazyClass("StdCommon", "RetiredFrame");
    if (frame->destroy) frame->destroy(frame);
    SnapClass* snap = NewSnapClass("StdCommon", "RetiredFrame", nullptr);
    ASSERT_EQ(GetClass("StdCommon", "RetiredFrame"), snap);
    ASSERT_EQ(LoadDrawingFile(path.c_str(), 0), kLoadOk);
    std::vector<std::string> classes;
    for (ViewEntry* e = GetCurView()->objects->next; e; e = e->next)
        if (e->link && e->link->obj) classes.push_back(ObjClass(e->link->obj)->name);
    EXPECT_EQ(classes, std::vector<std::string> {"Fireex"});
    std::ifstream in(dir() / "log.cfg", std::ios::binary);
    const std::string log((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(log.find("NotAnObjectClass (StdCommon:RetiredFrame)"), std::string::npos) << log;
    ClearWindow(GetCurWindow());
    FlushDeadpool();
    DeleteLazyClass("StdCommon", "RetiredFrame");
    FreeSnapClass(snap);
}

// Pictures and mirrors take their shape once they are loaded: the read's reshape step puts each in
// the grid at its own width, not at its class's.
TEST_F(StdDrawing, LoadedPicturesStandInTheGridAtTheirOwnWidths)
{
    const std::pair<const char*, double> cases[] = {
        {"NewPicture", 3.2}, {"Picture", 2.6}, {"NewMirror", 2.9}, {"Mirror", 2.4}};
    double y = 1;
    for (const auto& [name, width] : cases) {
        auto* klass = static_cast<SnapperClass*>(GetClass("StdCommon", name));
        ASSERT_NE(klass, nullptr) << name;
        Snapper* obj = Place(klass, 10, y);
        PutRealProp(obj, &zcs::width, width);
        ReshapeObj(obj);
        y += 5;
    }
    const std::string path = (dir() / "pictures.zr").string();
    ASSERT_EQ(SaveDrawingFile(path.c_str(), 1), 1);
    ClearWindow(GetCurWindow());
    FlushDeadpool();
    ASSERT_EQ(LoadDrawingFile(path.c_str(), 0), kLoadOk);
    View* view = GetCurView();
    std::vector<Snapper*> loaded;
    for (ViewEntry* e = view->objects->next; e; e = e->next)
        if (e->link && e->link->obj) loaded.push_back(e->link->obj);
    ASSERT_EQ(loaded.size(), 4u);
    HashTable* found = NewHash(8);
    for (Snapper* obj : loaded) {
        const double width = GetRealPropOrZero(obj, &zcs::width);
        const RectValue box = GetObjBoundBox(obj);
        EXPECT_GT(box.width, width - 1e-6) << ObjClass(obj)->name;
        ClearHashSet(found);
        GetGridObjsInRect(view, found, MakeRect(box.x + box.width - 0.05, box.y, 0.04, box.height));
        EXPECT_TRUE(IsInHashSet(found, reinterpret_cast<intptr_t>(obj))) << ObjClass(obj)->name;
    }
    DeleteHash(found);
    // Its entries are those of its shape: put in again, it takes the same cells.
    const int cells = CountGridCells(view->grid);
    for (Snapper* obj : loaded) FlushGridObj(obj);
    for (Snapper* obj : loaded) PutInGrid(obj);
    EXPECT_EQ(CountGridCells(view->grid), cells);
    ClearWindow(GetCurWindow());
    FlushDeadpool();
}

}  // namespace
