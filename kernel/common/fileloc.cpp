// Named folders and the current drawing's name among the preferences.
#include "kernel/common/fileloc.h"

#include "kernel/basic/file.h"
#include "kernel/common/pref.h"

namespace {

// Answers each named folder from the preferences of "ZR", lets a registered hook override that
// text, and falls back to the user's personal folder when the result is empty. Setters store the
// preference, tell the mark hook and save pref.dat at once. The current drawing's name takes the
// same store but no hook.
FileLocationFn gGetFileLocation = nullptr;
MarkFileLocationFn gMarkFileLocation = nullptr;

const char* FileLocation(const char* name)
{
    const char* pref = GetPrefSTR("ZR", name);
    const char* answer = gGetFileLocation ? gGetFileLocation("ZR", name, pref) : pref;
    // An empty preference counts as unset, as does a null or empty answer of the hook.
    if (answer && answer[0]) return answer;
    // Static, because the returned text has to outlive the call.
    static char personal[kPathBufSize];
    return ExpandPathVars(personal, "$ZR_SF_PERSONAL");
}

void PutFileLocation(const char* name, const char* path)
{
    PutPrefSTR("ZR", name, path);
    // Called after the store, so a hook that reads the preference finds the new path.
    if (gMarkFileLocation) gMarkFileLocation("ZR", name);
    SavePrefs();
}

}  // namespace

void SetFileLocationHooks(FileLocationFn get, MarkFileLocationFn markChanged)
{
    gGetFileLocation = get;
    gMarkFileLocation = markChanged;
}

const char* GetCurPath() { return FileLocation("curpath"); }
const char* GetEmfPath() { return FileLocation("emfpath"); }
const char* GetVrmlPath() { return FileLocation("vrmlpath"); }
const char* GetFavoritesPath() { return FileLocation("favoritespath"); }
const char* GetTexturePath() { return FileLocation("texturepath"); }
const char* GetDbmsExportPath() { return FileLocation("DBMSExportPath"); }

void PutCurPath(const char* path) { PutFileLocation("curpath", path); }
void PutEmfPath(const char* path) { PutFileLocation("emfpath", path); }
void PutVrmlPath(const char* path) { PutFileLocation("vrmlpath", path); }
void PutFavoritesPath(const char* path) { PutFileLocation("favoritespath", path); }
void PutTexturePath(const char* path) { PutFileLocation("texturepath", path); }

// The text belongs to the preference table: storing another name or clearing it frees this one.
const char* GetCurFileName() { return GetPrefSTR("ZR", "curfilename"); }

void PutCurFileName(const char* name)
{
    PutPrefSTR("ZR", "curfilename", name);
    SavePrefs();
}

void ClearCurFileName()
{
    // Takes the entry out instead of storing "", so HasPref answers 0 afterwards.
    RemovePref("ZR", "curfilename");
    SavePrefs();
}
