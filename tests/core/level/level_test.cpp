// Building levels: the record's binary form of old and new files, which objects stand on a
// level, the level under an object, the levels above and below, and unique names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "kernel/basic/iobuf.h"
#include "kernel/core/archive.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/level/level.h"
#include "tests/support/drawing_fixture.h"

// Places level and item objects in a drawing with one bare view and asks the level functions about
// them. A level is an ordinary object that carries a LevelRecord under the FloorLevel property;
// the Level helper builds both and inserts the object into the view. Levels are grouped by the
// name in their records, so the tests tell storeys of one house apart by elevation alone. The
// tests that save a drawing or collect members call InitLevels first. Objects are taken out of the
// views before the base fixture is torn down.
class LevelTest : public DrawingTest {
protected:
    void SetUp() override
    {
        DrawingTest::SetUp();
        view_ = MakeBareView(true);
        // The rectangle is 4 by 3, the same size the Level helper writes into the record.
        levelClass_ = NewSnapperClass(kPkg, "Level", nullptr, NewGRect(0, 0, 4, 3), nullptr);
        itemClass_ = NewSnapperClass(kPkg, "Item", nullptr, NewGRect(0, 0, 0.2, 0.2), nullptr);
    }

    void TearDown() override
    {
        // Drawing() may list dead objects or ones without a class; these are passed over.
        for (Snapper* obj : Drawing())
            if (IsAlive(obj) && obj->klass) RemoveFromAllViews(obj);
        DrawingTest::TearDown();
    }

    Snapper* Level(const char* name, double elevation, double x = 0, double y = 0)
    {
        Snapper* obj = Place(levelClass_, x, y);
        // The arguments are name, width, depth, elevation, height, flag and strings, so each level
        // made here is 2.7 high. The property holds the record's pointer as an integer.
        PutStructProp(
            obj, &zp::FloorLevel,
            reinterpret_cast<intptr_t>(NewLevelRecord(name, 4, 3, elevation, 2.7, 1, nullptr)));
        InsertAndShow(view_, obj, obj->p, 0);
        return obj;
    }

    Snapper* Item(double x, double y)
    {
        Snapper* obj = Place(itemClass_, x, y);
        InsertAndShow(view_, obj, obj->p, 0);
        return obj;
    }

    std::string File() const { return (dir() / "level.bin").string(); }

    View* view_ = nullptr;
    SnapperClass* levelClass_ = nullptr;
    SnapperClass* itemClass_ = nullptr;
};

TEST_F(LevelTest, RecordRoundTripsAndOldFilesReadNoHeight)
{
    strseq* strings = NewStrSeq(4);
    AppendStrSeq(strings, "north");
    AppendStrSeq(strings, "");
    LevelRecord* record = NewLevelRecord("House", 12.5, 8.25, 2.7, 3.1, 1, strings);
    // The list is deleted before the record is saved, so the record has to keep its own copy of
    // the strings.
    DeleteStrSeq(strings);
    ASSERT_TRUE(BinOpen(File().c_str(), "wb"));
    SaveLevelRecord(nullptr, record);
    // An absent record is written too and must read back as null.
    SaveLevelRecord(nullptr, nullptr);
    ASSERT_EQ(BinClose(), 0);

    struct Case {
        int32_t version;
        double height;
    };
    // The same bytes are read as three versions. From 481 on the height is read; as 480 it is left
    // out and comes back as 0, while the fields around it must still match.
    for (Case c : {Case {481, 3.1}, Case {560, 3.1}, Case {480, 0.0}}) {
        ASSERT_TRUE(BinOpen(File().c_str(), "rb"));
        LevelRecord* read = LoadLevelRecordVersion(nullptr, c.version);
        ASSERT_TRUE(read);
        EXPECT_STREQ(read->name, "House");
        EXPECT_EQ(read->oldName, nullptr);
        EXPECT_DOUBLE_EQ(read->width, 12.5);
        EXPECT_DOUBLE_EQ(read->depth, 8.25);
        EXPECT_DOUBLE_EQ(read->elevation, 2.7);
        EXPECT_DOUBLE_EQ(read->height, c.height);
        EXPECT_EQ(read->flag, 1);
        ASSERT_EQ(CountSeq(read->strings), 2);
        EXPECT_STREQ(GetStrSeq(read->strings, 0), "north");
        // Read as an old version, the first record leaves its height bytes unread, so the stream
        // does not stand at the second record and reading on would give nonsense.
        if (c.version > kLevelHeightVersion) {
            EXPECT_EQ(LoadLevelRecordVersion(nullptr, c.version), nullptr);
        }
        FreeLevelRecord(read);
        BinClose();
    }
    // The copy is a record of its own.
    LevelRecord* copy = CopyLevelRecord(record);
    // Separate name pointers are what allow both records to be freed below.
    EXPECT_NE(copy->name, record->name);
    EXPECT_STREQ(copy->name, "House");
    FreeLevelRecord(copy);
    FreeLevelRecord(record);
}

TEST_F(LevelTest, LevelRecordTravelsWithTheDrawingFile)
{
    InitLevels();
    Snapper* level = Level("House", 2.7);
    // Set so that the check after loading can tell a field that was left out from one that was
    // empty all along.
    GetLevelRecord(level)->oldName = strdup("Old");
    std::string path = File();
    SaveDrawingCommand(path.c_str(), 0, 0, 0, 0);
    ASSERT_EQ(HadSaveProblem(), 0);
    // Done by hand because TearDown walks Drawing(), which no longer lists this object once the
    // drawing is cleared.
    RemoveFromAllViews(level);
    ClearDrawing();
    OpenDrawingCommand(path.c_str());
    ASSERT_EQ(HadLoadProblem(), 0);
    ASSERT_EQ(Drawing().size(), 1u);
    const LevelRecord* read = GetLevelRecord(Drawing()[0]);
    ASSERT_TRUE(read);
    EXPECT_STREQ(read->name, "House");
    EXPECT_EQ(read->oldName, nullptr);  // not stored
    // Both values are 2.7: the height is the helper's fixed one, the elevation the one passed
    // above.
    EXPECT_DOUBLE_EQ(read->height, 2.7);
    EXPECT_DOUBLE_EQ(read->elevation, 2.7);
}

TEST_F(LevelTest, MembersAreWhatStandsOnTheFloorWithTheirGroups)
{
    InitLevels();
    Snapper* level = Level("House", 0);
    Snapper* inside = Item(1, 1);
    // Placed exactly on the far corner of the 4 by 3 level: the edge counts as inside.
    Snapper* onEdge = Item(4, 3);
    Snapper* outside = Item(9, 9);
    Snapper* ignored = Item(2, 2);
    PutProp(ignored, &zp::IgnoreByLevel, 1);
    Snapper* ignoredsFriend = Item(12, 12);
    // The friend stands off the level and could come in only through its partner. As the partner
    // is ignored, neither becomes a member.
    ConnectBoth(ignored, ignoredsFriend, 0, &zg::dflt);
    Snapper* groupIn = Item(0.5, 2);
    Snapper* groupOut = Item(20, 20);
    // One partner on the floor is enough: it brings in the other, which stands far away at 20, 20.
    ConnectBoth(groupIn, groupOut, 0, &zg::dflt);
    Snapper* house = Level("House", 2.7);  // another level is never a member

    HashSet* members = GetLevelMembers(level);
    auto has = [&](Snapper* obj) {
        return IsInHashSet(members, reinterpret_cast<intptr_t>(obj)) != 0;
    };
    EXPECT_TRUE(has(inside));
    EXPECT_TRUE(has(onEdge));
    EXPECT_FALSE(has(outside));
    EXPECT_FALSE(has(ignored));
    EXPECT_FALSE(has(ignoredsFriend));
    EXPECT_TRUE(has(groupIn));
    EXPECT_TRUE(has(groupOut));
    // The four are inside, onEdge, groupIn and groupOut; the level asked is not a member of
    // itself.
    EXPECT_EQ(members->count, 4);
    // The set belongs to the caller. It holds pointers to the objects, which stay in the drawing.
    DeleteHash(members);

    // Both levels cover the point: the first of the grid's set wins, whichever that is.
    Snapper* found = nullptr;
    EXPECT_EQ(FindLevelAt(inside, &found), 1);
    EXPECT_TRUE(found == level || found == house);
    EXPECT_EQ(FindLevelAt(outside, &found), 0);
    // A miss clears the result, which still held a level from the call before.
    EXPECT_EQ(found, nullptr);
    // A level asked about itself answers itself, although the other one covers the same spot.
    EXPECT_EQ(FindLevelAt(level, &found), 1);
    EXPECT_EQ(found, level);
}

TEST_F(LevelTest, LevelsAboveAndBelow)
{
    Snapper* ground = Level("House", 0);
    Snapper* first = Level("House", 2.7);
    Snapper* second = Level("House", 5.4);
    // Lies between the two lowest House levels, so a search that ignored the name would return it,
    // for instance above 0.
    Level("Shed", 1.0);
    struct Case {
        bool above;
        double elevation;
        Snapper* expected;
    };
    // The comparison is strict and the nearest level wins: below 2.7 is the ground, not the level
    // at 2.7 itself, and below 100 is the one at 5.4. The given elevation need not belong to a
    // level.
    const Case cases[] = {
        {false, 5.4, first}, {false, 2.7, ground}, {false, 0, nullptr}, {false, 100, second},
        {true, 2.7, second}, {true, 5.4, nullptr}, {true, 0, first},    {true, -1, ground},
    };
    for (const Case& c : cases) {
        Snapper* got =
            c.above ? FindLevelAbove("House", c.elevation) : FindLevelBelow("House", c.elevation);
        EXPECT_EQ(got, c.expected) << (c.above ? "above " : "below ") << c.elevation;
    }
    EXPECT_EQ(FindGroundLevel("House"), ground);
    // The only Shed level is at 1.0. The ground level is the one at elevation 0, not simply the
    // lowest.
    EXPECT_EQ(FindGroundLevel("Shed"), nullptr);
    EXPECT_EQ(FindGroundLevelOf(second), ground);
    // Made after the ground lookups, because it is a second House level at elevation 0.
    Snapper* moved = Level("House", 0, 10, 5);
    // The offset is the first level's place minus the second's: (10, 5) minus (0, 0).
    PointValue offset = LevelOffset(moved, ground);
    EXPECT_DOUBLE_EQ(offset.x, 10);
    EXPECT_DOUBLE_EQ(offset.y, 5);
}

TEST_F(LevelTest, TwinLevelsGetUniqueNames)
{
    Level("House", 0);
    // Same name and same elevation as the first level, ten units to the side: the clash that
    // forces a new name.
    Snapper* twin = Level("House", 0, 10, 0);
    MakeLevelNameUnique(twin);
    LevelRecord* r = GetLevelRecord(twin);
    EXPECT_STRNE(r->name, "House");
    EXPECT_STREQ(r->oldName, "House");
    // A copy of the text, so the comparison below does not depend on the record.
    std::string given = r->name;
    // A level that once had the name given up takes the new one.
    Snapper* third = Level("House", 2.7, 10, 0);
    MakeLevelNameUnique(third);
    // No second new name is invented. Levels are matched by name, so sharing it lets
    // FindLevelAbove and FindLevelBelow connect this level with the twin at elevation 0.
    EXPECT_STREQ(GetLevelRecord(third)->name, given.c_str());
    EXPECT_STREQ(GetLevelRecord(third)->oldName, "House");
    EXPECT_TRUE(Reports().empty());
}
