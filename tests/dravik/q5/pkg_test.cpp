// The series package: its start after the product package (once, whoever starts it), its slots,
// its class registry (the product's classes found through it, names not built yet answering
// none), and its part of a drawing file: the nine choices of its toolbox page written and read
// back through a saved drawing, a drawing of product version 100 with the colour choice before
// them, and a page without the choices.
#include "dravik/q5/init.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/drawdata.h"
#include "dravik/main/preview.h"
#include "dravik/q5/registry.h"
#include "kernel/basic/enum.h"
#include "kernel/basic/home.h"
#include "kernel/basic/iobuf.h"
#include "kernel/class/classinit.h"
#include "kernel/core/binload.h"
#include "kernel/core/io.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snapper/class.h"
#include "tests/dravik/q5/choices_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

int gMainInits = 0;
int gMainRes = 0;
int gChildRes = 0;
PkgObject* gMainInitPkg = nullptr;

// Counts the starts asked by the series (the kernel starts the product package itself too).
intptr_t MainInit(PkgObject* pkg)
{
    if (pkg != GetPkg("DravikMain")) {
        ++gMainInits;
        gMainInitPkg = pkg;
    }
    DravikRegisterBaseClasses();
    return 0;
}
intptr_t MainRes(PkgObject*) { return ++gMainRes, 0; }
intptr_t ChildRes(PkgObject*) { return ++gChildRes, 0; }

// A drawing as the product of version 100 wrote it: the colour choice first.
intptr_t WriteVersion100(PkgObject*)
{
    BinPutInt(100);
    return 1;
}
intptr_t WriteWithColourChoice(PkgObject* pkg)
{
    BinPutStr("Beech");
    return DravikQ5SaveDrawingData(pkg);
}

class Q5PackageTest : public Q5ChoicesTest {
protected:
    void SetUp() override
    {
        Q5ChoicesTest::SetUp();
        gMainInits = gMainRes = gChildRes = 0;
        gMainInitPkg = nullptr;
        // The product package as far as the series asks it: its init, resources and version.
        FreePkgInfo();
        InitClassLayer();
        DravikRegisterSymbols();
        mainClass_ = NewPkgClass("DravikMain", nullptr);
        SetPkgSlot(mainClass_, kSlotInit, &MainInit);
        SetPkgSlot(mainClass_, kSlotPrepareRes, &MainRes);
        SetPkgSlot(mainClass_, kSlotWriteSectionA, &DravikSaveVersionSection);
        SetPkgSlot(mainClass_, kSlotReadSectionA, &DravikLoadVersionSection);
        PutPkg("DravikMain", NewPkg(mainClass_));
        PutLazyPkgParent("DravikMain", "ZR");
        savedMode_ = GetBinFileMode();
        SetBinFileMode(1);
        DravikResetDrawingData();
    }
    void TearDown() override
    {
        DravikResetDrawingData();
        SetBinFileMode(savedMode_);
        Q5ChoicesTest::TearDown();
    }

    // The page's nine choices, each set to a value of its own.
    void SetAllChoices(const char* depth)
    {
        Choose("DravikQ5", "ShelfColorChoice", nullptr, {"Chrome", "Beech"});
        Choose("DravikQ5", "ShelfTypeChoice", "Wand", {"Gable"});
        Choose("DravikQ5", "ShelfDepthChoice", depth, {"25", "38", "52", "60"});
        ChooseColour("DravikQ5", "ShelfHeightChrome38Choice", "H117", "H117");
        ChooseColour("DravikQ5", "ShelfHeightChrome60Choice", "H190", "H190");
        ChooseColour("DravikQ5", "ShelfHeightClear38Choice", "H81", "H81");
        ChooseColour("DravikQ5", "ShelfHeightClear60Choice", "H209", "H209");
        Choose("DravikQ5", "WireShelfDepthChoice", "Auto", {"25", "38"});
        Choose("DravikQ5", "WoodPlateColor", "Beech", {"Chrome"});
        Choose("DravikQ5", "GlassPlateColor", "GreenGlass", {"Clear"});
    }
    // The page's choices moved to other values, as a later drawing would leave them.
    void Disturb()
    {
        SelectHChoiceNameNoRedraw(Plain("ShelfTypeChoice"), "Gable");
        SelectHChoiceNameNoRedraw(Plain("ShelfDepthChoice"), "38");
        SelectHChoiceNameNoRedraw(Plain("WireShelfDepthChoice"), "25");
        for (const char* name : kQ5HeightChoices)
            SetToolboxChoiceState("DravikQ5", name, "First", "First", "", "", nullptr, 0);
        SelectHChoiceNameNoRedraw(Plain("WoodPlateColor"), "Chrome");
        SelectHChoiceNameNoRedraw(Plain("GlassPlateColor"), "Clear");
    }
    static HChoice* Plain(const char* name)
    {
        return static_cast<HChoice*>(GetToolboxChoice("DravikQ5", name));
    }
    static std::string Sel(const char* name)
    {
        const char* sel = GetToolboxChoiceSelName("DravikQ5", name);
        return sel ? sel : "(none)";
    }
    static std::string Code(const char* name)
    {
        ToolboxChoiceState s {};
        GetToolboxChoiceState("DravikQ5", name, &s);
        std::string code = s.s2 ? s.s2 : "";
        FreeToolboxChoiceState(&s);
        return code;
    }
    std::string Artifact(const char* name)
    {
        const std::filesystem::path folder = std::filesystem::path(ZR_Q5_ARTIFACTS) / "q5";
        std::filesystem::create_directories(folder);
        return (folder / name).string();
    }

    PkgClass* mainClass_ = nullptr;
    int savedMode_ = 1;
};

// Run once per process: the package's flags are never reset, so this is the one test that starts
// the package itself.
TEST_F(Q5PackageTest, ThePackageStartsOnceAndItsRegistryFindsTheBuiltClasses)
{
    // A toolbox package of the series that starts first: its own resources load inside the init.
    DravikInitQ5Pkg();
    PkgClass* q5 = GetPkgClass("DravikQ5");
    ASSERT_NE(q5, nullptr);
    EXPECT_EQ(q5, DravikQ5PkgClass());
    EXPECT_EQ(reinterpret_cast<PkgClass*>(q5->parent), mainClass_);
    PkgObject* q5Pkg = GetPkg("DravikQ5");
    EXPECT_EQ(GetPropOrNil(q5Pkg, &cCurPkgSym::hasToolBox), 1);
    EXPECT_EQ(GetPropOrNil(q5Pkg, &cCurPkgSym::hasPrint), 0);
    DravikInitQ5Pkg();
    EXPECT_EQ(GetPkgClass("DravikQ5"), q5) << "a second start changes nothing";
    EXPECT_STREQ(FindEnumName(&DravikQ5Prop::ProductGroup), "DravikQ5:property(ProductGroup)");
    EXPECT_EQ(GetPropType(&DravikQ5Prop::VertAccSnapDiff), PROP_REAL);
    EXPECT_EQ(GetPropType(&DravikQ5Prop::CanHoldSlidingDoor), PROP_BOOL);

    PkgClass* shelves = NewPkgClass("DravikQ5Shelves", q5);
    SetPkgSlot(shelves, kSlotPrepareRes, &ChildRes);
    PkgObject* shelvesPkg = NewPkg(shelves);
    PutPkg("DravikQ5Shelves", shelvesPkg);
    reinterpret_cast<PkgHookFn>(PkgSlots(shelves)[kSlotInit])(shelvesPkg);
    EXPECT_EQ(gMainInits, 1);
    EXPECT_EQ(gMainInitPkg, shelvesPkg);
    EXPECT_EQ(gChildRes, 1);
    EXPECT_STREQ(GetLazyPkgParent("DravikQ5"), "DravikMain");
    EXPECT_EQ(gMainRes, 0) << "the child's own resource slot ran in the series' place";
    // The series' own start later does nothing more; its resources load once.
    reinterpret_cast<PkgHookFn>(PkgSlots(q5)[kSlotInit])(q5Pkg);
    EXPECT_EQ(gMainInits, 1);
    for (int i = 0; i < 2; ++i) reinterpret_cast<PkgHookFn>(PkgSlots(q5)[kSlotPrepareRes])(q5Pkg);
    EXPECT_EQ(gMainRes, 1);

    int32_t count = 0;
    const DravikQ5ClassEntry* list = DravikQ5ClassList(&count);
    ASSERT_EQ(count, 279);
    std::set<std::string> names;
    int32_t linked = 0;
    for (int32_t i = 0; i < count; ++i) {
        names.insert(list[i].name);
        ClassRecord* record = GetClass("DravikQ5", list[i].name);
        if (list[i].init) {
            ++linked;
            ASSERT_NE(record, nullptr) << list[i].name;
            EXPECT_STREQ(record->name, list[i].name);
            EXPECT_STREQ(record->pkgName, "DravikQ5");
            EXPECT_EQ(GetClass("DravikQ5", list[i].name), record) << "made once";
        } else {
            EXPECT_EQ(record, nullptr) << list[i].name << " has a stand-in";
        }
    }
    EXPECT_EQ(names.size(), 279u);
    EXPECT_GE(linked, 1);
    EXPECT_TRUE(names.count("Q5Shelf") && names.count("WandAccHolder") && names.count("GableHoop"));
    // The product's classes through the series' name.
    ClassRecord* base = GetClass("DravikQ5", "Dravik2D");
    ASSERT_NE(base, nullptr);
    EXPECT_STREQ(base->pkgName, "DravikMain");
    EXPECT_EQ(base, GetClass("DravikMain", "Dravik2D"));
    ClassRecord* plate = GetClass("DravikQ5", "Q5PlateClass");
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(plate->parent, GetClass("DravikMain", "DravikHorizontalAcc"));
    EXPECT_EQ(GetClass("DravikQ5", "NoSuchClass"), nullptr);
    // Looking up a class not built is no fault.
    EXPECT_FALSE(Reported("Lazy initializer failed"));
    Reports().clear();

    // The resource folder under the installation folder; a new drawing runs nothing.
    char folder[260] = "";
    reinterpret_cast<PkgBufferFn>(PkgSlots(q5)[kSlotResDir])(q5Pkg, folder);
    EXPECT_EQ(std::string(folder), std::string(GetHomeDir()) + "/dravik/res/q5");
    EXPECT_EQ(reinterpret_cast<PkgHookFn>(PkgSlots(q5)[kSlotNewDrawing])(q5Pkg), 0);
    // Its page is not laid out by the standard package's builder.
    EXPECT_NE(PkgSlots(q5)[kSlotBuildToolbox], PkgSlots(mainClass_)[kSlotBuildToolbox]);
    EXPECT_EQ(gMainInits, 1);
}

TEST_F(Q5PackageTest, TheChoicesRoundTripThroughASavedDrawing)
{
    PkgClass* q5 = NewPkgClass("DravikQ5", mainClass_);
    SetPkgSlot(q5, kSlotWriteSectionB, &DravikQ5SaveDrawingData);
    SetPkgSlot(q5, kSlotReadSectionB, &DravikQ5LoadDrawingData);
    PutPkg("DravikQ5", NewPkg(q5));
    SetAllChoices("52");
    const std::string path = Artifact("choices.zr");
    ASSERT_EQ(SaveDrawingFile(path.c_str(), 1), 1);

    // The same choices, then the colour choice first as version 100 wrote it.
    SetPkgSlot(mainClass_, kSlotWriteSectionA, &WriteVersion100);
    SetPkgSlot(q5, kSlotWriteSectionB, &WriteWithColourChoice);
    SelectHChoiceNameNoRedraw(Plain("ShelfDepthChoice"), "25");
    const std::string old = Artifact("choices-100.zr");
    ASSERT_EQ(SaveDrawingFile(old.c_str(), 1), 1);

    struct Case {
        std::string file;
        const char* depth;
        const char* colour;
    } const cases[] = {{path, "52", "(none)"}, {old, "25", "Beech"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Disturb();
        ASSERT_EQ(LoadDrawingFile(c.file.c_str(), 0), kLoadOk);
        EXPECT_EQ(Sel("ShelfColorChoice"), c.colour);
        EXPECT_EQ(Sel("ShelfTypeChoice"), "Wand");
        EXPECT_EQ(Sel("ShelfDepthChoice"), c.depth);
        EXPECT_EQ(Code("ShelfHeightChrome38Choice"), "H117");
        EXPECT_EQ(Code("ShelfHeightChrome60Choice"), "H190");
        EXPECT_EQ(Code("ShelfHeightClear38Choice"), "H81");
        EXPECT_EQ(Code("ShelfHeightClear60Choice"), "H209");
        EXPECT_EQ(Sel("WireShelfDepthChoice"), "Auto");
        EXPECT_EQ(Sel("WoodPlateColor"), "Beech");
        EXPECT_EQ(Sel("GlassPlateColor"), "GreenGlass");
        // Once read, the series compare the current version again.
        EXPECT_EQ(DravikGetLoadVersion(), DravikMainVersion);
    }
}

TEST_F(Q5PackageTest, APageWithoutTheChoicesWritesEmptyValuesInStep)
{
    const std::string path = (dir() / "section.bin").string();
    ASSERT_TRUE(BinOpen(path.c_str(), "wb"));
    EXPECT_EQ(DravikQ5SaveDrawingData(nullptr), 1);
    ASSERT_EQ(BinClose(), 0);
    // Two plain values, four colour states (four texts, no custom colour), three plain values.
    const std::string empty("\x03\x00", 2);
    std::string state;
    for (int i = 0; i < 4; ++i) state += empty;
    state += std::string(1, '\0');
    std::string expected = empty + empty;
    for (int i = 0; i < 4; ++i) expected += state;
    expected += empty + empty + empty;
    EXPECT_EQ(ReadBytes(path), expected);

    // Read back onto a page that holds the choices: nothing changes, and all of it is read.
    SetAllChoices("38");
    WriteBytes(path, expected + "\x03" + std::string("end") + std::string(1, '\0'));
    SetBinLoadVersion(GetDrawingFileVersion());
    ASSERT_TRUE(BinOpen(path.c_str(), "rb"));
    EXPECT_EQ(DravikQ5LoadDrawingData(nullptr), 1);
    char tail[8] = "";
    EXPECT_TRUE(BinGetStrInto(tail, sizeof tail));
    BinClose();
    EXPECT_STREQ(tail, "end");
    EXPECT_EQ(Sel("ShelfDepthChoice"), "38") << "an empty value changes nothing";
    EXPECT_EQ(Code("ShelfHeightChrome38Choice"), "H117") << "an empty state changes nothing";
    // A cut section is told to the reader.
    WriteBytes(path, expected.substr(0, 9));
    ASSERT_TRUE(BinOpen(path.c_str(), "rb"));
    EXPECT_EQ(DravikQ5LoadDrawingData(nullptr), 0);
    BinClose();
    ClearBinError();
    Reports().clear();
}

}  // namespace
