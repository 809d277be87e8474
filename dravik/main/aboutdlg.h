// The product's About box "About" of DravikMain: a page with the firm's picture and the legal
// notice, a page with the installation's system information and a button that mails it as
// systeminfo.txt through the mail program's compose window, the maker's and the firm's links
// and Close. Opened from the Help menu and, where the user level allows it, at start-up.
#pragma once

#include "kernel/arch/win32/sysdep/os/handle.h"

void DravikShowAboutPopup();
void DravikBuildAboutPopup();
void DravikReopenAbout(double x, double y, float, float);
// The menu entry's action.
void DravikOpenAbout();
int DravikSendSystemInfo(ZrWidget button);
