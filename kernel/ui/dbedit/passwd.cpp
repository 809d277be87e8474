// When the database editor asks for the administrator password, what it remembers while it is
// open, and the stored password, which is only ever a salted hash (adminpass.h).
#include <cstring>

#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/error.h"
#include "kernel/basic/home.h"
#include "kernel/basic/rs.h"
#include "kernel/ui/dbedit/adminpass.h"
#include "kernel/ui/dbedit/dbedit.h"
#include "kernel/ui/popup/passwd.h"

ZR_SOURCE_NAME("kernel/dbms/passwd");

namespace {

int32_t required = 0;
int32_t given = 0;

typedef int32_t (*CheckFn)(const char* typed);
typedef int32_t (*WriteFn)(const char* password);

// Both requests carry the check rather than the password: the dialog never sees a stored one.
PopupCallArgs* NewArgs(int32_t changing)
{
    PopupCallArgs* args = NewPopupCallArgs(nullptr);
    PutPopupArgStr(args, "description", GetRs("ZR", "Password"));
    PutPopupArgStr(args, "new description", changing ? GetRs("ZR", "NewPassword") : "");
    PutPopupArgBool(args, "new password", changing);
    PutPopupArgBool(args, "password ok", 0);
    PutPopupArg(args, "new password CB",
                changing ? reinterpret_cast<void*>(static_cast<WriteFn>(&DBMSWriteAdminPasswd))
                         : nullptr);
    PutPopupArg(args, "check password",
                reinterpret_cast<void*>(static_cast<CheckFn>(&DBMSCheckAdminPasswd)));
    // With no password stored the dialog asks for a new one first.
    PutPopupArgBool(args, "set password first", DBMSHasAdminPasswd() ? 0 : 1);
    return args;
}

void Ask(PopupReturnFn returnFn, int32_t changing)
{
    PutPopupCaller("ZR", "UIPasswd", returnFn, NewArgs(changing));
    OpenPasswdPopup();
    RunPopupCallback("ZR", "UIPasswd");
}

// A damaged password file keeps the editor locked: no answer can be right, so the question is
// not asked; the user is told why instead.
bool DamagedPasswdFile()
{
    if (ReadAdminPassFile(DBMSAdminPasswdPath()).kind != kAdminPassDamaged) return false;
    DbEditNotice("PasswdDamaged", 1, 2, 1, "NewPasswdErrorOk", "_nil", "_nil");
    return true;
}

void HideIfShown(const char* popup)
{
    ZrWidget window = ZrGetWidgetExact("ZR", popup, "Window");
    if (window && ZrIsPopupVisible(window)) ZrPopupHide(window);
}

}  // namespace

void DBMSPutAdminPasswdRequired(int32_t flag) { required = flag; }
int32_t DBMSGetAdminPasswdRequired() { return required; }

int32_t DBMSAdminPasswdOk()
{
#ifndef NDEBUG
    // Only a debug build lets developer mode past the lock.
    if (IsDeveloper()) return 1;
#endif
    return given || !required;
}

void DBMSAskAdminPasswd()
{
    if (given || DamagedPasswdFile()) return;
    Ask(&DBMSAdminPasswdReturn, 0);
}

void DBMSChangeAdminPasswd()
{
    if (DamagedPasswdFile()) return;
    Ask(&ChainNewPasswd, 1);
}

void DBMSForgetAdminPasswd()
{
    // A question still open is withdrawn, so that no later ask supersedes it and has its answer
    // taken for this one.
    if (IsPopupCalled("ZR", "UIPasswd")) CancelPopup("ZR", "UIPasswd");
    if (IsPopupCalled("ZR", "UINewPasswd")) CancelPopup("ZR", "UINewPasswd");
    HideIfShown("UIPasswd");
    HideIfShown("UINewPasswd");
    given = 0;
}

const char* DBMSAdminPasswdPath()
{
    static char path[260];
    mSafeSPrintf(path, "%s/zrdat/admpass.dat", GetHomeDir());
    return path;
}

int32_t DBMSHasAdminPasswd()
{
    const AdminPassRecord record = ReadAdminPassFile(DBMSAdminPasswdPath());
    return record.kind == kAdminPassHashed || record.kind == kAdminPassDamaged ||
           (record.kind == kAdminPassLegacy && !record.legacy.empty());
}

int32_t DBMSCheckAdminPasswd(const char* typed)
{
    const AdminPassRecord record = ReadAdminPassFile(DBMSAdminPasswdPath());
    if (!CheckAdminPassRecord(record, typed)) return 0;
    // A right password in the old scrambled form is stored again as a hash at once.
    if (record.kind == kAdminPassLegacy) WriteAdminPassFile(DBMSAdminPasswdPath(), typed);
    return 1;
}

int32_t DBMSWriteAdminPasswd(const char* newPassword)
{
    // An empty password would leave the editor open to everyone.
    if (newPassword && *newPassword && WriteAdminPassFile(DBMSAdminPasswdPath(), newPassword))
        return 1;
    DbEditNotice("PasswdError", 1, 2, 1, "NewPasswdErrorOk", "_nil", "_nil");
    return 0;
}

void DBMSAdminPasswdReturn(void*, PopupCallArgs* args)
{
    // A call superseded by a newer one answers nothing: the newer one will.
    if (args && args->cancelled) return;
    const void* ok = args ? GetPopupArg(args, "password ok") : nullptr;
    given = ok ? *static_cast<const int32_t*>(ok) : 0;
    ZrWidget window = ZrGetWidgetExact("ZR", "DBMSM1", "Window");
    if (!window || !ZrIsPopupVisible(window)) return;
    if (given == 1) {
        ZrEnableChildren(ZrGetWidgetExact("ZR", "DBMSM1", "Control"), 1);
        return;
    }
    ZrPopupHide(window);
}
