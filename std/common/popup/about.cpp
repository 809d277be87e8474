// The About box and the help desk.
#include "std/common/popup/about.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/arch/win32/sysdep/widget/autosize.h"
#include "kernel/arch/win32/sysdep/widget/button.h"
#include "kernel/arch/win32/sysdep/widget/cursor.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/tabcontrol.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/error.h"
#include "kernel/basic/file.h"
#include "kernel/basic/home.h"
#include "kernel/basic/notice.h"
#include "kernel/basic/rs.h"
#include "kernel/core/mail.h"
#include "kernel/core/ui/reload.h"
#include "kernel/core/ui/scriptdlg.h"
#include "kernel/custom/crashinfo.h"
#include "kernel/pkg/pkg.h"
#include "kernel/rswidget/construct.h"
#include "kernel/rswidget/forth.h"
#include "kernel/rswidget/popup.h"
#include "kernel/rswidget/rswidget.h"

ZR_SOURCE_NAME("std/common/popup/about");

namespace {

constexpr const char* kPkg = "StdCommon";
constexpr const char* kAbout = "About";
constexpr const char* kHelpDesk = "HelpDesk";
// The About box's texts live in their own file under this package, a child of StdCommon.
constexpr const char* kAboutTexts = "StdCommonAbout";

// Looked up by name at each use, so a rebuild that puts new widgets under the same names leaves no
// stale pointers behind here. The Show functions at the end rely on the window being absent from
// the registry until it is built.
ZrWidget A(const char* name) { return ZrGetWidgetExact(kPkg, kAbout, name); }
ZrWidget H(const char* name) { return ZrGetWidgetExact(kPkg, kHelpDesk, name); }
void PutA(const char* name, ZrWidget widget) { ZrPutWidget(kPkg, kAbout, name, widget); }

const char* Text(const char* key) { return GetRs(kAboutTexts, key); }

void LoadAboutTexts()
{
    // The parent is set only when the texts' package has none yet, while the resource file is read
    // at each build, so a rebuilt box shows the texts as they are on disk by then.
    if (!GetRSPkgParent(kAboutTexts)) PutRSPkg(kAboutTexts, kPkg);
    LoadPkgResFile(kPkg, "popup/about.res", nullptr, 0);
}

// The picture's file: a name beginning with "#" is the picture cache's own, any other is a path
// with path variables.
std::string PicturePath()
{
    char name[260];
    mSafeStrCpy(name, Text("AboutPicPath"));
    if (name[0] == '#') return name;
    char expanded[kPathBufSize];
    ExpandPathVars(expanded, name);
    return expanded;
}

void FillSystemInfo() { FillSystemInfoField(A("OstravendSystemInfoMsg")); }

// Handed to CreatePopup as the show callback: the build leaves the system information field empty,
// and it is filled when the box is shown.
void AboutShown(ZrWidget) { FillSystemInfo(); }

int PressSend(ZrWidget)
{
    // The result is dropped, since the notice about a missing mail program is put up inside the
    // call.
    SendAboutSystemInfo();
    return 0;
}

// Declared ahead because building registers the reopen function, which itself builds.
void BuildAbout();

// Rebuilds the box at the place where the old one stood. The two last arguments go unused, because
// the build ends by fitting the window to its contents.
void ReopenAbout(double x, double y, float, float)
{
    BuildAbout();
    ZrSetWidgetPos(A("Window"), x, y);
    ZrPopupShow(A("Window"));
}

void BuildAbout()
{
    // Must come first: the window title, the picture's path and the labels below are read from
    // this package.
    LoadAboutTexts();
    PutReloadPopup(kPkg, kAbout, "Window", &ReopenAbout);
    ZrWidget window =
        CreatePopup(ZrGetWidget("ZR", "Main", "Window"), &AboutShown, nullptr, 1, nullptr, nullptr,
                    100, 100, Text("About"), 0, 0, 0, 0, 0, 0, 100, 0, 100, 0);
    PutA("Window", window);
    ZrWidget control = CreateControl(window, nullptr, nullptr, 0, 0, 0, 0, nullptr, 1, 0);
    PutA("Control", control);
    ZrWidget tabs = CreateTabControl(control, nullptr, 10, 10, 200, 200);
    PutA("TabCtrl", tabs);

    // General: picture, credits, legal notice, home page.
    ZrWidget general =
        CreateControl(ZrGetTabControl(tabs), nullptr, nullptr, 0, 0, 150, 150, nullptr, 1, 0);
    PutA("GeneralTab", general);
    ZrAppendTabControl(tabs, general, Text("GeneralTab"), "GeneralTab");
    ZrWidget picture = CreatePicture(0, 0, general, nullptr, nullptr, nullptr,
                                     PicturePath().c_str(), 15, 15, 505, 198);
    PutA("AboutPic", picture);
    // The picture's width sets the measure for the whole box: dividers and text fields on both
    // tabs are w wide, and the tab control gets w + 30, the margin of 15 on either side. A picture
    // 505 wide gives 535.
    const int x = 15, w = ZrGetWidgetWidth(picture);
    ZrWidget createdBy = CreateDivider(general, 1, x, ZrGetWidgetDown(picture) + 12, w,
                                       Text("CreatedByTeamLabel"), nullptr);
    PutA("CreatedByDivider", createdBy);
    ZrWidget credits =
        CreateMultiLineTxtField(general, 0, 1, nullptr, nullptr, nullptr, x,
                                ZrGetWidgetDown(createdBy) + 12, w, 0, 80, nullptr, 0, 1, nullptr);
    PutA("OstravendCreatedByMsg", credits);
    ZrSetTextFieldInput(credits, "");
    ZrSetTextFieldInput(credits, Text("CreatedByTeamMsg"));
    ZrWidget legal = CreateDivider(general, 1, x, ZrGetWidgetDown(credits) + 12, w,
                                   Text("OstravendEndUserMSG"), nullptr);
    PutA("LegalContentDivider", legal);
    ZrWidget notice =
        CreateMultiLineTxtField(general, 0, 1, nullptr, nullptr, nullptr, x,
                                ZrGetWidgetDown(legal) + 12, w, 0, 80, nullptr, 0, 1, nullptr);
    PutA("OstravendLegalNoticeMsg", notice);
    ZrSetTextFieldInput(notice, "");
    ZrSetTextFieldInput(notice, Text("OstravendLegalNotice"));
    ZrWidget home = CreateMessage(general, x, ZrGetWidgetDown(notice) + 17,
                                  Text("OstravendHomePageLabel"), nullptr);
    PutA("VelkHomePageMsg", home);
    // Kept as a string because it is used twice: the link shows the bare address, while its target
    // gets the scheme in front and a slash behind. The resource text must therefore hold neither.
    const std::string address = Text("WWWOstravendAddress");
    PutA("OstravendLink",
         CreateHyperLink(general, ZrGetWidgetRight(home) + 6, ZrGetWidgetY(home) - 5, "",
                         address.c_str(), ("https://" + address + "/").c_str(), 0, 0));
    ZrAutoSizeWidget(general, 5);

    // Advanced: the system information above its send button, the page as large as the General
    // one.
    const int pageWidth = ZrGetWidgetWidth(general), pageHeight = ZrGetWidgetHeight(general);
    // The General page must be fitted to its contents before this point, since its measured size
    // is the one given to this page.
    ZrWidget advanced =
        CreateControl(ZrGetTabControl(tabs), nullptr, nullptr, 0, 0, 150, 150, nullptr, 1, 0);
    PutA("AdvancedTab", advanced);
    ZrAppendTabControl(tabs, advanced, Text("AdvancedTab"), "AdvancedTab");
    // Made before the field above it, at height 0 for now, because its own height decides how tall
    // that field may be.
    ZrWidget send =
        CreateButton(advanced, &PressSend, x, 0, Text("SendSystemInfoBtnLabel"), 0, 0, nullptr);
    PutA("SendSystemInfoBtn", send);
    const int buttonHeight = ZrGetWidgetHeight(send);
    // The 45 is three gaps of 15: above the field, between field and button, and below the button.
    // With a page 500 high and a button of 25 the field gets 430 and ends at 445, and the button
    // goes from 460 to 485. A low page still leaves the field 40.
    ZrWidget info = CreateMultiLineTxtField(advanced, 1, 1, nullptr, nullptr, nullptr, x, 15, w, 0,
                                            std::max(40, pageHeight - 45 - buttonHeight), nullptr,
                                            0, 1, nullptr);
    PutA("OstravendSystemInfoMsg", info);
    ZrSetWidgetY(send, pageHeight - 15 - buttonHeight);
    // Lines up the button's right edge with the field's, so it has to wait until the field exists.
    ZrSetWidgetX(send, ZrGetWidgetRight(info) - ZrGetWidgetWidth(send));
    ZrSetWidgetWidth(advanced, pageWidth);
    ZrSetWidgetHeight(advanced, pageHeight);
    // Done once both pages are appended and have their final size; the Close button below is
    // placed from the tab control's resulting edges.
    ZrAutoSizeTabControl(tabs, w + 30, 50);
    ZrUpdateTabControl(tabs);
    ZrApplyTabControlSelectCB(tabs);

    ZrWidget close = CreateButton(control, &ZrAllowPopupClose, 0, ZrGetWidgetDown(tabs) + 12,
                                  Text("Close"), 1, 1, nullptr);
    PutA("CloseBTN", close);
    ZrSetWidgetX(close, ZrGetWidgetRight(tabs) - ZrGetWidgetWidth(close));
    // From the inside out: the control is fitted round the tabs and the button first, then the
    // window round the control.
    ZrAutoSizeWidget(control, 6);
    ZrAutoSizePopup(window);
}

// ---- The help desk ----

void PutH(const char* name, ZrWidget widget)
{
    // Scripted widgets go into two registries, the resource widgets' under the bare name and the
    // dialog's own, which H reads. The About box is laid out in code and needs only the second.
    PutRSWidget(name, widget);
    ZrPutWidget(kPkg, kHelpDesk, name, widget);
}

// Nothing in this dialog has to be refreshed on showing, but BeginScriptDialog is given a callback
// all the same.
void HelpDeskShown(ZrWidget) { }

// Where a comment should go is not defined: the button has no action and stays greyed.
int PressSendComment(ZrWidget) { return 0; }

void BuildHelpDesk();

// Works as ReopenAbout does: a fresh build, then the old position, then shown.
void ReopenHelpDesk(double x, double y, float, float)
{
    BuildHelpDesk();
    ZrSetWidgetPos(H("Window"), x, y);
    ZrPopupShow(H("Window"));
}

void BuildHelpDesk()
{
    const ScriptDialogFrame frame =
        BeginScriptDialog(kPkg, kHelpDesk, "popup/helpdesk.res", &ReopenHelpDesk, &HelpDeskShown);
    ZrWidget window = frame.window, control = frame.control;
    // Repeated before each scripted widget, so that it starts from reset properties and not from
    // those left by the one made before it.
    ResetRSWidgetProps();
    PutH("CommentML", CreateRSMultiLineTxtField(kPkg, kHelpDesk, "CommentML", control, 0, 1,
                                                nullptr, nullptr, nullptr));
    ResetRSWidgetProps();
    ZrWidget send = CreateRSButton(kPkg, kHelpDesk, "SendCommentBTN", control, &PressSendComment);
    ZrEnableWidget(send, 0);
    PutH("SendCommentBTN", send);
    ResetRSWidgetProps();
    PutH("CancelBTN", CreateRSButton(kPkg, kHelpDesk, "CancelBTN", control, &ZrAllowPopupClose));
    // Cleared only after the last scripted widget has been made.
    ClearForthDict();
    ZrAutoSizeWidget(control, 6);
    ZrAutoSizePopup(window);
}

}  // namespace

void ShowAboutBox()
{
    // The registry entry is the one mark that the box exists, so BuildAbout has to put its window
    // under exactly this name. Later calls just show the kept window.
    if (!A("Window")) BuildAbout();
    ZrPopupShow(A("Window"));
}

void ShowHelpDesk()
{
    if (!H("Window")) BuildHelpDesk();
    ZrPopupShow(H("Window"));
}

// Fills any field given to it, not only the About box's own, and does nothing for a null one.
void FillSystemInfoField(ZrWidget field)
{
    if (!field) return;
    ZrSetTextFieldInput(field, "");
    // Windows multi-line edit fields break lines only at a carriage return with a line feed. The
    // converted text is a heap block that belongs to this function and is freed once the field has
    // been given it.
    char* text = ZrToCRLF(CrashInfoText());
    ZrSetTextFieldInput(field, text);
    free(text);
    // One tab stop after the longest label, in dialog units (four to a character).
    ZrSetTextFieldTabStop(field, 4 * (CrashInfoMaxLabelWidth() + 1));
    // Has to follow the filling, so that the reader starts at the first line.
    ZrScrollTextFieldToTop(field);
}

int32_t SendAboutSystemInfo() { return SendSystemInfoMail(kAboutTexts, A("Window")); }

int32_t SendSystemInfoMail(const char* textPkg, ZrWidget owner)
{
    // A new installation has no user data folder until something is saved there.
    MakeDirs(GetUserDataDir());
    const std::string path = std::string(GetUserDataDir()) + "/systeminfo.txt";
    // The file comes before any question about mail, so it is there in the user data folder even
    // when no mail program is found.
    if (!WriteSystemInfo(path.c_str())) return 0;
    MailMessageHandle mail;
    // Availability is asked only of a message that was created; either failure leads to the same
    // notice.
    if (!CreateMailMessage(&mail) || !IsMailAvailable(&mail)) {
        ZrDoNoticeRs(textPkg, owner, "SendSystemInfoFailed", kNoticeIconInfo, 1, "Ok", "_nil",
                     "_nil");
        return 0;
    }
    // An absolute path, so that finding the attachment does not depend on the current directory.
    AddMailAttachment(&mail, MakeAbsolutePath(path.c_str()), nullptr);
    // Paired with the pop below: a return added between the two would leave the wait cursor on.
    ZrPushCursor(ZR_CURSOR_WAIT);
    // The mail program's compose window: the user adds the recipient and sends it there.
    const int result = SendMail(&mail, 1);
    ZrPopCursor();
    // Any result but kMapiOk counts as not sent.
    return result == kMapiOk ? 1 : 0;
}
