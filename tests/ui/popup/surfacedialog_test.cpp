// The surface dialog: the selected object's surfaces on showing, the fields of a surface, the
// apply modes (the whole table to the object, the edited surfaces by name to a group, the chosen
// surface in place of every one that looked like it) with undo, Cancel, the default table without
// selection, following the selection, the template and its file.
#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/core/connect.h"
#include "kernel/core/input/update.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/filecmd.h"
#include "kernel/ui/popup/browsetexture.h"
#include "kernel/ui/popup/defaultcolor.h"
#include "kernel/ui/popup/externalfiles.h"
#include "kernel/ui/popup/texturespace.h"
#include "tests/ui/popup/surfacedialog_fixture.h"

namespace {

class SurfaceDialogFrameTest : public SurfaceDialogTest {
protected:
    void SetUp() override
    {
        SurfaceDialogTest::SetUp();
        ClassSlots(klass_)[kSlotReshape] = reinterpret_cast<SnapperMethod>(&CountReshape);
        reshaped_ = 0;
    }
    static void CountReshape(Snapper*) { reshaped_++; }
    SurfaceTable* Own(Snapper* obj) { return OwnTable(obj); }
    static void Choose(const char* surface)
    {
        ZrSelectDropDownListBoxStr2(S("SurfaceChoiceDropDown"), surface);
    }
    static inline int reshaped_ = 0;
};

TEST_F(SurfaceDialogFrameTest, ShowsTheSelectedObjectsSurfaces)
{
    Snapper* obj = Place(klass_, 0, 0);
    Select(obj);
    ShowSurfaceDialog();
    ASSERT_TRUE(Visible("Surface"));
    ZrWidget list = S("SurfaceChoiceDropDown");
    EXPECT_EQ(ZrGetComboBoxCount(list), 2);
    SurfaceRecord* current = GetCurrentSurface();
    ASSERT_NE(current, nullptr);
    // The edited table is a copy: nothing reaches the class before Apply.
    EXPECT_NE(GetEditedSurfaceTable(), ClassTable());
    Choose("BowlColor");
    EXPECT_TRUE(ZrIsCheckBoxWidgetSelected2(S("ActiveChoice"), "State"));
    EXPECT_STREQ(ZrGetDropDownListBoxSelection2(S("StateName")), "AntiqueWhite");
    EXPECT_TRUE(Enabled(S("StateContainer")));
    EXPECT_FALSE(Enabled(S("RGBContainer")));
    Choose("Rim");
    EXPECT_TRUE(ZrIsCheckBoxWidgetSelected2(S("ActiveChoice"), "RGB"));
    EXPECT_EQ(ZrNumericFieldInput(S("RedNF")), 10);
    EXPECT_EQ(ZrNumericFieldInput(S("BlueNF")), 30);
    EXPECT_STREQ(ZrGetDropDownListBoxSelection2(S("RGBName")), "Custom");
}

// Beech for the bowl, Apply: the object gets its own table, the class keeps its own; undo takes
// the object's back.
TEST_F(SurfaceDialogFrameTest, ApplyGivesTheObjectItsOwnTable)
{
    Snapper* obj = Place(klass_, 0, 0);
    Select(obj);
    ShowSurfaceDialog();
    Choose("BowlColor");
    ZrSelectDropDownListBoxStr2(S("StateName"), "Beech");
    EXPECT_TRUE(Enabled(S("ApplyButton")));
    Press(S("ApplyButton"));
    EXPECT_FALSE(Enabled(S("ApplyButton")));
    ASSERT_NE(Own(obj), nullptr);
    EXPECT_STREQ(GetSurface(Own(obj), "BowlColor")->state->name, "Beech");
    EXPECT_STREQ(Own(obj)->current, "BowlColor");
    EXPECT_STREQ(GetSurface(ClassTable(), "BowlColor")->state->name, "AntiqueWhite");
    EXPECT_EQ(GetSurfaceRGB(obj, "BowlColor"), MakeRgb(230, 166, 115));
    EXPECT_GE(reshaped_, 1);
    Undo();
    int withOwn = 0;
    for (ViewEntry* e = GetViewObjects(GetCurWindow()); e; e = e->next)
        if (e->link && e->link->obj && IsFullyAlive(e->link->obj) && Own(e->link->obj)) withOwn++;
    EXPECT_EQ(withOwn, 0);
}

TEST_F(SurfaceDialogFrameTest, CancelThrowsEveryEditAway)
{
    Snapper* obj = Place(klass_, 0, 0);
    Select(obj);
    ShowSurfaceDialog();
    Choose("Rim");
    ZrSetNumericFieldInput(S("RedNF"), 99);
    StoreSurfaceRGB();
    Press(S("CancelButton"));
    EXPECT_FALSE(Visible("Surface"));
    EXPECT_EQ(Own(obj), nullptr);
    ShowSurfaceDialog();
    Choose("Rim");
    EXPECT_EQ(ZrNumericFieldInput(S("RedNF")), 10);
}

// Without selection the render settings' default table is edited: the list stays empty and
// Apply writes the table back.
TEST_F(SurfaceDialogFrameTest, WithoutSelectionTheDefaultTable)
{
    ShowSurfaceDialog();
    EXPECT_EQ(ZrGetComboBoxCount(S("SurfaceChoiceDropDown")), 0);
    EXPECT_STREQ(ZrGetDropDownListBoxSelection2(S("RGBName")), "Custom");
    SurfaceTable* before = GetDefaultSurfaceTable();
    ZrSelectDropDownListBoxStr2(S("StateName"), "Beech");
    ASSERT_TRUE(Enabled(S("ApplyButton")));
    Press(S("ApplyButton"));
    EXPECT_NE(GetDefaultSurfaceTable(), before);
    EXPECT_EQ(CountSurfaces(GetDefaultSurfaceTable()), 2);
}

// Typing a digit while a named colour is chosen stores the colour as "Custom" with the texts of
// the database fields.
TEST_F(SurfaceDialogFrameTest, TypedComponentsMakeACustomColour)
{
    Snapper* obj = Place(klass_, 0, 0);
    Select(obj);
    ShowSurfaceDialog();
    Choose("Rim");
    ZrSelectDropDownListBoxStr2(S("RGBName"), "Red");
    EXPECT_EQ(ZrNumericFieldInput(S("RedNF")), 200);
    EXPECT_STREQ(GetCurrentSurface()->color->name, "Red");
    EXPECT_STREQ(GetCurrentSurface()->color->category, " ");
    ZrSetTextFieldInput(S("DefinedRGBCategoryTF"), "Wood");
    ZrSetNumericFieldInput(S("GreenNF"), 31);
    TextFieldInfo* info = ZrGetTextFieldInfo(S("GreenNF"));
    ASSERT_NE(info, nullptr);
    const int32_t typed = 31;
    info->changeCB(S("GreenNF"), &typed);
    EXPECT_STREQ(ZrGetDropDownListBoxSelection2(S("RGBName")), "Custom");
    EXPECT_STREQ(GetCurrentSurface()->color->name, "Custom");
    EXPECT_STREQ(GetCurrentSurface()->color->category, "Wood");
    EXPECT_EQ(GetCurrentSurface()->color->colour, MakeRgb(200, 31, 30));
}

// Deselecting disables the editing and remembers Apply; selecting again gives it back.
TEST_F(SurfaceDialogFrameTest, FollowsTheSelection)
{
    Snapper* obj = Place(klass_, 0, 0);
    Select(obj);
    ShowSurfaceDialog();
    ZrSelectDropDownListBoxStr2(S("StateName"), "Beech");
    ASSERT_TRUE(Enabled(S("ApplyButton")));
    ClearSelectObj(GetCurWindow());
    SurfaceDialogObjectDeselected(obj, nullptr);
    EXPECT_FALSE(Enabled(S("ApplyButton")));
    EXPECT_FALSE(Enabled(S("ActiveChoice")));
    EXPECT_TRUE(Enabled(S("CancelButton")));
    Select(obj);
    SurfaceDialogObjectSelected(obj, nullptr);
    EXPECT_TRUE(Enabled(S("ActiveChoice")));
    EXPECT_TRUE(Enabled(S("ApplyButton")));
}

// "Group" with "EqualSurfaceType": every surface of the edited table goes to the same-named
// surfaces of the group's objects, each keeping its name, label and in2D; the merged surface
// belongs to its table at once, so its texture is listed.
TEST_F(SurfaceDialogFrameTest, GroupWithSameNames)
{
    SnapperClass* plate = MakeClass("Plate");
    PutStdSurface(MakeClassSurfaces(plate),
                  NewSurface("Rim", "PlateRim", kSurfaceState, 0, nullptr,
                             NewSurfaceMaterialName("AntiqueWhite"), nullptr, nullptr));
    Snapper* bowl = Place(klass_, 0, 0);
    Snapper* dish = Place(plate, 1, 0);
    Snapper* alone = Place(plate, 5, 0);
    ConnectBoth(bowl, dish, 0, &zg::dflt);
    WriteBytes(dir() / "oak.jpg", "jpg");
    Select(bowl);
    ShowSurfaceDialog();
    Choose("Rim");
    ZrSelectCheckBoxWidget(S("ActiveChoice"), "Texture");
    SetSurfaceTexture(GetCurrentSurface(),
                      NewSurfaceMaterialName((dir() / "oak.jpg").string().c_str()));
    ZrSelectDropDownListBoxStr2(S("ApplyToArea"), "Group");
    ZrSelectCheckBoxWidget(S("ApplyToType"), "EqualSurfaceType");
    Press(S("ApplyButton"));
    SurfaceRecord* rim = GetSurface(GetHolderSurfaces(dish), "Rim");
    ASSERT_NE(rim, nullptr);
    EXPECT_EQ(rim->type, kSurfaceTexture);
    EXPECT_STREQ(rim->label, "PlateRim");
    EXPECT_EQ(rim->in2D, 0);
    EXPECT_EQ(rim->owner, Own(dish));
    EXPECT_EQ(GetSurface(GetHolderSurfaces(alone), "Rim")->type, kSurfaceState);
    EXPECT_EQ(GetSurface(GetHolderSurfaces(plate), "Rim")->type, kSurfaceState);
    // The bowl's and the dish's texture, each once.
    EXPECT_EQ(CountExternalFiles(), 2u);
}

// "All" with "EqualSurface": the chosen surface replaces every surface that looked like it
// before the edit, in any object; a surface that looks like the result already stays.
TEST_F(SurfaceDialogFrameTest, AllWithTheSameLook)
{
    PutStdSurface(ClassTable(),
                  NewSurface("Foot", "SrfFoot", kSurfaceState, 1, nullptr,
                             NewSurfaceMaterialName("AntiqueWhite"), nullptr, nullptr));
    Snapper* a = Place(klass_, 0, 0);
    Snapper* b = Place(klass_, 3, 0);
    SetSurfaceState(GetSurface(GetOwnSurfaces(b), "Foot"), NewSurfaceMaterialName("Beech"));
    Select(a);
    ShowSurfaceDialog();
    Choose("BowlColor");
    ZrSelectDropDownListBoxStr2(S("StateName"), "Beech");
    ZrSelectDropDownListBoxStr2(S("ApplyToArea"), "All");
    ZrSelectCheckBoxWidget(S("ApplyToType"), "EqualSurface");
    Press(S("OKButton"));
    EXPECT_FALSE(Visible("Surface"));
    for (Snapper* o : {a, b})
        EXPECT_STREQ(GetSurface(GetHolderSurfaces(o), "BowlColor")->state->name, "Beech");
    EXPECT_STREQ(GetSurface(GetHolderSurfaces(a), "Foot")->state->name, "Beech");
    EXPECT_STREQ(GetSurface(GetHolderSurfaces(b), "Foot")->state->name, "Beech");
    EXPECT_EQ(GetSurface(GetHolderSurfaces(a), "Rim")->type, kSurfaceRgb);
    EXPECT_STREQ(GetSurface(ClassTable(), "BowlColor")->state->name, "AntiqueWhite");
}

// A template is edited instead of any object; Apply writes it to stdsurfacedefault.
TEST_F(SurfaceDialogFrameTest, TheTemplateAndItsFile)
{
    Snapper* obj = Place(klass_, 0, 0);
    Select(obj);
    SurfaceTable* templ = NewSurfaceTable();
    PutStdSurface(templ, NewSurface("Line", "SrfLine", kSurfaceRgb, 1,
                                    NewSurfaceColor(MakeRgb(1, 2, 3), "Custom", "", ""), nullptr,
                                    nullptr, nullptr));
    SetSurfaceDialogTemplate(templ);
    DeleteSurfaceTable(templ);
    ShowSurfaceDialog();
    EXPECT_EQ(ZrGetComboBoxCount(S("SurfaceChoiceDropDown")), 1);
    ZrSetNumericFieldInput(S("RedNF"), 77);
    StoreSurfaceRGB();
    Press(S("ApplyButton"));
    EXPECT_EQ(Own(obj), nullptr);
    const std::string path = std::string(GetUserDataDir()) + "/stdsurfacedefault";
    SurfaceTable* written = LoadBytes(ReadBytes(path), nullptr);
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(GetRgbRed(GetSurface(written, "Line")->color->colour), 77);
    DeleteSurfaceTable(written);
    // Keep a copy for the independent reader of the surface-table form.
    std::filesystem::path kept = std::filesystem::path(ZR_UI_ARTIFACTS) / "surfaces";
    std::filesystem::create_directories(kept);
    std::filesystem::copy_file(path, kept / "stdsurfacedefault",
                               std::filesystem::copy_options::overwrite_existing);
    Press(S("CancelButton"));
}

// "All" with "EqualComponent": every object of the reference's class gets the whole edited
// table; an object of another class keeps its own though its surfaces have the same names.
TEST_F(SurfaceDialogFrameTest, AllWithTheWholeTableOnlyForTheSameClass)
{
    SnapperClass* plate = MakeClass("Plate");
    PutStdSurface(MakeClassSurfaces(plate),
                  NewSurface("BowlColor", "PlateColour", kSurfaceState, 1, nullptr,
                             NewSurfaceMaterialName("AntiqueWhite"), nullptr, nullptr));
    Snapper* a = Place(klass_, 0, 0);
    Snapper* b = Place(klass_, 3, 0);
    Snapper* other = Place(plate, 6, 0);
    Select(a);
    ShowSurfaceDialog();
    Choose("BowlColor");
    ZrSelectDropDownListBoxStr2(S("StateName"), "Beech");
    Choose("Rim");
    ZrSetNumericFieldInput(S("RedNF"), 77);
    StoreSurfaceRGB();
    ZrSelectDropDownListBoxStr2(S("ApplyToArea"), "All");
    ZrSelectCheckBoxWidget(S("ApplyToType"), "EqualComponent");
    Press(S("ApplyButton"));
    for (Snapper* o : {a, b}) {
        ASSERT_NE(Own(o), nullptr);
        EXPECT_STREQ(GetSurface(Own(o), "BowlColor")->state->name, "Beech");
        EXPECT_EQ(GetRgbRed(GetSurface(Own(o), "Rim")->color->colour), 77);
        // The whole table, its chosen surface too.
        EXPECT_STREQ(Own(o)->current, "Rim");
    }
    EXPECT_EQ(Own(other), nullptr);
    EXPECT_STREQ(GetSurface(GetHolderSurfaces(other), "BowlColor")->state->name, "AntiqueWhite");
    EXPECT_STREQ(GetSurface(ClassTable(), "BowlColor")->state->name, "AntiqueWhite");
    // One undo step takes both back.
    Undo();
    EXPECT_EQ(Own(a), nullptr);
    EXPECT_EQ(Own(b), nullptr);
}

// "EqualSurface" with a texture: the merged surfaces belong to their objects' tables at once,
// so each object's texture is listed among the external files.
TEST_F(SurfaceDialogFrameTest, TheSameLookGivesEachObjectItsTexture)
{
    Snapper* a = Place(klass_, 0, 0);
    Snapper* b = Place(klass_, 3, 0);
    WriteBytes(dir() / "oak.jpg", "jpg");
    Select(a);
    ShowSurfaceDialog();
    Choose("BowlColor");
    ZrSelectCheckBoxWidget(S("ActiveChoice"), "Texture");
    SetSurfaceTexture(GetCurrentSurface(),
                      NewSurfaceMaterialName((dir() / "oak.jpg").string().c_str()));
    ZrSelectDropDownListBoxStr2(S("ApplyToArea"), "All");
    ZrSelectCheckBoxWidget(S("ApplyToType"), "EqualSurface");
    Press(S("ApplyButton"));
    for (Snapper* o : {a, b}) {
        SurfaceRecord* bowl = GetSurface(GetHolderSurfaces(o), "BowlColor");
        ASSERT_NE(bowl, nullptr);
        EXPECT_EQ(bowl->type, kSurfaceTexture);
        EXPECT_EQ(bowl->owner, Own(o));
        EXPECT_STREQ(bowl->label, "SrfBowl");
    }
    EXPECT_EQ(CountExternalFiles(), 2u);
    Undo();
    EXPECT_EQ(CountExternalFiles(), 0u);
}

// "From texture" takes the texture's average colour as the RGB colour, as the 3D kernel sees it.
TEST_F(SurfaceDialogFrameTest, TheColourFromTheTexture)
{
    const Surface3DHooks before = GetSurface3DHooks();
    Surface3DHooks hooks = before;
    static std::string asked;
    hooks.textureAverage = [](const char* file) {
        asked = file;
        return MakeRgb(12, 34, 56);
    };
    SetSurface3DHooks(hooks);
    Snapper* obj = Place(klass_, 0, 0);
    Select(obj);
    ShowSurfaceDialog();
    Choose("Rim");
    ZrSelectCheckBoxWidget(S("ActiveChoice"), "Texture");
    const std::string file = (dir() / "tiles.jpg").string();
    WriteBytes(file, "jpg");
    ZrSetTextFieldInput(S("TextureFileNameTF"), file.c_str());
    StoreTextureFileName();
    ZrSelectCheckBoxWidget(S("ActiveChoice"), "Texture");
    ZrSetTextFieldInput(S("DefinedRGBCategoryTF"), "Wood");
    ASSERT_TRUE(Enabled(S("GetRGBFromTextureButton")));
    Press(S("GetRGBFromTextureButton"));
    SetSurface3DHooks(before);
    EXPECT_EQ(asked, file);
    EXPECT_EQ(ZrNumericFieldInput(S("RedNF")), 12);
    EXPECT_EQ(ZrNumericFieldInput(S("GreenNF")), 34);
    EXPECT_EQ(ZrNumericFieldInput(S("BlueNF")), 56);
    EXPECT_EQ(GetCurrentSurface()->color->colour, MakeRgb(12, 34, 56));
    EXPECT_EQ(Field(S("DefinedRGBCategoryTF")), "");
    EXPECT_TRUE(Enabled(S("ApplyButton")));
}

// The RGB colour dialog's OK: its colour and its name in the surface dialog's fields and in the
// chosen surface, Apply offered.
TEST_F(SurfaceDialogFrameTest, TheRgbDialogsColourComesBack)
{
    Snapper* obj = Place(klass_, 0, 0);
    Select(obj);
    ShowSurfaceDialog();
    Choose("Rim");
    ASSERT_TRUE(Enabled(S("BrowseRGBButton")));
    Press(S("BrowseRGBButton"));
    ASSERT_TRUE(Visible("SurfaceSelectRGB"));
    ZrSetNumericFieldInput(W("SurfaceSelectRGB", "RedNF"), 120);
    ZrSetNumericFieldInput(W("SurfaceSelectRGB", "GreenNF"), 80);
    ZrSetNumericFieldInput(W("SurfaceSelectRGB", "BlueNF"), 40);
    ZrSetTextFieldInput(W("SurfaceSelectRGB", "CategoryTF"), "Wood");
    ZrSetTextFieldInput(W("SurfaceSelectRGB", "NameTF"), "Oak");
    Press(W("SurfaceSelectRGB", "OKButton"));
    EXPECT_FALSE(Visible("SurfaceSelectRGB"));
    EXPECT_FALSE(IsPopupCalled("ZR", "SurfaceSelectRGB"));
    EXPECT_EQ(ZrNumericFieldInput(S("RedNF")), 120);
    EXPECT_EQ(ZrNumericFieldInput(S("BlueNF")), 40);
    EXPECT_EQ(Field(S("DefinedRGBCategoryTF")), "Wood");
    EXPECT_EQ(Field(S("DefinedRGBNameTF")), "Oak");
    EXPECT_EQ(GetCurrentSurface()->color->colour, MakeRgb(120, 80, 40));
    EXPECT_TRUE(Enabled(S("ApplyButton")));
    Press(S("OKButton"));
    EXPECT_EQ(GetSurfaceRGB(obj, "Rim"), MakeRgb(120, 80, 40));
}

// A new drawing hides the dialogs that showed the drawing that went.
TEST_F(SurfaceDialogFrameTest, ANewDrawingHidesTheOpenDialogs)
{
    Snapper* obj = Place(klass_, 0, 0);
    Select(obj);
    ShowSurfaceDialog();
    OpenExternalFiles();
    ASSERT_TRUE(Visible("Surface"));
    ASSERT_TRUE(Visible("ExternalFiles"));
    NewDrawing();
    EXPECT_FALSE(Visible("Surface"));
    EXPECT_FALSE(Visible("ExternalFiles"));
}

// A rebuild of the user interface (a change of language) builds every open surface dialog anew
// in the new main window, where it stood, on what it showed.
TEST_F(SurfaceDialogFrameTest, EveryOpenDialogComesBackAfterAReload)
{
    Snapper* obj = Place(klass_, 0, 0);
    Select(obj);
    ShowSurfaceDialog();
    Choose("Rim");
    Press(S("BrowseRGBButton"));
    Choose("BowlColor");
    // The mapping dialog, as the surface dialog's Mapping button opens it.
    PutPopupCaller("ZR", "SurfaceTextureSpace", nullptr, NewPopupCallArgs(nullptr));
    OpenTextureSpaceDialog();
    PutPopupCaller("ZR", "BrowseTexture", nullptr, NewPopupCallArgs(nullptr));
    OpenBrowseTexture();
    OpenExternalFiles();
    ShowDefaultColorDialog();
    const char* popups[] = {"Surface", "SurfaceTextureSpace", "BrowseTexture", "ExternalFiles",
                            "DefaultColor"};
    std::vector<ZrWidget> before;
    for (size_t i = 0; i < std::size(popups); i++) {
        ZrWidget window = W(popups[i], "Window");
        ASSERT_NE(window, nullptr) << popups[i];
        ASSERT_TRUE(Visible(popups[i])) << popups[i];
        ZrSetWidgetPos(window, 40 + 30 * double(i), 50 + 20 * double(i));
        before.push_back(window);
    }
    // The RGB colour dialog closed: it is not built again.
    Press(W("SurfaceSelectRGB", "CancelButton"));
    ASSERT_FALSE(Visible("SurfaceSelectRGB"));
    static HWND rebuilt = nullptr;
    ReloadUISteps steps {};
    steps.rebuildMainWindow = [](RectValue) {
        rebuilt = CreateWindowExA(0, "STATIC", "Surfaces again", WS_OVERLAPPEDWINDOW, 0, 0, 400,
                                  300, nullptr, nullptr, nullptr, nullptr);
        ZrPutWidget("ZR", "Main", "Window", reinterpret_cast<ZrWidget>(rebuilt));
    };
    SetReloadUISteps(steps);
    EXPECT_EQ(ReloadUserInterface(), 1);
    ClearReloadUISteps();
    for (size_t i = 0; i < std::size(popups); i++) {
        ZrWidget window = W(popups[i], "Window");
        ASSERT_NE(window, nullptr) << popups[i];
        EXPECT_NE(window, before[i]) << popups[i] << " was not built anew";
        EXPECT_TRUE(Visible(popups[i])) << popups[i];
        EXPECT_EQ(ZrGetWidgetRect(window).x, 40 + 30 * double(i)) << popups[i];
        EXPECT_EQ(ZrGetWidgetRect(window).y, 50 + 20 * double(i)) << popups[i];
    }
    EXPECT_EQ(W("SurfaceSelectRGB", "Window"), nullptr);
    // The surface dialog on the selected object again.
    EXPECT_EQ(ZrGetComboBoxCount(S("SurfaceChoiceDropDown")), 2);
    ASSERT_NE(GetCurrentSurface(), nullptr);
    EXPECT_TRUE(Enabled(S("ActiveChoice")));
    ZrPutWidget("ZR", "Main", "Window", nullptr);
    for (const char* popup : popups)
        if (ZrWidget window = W(popup, "Window")) {
            DestroyWindow(reinterpret_cast<HWND>(window));
            ZrRemoveWidget("ZR", popup, "Window");
        }
    DestroyWindow(rebuilt);
}

}  // namespace
