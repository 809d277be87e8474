// The rows the DWG/DXF import and export dialogs share; the 3D model import takes the file row.
#include "std/common/acad/dlgrows.h"

#include <algorithm>
#include <cstring>

#include "kernel/arch/win32/sysdep/widget/autosize.h"
#include "kernel/arch/win32/sysdep/widget/container.h"
#include "kernel/arch/win32/sysdep/widget/focus.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/setting.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/file.h"
#include "kernel/basic/rs.h"
#include "kernel/common/pref.h"
#include "kernel/core/ui/reload.h"
#include "kernel/rswidget/construct.h"
#include "kernel/ui/filelocation.h"

// Builds, places and reads the rows the drawing dialogs share, finding each widget again by
// package, popup and name, so that no widget pointers are kept here between calls. Building comes
// first: BuildACad3Dialog makes the popup, then its control, the file row and the scale and unit
// rows. Layout goes from top to bottom: PlaceACad3FileRow sizes the file box,
// LayOutACad3MeasureRows sets the second box under it and answers the right edge that
// PlaceACad3Buttons can align to. Browse starts from the typed path or the saved folder, and
// TakeACad3File stores what the next Browse will read.
ZrWidget BuildACad3FileRow(const char* pkg, const char* popup, ZrWidget control,
                           ZrTextFieldCB typed, ZrButtonCB browse, bool label, int columns)
{
    auto put = [&](const char* name, ZrWidget widget) { ZrPutWidget(pkg, popup, name, widget); };
    ZrWidget box = CreateContainer(control, nullptr, 10, 10, 80, 100, GetRs(pkg, "File"));
    put("PathContainer", box);
    if (label) put("PathTFLabel", CreateMessage(box, 10, 10, "", nullptr));
    put("PathTF",
        CreateTxtField(box, typed, nullptr, nullptr, 14, 14, 0, columns, "", 0, 1, nullptr, 1));
    put("BrowseButton", CreateButton(box, browse, 0, 0, GetRs(pkg, "BrowseLabel"), 0, 0, nullptr));
    return box;
}

ZrWidget BuildACad3ImportRows(const char* pkg, const char* popup, ZrWidget window,
                              const ACad3ImportRowHandlers& h)
{
    auto put = [&](const char* name, ZrWidget widget) { ZrPutWidget(pkg, popup, name, widget); };
    auto rs = [&](const char* key) { return GetRs(pkg, key); };
    ZrWidget control = CreateControl(window, nullptr, nullptr, 0, 0, 400, 300, nullptr, 0, 0);
    put("Control", control);
    BuildACad3FileRow(pkg, popup, control, h.pathTyped, h.browse, true, kACad3PathColumns);
    ZrWidget measure = CreateContainer(control, nullptr, 10, 60, 80, 100, rs("PropertiesLabel"));
    put("MeasureContainer", measure);
    put("ScaleMessage", CreateMessage(measure, 10, 16, rs("ScaleLabel"), nullptr));
    ZrWidget scale = CreateSetting(measure, h.scaleChosen, 100, 16, "", 1, 0, 0, 1);
    put("ScaleSetting", scale);
    // Each scale is both its own label and its own item, which lets ACad3ScaleItem read the label
    // and compare it with kACad3CustomScale.
    for (const char* item : kACad3Scales) ZrAppendSetting(scale, item, item, nullptr);
    ZrSelectSettingStrQuiet(scale, "1");
    put("ScaleTFLabel", CreateMessage(measure, 10, 16, "", nullptr));
    put("ScaleTF", CreateTxtField(measure, h.scaleTyped, nullptr, nullptr, 300, 16, 0, 10, "", 0, 0,
                                  nullptr, 1));
    put("UnitMessage2", CreateMessage(measure, 10, 40, rs("ModelSpaceUnit"), nullptr));
    ZrWidget unit = CreateSetting(measure, h.unitChosen, 100, 16, "", 1, 0, 0, 1);
    put("UnitSetting2", unit);
    // The label comes from the package's texts, while the item stays the same in each language;
    // ACad3UnitItem looks for the item.
    for (const auto& u : kACad3Units) ZrAppendSetting(unit, rs(u.key), u.item, nullptr);
    // The starting choices, "1" above and "1000" here, are also what ACad3ScaleItem and
    // ACad3UnitItem answer when nothing is selected.
    ZrSelectSettingStrQuiet(unit, "1000");
    return control;
}

ZrWidget BuildACad3Dialog(const char* pkg, const char* popup, const char* titleKey,
                          ZrPopupShowCB show, const ACad3ImportRowHandlers& handlers)
{
    ZrWidget window =
        CreatePopup(ZrGetWidget("ZR", "Main", "Window"), show, nullptr, 1, nullptr, nullptr, 100,
                    100, GetRs(pkg, titleKey), 0, 0, 0, 0, 0, 1, 25, 1600, 40, 1200);
    ZrPutWidget(pkg, popup, "Window", window);
    return BuildACad3ImportRows(pkg, popup, window, handlers);
}

// Reads the bottom edge of the file box, so PlaceACad3FileRow has to run before this.
void PlaceACad3MeasureRows(const char* pkg, const char* popup)
{
    auto W = [&](const char* name) { return ZrGetWidgetExact(pkg, popup, name); };
    ZrWidget box = W("PathContainer");
    ZrWidget measure = W("MeasureContainer");
    ZrSetWidgetPos(measure, ZrGetWidgetX(box), ZrGetWidgetDown(box) + 12);
    // The wider label sets one column for both rows: labels 60 and 85 wide give 20 + 85 = 105.
    const int column =
        20 + std::max(ZrGetWidgetWidth(W("ScaleMessage")), ZrGetWidgetWidth(W("UnitMessage2")));
    ZrPlaceLabelledRow(W("ScaleMessage"), W("ScaleSetting"), column, 16);
    // The unit row hangs from the bottom of ScaleSetting, so the scale row must be placed first.
    ZrPlaceLabelledRow(W("UnitMessage2"), W("UnitSetting2"), column,
                       ZrGetWidgetDown(W("ScaleSetting")) + 14);
    ZrWidget scale = W("ScaleSetting");
    ZrSetWidgetPos(W("ScaleTF"), ZrGetWidgetRight(scale) + 6, ZrGetWidgetY(scale));
    ZrAutoSizeContainer(measure, 5);
}

int LayOutACad3MeasureRows(const char* pkg, const char* popup)
{
    PlaceACad3MeasureRows(pkg, popup);
    ZrWidget box = ZrGetWidgetExact(pkg, popup, "PathContainer");
    ZrWidget measure = ZrGetWidgetExact(pkg, popup, "MeasureContainer");
    const int right = std::max(ZrGetWidgetRight(box), ZrGetWidgetRight(measure));
    // Each box keeps its left edge and grows to the common right one: with right at 400, a box at
    // x 10 becomes 390 wide.
    for (ZrWidget c : {box, measure}) ZrSetWidgetWidth(c, right - ZrGetWidgetX(c));
    return right;
}

// Both buttons are made at 0, 0 and get their real position from PlaceACad3Buttons, which needs
// their widths.
void BuildACad3Buttons(const char* pkg, const char* popup, ZrWidget control, ZrButtonCB ok,
                       ZrButtonCB cancel)
{
    ZrPutWidget(pkg, popup, "OKButton",
                CreateButton(control, ok, 0, 0, GetRs(pkg, "OkButtonLabel"), 1, 0, nullptr));
    ZrPutWidget(pkg, popup, "CancelButton",
                CreateButton(control, cancel, 0, 0, GetRs(pkg, "Cancel"), 0, 1, nullptr));
}

std::string ACad3PathText(const char* pkg, const char* popup)
{
    ZrWidget field = ZrGetWidgetExact(pkg, popup, "PathTF");
    // A field that isn't built and a null text both end as an empty string.
    const char* text = field ? ZrTextFieldInput(field) : nullptr;
    return text ? text : "";
}

const char* ACad3ScaleItem(const char* pkg, const char* popup)
{
    ZrWidget scale = ZrGetWidgetExact(pkg, popup, "ScaleSetting");
    const char* label = scale ? ZrGetSettingSelectLabel(scale) : nullptr;
    return label ? label : "1";
}

std::string ACad3ScaleText(const char* pkg, const char* popup)
{
    ZrWidget field = ZrGetWidgetExact(pkg, popup, "ScaleTF");
    return field ? ZrTextFieldInput(field) : "";
}

std::string ACad3UnitItem(const char* pkg, const char* popup)
{
    ZrWidget unit = ZrGetWidgetExact(pkg, popup, "UnitSetting2");
    // The kept items are tried one by one; a missing widget or no match falls through to the
    // default.
    for (const auto& u : kACad3Units)
        if (unit && ZrIsSelectedSettingStr(unit, u.item)) return u.item;
    return "1000";
}

void ShowACad3ScaleField(const char* pkg, const char* popup)
{
    ZrWidget field = ZrGetWidgetExact(pkg, popup, "ScaleTF");
    if (std::strcmp(ACad3ScaleItem(pkg, popup), kACad3CustomScale) == 0)
        ZrShowWidget(field);
    else
        ZrHideWidget(field);
}

void FocusACad3ScaleField(const char* pkg, const char* popup, const char* chosen)
{
    // Tests the text handed in and not the widget's state; null leaves the focus where it is.
    if (chosen && std::strcmp(chosen, kACad3CustomScale) == 0)
        ZrSetWidgetFocus(ZrGetWidgetExact(pkg, popup, "ScaleTF"));
}

std::string ACad3BrowseStart(const char* pkg, const char* popup)
{
    const std::string path = ACad3PathText(pkg, popup);
    char folder[260] = "";
    // The typed path wins only while the file can be read. The folder is written to the local
    // buffer and copied into the returned string before the buffer goes.
    if (!path.empty() && CanReadFile(path.c_str()))
        return ModifyFileName(folder, path.c_str(), "h");
    const char* last = HasPref("Std", "ACadPath") ? GetPrefSTR("Std", "ACadPath") : nullptr;
    return last ? last : "";
}

std::string ACad3BrowseLocation(const char* pkg, const char* popup)
{
    // Held in a named string so that the pointer passed on the next line stays valid during the
    // call; an empty start is passed as null.
    const std::string last = ACad3BrowseStart(pkg, popup);
    const char* folder = GetFileLocation("Std", "ACadPath", last.empty() ? nullptr : last.c_str());
    return folder ? folder : "";
}

strpseq* NewACad3Filters(const char* pkg, std::span<const ACad3Filter> filters)
{
    // Two strings for each filter, its label and then its pattern: the four import filters make
    // eight.
    strpseq* list = NewStrPSeq(2 * int(filters.size()));
    for (const ACad3Filter& f : filters)
        AppendStrPSeq(list, const_cast<char*>(GetRs(pkg, f.key)), const_cast<char*>(f.pattern));
    return list;
}

bool ChooseACad3ExportFile(const char* pkg, const char* popup, std::span<const ACad3Filter> filters,
                           int* index, const char* ext, const std::string& start, char* file)
{
    strpseq* list = NewACad3Filters(pkg, filters);
    // A dialog that answers yes but leaves the name empty counts as nothing chosen. The list is
    // deleted after the dialog either way.
    const bool chosen = OpenFileDialog(file, ZrGetWidgetExact(pkg, popup, "Window"), list, index,
                                       ext, start.empty() ? nullptr : start.c_str()) &&
                        *file;
    DeleteStrPSeq(list);
    return chosen;
}

void TakeACad3File(const char* pkg, const char* popup, const char* file, int filter)
{
    char folder[260] = "";
    PutPrefINT("Std", "WinDlgACadFilterInx", filter);
    // The folder saved here is the one ACad3BrowseStart falls back to when the typed path can't be
    // read.
    PutPrefSTR("Std", "ACadPath", ModifyFileName(folder, file, "h"));
    SavePrefs();
    ZrWidget field = ZrGetWidgetExact(pkg, popup, "PathTF");
    ZrSetTextFieldInput(field, file);
    ZrSetWidgetFocus(field);
}

void PlaceACad3FileRow(const char* pkg, const char* popup)
{
    auto W = [&](const char* name) { return ZrGetWidgetExact(pkg, popup, name); };
    ZrWidget path = W("PathTF"), browse = W("BrowseButton"), box = W("PathContainer");
    ZrSetWidgetPos(path, 14, 14);
    // Browse follows the path field and the box follows Browse: a field ending at 314 puts Browse
    // at 320, and if Browse ends at 390 the box becomes 403 wide.
    ZrSetWidgetPos(browse, ZrGetWidgetRight(path) + 6, 12);
    ZrSetWidgetWidth(box, ZrGetWidgetRight(browse) + 13);
    ZrSetWidgetHeight(box, ZrGetWidgetDown(browse) + 12);
}

void PlaceACad3Buttons(const char* pkg, const char* popup, const char* first, int y, int right)
{
    auto W = [&](const char* name) { return ZrGetWidgetExact(pkg, popup, name); };
    ZrWidget ok = W("OKButton"), cancel = W("CancelButton");
    // Placed from right to left, since OK needs Cancel's x. With right at 400, Cancel 70 wide
    // starts at 330, and OK 50 wide at 330 - 6 - 50 = 274.
    ZrSetWidgetPos(cancel, right - ZrGetWidgetWidth(cancel), y);
    ZrSetWidgetPos(ok, ZrGetWidgetX(cancel) - 6 - ZrGetWidgetWidth(ok), y);
    if (first) ZrSetWidgetPos(W(first), ZrGetWidgetX(W("PathContainer")), y);
    // The control is sized to the placed buttons before the popup is sized, so both calls must
    // stay last and in this order.
    ZrAutoSizeWidget(W("Control"), 6);
    ZrAutoSizePopup(W("Window"));
}

void GreyACad3Dialog(const char* pkg, const char* popup)
{
    // The order matters: Cancel is enabled again after all the control's children were disabled,
    // otherwise it would be greyed with them.
    ZrEnableChildren(ZrGetWidgetExact(pkg, popup, "Control"), 0);
    ZrEnableWidget(ZrGetWidgetExact(pkg, popup, "CancelButton"), 1);
}
