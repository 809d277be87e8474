// The standard package's About box (picture, credits, legal notice and the maker's web address on
// a General tab; the installation's system information on an Advanced tab, which can be mailed
// as systeminfo.txt) and its help-desk dialog. Both are built on first opening and then kept.
#pragma once

#include <cstdint>

#include "kernel/arch/win32/sysdep/os/handle.h"

void ShowAboutBox();
void ShowHelpDesk();

// The Advanced tab's send button: writes systeminfo.txt into the user data folder and hands it
// to the mail program's compose window; without a mail program the user is told. 1 when the
// mail program took it, 0 when the file could not be written or there is no mail program.
int32_t SendAboutSystemInfo();
// The same for another About box: its notice text from textPkg, over owner.
int32_t SendSystemInfoMail(const char* textPkg, ZrWidget owner);
// The installation's system information into a multi-line field, a tab stop after the labels.
void FillSystemInfoField(ZrWidget field);
