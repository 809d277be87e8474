// Named parameter sets: making, copying and freeing sets and entries of every kind.
#include <gtest/gtest.h>

#include <cstring>

#include "kernel/basic/seq.h"
#include "kernel/t3d/drivers/paramset.h"

namespace {

// Each entry is filed under its own name and from then on belongs to the set: the tests free the
// set and not the entries. The order counts, as EntryAt(set, 1) is relied on to be the real "line
// width".
ParamSet* SetOfEveryKind()
{
    ParamSet* set = NewParamSet("pencil");
    set->entries = NewStrPSeq(4);
    for (ParamEntry* e : {NewParamColor("line colour", 0x102030), NewParamReal("line width", 0.35),
                          NewParamInt("hatching", 1), NewParamInt2("hatch density", 12)})
        AppendStrPSeq(set->entries, e->name, e);
    return set;
}

// Positions in the sequence begin at its first, not necessarily at 0, so i is counted from there.
const ParamEntry* EntryAt(const ParamSet* set, int i)
{
    return static_cast<const ParamEntry*>(GetStrPSeq(set->entries, set->entries->first + i)->value);
}

}  // namespace

TEST(ParamSets, MadeEntriesHoldTheirKindAndValue)
{
    struct Case {
        ParamEntry* entry;
        int32_t kind;
        double value;
    } cases[] = {
        {NewParamInt("a", -7), 1, -7},
        {NewParamInt2("b", 40000), 2, 40000},
        {NewParamReal("c", 2.5), 3, 2.5},
        {NewParamColor("d", 0xFF8000), 4, 0xFF8000},
    };
    for (Case& c : cases) {
        EXPECT_EQ(c.entry->kind, c.kind);
        // The value lies behind an untyped pointer and the kind says how to read it: 3 is a
        // double, the other kinds here an int32_t. Reading with the wrong type would give a
        // meaningless number.
        double v = c.kind == 3 ? *static_cast<double*>(c.entry->value)
                               : *static_cast<int32_t*>(c.entry->value);
        EXPECT_EQ(v, c.value);
        ParamEntry* copy = CopyParamEntry(c.entry);
        ASSERT_NE(copy, nullptr);
        EXPECT_STREQ(copy->name, c.entry->name);
        // Equal text at different addresses: the copy has its own name and value, so freeing it
        // leaves the source usable.
        EXPECT_NE(copy->name, c.entry->name);
        EXPECT_NE(copy->value, c.entry->value);
        FreeParamEntry(&copy);
        EXPECT_EQ(copy, nullptr);
        FreeParamEntry(&c.entry);
    }
    // An entry of another kind has no copy; freeing it frees the entry alone.
    ParamEntry* other = NewParamInt("e", 1);
    // Freed by hand while its type is still known; under kind 9 FreeParamEntry leaves the value
    // alone and it would leak.
    delete static_cast<int32_t*>(other->value);
    other->kind = 9;
    other->value = nullptr;
    EXPECT_EQ(CopyParamEntry(other), nullptr);
    FreeParamEntry(&other);
    FreeParamEntry(nullptr);
}

TEST(ParamSets, CopiesAreDeepAndKeepTheOrder)
{
    ParamSet* set = SetOfEveryKind();
    ParamSet* copy = CopyParamSet(set);
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy->name, "pencil");
    ASSERT_EQ(CountSeq(copy->entries), 4);
    // The copy must file its entries under the same keys as well as in the same order.
    for (int i = 0; i < 4; ++i) {
        EXPECT_STREQ(EntryAt(copy, i)->name, EntryAt(set, i)->name);
        EXPECT_STREQ(GetStrPSeq(copy->entries, copy->entries->first + i)->key,
                     EntryAt(set, i)->name);
    }
    // A real changed in the copy leaves the source's.
    *static_cast<double*>(EntryAt(copy, 1)->value) = 9.0;
    EXPECT_EQ(*static_cast<double*>(EntryAt(set, 1)->value), 0.35);
    // FreeParamSet clears the caller's pointer, which is what makes the second call harmless. The
    // copy goes first and the source is freed separately, as they share no entries.
    FreeParamSet(&copy);
    EXPECT_EQ(copy, nullptr);
    FreeParamSet(&copy);  // again: nothing
    FreeParamSet(nullptr);
    FreeParamSet(&set);
    EXPECT_EQ(CopyParamSet(nullptr), nullptr);
}

TEST(ParamSets, EntryListsStayAsTheyWere)
{
    // Without an entry list the copy has none; with an empty one, an empty one.
    ParamSet* bare = NewParamSet("camera");
    ParamSet* bareCopy = CopyParamSet(bare);
    EXPECT_EQ(bareCopy->entries, nullptr);
    ParamSet* empty = NewParamSet("camera");
    empty->entries = NewStrPSeq(4);
    ParamSet* emptyCopy = CopyParamSet(empty);
    ASSERT_NE(emptyCopy->entries, nullptr);
    EXPECT_EQ(CountSeq(emptyCopy->entries), 0);
    // The loop variable is a copy, so just s is cleared; the four named pointers are left dangling
    // and must not be used after this.
    for (ParamSet* s : {bare, bareCopy, empty, emptyCopy}) FreeParamSet(&s);
}
