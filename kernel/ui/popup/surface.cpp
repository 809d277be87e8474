// The surface dialog's frame: widgets and state, building, showing, following the selection,
// choosing and loading a surface, its type, the buttons and the layout.
#include "kernel/ui/popup/surface.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "kernel/arch/win32/sysdep/widget/autosize.h"
#include "kernel/arch/win32/sysdep/widget/checkbox.h"
#include "kernel/arch/win32/sysdep/widget/combobox.h"
#include "kernel/arch/win32/sysdep/widget/container.h"
#include "kernel/arch/win32/sysdep/widget/focus.h"
#include "kernel/arch/win32/sysdep/widget/numfield.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/error.h"
#include "kernel/basic/file.h"
#include "kernel/basic/home.h"
#include "kernel/basic/rs.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/cfgtables.h"
#include "kernel/common/fileloc.h"
#include "kernel/common/prop.h"
#include "kernel/core/autoinsert/autoinsert.h"
#include "kernel/core/externalfiles.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/ui/reload.h"
#include "kernel/core/ui/select.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/surface/surface.h"
#include "kernel/custom/surface/surfacelook.h"
#include "kernel/custom/surface/surfaces.h"
#include "kernel/rswidget/construct.h"
#include "kernel/rswidget/popup.h"
#include "kernel/ui/popup/browsetexture.h"
#include "kernel/ui/popup/controlpanel/tab3d.h"
#include "kernel/ui/popup/defaultcolor.h"
#include "kernel/ui/popup/externalfiles.h"
#include "kernel/ui/popup/surfaceSelectRGB.h"
#include "kernel/ui/popup/surfacedialog.h"

// Builds a popup that edits a private copy of a surface table and keeps the popup in step with the
// selected object. Showing it, or selecting an object while it is visible, copies a table into the
// shared state, lists its entries and loads the chosen entry into the fields. The type handler
// writes straight into the copy, and the OK and Apply handlers pass it on through
// ApplySurfaceEdits. The copy has to exist before the list is filled, and the list before the
// fields are loaded. Each layout pass measures widgets that have already been placed, so its order
// counts too.
ZR_SOURCE_NAME("kernel/ui/popup/surface");

using namespace surface_dialog;

namespace {

const char* Text(const char* key) { return GetRs(kPkg, key); }

// False for a null widget as well as a hidden one, so a popup that was never built can be asked
// about.
bool Shown(ZrWidget w) { return w && ZrIsPopupVisible(w); }

// The Vanmor installations take the title from their product package.
const char* TitlePkg()
{
    // Just the package changes; the title key ColorChangeLabel is the same for both.
    return IsConfigGroup("VanmorGrp") || IsConfigGroup("VanmorDev") ? GetMainPkgName() : kPkg;
}

const char* CheckedType() { return ZrCheckBoxWidgetSelected2(Find("ActiveChoice")); }

// The type items of ActiveChoice for each surface type.
const char* TypeItem(int32_t type)
{
    // Has to agree with the item keys BuildSurfaceDialog gives ActiveChoice. A type other than
    // state or texture checks "RGB".
    switch (type) {
    case kSurfaceState:
        return "State";
    case kSurfaceTexture:
        return "Texture";
    default:
        return "RGB";
    }
}

// The inverse of TypeItem. A null or unknown item gives the RGB type, so the result can be stored
// in a record without a further test.
int32_t TypeOfItem(const char* item)
{
    if (item && std::strcmp(item, "State") == 0) return kSurfaceState;
    if (item && std::strcmp(item, "Texture") == 0) return kSurfaceTexture;
    return kSurfaceRgb;
}

void FillSurfaceChoice();
void LoadSurfaceFields();
void UpdateApplyToOptions();
void LayoutSurfaceDialog();

// ---- Handlers of the frame ----

void SurfaceChosen(ZrWidget, const char*, const char*)
{
    // The fields come first because loading them checks the type of the newly chosen record;
    // CheckedType would otherwise still give the type of the surface shown before.
    LoadSurfaceFields();
    ShowSurfaceTypeContainers(CheckedType());
}

// The texture field when "Texture" is chosen; the texture record stays as it is.
void FillTextureFieldOnChoose(const SurfaceRecord* s)
{
    ZrWidget field = Find("TextureFileNameTF");
    // Emptied first, as neither branch below runs when the record has no texture but a texture
    // path is set; the field then stays empty.
    ZrSetTextFieldInput(field, "");
    if (s->texture) {
        ZrSetTextFieldInput(field, TextureFieldText(s->texture->name));
    } else if (!*GetTexturePath()) {
        ZrSetTextFieldInput(field, TextureFieldText(DefaultTextureFile()));
    }
}

// The record belongs to the edited copy, so the new type reaches an object only through OK or
// Apply. The item passed in decides which containers show, without asking the check box again.
// With no current surface just the Apply button changes.
void TypeChosen(ZrWidget, const char*, const char* item)
{
    if (SurfaceRecord* s = GetCurrentSurface()) {
        s->type = TypeOfItem(item);
        if (s->type == kSurfaceTexture) FillTextureFieldOnChoose(s);
        ShowSurfaceTypeContainers(item);
        UpdateAdvancedButton();
    }
    EnableApply();
}

void AreaChosen(ZrWidget, const char*, const char*)
{
    // The chosen area decides which of the two option boxes can be used, so they are switched
    // before the user can apply.
    UpdateApplyToOptions();
    EnableApply();
}

void ApplyTypeChosen(ZrWidget, const char*, const char*) { EnableApply(); }

void HideSubDialogs()
{
    for (const char* popup : {"SurfaceTextureSpace", "SurfaceSelectRGB", "BrowseTexture"})
        HideSubDialog(popup);
}

int OkPressed(ZrWidget)
{
    // Applying comes first because the next call throws the edited table away and replaces it with
    // a fresh copy.
    ApplySurfaceEdits();
    BuildEditedSurfaceTable(nullptr);
    HideSubDialogs();
    const char* text = ZrTextFieldInput(Find("TextureFileNameTF"));
    if (text && *text) {
        char folder[kPathBufSize];
        // Remembers the part of the entered texture name that ModifyFileName returns, for
        // TextureFieldText to fall back on when a surface names no texture. An empty field leaves
        // the remembered path alone.
        PutTexturePath(ModifyFileName(folder, text, "h"));
    }
    // A template left set would win over the selected object at the next showing, because
    // BuildEditedSurfaceTable looks at it first.
    DeleteTemplate();
    DeleteSurfaceTable(Dialog().edited);
    // Must be cleared: GetCurrentSurface tests this pointer, and the next BuildEditedSurfaceTable
    // deletes whatever it holds.
    Dialog().edited = nullptr;
    return 1;
}

// Unlike OK this leaves the texture browser open and does not itself delete the edited table or
// the template, so editing can go on.
int ApplyPressed(ZrWidget)
{
    ApplySurfaceEdits();
    HideSubDialog("SurfaceTextureSpace");
    HideSubDialog("SurfaceSelectRGB");
    return 0;
}

// Replaces the edited copy, which drops changes not yet applied. While a template is set the new
// copy is taken from it, and it stays valid after DeleteTemplate because it shares no ownership
// with it.
int CancelPressed(ZrWidget)
{
    BuildEditedSurfaceTable(nullptr);
    HideSubDialogs();
    DeleteTemplate();
    return 1;
}

void SurfaceDialogShown(ZrWidget)
{
    Snapper* obj = GetSelectObj();
    // The colour and state name lists are filled before LoadSurfaceFields, which selects entries
    // in them.
    FillRGBNameList();
    FillStateNameList();
    // Any template takes precedence over obj here; with neither, the default table is copied.
    BuildEditedSurfaceTable(obj);
    FillSurfaceChoice();
    Enable("SurfaceMSG", 1);
    Enable("SurfaceChoiceDropDown", 1);
    ShowSurfaceTypeContainers(CheckedType());
    LoadSurfaceFields();
    for (const char* name : {"ActiveChoice", "ApplyToContainer", "OKButton"}) Enable(name, 1);
    // Each showing starts with the selected object as the target. UpdateApplyToOptions reads this
    // selection, so it has to follow.
    ZrSelectDropDownListBoxStr2(Find("ApplyToArea"), "SelectObj");
    UpdateApplyToOptions();
    LayoutSurfaceDialog();
    // Left to the end so that nothing done while filling leaves Apply enabled: a freshly shown
    // dialog holds no edits.
    Enable("ApplyButton", 0);
}

// ---- Filling and loading ----

void FillSurfaceChoice()
{
    ZrWidget list = Find("SurfaceChoiceDropDown");
    for (const char* name : {"SurfaceChoiceDropDown", "SurfaceMSG", "In2DMSG"})
        ZrShowWidget(Find(name));
    ZrClearDropDownListBox(list);
    SurfaceTable* table = Dialog().edited;
    Snapper* obj = GetSelectObj();
    // With no table, or with neither an object nor a template, the list stays cleared.
    if (!table || (!obj && !Dialog().templ)) return;
    // Labels are resource keys of the package that owns the surfaces: the superdraw package for a
    // template, else the object's own, with "ZR" used when the object gives none.
    const char* pkg = Dialog().templ ? "StdCommonSuperDraw" : GetObjPkgName(obj);
    ForEachSurfaceEntry(table, [&](const char* name, SurfaceEntry* e) {
        // The translated label is what the user sees, while the entry name is the item's key.
        // GetCurrentSurface looks the record up by that key, so labels may be missing or alike.
        ZrAppendDropDownListBox(
            list, GetRs(pkg ? pkg : kPkg, e->surface->label ? e->surface->label : ""), name);
    });
    // Returns to the table's current surface if it is listed, else takes the first entry.
    if (ZrIsMemberDropDownListBoxStr2(list, table->current))
        ZrSelectDropDownListBoxStr2(list, table->current);
    else
        ZrSelectDropDownListBox(list, 0);
}

void LoadSurfaceFields()
{
    // These defaults stand when there is no record or the record lacks a part: black, the name
    // "Custom", the first listed state and an empty texture field.
    const char* colourName = "";
    const char* category = "";
    const char* definedName = "";
    int32_t red = 0, green = 0, blue = 0;
    const char* state = "";
    const char* texture = nullptr;
    ZrSetTextFieldInput(Find("TextureFileNameTF"), "");
    if (SurfaceRecord* s = GetCurrentSurface()) {
        if (s->color) {
            red = GetRgbRed(s->color->colour);
            green = GetRgbGreen(s->color->colour);
            blue = GetRgbBlue(s->color->colour);
            colourName = s->color->name;
            category = s->color->category;
            definedName = s->color->definedName;
        }
        if (s->state && s->state->name) state = s->state->name;
        if (s->texture) texture = TextureFieldText(s->texture->name);
        // Done only with a record; without one the type box keeps its earlier check.
        ZrSelectCheckBoxWidget(Find("ActiveChoice"), TypeItem(s->type));
    }
    // The flag covers the name list, the two database texts and UpdateDefinedRGBFields, and is
    // cleared again before the number fields are set.
    Dialog().loading = 1;
    ZrWidget names = Find("RGBName");
    if (colourName && *colourName)
        ZrSelectDropDownListBoxStr2(names, colourName);
    else
        ZrSelectDropDownListBoxStr2(names, "Custom");
    ZrSetTextFieldInput(Find("DefinedRGBCategoryTF"), category ? category : "");
    ZrSetTextFieldInput(Find("DefinedRGBNameTF"), definedName ? definedName : "");
    UpdateDefinedRGBFields();
    Dialog().loading = 0;
    // Set after the colour name, so the fields end up with the record's own components whatever
    // the name selection did.
    ZrSetNumericFieldInput(Find("RedNF"), red);
    ZrSetNumericFieldInput(Find("GreenNF"), green);
    ZrSetNumericFieldInput(Find("BlueNF"), blue);
    // A surface without a state shows the first state in the list. This changes the widget only;
    // the record is not given that state here.
    if (!*state) {
        const char* first = ZrGetDropDownListBoxFromIndex2(Find("StateName"), 0);
        state = first ? first : "";
    }
    ZrSelectDropDownListBoxStr2(Find("StateName"), state);
    if (texture) ZrSetTextFieldInput(Find("TextureFileNameTF"), texture);
    UpdateAdvancedButton();
}

// Keeps exactly one of the two option boxes enabled. "SelectObj" gives obj = 1 and enables
// ApplyToComponent; "Room" gives 0 and enables ApplyToType, as does a missing selection.
void UpdateApplyToOptions()
{
    const char* area = ZrGetDropDownListBoxSelection2(Find("ApplyToArea"));
    const int obj = area && std::strcmp(area, "SelectObj") == 0 ? 1 : 0;
    Enable("ApplyToComponent", obj);
    Enable("ApplyToType", !obj);
}

// ---- Layout ----

int32_t Right(const char* name) { return ZrGetWidgetRight(Find(name)); }
int32_t Down(const char* name) { return ZrGetWidgetDown(Find(name)); }
int32_t Width(const char* name) { return ZrGetWidgetWidth(Find(name)); }
void Place(const char* name, double x, double y) { ZrSetWidgetPos(Find(name), x, y); }

// A label 5 px left of its field, its top 2 px below the field's.
void LabelLeftOf(const char* label, const char* field)
{
    // The field must already be in place. With a field at (100, 20) and a label 30 wide, the label
    // goes to (65, 22).
    Place(label, ZrGetWidgetX(Find(field)) - 5 - Width(label), ZrGetWidgetY(Find(field)) + 2);
}

// Positions are read back from widgets placed earlier, so steps can't be swapped freely: lists are
// sized before anything is set to their right, and children are placed before their container is
// sized. Coordinates inside a container count from that container.
void LayoutSurfaceDialog()
{
    // Nothing to lay out until the dialog has been built.
    if (!Find("OKButton")) return;
    for (const char* list : {"SurfaceChoiceDropDown", "ApplyToArea", "RGBName", "StateName"})
        ZrAutoSizeDropDownListBox(Find(list), 0);

    Place("SurfaceMSG", 10, 12);
    Place("SurfaceChoiceDropDown", Right("SurfaceMSG") + 8, 10);
    Place("In2DMSG", Right("SurfaceChoiceDropDown") + 12, 12);

    const int32_t top = Down("SurfaceChoiceDropDown") + 12;
    Place("ActiveChoice", 10, 18);
    ZrAutoSizeContainer(Find("ColourTypeContainer"), 10);
    Place("ColourTypeContainer", 10, top);
    Place("ApplyToArea", 10, 18);
    Place("ApplyToComponent", 10, Down("ApplyToArea") + 8);
    Place("ApplyToType", 10, Down("ApplyToComponent") + 4);
    ZrAutoSizeContainer(Find("ApplyToContainer"), 10);
    Place("ApplyToContainer", Right("ColourTypeContainer") + 12, top);
    // Both boxes of the upper row take the greater height: 60 and 84 give 84 for each.
    const int32_t height = std::max(ZrGetWidgetHeight(Find("ColourTypeContainer")),
                                    ZrGetWidgetHeight(Find("ApplyToContainer")));
    ZrSetWidgetHeight(Find("ColourTypeContainer"), height);
    ZrSetWidgetHeight(Find("ApplyToContainer"), height);

    // The texture part: its field, then its three buttons on a row.
    Place("TextureFileNameLabel", 10, 18);
    Place("TextureFileNameTF", 10, 18);
    Place("TextureFileBrowseButton", 10, Down("TextureFileNameTF") + 8);
    // Taking y from the browse button keeps the row level if that button moves.
    Place("PreviewBrowseButton", Right("TextureFileBrowseButton") + 6,
          ZrGetWidgetY(Find("TextureFileBrowseButton")));
    Place("AdvancedButton", Right("PreviewBrowseButton") + 6,
          ZrGetWidgetY(Find("TextureFileBrowseButton")));

    // The colour part: the named colours and the two buttons, then the three components right
    // aligned under one another beside the database fields.
    Place("RGBName", 10, 18);
    Place("BrowseRGBButton", Right("RGBName") + 10, 17);
    Place("GetRGBFromTextureButton", Right("BrowseRGBButton") + 6, 17);
    // The widest of the three letters fixes the field column. Widths 12, 14 and 11 give 14, so the
    // fields start at 10 + 14 + 5 = 29 and each label ends at 24.
    const int32_t letters = std::max({Width("RedMsg"), Width("GreenMsg"), Width("BlueMsg")});
    // Starts below whichever of the list and the button reaches lower, since their heights may
    // differ.
    int32_t y = std::max(Down("RGBName"), Down("BrowseRGBButton")) + 10;
    const char* fields[] = {"RedNF", "GreenNF", "BlueNF"};
    const char* labels[] = {"RedMsg", "GreenMsg", "BlueMsg"};
    for (int i = 0; i < 3; ++i) {
        Place(fields[i], 10 + letters + 5, y);
        LabelLeftOf(labels[i], fields[i]);
        y = Down(fields[i]) + 6;
    }
    const int32_t texts = std::max(Width("CategoryLabel"), Width("DescriptionLabel"));
    // Leaves 20 after the number fields, then room for the wider label and its gap of 5. With
    // RedNF ending at 79 and labels up to 60 wide, the column is 164.
    const int32_t column = Right("RedNF") + 20 + texts + 5;
    Place("DefinedRGBCategoryTF", column, ZrGetWidgetY(Find("RedNF")));
    Place("DefinedRGBNameTF", column, Down("DefinedRGBCategoryTF") + 6);
    ZrSetWidgetWidth(Find("DefinedRGBNameTF"), Width("DefinedRGBCategoryTF"));
    LabelLeftOf("CategoryLabel", "DefinedRGBCategoryTF");
    LabelLeftOf("DescriptionLabel", "DefinedRGBNameTF");

    Place("StateName", 10, 18);

    // The three parts one under the other, with one width.
    const char* parts[] = {"TextureContainer", "RGBContainer", "StateContainer"};
    // The width starts as that of the upper row, whose left margin is 10. A right edge at 410
    // gives 400; a part 430 wide then raises it to 430 for all three.
    int32_t width = Right("ApplyToContainer") - 10;
    for (const char* part : parts) {
        ZrAutoSizeContainer(Find(part), 10);
        width = std::max(width, Width(part));
    }
    y = Down("ColourTypeContainer") + 12;
    // Needs a second loop because the common width is known only after every part was measured.
    // Visibility is not looked at: each part has its own slot, whichever type is checked.
    for (const char* part : parts) {
        Place(part, 10, y);
        ZrSetWidgetWidth(Find(part), width);
        y = Down(part) + 12;
    }

    // OK, Cancel and Apply at the bottom right, 6 apart.
    const int32_t right = 10 + width;
    // Placed from right to left, as each button needs the left edge of its neighbour. With right =
    // 440 and widths of 60, 60 and 40 for Apply, Cancel and OK, they start at 380, 314 and 268.
    Place("ApplyButton", right - Width("ApplyButton"), y);
    Place("CancelButton", ZrGetWidgetX(Find("ApplyButton")) - 6 - Width("CancelButton"), y);
    Place("OKButton", ZrGetWidgetX(Find("CancelButton")) - 6 - Width("OKButton"), y);
    // The control is sized round its children before the window is fitted to the control.
    ZrAutoSizeWidget(Find("Control"), 6);
    ZrFitPopupToChildren(Find("Window"));
}

void Reopen(double x, double y, float width, float height)
{
    ReopenSurfaceDialog(x, y, width, height);
}

void Selected(Snapper* obj, Snapper* other) { SurfaceDialogObjectSelected(obj, other); }
void Deselected(Snapper* obj, Snapper* other) { SurfaceDialogObjectDeselected(obj, other); }

}  // namespace

// ---- The dialog's shared helpers ----

namespace surface_dialog {

// One state for the whole program, created on first use. It outlives the window being hidden or
// rebuilt, which is why the saved Apply state and the hook flag can live here.
State& Dialog()
{
    static State state;
    return state;
}

ZrWidget Find(const char* name) { return ZrGetWidgetExact(kPkg, kPopup, name); }
void Put(const char* name, ZrWidget widget) { ZrPutWidget(kPkg, kPopup, name, widget); }
void Enable(const char* name, int on) { ZrEnableWidget(Find(name), on); }
void EnableApply() { Enable("ApplyButton", 1); }

// Looks up the window under the given popup's own name rather than through Find, so it serves the
// sub-dialogs and the main dialog alike. One not built or already hidden is skipped.
void HideSubDialog(const char* popup)
{
    ZrWidget window = ZrGetWidgetExact(kPkg, popup, "Window");
    if (Shown(window)) ZrPopupHide(window);
}

// Also called when no template is set, so DeleteSurfaceTable is then handed null. Clearing the
// pointer makes BuildEditedSurfaceTable turn to the object again.
void DeleteTemplate()
{
    DeleteSurfaceTable(Dialog().templ);
    Dialog().templ = nullptr;
}

// Replaces the edited table with a copy the dialog owns, taken from the template, else from an
// object with surfaces, else from the default table. The source is only read. Records obtained
// from GetCurrentSurface before this call are no longer valid after it. It also disables Apply, so
// a caller that needs the earlier state must read it first.
void BuildEditedSurfaceTable(Snapper* obj)
{
    State& d = Dialog();
    DeleteSurfaceTable(d.edited);
    const SurfaceTable* source = nullptr;
    if (d.templ)
        source = d.templ;
    else if (obj && HasProp(obj, &zcs::Surfaces))
        source = GetHolderSurfaces(obj);
    else
        source = GetDefaultSurfaceTable();
    d.edited = CopySurfaceTable(source);
    Enable("ApplyButton", 0);
}

// The result points to a static buffer that the next call writes again; the caller must not free
// it.
const char* DefaultTextureFile()
{
    static char path[kPathBufSize];
    mSafeSPrintf(path, "%s/std/res/common/textures/defaultTexture.jpg", GetHomeDir());
    return path;
}

// Tries the given name, then the remembered texture path, then the default texture, taking null
// and empty alike as missing. An empty name with the path "wood" thus gives the absolute form of
// "wood".
const char* TextureFieldText(const char* name)
{
    const char* text = name;
    if (!text || !*text) text = GetTexturePath();
    if (!text || !*text) text = DefaultTextureFile();
    return MakeAbsolutePath(text);
}

}  // namespace surface_dialog

// ---- Interface ----

SurfaceRecord* GetCurrentSurface()
{
    // The result points into the edited table, so writing through it changes the dialog's copy. It
    // is null without a selection or a table, as after OK.
    const char* name = ZrGetDropDownListBoxSelection2(Find("SurfaceChoiceDropDown"));
    return name && Dialog().edited ? GetSurface(Dialog().edited, name) : nullptr;
}

// The table stays the dialog's property; null after OK until one is built again.
SurfaceTable* GetEditedSurfaceTable() { return Dialog().edited; }

void ShowSurfaceDialog()
{
    if (!Find("Window")) BuildSurfaceDialog();
    ZrPopupShow(Find("Window"));
}

// Builds anew even if a window exists, unlike ShowSurfaceDialog. The size passed in is ignored
// because the layout works it out from the contents.
void ReopenSurfaceDialog(double x, double y, float, float)
{
    BuildSurfaceDialog();
    ZrSetWidgetPos(Find("Window"), x, y);
    ZrPopupShow(Find("Window"));
}

void SetSurfaceDialogTemplate(const SurfaceTable* table)
{
    // Copied before the old template is deleted, so the caller may pass the present template
    // itself. The edited table follows only when it is next built.
    SurfaceTable* copy = CopySurfaceTable(table);
    DeleteTemplate();
    Dialog().templ = copy;
}

void HideSurfaceDialogs()
{
    for (const char* popup : {"SurfaceTextureSpace", "SurfaceSelectRGB", "BrowseTexture", kPopup})
        HideSubDialog(popup);
}

// The coordinates given to the widgets here are provisional; LayoutSurfaceDialog places them once
// all exist. It can run more than once, since reopening calls it too.
void BuildSurfaceDialog()
{
    // Skipped on a rebuild, when the package is already registered.
    if (!GetRSPkgParent("ZRSurface")) PutPopupRSPkg(kPkg, kPopup);
    PutReloadPopup(kPkg, kPopup, "Window", &Reopen);
    ZrWidget window = CreatePopup(
        ZrGetWidget("ZR", "Main", "Window"), &SurfaceDialogShown, &ZrAllowPopupClose, 1, nullptr,
        nullptr, 100, 100, GetRs(TitlePkg(), "ColorChangeLabel"), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    Put("Window", window);
    ZrWidget control = CreateControl(window, nullptr, nullptr, 0, 0, 100, 100, nullptr, 0, 0);
    Put("Control", control);
    Put("SurfaceMSG", CreateMessage(control, 10, 12, Text("Surface"), nullptr));
    Put("SurfaceChoiceDropDown", CreateDropDownListBox(control, &SurfaceChosen, 60, 10, 100, 150));
    Put("In2DMSG", CreateMessage(control, 170, 12, Text("In2DLabel"), nullptr));

    ZrWidget type = CreateContainer(control, nullptr, 10, 40, 100, 20, Text("ColorModelTypeLabel"));
    Put("ColourTypeContainer", type);
    ZrWidget choice = CreateCheckBox(type, &TypeChosen, 10, 18, "", 1, 1, 0, nullptr);
    // The last argument is the fixed key that TypeOfItem compares, the middle one the translated
    // text; a changed key must be changed there and in TypeItem.
    ZrAppendCheckBox(choice, Text("StateContainerLabel"), "State");
    ZrAppendCheckBox(choice, Text("TextureContainerLabel"), "Texture");
    ZrAppendCheckBox(choice, Text("RGBContainerLabel"), "RGB");
    Put("ActiveChoice", choice);
    ZrAutoSizeContainer(type, 5);

    ZrWidget area = CreateContainer(control, nullptr, 200, 40, 100, 20, Text("AreaListLabel"));
    Put("ApplyToContainer", area);
    ZrWidget areas = CreateDropDownListBox(area, &AreaChosen, 10, 18, 100, 88);
    // Each pair is the item's key and the resource key of its text. UpdateApplyToOptions tests the
    // key "SelectObj".
    const char* items[][2] = {{"SelectObj", "SelectObj"},
                              {"Group", "SelectGroup"},
                              {"Room", "SelectRoom"},
                              {"All", "SelectAll"}};
    for (const auto& item : items) ZrAppendDropDownListBox(areas, Text(item[1]), item[0]);
    Put("ApplyToArea", areas);
    // Has no handler, so ticking it does not by itself enable Apply. Its key "EqualSurface" also
    // occurs in ApplyToType; the two are told apart by their widget.
    ZrWidget component = CreateCheckBox(area, nullptr, 10, 45, "", 0, 0, 0, nullptr);
    ZrAppendCheckBox(component, Text("EqualSurfaceLabel"), "EqualSurface");
    Put("ApplyToComponent", component);
    ZrWidget kinds = CreateCheckBox(area, &ApplyTypeChosen, 10, 70, "", 1, 1, 0, nullptr);
    ZrAppendCheckBox(kinds, Text("EqualComponentLabel"), "EqualComponent");
    ZrAppendCheckBox(kinds, Text("EqualSurfaceTypeLabel"), "EqualSurfaceType");
    ZrAppendCheckBox(kinds, Text("EqualSurfaceLabel"), "EqualSurface");
    Put("ApplyToType", kinds);
    ZrAutoSizeContainer(area, 5);

    BuildTextureContainer(control);
    BuildRGBContainer(control);
    BuildStateContainer(control);

    Put("OKButton",
        CreateButton(control, &OkPressed, 10, 400, Text("OkButtonLabel"), 1, 0, nullptr));
    Put("CancelButton",
        CreateButton(control, &CancelPressed, 80, 400, Text("Cancel"), 0, 1, nullptr));
    Put("ApplyButton",
        CreateButton(control, &ApplyPressed, 160, 400, Text("Apply"), 0, 0, nullptr));

    // The hooks outlast the window. Registering them again on a rebuild would add them a second
    // time.
    if (!Dialog().hooksRegistered) {
        PutSelectedHook(&Selected);
        PutDeselectedHook(&Deselected);
        Dialog().hooksRegistered = 1;
    }
    LayoutSurfaceDialog();
    ZrAutoSizeWidget(control, 6);
    ZrAutoSizePopup(window);
}

// ---- Following the selection ----

void SurfaceDialogObjectSelected(Snapper* obj, Snapper*)
{
    State& d = Dialog();
    const SurfaceSelectionHooks& selection = GetSurfaceSelectionHooks();
    // A hidden dialog needs no update, as showing it loads everything again. The selecting flag
    // stops a nested call made while this one is still working.
    if (!Shown(Find("Window")) || IsAutoInsert() ||
        (selection.isReplicating && selection.isReplicating()) || d.selecting)
        return;
    d.selecting = 1;
    // Has to precede the table build, where a template would win over the newly selected object.
    DeleteTemplate();
    HideSubDialogs();
    if (obj && HasProp(obj, &zcs::Surfaces)) {
        BuildEditedSurfaceTable(obj);
        FillSurfaceChoice();
        LoadSurfaceFields();
        ShowSurfaceTypeContainers(CheckedType());
        for (const char* name : {"SurfaceChoiceDropDown", "SurfaceMSG", "ActiveChoice",
                                 "ApplyToContainer", "OKButton", "CancelButton"})
            Enable(name, 1);
        // The build above disabled Apply; this puts back what it was at the last deselection. If
        // it was enabled then, it is enabled again for the object now selected.
        Enable("ApplyButton", d.savedApply);
        EnableBrowseTexture(1);
        UpdateApplyToOptions();
        LayoutSurfaceDialog();
    } else {
        // An object without surfaces is handled like a deselection. That function does not test
        // the selecting flag, so the call goes through.
        SurfaceDialogObjectDeselected(obj, nullptr);
    }
    d.selecting = 0;
}

void SurfaceDialogObjectDeselected(Snapper*, Snapper*)
{
    Snapper* selected = GetSelectObj();
    const SurfaceSelectionHooks& selection = GetSurfaceSelectionHooks();
    if (!Shown(Find("Window")) || (selection.isReplicating && selection.isReplicating())) return;
    // Making the table anew disables Apply: whether it was enabled is known only before.
    const int32_t applyWas = ZrIsWidgetEnabled(Find("ApplyButton"));
    DeleteTemplate();
    HideSubDialogs();
    BuildEditedSurfaceTable(nullptr);
    FillSurfaceChoice();
    // When the selected object still has surfaces the controls stay enabled, and the saved Apply
    // state is not overwritten.
    if (selected && HasProp(selected, &zcs::Surfaces)) return;
    // CancelButton is not in this list, so the dialog can still be cancelled with nothing
    // selected.
    for (const char* name :
         {"SurfaceMSG", "SurfaceChoiceDropDown", "AdvancedButton", "ActiveChoice", "RGBContainer",
          "BrowseRGBButton", "StateContainer", "TextureContainer", "ApplyToContainer", "OKButton"})
        Enable(name, 0);
    Dialog().savedApply = applyWas;
    Enable("ApplyButton", 0);
    EnableBrowseTexture(0);
}

// ---- Joins ----

void RegisterSurfaceDialogs()
{
    SetSurfaceDialogHooks({&ShowSurfaceDialog, &ShowDefaultColorDialog});
    SetSurfaceSelectRGBOpener(&OpenSurfaceSelectRGB);
    // Reads the present hooks, changes one and writes them back, so that the others registered
    // there are kept.
    ExternalFilesHooks files = GetExternalFilesHooks();
    files.refreshWindow = &UpdateExternalFiles;
    SetExternalFilesHooks(files);
}
