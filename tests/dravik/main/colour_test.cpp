// The firm's finishes: constructors, copies, the stored bytes of each kind of value, damaged and
// long stored values, and colour properties carried through a saved and opened drawing.
#include "dravik/main/colour.h"

#include <gtest/gtest.h>

#include <string>

#include "kernel/basic/iobuf.h"
#include "kernel/core/io.h"
#include "tests/support/drawing_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

property gFrameColor, gShelfColor, gAfter;

std::string Int(uint32_t v)
{
    return {char(v >> 24), char((v >> 16) & 0xff), char((v >> 8) & 0xff), char(v & 0xff)};
}
std::string Str(const std::string& text) { return "\x03" + text + std::string(1, '\0'); }
// The part's bytes: kind, colour kind, red, green, blue, name.
std::string Part(int kind, int colorKind, int r, int g, int b, const std::string& name)
{
    return std::string {char(kind), char(colorKind), char(r), char(g), char(b)} + Str(name);
}
rgb Rgb(uint32_t kind, uint32_t r, uint32_t g, uint32_t b)
{
    return (kind << 24) | r | (g << 8) | (b << 16);
}
constexpr uint32_t kSentinel = 0x5a17c0deu;

class DravikColourTest : public DrawingTest {
protected:
    void SetUp() override
    {
        DrawingTest::SetUp();
        path_ = (dir() / "colour.bin").string();
        savedMode_ = GetBinFileMode();
        SetBinFileMode(1);  // the drawing file's stream mode
    }

    void TearDown() override
    {
        SetBinFileMode(savedMode_);
        DrawingTest::TearDown();
    }

    // The property save of a value, then the sentinel.
    std::string Saved(const DravikColor* color)
    {
        EXPECT_TRUE(BinOpen(path_.c_str(), "wb"));
        DravikColorPropSave(nullptr, reinterpret_cast<intptr_t>(color));
        BinPutInt(static_cast<int32_t>(kSentinel));
        EXPECT_EQ(BinClose(), 0);
        return ReadBytes(path_);
    }
    // The property load of stored bytes; sentinel tells whether the stream stayed in step.
    DravikColor* Loaded(const std::string& bytes, uint32_t* sentinel)
    {
        WriteBytes(path_, bytes);
        ClearBinError();
        EXPECT_TRUE(BinOpen(path_.c_str(), "rb"));
        intptr_t cell = 0;
        DravikColorPropLoad(nullptr, &cell);
        *sentinel = static_cast<uint32_t>(BinGetInt());
        BinClose();
        ClearBinError();
        return reinterpret_cast<DravikColor*>(cell);
    }

    std::string path_;
    int savedMode_ = 1;
};

TEST_F(DravikColourTest, EachValueIsStoredAsItsBytesAndReadsBack)
{
    DravikColor empty {nullptr, nullptr};
    DravikColor* chrome = DravikNewColorStd(DravikNewColorPart(Rgb(4, 10, 20, 30), "Chrome"));
    DravikColor* given = DravikNewColorSecond(DravikNewColorPart(Rgb(7, 255, 0, 128), "Mine"));
    struct Case {
        const char* what;
        const DravikColor* value;
        std::string bytes;
        const char* name;  // read back; null: none
        rgb color;
    } const cases[] = {
        {"none", nullptr, std::string(1, '\0'), nullptr, 0},
        // A colour with neither part once wrote nothing and shifted every value after it.
        {"neither part", &empty, std::string(1, '\0'), nullptr, 0},
        {"standard", chrome, Part(1, 4, 10, 20, 30, "Chrome"), "Chrome", Rgb(4, 10, 20, 30)},
        {"second", given, Part(2, 7, 255, 0, 128, "Mine"), "Mine", Rgb(7, 255, 0, 128)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Saved(c.value), c.bytes + Int(kSentinel)) << c.what;
        uint32_t sentinel = 0;
        DravikColor* back = Loaded(c.bytes + Int(kSentinel), &sentinel);
        EXPECT_EQ(sentinel, kSentinel) << c.what;
        if (!c.name) {
            EXPECT_EQ(back, nullptr) << c.what;
            continue;
        }
        ASSERT_NE(back, nullptr) << c.what;
        EXPECT_STREQ(DravikGetColorName(back), c.name);
        EXPECT_EQ(DravikGetColorRgb(back), c.color);
        EXPECT_EQ(back->standard != nullptr, c.value->standard != nullptr) << c.what;
        DravikDeleteColor(&back);
        EXPECT_EQ(back, nullptr);
    }
    EXPECT_TRUE(Reported("BinSaveCustomColor: empty DRAVIKCOLOR prop"));
    DravikDeleteColor(&chrome);
    DravikDeleteColor(&given);
}

TEST_F(DravikColourTest, DamagedAndLongStoredValues)
{
    uint32_t sentinel = 0;
    // A kind that is not one gives no colour and is signalled into the stream.
    ClearBinError();
    DravikColor* bad = Loaded(Part(3, 4, 1, 2, 3, "X"), &sentinel);
    EXPECT_EQ(bad, nullptr);

    // A cut value gives no colour.
    EXPECT_EQ(Loaded(Part(1, 4, 1, 2, 3, "Oak").substr(0, 7), &sentinel), nullptr);

    // A name longer than the buffer is read whole and cut: what follows still reads.
    std::string longName(1000, 'w');
    DravikColor* cut = Loaded(Part(2, 4, 1, 2, 3, longName) + Int(kSentinel), &sentinel);
    EXPECT_EQ(sentinel, kSentinel);
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(std::string(DravikGetColorName(cut)), longName.substr(0, kDravikColorNameSize - 1));
    DravikDeleteColor(&cut);
}

TEST_F(DravikColourTest, ConstructorsCopiesAndFixedColours)
{
    // A finish the table lacks: the numbered colour 30, the name kept.
    DravikColor* missing = DravikNewStdColor("NoSuchFinish");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(DravikGetColorRgb(missing), GetIndexColor(30));
    EXPECT_STREQ(DravikGetColorName(missing), "NoSuchFinish");

    // The copy is independent of its source.
    DravikColor* copy = DravikCopyColor(missing);
    DravikDeleteColor(&missing);
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(DravikGetColorName(copy), "NoSuchFinish");
    EXPECT_NE(copy->standard, nullptr);
    intptr_t cell = reinterpret_cast<intptr_t>(copy);
    DravikColorPropCopy(nullptr, &cell);
    EXPECT_NE(cell, reinterpret_cast<intptr_t>(copy));
    DravikColorPropFree(nullptr, cell);
    DravikDeleteColor(&copy);

    EXPECT_EQ(DravikNewColorStd(nullptr), nullptr);
    EXPECT_TRUE(Reported("DravikColor: no color to constructor"));
    EXPECT_EQ(DravikCopyColor(nullptr), nullptr);
    EXPECT_TRUE(Reported("DravikCopyColor failed, no color"));
    DravikColor empty {nullptr, nullptr};
    EXPECT_EQ(DravikCopyColor(&empty), nullptr);
    EXPECT_EQ(DravikGetColorRgb(nullptr), GetIndexColor(30));
    EXPECT_EQ(DravikGetColorName(&empty), nullptr);
    DravikDeleteColor(nullptr);

    EXPECT_EQ(DravikLightBlueRgb(), MakeRgb(130, 169, 255));
    EXPECT_EQ(DravikLightGreenRgb(), MakeRgb(130, 220, 169));
    EXPECT_EQ(MakeRgb(130, 169, 255), Rgb(4, 130, 169, 255));
}

TEST_F(DravikColourTest, ColourPropertiesTravelWithTheDrawing)
{
    static const PropSymbolEntry kProps[] = {{&gFrameColor, "FrameColor", PROP_STRUCTPTR},
                                             {&gShelfColor, "ShelfColor", PROP_STRUCTPTR},
                                             {&gAfter, "After", PROP_INT}};
    RegisterPropSymbols(kProps, std::size(kProps), "DravikColourTest");
    DravikRegisterColorProp(&gFrameColor);
    DravikRegisterColorProp(&gShelfColor);
    SnapperClass* klass = MakeShelfClass();
    Snapper* obj = Place(klass, 0, 0);
    // The empty colour is stored first: a value written as nothing would shift those after it.
    PutStructProp(obj, &gFrameColor, reinterpret_cast<intptr_t>(new DravikColor {}));
    PutStructProp(obj, &gShelfColor,
                  reinterpret_cast<intptr_t>(
                      DravikNewColorStd(DravikNewColorPart(Rgb(4, 1, 2, 3), "BeechFoil"))));
    PutProp(obj, &gAfter, 4711);
    std::string path = (dir() / "plan.zr").string();
    ASSERT_EQ(SaveDrawingFile(path.c_str(), 1), 1);
    ClearDrawing();
    ASSERT_EQ(LoadDrawingFile(path.c_str(), 0), kLoadOk);
    ASSERT_EQ(Drawing().size(), 1u);
    Snapper* back = Drawing()[0];
    EXPECT_EQ(GetPropOrNil(back, &gFrameColor), 0);
    auto* shelf = reinterpret_cast<DravikColor*>(GetPropOrNil(back, &gShelfColor));
    ASSERT_NE(shelf, nullptr);
    EXPECT_STREQ(DravikGetColorName(shelf), "BeechFoil");
    EXPECT_EQ(DravikGetColorRgb(shelf), Rgb(4, 1, 2, 3));
    EXPECT_EQ(GetPropOrNil(back, &gAfter), 4711);
}

}  // namespace
