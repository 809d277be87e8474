// The kit's handle table: ids tagged by kind, counted references, nothing valid after the end.
#include <gtest/gtest.h>

#include "libs/lads/core/handles.h"

namespace lads {
namespace {

struct Thing : Object {
    static constexpr Kind kKind = Kind::Material;
    explicit Thing(int* gone) : gone(gone) { }
    ~Thing() override { ++*gone; }
    int* gone;
};

struct Session {
    Session() { InstallSession(); }
    ~Session() { TerminateSession(); }
};

TEST(LadsHandles, NothingBeforeTheKitStarts)
{
    TerminateSession();
    int gone = 0;
    EXPECT_EQ(AddObject(Kind::Material, std::make_unique<Thing>(&gone)), 0u);
    EXPECT_EQ(gone, 1);  // the object offered is not kept
}

TEST(LadsHandles, KindAndReferencesDecideLife)
{
    Session s;
    int gone = 0;
    LtHandle h = AddObject(Kind::Material, std::make_unique<Thing>(&gone));
    ASSERT_NE(h, 0u);
    EXPECT_EQ(Find<Thing>(h)->self, h);
    EXPECT_EQ(FindObject(Kind::Shader, h), nullptr);  // another kind's id is not this object
    EXPECT_EQ(KindOf(h), Kind::Material);
    EXPECT_TRUE(Retain(h));
    EXPECT_TRUE(Release(h));
    EXPECT_EQ(gone, 0);
    EXPECT_TRUE(Release(h));
    EXPECT_EQ(gone, 1);
    EXPECT_EQ(Find<Thing>(h), nullptr);
    EXPECT_FALSE(Release(h));  // one release too many answers false, frees nothing new
    // The slot is used again under another id; the old id stays dead.
    LtHandle again = AddObject(Kind::Material, std::make_unique<Thing>(&gone));
    EXPECT_NE(again, h);
    EXPECT_EQ(Find<Thing>(h), nullptr);
    EXPECT_NE(Find<Thing>(again), nullptr);
}

TEST(LadsHandles, TerminateEndsEveryHandle)
{
    int gone = 0;
    LtHandle a, b;
    {
        Session s;
        a = AddObject(Kind::Material, std::make_unique<Thing>(&gone));
        b = AddObject(Kind::Material, std::make_unique<Thing>(&gone));
        EXPECT_EQ(LiveObjects(Kind::Material), 2u);
    }
    EXPECT_EQ(gone, 2);
    Session s;
    EXPECT_EQ(Find<Thing>(a), nullptr);
    EXPECT_EQ(Find<Thing>(b), nullptr);
    EXPECT_EQ(LiveObjects(Kind::Material), 0u);
    for (LtHandle junk : {0u, 1u, 0xFFFFFFFFu, a ^ 0x80000u}) EXPECT_EQ(Find<Thing>(junk), nullptr);
}

}  // namespace
}  // namespace lads
