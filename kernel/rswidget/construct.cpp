// Script-free constructors and the shared values of widget layout.
#include "kernel/rswidget/construct.h"

#include "kernel/arch/win32/sysdep/os/sysquery.h"
#include "kernel/arch/win32/sysdep/ui/window.h"
#include "kernel/arch/win32/sysdep/widget/divider.h"
#include "kernel/arch/win32/sysdep/widget/hyperlink.h"
#include "kernel/arch/win32/sysdep/widget/menu.h"
#include "kernel/arch/win32/sysdep/widget/message.h"
#include "kernel/arch/win32/sysdep/widget/numfield.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/error.h"
#include "kernel/basic/seq.h"

ZR_SOURCE_NAME("kernel/rswidget/construct");

namespace {

double gPixelsPerMetreX = 0;
double gPixelsPerMetreY = 0;
bool gResolutionKnown = false;
int32_t gTimeClick2 = 300;
ScreenWidthFn gScreenWidth = nullptr;

}  // namespace

void InitScreenPixelsPerMetre()
{
    const bool window = ZrGetMainWindow() != nullptr;
    gPixelsPerMetreX = (window ? ZrGetLogPixelsX() : 0) / 0.0254;
    gPixelsPerMetreY = (window ? ZrGetLogPixelsY() : 0) / 0.0254;
    gResolutionKnown = true;
}

double GetScreenPixelsPerMetreX()
{
    if (!gResolutionKnown) InitScreenPixelsPerMetre();
    return gPixelsPerMetreX;
}

double GetScreenPixelsPerMetreY()
{
    if (!gResolutionKnown) InitScreenPixelsPerMetre();
    return gPixelsPerMetreY;
}

void PutTimeClick2(int32_t milliseconds) { gTimeClick2 = milliseconds; }
int32_t GetTimeClick2() { return gTimeClick2; }

void SetSmallScreenSource(ScreenWidthFn width) { gScreenWidth = width; }

int GetFieldMargin()
{
    const int width = gScreenWidth ? gScreenWidth() : ZrScreenWidth();
    return width < 850 ? 1 : 2;
}

void ShowCellContextMenu(ZrWidget widget, int x, int y, int column, int row, CellMenuFillFn fill)
{
    if (!fill) return;
    pseq* items = NewPSeq(8);
    fill(widget, items, column, row);
    if (items->last >= items->first) {
        ZrWidget menu = ZrGetContextMenu();
        ZrMenu* lastSub = nullptr;
        ZrWidget lastSubHandle = nullptr;
        for (int i = items->first; i <= items->last; ++i) {
            auto* item = static_cast<ZrMenuItem*>(items->cells[i]);
            if (!item) continue;
            if (!item->menu) item->menu = menu;
            if (item->subMenu) {
                ZrMenu* sub = item->subMenu;
                item->subMenu = nullptr;
                item->menu = sub->owner;
                lastSubHandle = ZrAppendSubMenu(item->menu, sub, item);
                ZrPutWidget("ZR", "Main", sub->name.c_str(), lastSubHandle);
                lastSub = sub;
            } else {
                // An item of a sub-menu names that sub-menu's record as its menu.
                if (lastSub && item->menu == reinterpret_cast<ZrWidget>(lastSub))
                    item->menu = lastSubHandle;
                ZrAppendMenuItem(item->menu, item);
            }
        }
        ZrTrackContextMenu(widget, menu, x, y);
    }
    DeleteSeq(items);
}

ZrWidget CreateMainWindow(int width, int height, const char* title, const char* iconName,
                          void (*destroy)(), void* ignored, void* ignored2)
{
    ZrWidget window = ZrCreateWindow(ignored, width, height, title, ignored2);
    if (!window) return nullptr;
    ZrSetWindowIcon(window, const_cast<char*>(iconName));
    ZrSetWindowDestroyNotify(window, destroy);
    return window;
}

ZrWidget CreatePopup(ZrWidget parent, ZrPopupShowCB show, ZrPopupCloseCB close, int positionMode,
                     ZrPopupResizeCB resize, ZrPopupSizingCB value, int width, int height,
                     const char* title, int x, int y, int resizable, int maximizeBox,
                     int minimizeBox, int statusWindow, int minW, int maxW, int minH, int maxH)
{
    ZrWidget popup =
        ZrCreatePopup(parent, width, height, title, positionMode, minW, minH, maxW, maxH, resizable,
                      maximizeBox, minimizeBox, statusWindow, show, close, nullptr, resize, value);
    // Without a script, 0 means "where the platform puts it".
    if (popup && (x != 0 || y != 0)) ZrSetPopupPos(popup, x, y);
    return popup;
}

ZrWidget CreateControl(ZrWidget parent, ZrRepaintHandler handler, ZrSizeHandler handlerData, int x,
                       int y, int width, int height, const char* colour, int stdCmap, int border)
{
    return ZrCreateControl(parent, x, y, width, height, colour, stdCmap, border, handler,
                           handlerData);
}

ZrWidget CreateContainer(ZrWidget parent, ZrContainerPaintCB data, int x, int y, int width,
                         int height, const char* label)
{
    return ZrCreateContainerWidget(parent, label, x, y, width, height, 15, data);
}

ZrWidget CreateDivider(ZrWidget parent, int bold, int x, int y, int width, const char* label,
                       const char* colour)
{
    return ZrCreateDividerText(parent, x, y, width, label, bold, colour);
}

ZrWidget CreateMessage(ZrWidget parent, int x, int y, const char* label, const char* colour)
{
    return ZrCreateFittedMessage(parent, x, y, label, colour);
}

ZrWidget CreateStyledMessage(ZrWidget parent, int bold, int x, int y, const char* label,
                             const char* colour)
{
    return ZrCreateFittedMessageEx(parent, x, y, label, bold, colour);
}

ZrWidget CreateHyperLink(ZrWidget parent, int x, int y, const char* title, const char* label,
                         const char* link, int bold, int above)
{
    return ZrCreateHyperLink(parent, x, y, title, label, link, bold, above);
}

ZrWidget CreateButton(ZrWidget parent, ZrButtonCB press, int x, int y, const char* label,
                      int defaultItem, int cancelItem, const char* colour)
{
    return ZrCreateButton(parent, x, y, label, colour, defaultItem, cancelItem, press);
}

ZrWidget CreateSheet(ZrWidget parent, int columns, int rows, int fixedColumns, int fixedRows,
                     int thumbTracking, int horizontalScroll, int verticalScroll,
                     const RSSheetCallbacks* callbacks, int x, int y, int width, int height)
{
    ZrWidget sheet = ZrCreateSheet(parent, x, y, width, height, horizontalScroll, verticalScroll);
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

ZrWidget NewMenuHandle() { return ZrCreateMenu(); }

ZrWidget CreateRenderCanvas(ZrWidget parent, ZrRenderPaintFn paint, ZrRenderSizeFn size,
                            ZrRenderContextMenuFn handler, int x, int y, int width, int height,
                            int border)
{
    return ZrCreateRenderWindow(parent, x, y, width, height, border, paint, size, handler);
}

ZrWidget CreateSetting(ZrWidget parent, ZrSettingSelectCB select, int x, int y, const char* label,
                       int exclusive, int vertical, int above, int rows)
{
    return ZrCreateSetting(parent, x, y, label, exclusive, vertical, above, rows, select);
}

ZrWidget CreateCheckBox(ZrWidget parent, ZrCheckBoxSelectCB change, int x, int y, const char* label,
                        int exclusive, int vertical, int above, const char* colour)
{
    return ZrCreateCheckBoxWidget(parent, x, y, label, exclusive, vertical, above, colour, change);
}

ZrWidget CreateTxtField(ZrWidget parent, ZrTextFieldCB accept, ZrTextFieldCB change, void*, int x,
                        int y, int width, int textLength, const char* label, int above,
                        int readOnly, const char* colour, int echo)
{
    return ZrCreateTextFieldAt(parent, x, y, FieldLengthFor(width, textLength), label, above,
                               readOnly, colour, echo, change, accept, nullptr);
}

ZrWidget CreateMultiLineTxtField(ZrWidget parent, int hScroll, int vScroll, ZrTextFieldCB accept,
                                 ZrTextFieldCB change, void*, int x, int y, int width,
                                 int textLength, int height, const char* label, int above,
                                 int readOnly, const char* colour)
{
    return ZrCreateMultiLineTextField(parent, x, y, FieldLengthFor(width, textLength), -height,
                                      label, above, readOnly, hScroll, vScroll, colour, change,
                                      accept, nullptr);
}

ZrWidget CreateNumField(ZrWidget parent, ZrTextFieldCB accept, ZrTextFieldCB change, void*, int x,
                        int y, int width, int textLength, const char* label, int above,
                        int readOnly, int minimum, int maximum, const char* colour)
{
    return ZrCreateNumericField(parent, x, y, FieldLengthFor(width, textLength), label, above,
                                readOnly, minimum, maximum, colour, change, accept, nullptr);
}

ZrWidget CreateDistField(ZrWidget parent, ZrTextFieldCB accept, ZrTextFieldCB change,
                         ZrTextFieldFocusCB focus, int x, int y, int width, int textLength,
                         const char* label, int above, int readOnly, int minimum, int maximum,
                         const char* colour)
{
    return ZrCreateDistField(parent, x, y, FieldLengthFor(width, textLength), label, above,
                             readOnly, minimum, maximum, colour, change, accept, focus);
}

ZrWidget CreateSlider(ZrWidget parent, ZrSliderCB drag, ZrSliderCB change, int x, int y,
                      const char* label, int minimum, int maximum, int value, int width, int ticks,
                      const char* colour, int vertical, int showValue, int showMaxMin)
{
    return ZrCreateSlider(parent, x, y, label, minimum, maximum, value, width, ticks, colour,
                          vertical, drag, change, showValue, showMaxMin);
}

ZrWidget CreateDropDownListBox(ZrWidget parent, ZrComboBoxSelectCB select, int x, int y, int width,
                               int height)
{
    return ZrCreateDropDownListBox(parent, x, y, width, height, select);
}

ZrWidget CreateTabControl(ZrWidget parent, ZrTabSelectCB select, int x, int y, int width,
                          int height)
{
    return ZrCreateTabControl(parent, x, y, width, height, select);
}

ZrWidget CreatePicture(int border, int clientEdge, ZrWidget parent, ZrSizeHandler size,
                       ZrDropHandler drop, ZrContextMenuHandler contextMenu, const char* name,
                       int x, int y, int width, int height)
{
    return CreateNamedPicture(parent, name, x, y, width, height, border, clientEdge, size, drop,
                              contextMenu);
}

ZrWidget CreateBorderedPicture(int clientEdge, ZrWidget parent, ZrSizeHandler size,
                               ZrDropHandler drop, ZrContextMenuHandler contextMenu,
                               const char* name, int x, int y, int width, int height)
{
    return CreatePicture(1, clientEdge, parent, size, drop, contextMenu, name, x, y, width, height);
}

ZrWidget CreateTreeView(ZrWidget parent, const TreeViewCallbacks* data, int x, int y, int width,
                        int height, int flag, TreeView** outTree)
{
    TreeView* tree = TreeViewCreate(parent, x, y, width, height, 0, 1, 1, flag, data);
    if (outTree) *outTree = tree;
    return tree ? tree->container : nullptr;
}
