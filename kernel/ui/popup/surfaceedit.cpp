// The surface dialog's editing: the colour, the state and the texture of the current surface,
// the lists of named colours and states, the colour of a texture, and the three sub-dialogs it
// opens for a database colour, a texture from the browser and the mapping.
#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "kernel/arch/win32/sysdep/widget/checkbox.h"
#include "kernel/arch/win32/sysdep/widget/combobox.h"
#include "kernel/arch/win32/sysdep/widget/container.h"
#include "kernel/arch/win32/sysdep/widget/focus.h"
#include "kernel/arch/win32/sysdep/widget/numfield.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/error.h"
#include "kernel/basic/file.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/common/fileloc.h"
#include "kernel/common/pref.h"
#include "kernel/common/prop.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/ui/reload.h"
#include "kernel/core/ui/select.h"
#include "kernel/custom/surface/surface.h"
#include "kernel/custom/surface/surfacelook.h"
#include "kernel/dbms/tabledb.h"
#include "kernel/rswidget/construct.h"
#include "kernel/rswidget/popup.h"
#include "kernel/ui/popup/browsetexture.h"
#include "kernel/ui/popup/surface.h"
#include "kernel/ui/popup/surfaceSelectRGB.h"
#include "kernel/ui/popup/surfacedialog.h"
#include "kernel/ui/popup/texturespace.h"

// Turns what the user does in the colour, state and texture parts into changes of the current
// surface record. The widgets hold the values in between: handlers first fill the fields, then
// StoreSurfaceRGB or StoreTextureFileName reads them back into the record, so that order matters.
// A change also enables Apply and updates which buttons can be used. Sub-dialogs get their start
// values through call arguments and answer through a return function registered before they open.
// The list fillers supply the keys that the choice handlers later receive.
ZR_SOURCE_NAME("kernel/ui/popup/surfaceedit");

using namespace surface_dialog;

namespace {

constexpr const char* kStd = "StdCommon";

const char* Text(const char* key) { return GetRs(kPkg, key); }
// Never returns null, so callers may dereference the result or compare it directly.
const char* FieldText(const char* name)
{
    const char* text = ZrTextFieldInput(Find(name));
    return text ? text : "";
}
// No selection counts as not custom here, whereas UpdateDefinedRGBFields treats it like "Custom".
bool IsCustomSelected()
{
    const char* name = ZrGetDropDownListBoxSelection2(Find("RGBName"));
    return name && std::strcmp(name, "Custom") == 0;
}

// The (label, key) pairs of a table of StdCommon, sorted by label byte-wise.
std::vector<std::pair<std::string, std::string>> SortedRows(const char* table,
                                                            const char* keyColumn)
{
    // Stays empty when no package has the table or it yields no keys, so the list fillers need no
    // check of their own.
    std::vector<std::pair<std::string, std::string>> rows;
    const char* pkg = FindTablePkg(kStd, table);
    HashSet* keys = pkg ? GetTupleKeys(pkg, table) : nullptr;
    if (!keys) return rows;
    NameList* sorted = GetSortedKeys(keys);
    for (int32_t i = 0; sorted && i < sorted->count; i++) {
        const char* key = sorted->names[i];
        const char* label = GetTupleSTR(pkg, table, key, "explanation");
        // With a key column, its value stands in for the row key; a null or empty value falls back
        // to the key, so each row keeps something to be selected by.
        const char* name = keyColumn ? GetTupleSTR(pkg, table, key, keyColumn) : key;
        // The pair owns copies of both texts, so the rows outlive the key list deleted below.
        rows.emplace_back(label ? label : "", name && *name ? name : key);
    }
    DeleteNameList(sorted);
    DeleteHashSetItems(keys);  // frees the set too
    // Upper case sorts before lower case: "Zinc" comes before "amber", as 'Z' is 90 and 'a' is 97.
    // The stable sort leaves rows with equal labels in the order of their keys.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return rows;
}

void SelectCustom() { ZrSelectDropDownListBoxStr2(Find("RGBName"), "Custom"); }

// The GetRGBFromTextureButton rule after a texture came: enabled with the colour part, a path
// and "Custom".
void EnableColourFromTexture(const char* path)
{
    Enable("GetRGBFromTextureButton",
           ZrIsWidgetEnabled(Find("RGBContainer")) && path && *path && IsCustomSelected());
}

// A texture file chosen by the file chooser or the browser goes into the field and the surface.
void TakeTextureFile(const char* path)
{
    char folder[kPathBufSize];
    // The folder of the chosen file is kept as the texture path, which TextureBrowsePressed passes
    // to the file chooser the next time.
    PutTexturePath(ModifyFileName(folder, path, "h"));
    // The field must be filled before StoreTextureFileName, which takes the name from the field
    // and not from path.
    ZrSetTextFieldInput(Find("TextureFileNameTF"), MakeAbsolutePath(path));
    ZrSetWidgetFocus(Find("TextureFileNameTF"));
    StoreTextureFileName();
    EnableApply();
    EnableColourFromTexture(path);
}

// ---- Handlers ----

void NameChosen(ZrWidget, const char*, const char* name)
{
    // Without the loading test, filling the fields from a surface would write the selection back
    // into that surface and enable Apply with nothing edited.
    if (Dialog().loading || !name) return;
    if (std::strcmp(name, "Custom") == 0) {
        StoreSurfaceRGB();
        return;
    }
    // A name found in no colour table leaves the fields and the surface as they were.
    const char* pkg = FindTuplePkg(kStd, "SurfaceRGBColor", name);
    if (!pkg) return;
    // The three fields are set first because StoreSurfaceRGB composes the colour from them.
    ZrSetNumericFieldInput(Find("RedNF"), GetTupleINT(pkg, "SurfaceRGBColor", name, "r"));
    ZrSetNumericFieldInput(Find("GreenNF"), GetTupleINT(pkg, "SurfaceRGBColor", name, "g"));
    ZrSetNumericFieldInput(Find("BlueNF"), GetTupleINT(pkg, "SurfaceRGBColor", name, "b"));
    StoreSurfaceRGB();
}

void ComponentTyped(ZrWidget, const void*)
{
    StoreSurfaceRGB();
    SelectCustom();
}

void ComponentAccepted(ZrWidget, const void*) { SelectCustom(); }

void StateChosen(ZrWidget, const char*, const char* name)
{
    // The state is stored before UpdateAdvancedButton runs, since that looks at the state name of
    // the current surface.
    if (SurfaceRecord* s = GetCurrentSurface()) SetSurfaceState(s, NewSurfaceMaterialName(name));
    UpdateAdvancedButton();
    EnableApply();
}

// Runs when the colour database dialog hands back its result. A cancelled call, or one without
// category or name, changes nothing.
void DatabaseColourReturned(void*, PopupCallArgs* args)
{
    if (!args || args->cancelled) return;
    auto* category = static_cast<const char*>(GetPopupArg(args, "category"));
    auto* name = static_cast<const char*>(GetPopupArg(args, "name"));
    if (!category || !name) return;
    ZrSetTextFieldInput(Find("DefinedRGBCategoryTF"), category);
    ZrSetTextFieldInput(Find("DefinedRGBNameTF"), name);
    const char* components[][2] = {{"r", "RedNF"}, {"g", "GreenNF"}, {"b", "BlueNF"}};
    // A component that is missing from the arguments leaves its field as it is, so the stored
    // colour then mixes returned and present values.
    for (const auto& c : components)
        if (auto* v = static_cast<const int32_t*>(GetPopupArg(args, c[0])))
            ZrSetNumericFieldInput(Find(c[1]), *v);
    StoreSurfaceRGB();
    // Removed last, because category and name were obtained from these arguments and are used
    // above.
    for (const char* arg : {"category", "name", "r", "g", "b"}) RemovePopupArg(args, arg);
}

// The present field values travel as the dialog's start values. The return function is registered
// before opening, and the popup callback runs only after the dialog is open.
int BrowseRGBPressed(ZrWidget)
{
    PopupCallArgs* args = NewPopupCallArgs(nullptr);
    PutPopupArgStr(args, "category", FieldText("DefinedRGBCategoryTF"));
    PutPopupArgStr(args, "name", FieldText("DefinedRGBNameTF"));
    PutPopupArgInt(args, "r", ZrNumericFieldInput(Find("RedNF")));
    PutPopupArgInt(args, "g", ZrNumericFieldInput(Find("GreenNF")));
    PutPopupArgInt(args, "b", ZrNumericFieldInput(Find("BlueNF")));
    PutPopupCaller(kPkg, "SurfaceSelectRGB", &DatabaseColourReturned, args);
    OpenSurfaceSelectRGB();
    RunPopupCallback(kPkg, "SurfaceSelectRGB");
    return 0;
}

void TexturePathReturned(void*, PopupCallArgs* args)
{
    if (!args || args->cancelled) return;
    auto* path = static_cast<const char*>(GetPopupArg(args, "path"));
    if (!path) return;
    // The path is passed on as a copy that lives until the call ends; the argument itself is
    // removed afterwards.
    TakeTextureFile(std::string(path).c_str());
    RemovePopupArg(args, "path");
}

int PreviewPressed(ZrWidget)
{
    PutPopupCaller(kPkg, "BrowseTexture", &TexturePathReturned, NewPopupCallArgs(nullptr));
    OpenBrowseTexture();
    RunPopupCallback(kPkg, "BrowseTexture");
    return 0;
}

void TextureSpaceReturned(void*, PopupCallArgs* args)
{
    if (!args || args->cancelled) return;
    auto* use = static_cast<const int32_t*>(GetPopupArg(args, "use"));
    if (!use) return;
    // The mapping dialog reports back only whether its settings are to be used; nothing is stored
    // in the surface here.
    if (*use) EnableApply();
    RemovePopupArg(args, "use");
}

int AdvancedPressed(ZrWidget)
{
    PopupCallArgs* args = NewPopupCallArgs(nullptr);
    // Starts as 0, so Apply is enabled only if the dialog changes the value.
    PutPopupArgBool(args, "use", 0);
    PutPopupCaller(kPkg, "SurfaceTextureSpace", &TextureSpaceReturned, args);
    OpenTextureSpaceDialog();
    RunPopupCallback(kPkg, "SurfaceTextureSpace");
    return 0;
}

int TextureBrowsePressed(ZrWidget)
{
    // The last used filter is offered again. The chooser gets its address and may change it, but
    // the preference is saved only once a file has been chosen, so a cancelled choice leaves it
    // alone.
    int filter = GetPrefINT("Std", "SurfaceTextureFilterInx");
    strpseq* filters = NewStrPSeq(6);
    const char* kinds[][2] = {{"FilterJPEG", "*.jpg;*.jpeg"}, {"FilterTIFF", "*.tif;*.tiff"},
                              {"FilterTGA", "*.tga"},         {"FilterDIB", "*.dib;*.bmp"},
                              {"FilterLWI", "*.lwi"},         {"FilterAll", "*.*"}};
    for (const auto& k : kinds) AppendStrPSeq(filters, Text(k[0]), const_cast<char*>(k[1]));
    char file[kFileDialogPathSize] = "";
    const char* chosen =
        ChooseFileToRead(file, Find("Window"), filters, &filter, GetTexturePath(), nullptr);
    DeleteStrPSeq(filters);
    if (!chosen || !*chosen) return 0;
    PutPrefINT("Std", "SurfaceTextureFilterInx", filter);
    SavePrefs();
    TakeTextureFile(chosen);
    return 0;
}

int ColourFromTexturePressed(ZrWidget)
{
    // An empty field ends the step before the colour is touched.
    const std::string path = FieldText("TextureFileNameTF");
    if (path.empty()) return 0;
    const Surface3DHooks& hooks = GetSurface3DHooks();
    // Without the averaging hook the colour becomes black, 0, 0, 0.
    const rgb colour = hooks.textureAverage ? hooks.textureAverage(path.c_str()) : MakeRgb(0, 0, 0);
    ZrSetNumericFieldInput(Find("RedNF"), GetRgbRed(colour));
    ZrSetNumericFieldInput(Find("GreenNF"), GetRgbGreen(colour));
    ZrSetNumericFieldInput(Find("BlueNF"), GetRgbBlue(colour));
    StoreSurfaceRGB();
    ZrSetTextFieldInput(Find("DefinedRGBCategoryTF"), "");
    ZrSetTextFieldInput(Find("DefinedRGBNameTF"), "");
    return 0;
}

}  // namespace

namespace surface_dialog {

// Each widget is registered by name with Put, and the rest of the dialog reaches it through Find
// with the same name, so a renamed widget must be changed in both places.
void BuildTextureContainer(ZrWidget control)
{
    ZrWidget box = CreateContainer(control, nullptr, 10, 150, 100, 20, Text("Texture"));
    Put("TextureContainer", box);
    Put("TextureFileNameLabel", CreateMessage(box, 10, 18, "", nullptr));
    Put("TextureFileNameTF",
        CreateTxtField(box, nullptr, nullptr, nullptr, 10, 18, 0, 30, "", 0, 0, nullptr, 1));
    Put("TextureFileBrowseButton",
        CreateButton(box, &TextureBrowsePressed, 10, 45, Text("BrowseLabel"), 0, 0, nullptr));
    Put("PreviewBrowseButton",
        CreateButton(box, &PreviewPressed, 90, 45, Text("PreviewLabel"), 0, 0, nullptr));
    Put("AdvancedButton",
        CreateButton(box, &AdvancedPressed, 170, 45, Text("TextureSpaceLabel2"), 0, 0, nullptr));
    // Sized last, once the children that determine the extent exist.
    ZrAutoSizeContainer(box, 5);
}

void BuildRGBContainer(ZrWidget control)
{
    ZrWidget box = CreateContainer(control, nullptr, 10, 230, 100, 20, Text("RGBContainerLabel"));
    Put("RGBContainer", box);
    Put("GetRGBFromTextureButton", CreateButton(box, &ColourFromTexturePressed, 200, 17,
                                                Text("GetRGBFromTextureLabel"), 0, 0, nullptr));
    Put("RGBName", CreateDropDownListBox(box, &NameChosen, 10, 18, 100, 200));
    const char* letters[][2] = {{"RedMsg", "R"}, {"GreenMsg", "G"}, {"BlueMsg", "B"}};
    const char* fields[] = {"RedNF", "GreenNF", "BlueNF"};
    // The rows stand 25 apart, at 50, 75 and 100. letters and fields run in parallel, so both must
    // keep the order red, green, blue. Typing stores the colour through ComponentTyped, while
    // accepting only selects "Custom".
    for (int i = 0; i < 3; ++i) {
        Put(letters[i][0], CreateMessage(box, 10, 50 + 25 * i, letters[i][1], nullptr));
        Put(fields[i], CreateNumField(box, &ComponentAccepted, &ComponentTyped, nullptr, 25,
                                      50 + 25 * i, 0, 5, "", 0, 0, 0, 255, nullptr));
    }
    Put("CategoryLabel", CreateMessage(box, 100, 52, Text("Category"), nullptr));
    Put("DefinedRGBCategoryTF",
        CreateTxtField(box, nullptr, nullptr, nullptr, 160, 50, 0, 45, "", 0, 0, nullptr, 1));
    Put("DescriptionLabel", CreateMessage(box, 100, 77, Text("Description"), nullptr));
    Put("DefinedRGBNameTF",
        CreateTxtField(box, nullptr, nullptr, nullptr, 160, 75, 50, 0, "", 0, 0, nullptr, 1));
    Put("BrowseRGBButton",
        CreateButton(box, &BrowseRGBPressed, 120, 17, Text("BrowseLabel"), 0, 0, nullptr));
    ZrAutoSizeContainer(box, 5);
}

void BuildStateContainer(ZrWidget control)
{
    ZrWidget box = CreateContainer(control, nullptr, 10, 350, 100, 20, Text("StateContainerLabel"));
    Put("StateContainer", box);
    // Created empty; FillStateNameList supplies the items whose names StateChosen receives.
    Put("StateName", CreateDropDownListBox(box, &StateChosen, 10, 18, 100, 250));
    ZrAutoSizeContainer(box, 5);
}

// Enables the parts that belong to the chosen surface type. "RGB" and "State" enable their own
// part alone. "Texture" also enables the colour part if the surface is shown in 2D, because the
// colour is then needed beside the texture. With no current surface nothing changes, and an
// unknown or null item switches no container.
void ShowSurfaceTypeContainers(const char* item)
{
    SurfaceRecord* s = GetCurrentSurface();
    if (!s) return;
    const bool in2D = s->in2D != 0;
    const bool rgb = item && std::strcmp(item, "RGB") == 0;
    const bool state = item && std::strcmp(item, "State") == 0;
    const bool texture = item && std::strcmp(item, "Texture") == 0;
    if (rgb || (texture && in2D)) {
        Enable("RGBContainer", 1);
        Enable("BrowseRGBButton", 1);
        // Must follow the enabling of RGBContainer, whose state it tests. It may disable the
        // browse button again if a named colour is selected.
        UpdateDefinedRGBFields();
        if (rgb) {
            Enable("StateContainer", 0);
            Enable("TextureContainer", 0);
        }
    }
    if (state) {
        Enable("StateContainer", 1);
        Enable("RGBContainer", 0);
        Enable("BrowseRGBButton", 0);
        Enable("TextureContainer", 0);
    }
    if (texture) {
        Enable("TextureContainer", 1);
        Enable("StateContainer", 0);
        if (!in2D) {
            Enable("RGBContainer", 0);
            Enable("BrowseRGBButton", 0);
        }
    }
    // All three parts stay visible for every type; only their enabled state differs.
    for (const char* part : {"RGBContainer", "StateContainer", "TextureContainer"})
        ZrShowWidget(Find(part));
    Enable("In2DMSG", in2D ? 1 : 0);
}

}  // namespace surface_dialog

// ---- Interface ----

void FillRGBNameList()
{
    ZrWidget list = Find("RGBName");
    ZrClearDropDownListBox(list);
    // The label is what the list shows; the row key is what NameChosen receives and looks up in
    // the same table.
    for (const auto& [label, key] : SortedRows("SurfaceRGBColor", nullptr))
        ZrAppendDropDownListBox(list, label.c_str(), key.c_str());
    // Appended after the sorted rows, so it stays last whatever the labels are. Its key is
    // compared literally in several handlers and must not be translated.
    ZrAppendDropDownListBox(list, Text("Custom"), "Custom");
}

void FillStateNameList()
{
    ZrWidget list = Find("StateName");
    ZrClearDropDownListBox(list);
    // The item name comes from the "stateName3D" column and is what StateChosen stores in the
    // surface, so it may differ from the row's key.
    for (const auto& [label, name] : SortedRows("SurfaceStateColor", "stateName3D"))
        ZrAppendDropDownListBox(list, label.c_str(), name.c_str());
}

void UpdateDefinedRGBFields()
{
    const char* name = ZrGetDropDownListBoxSelection2(Find("RGBName"));
    // Category, name and browsing apply only to a custom colour in an enabled colour part. For a
    // named colour, or while the part is disabled, all four widgets are switched off.
    if ((name && std::strcmp(name, "Custom") != 0) || !ZrIsWidgetEnabled(Find("RGBContainer"))) {
        for (const char* w : {"DefinedRGBCategoryTF", "DefinedRGBNameTF", "BrowseRGBButton",
                              "GetRGBFromTextureButton"})
            Enable(w, 0);
        return;
    }
    for (const char* w : {"DefinedRGBCategoryTF", "DefinedRGBNameTF", "BrowseRGBButton"})
        Enable(w, 1);
    // Needs two more conditions than the others: a texture file in the field and "Texture" as the
    // active type.
    Enable("GetRGBFromTextureButton",
           *FieldText("TextureFileNameTF") &&
               ZrIsCheckBoxWidgetSelected2(Find("ActiveChoice"), "Texture"));
}

// Mapping is offered for a state whose look is a texture on the selected object, and for a texture
// surface with a file name in the field. Any other type, or no surface, disables the button.
void UpdateAdvancedButton()
{
    SurfaceRecord* s = GetCurrentSurface();
    bool on = false;
    if (s && s->type == kSurfaceState)
        on = IsStateTexture(GetSelectObj(), s->state ? s->state->name : nullptr) != 0;
    else if (s && s->type == kSurfaceTexture)
        on = *FieldText("TextureFileNameTF") != '\0';
    Enable("AdvancedButton", on);
    // Both sub-dialogs are hidden on every call, even if the button stays enabled, so neither
    // remains open over a surface whose state or texture has just changed.
    HideSubDialog("SurfaceTextureSpace");
    HideSubDialog("SurfaceSelectRGB");
}

// Builds a new colour from the widgets and puts it into the current surface. Fields 255, 128, 0
// with "Custom" selected are stored together with the category and name texts; with a named colour
// selected both texts are passed as null. Apply is enabled even if there is no current surface.
void StoreSurfaceRGB()
{
    const int32_t r = ZrNumericFieldInput(Find("RedNF"));
    const int32_t g = ZrNumericFieldInput(Find("GreenNF"));
    const int32_t b = ZrNumericFieldInput(Find("BlueNF"));
    if (SurfaceRecord* s = GetCurrentSurface()) {
        const char* name = ZrGetDropDownListBoxSelection2(Find("RGBName"));
        const bool custom = name && std::strcmp(name, "Custom") == 0;
        SetSurfaceColor(s, NewSurfaceColor(MakeRgb(r, g, b), name,
                                           custom ? FieldText("DefinedRGBCategoryTF") : nullptr,
                                           custom ? FieldText("DefinedRGBNameTF") : nullptr));
        UpdateDefinedRGBFields();
    }
    EnableApply();
}

void StoreTextureFileName()
{
    // An empty field is stored as an empty name. The button update follows the store, because it
    // depends on the surface's type and the same field.
    if (SurfaceRecord* s = GetCurrentSurface())
        SetSurfaceTexture(s, NewSurfaceMaterialName(FieldText("TextureFileNameTF")));
    UpdateAdvancedButton();
}
