// The imported-drawing object in a drawing: the icon of a fresh one, an import taking the
// drawing's size with the content's start kept where it was, the size limit refusing a drawing
// once, with one notice however often it is rebuilt, and the File menu's import by the route.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>

#include "kernel/arch/win32/sysdep/os/env.h"
#include "kernel/arch/win32/sysdep/widget/button.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/resfile.h"
#include "kernel/basic/rs.h"

#include "kernel/class/classinit.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/layer.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/exportcmd.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/view.h"
#include "kernel/custom/customsym.h"
#include "libs/dwg/toolkit.h"
#include "std/common/acad/acad3.h"
#include "std/common/acad/loader.h"
#include "std/common/acad/model.h"
#include "std/common/acad/preview.h"
#include "std/common/classes.h"
#include "std/common/classkit.h"
#include "std/common/dwg/dwgblock.h"
#include "std/common/stdcommon.h"
#include "std/common/stdsyms.h"
#include "tests/support/curdrawing_fixture.h"

namespace {

std::vector<std::string> gNotices;
void Record(const char* caption, const char*, int32_t) { gNotices.push_back(caption); }

class ACad3Object : public CurDrawingTest {
protected:
    void SetUp() override
    {
        CurDrawingTest::SetUp();
        InitClassLayer();
        // The sizes' and surfaces' types, as the program's start registers them.
        RegisterCustomSymbols();
        InitStdCommon();
        RegisterStdCommonClasses();
        klass_ = static_cast<SnapperClass*>(GetClass("StdCommon", "ACad3"));
        ASSERT_NE(klass_, nullptr);
        PutACad3Model(NewACad3Model());
        gNotices.clear();
        SetACad3NoticeSink(&Record);
    }
    void TearDown() override
    {
        SetACad3NoticeSink(nullptr);
        CurDrawingTest::TearDown();
    }
    Snapper* Object()
    {
        Snapper* obj = Place(klass_, 2, 3);
        ObjSlot<void (*)(Snapper*, PointValue)>(obj, kStdEnter)(obj, obj->p);
        return obj;
    }
    static double W(const Snapper* obj) { return GetRealPropOrZero(obj, &zcs::width); }
    static double H(const Snapper* obj) { return GetRealPropOrZero(obj, &zcs::depth); }
    // Where the start of the object's content lies in the plan.
    static PointValue ContentStart(const Snapper* obj)
    {
        return TransformObjPos(obj, GetPointPropOrZero(obj, &StdCommonProp::BoundBoxStartP));
    }
    // A drawing of one line from the origin along x, in metres.
    static void OneLine(double length, ACad3Data* data)
    {
        ACad3Model* m = GetACad3Model();
        auto* rec = new ACad3DrawingRec;
        rec->own = NewACad3Handle(m);
        rec->unit = 1;
        ASSERT_EQ(AddDrawingItem(m, rec), 1);
        auto* layer = new ACad3LayerRec;
        layer->name = "0";
        layer->own = NewACad3Handle(m);
        AddLayerItem(m, layer, 1);
        ACad3EntPtr line(new ACad3Ent);
        line->header.kind = kACad3Line;
        line->header.layer = ShareACad3Handle(layer->own);
        line->payload.reset(new ACad3Payload);
        line->payload->p[1] = {length, 0, 0};
        data->ents.push_back(std::move(line));
        data->drawingptr = ShareACad3Handle(rec->own);
        data->loaded = 1;
    }
    SnapperClass* klass_ = nullptr;
};

TEST_F(ACad3Object, AFreshOneShowsTheIconAndAnImportTakesTheDrawingsSizeWhereTheIconWas)
{
    Snapper* obj = Object();
    EXPECT_EQ(GetACad3Data(obj), nullptr);
    EXPECT_NEAR(W(obj), 0.5, 1e-12);
    EXPECT_NEAR(H(obj), 0.4, 1e-12);
    const PointValue icon = ContentStart(obj);
    ACad3Data data;
    const std::string path = std::string(ZR_SHIPPED_HOME) + "/samples/dwg/flat-plan.dxf";
    ASSERT_EQ(LoadACad3File(path.c_str(), 0, &data), 1);
    PutACad3Data(obj, &data);
    for (auto& e : data.ents) ACad3EntDelete(std::move(e));
    RebuildACad3Object(obj);
    // ezdxf's extents of the plan, in metres.
    EXPECT_NEAR(W(obj), 9.165909903, 1e-6);
    EXPECT_NEAR(H(obj), 7.9, 1e-6);
    EXPECT_NEAR(ContentStart(obj).x, icon.x, 1e-9);
    EXPECT_NEAR(ContentStart(obj).y, icon.y, 1e-9);
    EXPECT_TRUE(gNotices.empty());
}

TEST_F(ACad3Object, TheSizeLimitRefusesADrawingOnceWithOneNotice)
{
    struct Case {
        double length;
        bool refused;
    } cases[] = {{40000, false}, {40000.001, true}, {39999.999, false}};
    for (const Case& c : cases) {
        gNotices.clear();
        Snapper* obj = Object();
        ACad3Data data;
        OneLine(c.length, &data);
        PutACad3Data(obj, &data);
        for (auto& e : data.ents) ACad3EntDelete(std::move(e));
        for (int rebuild = 0; rebuild < 2; rebuild++) RebuildACad3Object(obj);
        EXPECT_EQ(gNotices.size(), c.refused ? 1u : 0u) << c.length;
        EXPECT_NEAR(W(obj), c.refused ? 0.5 : c.length, 1e-9) << c.length;
        EXPECT_EQ(GetPropOrNil(obj, &StdCommonProp::HasInvalidBBox) != 0, c.refused) << c.length;
    }
}

}  // namespace

namespace {

// The program's own registry value for the route, put back at the end.
class RouteValue {
public:
    explicit RouteValue(const char* value)
    {
        key_ = std::string("Software\\Ostravend\\") + ZrGetProgramBaseName();
        RegCreateKeyExA(HKEY_CURRENT_USER, key_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                        &handle_, nullptr);
        char old[300];
        DWORD size = sizeof old, type = 0;
        had_ = RegQueryValueExA(handle_, "ACAD_VERSION", nullptr, &type,
                                reinterpret_cast<BYTE*>(old), &size) == ERROR_SUCCESS;
        if (had_) old_.assign(old, size ? size - 1 : 0);
        RegSetValueExA(handle_, "ACAD_VERSION", 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                       DWORD(std::strlen(value) + 1));
    }
    ~RouteValue()
    {
        if (had_)
            RegSetValueExA(handle_, "ACAD_VERSION", 0, REG_SZ,
                           reinterpret_cast<const BYTE*>(old_.c_str()), DWORD(old_.size() + 1));
        else
            RegDeleteValueA(handle_, "ACAD_VERSION");
        RegCloseKey(handle_);
    }

private:
    std::string key_, old_;
    HKEY handle_ = nullptr;
    bool had_ = false;
};

// File > Import > DWG/DXF: on the toolkit route an object dropped in the middle of the view,
// selected, with the import dialog open; on the default route the placeholder there with its own
// import dialog, and File > Export > DWG/DXF opens that route's export dialog.
TEST_F(ACad3Object, TheImportCommandDropsAnObjectInTheMiddleAndOpensTheDialog)
{
    {
        RouteValue route("NEW");
        ASSERT_EQ(HasDwgImportRoute(), 1);
        EXPECT_EQ(HasDwgExportRoute(), 1);
        ExportToDwgCmd();
        ZrWidget exporter = ZrGetWidgetExact("StdCommon", "DwgExport", "Window");
        ASSERT_NE(exporter, nullptr);
        EXPECT_TRUE(ZrIsPopupVisible(exporter));
        ZrPopupHide(exporter);
        const PointValue centre = GetRectCenter(GetViewModelRect(GetCurView()));
        ImportFromDwgCmd();
        Snapper* placeholder = GetSelectObj();
        ASSERT_NE(placeholder, nullptr) << "nothing selected";
        EXPECT_EQ(IsDwgPlaceholder(placeholder), 1);
        EXPECT_NEAR(placeholder->p.x, centre.x, 1e-9);
        EXPECT_NEAR(placeholder->p.y, centre.y, 1e-9);
        ZrWidget dialog = ZrGetWidgetExact("StdCommon", "DwgImport", "Window");
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(ZrIsPopupVisible(dialog));
        ZrPopupHide(dialog);
    }
    RouteValue route("OLD");
    ASSERT_EQ(HasDwgImportRoute(), 1);
    EXPECT_EQ(HasDwgExportRoute(), 1);
    const PointValue centre = GetRectCenter(GetViewModelRect(GetCurView()));
    ImportFromDwgCmd();
    Snapper* obj = GetSelectObj();
    ASSERT_NE(obj, nullptr) << "nothing selected";
    EXPECT_EQ(IsACad3Object(obj), 1);
    EXPECT_NEAR(obj->p.x, centre.x, 1e-9);
    EXPECT_NEAR(obj->p.y, centre.y, 1e-9);
    ZrWidget window = ZrGetWidgetExact("StdCommon", "ACad3", "Window");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(ZrIsPopupVisible(window));
    ZrPopupHide(window);
}

// An import cancelled in its dialog takes its placeholder back on either route: the object is
// gone, and a drawing that had no changes before has none again (File > New asks nothing); one
// that had changes keeps them.
TEST_F(ACad3Object, ACancelledImportTakesItsPlaceholderBack)
{
    const struct {
        const char* route;
        const char* popup;
        bool changedBefore;
    } cases[] = {{"NEW", "DwgImport", false},
                 {"OLD", "ACad3", false},
                 {"NEW", "DwgImport", true},
                 {"OLD", "ACad3", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.route) + (c.changedBefore ? " changed" : " unchanged"));
        RouteValue route(c.route);
        SetDrawingModified(0);
        if (c.changedBefore) SetDrawingModified(1);
        ImportFromDwgCmd();
        Snapper* placed = GetSelectObj();
        ASSERT_NE(placed, nullptr);
        EXPECT_GT(GetChangeCount(), 0);
        ZrWidget cancel = ZrGetWidgetExact("StdCommon", c.popup, "CancelButton");
        ASSERT_NE(cancel, nullptr);
        // What its click runs.
        ZrButtonCB press = ZrGetButtonCallback(cancel);
        ASSERT_NE(press, nullptr);
        press(cancel);
        EXPECT_TRUE(!IsFullyAlive(placed) || IsInDeadpool(placed)) << "the placeholder stayed";
        EXPECT_EQ(GetChangeCount() > 0, c.changedBefore);
        if (ZrWidget window = ZrGetWidgetExact("StdCommon", c.popup, "Window"))
            if (ZrIsPopupVisible(window)) ZrPopupHide(window);
        FlushDeadpool();
    }
    SetDrawingModified(0);
}

// The open dialog's preview names the release of the file chosen: files the codec writes, a DWG
// of a release it only names, and files that are no drawing.
TEST_F(ACad3Object, TheOpenDialogNamesTheReleaseOfTheChosenFile)
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("acad-preview-" + std::to_string(GetCurrentProcessId()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    auto written = [&](const char* name, dwg::FileKind kind, dwg::Version version) {
        const std::string path = (dir / name).string();
        dwg::Drawing* d = dwg::CreateDrawing(version);
        EXPECT_TRUE(dwg::SaveDrawing(d, path.c_str(), kind, version)) << name;
        dwg::CloseDrawing(d);
        return path;
    };
    auto bytes = [&](const char* name, const std::string& content) {
        const std::string path = (dir / name).string();
        std::ofstream(path, std::ios::binary) << content;
        return path;
    };
    const struct {
        std::string path;
        const char* text;
    } cases[] = {
        {written("plan.dwg", dwg::FileKind::Dwg, dwg::Version::AC1015), "AutoCAD 2000 (AC1015)"},
        {written("plan14.dwg", dwg::FileKind::Dwg, dwg::Version::AC1014), "Release 14 (AC1014)"},
        {written("plan12.dxf", dwg::FileKind::Dxf, dwg::Version::AC1009), "Release 11/12 (AC1009)"},
        {bytes("later.dwg", std::string("AC1024") + std::string(64, '\0')),
         "AutoCAD 2010 (AC1024)"},
        {bytes("note.txt", "not a drawing"), ""},
        {(dir / "missing.dwg").string(), ""},
    };
    // The releases' names are the package's texts as installed, and only those: loading writes a
    // compiled copy beside the file, so the file is read from the test's folder.
    FreeRsTables();
    InitRs();
    std::filesystem::copy_file(ZR_SHIPPED_HOME "/std/res/common/acad.res", dir / "acad.res");
    ASSERT_EQ(LoadResFile((dir / "acad.res").string().c_str(), 0), 1);
    for (const auto& c : cases) EXPECT_EQ(ACad3VersionText(c.path.c_str()), c.text) << c.path;
    FreeRsTables();
    std::filesystem::remove_all(dir);
}

}  // namespace

namespace {

TEST_F(ACad3Object, APressOnTheFrameBandPicksTheObjectAndOneInsideTheDrawingDoesNot)
{
    Snapper* obj = Object();
    ACad3Data data;
    OneLine(4, &data);
    PutACad3Data(obj, &data);
    for (auto& e : data.ents) ACad3EntDelete(std::move(e));
    RebuildACad3Object(obj);
    const PointValue s = ContentStart(obj);
    const double m = ACad3FrameMargin(W(obj), H(obj));
    for (const auto& [dx, dy, picked] :
         {std::tuple {-m / 2, 0.0, true}, std::tuple {W(obj) + m / 2, 0.0, true},
          std::tuple {2.0, -m / 2, true}, std::tuple {2.0, 3 * m, false},
          std::tuple {-3 * m, 0.0, false}}) {
        Snapper* hit = nullptr;
        Snap* snap = nullptr;
        PickObjOrSnap(GetCurView(), MakePoint(s.x + dx, s.y + dy), &hit, &snap);
        EXPECT_EQ(hit == obj, picked) << dx << " " << dy;
    }
}

}  // namespace
