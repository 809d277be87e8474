// The coving and skirting dialog ("Lists" of StdCommonWall, layout popup/lists.res): the wall
// height and whether walls, round walls and pillars have a coving and a skirting, written over
// the chosen area (the object, its group, its room or all) in one undo step. Each changed
// object is rebuilt at once, its plan and its 3D body.
#pragma once

#include <cstdint>

struct Snapper;

struct ListsValues {
    double height;
    int32_t coving;
    int32_t skirting;
};

// 1 for an object that carries the coving and skirting settings.
int32_t HasListsSettings(const Snapper* obj);
// The height the dialog shows for the object: its own height, else its class's.
double GetListsHeight(const Snapper* obj);
// Writes the values to every object of the area ("SelectObj", "Group", "Room", "All") that
// carries the settings, as one undo step. Nothing without a live selected object.
void ApplyListsToArea(const char* area, const ListsValues& values);

// Builds the dialog when missing and shows it (the walls' menus open it through SetWallDialogs).
void OpenListsDialog();
