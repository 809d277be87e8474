// The label of a building level, LevelText: three lines about its level (height from ground,
// whether the storey below shows, 3D stacking) in a box that stays upright, a leader from its
// nearest corner to the level's origin, and a marker that opens the level's context menu. It is
// connected to the level's "InvisibleConnect" attach and stays connected when dragged away; it is
// never printed and never counts as contents of a level.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kernel/basic/geom.h"

struct Graph;
struct Snapper;

void InitLevelTextClass();
int32_t IsLevelText(const Snapper* obj);
// The level connected at the label's "InvisibleConnect" snap, or null.
Snapper* GetLevelOfText(const Snapper* label);

// The label's lines: none without a connected level.
std::vector<std::string> LevelTextLines(const Snapper* label);
// The box height for n lines: 0.25 up to two, else (n - 2 + 0.5) * 0.12 + 0.25.
double LevelTextBoxHeight(int32_t lines);
double LevelTextHeight(const Snapper* label);
// The box width for the lines on the current view: the widest at 0.12 bold Arial plus 0.18, at
// least 0.25.
double LevelTextWidth(const std::vector<std::string>& lines);
// The label graph (label null: the class's) for a box of w by h: nothing while printing.
Graph* MakeLevelTextGraph(Snapper* label, double w, double h);
// Of the box's upright corners (height 0.25) the one nearest the anchor, in label coordinates; a
// later corner wins a tie.
PointValue LabelLeaderCorner(const Snapper* label, PointValue anchor, double w);
// Rebuilds the label.
void ReshapeLevelText(Snapper* label);
// The label's anchor follows its level's origin; it is redrawn.
void UpdateLevelText(Snapper* label);
