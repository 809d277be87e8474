// The import of differences ("ImportDiff"): the texts of an imported resource file that differ
// from the editor's, side by side; the user keeps the current text or takes the imported one per
// row or per column, and the import is merged into the editor's database. Its call arguments
// (package "ZR", popup "ImportDiff"): "orgAr" and "newAr" (the editor's and the parsed
// database), "toFile", "applyFn", "unLockFn", "copyTextsLang", "show",
// "modifiedDiffInfoActionLang". The parsed database is freed when the call ends (its return).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/os/handle.h"

struct PopupCallArgs;

struct ImportDiffRow {
    std::string key;          // the composed key
    int32_t importLanguage;   // an id of the parsed database
    int32_t currentLanguage;  // an id of the editor's database
    int32_t choice;           // 0 none, 1 keep the current text, 2 take the imported one
};

void OpenImportDiff();
// The return of the import's call: frees the parsed database it carried.
void ImportDiffReturned(void* context, PopupCallArgs* args);

// The steps the buttons and the sheet run, for the window and its tests.
const std::vector<ImportDiffRow>& GetImportDiffRows();
void ShowImportDiffRows();
void ImportDiffClick(int column, int row);
// The cell's text (columns: key, language, current text, imported text).
std::string ImportDiffCellText(int column, int row);
int32_t ApplyImportDiff();
void OkImportDiff();
void CancelImportDiff();
void ResizeImportDiff(ZrWidget window, int width, int height);
