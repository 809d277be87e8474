// Surface files and default colours: the user and shared .srf paths with and without a shared
// default name, the user file read before the shared one, groups of objects that look alike or
// not, applying default colours with its undo, and the RGB colour database rgb.db.
#include <gtest/gtest.h>

#include <windows.h>

#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/basic/seq.h"
#include "kernel/core/connect.h"
#include "kernel/core/undo/undo.h"
#include "kernel/dbms/dbms.h"
#include "tests/custom/surface/surface_fixture.h"

namespace surface_test {
namespace {

std::vector<std::string> gNotices;

// Closes the message box about to open and keeps its text.
void CloseNotice()
{
    SetTimer(nullptr, 0, 20, [](HWND, UINT, UINT_PTR id, DWORD) CALLBACK {
        EnumThreadWindows(
            GetCurrentThreadId(),
            [](HWND h, LPARAM) CALLBACK -> BOOL {
                char cls[16] = {};
                GetClassNameA(h, cls, sizeof cls);
                if (std::strcmp(cls, "#32770") != 0) return TRUE;
                char text[400] = {};
                GetDlgItemTextA(h, 0xFFFF, text, sizeof text);
                gNotices.push_back(text);
                PostMessageA(h, WM_COMMAND, IDOK, 0);
                return FALSE;
            },
            0);
        KillTimer(nullptr, id);
    });
}

void SharedName(const PropertyHolder*, char* buffer, int32_t size)
{
    std::snprintf(buffer, static_cast<size_t>(size), "%s", "SuperdrawDefaultColor");
}

class SurfaceFilesTest : public SurfaceTest {
protected:
    void SetUp() override
    {
        SurfaceTest::SetUp();
        gNotices.clear();
        ZrSetNoticeShownHook(CloseNotice);
        for (const char* key :
             {"Continue", "AppliedDefaultColorsLabel", "AppliedDefaultColorsNeedRestartLabel",
              "UnableToApplyDefaultColorsLabel", "RGBColorKeyTakenLabel"})
            PutRs((std::string("ZR") + key).c_str(), "default", strdup(key));
        PutRs("ModelTestBowlLabel", "default", strdup("Fruit bowl"));
    }
    void TearDown() override
    {
        ZrSetNoticeShownHook(nullptr);
        SurfaceTest::TearDown();
    }
    static std::string UserFile(const char* name)
    {
        return std::string(GetUserDataDir()) + "/surfaces/" + name;
    }
    static void Select(Snapper* obj) { SetWindowSelectObj(GetCurWindow(), obj, nullptr); }
    static void SetState(Snapper* obj, const char* surface, const char* state)
    {
        SetSurfaceState(GetSurface(GetOwnSurfaces(obj), surface), NewSurfaceMaterialName(state));
    }
};

TEST_F(SurfaceFilesTest, UserAndSharedFilePaths)
{
    char user[kPathBufSize], shared[kPathBufSize], found[kPathBufSize];
    GetUserSurfaceFile(klass_, user, sizeof user);
    GetSharedSurfaceFile(klass_, shared, sizeof shared);
    EXPECT_STREQ(user, (std::string(GetUserDataDir()) + "/surfaces/ModelTest_Bowl.srf").c_str());
    EXPECT_STREQ(shared,
                 (std::string(GetCommonDataDir()) + "/surfaces/ModelTest_Bowl.srf").c_str());
    // An object names its class's files.
    Snapper* obj = Place(klass_, 0, 0);
    GetUserSurfaceFile(obj, found, sizeof found);
    EXPECT_STREQ(found, user);
    // A shared default name: the user file under that name, the shared one still the class's.
    PutProp(klass_, &zp::DefaultColorClassName, reinterpret_cast<intptr_t>(&SharedName));
    GetUserSurfaceFile(klass_, user, sizeof user);
    GetSharedSurfaceFile(klass_, shared, sizeof shared);
    EXPECT_STREQ(user,
                 (std::string(GetUserDataDir()) + "/surfaces/SuperdrawDefaultColor.srf").c_str());
    EXPECT_STREQ(shared,
                 (std::string(GetCommonDataDir()) + "/surfaces/ModelTest_Bowl.srf").c_str());
    FindSurfaceFile(klass_, found, sizeof found);
    EXPECT_STREQ(found, shared);
    WriteBytes(user, "x");
    FindSurfaceFile(klass_, found, sizeof found);
    EXPECT_STREQ(found, user);
}

// The user file before the shared one; a file with a count of 0 changes nothing.
TEST_F(SurfaceFilesTest, ClassesReadTheirFiles)
{
    auto tableWith = [](const char* state) {
        SurfaceTable* t = NewSurfaceTable();
        PutStdSurface(t, NewSurface("BowlColor", "SrfBowl", kSurfaceState, 1, nullptr,
                                    NewSurfaceMaterialName(state), nullptr, nullptr));
        PutStdSurface(t, NewSurface("Extra", "", kSurfaceState, 1, nullptr,
                                    NewSurfaceMaterialName(state), nullptr, nullptr));
        return t;
    };
    char shared[kPathBufSize];
    GetSharedSurfaceFile(klass_, shared, sizeof shared);
    SurfaceTable* t = tableWith("Beech");
    WriteBytes(shared, SavedBytes(t));
    DeleteSurfaceTable(t);
    LoadClassSurfaces(klass_);
    EXPECT_STREQ(GetSurface(ClassTable(), "BowlColor")->state->name, "Beech");
    EXPECT_EQ(GetSurface(ClassTable(), "Extra"), nullptr);
    EXPECT_NE(GetSurface(ClassTable(), "Rim"), nullptr);

    t = tableWith("Oak");
    ASSERT_EQ(WriteSurfaceFile(klass_, t), 1);
    DeleteSurfaceTable(t);
    EXPECT_TRUE(std::filesystem::exists(UserFile("ModelTest_Bowl.srf")));
    LoadClassSurfaces(klass_);
    EXPECT_STREQ(GetSurface(ClassTable(), "BowlColor")->state->name, "Oak");

    WriteBytes(UserFile("ModelTest_Bowl.srf"), Int(101) + Int(0));
    LoadClassSurfaces(klass_);
    EXPECT_STREQ(GetSurface(ClassTable(), "BowlColor")->state->name, "Oak");
}

// A file cut anywhere (inside a name, a texture's name, a colour) is not taken in part: the class
// keeps its own look; the whole file is read.
TEST_F(SurfaceFilesTest, ACutFileIsNotTakenInPart)
{
    SurfaceTable* t = NewSurfaceTable();
    PutStdSurface(t, NewSurface("BowlColor", "SrfBowl", kSurfaceState, 1, nullptr,
                                NewSurfaceMaterialName("Beech"), nullptr, nullptr));
    PutStdSurface(t, NewSurface("Rim", "SrfRim", kSurfaceTexture, 1, nullptr,
                                NewSurfaceMaterialName("WrappedBeech"),
                                NewSurfaceMaterialName("beech_grain.bmp"),
                                NewTextureSpace("local auto axis", 0)));
    const std::string whole = SavedBytes(t);
    DeleteSurfaceTable(t);
    ASSERT_NE(whole.rfind("beech_grain.bmp"), std::string::npos);
    ASSERT_NE(whole.rfind("local auto axis"), std::string::npos);
    auto rimTexture = [&] {
        const SurfaceRecord* rim = GetSurface(ClassTable(), "Rim");
        return std::string(rim && rim->texture ? rim->texture->name : "");
    };
    const std::string ownTexture = rimTexture();
    // Every length short of the whole: no cut, wherever it falls, reads as a table.
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        WriteBytes(UserFile("ModelTest_Bowl.srf"), whole.substr(0, cut));
        LoadClassSurfaces(klass_);
        EXPECT_STREQ(GetSurface(ClassTable(), "BowlColor")->state->name, "AntiqueWhite") << cut;
        EXPECT_EQ(rimTexture(), ownTexture) << cut;
    }
    WriteBytes(UserFile("ModelTest_Bowl.srf"), whole);
    LoadClassSurfaces(klass_);
    EXPECT_STREQ(GetSurface(ClassTable(), "BowlColor")->state->name, "Beech");
}

// The new file takes the old one's place in one move: when the move fails (another program
// holds the new file so that it cannot be moved) the previous file stays whole.
TEST_F(SurfaceFilesTest, AFailedMoveKeepsThePreviousFile)
{
    SurfaceTable* t = NewSurfaceTable();
    PutStdSurface(t, NewSurface("BowlColor", "SrfBowl", kSurfaceState, 1, nullptr,
                                NewSurfaceMaterialName("Oak"), nullptr, nullptr));
    ASSERT_EQ(WriteSurfaceFile(klass_, t), 1);
    const std::string path = UserFile("ModelTest_Bowl.srf");
    const std::string before = ReadBytes(path);
    ASSERT_FALSE(before.empty());
    HANDLE held =
        CreateFileA((path + ".new").c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_EQ(WriteSurfaceFile(klass_, t), 0);
    CloseHandle(held);
    EXPECT_EQ(ReadBytes(path), before);
    DeleteSurfaceTable(t);
    std::filesystem::remove(path + ".new");
}

TEST_F(SurfaceFilesTest, GroupsByClassAndLook)
{
    SnapperClass* plate = MakeClass("Plate");
    PutStdSurface(MakeClassSurfaces(plate),
                  NewSurface("BowlColor", "", kSurfaceState, 1, nullptr,
                             NewSurfaceMaterialName("AntiqueWhite"), nullptr, nullptr));
    Snapper* a = Place(klass_, 0, 0);
    Snapper* b = Place(klass_, 2, 0);
    Snapper* c = Place(plate, 4, 0);
    Snapper* d = Place(klass_, 6, 0);
    SetState(b, "Rim", "Beech");  // an own table that still looks like the class's...
    GetSurface(GetOwnSurfaces(b), "Rim")->type = kSurfaceRgb;
    SetState(d, "BowlColor", "Beech");
    DefaultColorGroups groups;
    for (Snapper* o : {a, b, c}) GatherDefaultColorGroup(&groups, o);
    ASSERT_EQ(groups.groups.size(), 2u);
    EXPECT_EQ(groups.groups[0].first, "ModelTestBowl");
    EXPECT_EQ(groups.groups[0].second.members.size(), 2u);
    EXPECT_EQ(groups.groups[0].second.consistent, 1);
    EXPECT_EQ(groups.groups[1].first, "ModelTestPlate");
    GatherDefaultColorGroup(&groups, d);
    EXPECT_EQ(groups.groups[0].second.members.size(), 3u);
    EXPECT_EQ(groups.groups[0].second.consistent, 0);
    // Only the first table's surfaces count.
    SurfaceTable* small = NewSurfaceTable();
    EXPECT_EQ(SameSurfaces(small, ClassTable()), 1);
    EXPECT_EQ(SameSurfaces(ClassTable(), small), 0);
    DeleteSurfaceTable(small);
}

// One object's look becomes its class's default: the class takes it at once, the file is
// written, the other objects of the class lose their own looks, and Ctrl+Z gives them back.
TEST_F(SurfaceFilesTest, ApplyingDefaultColours)
{
    Snapper* a = Place(klass_, 0, 0);
    Snapper* other = Place(klass_, 3, 0);
    SetState(a, "BowlColor", "Beech");
    SetState(other, "BowlColor", "Oak");
    ApplyDefaultColors(a);
    EXPECT_STREQ(GetSurface(ClassTable(), "BowlColor")->state->name, "Beech");
    EXPECT_EQ(OwnTable(a), nullptr);
    EXPECT_EQ(OwnTable(other), nullptr);
    EXPECT_STREQ(GetSurface(GetHolderSurfaces(other), "BowlColor")->state->name, "Beech");
    EXPECT_EQ(gNotices, std::vector<std::string> {"AppliedDefaultColorsLabel"});
    ASSERT_TRUE(std::filesystem::exists(UserFile("ModelTest_Bowl.srf")));
    SurfaceTable* written = LoadBytes(ReadBytes(UserFile("ModelTest_Bowl.srf")), nullptr);
    // Kept for the independent reader of the form (read_surfaces.py).
    std::filesystem::create_directories(std::filesystem::path(ZR_CUSTOM_ARTIFACTS) / "surfaces");
    std::filesystem::copy_file(UserFile("ModelTest_Bowl.srf"),
                               std::filesystem::path(ZR_CUSTOM_ARTIFACTS) /
                                   "surfaces/ModelTest_Bowl.srf",
                               std::filesystem::copy_options::overwrite_existing);
    EXPECT_STREQ(GetSurface(written, "BowlColor")->state->name, "Beech");
    DeleteSurfaceTable(written);
    FlushUpdates();
    Undo();
    Snapper* back = nullptr;
    for (ViewEntry* e = GetViewObjects(GetCurWindow()); e; e = e->next)
        if (e->link && e->link->obj && IsFullyAlive(e->link->obj) && e->link->obj->p.x > 2)
            back = e->link->obj;
    ASSERT_NE(back, nullptr);
    ASSERT_NE(OwnTable(back), nullptr);
    EXPECT_STREQ(GetSurface(OwnTable(back), "BowlColor")->state->name, "Oak");
}

// Two connected objects of the class that look different: no file, the class named in the
// notice, the class's default unchanged.
TEST_F(SurfaceFilesTest, ObjectsThatDifferWriteNoDefault)
{
    Snapper* a = Place(klass_, 0, 0);
    Snapper* b = Place(klass_, 1, 0);
    ConnectBoth(a, b, 0, &zg::dflt);
    SetState(a, "BowlColor", "Beech");
    ApplyDefaultColors(a);
    EXPECT_FALSE(std::filesystem::exists(UserFile("ModelTest_Bowl.srf")));
    EXPECT_STREQ(GetSurface(ClassTable(), "BowlColor")->state->name, "AntiqueWhite");
    ASSERT_EQ(gNotices.size(), 2u);
    EXPECT_EQ(gNotices[0], "UnableToApplyDefaultColorsLabel\n- Fruit bowl");
    EXPECT_NE(OwnTable(a), nullptr);
    // A class kept out of default colours takes no part.
    PutProp(klass_, &zp::CantSetDefaultColor, 1);
    EXPECT_EQ(CanSetDefaultColor(a), 0);
}

TEST_F(SurfaceFilesTest, TheRgbColourDatabase)
{
    char path[kPathBufSize];
    GetRgbDatabasePath(path, sizeof path);
    LoadRgbDatabase();
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(CountSeq(GetRgbCategories()), 0);
    EXPECT_EQ(CountRgbCategoryRows("Wood"), 1);
    ASSERT_EQ(PutRgbColor("Wood", "Oak", 120, 80, 40), 1);
    EXPECT_TRUE(std::filesystem::exists(path));
    PutRgbColor("Wood", "Ash", 200, 190, 160);
    PutRgbColor("Metal", "Brass", 181, 166, 66);
    PutRgbColor("Wood", "Teak", 150, 100, 50);
    EXPECT_EQ(CountSeq(GetRgbCategories()), 2);
    EXPECT_STREQ(GetStrSeq(GetRgbCategories(), 0), "Wood");
    EXPECT_EQ(CountRgbCategoryRows("Wood"), 4);
    EXPECT_EQ(FindRgbColorRow("Wood", "Teak"), 3);
    EXPECT_EQ(FindRgbColorRow("Wood", "Pine"), 0);
    char name[300] = "unchanged";
    int32_t r = -1, g = -1, b = -1;
    GetRgbColorAt("Wood", 4, name, sizeof name, &r, &g, &b);
    EXPECT_STREQ(name, "unchanged");
    EXPECT_EQ(r, -1);
    GetRgbColorAt("Wood", 2, name, sizeof name, &r, &g, &b);
    EXPECT_STREQ(name, "Ash");
    EXPECT_EQ(g, 190);
    // The same entry again changes its components only.
    PutRgbColor("Wood", "Ash", 1, 2, 3);
    EXPECT_EQ(CountRgbCategoryRows("Wood"), 4);
    GetRgbColorAt("Wood", 2, name, sizeof name, &r, &g, &b);
    EXPECT_EQ(r, 1);
    // "Wood_Dark_Oak" would be the key of Wood/Dark_Oak and of Wood_Dark/Oak: the second is
    // refused.
    ASSERT_EQ(PutRgbColor("Wood", "Dark_Oak", 9, 9, 9), 1);
    EXPECT_EQ(PutRgbColor("Wood_Dark", "Oak", 9, 9, 9), 0);
    EXPECT_EQ(gNotices, std::vector<std::string> {"RGBColorKeyTakenLabel"});
    EXPECT_EQ(FindRgbColorRow("Wood_Dark", "Oak"), 0);
    DeleteRgbColor("Wood", "Dark_Oak");
    FreeRgbDatabase();

    // The table database's own reader reads the file back.
    DBMSDatabase* db = DBMSOpenDb(path);
    ASSERT_NE(db, nullptr);
    DBMSTable* table = DBMSFindTable(db, "rgb-values");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->tuples.size(), 4u);
    DBMSTuple* oak = DBMSFindTupleByKey(table, "Wood_Oak");
    ASSERT_NE(oak, nullptr);
    int32_t red = 0;
    EXPECT_TRUE(DBMSGetInt(table, oak, "r", &red));
    EXPECT_EQ(red, 120);
    EXPECT_FALSE(DBMSIsVisible(table->schema[0]));
    DBMSDeleteDb(db);

    LoadRgbDatabase();
    EXPECT_EQ(CountRgbCategoryRows("Wood"), 4);
    DeleteRgbColor("Metal", "Brass");
    EXPECT_EQ(CountSeq(GetRgbCategories()), 1);
    DeleteRgbColor("Wood", "Nothing");
    EXPECT_EQ(CountRgbCategoryRows("Wood"), 4);
    FreeRgbDatabase();
    EXPECT_EQ(CountRgbCategoryRows("Wood"), 1);
    EXPECT_EQ(PutRgbColor("Wood", "Elm", 1, 1, 1), 0);
}

}  // namespace
}  // namespace surface_test
