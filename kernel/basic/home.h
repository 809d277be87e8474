// The folders every file is placed relative to: installation (home), base with its shared
// zrdat, the per-user data folder (pref.dat, log, temp), and the named paths the file dialogs
// remember as preferences of ZR. Each folder is computed once and kept until FreeHomeDirs.
#pragma once

const char* GetHomeDir();      // ZR_HOME; the program's folder when unset
const char* GetBaseDir();      // ZR_BASE; the program's folder when unset
const char* GetDataHomeDir();  // ZR_DATHOME, else <base>/zrdat
const char* GetUserHomeDir();  // Terminal Server only, else ""
// The user's data folder lies under the Terminal Server home when there is one, else under the
// base folder.
const char* GetUserDataDir();
const char* GetCommonDataDir();
const char* GetLwHomeDir();  // ZR_LWHOME
int HasLwHomeDir();
const char* GetPathVar();  // "Path"
void FreeHomeDirs();
// Hands the folders to the lower layers that need them (the "~\" prefix, the temporary folder
// fallback); start-up calls it once before any file name is expanded.
void RegisterHomeDirs();

// The Terminal Services test; the platform's one (ZrIsTerminalServer) unless a test sets its own.
void SetTerminalServerTest(int (*test)());
