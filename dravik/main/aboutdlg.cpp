// The product's About box.
#include "dravik/main/aboutdlg.h"

#include <algorithm>
#include <string>

#include "dravik/main/popupkit.h"
#include "kernel/arch/win32/sysdep/widget/autosize.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/tabcontrol.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/basic/rs.h"
#include "kernel/rswidget/forth.h"
#include "kernel/rswidget/popup.h"
#include "kernel/rswidget/rswidget.h"
#include "std/common/popup/about.h"

// Builds the About popup from its resource script, arranges it by pixel arithmetic and serves its
// actions. DravikBuildAboutPopup creates the widgets from the outside in and stores each one by
// name through Put; the layout functions and AboutShown fetch them again through A, so the names
// are the only link between these steps. LayoutAbout can run only when every widget has been
// stored. DravikShowAboutPopup builds on first use and afterwards shows the same window again.
ZR_SOURCE_NAME("dravik/main/popup/about");

namespace {

constexpr const char kPkg[] = "DravikMain";
constexpr const char kAbout[] = "About";

// Looks the widget up afresh on each call. DravikShowAboutPopup takes a null "Window" to mean that
// the popup has not been built.
ZrWidget A(const char* name) { return DravikPopupWidget(kAbout, name); }

ZrWidget Put(const char* name, ZrWidget widget)
{
    return DravikPutPopupWidget(kAbout, name, widget);
}

// The system information is filled in here and not while building, because a built popup is reused
// and would otherwise keep its first text. The QuotationInfo popup is hidden only if it has been
// built and is showing.
void AboutShown(ZrWidget)
{
    FillSystemInfoField(A("OstravendSystemInfoMsg"));
    if (ZrWidget info = DravikPopupWidget("QuotationInfo", "Window"))
        if (DravikIsPopupShown("QuotationInfo")) ZrPopupHide(info);
    ZrSetPopupCentred(A("Window"), 1);
}

void TabSelected(ZrWidget, const char*, const char*) { }

// A page's tab label from its script, the interpreter readied again for the next widget.
std::string PageLabel(const char* page)
{
    // The label is copied into a string before the reset, so the result does not depend on the
    // pointer surviving it. A missing label gives an empty tab text.
    const char* label = GetRSLabel(kPkg, kAbout, page);
    std::string text = label ? label : "";
    ResetRSWidgetProps();
    return text;
}

// Reads the page's height, so the tab control must have its final size first; LayoutAbout calls
// this right after sizing it. The field's width is set before the button is placed, since the
// button lines up with the field's right edge.
void LayoutAdvancedTab(int width)
{
    ZrWidget page = A("AdvancedTab"), info = A("OstravendSystemInfoMsg");
    ZrWidget send = A("SendSystemInfoBtn");
    ZrSetWidgetWidth(info, width);
    ZrSetWidgetPos(send, ZrGetWidgetRight(info) - ZrGetWidgetWidth(send),
                   ZrGetWidgetHeight(page) - ZrGetWidgetHeight(send) - 10);
    // With a page 300 high and a button 25 high, the button starts at 265 and the field becomes
    // 245 high, which leaves a gap if the field starts near the top. On a very low page the field
    // still keeps 40.
    ZrSetWidgetHeight(info, std::max(40, ZrGetWidgetHeight(page) - ZrGetWidgetHeight(send) - 30));
}

// The picture's width drives everything: at 400, the legal container gets 400, the notice 380 and
// the tab control is asked for 420. Each step reads positions set by the one before, so the order
// matters: container, tabs, Close below the tabs, then the links on Close's line.
void LayoutAbout()
{
    ZrWidget picture = A("AboutPic"), legal = A("LegalContentContainer");
    ZrSetWidgetWidth(legal, ZrGetWidgetWidth(picture));
    ZrSetWidgetWidth(A("OstravendLegalNoticeMSG"), ZrGetWidgetWidth(legal) - 20);
    ZrWidget tabs = A("DravikTabCtrl");
    ZrAutoSizeTabControl(tabs, ZrGetWidgetWidth(picture) + 20, ZrGetWidgetDown(legal) + 30);
    LayoutAdvancedTab(ZrGetWidgetWidth(picture));
    ZrWidget close = A("CloseButton");
    ZrSetWidgetPos(close, ZrGetWidgetX(tabs) + ZrGetWidgetWidth(tabs) - ZrGetWidgetWidth(close),
                   ZrGetWidgetY(tabs) + ZrGetWidgetHeight(tabs) + 12);
    ZrWidget maker = A("OstravendLink"), firm = A("DravikLink");
    ZrSetWidgetPos(maker, ZrGetWidgetX(picture), ZrGetWidgetY(close));
    ZrSetWidgetPos(firm, ZrGetWidgetRight(maker) + 6, ZrGetWidgetY(maker));
}

}  // namespace

void DravikBuildAboutPopup()
{
    ZrWidget control = DravikBeginPopupWindow(kAbout, "about.res", &DravikReopenAbout, &AboutShown);
    ZrWidget tabs = Put("DravikTabCtrl",
                        CreateRSTabControl(kPkg, kAbout, "DravikTabCtrl", control, &TabSelected));
    // Pages are children of the inner control that ZrGetTabControl returns, not of the popup's own
    // control, which holds the links and Close.
    ZrWidget first = Put("DravikTab", CreateRSControl(kPkg, kAbout, "DravikTab",
                                                      ZrGetTabControl(tabs), nullptr, nullptr));
    ZrAppendTabControl(tabs, first, PageLabel("DravikTab").c_str(), "DravikTab");
    Put("AboutPic", CreateRSPicture(kPkg, kAbout, "AboutPic", 1, first, nullptr, nullptr, nullptr));
    SetRSPictureTransparent(A("AboutPic"), 0);
    ZrWidget legal = Put("LegalContentContainer",
                         CreateRSContainer(kPkg, kAbout, "LegalContentContainer", first, nullptr));
    ZrWidget notice = Put("OstravendLegalNoticeMSG",
                          CreateRSMultiLineTxtField(kPkg, kAbout, "OstravendLegalNoticeMSG", legal,
                                                    0, 1, nullptr, nullptr, nullptr));
    ZrSetTextFieldReadOnly(notice, 1);
    // Sized before the notice text is put in, so the length of that text plays no part in this
    // fit.
    ZrAutoSizeWidget(legal, 5);
    ZrSetTextFieldInput(notice, "");
    ZrSetTextFieldInput(notice, GetRs(kPkg, "OstravendLegalNotice"));
    ZrAutoSizeWidget(first, 5);
    ZrWidget second = Put("AdvancedTab", CreateRSControl(kPkg, kAbout, "AdvancedTab",
                                                         ZrGetTabControl(tabs), nullptr, nullptr));
    ZrAppendTabControl(tabs, second, PageLabel("AdvancedTab").c_str(), "AdvancedTab");
    ZrWidget info = Put("OstravendSystemInfoMsg",
                        CreateRSMultiLineTxtField(kPkg, kAbout, "OstravendSystemInfoMsg", second, 1,
                                                  1, nullptr, nullptr, nullptr));
    ZrSetTextFieldReadOnly(info, 1);
    Put("SendSystemInfoBtn",
        CreateRSButton(kPkg, kAbout, "SendSystemInfoBtn", second, &DravikSendSystemInfo));
    ZrAutoSizeWidget(second, 5);
    // A first sizing without minimum measures, once both pages have been filled and fitted;
    // LayoutAbout sizes the control again from the picture and the legal container.
    ZrAutoSizeTabControl(tabs, 0, 0);
    ZrUpdateTabControl(tabs);
    ZrApplyTabControlSelectCB(tabs);
    Put("OstravendLink", CreateRSHyperLink(kPkg, kAbout, "OstravendLink", control));
    Put("DravikLink", CreateRSHyperLink(kPkg, kAbout, "DravikLink", control));
    Put("CloseButton", CreateRSButton(kPkg, kAbout, "CloseButton", control, &ZrAllowPopupClose));
    DravikEndPopup();
    // The layout moves Close and the links below the tabs, so the control is fitted after it and
    // the window last, around the control's final size.
    LayoutAbout();
    ZrAutoSizeWidget(control, 12);
    ZrAutoSizeWidget(control, 6);
    ZrAutoSizePopup(A("Window"));
}

void DravikShowAboutPopup()
{
    if (!A("Window")) DravikBuildAboutPopup();
    ZrPopupShow(A("Window"));
}

// Besides showing the box, this runs the callback registered for the popup's name;
// DravikShowAboutPopup alone does not.
void DravikOpenAbout()
{
    DravikShowAboutPopup();
    RunPopupCallback(kPkg, kAbout);
}

// Builds without asking for an existing window, unlike DravikShowAboutPopup, and shows the popup
// at the given position. The last two arguments are ignored.
void DravikReopenAbout(double x, double y, float, float)
{
    DravikBuildAboutPopup();
    DravikShowPopupAt(kAbout, x, y);
}

int DravikSendSystemInfo(ZrWidget)
{
    SendSystemInfoMail(kPkg, A("Window"));
    return 0;
}
