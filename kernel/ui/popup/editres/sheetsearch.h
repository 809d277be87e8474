// Search and replace over the resource sheet: the next row whose text in the context column
// matches, in display order, on through the other files when asked; replacing text in the
// languages' own texts; the jump to a resource key's definition; the sheet's context menu.
// The window is reached only through the functions registered under the popup caller
// "EditResSearch" of "ZR": "sheetWidget", "ddWidget", "selectedY", "setSheetSelected" and
// "resourceDataSelect".
//
// A replacement matches the own text alone (not the search text's line and language suffix),
// stores a text only where an occurrence was replaced, escaped as an edit is, and counts only
// those rows; an empty find string replaces nothing. A search through the other files moves to
// another file only where it found a row.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/os/handle.h"
#include "kernel/ui/popup/editres/ressheet.h"

struct pseq;

struct ResSheetSearchText {
    std::string text;
    ResSheetRow row;
    int32_t index;  // of the row in the order given
};
// The search texts of the data rows of a file in the given row order (header first): the
// column's text, with withSuffix followed by "_line_language"; editableOnly leaves out the
// languages that may not be edited.
std::vector<ResSheetSearchText> GatherResSheetSearchTexts(int32_t fileId,
                                                          const std::vector<ResSheetRow>& rows,
                                                          int32_t column, int32_t editableOnly,
                                                          int32_t withSuffix);

std::optional<ResSheetRow> SearchResSheet(const char* text, int32_t down, int32_t fromBeginning,
                                          int32_t allFiles, int32_t noPrompt, int32_t editableOnly);
int32_t ReplaceInResSheet(const char* find, const char* replacement, int32_t down,
                          int32_t fromBeginning, int32_t allFiles, int32_t noPrompt);
int32_t ReplaceAllInResSheet(const char* find, const char* replacement, int32_t down,
                             int32_t fromBeginning, int32_t allFiles);
// One step: the first occurrence (letters without case) at or after position replaced; 1 when
// another follows the replacement.
int32_t ReplaceNextOccurrence(std::string* out, const std::string& text, const std::string& find,
                              const std::string& replacement, size_t* position);
int32_t ContainsNoCase(const char* text, const char* part);
std::string GetResSheetSearchColumn();
void GoToResKey(const char* key);
void FillResSheetContextMenu(ZrWidget sheet, pseq* items, int column, int row);
