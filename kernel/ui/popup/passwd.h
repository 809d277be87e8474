// The two password popups: "UIPasswd" asks for the password, "UINewPasswd" takes a new one typed
// twice. They never see a stored password: the caller hands them a check and a store function
// through the popup call arguments, and keeps the password itself only as a salted hash.
//
// Arguments of "UIPasswd" (set by the caller):
//   "description"        window title
//   "check password"     int32_t (*)(const char* typed): 1 when the typed text is the password
//   "password ok"        written: 1 after a right password, 0 after a wrong one or Cancel
//   "new password"       1: after a right password go on to "UINewPasswd" (ChainNewPasswd)
//   "new password CB"    int32_t (*)(const char* password): stores a new password
//   "new description"    title of "UINewPasswd"
//   "set password first" 1 when no password is stored yet: a change needs no old password, a
//                        plain ask is refused with the notice "SetPasswordFirst"
#pragma once

#include <cstdint>

#include "kernel/arch/win32/sysdep/os/handle.h"
#include "kernel/rswidget/popup.h"

typedef int32_t (*PasswdCheckFn)(const char* typed);
typedef int32_t (*PasswdStoreFn)(const char* password);

void OpenPasswdPopup();
void OpenNewPasswdPopup();
void ReopenPasswdPopup(double x, double y, float width, float height);
void ReopenNewPasswdPopup(double x, double y, float width, float height);
// A return function for callers of "UIPasswd" that want the change of password.
void ChainNewPasswd(void* context, PopupCallArgs* args);

// The popups' callbacks (buttons answer nonzero to close).
void PasswdShow(ZrWidget window);
int PasswdOk(ZrWidget button);
int PasswdCancel(ZrWidget button);
void NewPasswdShow(ZrWidget window);
void CheckNewPasswdRepeat(ZrWidget field, const void* value);
int NewPasswdOk(ZrWidget button);
int NewPasswdCancel(ZrWidget button);
