// Building levels: BasicLevel and StandardLevel, rectangles that stand for the storeys of a
// building in the plan. A level's record (ZR:property(FloorLevel), kernel/core/level) names its
// building and holds its Length (width), Width (depth), height from ground (elevation), storey
// height and 3D stacking flag (flag). A new level is sized by a press-drag, named and labelled on
// its first drop; AddLevel stacks a storey on the up side of the building's top one. The context
// menu's commands, the information text, and the heights of new storeys.
#pragma once

#include <cstdint>
#include <vector>

#include "kernel/basic/geom.h"

struct Graph;
struct LevelRecord;
struct Snapper;

void InitBasicLevelClass();
void InitStandardLevelClass();

// A BasicLevel (or a class made from it) / a StandardLevel, alive.
int32_t IsLevel(const Snapper* obj);
int32_t IsStandardLevel(const Snapper* obj);

// The level's own record: a level still reading its class's default gets a copy first.
LevelRecord* OwnLevelRecord(Snapper* level);
// The fully alive objects carrying FloorLevel in the drawing window's view, in the view's order.
std::vector<Snapper*> GetViewLevels();

// The inset of the inner rectangle and the border strips at the current view's scale: 1:s gives
// s / 1000 metres (the width of 0.05 at 1:50).
double LevelInset();
// The level's two graphs for its Length L and Width W and the inset e.
Graph* MakeLevelGraph(double length, double width, double inset);
Graph* MakeLevelBorderGraph(double length, double width, double inset);
// Rebuilds graphs, handles and attach points.
void ReshapeLevel(Snapper* level);

// The storey height the building's next storey gets on top of its highest one; a level naming a
// toolbox distance field (LevelSelectHeigthDF) takes that field's height instead.
double NextLevelHeight(const char* name, Snapper* level);
double DefaultLevelHeight(Snapper* level);
// The levels from this one up (this one counted); 0 for null.
int32_t CountLevelsUp(Snapper* level);
// A new level of the same building on the up side of the top of this level's column, with its
// label; no maximum is checked here.
Snapper* AddLevelAbove(Snapper* level);
// The level the context-menu commands act on: the selected level, the level of a selected label,
// or the level an other selected object stands on (which is then selected instead).
Snapper* GetCurrentLevel();
// The status text: Length, Width, height from ground and the height to the next level up.
void ShowLevelInfo(Snapper* level);
// The text ShowLevelInfo shows.
void FormatLevelInfo(Snapper* level, char* text, int size);
// The label of a level that has none, just above its origin.
void AttachLevelText(Snapper* level);

// The context-menu commands, each on GetCurrentLevel.
void AddLevelCommand();
void ReloadLevelCommand();
void SetupLevelCommand();
void OnTop3DCommand();
void ShowBelowOutlineCommand();

// Whether the level's ShowBelowOutline is on (through its class).
int32_t ShowsBelowOutline(const Snapper* level);
