// The registry of file locations and the editing copies of the control panel.
#include "kernel/ui/filelocation.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kernel/basic/error.h"
#include "kernel/basic/file.h"
#include "kernel/basic/home.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/common/fileloc.h"
#include "kernel/common/pref.h"
#include "kernel/core/ui/filecmd.h"
#include "kernel/core/ui/reload.h"
#include "kernel/ui/popup/controlpanel/prefs.h"

// Keeps a keyed registry of folder records and chooses from it the folder in which a file dialog
// opens. Registration lays stored preferences over the defaults passed in; after that, the used
// flag decides between a ticked default and the caller's last folder. Editing works on deep
// copies, which are matched back to the registry by package and name and then stored as
// preferences. A static initialiser at the end connects the registry to the kernel's folder
// getters, the file commands and the user interface reload.
ZR_SOURCE_NAME("kernel/ui/filelocation");

namespace {

constexpr int kKeySize = 255;

strpseq* gLocations = nullptr;

// Null becomes an empty string, so records can be built from missing texts and still be compared
// and printed.
char* Copy(const char* text) { return strdup(text ? text : ""); }

void MakeKey(char* key, const char* package, const char* name)
{
    // Package "ZR" and name "curpath" give "ZR_curpath". snprintf returns the uncut length, so 255
    // or more means that the key lost its end; the cut key is still used after the error is
    // reported.
    const int n = snprintf(key, kKeySize, "%s_%s", package ? package : "", name ? name : "");
    if (n >= kKeySize) ZR_ERROR("ERROR", "File location key cut: %s", key);
}

FileLocation* Find(const char* package, const char* name)
{
    if (!gLocations) return nullptr;
    char key[kKeySize];
    MakeKey(key, package, name);
    StrPair* pair = FindStrPSeq(gLocations, key);
    // This is the registry's own record, not a copy: writing to it changes the registry, and it is
    // gone after FreeAllFileLocations.
    return pair ? static_cast<FileLocation*>(pair->value) : nullptr;
}

FileLocation* NewLocation(int32_t useDefault, const char* path, const char* name,
                          const char* package, const char* label)
{
    // calloc leaves used at 0, so a new location counts as not yet used. The record owns its four
    // strings; FreeLocation releases them with it.
    auto* loc = static_cast<FileLocation*>(calloc(1, sizeof(FileLocation)));
    loc->useDefault = useDefault ? 1 : 0;
    loc->path = Copy(path);
    loc->name = Copy(name);
    loc->package = Copy(package);
    loc->label = Copy(label);
    return loc;
}

void FreeLocation(FileLocation* loc)
{
    if (!loc) return;
    free(loc->path);
    free(loc->name);
    free(loc->package);
    free(loc->label);
    free(loc);
}

int CompareLabels(const StrPair* a, const StrPair* b)
{
    const auto* x = static_cast<const FileLocation*>(a->value);
    const auto* y = static_cast<const FileLocation*>(b->value);
    // strcmp orders by byte value, so capitals sort before small letters: "Zoom" comes before
    // "acad".
    return strcmp(x->label, y->label);
}

// The registry answers the kernel's own folder getters and hears of every stored folder.
const char* LocationOfPref(const char* package, const char* name, const char* pref)
{
    // The caller's preference value takes the place of the last folder, so it is returned unless a
    // ticked, unused default overrides it.
    return GetFileLocation(package, name, pref);
}

}  // namespace

void LoadFileLocationPrefs(const char* package, const char* name, char* folder, int folderSize,
                           int32_t* useDefault)
{
    char pref[kKeySize];
    // For "curpath" the two preferences are "Default_curpath" and "UseDefault_curpath".
    // SaveFileLocations builds the same names, so both places must change together.
    snprintf(pref, sizeof pref, "Default_%s", name);
    if (HasPref(package, pref) && folder && folderSize > 0)
        snprintf(folder, folderSize, "%s", GetPrefSTR(package, pref));
    snprintf(pref, sizeof pref, "UseDefault_%s", name);
    if (HasPref(package, pref) && useDefault) *useDefault = GetPrefINT(package, pref) != 0 ? 1 : 0;
}

void PutFileLocation(const char* package, const char* label, const char* name,
                     const char* defaultFolder, int32_t useDefault)
{
    char key[kKeySize];
    MakeKey(key, package, name);
    // The first registration stands: a repeat returns before the preferences are read, so edits
    // made since then survive.
    if (gLocations && IsInStrPSeq(gLocations, key)) return;
    char folder[kPathBufSize];
    snprintf(folder, sizeof folder, "%s", defaultFolder ? defaultFolder : "");
    // The folder buffer and the by-value tick start with the caller's defaults and are overwritten
    // here only where a preference exists.
    LoadFileLocationPrefs(package, name, folder, sizeof folder, &useDefault);
    // The sequence is created on demand, which also lets registration start again after
    // FreeAllFileLocations.
    if (!gLocations) gLocations = NewStrPSeq(8);
    AppendStrPSeq(gLocations, key, NewLocation(useDefault, folder, name, package, label));
}

const char* GetFileLocation(const char* package, const char* name, const char* lastFolder)
{
    const char* folder = lastFolder;
    const FileLocation* loc = Find(package, name);
    // A ticked record with used 0 gives its own path; once MarkFileLocationUsed has set used to 1,
    // lastFolder is taken instead. An unknown location also keeps lastFolder. The result may point
    // into the record, so applying a new path or freeing the registry ends its life.
    if (loc && loc->useDefault == 1 && loc->used == 0) folder = loc->path;
    if (folder && folder[0]) return folder;
    return ExpandFullPath("$ZR_SF_PERSONAL");
}

void MarkFileLocationUsed(const char* package, const char* name)
{
    if (FileLocation* loc = Find(package, name)) loc->used = 1;
}

void ResetFileLocationsUsed()
{
    for (int i = 0; gLocations && i < CountSeq(gLocations); ++i)
        static_cast<FileLocation*>(GetStrPSeq(gLocations, i)->value)->used = 0;
}

strpseq* GetFileLocations() { return gLocations; }

void CopyFileLocations(strpseq* target)
{
    if (!gLocations || !target) return;
    for (int i = 0; i < CountSeq(gLocations); ++i) {
        const StrPair* pair = GetStrPSeq(gLocations, i);
        const auto* loc = static_cast<const FileLocation*>(pair->value);
        // Every string is duplicated, so the target can be edited and freed without touching the
        // registry. Records are added to whatever the target already holds.
        FileLocation* copy =
            NewLocation(loc->useDefault, loc->path, loc->name, loc->package, loc->label);
        copy->used = loc->used;
        AppendStrPSeq(target, pair->key, copy);
    }
}

void SortFileLocations(strpseq* locations)
{
    // Sorting changes the indexes that GetFileLocationAt takes, but not what applying does,
    // because records are matched by package and name.
    if (locations) SortStrPSeqBy(locations, &CompareLabels);
}

FileLocation* GetFileLocationAt(const strpseq* locations, int index)
{
    if (!locations || index < 0 || index >= CountSeq(locations)) return nullptr;
    return static_cast<FileLocation*>(GetStrPSeq(locations, index)->value);
}

void ApplyFileLocations(const strpseq* locations)
{
    for (int i = 0; locations && i < CountSeq(locations); ++i)
        ApplyFileLocation(GetFileLocationAt(locations, i));
}

void ApplyFileLocation(const FileLocation* copy)
{
    if (!copy) return;
    // Only the tick and the path are taken over; the registry keeps its own used flag, so a dialog
    // used while the copy was being edited still counts.
    if (FileLocation* loc = Find(copy->package, copy->name)) {
        loc->useDefault = copy->useDefault ? 1 : 0;
        // The new path is duplicated before the old one is freed, so passing the registry's own
        // record works too.
        char* path = Copy(copy->path);
        free(loc->path);
        loc->path = path;
    }
    // Stores the whole registry, even when the copy matched no record.
    SaveFileLocations(gLocations);
}

void SaveFileLocations(const strpseq* locations)
{
    for (int i = 0; locations && i < CountSeq(locations); ++i) {
        const FileLocation* loc = GetFileLocationAt(locations, i);
        char pref[kKeySize];
        snprintf(pref, sizeof pref, "UseDefault_%s", loc->name);
        PutPrefINT(loc->package, pref, loc->useDefault);
        snprintf(pref, sizeof pref, "Default_%s", loc->name);
        PutPrefSTR(loc->package, pref, loc->path);
    }
}

void FreeFileLocations(strpseq* locations)
{
    if (!locations) return;
    // The records are reached through the sequence, so they are freed before it.
    for (int i = 0; i < CountSeq(locations); ++i)
        FreeLocation(static_cast<FileLocation*>(GetStrPSeq(locations, i)->value));
    DeleteStrPSeq(locations);
}

void FreeAllFileLocations()
{
    strpseq* locations = gLocations;
    // The global is cleared first, so it never points at freed records. Until the next
    // registration lookups find nothing and GetFileLocation uses the caller's folder or the
    // personal one.
    gLocations = nullptr;
    FreeFileLocations(locations);
}

void RegisterDefaultFileLocations()
{
    struct Entry {
        const char* package;
        const char* name;
        const char* label;
    };
    // The labels are resource names, looked up under "ZR" even for locations of package "Std".
    static const Entry kEntries[] = {
        {"ZR", "curpath", "CurPathPrefLabel"},
        {"Std", "ACadPath", "AcadPrefLabel"},
        {"ZR", "emfpath", "EmfPathPrefLabel"},
        {"ZR", "vrmlpath", "VRMLPrefLabel"},
        {"ZR", "favoritespath", "FavoritesPathPrefLabel"},
        {"ZR", "DBMSExportPath", "DBMSExportPathPrefLabel"},
        {"Std", "BitmapPath", "BitmapPathPrefLabel"},
        {"Std", "Import3DPath", "Import3DPrefLabel"},
    };
    LoadControlPanelTexts();
    char personal[kPathBufSize];
    snprintf(personal, sizeof personal, "%s", ExpandFullPath("$ZR_SF_PERSONAL"));
    for (const Entry& e : kEntries)
        PutFileLocation(e.package, GetRs("ZR", e.label), e.name, personal, 0);
    char textures[kPathBufSize];
    snprintf(textures, sizeof textures, "%s/lads/textures", GetHomeDir());
    char full[kPathBufSize];
    snprintf(full, sizeof full, "%s", ExpandFullPath(textures));
    // Registered apart from the table because its default lies under the home directory instead of
    // the personal folder.
    PutFileLocation("ZR", GetRs("ZR", "TexturePathPrefLabel"), "texturepath", full, 0);
}

namespace {

// The kernel's folder getters and the File commands ask the registry; a rebuild of the user
// interface empties it before the packages register their locations again.
bool RegisterFileLocationHooks()
{
    SetFileLocationHooks(&LocationOfPref, &MarkFileLocationUsed);
    SetFileCommandLocations({&GetFileLocation, &ResetFileLocationsUsed});
    ReloadUISteps steps {};
    steps.freeAllFileLocations = &FreeAllFileLocations;
    SetReloadUISteps(steps);
    return true;
}

}  // namespace

// Runs during static initialisation, before any location is registered; the hooks cope with that
// because Find accepts a null registry. The constant exists only to make the call happen.
[[maybe_unused]] static const bool kFileLocationHooksRegistered = RegisterFileLocationHooks();
