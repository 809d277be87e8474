// The password popups. Typed passwords live only in the hidden fields and are cleared from them
// once used; the popups never fetch a stored password.
#include "kernel/ui/popup/passwd.h"

#include <algorithm>
#include <cstring>

#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/arch/win32/sysdep/widget/autosize.h"
#include "kernel/arch/win32/sysdep/widget/focus.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/arch/win32/sysdep/widget/toplevel.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/error.h"
#include "kernel/basic/rs.h"
#include "kernel/core/ui/reload.h"
#include "kernel/core/ui/scriptdlg.h"
#include "kernel/pkg/pkg.h"
#include "kernel/rswidget/construct.h"
#include "kernel/rswidget/forth.h"
#include "kernel/rswidget/rswidget.h"

ZR_SOURCE_NAME("kernel/ui/popup/passwd");

namespace {

constexpr const char* kPkg = "ZR";
constexpr const char* kAsk = "UIPasswd";
constexpr const char* kNew = "UINewPasswd";
// The flag word of the popups' script files.
constexpr int32_t kScriptFileFlags = int32_t(0x80000000u);

// The store function of the change in progress, kept for the new-password popup's return.
PasswdStoreFn gStore;

ZrWidget Ask(const char* name) { return ZrGetWidget(kPkg, kAsk, name); }
ZrWidget New(const char* name) { return ZrGetWidget(kPkg, kNew, name); }

int32_t IntArg(const PopupCallArgs* args, const char* name)
{
    const void* value = args ? GetPopupArg(args, name) : nullptr;
    return value ? *static_cast<const int32_t*>(value) : 0;
}

const char* StrArg(const PopupCallArgs* args, const char* name)
{
    const void* value = args ? GetPopupArg(args, name) : nullptr;
    return value ? static_cast<const char*>(value) : "";
}

const char* FieldText(ZrWidget field)
{
    const char* text = field ? ZrTextFieldInput(field) : nullptr;
    return text ? text : "";
}

void ClearField(ZrWidget field)
{
    if (field) ZrSetTextFieldInput(field, "");
}

void Notice(ZrWidget window, const char* key)
{
    ZrDoNoticeRs(kPkg, window, key, 2, 1, "PasswdErrorOk", nullptr, nullptr);
}

// What both password windows share: the kernel's own scripts and their placing.
ScriptDialogWindow ScriptLook()
{
    ScriptDialogWindow look;
    look.place = kScriptInKernel;
    look.loadFlags = kScriptFileFlags;
    look.positionMode = 3;
    return look;
}

void Put(const char* popup, const char* name, ZrWidget widget)
{
    PutRSWidget(name, widget);
    ZrPutWidget(kPkg, popup, name, widget);
}

// "CancelButton" 12 pixels below the last field, right-aligned with it; "OkButton" 6 to its left.
void PlaceButtons(const char* popup, ZrWidget lastField)
{
    ZrWidget ok = ZrGetWidget(kPkg, popup, "OkButton");
    ZrWidget cancel = ZrGetWidget(kPkg, popup, "CancelButton");
    if (!ok || !cancel || !lastField) return;
    int y = ZrGetWidgetDown(lastField) + 12;
    ZrSetWidgetPos(cancel, ZrGetWidgetRight(lastField) - ZrGetWidgetWidth(cancel), y);
    ZrSetWidgetPos(ok, ZrGetWidgetX(cancel) - 6 - ZrGetWidgetWidth(ok), y);
}

void FitPopup(const char* popup)
{
    ZrAutoSizeWidget(ZrGetWidget(kPkg, popup, "Control"), 6);
    ZrAutoSizePopup(ZrGetWidget(kPkg, popup, "Window"));
}

void BuildPasswdPopup()
{
    const ScriptDialogFrame frame = BeginScriptDialog(
        kPkg, kAsk, "popup/passwd.res", &ReopenPasswdPopup, &PasswdShow, ScriptLook());
    ZrWidget window = frame.window, control = frame.control;
    ResetRSWidgetProps();
    Put(kAsk, "PasswdTF",
        CreateRSTxtField(kPkg, kAsk, "PasswdTF", control, nullptr, nullptr, nullptr));
    ResetRSWidgetProps();
    Put(kAsk, "OkButton", CreateRSButton(kPkg, kAsk, "OkButton", control, &PasswdOk));
    ResetRSWidgetProps();
    Put(kAsk, "CancelButton", CreateRSButton(kPkg, kAsk, "CancelButton", control, &PasswdCancel));
    ClearForthDict();
    PlaceButtons(kAsk, Ask("PasswdTF"));
    FitPopup(kAsk);
    ZrSetTopMost(window);
}

// The two rows of hidden fields, laid out from the script's "NewPasswordList" position.
void BuildNewPasswdRows(ZrWidget control)
{
    PointValue at = GetRSPos(kPkg, kNew, "NewPasswordList");
    const char* pkg = "ZRUINewPasswd";
    int y = int(at.y);
    ZrWidget labels[2];
    ZrWidget fields[2];
    const char* labelNames[2] = {"Passwd1MSG", "Passwd2MSG"};
    const char* fieldNames[2] = {"Passwd1TF", "Passwd2TF"};
    for (int row = 0; row < 2; ++row) {
        labels[row] =
            CreateMessage(control, int(at.x), y + 3, GetRs(pkg, labelNames[row]), nullptr);
        fields[row] =
            CreateTxtField(control, row == 1 ? &CheckNewPasswdRepeat : nullptr, nullptr, nullptr,
                           ZrGetWidgetRight(labels[row]) + 5, y, 0, 16, nullptr, 0, 0, nullptr, 0);
        ZrPutWidget(kPkg, kNew, labelNames[row], labels[row]);
        ZrPutWidget(kPkg, kNew, fieldNames[row], fields[row]);
        y = ZrGetWidgetDown(fields[row]) + 4;
    }
    int x = std::max(ZrGetWidgetRight(labels[0]), ZrGetWidgetRight(labels[1])) + 2;
    for (ZrWidget field : fields) ZrSetWidgetX(field, x);
}

void BuildNewPasswdPopup()
{
    const ScriptDialogFrame frame = BeginScriptDialog(
        kPkg, kNew, "popup/npasswd.res", &ReopenNewPasswdPopup, &NewPasswdShow, ScriptLook());
    ZrWidget control = frame.control;
    BuildNewPasswdRows(control);
    ResetRSWidgetProps();
    Put(kNew, "OkButton", CreateRSButton(kPkg, kNew, "OkButton", control, &NewPasswdOk));
    ResetRSWidgetProps();
    Put(kNew, "CancelButton",
        CreateRSButton(kPkg, kNew, "CancelButton", control, &NewPasswdCancel));
    ClearForthDict();
    PlaceButtons(kNew, New("Passwd2TF"));
    FitPopup(kNew);
}

// The return of "UINewPasswd": OK hands the new password to the kept store function; Cancel and a
// superseded call store nothing.
void NewPasswdReturn(void*, PopupCallArgs* args)
{
    if (!args || args->cancelled || !HasPopupArg(args, "new decrypted password")) return;
    auto* text = static_cast<char*>(GetPopupArg(args, "new decrypted password"));
    if (gStore) gStore(text);
    std::memset(text, 0, std::strlen(text));
}

}  // namespace

void OpenPasswdPopup()
{
    if (!Ask("Window")) BuildPasswdPopup();
    ZrPopupShow(Ask("Window"));
}

void OpenNewPasswdPopup()
{
    if (!New("Window")) BuildNewPasswdPopup();
    ZrPopupShow(New("Window"));
}

void ReopenPasswdPopup(double x, double y, float, float)
{
    BuildPasswdPopup();
    ZrSetWidgetPos(Ask("Window"), x, y);
    ZrPopupShow(Ask("Window"));
}

void ReopenNewPasswdPopup(double x, double y, float, float)
{
    BuildNewPasswdPopup();
    ZrSetWidgetPos(New("Window"), x, y);
    ZrPopupShow(New("Window"));
}

void PasswdShow(ZrWidget window)
{
    ClearField(Ask("PasswdTF"));
    PopupCallArgs* args = FindPopupCallArgs(kPkg, kAsk);
    if (args) ZrSetWindowTitle(window, StrArg(args, "description"));
}

int PasswdOk(ZrWidget)
{
    PopupCallArgs* args = FindPopupCallArgs(kPkg, kAsk);
    if (!args) return 1;
    ZrWidget field = Ask("PasswdTF");
    int32_t right;
    if (IntArg(args, "set password first")) {
        // Nothing stored yet: a change sets the first password, an ask cannot succeed.
        right = IntArg(args, "new password") && GetPopupArg(args, "new password CB");
        if (!right) {
            Notice(Ask("Window"), "SetPasswordFirst");
            PutPopupArgInt(args, "password ok", 0);
            ClearField(field);
            ReturnPopup(kPkg, kAsk, 1);
            return 1;
        }
    } else {
        auto check = reinterpret_cast<PasswdCheckFn>(GetPopupArg(args, "check password"));
        right = check && check(FieldText(field));
    }
    if (!right) {
        // Typed again from nothing, as the notice asks; the wrong text does not linger.
        ClearField(field);
        Notice(Ask("Window"), "PasswdError");
        ZrSetWidgetFocus(field);
        PutPopupArgInt(args, "password ok", 0);
        return 0;
    }
    ClearField(field);
    PutPopupArgInt(args, "password ok", 1);
    ReturnPopup(kPkg, kAsk, 1);
    return 1;
}

int PasswdCancel(ZrWidget)
{
    ClearField(Ask("PasswdTF"));
    if (PopupCallArgs* args = FindPopupCallArgs(kPkg, kAsk)) {
        PutPopupArgInt(args, "password ok", 0);
        ReturnPopup(kPkg, kAsk, 1);
    }
    return 1;
}

void ChainNewPasswd(void*, PopupCallArgs* args)
{
    if (!args || IntArg(args, "password ok") == 0) return;
    gStore = reinterpret_cast<PasswdStoreFn>(GetPopupArg(args, "new password CB"));
    if (IntArg(args, "new password") == 0) return;
    PopupCallArgs* next = NewPopupCallArgs(nullptr);
    PutPopupArgStr(next, "description", StrArg(args, "new description"));
    PutPopupCaller(kPkg, kNew, &NewPasswdReturn, next);
    OpenNewPasswdPopup();
    RunPopupCallback(kPkg, kNew);
}

void NewPasswdShow(ZrWidget window)
{
    PopupCallArgs* args = FindPopupCallArgs(kPkg, kNew);
    if (!args) return;
    ZrSetWindowTitle(window, StrArg(args, "description"));
    // Never filled with a password: the new one is typed twice from nothing.
    ClearField(New("Passwd1TF"));
    ClearField(New("Passwd2TF"));
}

void CheckNewPasswdRepeat(ZrWidget, const void*)
{
    if (std::strcmp(FieldText(New("Passwd1TF")), FieldText(New("Passwd2TF"))) == 0) return;
    ZrWidget window = New("Window");
    Notice(window, "NewPasswdError");
    if (window && ZrIsPopupVisible(window)) ZrSetWidgetFocus(New("Passwd1TF"));
}

int NewPasswdOk(ZrWidget)
{
    const char* first = FieldText(New("Passwd1TF"));
    if (std::strcmp(first, FieldText(New("Passwd2TF"))) != 0) {
        Notice(New("Window"), "NewPasswdError");
        ZrSetWidgetFocus(New("Passwd1TF"));
        return 0;
    }
    if (PopupCallArgs* args = FindPopupCallArgs(kPkg, kNew)) {
        PutPopupArgStr(args, "new decrypted password", first);
        ReturnPopup(kPkg, kNew, 1);
    }
    ClearField(New("Passwd1TF"));
    ClearField(New("Passwd2TF"));
    return 1;
}

int NewPasswdCancel(ZrWidget)
{
    ClearField(New("Passwd1TF"));
    ClearField(New("Passwd2TF"));
    if (IsPopupCalled(kPkg, kNew)) ReturnPopup(kPkg, kNew, 1);
    return 1;
}
