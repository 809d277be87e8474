// The resource editor's window ("ZR", "EditRes"): the language tree with Apply and New
// language, the current file, the sheet of resource rows with a field to edit a text and one
// showing it expanded, and the buttons for the import of differences, copying a file as another
// language, the export of missing translations, Save all, Reload and Close. Reached in developer
// mode; its texts are those of "ZR" (res/draw/common.res).
#pragma once

#include <cstdint>

// Builds the window when it does not exist and shows it.
void OpenEditRes();
void BuildEditResWindow();
void ReopenEditRes(double x, double y, float width, float height);
// Keeps what the shown window has set up (shown languages, ticks, open branches, the file, the
// chosen language) for the window a rebuild of the user interface makes next; a language just
// added (or null) is chosen in its tree.
void KeepEditResView(const char* added);
// The two options of the export of missing translations, as its dialog shows them.
int32_t IsDocRsShowRefRes();
int32_t IsDocRsParsed();

// The window's steps, for its tests: the selection, a click on a cell, the edit field's
// commit, the close question.
int32_t GetEditResSelectedRow();
void SelectResSheetCell(int column, int row);
int32_t CommitEditResField(const char* text);
// 1 when the window may close (saved, discarded or unmodified), 0 when the user kept it open.
int32_t CloseEditRes();
void ResizeEditResWindow(int width, int height);
int32_t GetEditResColumnWidth(int32_t column);
