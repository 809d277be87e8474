// The product's symbols: all 292 registered once under DravikMain with their types, found from a
// series package, and their values through a drawing written and read again: the finishes and
// the picture record by their own methods, the values marked not saved dropped; the picture's
// zoom of drawings before version 482.
#include "dravik/main/symbols.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "dravik/main/colour.h"
#include "kernel/basic/enum.h"
#include "kernel/basic/iobuf.h"
#include "kernel/core/archive.h"
#include "kernel/core/binload.h"
#include "kernel/core/io.h"
#include "kernel/pkg/pkg.h"
#include "tests/support/drawing_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

// Takes the product's symbols from registration to file and back. SetUp registers the package
// hooks and the symbols before every test, and TearDown frees the package data. A lookup by
// qualified name gives the address of a static symbol, so identity is compared by pointer. Values
// travel as integer cells whose meaning follows the property's type. One test sends them through
// the save and open commands, another calls the picture's save, load and copy methods directly on
// a binary file, and the last reads defaults through a package object.
class DravikSymbolsTest : public DrawingTest {
protected:
    void SetUp() override
    {
        DrawingTest::SetUp();
        RegisterPkgHooks();
        DravikRegisterSymbols();
    }
    void TearDown() override
    {
        FreePkgInfo();
        DrawingTest::TearDown();
    }
    std::string File(const char* name) const { return (dir() / name).string(); }
};

TEST_F(DravikSymbolsTest, AllAreRegisteredOnceUnderTheMainPackage)
{
    EXPECT_EQ(DravikCountSymbols(), 292);
    // SetUp has registered them already; this second call must add nothing, so the count stays the
    // same.
    DravikRegisterSymbols();
    EXPECT_EQ(DravikCountSymbols(), 292);
    struct Case {
        const char* name;
        EnumSym symbol;
    } names[] = {
        {"DravikMain:property(drwCopies)", &DravikProp::drwCopies},
        {"DravikMain:property(drw1side)", &DravikProp::drw1side},
        {"DravikMain:gid(TopDeco)", &DravikGid::TopDeco},
        {"DravikMain:zname(TrousersLine)", &DravikZname::TrousersLine},
        {"DravikMain:zname(LineH)", &DravikZname::LineH},
        {"DravikMain:zgroup(InStack)", &DravikZgroup::InStack},
        {"DravikMain:zgroup(Front)", &DravikZgroup::Front},
        {"DravikMain:snaptype(TiskelWheel)", &DravikSnap::TiskelWheel},
        {"DravikMain:snaptype(ShelfSide25DR)", &DravikSnap::ShelfSide25DR},
    };
    // Comparing addresses shows that the name leads to the very variable the product code uses,
    // not to a second symbol of the same name.
    for (const Case& c : names) EXPECT_EQ(GetEnumSymbol(c.name), c.symbol) << c.name;
    // A series package finds them through its parent.
    PkgClass* main = NewPkgClass("DravikMain", nullptr);
    PutPkg("DravikMain", NewPkg(main));
    PutPkg("DravikTiskel", NewPkg(NewPkgClass("DravikTiskel", main)));
    EnumSym found = nullptr;
    // The name is asked for under DravikTiskel, though the symbol is registered under DravikMain;
    // the parent given to the series class makes the link.
    ASSERT_EQ(FindEnumSymbol("DravikTiskel:snaptype(TiskelWheel)", &found), 1);
    EXPECT_EQ(found, &DravikSnap::TiskelWheel);

    // The type decides how a cell is treated: a number, a string, a sequence or a pointer to a
    // structure. A wrong type here would mishandle the value when it is stored or copied.
    const std::pair<EnumSym, PropType> types[] = {
        {&DravikProp::drwCopies, PROP_INT},        {&DravikProp::otherLogo, PROP_STR},
        {&DravikProp::FrameColor, PROP_STRUCTPTR}, {&DravikProp::Widths, PROP_FSEQ},
        {&DravikProp::Sliding25d, PROP_SNAPPER},   {&DravikProp::Extra2d, PROP_GRAPH},
        {&DravikProp::HasGoodFullSnap, PROP_BOOL}, {&DravikProp::AttachLineStep, PROP_REAL},
        {&DravikProp::itemPackage, PROP_INT},      {&DravikProp::itemBaseCost, PROP_REAL},
        {&DravikProp::SelPricelist, PROP_STR},     {&DravikProp::DrvBitmap, PROP_STRUCTPTR},
        {&DravikProp::quotationList, PROP_BOOL},   {&DravikProp::CSVertBars, PROP_FSEQ}};
    for (auto [symbol, type] : types) EXPECT_EQ(GetPropType(symbol), type) << GetEnumName(symbol);
    // Counts the marked symbols among the seven listed; a single one that lost its mark would give
    // 6.
    int notSaved = 0;
    for (EnumSym symbol :
         {&DravikProp::HasGoodFullSnap, &DravikProp::DontSnapOnWand, &DravikProp::AttachLineStep,
          &DravikProp::OldZ, &DravikProp::OldDownThick, &DravikProp::beforeSnapWidth,
          &DravikProp::Extra2d})
        notSaved += IsPropNoSave(symbol) ? 1 : 0;
    EXPECT_EQ(notSaved, 7);
    // A counterexample: without it, a function that answered yes to everything would pass.
    EXPECT_EQ(IsPropNoSave(&DravikProp::IsCorner), 0);
}

TEST_F(DravikSymbolsTest, ValuesTravelWithTheDrawing)
{
    Snapper* obj = Place(MakeShelfClass(), 1, 2);
    // The two colours use different forms, a standard one here and a second one for the wood, so
    // that both branches of the colour's own save and load methods are run.
    PutProp(obj, &DravikProp::FrameColor,
            reinterpret_cast<intptr_t>(DravikNewColorStd(DravikNewColorPart(0x04102030u, "Oak"))));
    PutProp(obj, &DravikProp::WoodColor,
            reinterpret_cast<intptr_t>(
                DravikNewColorSecond(DravikNewColorPart(0x04010203u, "Own green"))));
    PutProp(obj, &DravikProp::DrvBitmap,
            reinterpret_cast<intptr_t>(DravikNewBitmap("c:/logos/front.bmp", 20, 300, 75)));
    PutProp(obj, &DravikProp::IsCorner, 1);
    PutProp(obj, &DravikProp::WheelType, 4);
    PutRealProp(obj, &DravikProp::LeftHeight, 1.92);
    PutStrProp(obj, &DravikProp::itemGroup, "Q5");
    // This value and OldZ below are set so that their absence after loading means something.
    PutProp(obj, &DravikProp::HasGoodFullSnap, 1);
    PutRealProp(obj, &DravikProp::OldZ, 0.4);
    const std::string path = File("plan.zr");
    SaveDrawingCommand(path.c_str(), 0, 0, 0, 0);
    ASSERT_EQ(HadSaveProblem(), 0);
    // Removes the placed object, so what is found after opening can only come from the file. From
    // here on obj must not be used.
    ClearDrawing();
    OpenDrawingCommand(path.c_str());
    ASSERT_EQ(HadLoadProblem(), 0);
    ASSERT_EQ(Drawing().size(), 1u);
    Snapper* back = Drawing()[0];
    const auto* frame =
        reinterpret_cast<const DravikColor*>(GetPropOrNil(back, &DravikProp::FrameColor));
    // GetPropOrNil gives null for a property that was not loaded, so the test stops here before
    // reading through the pointer.
    ASSERT_NE(frame, nullptr);
    EXPECT_STREQ(DravikGetColorName(frame), "Oak");
    EXPECT_EQ(DravikGetColorRgb(frame), 0x04102030u);
    // Name and rgb alone would not show which form came back; the filled member does.
    EXPECT_NE(frame->standard, nullptr);
    const auto* wood =
        reinterpret_cast<const DravikColor*>(GetPropOrNil(back, &DravikProp::WoodColor));
    ASSERT_NE(wood, nullptr);
    EXPECT_NE(wood->second, nullptr);
    EXPECT_STREQ(DravikGetColorName(wood), "Own green");
    const auto* bitmap =
        reinterpret_cast<const DravikBitmap*>(GetPropOrNil(back, &DravikProp::DrvBitmap));
    ASSERT_NE(bitmap, nullptr);
    EXPECT_STREQ(bitmap->file, "c:/logos/front.bmp");
    EXPECT_EQ(bitmap->scale, 20);
    EXPECT_EQ(bitmap->dpi, 300);
    EXPECT_EQ(bitmap->zoom, 75);
    EXPECT_EQ(GetPropOrNil(back, &DravikProp::IsCorner), 1);
    EXPECT_EQ(GetPropOrNil(back, &DravikProp::WheelType), 4);
    // Compared without tolerance: 1.92 has no exact binary form, so the file must keep the
    // double's full precision.
    EXPECT_EQ(GetRealProp(back, &DravikProp::LeftHeight), 1.92);
    EXPECT_STREQ(reinterpret_cast<const char*>(GetPropOrNil(back, &DravikProp::itemGroup)), "Q5");
    // Not saved.
    EXPECT_EQ(HasOwnProp(back, &DravikProp::HasGoodFullSnap), 0);
    // Asks whether the object owns the property instead of reading a value, since an absent one
    // could read the same as a stored zero.
    EXPECT_EQ(HasOwnProp(back, &DravikProp::OldZ), 0);
}

TEST_F(DravikSymbolsTest, PicturesOfOlderDrawingsHaveTheFullZoom)
{
    const std::string path = File("bitmap.bin");
    // The file mode is shared state, so it is noted here and put back at the end of the test.
    const int savedMode = GetBinFileMode();
    SetBinFileMode(1);
    // None of the numbers equals another, and the zoom of 80 differs from the full 100, so
    // mixed-up or defaulted fields show.
    DravikBitmap* written = DravikNewBitmap(std::string(700, 'p').c_str(), 50, 150, 80);
    ASSERT_TRUE(BinOpen(path.c_str(), "wb"));
    ASSERT_EQ(
        CallPropSaveMethod(nullptr, &DravikProp::DrvBitmap, reinterpret_cast<intptr_t>(written)),
        1);
    // A marker right behind the record: reading it back later proves that loading consumed exactly
    // the record's bytes, neither fewer nor more.
    BinPutInt(0x5a17c0de);
    ASSERT_EQ(BinClose(), 0);
    DravikDeleteBitmap(written);
    const std::string bytes = ReadBytes(path);
    // Version 481: file, scale and dpi; the zoom that follows is not the record's.
    for (int32_t version : {481, 482}) {
        SCOPED_TRACE(version);
        // Both passes read the same bytes; only the version told to the loader differs. It must be
        // set before the load method runs, as that decides whether the zoom is read.
        SetBinLoadVersion(version);
        ASSERT_TRUE(BinOpen(path.c_str(), "rb"));
        intptr_t cell = 0;
        CallPropLoadMethod(nullptr, &DravikProp::DrvBitmap, &cell);
        auto* bitmap = reinterpret_cast<DravikBitmap*>(cell);
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ(std::strlen(bitmap->file), 700u) << "a long name is read whole";
        EXPECT_EQ(bitmap->dpi, 150);
        // For 481 the loader fills in 100 and leaves the stored 80 unread; for 482 it reads the
        // 80.
        EXPECT_EQ(bitmap->zoom, version == 481 ? 100 : 80);
        // Only checked for 482: after a 481 load the unread zoom still stands before the marker.
        if (version == 482) {
            EXPECT_EQ(BinGetInt(), 0x5a17c0de);
        }
        BinClose();
        ClearBinError();
        // A copy is its own.
        intptr_t copy = cell;
        // The copy method works in place: the cell goes in holding the original's pointer and
        // comes out holding the new record's. Original and copy are then deleted separately.
        CallPropCopyMethod(nullptr, &DravikProp::DrvBitmap, &copy);
        ASSERT_NE(copy, cell);
        DravikDeleteBitmap(bitmap);
        // Read after the original is gone, so a copy that merely shared the name's memory would be
        // found out.
        EXPECT_EQ(std::strlen(reinterpret_cast<DravikBitmap*>(copy)->file), 700u);
        DravikDeleteBitmap(reinterpret_cast<DravikBitmap*>(copy));
    }
    // A record whose name does not read gives none.
    WriteBytes(path, std::string("\x07", 1));
    SetBinLoadVersion(GetDrawingFileVersion());
    ASSERT_TRUE(BinOpen(path.c_str(), "rb"));
    // Starts at 1, not 0, so that the null expected below must have been written by the load
    // method.
    intptr_t cell = 1;
    CallPropLoadMethod(nullptr, &DravikProp::DrvBitmap, &cell);
    EXPECT_EQ(cell, 0);
    BinClose();
    ClearBinError();
    SetBinFileMode(savedMode);
}

TEST_F(DravikSymbolsTest, ThePackageAnswersThePrintDefaults)
{
    PkgClass* main = NewPkgClass("DravikMain", nullptr);
    // The defaults are put on the class; the package object made from it next has none of its own
    // and answers with them.
    DravikInitPrintDefaults(main);
    PkgObject* pkg = NewPkg(main);
    const std::pair<EnumSym, intptr_t> defaults[] = {
        {&DravikProp::drwCopies, 1},      {&DravikProp::listCopies, 1},
        {&cCurPkgSym::frame, 0},          {&DravikProp::sortMode, 1},
        {&DravikProp::calcRange, 1},      {&DravikProp::textHeight, 12},
        {&DravikProp::listTextHeight, 14}};
    for (auto [symbol, value] : defaults) EXPECT_EQ(GetPropOrNil(pkg, symbol), value);
    // The logo's default is an empty string, not null, so it can be read as text without a check.
    EXPECT_STREQ(reinterpret_cast<const char*>(GetPropOrNil(pkg, &DravikProp::otherLogo)), "");
    // Setting a value on the package object hides the default there; the class still holds 1, so
    // other packages of that class would be unaffected.
    PutProp(pkg, &DravikProp::drwCopies, 3);
    EXPECT_EQ(GetPropOrNil(pkg, &DravikProp::drwCopies), 3);
    EXPECT_EQ(GetPropOrNil(main, &DravikProp::drwCopies), 1);
}

}  // namespace
