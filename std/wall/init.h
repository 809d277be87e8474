// The wall package StdCommonWall, a child of StdCommon: its creator, slots and class registry.
// The classes of walls, openings and round walls are defined on their first lookup; pillars,
// beams, floors and the three kinds of stairs are registered by name and come with their own
// work, as do the package's dialogs.
#pragma once

#include <cstdint>

struct PkgObject;
struct Graph;

// Creates the package once (StdCommon first when it is missing); later calls change nothing.
void InitStdCommonWall();

// The package's resource folder "<home>/std/res/wall" into a 260-character buffer. A folder
// name that would be cut is reported and left empty, so nothing loads from a wrong folder.
char* GetWallResFolder(PkgObject* pkg, char* buffer);
char* FormatWallResFolder(const char* home, char* buffer);

// The package's classes, each defined on its first lookup; lookups that fail go on in
// StdCommon.
void RegisterWallClasses();

// The picture that stands for the package's toolbox: three filled paths of a wall corner.
Graph* MakeWallToolboxPicture();

// The class names of the package in registration order, with whether they are built.
struct WallClassEntry {
    const char* name;
    void (*init)();
};
const WallClassEntry* GetWallClassTable(int32_t* count);
