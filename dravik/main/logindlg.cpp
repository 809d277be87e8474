// The company chooser and the flag dialog shown at start-up.
#include "dravik/main/logindlg.h"

#include <cstring>
#include <string>

#include "dravik/main/aboutdlg.h"
#include "dravik/main/drawdata.h"
#include "dravik/main/popupkit.h"
#include "dravik/main/pricelist.h"
#include "dravik/main/quotehead.h"
#include "dravik/main/series.h"
#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/os/env.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/arch/win32/sysdep/widget/autosize.h"
#include "kernel/arch/win32/sysdep/widget/checkbox.h"
#include "kernel/arch/win32/sysdep/widget/combobox.h"
#include "kernel/arch/win32/sysdep/widget/cursor.h"
#include "kernel/arch/win32/sysdep/widget/event.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/arch/win32/sysdep/widget/toplevel.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/home.h"
#include "kernel/basic/lang.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/timer.h"
#include "kernel/class/toolbox/interface.h"
#include "kernel/common/cfgtables.h"
#include "kernel/common/pref.h"
#include "kernel/core/input/update.h"
#include "kernel/core/progend.h"
#include "kernel/core/select/select.h"
#include "kernel/core/ui/reload.h"
#include "kernel/pkg/pkg.h"
#include "kernel/rswidget/popup.h"
#include "kernel/rswidget/rswidget.h"

// Builds the two start-up dialogs and applies what is chosen in them. DravikStartupDialog runs the
// flag dialog or the About box first, then either activates the stored company's toolbox group at
// once or runs the company chooser with a callback that activates it. The flag choice is held in
// gEnglishSelected until Continue turns it into preferences and a language switch, while the
// company travels through the preferences. A window is built when first shown and found by its
// registered name afterwards; the reopen functions build it anew after an interface reload.
ZR_SOURCE_NAME("dravik/main/popup/clogin");

namespace {

constexpr const char kPkg[] = "DravikMain";
constexpr const char kLogin[] = "Login";
constexpr const char kCLogin[] = "CLogin";
constexpr const char kZeroPrice[] = "ZeroPrice";
constexpr int32_t kNoAboutKind = 257;

// The selected flag, 1 or 0. The two pictures merely mirror it, and CLoginShown sets it from the
// running language whenever the dialog is shown.
int32_t gEnglishSelected = 1;

ZrWidget L(const char* name) { return DravikPopupWidget(kLogin, name); }
ZrWidget C(const char* name) { return DravikPopupWidget(kCLogin, name); }

int GroupCount()
{
    strseq* groups = GetConfigGroups();
    // Both bounds are inclusive: first 0 and last 3 make 4 groups. Without a group table the count
    // is 0, which keeps the chooser away.
    return groups ? groups->last - groups->first + 1 : 0;
}

// An exact, case-sensitive comparison; empty cells are passed over. It keeps a stored company that
// has left the configuration from being activated.
bool IsGroup(const char* name)
{
    strseq* groups = GetConfigGroups();
    if (!groups || !name) return false;
    for (int i = groups->first; i <= groups->last; ++i)
        if (groups->cells[i] && std::strcmp(groups->cells[i], name) == 0) return true;
    return false;
}

// Runs at each show, so the list follows the stored company as it is now. The box is ticked afresh
// each time too: the chooser stays away next time only if the user unticks it before Continue.
void LoginShown(ZrWidget)
{
    DravikFillCompanyDropDown(L("CompanyDropDown"));
    ZrSetNonXCheckBoxWidget2(L("FutureShow"), "OnOff", 1, 0);
    ZrSetPopupCentred(L("Window"), 1);
}

void LayoutLogin()
{
    ZrWidget list = L("CompanyDropDown"), button = L("ContinueButton");
    // Centres the button under the list: a list at 10, 200 wide, and a button 80 wide give 10 +
    // 100 - 40 = 70.
    ZrSetWidgetX(button,
                 ZrGetWidgetX(list) + ZrGetWidgetWidth(list) / 2 - ZrGetWidgetWidth(button) / 2);
}

// ---- CLogin ----

void CLoginShown(ZrWidget)
{
    // The edition's own name, as its main window's title gives it.
    ZrSetWindowTitle(C("Window"), GetRs("DravikMain", GetUserLevel() == 22 ? "DravikLightMainTitle"
                                                                           : "DravikMainTitle"));
    ZrSetPopupCentred(C("Window"), 1);
    // Any language other than "german" counts as English here.
    const bool german = std::strcmp(GetRsLanguage(), "german") == 0;
    DravikSelectCLoginLanguage(german ? 0 : 1);
    ZrEnableWidget(C("ContinueButton"), 1);
    // The keyboard starts on the chosen language's button, not on the first of the two.
    ZrSetPopupFocusWidget(C("Window"), C(german ? "GermanButton" : "EnglishButton"));
}

int EnglishPressed(ZrWidget)
{
    DravikSelectCLoginLanguage(1);
    return 0;
}

int GermanPressed(ZrWidget)
{
    DravikSelectCLoginLanguage(0);
    return 0;
}

// A press on a flag selects its language; a double click also continues.
void FlagEvent(ZrEvent* event)
{
    if (!event || (event->kind != ZR_EV_DOWN && event->kind != ZR_EV_DOUBLE)) return;
    int32_t english;
    // The test for a null window matters: the look-up answers null for a picture that is not
    // registered, and two nulls would otherwise match.
    if (event->window && event->window == C("EnglishPic"))
        english = 1;
    else if (event->window && event->window == C("GermanPic"))
        english = 0;
    else
        return;
    DravikSelectCLoginLanguage(english);
    // The second press of a double click has already selected the flag above, so continuing
    // applies the flag under the pointer.
    if (event->kind != ZR_EV_DOUBLE) return;
    // Called directly, not through the button, so its result is acted on here. The window is
    // looked up after the call because a language change may have rebuilt the interface meanwhile.
    if (DravikCLoginContinue(C("ContinueButton"))) ZrPopupHide(C("Window"));
}

// Works from the top down, as each step reads positions set by the one before: pictures, the
// buttons centred under them, the container around these, the notice below it, and the two buttons
// at its right edge.
void LayoutCLogin()
{
    ZrWidget en = C("EnglishPic"), de = C("GermanPic");
    ZrWidget enButton = C("EnglishButton"), deButton = C("GermanButton");
    ZrSetWidgetX(de, ZrGetWidgetRight(en) + 12);
    ZrSetWidgetX(enButton,
                 ZrGetWidgetX(en) + ZrGetWidgetWidth(en) / 2 - ZrGetWidgetWidth(enButton) / 2);
    ZrSetWidgetX(deButton,
                 ZrGetWidgetX(de) + ZrGetWidgetWidth(de) / 2 - ZrGetWidgetWidth(deButton) / 2);
    ZrSetWidgetY(enButton, ZrGetWidgetDown(en) + 24);
    ZrSetWidgetY(deButton, ZrGetWidgetDown(de) + 24);
    ZrWidget box = C("LanguageContainer");
    // Must follow the moves above and precede the notice, which takes its place and width from the
    // container's final size.
    ZrAutoSizeWidget(box, 5);
    ZrWidget text = C("AssortmentTF");
    ZrSetWidgetPos(text, ZrGetWidgetX(box), ZrGetWidgetY(box) + ZrGetWidgetHeight(box) + 12);
    ZrSetWidgetWidth(text, ZrGetWidgetWidth(box));
    ZrWidget end = C("EndButton"), go = C("ContinueButton");
    // Right-aligned with the notice: at x 10 and 300 wide, an End button of 80 starts at 230, and
    // a Continue button of 90 at 230 - 6 - 90 = 134.
    ZrSetWidgetPos(end, ZrGetWidgetX(text) + ZrGetWidgetWidth(text) - ZrGetWidgetWidth(end),
                   ZrGetWidgetY(text) + ZrGetWidgetHeight(text) + 12);
    ZrSetWidgetPos(go, ZrGetWidgetX(end) - 6 - ZrGetWidgetWidth(go), ZrGetWidgetY(end));
}

ZrWidget FlagPicture(const char* name, ZrWidget parent)
{
    ZrWidget picture = DravikPutPopupWidget(
        kCLogin, name, CreateRSPicture(kPkg, kCLogin, name, 0, parent, nullptr, nullptr, nullptr));
    SetRSPictureTransparent(picture, 0);
    // The flag's presses and double clicks come here, not to the drawing window.
    PutEventHandler(picture, &FlagEvent);
    return picture;
}

// The language of the selected flag made the program's, the interface rebuilt in it.
void ApplyCLoginLanguage()
{
    // English is the resource language "default"; there is no separate name for it here.
    const char* target = gEnglishSelected ? "default" : "german";
    // An unchanged language needs no rebuild; the dialog is then left for the caller to close.
    if (std::strcmp(GetRsLanguage(), target) == 0) return;
    // The preference, the resource language, its settings and the packages are all switched before
    // the rebuild below, so that the new widgets are made with the new texts.
    PutPrefSTR("ZR", "Language", target);
    SetRsLanguage(target);
    LoadLanguageSettings(target);
    NotifyPkgsLanguage();
    // The dialog is done: hidden first, so that the rebuild does not show it again.
    if (ZrWidget window = C("Window")) ZrPopupHide(window);
    // In an automatic test run the language still changes, but the windows are not rebuilt.
    if (!IsAutoTestRunning()) ReloadUserInterface();
    FlushUpdates();
}

}  // namespace

// ---- Login ----

void DravikFillCompanyDropDown(ZrWidget list)
{
    if (!list) return;
    ZrClearDropDownListBox(list);
    std::string select = DravikGetCompany();
    // Remembered apart from the selection: a stored company that is not in the list must not be
    // replaced by the first one. With "DravikA" and "DravikB" listed, nothing stored selects
    // "DravikA", but a stored "DravikX" selects neither.
    const bool stored = !select.empty();
    strseq* groups = GetConfigGroups();
    if (groups)
        for (int i = groups->first; i <= groups->last; ++i) {
            const char* group = groups->cells[i];
            if (!group || !std::strstr(group, "Dravik")) continue;
            // The translated text is shown and the group's own name goes with it as the second
            // string; selecting and reading back use that name, so the stored company does not
            // depend on the language.
            ZrAppendDropDownListBox(list, GetRs(kPkg, group), group);
            if (!stored && select.empty()) select = group;
        }
    if (!select.empty() && ZrIsMemberDropDownListBoxStr2(list, select.c_str()))
        ZrSelectDropDownListBoxStr2(list, select.c_str());
}

int DravikLoginContinue(ZrWidget)
{
    const char* company = ZrGetDropDownListBoxSelection2(L("CompanyDropDown"));
    // Without a selection an empty company is stored, which DravikActivateCompanyGroup takes as
    // nothing to activate.
    DravikPutCompany(company ? company : "");
    PutPrefINT(kPkg, "DravikCompanyFutureShow",
               ZrGetNonXCheckBoxWidget(L("FutureShow"), "OnOff") ? 1 : 0);
    // The preferences are complete before the popup returns, because the callback set in
    // DravikStartupDialog reads the company back from what is stored here.
    SavePrefs();
    ReturnPopup(kPkg, kLogin, 1);
    return 1;
}

void DravikBuildLoginPopup()
{
    ZrWidget control = DravikBeginPopupWindow(kLogin, "login.res", &DravikReopenLogin, &LoginShown);
    DravikPutPopupWidget(
        kLogin, "CompanyDropDown",
        CreateRSDropDownListBox(kPkg, kLogin, "CompanyDropDown", control, nullptr));
    DravikPutPopupWidget(kLogin, "FutureShow",
                         CreateRSCheckBox(kPkg, kLogin, "FutureShow", control, nullptr));
    DravikPutPopupWidget(
        kLogin, "ContinueButton",
        CreateRSButton(kPkg, kLogin, "ContinueButton", control, &DravikLoginContinue));
    DravikEndPopup();
    // The layout looks the widgets up by name, so all must be registered by now. The control is
    // then fitted to them and the window to the control; another order would fit to old sizes.
    LayoutLogin();
    ZrAutoSizeWidget(control, 6);
    ZrAutoSizePopup(L("Window"));
}

void DravikShowLoginPopup()
{
    if (!L("Window")) DravikBuildLoginPopup();
    ZrPopupShow(L("Window"));
}

void DravikReopenLogin(double x, double y, float, float)
{
    DravikBuildLoginPopup();
    DravikShowPopupAt(kLogin, x, y);
}

int32_t DravikLoginWanted()
{
    const bool future = !HasPref(kPkg, "DravikCompanyFutureShow") ||
                        GetPrefINT(kPkg, "DravikCompanyFutureShow") == 1;
    // Counts the groups of all kinds, not just those whose name holds "Dravik" and which the list
    // offers.
    return future && GroupCount() > 3 ? 1 : 0;
}

void DravikActivateCompanyGroup()
{
    if (GroupCount() <= 1) return;
    const std::string company = DravikGetCompany();
    if (company.empty() || !IsGroup(company.c_str())) return;
    ActivateToolboxGroup(company.c_str());
}

// ---- CLogin ----

void DravikFlagPicturePath(const char* key, char* out, int size)
{
    // Joined without a separator, so the key's text must bring its own leading slash.
    mSafeSPrintfN(out, static_cast<size_t>(size), "%s%s", GetHomeDir(), GetRs(kPkg, key));
}

// Sets both pictures at each call, so that exactly one flag looks selected. It also works before
// the dialog is built: the choice is kept and the missing pictures are passed over.
void DravikSelectCLoginLanguage(int32_t english)
{
    char en[260], de[260];
    DravikFlagPicturePath(english ? "EnglishFlagSelectPath" : "EnglishFlagUnSelectPath", en,
                          sizeof en);
    DravikFlagPicturePath(english ? "GermanFlagUnSelectPath" : "GermanFlagSelectPath", de,
                          sizeof de);
    gEnglishSelected = english ? 1 : 0;
    if (ZrWidget picture = C("EnglishPic")) SetRSPicture(picture, en);
    if (ZrWidget picture = C("GermanPic")) SetRSPicture(picture, de);
}

int32_t DravikCLoginEnglishSelected() { return gEnglishSelected; }

int32_t DravikChangePriceList(const char* name)
{
    zprintf("   ChangePriceList to %s\n", name);
    ZrPushCursor(ZR_CURSOR_WAIT);
    // Applied first and recorded only on success: after a refusal the selected list and the
    // preference stay as they were. Both outcomes reach the cursor's pop, which must match the
    // push.
    const int32_t made = DravikApplyPriceList(name);
    if (made) {
        DravikSelectPriceList(name);
        PutPrefSTR(kPkg, "Pricelist", name);
        SavePrefs();
    } else {
        zprintf("   ChangePriceList: %s refused\n", name);
    }
    ZrPopCursor();
    return made;
}

int DravikCLoginContinue(ZrWidget)
{
    // Comes before the drawing's own list is loaded below; the other way round, "ZeroPrice" would
    // replace the list the drawing was saved with.
    DravikChangePriceList(kZeroPrice);
    // A drawing opened while this dialog waited (a copy recovered after a crash, a file named on
    // the command line) keeps the price list it was saved with, as it does opened from now on.
    const std::string drawn = DravikCurrentDrawingData().priceList;
    if (!drawn.empty()) DravikLoadCurrentPricelist(drawn.c_str());
    // Stored as the words "TRUE" and "FALSE", so a reader has to compare text, not a number.
    // English offers the cabinets, German does not.
    PutPrefSTR(kPkg, "ShowTolvigCabinet", gEnglishSelected ? "TRUE" : "FALSE");
    SavePrefs();
    // Left until after the price list and preferences, since it can hide this dialog and rebuild
    // the interface.
    ApplyCLoginLanguage();
    if (const char* pagePkg = GetActiveToolboxPkg()) RefreshToolbox(pagePkg);
    return 1;
}

int DravikCLoginEnd(ZrWidget) { QuitProgram(0); }

void DravikBuildCLoginPopup()
{
    ZrWidget control =
        DravikBeginPopupWindow(kCLogin, "clogin.res", &DravikReopenCLogin, &CLoginShown);
    // The flags and their buttons are children of this container, so their positions are relative
    // to it, and the notice below can be lined up with the group as a whole.
    ZrWidget box = DravikPutPopupWidget(
        kCLogin, "LanguageContainer",
        CreateRSContainer(kPkg, kCLogin, "LanguageContainer", control, nullptr));
    FlagPicture("EnglishPic", box);
    FlagPicture("GermanPic", box);
    DravikPutPopupWidget(kCLogin, "EnglishButton",
                         CreateRSButton(kPkg, kCLogin, "EnglishButton", box, &EnglishPressed));
    DravikPutPopupWidget(kCLogin, "GermanButton",
                         CreateRSButton(kPkg, kCLogin, "GermanButton", box, &GermanPressed));
    ZrAutoSizeWidget(box, 5);
    ZrWidget text =
        DravikPutPopupWidget(kCLogin, "AssortmentTF",
                             CreateRSMultiLineTxtField(kPkg, kCLogin, "AssortmentTF", control, 0, 1,
                                                       nullptr, nullptr, nullptr));
    ZrSetTextFieldReadOnly(text, 1);
    ZrSetTextFieldInput(text, GetRs(kPkg, "MakeSureCompleteAssortment"));
    DravikPutPopupWidget(
        kCLogin, "ContinueButton",
        CreateRSButton(kPkg, kCLogin, "ContinueButton", control, &DravikCLoginContinue));
    DravikPutPopupWidget(kCLogin, "EndButton",
                         CreateRSButton(kPkg, kCLogin, "EndButton", control, &DravikCLoginEnd));
    DravikEndPopup();
    LayoutCLogin();
    ZrAutoSizeWidget(control, 6);
    ZrAutoSizePopup(C("Window"));
    // Setting the text left its caret at the end: the notice would open on its last lines.
    ZrScrollTextFieldToTop(text);
}

void DravikShowCLoginPopup()
{
    if (!C("Window")) DravikBuildCLoginPopup();
    ZrPopupShow(C("Window"));
}

void DravikReopenCLogin(double x, double y, float, float)
{
    DravikBuildCLoginPopup();
    DravikShowPopupAt(kCLogin, x, y);
}

intptr_t DravikStartupDialog(PkgObject* pkg)
{
    // Ignores a call for any other package, and one made before the product's package can be
    // found.
    if (!pkg || pkg != GetPkg(kPkg)) return 0;
    // A level refused this kind gets the flag dialog and no About box; an allowed one gets the
    // About box only when it is due.
    if (!IsUserLevelAllowed(kNoAboutKind)) {
        DravikShowCLoginPopup();
        RunPopupCallback(kPkg, kCLogin);
    } else if (ZrGetShowAbout(1)) {
        DravikShowAboutPopup();
        RunPopupCallback(kPkg, "About");
    }
    // Without the chooser there is no callback to wait for, so the stored company's group is
    // activated right here.
    if (!DravikLoginWanted()) {
        DravikActivateCompanyGroup();
        return 0;
    }
    // Registered before the popup is shown and run, so that the group activated is the one just
    // chosen, not the one stored earlier.
    PutPopupCaller(
        kPkg, kLogin, [](void*, PopupCallArgs*) { DravikActivateCompanyGroup(); },
        NewPopupCallArgs(nullptr));
    DravikShowLoginPopup();
    RunPopupCallback(kPkg, kLogin);
    return 0;
}
