// The product's preview items: what a save stores (also through the file's bytes), the lines a
// file dialog gets of them, lists of other products, formats from the resources that ask for more
// than one value; and the objects pictured for a saved group.
#include "dravik/main/preview.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kernel/basic/cstr.h"
#include "kernel/basic/iobuf.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/group.h"
#include "kernel/core/previewFile.h"
#include "tests/support/model_fixture.h"

namespace {

struct ListDeleter {
    void operator()(PreviewDataSeq* list) const { DeletePreviewDataSeq(list); }
};
using ListPtr = std::unique_ptr<PreviewDataSeq, ListDeleter>;

// Each entry as "code=text" for texts and "code#number" for numbers.
std::vector<std::string> Entries(const PreviewDataSeq* list)
{
    std::vector<std::string> out;
    for (int i = list->first; i <= list->last; ++i) {
        StrPair* pair = list->cells[i];
        int32_t code = PreviewEntryCode(pair->key);
        if (code == 1 || code == 9 || code == 10 || code == 14)
            out.push_back(std::string(pair->key) + "=" + static_cast<const char*>(pair->value));
        else
            out.push_back(std::string(pair->key) + "#" +
                          std::to_string(reinterpret_cast<intptr_t>(pair->value)));
    }
    return out;
}

class DravikPreviewTest : public ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        InitRs();
        // The installation's texts are data; these make each line show what it was made of.
        for (const char* key : {"DrvMainVersion", "DrvLightVersion", "DrvOstravendKernelVersion",
                                "DrvDrawingCreator"})
            PutRs((std::string("DravikMain") + key).c_str(), "default",
                  CopyStr((std::string(key) + ": %s").c_str()));
    }
    void TearDown() override
    {
        FreeRsTables();
        ModelTest::TearDown();
    }
};

const std::vector<std::string> kStored = {"1=DravikDesign",
                                          "2#652",
                                          "10=DrvLightVersion",
                                          "10=V5.20",
                                          "10=DrvOstravendKernelVersion",
                                          "10=V5.60",
                                          "10=DrvDrawingCreator",
                                          "10="};

TEST_F(DravikPreviewTest, SaveStoresTheProductItemsAndTheFileKeepsThem)
{
    // The slot fills an empty list: the build's fixed user level makes it the light edition.
    ListPtr list(NewPreviewDataSeq());
    EXPECT_EQ(DravikFillPreviewData(nullptr, list.get()), 0);
    EXPECT_EQ(Entries(list.get()), kStored);

    // Through the file's bytes: the version stays a number.
    const std::string path = (dir() / "data.bin").string();
    SetBinFileMode(1);
    ASSERT_EQ(BinOpen(path.c_str(), "wb"), 1);
    EXPECT_EQ(SavePreviewDataSeq(list.get()), 1);
    EXPECT_EQ(BinClose(), 0);
    ListPtr back(NewPreviewDataSeq());
    ASSERT_EQ(BinOpen(path.c_str(), "rb"), 1);
    EXPECT_EQ(LoadPreviewDataSeq(back.get()), 1);
    BinClose();
    EXPECT_EQ(Entries(back.get()), kStored);
}

TEST_F(DravikPreviewTest, ReadItemsBecomeLines)
{
    struct Case {
        const char* name;
        std::vector<std::pair<int32_t, std::string>> texts;  // code 2 and 3 are numbers
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {"as saved, read back with the version and path",
         {{1, "DravikDesign"},
          {2, ""},
          {10, "DrvLightVersion"},
          {10, "V5.20"},
          {10, "DrvOstravendKernelVersion"},
          {10, "V5.60"},
          {10, "DrvDrawingCreator"},
          {10, "Eva"},
          {3, ""},
          {14, "c:\\a.zr"}},
         {"1=DravikDesign", "2#652", "10=DrvLightVersion: V5.20",
          "10=DrvOstravendKernelVersion: V5.60", "10=DrvDrawingCreator: Eva", "3#652",
          "14=c:\\a.zr"}},
        {"another product keeps none of its texts",
         {{1, "Kitchen"}, {9, "DrvMainVersion"}, {9, "V1.00"}, {10, "free text"}, {3, ""}},
         {"1=Kitchen", "3#652"}},
        {"texts without a key go, a key without a text value goes",
         {{9, "DrvMainVersion"}, {9, "V6.52"}, {10, "stray"}, {10, "DrvDrawingCreator"}, {3, ""}},
         {"9=DrvMainVersion: V6.52", "3#652"}},
        {"a value that looks like a key is a value",
         {{10, "DrvDrawingCreator"}, {10, "DrvMainVersion"}, {10, "V6.52"}},
         {"10=DrvDrawingCreator: DrvMainVersion"}},
        {"nothing of the product", {{3, ""}, {14, "x.zr"}}, {"3#652", "14=x.zr"}},
    };
    for (const Case& c : cases) {
        ListPtr list(NewPreviewDataSeq());
        for (const auto& [code, text] : c.texts)
            if (code == 2 || code == 3)
                AddPreviewInt(list.get(), code, 652);
            else
                AddPreviewText(list.get(), code, text.c_str());
        DravikFillPreviewData(nullptr, list.get());
        EXPECT_EQ(Entries(list.get()), c.shown) << c.name;
    }
}

TEST_F(DravikPreviewTest, FormatsFromTheResourcesTakeOneValueOnly)
{
    struct Case {
        const char* format;
        const char* value;
        const char* out;
    } const cases[] = {
        {"By %s", "Eva", "By Eva"},
        {"%d %s %n %s %x", "Eva", "%d Eva %n %s %x"},
        {"100%% %s", "V6.52", "100% V6.52"},
        {"no value", "Eva", "no value"},
        {"%s", "", ""},
        {"trailing %", "Eva", "trailing %"},
    };
    for (const Case& c : cases) {
        char buffer[100];
        DravikFormatWithValue(buffer, sizeof buffer, c.format, c.value);
        EXPECT_STREQ(buffer, c.out) << c.format;
    }
    // An empty line removes the item; a long value is cut to the line buffer.
    RemoveRs("DravikMainDrvDrawingCreator", "default");
    PutRs("DravikMainDrvDrawingCreator", "default", CopyStr("%s"));
    const std::string longName(300, 'n');
    ListPtr list(NewPreviewDataSeq());
    for (const char* text : {"DrvDrawingCreator", "", "DrvOstravendKernelVersion"})
        AddPreviewText(list.get(), 10, text);
    AddPreviewText(list.get(), 10, longName.c_str());
    DravikFormatPreviewInfo(list.get());
    EXPECT_EQ(Entries(list.get()), (std::vector<std::string> {"10=DrvOstravendKernelVersion: " +
                                                              std::string(99 - 27, 'n')}));
    EXPECT_TRUE(Reported("buffer overwrite"));
}

std::vector<std::string> gCalls;
std::map<const Snapper*, std::string> gNames;
void Break(Snapper* obj) { gCalls.push_back("break " + gNames[obj]); }
void Mend(Snapper* obj) { gCalls.push_back("mend " + gNames[obj]); }

TEST_F(DravikPreviewTest, GroupPictureTakesTheGroupAndItsReferencedGroups)
{
    EXPECT_EQ(DravikCollectPreviewObjects(nullptr), nullptr);
    EXPECT_EQ(DravikGatherPreviewObjects(nullptr, "unused.emf", nullptr), 0);

    SnapperClass* klass = MakeClass("Node");
    SnapperMethod* slots = ClassSlots(klass);
    slots[kSlotBreakRefObj] = reinterpret_cast<SnapperMethod>(&Break);
    slots[kSlotMendRefObj] = reinterpret_cast<SnapperMethod>(&Mend);
    gCalls.clear();
    gNames.clear();
    std::map<std::string, Snapper*> o;
    for (const char* name : {"a", "b", "multi", "ref", "refNext", "gone", "apart"}) {
        o[name] = Make(klass);
        gNames[o[name]] = name;
    }
    ConnectBoth(o["a"], o["b"], 0, &zg::dflt);
    ConnectBoth(o["a"], o["multi"], 0, &zg::MultiSelect);
    ConnectBoth(o["ref"], o["refNext"], 0, &zg::dflt);
    ConnectBoth(o["b"], o["gone"], 0, &zg::dflt);
    PutObjProp(o["b"], &zp::ref, o["ref"]);
    PutInDeadpool(o["gone"], 0);

    HashSet* set = DravikCollectPreviewObjects(o["a"]);
    ASSERT_NE(set, nullptr);
    std::vector<std::string> in;
    for (const auto& [name, obj] : o)
        if (IsInHashSet(set, reinterpret_cast<intptr_t>(obj))) in.push_back(name);
    DeleteHash(set);
    EXPECT_EQ(in, (std::vector<std::string> {"a", "b", "multi", "ref", "refNext"}));
    EXPECT_EQ(gCalls, (std::vector<std::string> {"break ref", "mend ref"}));
}

}  // namespace
