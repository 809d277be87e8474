// Export and import routing: the DWG route switch, the package hooks of the selected object or
// the active toolbox page, insertion at the centre of the view, the test save and load, and the
// preview picture slot.
#include "kernel/basic/file.h"
#include "kernel/core/io.h"
#include "kernel/rswidget/popup.h"
#include "tests/core/ui/cmds_fixture.h"

using cmds_test::gScript;

namespace {

std::vector<std::string> gRouted;
std::string gStatus;  // the status text the last update step consumed

void SetAcadVersion(const char* value)
{
    RegDeleteTreeA(HKEY_CURRENT_USER, cmds_test::kOwnKey);
    if (!value) return;
    HKEY key = nullptr;
    RegCreateKeyExA(HKEY_CURRENT_USER, cmds_test::kOwnKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                    &key, nullptr);
    RegSetValueExA(key, "ACAD_VERSION", 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                   DWORD(strlen(value) + 1));
    RegCloseKey(key);
}

}  // namespace

class ExportCmdTest : public CmdsTest {
protected:
    void SetUp() override
    {
        CmdsTest::SetUp();
        gRouted.clear();
        ExportRoutes routes {};
        routes.openDialog = [](const char* pkg, const char* popup) {
            gRouted.push_back(std::string("open ") + pkg + "/" + popup);
        };
        routes.dwgImport = [] { gRouted.push_back("dwg import"); };
        routes.dwgExport = [] { gRouted.push_back("dwg export"); };
        routes.insertAt = [](Snapper* obj, double x, double y) {
            gRouted.push_back("insert " + std::to_string(GetObjLayer(obj)));
            InsertAndShow(GetCurView(), obj, MakePoint(x, y), 0);
        };
        routes.startTool = [](const char* name) { gRouted.push_back(name); };
        routes.saveGroupBitmap = [](const char*, Snapper*) {
            gRouted.push_back("group picture");
            return int32_t {1};
        };
        routes.saveDrawingBitmap = [](const char*) {
            gRouted.push_back("drawing picture");
            return int32_t {1};
        };
        SetExportRoutes(routes);
        PutUpdateCallback([] { gStatus = GetStatusText() ? GetStatusText() : ""; });
    }
};

TEST_F(ExportCmdTest, DwgRouteFollowsTheRegistryValueExactly)
{
    struct Case {
        const char* value;
        int32_t isNew;
        const char* exportDialog;
    };
    const Case cases[] = {{nullptr, 1, "dwg export"},
                          {"NEW", 1, "dwg export"},
                          {"new", 0, "open StdCommon/SaveACad3"},
                          {"OLD", 0, "open StdCommon/SaveACad3"},
                          {"", 0, "open StdCommon/SaveACad3"}};
    for (const Case& c : cases) {
        SetAcadVersion(c.value);
        EXPECT_EQ(IsNewDwgRoute(), c.isNew) << (c.value ? c.value : "absent");
        EXPECT_EQ(HasDwgExportRoute(), c.isNew) << (c.value ? c.value : "absent");
        gRouted.clear();
        ExportToDwgCmd();
        ImportFromDwgCmd();
        ASSERT_GE(gRouted.size(), 1u);
        EXPECT_EQ(gRouted[0], c.exportDialog);
        // The exchange route imports itself; the toolkit route would insert an ACad3 object,
        // whose class is not there in this test.
        EXPECT_EQ(gRouted.size(), c.isNew ? 2u : 1u);
        if (c.isNew) {
            EXPECT_EQ(gRouted[1], "dwg import");
        }
    }
}

TEST_F(ExportCmdTest, InsertionsLandAtTheCentreOfTheView)
{
    // A class of the standard package, as the package would register it.
    SnapperClass* image = NewSnapperClass("StdCommon", "DrawingImage", nullptr, nullptr, nullptr);
    ASSERT_NE(image, nullptr);
    PanView(GetCurView(), PointValue {100, -40}, 0);
    PointValue centre = GetRectCenter(GetViewModelRect(GetCurView()));
    ImportDrawingImageCmd();
    InsertRpcObjectCmd();  // no such class: nothing
    ASSERT_EQ(gRouted.size(), 1u);
    EXPECT_EQ(gRouted[0], "insert 0");
    ASSERT_EQ(CountShown(), 1);
    Snapper* obj = GetCurView()->objects->next->link->obj;
    EXPECT_NEAR(GetObjPos(obj).x, centre.x, 1e-9);
    EXPECT_NEAR(GetObjPos(obj).y, centre.y, 1e-9);
    MultiSelectRectCmd();
    MultiSelectPlusOneCmd();
    EXPECT_EQ(gRouted.back(), "MultiSelectPlus1");
    EXPECT_EQ(gRouted[gRouted.size() - 2], "MultiSelectRect");
}

TEST_F(ExportCmdTest, PackageHooksGoToTheSelectionsPackage)
{
    static std::vector<std::string> heard;
    heard.clear();
    PkgClass* listening = NewPkgClass(kPkg, GetBasicPkgClass());
    SetPkgSlot(
        listening, kSlotViewHook25, +[](PkgObject*) {
            heard.push_back("25");
            return intptr_t {0};
        });
    SetPkgSlot(
        listening, kSlotViewHook28, +[](PkgObject*) {
            heard.push_back("28");
            return intptr_t {0};
        });
    PutPkg(kPkg, NewPkg(listening));
    PkgHook25();  // no selection, no active toolbox page: no package
    EXPECT_TRUE(heard.empty());
    SetActiveToolboxPkgSource([] { return "ModelTest"; });
    PkgHook28();
    SetActiveToolboxPkgSource([] { return "Elsewhere"; });
    SetSelectObj(Place(shelf_, 0, 0), nullptr);  // a class of package ModelTest
    PkgHook25();
    PkgHook26();
    EXPECT_EQ(heard, (std::vector<std::string> {"28", "25"}));
}

TEST_F(ExportCmdTest, TestSaveLoadAndDelete)
{
    char path[300];
    TestFilePath(path, "test");
    std::string absolute = MakeAbsolutePath(path);
    // Loading with no test file still says it loaded.
    TestLoad();
    EXPECT_EQ(gStatus, "Loaded " + absolute);
    Place(shelf_, 1, 2);
    Place(shelf_, 3, 4);
    TestSave();
    EXPECT_EQ(gStatus, "Saved " + absolute);
    EXPECT_TRUE(std::filesystem::exists(path));
    TestLoad();
    EXPECT_EQ(CountShown(), 2);
    TestDelete();
    EXPECT_EQ(gStatus, "Deleted " + absolute);
    EXPECT_FALSE(std::filesystem::exists(path));
    // A test save that fails leaves the status empty: the folder is a file now.
    std::string folder = GetUserDataDir();
    std::filesystem::path moved = dir() / "moved";
    std::filesystem::rename(folder, moved);
    std::ofstream(folder) << "x";
    TestSave();
    EXPECT_EQ(gStatus, "");
    std::filesystem::remove(folder);
    std::filesystem::rename(moved, folder);
}

TEST_F(ExportCmdTest, PreviewPictureOfGroupOrDrawing)
{
    Snapper* obj = Place(shelf_, 0, 0);
    EXPECT_EQ(DefaultPreviewImage(File("g.bmp").c_str(), obj), 1);
    EXPECT_EQ(DefaultPreviewImage(File("d.bmp").c_str(), nullptr), 1);
    EXPECT_EQ(gRouted, (std::vector<std::string> {"group picture", "drawing picture"}));
    SetExportRoutes({});
    EXPECT_EQ(DefaultPreviewImage(File("none.bmp").c_str(), nullptr), 0);
}
