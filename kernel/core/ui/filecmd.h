// The drawing window's side of the File menu: New, Open, Save, Save As, Create Archive, the
// unpack folder of an archive being opened, Send To and Quit, the question whether to save the
// changes first, the name of the current drawing file and the main window's title.
//
// Each command entry forwards to a slot of the main package; the defaults of those slots are
// the Default* functions below, which InstallFileCommandDefaults hands to the package base class.
#pragma once

#include <cstdint>

struct PkgObject;

// Command entries: nothing happens when no main package is registered.
void OpenCmd();
void SaveCmd();
void SaveAsCmd();
void CreateArchiveCmd();
// folder: 260 bytes, the proposed folder in, the chosen one out. 1 chosen, 0 cancelled.
int32_t UnpackArchive(char* folder);
void NewCmd();
void PrintCmd();
// 1 when the main package has a print dialog; Print is greyed otherwise.
int32_t HasPrintDialog();

// 0 when cancelled at the save question.
int32_t OpenDrawingPath(const char* path);
void SaveDrawingPath(const char* path, int32_t backup, int32_t compress, int32_t quiet);
void QuitCmd();
void SendToCmd();

void NewDrawing();
void ClearDrawing();
void ResetDrawingState();

void SetCurrentFileName(const char* path);
const char* GetCurrentFileName();  // null when the drawing has no file
void SetFileNameFromPath(const char* path);
void NameRecoveredDrawing(const char* path);
void UpdateMainWindowTitle();
const char* GetProgramTitle();
int32_t IsDrawingUnsaved();
int32_t IsDrawingUntitled();
int32_t IsOpenedFromFile();
const char* GetLastArchivePath();
void OfferPkgLanguages();
void SelectPkgGroup(const char* group, const char* pkgName);

// The defaults of the package base class.
intptr_t DefaultOpen(PkgObject* pkg);
intptr_t DefaultSave(PkgObject* pkg);
intptr_t DefaultSaveAs(PkgObject* pkg);
intptr_t DefaultCreateArchive(PkgObject* pkg);
intptr_t DefaultUnpackFolder(PkgObject* pkg, char* folder);
intptr_t DefaultNew(PkgObject* pkg);

// Registers the File slots' commands with the package base class (which routes its open, save,
// save-as, new, archive, unpack and status slots to them) and puts the file chooser and preview
// picture slots into it; packages made after it inherit them.
void InstallFileCommandDefaults();

// How the program quits after the save question; unset (null): QuitProgram (0).
typedef void (*QuitFn)();
void SetQuitFunction(QuitFn quit);
// The mail of Send To; unset (null): the mail program through Simple MAPI. Answers 1 when sent.
typedef int32_t (*SendMailFn)(const char* attachment);
void SetSendToMailer(SendMailFn send);
// The file-location registry (ui/filelocation.cpp) registers the folder a file dialog of a named
// location opens in, and the forgetting of the locations used, which a new drawing asks. Unset:
// the last folder as given; nothing to forget.
struct FileCommandLocations {
    const char* (*folder)(const char* package, const char* name, const char* lastFolder);
    void (*resetUsed)();
};
void SetFileCommandLocations(const FileCommandLocations& locations);

// Program end: frees the current file name and the state of the commands.
void FreeFileCommandState();
