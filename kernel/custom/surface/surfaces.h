// Surface files and default colours: the surfaces a class declares are its factory defaults; a
// user makes the look of selected objects the default of their classes, written to per-class
// surface files (.srf, the binary form of a surface table) in the user's data folder, which the
// class reads over its declared surfaces each time it is defined. The installation may deliver
// such files in the shared data folder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "kernel/basic/geom.h"

struct PropertyHolder;
struct Snapper;
struct SurfaceTable;

// The value of the property DefaultColorClassName: writes the name of the shared file (without
// folder and extension) into the buffer of the given size (256).
typedef void (*DefaultColorNameFn)(const PropertyHolder* holder, char* buffer, int32_t size);

// The first step of a class initialiser's surfaces: the class gets a table of its own (a new one,
// or a copy of the one it inherits), which is answered for its PutSurface calls; the initialiser
// ends with LoadClassSurfaces.
SurfaceTable* MakeClassSurfaces(PropertyHolder* klass);

// "%s/surfaces/<name>.srf" of the user's data folder (the name DefaultColorClassName writes), or
// "%s/surfaces/<package>_<class>.srf"; paths of at most 259 characters.
void GetUserSurfaceFile(const PropertyHolder* holder, char* buffer, size_t size);
void GetSharedSurfaceFile(const PropertyHolder* holder, char* buffer, size_t size);
// The user file when it exists, else the shared one.
void FindSurfaceFile(const PropertyHolder* holder, char* buffer, size_t size);
// Reads the holder's file over its surfaces; a missing or empty file changes nothing.
void LoadClassSurfaces(PropertyHolder* holder);
// Writes the table to the holder's user file (folders made); 1 when written whole.
int32_t WriteSurfaceFile(const PropertyHolder* holder, const SurfaceTable* table);

int32_t CanSetDefaultColor(const Snapper* holder);
// Makes the look of the object's group the default of their classes.
void ApplyDefaultColors(Snapper* obj);

// The objects of one class (or of one shared file) met while applying default colours, and
// whether they all look alike.
struct DefaultColorGroup {
    std::vector<Snapper*> members;
    int32_t consistent = 1;
};
struct DefaultColorGroups {
    std::vector<std::pair<std::string, DefaultColorGroup>> groups;  // in the order made
};
void GatherDefaultColorGroup(DefaultColorGroups* groups, Snapper* obj);
// 1 when every surface of a has an equal one of the same name in b.
int32_t SameSurfaces(const SurfaceTable* a, const SurfaceTable* b);

// The multi-selection (the arrange tools) that failed groups are left in, and the replicate
// command whose copies the surface dialog must not follow. Unset: no multi-selection exists,
// failed groups stay as they are, and nothing replicates.
struct SurfaceSelectionHooks {
    Snapper* (*multiSelectObj)();
    Snapper* (*autoInsertMultiSelect)(PointValue at);
    void (*addToMultiSelect)(Snapper* obj);
    void (*dissolveMultiSelect)(Snapper* multi);
    int32_t (*isReplicating)();
};
void SetSurfaceSelectionHooks(const SurfaceSelectionHooks& hooks);
const SurfaceSelectionHooks& GetSurfaceSelectionHooks();
