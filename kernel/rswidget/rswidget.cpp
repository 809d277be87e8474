// The resource-script widget creators: script in, platform widget out. Where a platform creator
// orders or names its arguments differently, the creator adapts here so that builders keep one
// calling pattern for every widget kind.
#include "kernel/rswidget/rswidget.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>

#include "kernel/arch/win32/sysdep/widget/divider.h"
#include "kernel/arch/win32/sysdep/widget/hyperlink.h"
#include "kernel/arch/win32/sysdep/widget/menu.h"
#include "kernel/arch/win32/sysdep/widget/message.h"
#include "kernel/arch/win32/sysdep/widget/numfield.h"
#include "kernel/arch/win32/sysdep/widget/picview.h"
#include "kernel/basic/error.h"
#include "kernel/basic/file.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/common/pref.h"
#include "kernel/rswidget/forth.h"

ZR_SOURCE_NAME("kernel/rswidget/rswidget");

namespace {

std::string gPackage, gPopup, gWidget;
std::unordered_map<ZrWidget, void*>* gFieldData = nullptr;
ZrEventHandler gCanvasAreaHandler = nullptr;
RSPictureSource gPictures {};

void KeepFieldData(ZrWidget field, void* data)
{
    if (!field) return;
    if (!gFieldData) gFieldData = new std::unordered_map<ZrWidget, void*>;
    (*gFieldData)[field] = data;
}

// The length a field gets: its text length in characters, or minus its width in pixels.
int FieldLength() { return FieldLengthFor(GetRSInt("w"), GetRSInt("text-length")); }

const char* StrOf(const ForthValue& v)
{
    return v.kind == kForthString ? reinterpret_cast<const char*>(v.value) : nullptr;
}

// The items of a choices list, each reported at its creator's own two sites (one template
// instance per creator).
template <int Creator, typename Append> void AppendChoices(Append append)
{
    pseq* list = GetRSList("choices");
    if (!list) return;
    for (int i = list->first; i <= list->last; ++i) {
        const ForthValue& v = *static_cast<ForthValue*>(list->cells[i]);
        if (v.kind == kForthString) {
            append(StrOf(v), StrOf(v));
        } else if (v.kind == kForthPair) {
            auto* pair = reinterpret_cast<ForthPair*>(v.value);
            const char* first = StrOf(pair->first);
            const char* second = StrOf(pair->second);
            if (first && second)
                append(first, second);
            else
                ZR_ERROR("ERROR", "bad choices type (CreateRSPanelList)");
        } else {
            ZR_ERROR("ERROR", "bad choices type (CreateRSPanelList)");
        }
    }
}

}  // namespace

const char* OpenRSScript(const char* package, const char* popup, const char* widget)
{
    char name[200];
    snprintf(name, sizeof name, "%s%s", package ? package : "", popup ? popup : "");
    return GetRs(name, widget);
}

void EvalRSScript(const char* package, const char* popup, const char* widget)
{
    gPackage = package ? package : "";
    gPopup = popup ? popup : "";
    gWidget = widget ? widget : "";
    // The resource text may move when the tables change; the script runs on a copy.
    std::string script = OpenRSScript(package, popup, widget);
    EvalForth(script.c_str());
}

const char* GetRSPackageName() { return gPackage.c_str(); }
const char* GetRSPopupName() { return gPopup.c_str(); }
const char* GetRSWidgetName() { return gWidget.c_str(); }

PointValue GetRSPoint(const char* package, const char* popup, const char* widget)
{
    EvalRSScript(package, popup, widget);
    return MakePoint(GetRSInt("x"), GetRSInt("y"));
}

PointValue GetRSPos(const char* package, const char* popup, const char* widget)
{
    return GetRSPoint(package, popup, widget);
}

const char* GetRSLabel(const char* package, const char* popup, const char* widget)
{
    EvalRSScript(package, popup, widget);
    return GetRSStr("label");
}

void* GetRSFieldData(ZrWidget field)
{
    if (!gFieldData || !field) return nullptr;
    auto it = gFieldData->find(field);
    return it == gFieldData->end() ? nullptr : it->second;
}

const char* GetRSCanvasColor(const char* colorPref)
{
    // A user's colour preference outranks the script.
    if (colorPref && HasPref("ZR", colorPref)) return GetPrefSTR("ZR", colorPref);
    return GetRSStr("color");
}

void SetRSCanvasAreaHandler(ZrEventHandler handler) { gCanvasAreaHandler = handler; }

int FieldLengthFor(int width, int textLength) { return textLength != 0 ? textLength : -width; }

ZrWidget CreateRSPopup(const char* package, const char* popup, const char* widget, ZrWidget parent,
                       ZrPopupShowCB show, ZrPopupCloseCB close, int positionMode,
                       ZrPopupResizeCB resize, ZrPopupSizingCB value)
{
    EvalRSScript(package, popup, widget);
    ZrWidget result =
        ZrCreatePopup(parent, GetRSInt("w"), GetRSInt("h"), GetRSStr("label"), positionMode,
                      GetRSInt("minW"), GetRSInt("minH"), GetRSInt("maxW"), GetRSInt("maxH"),
                      GetRSFlag("resizable"), GetRSFlag("maximizeBox"), GetRSFlag("minimizeBox"),
                      GetRSFlag("statusWindow"), show, close, nullptr, resize, value);
    // A script that places the popup moves it, even to 0.
    if (result && (IsRSDefined("x") || IsRSDefined("y")))
        ZrSetPopupPos(result, GetRSInt("x"), GetRSInt("y"));
    return result;
}

ZrWidget CreateRSControl(const char* package, const char* popup, const char* widget,
                         ZrWidget parent, ZrRepaintHandler handler, ZrSizeHandler handlerData)
{
    EvalRSScript(package, popup, widget);
    return ZrCreateControl(parent, GetRSInt("x"), GetRSInt("y"), GetRSInt("w"), GetRSInt("h"),
                           GetRSStr("color"), GetRSFlag("std-cmap"), GetRSFlag("border"), handler,
                           handlerData);
}

ZrWidget CreateRSContainer(const char* package, const char* popup, const char* widget,
                           ZrWidget parent, ZrContainerPaintCB data)
{
    EvalRSScript(package, popup, widget);
    return ZrCreateContainerWidget(parent, GetRSStr("label"), GetRSInt("x"), GetRSInt("y"),
                                   GetRSInt("w"), GetRSInt("h"), 15, data);
}

ZrWidget CreateRSMenu(const char*, const char*, const char*, ZrWidget) { return ZrCreateMenu(); }

ZrWidget CreateRSDivider(const char* package, const char* popup, const char* widget,
                         ZrWidget parent, int bold)
{
    EvalRSScript(package, popup, widget);
    return ZrCreateDividerText(parent, GetRSInt("x"), GetRSInt("y"), GetRSInt("w"),
                               GetRSStr("label"), bold, GetRSStr("color"));
}

ZrWidget CreateRSMessage(const char* package, const char* popup, const char* widget,
                         ZrWidget parent)
{
    EvalRSScript(package, popup, widget);
    return ZrCreateFittedMessage(parent, GetRSInt("x"), GetRSInt("y"), GetRSStr("label"),
                                 GetRSStr("color"));
}

ZrWidget CreateRSSizedMessage(const char* package, const char* popup, const char* widget,
                              ZrWidget parent, int bold)
{
    EvalRSScript(package, popup, widget);
    return ZrCreateFittedMessageEx(parent, GetRSInt("x"), GetRSInt("y"), GetRSStr("label"), bold,
                                   GetRSStr("color"));
}

ZrWidget CreateRSMultiLineMessage(const char* package, const char* popup, const char* widget,
                                  ZrWidget parent, int bold)
{
    EvalRSScript(package, popup, widget);
    return ZrCreateUIMessage(parent, GetRSInt("x"), GetRSInt("y"), GetRSInt("w"), GetRSInt("h"),
                             GetRSStr("label"), bold, 1, GetRSStr("color"));
}

ZrWidget CreateRSHyperLink(const char* package, const char* popup, const char* widget,
                           ZrWidget parent)
{
    EvalRSScript(package, popup, widget);
    // The platform calls the leading text its label, the link text its link and the address its
    // target; a title above puts the link below it.
    return ZrCreateHyperLink(parent, GetRSInt("x"), GetRSInt("y"), GetRSStr("title"),
                             GetRSStr("label"), GetRSStr("link"), GetRSFlag("bold"),
                             GetRSFlag("above"));
}

ZrWidget CreateRSButton(const char* package, const char* popup, const char* widget, ZrWidget parent,
                        ZrButtonCB press)
{
    EvalRSScript(package, popup, widget);
    return ZrCreateButton(parent, GetRSInt("x"), GetRSInt("y"), GetRSStr("label"),
                          GetRSStr("color"), GetRSFlag("default-item"), GetRSFlag("cancel-item"),
                          press);
}

ZrWidget CreateRSPanelList(const char* package, const char* popup, const char* widget,
                           ZrWidget parent, ZrPanelListSelectCB select,
                           ZrPanelListActivateCB activate, ZrPanelListOtherCB other)
{
    EvalRSScript(package, popup, widget);
    ZrWidget list =
        ZrCreatePanelList(parent, GetRSInt("x"), GetRSInt("y"), GetRSInt("w"), GetRSInt("h"));
    if (!list) return nullptr;
    ZrRegisterPanelListCallbacks(list, select, activate, other);
    AppendChoices<0>(
        [&](const char* label, const char* name) { ZrAppendPanelList(list, label, name); });
    return list;
}

ZrWidget CreateRSSheet(const char* package, const char* popup, const char* widget, ZrWidget parent,
                       int columns, int rows, int fixedColumns, int fixedRows, int thumbTracking,
                       const RSSheetCallbacks* callbacks)
{
    EvalRSScript(package, popup, widget);
    ZrWidget sheet =
        ZrCreateSheet(parent, GetRSInt("x"), GetRSInt("y"), GetRSInt("w"), GetRSInt("h"), 0, 1);
    if (!sheet) return nullptr;
    if (callbacks) {
        const RSSheetCallbacks& c = *callbacks;
        ZrRegisterSheetCallbacks(sheet, c.select, c.activate, c.release, c.cell, c.size, c.view,
                                 c.drawCell);
        ZrRegisterSheetCallbacks(sheet, c.beginEdit, c.acceptEdit, c.textChanged, c.endEdit);
        ZrRegisterSheetCallbacks(sheet, c.tooltip, c.contextMenu);
    }
    ZrSetSheetFixedColumns(sheet, fixedColumns);
    ZrSetSheetFixedRows(sheet, fixedRows);
    ZrSetSheetThumbTracking(sheet, thumbTracking);
    if (columns > 0 && rows > 0) ZrAutoSizeSheet(sheet, columns, rows);
    return sheet;
}

ZrWidget CreateRSCanvas(const char* package, const char* popup, const char* widget, ZrWidget parent,
                        ZrRepaintHandler handler, ZrSizeHandler second, ZrDropHandler drop,
                        ZrContextMenuHandler third, const char* colorPref, int horizontalScrollBar,
                        int verticalScrollBar)
{
    EvalRSScript(package, popup, widget);
    const char* color = GetRSStr("color");
    // A user's colour preference outranks the script.
    if (colorPref && HasPref("ZR", colorPref)) color = GetPrefSTR("ZR", colorPref);
    return ZrCreateCanvas(parent, GetRSInt("x"), GetRSInt("y"), GetRSInt("w"), GetRSInt("h"), color,
                          GetRSFlag("border"), 0, handler, second, drop, third, horizontalScrollBar,
                          verticalScrollBar);
}

ZrWidget CreateRSRenderCanvas(const char* package, const char* popup, const char* widget,
                              ZrWidget parent, ZrRenderPaintFn paint, ZrRenderSizeFn size,
                              ZrRenderContextMenuFn handler)
{
    EvalRSScript(package, popup, widget);
    return ZrCreateRenderWindow(parent, GetRSInt("x"), GetRSInt("y"), GetRSInt("w"), GetRSInt("h"),
                                GetRSFlag("border"), paint, size, handler);
}

ZrWidget CreateRSSetting(const char* package, const char* popup, const char* widget,
                         ZrWidget parent, ZrSettingSelectCB select)
{
    EvalRSScript(package, popup, widget);
    ZrWidget setting = ZrCreateSetting(parent, GetRSInt("x"), GetRSInt("y"), GetRSStr("label"),
                                       GetRSFlag("exclusive"), GetRSFlag("vertical"),
                                       GetRSFlag("above"), GetRSInt("rows"), select);
    if (!setting) return nullptr;
    AppendChoices<1>([&](const char* label, const char* name) {
        ZrAppendSetting(setting, label, name, nullptr);
    });
    return setting;
}

ZrWidget CreateRSCheckBox(const char* package, const char* popup, const char* widget,
                          ZrWidget parent, ZrCheckBoxSelectCB change)
{
    EvalRSScript(package, popup, widget);
    ZrWidget group = ZrCreateCheckBoxWidget(parent, GetRSInt("x"), GetRSInt("y"), GetRSStr("label"),
                                            GetRSFlag("exclusive"), GetRSFlag("vertical"),
                                            GetRSFlag("above"), GetRSStr("color"), change);
    if (!group) return nullptr;
    AppendChoices<2>(
        [&](const char* label, const char* name) { ZrAppendCheckBox(group, label, name); });
    return group;
}

ZrWidget CreateRSTxtField(const char* package, const char* popup, const char* widget,
                          ZrWidget parent, ZrTextFieldCB accept, ZrTextFieldCB change, void* data)
{
    EvalRSScript(package, popup, widget);
    ZrWidget field = ZrCreateTextFieldAt(
        parent, GetRSInt("x"), GetRSInt("y"), FieldLength(), GetRSStr("label"), GetRSFlag("above"),
        GetRSFlag("read-only"), GetRSStr("color"), GetRSFlag("echo"), change, accept, nullptr);
    KeepFieldData(field, data);
    return field;
}

ZrWidget CreateRSMultiLineTxtField(const char* package, const char* popup, const char* widget,
                                   ZrWidget parent, int hScroll, int vScroll, ZrTextFieldCB accept,
                                   ZrTextFieldCB change, void* data)
{
    EvalRSScript(package, popup, widget);
    ZrWidget field = ZrCreateMultiLineTextField(
        parent, GetRSInt("x"), GetRSInt("y"), FieldLength(), -GetRSInt("h"), GetRSStr("label"),
        GetRSFlag("above"), GetRSFlag("read-only"), hScroll, vScroll, GetRSStr("color"), change,
        accept, nullptr);
    KeepFieldData(field, data);
    return field;
}

ZrWidget CreateRSNumField(const char* package, const char* popup, const char* widget,
                          ZrWidget parent, ZrTextFieldCB accept, ZrTextFieldCB change, void* data)
{
    EvalRSScript(package, popup, widget);
    ZrWidget field =
        ZrCreateNumericField(parent, GetRSInt("x"), GetRSInt("y"), FieldLength(), GetRSStr("label"),
                             GetRSFlag("above"), GetRSFlag("read-only"), GetRSInt("min"),
                             GetRSInt("max"), GetRSStr("color"), change, accept, nullptr);
    KeepFieldData(field, data);
    return field;
}

ZrWidget CreateRSDistField(const char* package, const char* popup, const char* widget,
                           ZrWidget parent, ZrTextFieldCB accept, ZrTextFieldCB change,
                           ZrTextFieldFocusCB focus)
{
    EvalRSScript(package, popup, widget);
    return ZrCreateDistField(parent, GetRSInt("x"), GetRSInt("y"), FieldLength(), GetRSStr("label"),
                             GetRSFlag("above"), GetRSFlag("read-only"), GetRSInt("min"),
                             GetRSInt("max"), GetRSStr("color"), change, accept, focus);
}

ZrWidget CreateRSSlider(const char* package, const char* popup, const char* widget, ZrWidget parent,
                        ZrSliderCB drag, ZrSliderCB change)
{
    EvalRSScript(package, popup, widget);
    return ZrCreateSlider(parent, GetRSInt("x"), GetRSInt("y"), GetRSStr("label"),
                          GetRSInt("slider-min"), GetRSInt("slider-max"), GetRSInt("slider-value"),
                          GetRSInt("w"), GetRSInt("slider-ticks"), GetRSStr("color"),
                          GetRSFlag("vertical"), drag, change, GetRSFlag("show-value"),
                          GetRSFlag("show-max-min"));
}

ZrWidget CreateRSDropDownListBox(const char* package, const char* popup, const char* widget,
                                 ZrWidget parent, ZrComboBoxSelectCB select)
{
    EvalRSScript(package, popup, widget);
    ZrWidget box = ZrCreateDropDownListBox(parent, GetRSInt("x"), GetRSInt("y"), GetRSInt("w"),
                                           GetRSInt("h"), select);
    if (!box) return nullptr;
    AppendChoices<3>(
        [&](const char* label, const char* name) { ZrAppendDropDownListBox(box, label, name); });
    return box;
}

ZrWidget CreateRSTabControl(const char* package, const char* popup, const char* widget,
                            ZrWidget parent, ZrTabSelectCB select)
{
    EvalRSScript(package, popup, widget);
    return ZrCreateTabControl(parent, GetRSInt("x"), GetRSInt("y"), GetRSInt("w"), GetRSInt("h"),
                              select);
}

ZrWidget CreateNamedPicture(ZrWidget parent, const char* label, int x, int y, int width, int height,
                            int border, int clientEdge, ZrSizeHandler size, ZrDropHandler drop,
                            ZrContextMenuHandler contextMenu)
{
    std::string name;
    DibHandle picture = nullptr;
    if (label && label[0]) {
        name = label[0] == '#' ? label : ExpandFullPath(label);
        if (gPictures.load) gPictures.load(name.data(), 0);
        if (gPictures.get) picture = gPictures.get(name.data(), 1);
    }
    return ZrCreatePictureView(parent, x, y, width, height, picture, name.c_str(), border,
                               clientEdge, &PaintRSPicture, gCanvasAreaHandler, size, drop,
                               contextMenu);
}

ZrWidget CreateRSPicture(const char* package, const char* popup, const char* widget, int clientEdge,
                         ZrWidget parent, ZrSizeHandler size, ZrDropHandler drop,
                         ZrContextMenuHandler contextMenu)
{
    EvalRSScript(package, popup, widget);
    return CreateNamedPicture(parent, GetRSStr("label"), GetRSInt("x"), GetRSInt("y"),
                              GetRSInt("w"), GetRSInt("h"), 1, clientEdge, size, drop, contextMenu);
}

TreeViewItem* FillRSTree(TreeView* tree, TreeViewItem* parent, pseq* list)
{
    TreeViewItem* current = parent;
    if (!list) return current;
    for (int i = list->first; i <= list->last; ++i) {
        const ForthValue& v = *static_cast<ForthValue*>(list->cells[i]);
        TreeViewItem* made = nullptr;
        const ForthPair* pair =
            v.kind == kForthPair ? reinterpret_cast<const ForthPair*>(v.value) : nullptr;
        if (pair && StrOf(pair->first) && StrOf(pair->second)) {
            made = TreeViewNewItem();
            TreeViewPutItemTitle(made, StrOf(pair->first));
            TreeViewPutItemKey(made, StrOf(pair->second));
            made = TreeViewAppendItem(tree, current, made);
        } else if (v.kind == kForthList) {
            made = FillRSTree(tree, current, reinterpret_cast<pseq*>(v.value));
        } else {
            ZR_ERROR("ERROR", "bad choices type (CreateRSPanelList)");
        }
        if (current == parent) current = made;
    }
    return current;
}

ZrWidget CreateRSTreeView(const char* package, const char* popup, const char* widget,
                          ZrWidget parent, const TreeViewCallbacks* data)
{
    EvalRSScript(package, popup, widget);
    TreeView* tree = TreeViewCreate(parent, GetRSInt("x"), GetRSInt("y"), GetRSInt("w"),
                                    GetRSInt("h"), 0, 1, 1, 1, data);
    if (!tree) return nullptr;
    FillRSTree(tree, nullptr, GetRSList("choices"));
    return tree->container;
}

void SetRSPictureSource(const RSPictureSource& source) { gPictures = source; }

void SetRSPicture(ZrWidget widget, const char* name)
{
    const char* current = ZrGetPictureViewName(widget);
    if (!name || (current && strcmp(current, name) == 0)) return;
    if (current && current[0]) {
        std::string old = current;
        if (gPictures.release) gPictures.release(old.data(), 1);
    }
    std::string next = name;
    if (gPictures.load) gPictures.load(next.data(), 0);
    ZrSetPictureViewName(widget, name);
}

void SetRSPictureTransparent(ZrWidget widget, int flag)
{
    ZrSetPictureViewTransparent(widget, flag);
}

void PaintRSPicture(ZrWidget window, RectValue rect, int)
{
    const char* name = ZrGetPictureViewName(window);
    if (!name || !name[0]) return;
    std::string key = name;
    DibHandle picture = gPictures.get ? gPictures.get(key.data(), 1) : nullptr;
    if (picture) ZrPaintPictureView(window, picture, &rect);
}
