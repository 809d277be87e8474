// Arrangements: prepared groups of products kept as saved group files in catalogue folders under
// the preference "ArrangementsMainPath". The catalogue dialog "Arrangement" of DravikMain lists
// the catalogues, their arrangements and a 190 x 190 preview of the one selected; OK and Apply
// make it the current arrangement ("ArrangementsCatalogue", "ArrangementsFile") and copy its
// preview over the toolbox picture res/main/arrangement.bmp. The toolbox item Arrangement pastes
// the current arrangement as a group where it enters the drawing, and is greyed while no
// arrangement has been chosen.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/os/handle.h"

struct Graph;

// The current arrangement file: the main path, the catalogue and the file joined by backslashes,
// path variables expanded (260 bytes), with the trailing underscore it was listed without when
// only that file exists; answers 1 always.
int32_t DrvGetCurrentArrangementPath(char* path);
// The toolbox picture's file, expanded (260 bytes).
void DravikArrangementPicturePath(char* path);
// The start-up refresh: the current arrangement's preview made and copied over the toolbox
// picture; the first call registers the quit callback that removes the last preview.
void DravikRefreshArrangementPicture();
// The preview bitmap rendered last ("" for none).
std::string DravikCurrentPreviewBitmap();
// The preview bitmap removed and forgotten (the quit callback's work).
void DravikForgetArrangementPreview();

// The folder filter of both lists: folders and vanished entries pass as they are; files pass when
// their name (one trailing underscore dropped) ends in ".zr" after something. The name to show
// and store comes back in name; false when the entry is left out.
bool DravikAcceptDrawingEntry(const char* folder, const char* entry, std::string* name);
// The accepted entries of a folder, in lower case, without dot names, collated.
void DravikListDrawingEntries(const char* folder, std::vector<std::string>* names);

void DravikShowArrangementPopup();
void DravikBuildArrangementPopup();
void DravikReopenArrangement(double x, double y, float, float);
void DravikFillCatalogsList();
void DravikCatalogsListCB(ZrWidget list, const char* label, const char* name, int index, int flag);
void DravikFilesListCB(ZrWidget list, const char* label, const char* name, int index, int flag);
void DravikArrangementDoChange();
int DravikArrangementOk(ZrWidget button);
int DravikArrangementApply(ZrWidget button);

// The class Arrangement, registered lazily; its toolbox entry for a toolbox package; the
// arrangement page's tab icon.
void DravikRegisterArrangementClass();
void DravikDefArrangementSelect(const char* toolboxPkg, int32_t a, int32_t b);
Graph* DravikArrangementTabIcon();
