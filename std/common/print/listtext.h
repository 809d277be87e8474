// The standard component list as plain text: the tab-separated list file that spreadsheets read,
// and the developers' print test to the debug console.
#pragma once

#include <cstdint>
#include <cstdio>

#include "kernel/arch/win32/sysdep/os/handle.h"

struct PkgObject;

// Builds the list afresh (the metre totals emptied first) and writes it to path: header, rows,
// metre totals and the totals block as the material-list settings switch them; CR LF line ends,
// the language's decimals, fields without tabs or line breaks. The file is written beside the
// old one and replaces it only when complete; an empty list gives an empty file. A path that
// cannot be written is told to the user. 1 when the file was written.
int32_t SaveListText(PkgObject* pkg, const char* path);

// The package's "save the list as text" command (the PrintOut dialog's Save as text): asks for a
// path, proposed where the last list went (the preference "MaterialListFileName"), else
// "list.txt" in the installation folder, and writes the list there (WriteListFile); the chosen
// path is remembered, also when the file was refused. 1 when a file was written.
int32_t SaveListTextCommand(ZrWidget owner);
// An existing file that may not be written is refused with the notice "NotAllowedToWriteToFile"
// (caption "SaveAs") and left as it is; otherwise the list is saved in the current language,
// whose strings are made available for the time. 1 when the file was written.
int32_t WriteListFile(const char* path, ZrWidget owner);

// Writes the current list to an open file (the debug console for stdout and stderr) with the
// StdCommon package's column switches, or with the given ones (null: every column off).
struct MaterialListSettings;
void WriteListText(FILE* file);
void WriteListTextWith(FILE* file, const MaterialListSettings* settings);

// The print test (developer key 32): the list and the metre totals to the debug console, in the
// current language's texts and numbers, numbered from 1 in each run.
void RunPrintTest(PkgObject* pkg);
// The print test's printout of the current list: counter, header, rows, metre totals, rule.
void PrintTest();
int32_t GetPrintTestCount();
