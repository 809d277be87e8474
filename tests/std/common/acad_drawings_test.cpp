// The layer dialog's Advanced tab on two imported drawings of the same plan: choosing the other
// drawing with changes not yet applied asks first, "Cancel" keeps the drawing and what was
// changed, "Continue" shows the other one's settings, and without changes nothing is asked; in
// developer mode (and only there) one button removes every imported drawing and empties the
// model, and one undo brings both back. Every dialog of the imported drawings is built again,
// shown, by a reload.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/widget/checkbox.h"
#include "kernel/arch/win32/sysdep/widget/combobox.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/setting.h"
#include "kernel/arch/win32/sysdep/widget/sheet.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/notice.h"
#include "kernel/basic/rs.h"
#include "kernel/class/classinit.h"
#include "kernel/common/pref.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/reload.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/undo/undo.h"
#include "kernel/core/view.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/surface/surface.h"
#include "kernel/rswidget/popup.h"
#include "kernel/ui/popup/surface.h"
#include "std/common/acad/acad3.h"
#include "std/common/acad/color3dlg.h"
#include "std/common/acad/colour.h"
#include "std/common/acad/drawing3.h"
#include "std/common/acad/loader.h"
#include "std/common/acad/mergelayer.h"
#include "std/common/acad/model.h"
#include "std/common/acad/surfaces.h"
#include "std/common/acad/undo.h"
#include "std/common/classes.h"
#include "std/common/dwg/exportdlg.h"
#include "std/common/dwg/import.h"
#include "std/common/dwg/viewer.h"
#include "std/common/stdcommon.h"
#include "std/common/stdui.h"
#include "tests/support/dialog_fixture.h"

namespace {

ZrWidget D3(const char* name) { return ZrGetWidgetExact("StdCommon", "Drawing3", name); }

std::vector<std::string> gDrawingAsked;
std::string gDrawingAnswer;

const char* AskDrawing(const char*, const char*, const char* text, int32_t, int32_t, const char*,
                       const char*, const char*)
{
    gDrawingAsked.push_back(text ? text : "");
    return gDrawingAnswer.c_str();
}

class ACad3Drawings : public ShippedDialogTest {
protected:
    void SetUp() override
    {
        ShippedDialogTest::SetUp();
        InitClassLayer();
        // The sizes' and surfaces' types, as the program's start registers them.
        RegisterCustomSymbols();
        InitStdCommon();
        RegisterStdCommonClasses();
        PutRSPkg("", nullptr);
        PutRSPkg("ZR", "");
        LoadPkg("StdCommon");
        EndsDialog("StdCommon", "Drawing3");
        EndsDialog("StdCommon", "ACad3Extrusion");
        InitACad3Undo();
        developer_ = IsDeveloperMode();
        PutACad3Model(NewACad3Model());
        SnapperClass* klass = static_cast<SnapperClass*>(GetClass("StdCommon", "ACad3"));
        ASSERT_NE(klass, nullptr);
        // The architect's plan imported twice, side by side: two drawings of one path.
        const std::string path = std::string(ZR_SHIPPED_HOME) + "/samples/dwg/flat-plan.dxf";
        for (double x : {2.0, 14.0}) {
            Snapper* obj = Place(klass, x, 3);
            ACad3Data data;
            ASSERT_EQ(LoadACad3File(path.c_str(), 0, &data), 1);
            PutACad3Data(obj, &data);
            for (auto& e : data.ents) ACad3EntDelete(std::move(e));
            RebuildACad3Object(obj);
        }
        ASSERT_EQ(Drawings().size(), 2u);
        // The first (by path, then order) hidden, the second shown: the tab tells them apart.
        Drawings()[0]->show = 0;
        Drawings()[1]->show = 1;
        NoticeFunctions notices {};
        notices.caption = &AskDrawing;
        SetNoticeFunctions(notices);
        gDrawingAsked.clear();
        gDrawingAnswer = "Continue";
    }
    void TearDown() override
    {
        SetNoticeFunctions(NoticeFunctions {});
        SetDeveloperMode(developer_, 0);
        FlushDeadpool();
        // The steps hold this drawing's objects.
        ClearUndoHistory();
        ForgetRedo();
        ClearPopupRegistry();
        // The imported drawings go while their package is still loaded.
        DeleteCurDrawing();
        ShippedDialogTest::TearDown();
    }
    static std::vector<ACad3DrawingRec*> Drawings() { return SortedACad3Drawings(GetACad3Model()); }
    static int32_t Count(int32_t type)
    {
        return static_cast<int32_t>(ACad3Items(GetACad3Model(), type).size());
    }
    static int32_t LiveObjects()
    {
        int32_t n = 0;
        for (ViewEntry* e = GetCurView()->objects->next; e; e = e->next)
            n += e->link && IsACad3Object(e->link->obj) && !IsInDeadpool(e->link->obj) ? 1 : 0;
        return n;
    }
    static void Choose(int row)
    {
        ZrWidget sheet = D3("DrawingSheet");
        const RectValue rect = GetSheetCellRect(sheet, ZrGetSheetInfo(sheet), 0, row);
        ClickSheetCell(sheet, 0, row, rect);
    }
    // The dialog as built in the run mode given; the run's own mode back afterwards.
    void Open(int32_t developer)
    {
        SetDeveloperMode(developer, 0);
        ShowDrawing3Dialog();
        SetDeveloperMode(developer_, 0);
    }
    int32_t developer_ = 0;
    static bool Shown() { return ZrGetNonXCheckBoxWidget(D3("ShowDrawingCB"), "Show") != 0; }
    // A click on the check box as the user makes it: the change callback hears it.
    static void Toggle(const char* box, const char* item)
    {
        ZrSetNonXCheckBoxWidget2(D3(box), item, !ZrGetNonXCheckBoxWidget(D3(box), item), 1);
    }
};

TEST_F(ACad3Drawings, ChoosingAnotherDrawingWithChangesNotAppliedAsksFirst)
{
    Open(0);
    ASSERT_NE(D3("DrawingSheet"), nullptr);
    EXPECT_EQ(D3("RemoveAllACad"), nullptr) << "removing every drawing is for developers";
    Choose(1);
    EXPECT_FALSE(Shown());
    // Without a change the other drawing comes without a question.
    Choose(2);
    EXPECT_TRUE(gDrawingAsked.empty());
    EXPECT_TRUE(Shown());
    Choose(1);
    ASSERT_FALSE(Shown());

    struct Case {
        const char* answer;
        bool switched;
    };
    for (const Case& c : {Case {"Cancel", false}, Case {"Continue", true}}) {
        SCOPED_TRACE(c.answer);
        Toggle("Show3DCB", "Show3D");
        const bool in3D = ZrGetNonXCheckBoxWidget(D3("Show3DCB"), "Show3D") != 0;
        gDrawingAsked.clear();
        gDrawingAnswer = c.answer;
        Choose(2);
        ASSERT_EQ(gDrawingAsked.size(), 1u);
        EXPECT_EQ(gDrawingAsked[0], GetRs("StdCommon", "ACadChangesToDrawingInfo"));
        EXPECT_EQ(Shown(), c.switched);
        if (!c.switched) {
            EXPECT_EQ(ZrGetNonXCheckBoxWidget(D3("Show3DCB"), "Show3D") != 0, in3D)
                << "Cancel keeps the change";
        } else {
            EXPECT_EQ(ZrGetNonXCheckBoxWidget(D3("Show3DCB"), "Show3D") != 0,
                      Drawings()[1]->show3D != 0);
        }
    }
    // The changes left behind were not written.
    EXPECT_EQ(Drawings()[0]->show, 0);
    EXPECT_EQ(Drawings()[0]->show3D, Drawings()[1]->show3D);
}

TEST_F(ACad3Drawings, TheDevelopersRemovalOfEveryDrawingIsOneUndoStep)
{
    const int32_t layers = Count(kACad3LayerItem);
    ASSERT_GT(layers, 1);
    ASSERT_EQ(LiveObjects(), 2);
    Open(1);
    ASSERT_NE(D3("RemoveAllACad"), nullptr);
    const size_t rows = GetDrawing3Rows()->rows.size();
    ASSERT_GT(rows, 0u);
    PressButton(D3("RemoveAllACad"));
    EXPECT_EQ(LiveObjects(), 0);
    EXPECT_EQ(Count(kACad3DrawingItem), 0);
    EXPECT_EQ(Count(kACad3LayerItem), 0);
    EXPECT_EQ(GetDrawing3Rows()->rows.size(), 0u) << "the layer list is emptied with the model";
    EXPECT_TRUE(gDrawingAsked.empty());
    FlushDeadpool();
    Undo();
    FlushDeadpool();
    EXPECT_EQ(LiveObjects(), 2);
    EXPECT_EQ(Count(kACad3DrawingItem), 2);
    EXPECT_EQ(Count(kACad3LayerItem), layers);
    EXPECT_EQ(GetDrawing3Rows()->rows.size(), rows);
}

// The Surfaces button, offered while layers are chosen, opens the surface window on the layers'
// holder showing the first chosen layer's surface; a colour chosen for a layer and applied is
// its surface's colour too, in the same undo step.
TEST_F(ACad3Drawings, TheSurfacesButtonOpensTheChosenLayersSurfaces)
{
    RegisterSurfaceDialogs();
    EndsDialog("ZR", "Surface");
    Open(0);
    ZrWidget button = D3("SurfacesButton");
    ASSERT_NE(button, nullptr);
    char label[64] = "";
    GetWindowTextA(reinterpret_cast<HWND>(button), label, sizeof label);
    EXPECT_STREQ(label, GetRs("StdCommon", "ColorSelectTitleBTNLabel"));
    EXPECT_FALSE(IsWindowEnabled(reinterpret_cast<HWND>(button))) << "no layer chosen";
    ZrWidget sheet = D3("LayerSheet");
    const int row = 2;
    ClickSheetCell(sheet, 0, row, GetSheetCellRect(sheet, ZrGetSheetInfo(sheet), 0, row));
    const ACad3LayerRow& r = GetDrawing3Rows()->rows[size_t(row - 1)];
    ASSERT_TRUE(r.selected);
    const std::string name = r.name;
    ASSERT_TRUE(IsWindowEnabled(reinterpret_cast<HWND>(button)));
    PressButton(button);
    Snapper* holder = GetACad3Surfaces();
    ASSERT_NE(holder, nullptr);
    ZrWidget window = ZrGetWidgetExact("ZR", "Surface", "Window");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(ZrIsPopupVisible(window));
    EXPECT_EQ(GetSelectObj(), holder);
    SurfaceTable* edited = GetEditedSurfaceTable();
    ASSERT_NE(edited, nullptr);
    for (void* l : ACad3Items(GetACad3Model(), kACad3LayerItem))
        EXPECT_NE(GetSurface(edited, static_cast<ACad3LayerRec*>(l)->name.c_str()), nullptr);
    EXPECT_EQ(name, ZrGetDropDownListBoxSelection2(
                        ZrGetWidgetExact("ZR", "Surface", "SurfaceChoiceDropDown")));
    HideSurfaceDialogs();

    // A colour chosen in the layer dialog: the surface follows, and one undo takes both back.
    ReplaceSurfaceInTable(GetOwnSurfaces(holder), name.c_str(),
                          NewSurface(name.c_str(), name.c_str(), kSurfaceRgb, 0,
                                     NewSurfaceColor(0, nullptr, nullptr, nullptr), nullptr,
                                     nullptr, NewTextureSpace("local auto axis", 0)));
    const int32_t before = GetDrawing3Rows()->rows[size_t(row - 1)].colour;
    const int32_t colour = before == 30 ? 40 : 30;
    GetDrawing3Rows()->rows[size_t(row - 1)].colour = colour;
    Toggle("Show3DCB", "Show3D");  // a change the dialog hears: Apply is offered
    PressButton(D3("ApplyButton"));
    auto* layer = static_cast<ACad3LayerRec*>(GetItemByName(GetACad3Model(), name.c_str(), 2));
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->color, colour);
    EXPECT_EQ(GetACad3LayerSurfaceRgb(name.c_str(), 0), GetACad3LayerColor(layer));
    EXPECT_NE(GetACad3LayerSurfaceRgb(name.c_str(), 0), 0u);
    Undo();
    FlushDeadpool();
    layer = static_cast<ACad3LayerRec*>(GetItemByName(GetACad3Model(), name.c_str(), 2));
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->color, before);
    EXPECT_EQ(GetACad3LayerSurfaceRgb(name.c_str(), 1), 0u) << "the surface back as it was";
}

// A reload destroys the dialogs with the main window; each dialog of the imported drawings then
// builds itself again, shown, where it stood (the import dialogs too, which size themselves to
// their rows as they show).
// The two routes' export dialogs keep their own file and version: what one stored never empties
// the other's version list or gives it the other's file, also a version stored by an older build
// under the default route's name ("AC1015", an item of the toolkit route's list). The default
// route's export writes in the unit the import chose, and shows it.
TEST_F(ACad3Drawings, EachExportDialogKeepsItsOwnFileAndVersion)
{
    const char* const keys[] = {"ACadExportFile", "ACadExportVersion", "ACadSaveFile",
                                "ACadVersion", "ACadModelSpaceUnit"};
    for (const char* key : keys) RemovePref("Std", key);
    PutPrefSTR("Std", "ACadExportFile", "C:\\plans\\default.dxf");
    PutPrefSTR("Std", "ACadExportVersion", "AC1015");
    PutPrefSTR("Std", "ACadSaveFile", "C:\\plans\\toolkit.dwg");
    PutPrefSTR("Std", "ACadVersion", "AC1009");
    // The unit the import chose (metres): the default route's export shares it and shows it.
    PutPrefSTR("Std", "ACadModelSpaceUnit", "1");
    auto toolkit = [](const char* name) {
        return ZrGetWidgetExact("StdCommon", "SaveACad3", name);
    };
    auto own = [](const char* name) { return ZrGetWidgetExact("StdCommon", "DwgExport", name); };
    auto version = [&] {
        const char* v = ZrGetDropDownListBoxSelection2(own("VersionDropDown"));
        return std::string(v ? v : "(none)");
    };
    ASSERT_EQ(OpenStdCommonDialog("SaveACad3"), 1);
    ASSERT_NE(toolkit("Window"), nullptr);
    EXPECT_STREQ(ZrTextFieldInput(toolkit("PathTF")), "C:\\plans\\toolkit.dwg");
    EXPECT_TRUE(ZrIsSelectedSettingStr(toolkit("VersionSetting"), "AC1009"));
    ZrPopupHide(toolkit("Window"));
    ShowDwgExportDialog();
    ASSERT_NE(own("Window"), nullptr);
    EXPECT_STREQ(ZrTextFieldInput(own("PathTF")), "C:\\plans\\default.dxf");
    EXPECT_EQ(version(), "AC15");
    EXPECT_TRUE(ZrIsSelectedSettingStr(own("UnitSetting2"), "1")) << "the unit it writes in";
    ZrPopupHide(own("Window"));
    // A version of its own list is shown as stored; one that is not keeps the last.
    for (const auto& [stored, shown] : {std::pair {"AC12", "AC12"}, {"AC1015", "AC12"}}) {
        PutPrefSTR("Std", "ACadExportVersion", stored);
        ShowDwgExportDialog();
        EXPECT_EQ(version(), shown) << stored;
        ZrPopupHide(own("Window"));
    }
    ASSERT_EQ(OpenStdCommonDialog("SaveACad3"), 1);
    EXPECT_STREQ(ZrTextFieldInput(toolkit("PathTF")), "C:\\plans\\toolkit.dwg");
    ZrPopupHide(toolkit("Window"));
    for (const char* key : keys) RemovePref("Std", key);
}

TEST_F(ACad3Drawings, EachDialogIsBuiltAgainInPlaceByAReload)
{
    struct Popup {
        const char* pkg;
        const char* name;
        void (*open)();
    };
    const Popup popups[] = {
        {"StdCommon", "Drawing3", &ShowDrawing3Dialog},
        {"StdCommon", "ACad3Extrusion", &ShowACad3ExtrusionDialog},
        {"StdCommon", "ACad3Color", &ShowACad3ColorDialog},
        {"StdCommon", "MergeLayer3", &ShowMergeLayer3Dialog},
        {"StdCommon", "ACad3", &ShowACad3Dialog},
        {"StdCommon", "DwgImport", &ShowDwgImportDialog},
        {"StdCommon", "DwgWarning",
         [] { ShowDwgMessage("DwgLoadUnableToLoadTitle", "DwgLoadUnableToLoad", "a.dwg"); }},
        {"ZR", "DwgGlobalDataViewer", &OpenDwgGlobalDataViewer},
    };
    int x = 40;
    for (const Popup& p : popups) {
        SCOPED_TRACE(p.name);
        EndsDialog(p.pkg, p.name);
        p.open();
        ZrWidget old = ZrGetWidgetExact(p.pkg, p.name, "Window");
        ASSERT_NE(old, nullptr);
        EXPECT_TRUE(ZrIsPopupVisible(old));
        const ReloadPopupEntry* entry = GetReloadPopup(p.pkg, p.name, "Window");
        ASSERT_NE(entry, nullptr);
        ASSERT_NE(entry->reopen, nullptr);
        DestroyWindow(reinterpret_cast<HWND>(old));
        entry->reopen(x += 10, 50, 0, 0);
        ZrWidget fresh = ZrGetWidgetExact(p.pkg, p.name, "Window");
        ASSERT_NE(fresh, nullptr);
        EXPECT_NE(fresh, old);
        EXPECT_TRUE(ZrIsPopupVisible(fresh));
        RECT place {};
        GetWindowRect(reinterpret_cast<HWND>(fresh), &place);
        EXPECT_EQ(place.left, x);
        EXPECT_EQ(place.top, 50);
        EXPECT_TRUE(IsWindow(reinterpret_cast<HWND>(ZrGetWidgetExact(p.pkg, p.name, "Control"))));
        ZrPopupHide(fresh);
    }
}

}  // namespace
