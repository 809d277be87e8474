// The import settings tab: the defaults with which scanned drawings, background pictures,
// DWG/DXF files and 3D models are brought in. Every value lives in the preference that the
// importing dialog reads; the tab only shows and writes them.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "kernel/arch/win32/sysdep/widget/combobox.h"
#include "kernel/arch/win32/sysdep/widget/container.h"
#include "kernel/arch/win32/sysdep/widget/focus.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/setting.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/decimal.h"
#include "kernel/basic/error.h"
#include "kernel/basic/hash.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/units.h"
#include "kernel/common/pref.h"
#include "kernel/dbms/tabledb.h"
#include "kernel/rswidget/construct.h"
#include "kernel/ui/popup/controlpanel/controlpanel.h"
#include "kernel/ui/popup/controlpanel/tabs.h"

// Builds four titled boxes of label, choice and custom-field rows, fills them from the preferences
// and writes them back. The build step registers the widgets under names and the later steps look
// them up by those names, so BuildImportSettingsTab has to run before refresh, apply or selection.
// A choice of "..." turns on the row's text field, and that enabled state later decides whether
// the field's text counts. Refresh also lays the page out again, as the material list can change
// in size.
ZR_SOURCE_NAME("kernel/ui/popup/controlpanel/importtab");

namespace {

constexpr const char* kPkg = "ZR";
constexpr const char* kWindow = "TabbedControlPanel";
// Both the item the user sees and the mark for "use the text field". The choice functions compare
// with exactly this text.
constexpr const char* kCustom = "...";

ZrWidget Find(const char* name) { return ZrGetWidgetExact(kPkg, kWindow, name); }
void Put(const char* name, ZrWidget widget) { ZrPutWidget(kPkg, kWindow, name, widget); }

// One row of a container: its label, its choice widget and its custom field (or none).
struct Row {
    // Name under which the label widget is registered, not the text shown.
    const char* label;
    const char* labelKey;
    // Registered name of the choice: a setting widget, except in kMaterial, where it is a
    // drop-down list box.
    const char* setting;
    // Null for a row without free input. BuildRow tests for that, while ShowField, PlaceField and
    // ChosenValue expect a row that has a field.
    const char* field;
};
constexpr Row kScannerScale = {"DrawingScale1Msg", "DrawingScale1Label", "ScannerScaleSetting",
                               "ScannerScaleTF"};
constexpr Row kScannerDpi = {"DpiLabelMsg", "DpiLabel", "ScannerDpiSetting", "ScannerDpiTF"};
constexpr Row kImage = {"ImageZoomMsg", "ImageZoomLabel", "ImageSetting", "ImageTF"};
constexpr Row kACadScale = {"ACadScaleMessage", "Scale1Label", "ACadScaleSetting", "ACadScaleTF"};
constexpr Row kACadUnit = {"ACadUnitMessage", "ModelSpaceUnit", "ACadUnitSetting", nullptr};
constexpr Row kThreeDZoom = {"ThreeDZoomMsg", "ZoomPercent", "ThreeDZoomSetting", "ThreeDZoomTF"};
constexpr Row kMaterial = {"ThreeDColorMsg", "3DMaterial", "ThreeDColorListDropDown", nullptr};

// Presets are matched character by character with the stored text, so "20" finds its item while
// "20.0" would be shown as a custom value.
const std::vector<const char*> kScaleItems = {"20", "25", "50", "100", kCustom};
const std::vector<const char*> kDpiItems = {"100", "150", "300", "600", "1200", kCustom};
const std::vector<const char*> kImageItems = {"10", "25", "50", "100", "200", kCustom};
// Percentages, whereas the preference holds a factor: "25" here belongs to a stored 0.25.
const std::vector<const char*> kZoomItems = {"1", "10", "25", "50", "100", kCustom};

// A preference read through its getter: the default is stored first when it is absent.
const char* GetTextPref(const char* pkg, const char* name, const char* fallback)
{
    // A refresh alone can thus save preferences, before the user applies anything.
    if (!HasPref(pkg, name)) {
        PutPrefSTR(pkg, name, fallback);
        SavePrefs();
    }
    return GetPrefSTR(pkg, name);
}

// Saves after each single value, so an apply stores its settings one after the other and not as
// one unit.
void PutTextPref(const char* pkg, const char* name, const char* text)
{
    PutPrefSTR(pkg, name, text);
    SavePrefs();
}

double GetImport3DSetting()
{
    if (!HasPref("StdCommon", "Import3DSetting")) {
        PutPrefREAL("StdCommon", "Import3DSetting", 1);
        SavePrefs();
    }
    return GetPrefREAL("StdCommon", "Import3DSetting");
}

bool IsCustom(const char* setting) { return ZrIsSelectedSettingStr(Find(setting), kCustom) != 0; }

// Enabled state and visibility change together. ApplyImportSettingsTab asks only whether the ACad
// scale field is enabled, so a field that was merely hidden would still have its text stored.
void ShowField(const Row& row)
{
    ZrWidget field = Find(row.field);
    if (!field) return;
    const int on = IsCustom(row.setting) ? 1 : 0;
    ZrEnableWidget(field, on);
    if (on)
        ZrShowWidget(field);
    else
        ZrHideWidget(field);
}

void UpdateScannerFields()
{
    ShowField(kScannerScale);
    ShowField(kScannerDpi);
}
void UpdateImageField() { ShowField(kImage); }
void UpdateACadField() { ShowField(kACadScale); }
void UpdateThreeDField() { ShowField(kThreeDZoom); }

// A choice of a row with a custom field: the fields follow, "..." takes the focus to the field.
int Chosen(const Row& row, void (*update)(), const char* name)
{
    // Comes first, so that the field is already enabled and visible when the focus moves to it.
    update();
    if (name && strcmp(name, kCustom) == 0) ZrSetWidgetFocus(Find(row.field));
    MarkControlPanelChanged();
    return 0;
}
int ScannerScaleChosen(ZrWidget, const char*, const char* name)
{
    return Chosen(kScannerScale, &UpdateScannerFields, name);
}
int ScannerDpiChosen(ZrWidget, const char*, const char* name)
{
    return Chosen(kScannerDpi, &UpdateScannerFields, name);
}
int ImageChosen(ZrWidget, const char*, const char* name)
{
    return Chosen(kImage, &UpdateImageField, name);
}
int ACadScaleChosen(ZrWidget, const char*, const char* name)
{
    return Chosen(kACadScale, &UpdateACadField, name);
}
int ThreeDZoomChosen(ZrWidget, const char*, const char* name)
{
    return Chosen(kThreeDZoom, &UpdateThreeDField, name);
}
int ACadUnitChosen(ZrWidget, const char*, const char*)
{
    // The unit row has no field; this repeats the state of the scale field in the same box, which
    // depends on the scale choice alone.
    UpdateACadField();
    MarkControlPanelChanged();
    return 0;
}

// In each item pair the first text is what the user reads and the second is the value that is
// selected and stored. The positions given here are provisional: LayOut moves the label, the
// choice and the field.
void BuildRow(ZrWidget box, const Row& row, ZrSettingSelectCB chosen,
              const std::vector<std::pair<std::string, std::string>>& items)
{
    Put(row.label, CreateMessage(box, 10, 20, GetRs(kPkg, row.labelKey), nullptr));
    ZrWidget setting = CreateSetting(box, chosen, 100, 16, "", 1, 0, 0, 1);
    for (const auto& item : items)
        ZrAppendSetting(setting, item.first.c_str(), item.second.c_str(), nullptr);
    Put(row.setting, setting);
    if (!row.field) return;
    // All four use this one name: the last one stays registered.
    Put("NoneLabel", CreateMessage(box, 300, 16, "", nullptr));
    // Shown as typed: these are numbers, not secrets.
    Put(row.field, CreateTxtField(box, &MarkControlPanelChangedField, nullptr, nullptr, 300, 16, 0,
                                  5, "", 0, 0, nullptr, 1));
}

std::vector<std::pair<std::string, std::string>> Same(const std::vector<const char*>& names)
{
    std::vector<std::pair<std::string, std::string>> items;
    for (const char* name : names) items.emplace_back(name, name);
    return items;
}

// Each container starts at the same 15, 15; LayOut stacks the later ones below the first, which
// keeps this position.
ZrWidget BuildContainer(ZrWidget page, const char* name, const char* titleKey)
{
    ZrWidget box = CreateContainer(page, nullptr, 15, 15, 100, 20, GetRs(kPkg, titleKey));
    Put(name, box);
    return box;
}

// The label's top on the choice's, its right 5 left of the column; the choice centred on it.
void PlaceLabel(const Row& row)
{
    ZrWidget label = Find(row.label);
    ZrWidget choice = Find(row.setting);
    // Reads the choice's current position, so the caller places the choice first. With the column
    // at 120 and a label 80 wide, the label starts at 35 and ends at 115.
    ZrSetWidgetPos(label, ZrGetWidgetX(choice) - ZrGetWidgetWidth(label) - 5, ZrGetWidgetY(choice));
    int32_t height = ZrGetWidgetHeight(label);
    // An odd height is rounded up to get an exact half: a label of 15 counts as 16, and a choice
    // 21 high then starts at the label's top + 8 - 10, which is 2 above it.
    height += height & 1;
    ZrSetWidgetY(choice, ZrGetWidgetY(label) + height / 2 - ZrGetWidgetHeight(choice) / 2);
}

// Has to follow PlaceLabel, which may still shift the choice vertically.
void PlaceField(const Row& row)
{
    ZrWidget choice = Find(row.setting);
    ZrSetWidgetPos(Find(row.field), ZrGetWidgetRight(choice), ZrGetWidgetY(choice) + 2);
}

// The order matters because each step reads what the one before has set: label widths give the
// column, choices and labels go to it, fields attach to the choices, and the boxes are sized last.
// Offsets do not add up when it runs again, since every first row starts from 16.
void LayOut()
{
    const Row* rows[] = {&kScannerScale, &kScannerDpi, &kImage,   &kACadScale,
                         &kACadUnit,     &kThreeDZoom, &kMaterial};
    // A missing label or choice leaves the whole page as it was instead of half arranged.
    for (const Row* row : rows)
        if (!Find(row->label) || !Find(row->setting)) return;
    ZrAutoSizeDropDownListBox(Find(kMaterial.setting), 0);
    int32_t w = 0;
    for (const Row* row : rows) w = std::max(w, ZrGetWidgetWidth(Find(row->label)));
    // The widest label sets the column for all boxes: with w = 90 the choices stand at 110 and
    // that label starts at 110 - 90 - 5 = 15.
    const int32_t column = w + 20;
    auto firstRow = [&](const Row& row) {
        ZrSetWidgetPos(Find(row.setting), column, 16);
        PlaceLabel(row);
    };
    // The gap counts from the bottom of the choice above after its centring, so rows are placed
    // from top to bottom.
    auto secondRow = [&](const Row& above, const Row& row, int gap) {
        ZrSetWidgetPos(Find(row.setting), column, ZrGetWidgetDown(Find(above.setting)) + gap);
        PlaceLabel(row);
    };
    firstRow(kScannerScale);
    secondRow(kScannerScale, kScannerDpi, 14);
    firstRow(kImage);
    firstRow(kACadScale);
    secondRow(kACadScale, kACadUnit, 14);
    firstRow(kThreeDZoom);
    secondRow(kThreeDZoom, kMaterial, 12);
    for (const Row* row : {&kScannerScale, &kScannerDpi, &kImage, &kACadScale, &kThreeDZoom})
        PlaceField(*row);

    // The right edges are read while the array is initialised, so it must stay below the
    // PlaceField loop.
    struct Box {
        const char* name;
        const Row* last;
        int32_t right;
    } boxes[] = {
        {"ScannerContainer", &kScannerDpi,
         std::max(ZrGetWidgetRight(Find("ScannerScaleTF")),
                  ZrGetWidgetRight(Find("ScannerDpiTF")))},
        {"ImageContainer", &kImage, ZrGetWidgetRight(Find("ImageTF"))},
        {"ACadContainer", &kACadUnit, ZrGetWidgetRight(Find("ACadUnitSetting"))},
        {"ThreeDContainer", &kMaterial, ZrGetWidgetRight(Find("ThreeDZoomTF"))},
    };
    ZrWidget above = nullptr;
    int32_t widest = 0;
    for (const Box& b : boxes) {
        ZrWidget box = Find(b.name);
        // Sized before the next box is placed, since the next top is this bottom plus 12.
        ZrSetWidgetSize(box, b.right + 12, ZrGetWidgetDown(Find(b.last->setting)) + 12);
        if (above) ZrSetWidgetPos(box, ZrGetWidgetX(above), ZrGetWidgetDown(above) + 12);
        widest = std::max(widest, ZrGetWidgetWidth(box));
        above = box;
    }
    // Needs a second pass: the greatest width is known only after all boxes have been sized.
    for (const Box& b : boxes) ZrSetWidgetWidth(Find(b.name), widest);
}

// A stored text: its preset item when there is one, else "..." with the text in the field.
void ShowChoice(const Row& row, const std::vector<const char*>& presets, const char* value)
{
    // The "..." entry is left out of the search. With kScaleItems, "50" selects its item, while
    // "75" or an empty text selects "..." and goes into the field.
    const bool preset = std::any_of(presets.begin(), presets.end(), [&](const char* p) {
        return strcmp(p, kCustom) != 0 && strcmp(p, value) == 0;
    });
    ZrSelectSettingStr(Find(row.setting), preset ? value : kCustom);
    if (!preset) ZrSetTextFieldInput(Find(row.field), value);
}

// The selected item, or for "..." the field's text (empty while the field is disabled).
std::string ChosenValue(const Row& row)
{
    const char* selected = ZrGetSettingSelectLabel(Find(row.setting));
    if (strcmp(selected, kCustom) != 0) return selected;
    ZrWidget field = Find(row.field);
    // Relies on ShowField having run since the choice last changed, as that sets the enabled
    // state.
    if (!ZrIsWidgetEnabled(field)) return "";
    return ZrTextFieldInput(field);
}

void FillMaterials()
{
    ZrWidget drop = Find(kMaterial.setting);
    // Each refresh rebuilds the list, so entries do not pile up.
    ZrClearDropDownListBox(drop);
    // No table yet (the package's databases are not loaded) is an empty list, not an error.
    if (!HasDbTable("StdCommon", "SurfaceStateColor")) return;
    // This function has to free the set, and does so once the key texts are copied into names.
    HashSet* keys = GetTupleKeys("StdCommon", "SurfaceStateColor");
    if (!keys) return;
    std::vector<std::string> names;
    // The mask is itself the last bucket index, hence <=: a mask of 7 means buckets 0 to 7, each a
    // chain of links.
    for (int b = 0; b <= keys->mask; b++)
        for (auto* e = static_cast<HashLink*>(keys->buckets[b]); e; e = e->next)
            names.emplace_back(reinterpret_cast<const char*>(e->key));
    DeleteHashSetItems(keys);  // frees the set too
    // Hash order is arbitrary. Sorting by key here and stably by label below gives a fixed order,
    // in which equal labels keep their key order.
    std::sort(names.begin(), names.end());
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const std::string& key : names) {
        const char* label =
            GetTupleSTR("StdCommon", "SurfaceStateColor", key.c_str(), "explanation");
        const char* state =
            GetTupleSTR("StdCommon", "SurfaceStateColor", key.c_str(), "stateName3D");
        // A std::string must not be built from a null pointer, so a null text becomes an empty
        // one.
        pairs.emplace_back(label ? label : "", state ? state : "");
    }
    // Byte-wise by the label, as the list is shown.
    std::stable_sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) {
        // Capitals sort before small letters: "Zinc" comes ahead of "aluminium".
        return strcmp(a.first.c_str(), b.first.c_str()) < 0;
    });
    // The label is shown; the state name is the value that Import3DMaterial stores and by which
    // the entry is selected again.
    for (const auto& pair : pairs)
        ZrAppendDropDownListBox(drop, pair.first.c_str(), pair.second.c_str());
}

}  // namespace

const char* ACadModelSpaceUnitOf(int32_t distUnit)
{
    // The result is text because it is stored as it stands and selected by string: "3.28084" would
    // not equal "3.2808398950". Codes without a case, such as 2, give "1000".
    switch (distUnit) {
    case 1:
    case 4:
        return "1";
    case 3:
    case 6:
        return "3.2808398950";
    case 5:
        return "10";
    case 7:
    case 8:
        return "39.3700787401";
    default:
        return "1000";
    }
}

// Matters only until ACadModelSpaceUnit is first stored; from then on GetTextPref returns the
// stored text, whatever GetDistUnit says.
const char* DefaultACadModelSpaceUnit() { return ACadModelSpaceUnitOf(GetDistUnit()); }

void BuildImportSettingsTab(const char*, const char*, ZrWidget page)
{
    ZrWidget box = BuildContainer(page, "ScannerContainer", "BackgroundBitmap");
    BuildRow(box, kScannerScale, &ScannerScaleChosen, Same(kScaleItems));
    BuildRow(box, kScannerDpi, &ScannerDpiChosen, Same(kDpiItems));
    ZrAutoSizeContainer(box, 5);

    box = BuildContainer(page, "ImageContainer", "BackgroundImagePopupTitle");
    BuildRow(box, kImage, &ImageChosen, Same(kImageItems));
    ZrAutoSizeContainer(box, 5);

    box = BuildContainer(page, "ACadContainer", "AutoCad");
    BuildRow(box, kACadScale, &ACadScaleChosen,
             Same({std::begin(kACadScaleItems), std::end(kACadScaleItems)}));
    std::vector<std::pair<std::string, std::string>> units;
    for (const auto& unit : kACadUnitItems) units.emplace_back(GetRs(kPkg, unit.key), unit.item);
    BuildRow(box, kACadUnit, &ACadUnitChosen, units);
    ZrAutoSizeContainer(box, 5);

    box = BuildContainer(page, "ThreeDContainer", "Import3DPopup");
    BuildRow(box, kThreeDZoom, &ThreeDZoomChosen, Same(kZoomItems));
    Put(kMaterial.label, CreateMessage(box, 10, 20, GetRs(kPkg, kMaterial.labelKey), nullptr));
    // Not built by BuildRow, as its entries come from a database table; it stays empty until
    // RefreshImportSettingsTab fills it.
    Put(kMaterial.setting,
        CreateDropDownListBox(box, &MarkControlPanelChangedCB, 100, 40, 100, 88));
    ZrAutoSizeContainer(box, 5);
    LayOut();
}

void RefreshImportSettingsTab(ZrWidget)
{
    ShowChoice(kScannerScale, kScaleItems,
               GetTextPref("StdCommon", "BackgroundScaleSetting", "20"));
    ShowChoice(kScannerDpi, kDpiItems, GetTextPref("StdCommon", "BackgroundDpiSetting", "100"));
    // Follows both ShowChoice calls, because the field states derive from the choices just
    // selected.
    UpdateScannerFields();
    ShowChoice(kImage, kImageItems, GetTextPref("StdCommon", "ImageZoomSetting", "100"));
    UpdateImageField();

    // This row uses two preferences: ACadScale keeps the choice, "..." included, and ACadScaleText
    // the typed text. A custom 75 is held as "..." and "75", where a scanner row would hold just
    // "75".
    ZrSelectSettingStr(Find(kACadScale.setting), GetTextPref("Std", "ACadScale", "1"));
    ZrSetTextFieldInput(Find(kACadScale.field), GetTextPref("Std", "ACadScaleText", ""));
    ZrSelectSettingStr(Find(kACadUnit.setting),
                       GetTextPref("Std", "ACadModelSpaceUnit", DefaultACadModelSpaceUnit()));
    UpdateACadField();

    const double zoom = GetImport3DSetting() * 100;
    char text[64];
    // %g gives up to six significant digits without trailing zeros, so a stored 0.25 becomes "25"
    // and matches a preset, while 0.333 becomes "33.3" and leads to the custom field.
    snprintf(text, sizeof text, "%g", zoom);
    const bool preset = std::any_of(kZoomItems.begin(), kZoomItems.end(), [&](const char* p) {
        return strcmp(p, kCustom) != 0 && strcmp(p, text) == 0;
    });
    if (preset) {
        ZrSelectSettingStr(Find(kThreeDZoom.setting), text);
    } else {
        ZrSelectSettingStr(Find(kThreeDZoom.setting), kCustom);
        char decimal[64];
        // The field gets a text of its own, since %g may switch to an exponent for large numbers.
        SNPrintDecimal(decimal, sizeof decimal, zoom, 0, 0, 2);
        ZrSetTextFieldInput(Find(kThreeDZoom.field), decimal);
    }
    UpdateThreeDField();

    // The list must be filled before the stored material can be selected in it.
    FillMaterials();
    ZrWidget drop = Find(kMaterial.setting);
    ZrSelectDropDownListBoxStr2(drop, GetTextPref("StdCommon", "Import3DMaterial", "Aluminium"));
    ZrAutoSizeDropDownListBox(drop, 10);
    LayOut();
}

int32_t ApplyImportSettingsTab(ZrWidget)
{
    // The temporary string from ChosenValue lives until the end of the statement, so its c_str()
    // stays valid during the call.
    PutTextPref("StdCommon", "BackgroundScaleSetting", ChosenValue(kScannerScale).c_str());
    PutTextPref("StdCommon", "BackgroundDpiSetting", ChosenValue(kScannerDpi).c_str());
    PutTextPref("StdCommon", "ImageZoomSetting", ChosenValue(kImage).c_str());

    PutTextPref("Std", "ACadScale", ZrGetSettingSelectLabel(Find(kACadScale.setting)));
    ZrWidget scaleField = Find(kACadScale.field);
    // With a preset scale the field is disabled, so an earlier custom text is replaced by an empty
    // one.
    PutTextPref("Std", "ACadScaleText",
                ZrIsWidgetEnabled(scaleField) ? ZrTextFieldInput(scaleField) : "");
    PutTextPref("Std", "ACadModelSpaceUnit", ZrGetSettingSelectLabel(Find(kACadUnit.setting)));

    // A custom zoom that does not read as a number keeps the stored zoom rather than 0.
    double zoom = 0;
    const char* selected = ZrGetSettingSelectLabel(Find(kThreeDZoom.setting));
    // Stays true for a preset, whose text is a plain number from kZoomItems.
    bool read = true;
    if (strcmp(selected, kCustom) != 0) {
        zoom = atof(selected);
    } else {
        ZrWidget field = Find(kThreeDZoom.field);
        read =
            ParseDecimal(ZrIsWidgetEnabled(field) ? ZrTextFieldInput(field) : "0", &zoom, 1) != 0;
    }
    if (read) {
        // Back from percent to factor: "25" is stored as 0.25, a typed "33.3" as 0.333.
        PutPrefREAL("StdCommon", "Import3DSetting", zoom / 100);
        SavePrefs();
    }
    const char* material = ZrGetDropDownListBoxSelection2(Find(kMaterial.setting));
    PutTextPref("StdCommon", "Import3DMaterial", material ? material : "");
    return 1;
}

void ImportSettingsTabSelected(ZrWidget)
{
    // Works from the choices as they stand and reads no preference, so edits not yet applied
    // survive.
    UpdateScannerFields();
    UpdateImageField();
    UpdateACadField();
    UpdateThreeDField();
}
