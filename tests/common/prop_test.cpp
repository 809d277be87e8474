// Property tables: class fall-back, typed stores, removal, copying and name lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include "kernel/basic/hash.h"
#include "kernel/common/prop.h"
#include "tests/support/report_capture.h"

namespace {

// Exercises the property tables on plain holders: five properties get their types in SetUp, then
// values are stored, read back, removed, copied and transferred between two objects and a chain of
// three class records. A lookup starts at the holder itself and goes on through its klass and the
// parent links, so the chain has to be wired before a test reads an inherited value. The two hooks
// on pBlob work on plain numbers, which makes it visible in file-level counters when the store
// calls them. Errors are not thrown but reported, and the tests search the captured reports by
// their text. The sorted name list at the end uses a string hash and none of the fixture.
property pColour, pWidth, pLabel, pHandle, pBlob;

struct Holder : PropertyHolder { };
struct ClassRec : ClassRecordHead { };

int freeHookCalls = 0;
intptr_t lastFreed = 0;
// Releases nothing, because the values stored under pBlob are plain numbers; it only records how
// often the store let go of a value and which one it was.
void CountFree(PropertyHolder*, intptr_t value)
{
    freeHookCalls++;
    lastFreed = value;
}
// Changes the cell in place, so a stored 1 reads back as 1001 and a value that skipped the copy
// hook would be recognised by its missing 1000.
void CopyBlob(PropertyHolder*, intptr_t* cell) { *cell = *cell + 1000; }

class PropTest : public ReportCapture {
protected:
    PropTest() : ReportCapture("prop") { }
    void SetUp() override
    {
        ReportCapture::SetUp();
        PutPropType(&pColour, PROP_INT);
        PutPropType(&pWidth, PROP_REAL);
        PutPropType(&pLabel, PROP_STR);
        PutPropType(&pHandle, PROP_PTR);
        PutPropType(&pBlob, PROP_STRUCTPTR);
        PutPropFreeMethod(&pBlob, &CountFree);
        PutPropCopyMethod(&pBlob, &CopyBlob);
        // The counter outlives a single test and is reset here. lastFreed is not, so it means
        // something only after a call has been counted.
        freeHookCalls = 0;
        // obj looks up through leaf, mid and root, while other hangs directly on root: a value on
        // mid reaches obj but not other.
        root.parent = nullptr;
        mid.parent = &root;
        leaf.parent = &mid;
        obj.klass = &leaf;
        other.klass = &root;
    }
    void TearDown() override
    {
        // The casts give the braced list one element type; with Holder and ClassRec pointers
        // mixed, the loop would not compile.
        for (PropertyHolder* h :
             {static_cast<PropertyHolder*>(&obj), static_cast<PropertyHolder*>(&other),
              static_cast<PropertyHolder*>(&leaf), static_cast<PropertyHolder*>(&mid),
              static_cast<PropertyHolder*>(&root)})
            FreeProps(h);
        ReportCapture::TearDown();
    }
    ClassRec root {}, mid {}, leaf {};
    Holder obj {}, other {};
};

TEST_F(PropTest, FallsBackAlongTheClassChainAndOwnZeroHides)
{
    PutProp(&root, &pColour, 7);
    EXPECT_FALSE(HasOwnProp(&obj, &pColour));
    EXPECT_EQ(GetProp(&obj, &pColour), 7);
    EXPECT_EQ(GetProp(&leaf, &pColour), 7);  // a class looks up through its parents
    // Zero counts as a value: the lookup stops at obj's own 0. Code that took 0 for "absent" would
    // go on to root and return 7.
    PutProp(&obj, &pColour, 0);
    EXPECT_EQ(GetProp(&obj, &pColour), 0);
    EXPECT_TRUE(HasProp(&obj, &pColour));
    EXPECT_TRUE(Reports().empty());
    EXPECT_EQ(GetProp(&other, &pWidth), 0);  // absent: reported
    EXPECT_TRUE(Reported("no such property"));
    EXPECT_EQ(GetPropOrNil(&obj, &pWidth), 0);
    RectValue r = GetRectPropOrZero(&obj, &pWidth);
    EXPECT_EQ(r.x, 0);
    EXPECT_EQ(r.width, 0);
}

TEST_F(PropTest, TypedStoresLeaveTheClassValueAlone)
{
    PutRealProp(&mid, &pWidth, 2.5);
    // The raw cell is kept as well as the number. A store on obj that wrote into the inherited box
    // would leave this cell equal but turn mid's 2.5 into 4.0, so both are compared.
    intptr_t classBox = GetProp(&mid, &pWidth);
    PutRealProp(&obj, &pWidth, 4.0);
    EXPECT_EQ(GetProp(&mid, &pWidth), classBox);
    EXPECT_EQ(GetRealProp(&mid, &pWidth), 2.5);
    EXPECT_EQ(GetRealProp(&obj, &pWidth), 4.0);
    RemovePropIfAny(&leaf, &pWidth);  // only an ancestor carries it: nothing happens
    EXPECT_EQ(GetRealProp(&leaf, &pWidth), 2.5);

    PutStrProp(&obj, &pLabel, "shelf");
    const char* stored = reinterpret_cast<const char*>(GetProp(&obj, &pLabel));
    // The argument is the table's own string. Releasing the old value before comparing would leave
    // it dangling.
    PutStrProp(&obj, &pLabel, stored);  // the same pointer: nothing freed
    EXPECT_STREQ(reinterpret_cast<const char*>(GetProp(&obj, &pLabel)), "shelf");
    RemoveProp(&obj, &pLabel);
    EXPECT_FALSE(HasProp(&obj, &pLabel));
    EXPECT_TRUE(Reports().empty());
}

TEST_F(PropTest, StructStoreRunsTheFreeHookOnceAndStoresTheCopy)
{
    PutStructProp(&obj, &pBlob, 1);
    EXPECT_EQ(GetProp(&obj, &pBlob), 1001);
    // The comparison is with the value held, 1001, not with the 1 passed in before. Another round
    // through the copy hook would have stored 2001.
    PutStructProp(&obj, &pBlob, 1001);  // equal: nothing happens
    EXPECT_EQ(freeHookCalls, 0);
    // The old 1001 goes to the free hook and the new 2 passes through the copy hook to become
    // 1002.
    PutStructProp(&obj, &pBlob, 2);
    EXPECT_EQ(freeHookCalls, 1);
    EXPECT_EQ(lastFreed, 1001);
    EXPECT_EQ(GetProp(&obj, &pBlob), 1002);
}

TEST_F(PropTest, CopyCheckedAndTransferOfPointers)
{
    int target = 0;
    PutObjProp(&obj, &pHandle, &target);
    PutStrProp(&obj, &pLabel, "rail");
    CopyProps(&other, &obj);
    // The plain copy leaves the PROP_PTR value out and duplicates the string, so each holder has
    // text of its own to free.
    EXPECT_FALSE(HasOwnProp(&other, &pHandle));
    const char* copied = reinterpret_cast<const char*>(GetProp(&other, &pLabel));
    EXPECT_STREQ(copied, "rail");
    EXPECT_NE(copied, reinterpret_cast<const char*>(GetProp(&obj, &pLabel)));
    // other is emptied between the steps, so whatever is found on it next came from the call being
    // tested.
    FreeProps(&other);

    // The checked copy reports the pointer but copies it all the same: both holders then carry the
    // same address.
    CopyPropsChecked(&other, &obj);
    EXPECT_TRUE(Reported("can't copy proptype(PTR)"));
    EXPECT_EQ(GetObjProp(&other, &pHandle), &target);
    FreeProps(&other);

    // The pointer changes hands, gone from obj and present on other, while the string stays on
    // obj.
    TransferProps(&other, &obj);
    EXPECT_EQ(GetObjProp(&other, &pHandle), &target);
    EXPECT_FALSE(HasOwnProp(&obj, &pHandle));
    EXPECT_TRUE(HasOwnProp(&obj, &pLabel));
}

// Every store, removal, copy and transfer gives the holder a stamp no holder had before; a read
// leaves it; a copy's stamp is its own, not its source's.
TEST_F(PropTest, EveryChangeGivesTheHolderAStampOfItsOwn)
{
    int target = 0;
    struct Case {
        const char* change;
        std::function<void()> apply;
        PropertyHolder* changed;
        PropertyHolder* alsoChanged = nullptr;  // a transfer changes both
    };
    // The rows run in order on the same holders and build on each other: the removal needs the
    // structure stored just before it, and the transfer finds what the earlier rows left on obj.
    const Case cases[] = {
        {"a word", [&] { PutProp(&obj, &pColour, 3); }, &obj},
        {"the same word again", [&] { PutProp(&obj, &pColour, 3); }, &obj},
        {"a number", [&] { PutRealProp(&obj, &pWidth, 0.6); }, &obj},
        {"a text", [&] { PutStrProp(&obj, &pLabel, "rail"); }, &obj},
        {"a point", [&] { PutPointProp(&obj, &pWidth, 1, 2); }, &obj},
        {"a rectangle", [&] { PutRectProp(&obj, &pWidth, MakeRect(0, 0, 1, 1)); }, &obj},
        {"an object", [&] { PutObjProp(&obj, &pHandle, &target); }, &obj},
        {"a structure", [&] { PutStructProp(&obj, &pBlob, 5); }, &obj},
        {"a removal", [&] { RemoveProp(&obj, &pBlob); }, &obj},
        {"a class's value", [&] { PutProp(&leaf, &pColour, 4); }, &leaf},
        {"a copy into another", [&] { CopyProps(&other, &obj); }, &other},
        {"a transfer", [&] { TransferProps(&other, &obj); }, &obj, &other},
        {"a holder emptied", [&] { FreeProps(&other); }, &other},
        {"one touched", [&] { TouchHolder(&obj); }, &obj},
    };
    // Keeps the stamps of all earlier rows, whichever holder they belonged to, so a stamp reused
    // across two holders fails too.
    std::vector<uint64_t> seen;
    for (PropertyHolder* h :
         {static_cast<PropertyHolder*>(&obj), static_cast<PropertyHolder*>(&other),
          static_cast<PropertyHolder*>(&leaf)}) {
        EXPECT_EQ(GetChangeStamp(h), 0u);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        const uint64_t objBefore = GetChangeStamp(&obj);
        const uint64_t otherBefore = GetChangeStamp(&other);
        const uint64_t leafBefore = GetChangeStamp(&leaf);
        c.apply();
        const uint64_t now = GetChangeStamp(c.changed);
        EXPECT_NE(now, 0u);
        EXPECT_EQ(std::count(seen.begin(), seen.end(), now), 0);
        seen.push_back(now);
        // The source of a copy and the holders not named keep theirs.
        auto named = [&](const PropertyHolder* h) { return h == c.changed || h == c.alsoChanged; };
        if (!named(&obj)) {
            EXPECT_EQ(GetChangeStamp(&obj), objBefore);
        }
        if (!named(&other)) {
            EXPECT_EQ(GetChangeStamp(&other), otherBefore);
        }
        if (!named(&leaf)) {
            EXPECT_EQ(GetChangeStamp(&leaf), leafBefore);
        }
    }
    const uint64_t kept = GetChangeStamp(&obj);
    GetPropOrNil(&obj, &pColour);
    HasProp(&obj, &pWidth);
    GetRealPropOrZero(&obj, &pWidth);
    EXPECT_EQ(GetChangeStamp(&obj), kept);
    CopyProps(&other, &obj);
    EXPECT_NE(GetChangeStamp(&other), GetChangeStamp(&obj));
    EXPECT_EQ(GetChangeStamp(&obj), kept);
}

TEST_F(PropTest, RemovingFromAHolderWithoutTableOrKeyIsAnAssertion)
{
    RemoveProp(&obj, &pColour);
    EXPECT_TRUE(Reported("xclass props should not be removed"));
    // Any store, even of 0, gives obj a table. The next removal therefore fails on the missing
    // key, with a different report from the one for a holder without a table.
    PutProp(&obj, &pWidth, 0);
    RemoveProp(&obj, &pColour);
    EXPECT_TRUE(Reported("no such property"));
    // The class comes first and the candidate second: obj reaches root through leaf and mid, but
    // leaf is no instance of obj.
    EXPECT_EQ(IsInstanceOf(&root, &obj), 1);
    EXPECT_EQ(IsInstanceOf(&obj, &leaf), 0);
}

TEST(NameListTest, SortsKeysByteWiseUpperCaseFirst)
{
    StrHash* table = NewHash(4);
    for (const char* key : {"shelf", "Shelf", "she", "Ärm", "rail"}) PutStrHash(table, key, 1);
    NameList* list = GetSortedNameList(table);
    // Stops the test on a wrong count, since the loop below would otherwise read past the names.
    ASSERT_EQ(list->count, 5);
    // 'S' (0x53) comes before 'r' (0x72) and 's' (0x73), and "she" before the longer "shelf". In
    // UTF-8 "Ä" starts with byte 0xC3, which sorts last only when bytes are compared as unsigned.
    const char* expected[] = {"Shelf", "rail", "she", "shelf", "Ärm"};
    for (int i = 0; i < 5; i++) EXPECT_STREQ(list->names[i], expected[i]);
    DeleteNameList(list);
    DeleteStrHash(table);
    StrHash* empty = NewHash(4);
    // An empty table still yields a list object with count 0, which has to be deleted like any
    // other.
    NameList* none = GetSortedNameList(empty);
    EXPECT_EQ(none->count, 0);
    DeleteNameList(none);
    DeleteStrHash(empty);
}

}  // namespace
