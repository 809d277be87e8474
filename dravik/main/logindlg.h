// The product's two start-up dialogs.
// "Login": the company chooser. A company is a group of config.dat whose name holds "Dravik"; the
// choice is stored as the preference "DravikCompany" and, with "DravikCompanyFutureShow", whether
// the chooser appears at the next start. The preferences dialog fills its company list the same
// way (DravikFillCompanyDropDown).
// "CLogin": the flag dialog of the users whose level has no About box at start-up: the English and
// the German flag, the assortment notice, Continue and End. Continue makes "ZeroPrice" the price
// list, stores whether the Tolvig cabinets are offered and switches the program's language,
// reloading the user interface when it changed. End quits.
#pragma once

#include <cstdint>

#include "kernel/arch/win32/sysdep/os/handle.h"

// ---- Login ----
void DravikShowLoginPopup();
void DravikBuildLoginPopup();
void DravikReopenLogin(double x, double y, float, float);
// The companies of config.dat into the list, the stored one (or, with none stored, the first)
// selected.
void DravikFillCompanyDropDown(ZrWidget list);
int DravikLoginContinue(ZrWidget button);
// The start-up rule: the chooser is wanted when config.dat has at least four groups and
// "DravikCompanyFutureShow" is absent or 1.
int32_t DravikLoginWanted();
// The toolbox group of the stored company made the active one (nothing for a company that is no
// group, or with at most one group).
void DravikActivateCompanyGroup();

// ---- CLogin ----
void DravikShowCLoginPopup();
void DravikBuildCLoginPopup();
void DravikReopenCLogin(double x, double y, float, float);
// 1 English, 0 German: the flags' pictures and the language Continue applies.
void DravikSelectCLoginLanguage(int32_t english);
int32_t DravikCLoginEnglishSelected();
int DravikCLoginContinue(ZrWidget button);
int DravikCLoginEnd(ZrWidget button);
// The named price list made current: the package's SelPricelist, an empty SelCurrencySymbol and
// the preference "Pricelist"; nothing when the price-list database refuses it. 1 when made.
int32_t DravikChangePriceList(const char* name);
// The flag picture's file for the key: the installation folder and the key's text, cut at 259
// characters (reported).
void DravikFlagPicturePath(const char* key, char* out, int size);

// The start-up slot: the flag dialog where the user level has no About box at start-up (else the
// About box when it is due), then the company chooser when it is wanted.
intptr_t DravikStartupDialog(struct PkgObject* pkg);
