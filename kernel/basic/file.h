// Files and folders: every file name of the system passes through here before the platform
// sees it. Path variables ("$ZR_HOME/...") and the "~\" base prefix are expanded, names are
// made absolute with backslashes, then opened, tested, copied, renamed or deleted.
// Paths are Windows paths; the working buffers are 260 bytes (400 while variables expand) and
// a longer text is cut and reported, never written past the buffer.
#pragma once

#include <cstdint>
#include <cstdio>

#include "kernel/arch/win32/sysdep/os/tempfile.h"
#include "kernel/basic/seq.h"

enum {
    kPathBufSize = 260,
    kPathVarBufSize = 400
};

// The first characters of every temporary file the program makes.

// The base folder that "~\" stands for; the folder module registers it (RegisterHomeDirs).
void SetBaseDirFunction(const char* (*baseDir)());

// Path forms.
char* MakeAbsolutePath(const char* path);           // static result, overwritten by the next call
char* ExpandPathVars(char* out, const char* path);  // out holds 260 bytes
char* ExpandFullPath(const char* path);             // static result
int IsSpecialFolderVar(const char* name);           // 1 ZR_SF_PERSONAL, 2 ZR_SF_USERDESKTOP, else 0
char* ModifyFileName(char* out, const char* path, const char* modifiers);  // out: 260 bytes
char* ApplyPathModifier(char* text, int letter);  // in place, one of h t r e d
int HasTail(const char* text, const char* tail);
int HasTailEx(const char* text, const char* tail, int ignoreCase);
char* EnsureTail(char* out, const char* path, const char* tail);
char* RemoveTail(char* out, const char* path, const char* tail);

// File tests and operations; each makes the path absolute first and expands nothing.
int FileExists(const char* path);
int FileWritable(const char* path);
int FileReadable(const char* path);
int CanReadFile(const char* path);
int IsDirectory(const char* path);       // 1 folder, 0 something else, -1 nothing there
int IsRegularFile(const char* path);     // 1 regular file, 0 something else, -1 nothing there
int64_t GetFileMTime(const char* path);  // calendar seconds, 0 when missing
int64_t GetFileSize(const char* path);   // bytes, -1 when missing
int RemoveFile(const char* path);
int RemoveDir(const char* path);
int RenameFile(const char* from, const char* to);  // replaces an existing target in one step
int MakeDirs(const char* path);
int MakeParentDirs(const char* path);
int CopyFile(const char* from, const char* to);
int CopyFileStatus(const char* from, const char* to, int* status);  // 1 no room / write, 2 open
int32_t CanWriteFile(const char* path, int warn);
char* MakeTempFileName(char* buffer);  // buffer: 260 bytes

// Files a drawing names (pictures, textures, models, logos) may lie on other computers
// (\\host\share\..., //host/share/...): a drawing from outside could make the program
// contact any host by naming one. Such a path is read only once the user agreed, once per
// drawing; until then the file counts as missing. MayReadNamedFile answers 1 for every other
// path; for a network path it asks the question (the registered one) unless questions are held
// (a load: the open asks once it is done) or the drawing's question was answered.
int32_t IsNetworkPath(const char* path);
int32_t MayReadNamedFile(const char* path);
// The one way to a file whose path comes from a file's content (external references, linked
// drawings): a network path only after MayReadNamedFile, a relative one joined to the folder of
// the file that names it, never the current folder. 1 and the path in out (kPathBufSize bytes)
// when it may be opened.
int32_t ResolveNamedFile(const char* path, const char* namingFile, char* out);
// A new or opened drawing: nothing agreed or asked yet.
void ResetNamedFileConsent();
void HoldNamedFileQuestion(int32_t held);
// After a load: the held question, when a network path was refused meanwhile; 1 when the user
// agreed now (what was shown as missing is to be read again).
int32_t AskHeldNamedFileQuestion();
// Answers 1 when the user agrees to read the named file and the others of the drawing.
void SetNamedFileQuestion(int32_t (*ask)(const char* path));

// Descriptor level, for the binary stream.
int OpenWriteFd(const char* path);
int OpenReadFd(const char* path);
void CloseFd(int descriptor);
int WriteFd(int descriptor, const void* bytes, int count);

// Opening files. Mode: [arw][bt+]?[+]?; share mode: "rw", "r-", "w-" or "rw-".
// A bad mode or share mode is reported and the file is not touched.
FILE* FOpen(const char* path, const char* mode, const char* shareMode);
FILE* FOpenStd(const char* path, const char* mode);
int FClose(FILE* file);

// Folders.
typedef int (*ListDirCompare)(const char* a, const char* b);
strseq* ListDir(const char* folder, const char* tail, ListDirCompare compare, int lower);
strseq* ListDirLower(const char* folder, const char* tail, ListDirCompare compare);
int RemoveFilesIn(char* folder);  // folder: a 260-byte buffer; a backslash may be appended
int CopyDirectory(const char* from, const char* to, int recursive);
void RemoveOldTempFiles();

// Reversible text form of byte strings (printer set-up records kept as preferences).
char* EscapeBytes(const uint8_t* bytes, int count);    // new text, caller frees (delete[])
uint8_t* UnescapeBytes(const char* text, int* count);  // new bytes, caller frees (delete[])

// Developer trace switches: on when in developer or debug-user mode and the name is the login.
int IsDevTraceOn(const char* traceName);
