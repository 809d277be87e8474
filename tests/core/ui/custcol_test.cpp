// Custom colours: the value and its class, deep copies, the debug print, the binary form written
// and read back, the property kind, and reads of cut data that give no colour.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "kernel/basic/iobuf.h"
#include "kernel/core/binload.h"
#include "kernel/core/binsave.h"
#include "kernel/core/io.h"
#include "kernel/core/ui/custcol.h"
#include "tests/support/model_fixture.h"

namespace {

// Builds colours in memory, sends them through the binary file and compares what comes back, then
// checks copying, property storage and printing. The three variables are property keys known by
// their addresses, and the fixture registers a name and a value kind for each before any test
// runs. Save and Load share one path in the test's directory, so a Load reads what the last Save
// wrote. Whoever gets a colour from NewCustCol, CopyCustCol or Load frees it, unless a property
// holder has taken it over.
property gShade, gNote, gColour;

class CustColTest : public ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        static const PropSymbolEntry kProps[] = {{&gShade, "shade", PROP_REAL},
                                                 {&gNote, "note", PROP_STR},
                                                 {&gColour, "colour", PROP_CUSTCOL}};
        RegisterPropSymbols(kProps, std::size(kProps), "CustColTest");
        path_ = (dir() / "colour.bin").string();
        // The mode is global to the process, so the old value is kept and put back in TearDown.
        savedMode_ = GetBinFileMode();
        SetBinFileMode(1);  // the drawing file's stream mode
    }
    void TearDown() override
    {
        SetBinFileMode(savedMode_);
        // Saved symbols and the colour class are shared by all tests in the process; they are
        // dropped before the base fixture takes down what lies beneath them.
        FreeSavedSymbols();
        FreeCustColClass();
        ModelTest::TearDown();
    }

    // Packs kind, blue, green and red from the top byte down: Rgb(4, 10, 20, 30) is 0x041E140A.
    // Nothing is masked, so each argument must stay within 0 to 255 or it spills into the next
    // byte.
    static uint32_t Rgb(uint32_t kind, uint32_t r, uint32_t g, uint32_t b)
    {
        return (kind << 24) | r | (g << 8) | (b << 16);
    }

    // The ASSERT macros need a function returning void, and a failure leaves only this helper, not
    // the calling test.
    void Save(const CustCol* c)
    {
        ASSERT_TRUE(BinOpen(path_.c_str(), "wb"));
        SaveCustCol(c);
        ASSERT_EQ(BinClose(), 0);
    }
    // Null means either that the file did not open or that the reader gave no colour. The error
    // count is reset and the version set before the read, so that an earlier failed load has no
    // effect on this one.
    CustCol* Load(const std::string& path)
    {
        ResetBinErrorCount();
        SetBinLoadVersion(kDrawingFileVersion);
        if (!BinOpen(path.c_str(), "rb")) return nullptr;
        CustCol* c = LoadCustCol();
        BinClose();
        return c;
    }

    std::string path_;
    int savedMode_ = 1;
};

TEST_F(CustColTest, NewValueIsBlackKindZeroOfTheOneClass)
{
    // A null name is stored as an empty string, so the name can be read without a null check.
    for (const char* name : {"Oak", "", static_cast<const char*>(nullptr)}) {
        CustCol* c = NewCustCol(name);
        EXPECT_STREQ(c->name, name ? name : "");
        EXPECT_EQ(c->color, 0u);
        EXPECT_EQ(c->klass, GetCustColClass());
        EXPECT_STREQ(GetCustColClass()->name, "BasicCustCol");
        EXPECT_EQ(GetCustColClass()->parent, nullptr);
        FreeCustCol(c);
    }
    // Both calls accept null: freeing does nothing and copying gives null back.
    FreeCustCol(nullptr);
    EXPECT_EQ(CopyCustCol(nullptr), nullptr);
}

TEST_F(CustColTest, SavedColoursLoadBackEqual)
{
    struct Case {
        std::string name;
        uint32_t rgb;
        bool props;
    } const cases[] = {
        {"Birch", Rgb(4, 10, 20, 30), false},
        {"", Rgb(0, 0, 0, 0), false},
        {"White", Rgb(7, 255, 255, 255), true},
        {std::string(700, 'n'), Rgb(1, 1, 128, 254), true},  // longer than the first buffer
    };
    for (const Case& c : cases) {
        CustCol* saved = NewCustCol(c.name.c_str());
        saved->color = c.rgb;
        if (c.props) {
            PutRealProp(saved, &gShade, 0.125);
            PutStrProp(saved, &gNote, "matt");
        }
        Save(saved);
        CustCol* loaded = Load(path_);
        ASSERT_NE(loaded, nullptr) << c.name.size();
        EXPECT_EQ(loaded->name, c.name);
        EXPECT_EQ(loaded->color, c.rgb);
        // Checks both directions: properties come back when they were set, and a colour saved
        // without them does not gain any.
        EXPECT_EQ(HasOwnProp(loaded, &gShade), c.props ? 1 : 0);
        if (c.props) {
            EXPECT_EQ(GetRealProp(loaded, &gShade), 0.125);
            EXPECT_STREQ(reinterpret_cast<const char*>(GetProp(loaded, &gNote)), "matt");
        }
        FreeCustCol(loaded);
        FreeCustCol(saved);
    }
    // Null is one byte 0 and loads as null.
    Save(nullptr);
    EXPECT_EQ(ReadBytes(path_), std::string(1, '\0'));
    EXPECT_EQ(Load(path_), nullptr);
}

TEST_F(CustColTest, CutDataGivesNoColour)
{
    CustCol* saved = NewCustCol("Walnut");
    saved->color = Rgb(2, 90, 60, 30);
    // The property makes the file longer, so the cuts below also fall inside the property data and
    // not just in the name and colour.
    PutStrProp(saved, &gNote, "oiled");
    Save(saved);
    FreeCustCol(saved);
    std::string bytes = ReadBytes(path_);
    std::string cut = (dir() / "cut.bin").string();
    // Every proper prefix after the present byte: the reader gives up and keeps nothing.
    for (size_t n = 1; n < bytes.size(); n++) {
        WriteBytes(cut, bytes.substr(0, n));
        EXPECT_EQ(Load(cut), nullptr) << n;
    }
    // Reports from the failed reads are expected here, so they are dropped before the test ends.
    Reports().clear();
}

TEST_F(CustColTest, CopiesAreIndependent)
{
    CustCol* a = NewCustCol("Ash");
    a->color = Rgb(3, 1, 2, 3);
    PutStrProp(a, &gNote, "first");
    CustCol* b = CopyCustCol(a);
    ASSERT_NE(b, a);
    // Different pointers show that the name was duplicated; a shared one would be freed twice at
    // the end.
    EXPECT_NE(b->name, a->name);
    EXPECT_STREQ(b->name, "Ash");
    EXPECT_EQ(b->color, a->color);
    PutStrProp(b, &gNote, "second");
    EXPECT_STREQ(reinterpret_cast<const char*>(GetProp(a, &gNote)), "first");
    // Freed before the copy is read again, so that anything the two still shared would show up in
    // the next lines.
    FreeCustCol(a);
    EXPECT_STREQ(reinterpret_cast<const char*>(GetProp(b, &gNote)), "second");
    EXPECT_STREQ(b->name, "Ash");
    FreeCustCol(b);
}

TEST_F(CustColTest, PropertyValuesAreCopiedAndFreedWithTheirHolder)
{
    PropertyHolder first {nullptr, nullptr, 0}, second {nullptr, nullptr, 0};
    CustCol* c = NewCustCol("Teak");
    c->color = Rgb(5, 7, 8, 9);
    // The holder owns the colour from here on, which is why the test never frees it itself.
    PutObjProp(&first, &gColour, c);
    CopyProps(&second, &first);
    auto* copy = static_cast<CustCol*>(GetObjProp(&second, &gColour));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, c);
    EXPECT_STREQ(copy->name, "Teak");
    // Must come before the first holder is freed, since that frees c as well.
    EXPECT_EQ(copy->color, c->color);
    FreeProps(&first);
    EXPECT_STREQ(copy->name, "Teak");
    FreeProps(&second);
}

TEST_F(CustColTest, PrintNamesValueAndName)
{
    CustCol* c = NewCustCol("Pine");
    std::string out = (dir() / "print.txt").string();
    FILE* f = std::fopen(out.c_str(), "w");
    ASSERT_NE(f, nullptr);
    PrintCustCol(c, f);
    // Closing writes out the buffered text, so the file is complete before it is read.
    std::fclose(f);
    char expected[64];
    // The address is cut to the width of unsigned, so where pointers are wider only the low part
    // is printed and compared.
    std::snprintf(expected, sizeof expected, "[CUSTCOL %x: Pine]",
                  static_cast<unsigned>(reinterpret_cast<uintptr_t>(c)));
    EXPECT_EQ(ReadBytes(out), expected);
    FreeCustCol(c);
}

}  // namespace
