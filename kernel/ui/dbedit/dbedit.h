// The database editor: four dialogs of the package "ZR" over the editable table database model.
// "DBMSM1" chooses one of the databases offered for editing, "DBMSM2" one of its tables, "DBMSM3"
// shows the table in a sheet that edits, saves and exports it, and "DBMSM5" inserts and deletes
// rows. Closing a dialog closes the ones after it; closing the first drops the current database
// and forgets the administrator password.
#pragma once

#include <cstdint>

#include "kernel/arch/win32/sysdep/os/handle.h"
#include "kernel/arch/win32/sysdep/widget/sheet.h"
#include "kernel/dbms/dbms.h"
#include "kernel/rswidget/popup.h"

// ---- The dialogs ----
void DBMSShowMenu1();
void DBMSShowMenu2();
void DBMSShowMenu3();
void DBMSShowMenu5();
void DBMSHideMenu2();
void DBMSHideMenu3();
void DBMSHideMenu5();

// ---- Saving what is pending ----
// 1 when the current database holds edits not yet written to its file.
int32_t DBMSHasUnsavedChanges();
// Before the current database is dropped (another one opened, or the editor closed): asks
// whether to save pending edits. Answers 1 when the caller may go on (saved, or discarded on
// purpose, or nothing pending), 0 when the user cancelled or the save failed.
int32_t DBMSConfirmDropCurrentDb();

// ---- The table sheet ("DBMSM3") ----
DBMSTable* DBMSGetSheetTable();
int32_t DBMSGetSheetRow();
void DBMSAddSheetRows(int32_t delta);
// Enables "SaveButton" when the flag is set or edits are still pending.
void DBMSEnableSave(int32_t flag);
void DBMSFitSheet();
// How many rows the sheet shows on a screen of that height for a table of rowCount sheet rows.
int32_t DBMSSheetRowsToShow(int32_t screenHeight, int32_t rowCount);
// The sheet's counts as the size callback answers them.
void DBMSSheetSize(ZrWidget sheet, int32_t* columns, int32_t* rows);
// Counts the sheet's columns and rows from the current table; 0 when there is none.
int32_t DBMSCountSheet();
void DBMSSheetCurrentCell(ZrWidget sheet, int column, int row);
// The cell text of (column, row) into the scratch; the accessors read it.
void DBMSSheetCellText(int column, int row);
const char* DBMSSheetScratchText();
int32_t DBMSSheetScratchWidth();
int32_t DBMSSheetScratchAlign();
int32_t DBMSSheetScratchReadOnly();
void DBMSSheetCellInfo(ZrWidget sheet, int column, int row, SheetCell* cell, int sizesOnly);
int DBMSSheetEditAccept(ZrWidget sheet, int column, int row, const char* text);
// Forgets the sheet's table and counts (the dialog's close does it too).
void DBMSResetSheet();
// Saves the current database; answers 1 when written.
int32_t DBMSSaveCurrentDb();
// Export of the current table to the path chosen (tab-separated text).
int32_t DBMSExportSheetTable(const char* path);

// ---- The row editor ("DBMSM5") ----
// The row number the editor works on: its "RowNF" field while it exists.
int32_t DBMSRowEditorRow();
void DBMSInsertRow(int32_t offset);
DBMSTuple* DBMSMakeEmptyTuple(const DBMSTable* table);
DBMSTable* DBMSFindRowTable();
// The delete button: asks and deletes the row in "RowNF".
void DBMSDeleteRow();
// The same for a given row number n: 1 when the table changed, 0 when there was nothing to do
// or the user declined, -1 when the row does not exist (the user was told).
int32_t DBMSInsertRowAt(int32_t n, int32_t offset);
int32_t DBMSDeleteRowAt(int32_t n);

// ---- Notices of the editor ----
// The editor's questions and refusals go through this; tests put a scripted answerer in place.
// text: the shown text, or the resource key when fromKey is set. Answers the pressed label.
typedef const char* (*DbEditNoticeFn)(const char* text, int32_t fromKey, int32_t icon,
                                      int32_t defaultButton, const char* label1, const char* label2,
                                      const char* label3);
void SetDbEditNoticeFunction(DbEditNoticeFn notice);  // null: the platform's notices
const char* DbEditNotice(const char* text, int32_t fromKey, int32_t icon, int32_t defaultButton,
                         const char* label1, const char* label2, const char* label3);
// The file to export to; tests answer in place of the platform's file dialog. Null: cancelled.
typedef char* (*DbEditChooseFileFn)(char* path, ZrWidget owner, const char* filterText,
                                    int* filterIndex, const char* initialFolder);
void SetDbEditChooseFileFunction(DbEditChooseFileFn choose);  // null: the platform's dialog
void DBMSExportButton();

// ---- Administrator password ----
void DBMSPutAdminPasswdRequired(int32_t flag);
int32_t DBMSGetAdminPasswdRequired();
int32_t DBMSAdminPasswdOk();
void DBMSAskAdminPasswd();
void DBMSChangeAdminPasswd();
void DBMSForgetAdminPasswd();
// The stored password is never kept in the clear: these check a typed one against the file and
// replace it. A missing or damaged file holds no password: nothing typed matches then, and the
// administrator must set one first.
int32_t DBMSCheckAdminPasswd(const char* typed);
int32_t DBMSHasAdminPasswd();
int32_t DBMSWriteAdminPasswd(const char* newPassword);
void DBMSAdminPasswdReturn(void* context, PopupCallArgs* args);
// The password file's path: "<home>/zrdat/admpass.dat".
const char* DBMSAdminPasswdPath();
