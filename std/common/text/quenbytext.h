// The text label QuenbyText: a line of text placed freely near its anchor (the label's own
// position, which snaps to drawing geometry) and joined to it by a leader that ends at the side
// of the text nearest the anchor. The text is dragged by its own handle; a double click opens the
// label dialog. Also the text handle's snap class, which other labels use, and the attach of
// objects a multi-selection carries.
#pragma once

#include <cstdint>

#include "kernel/basic/geom.h"

struct Snapper;
struct Attach;

// One point attach "none" at the origin that takes multi-selections and carries what is
// connected to it; given a list, that list is reshaped in place.
Attach* MakeMultiSelectAttach(Attach* list);

void InitQuenbyTextSnapClass();
void InitQuenbyTextClass();
int32_t IsQuenbyText(const Snapper* obj);

// The leader's end for a text at p (label coordinates) whose box is tw by th with ascent a and
// descent c, margin m and the label turned by rot: the middle of the nearest side, one margin
// off it. Of below and above the nearer wins (above on a tie), of left and right the nearer
// (right on a tie), of those two the nearer (left or right on a tie).
PointValue QuenbyLeaderEndFor(PointValue p, double ascent, double descent, double tw, double th,
                              double margin, double rot);
// The same for the label's text at p, measured at its view's scale.
PointValue QuenbyLeaderEnd(Snapper* label, PointValue p);
// Moves the text to p (label coordinates): text nodes, text handle, leader and pick band.
void PlaceQuenbyText(Snapper* label, PointValue p);
void UpdateQuenbyTextGraphs(Snapper* label);
void UpdateQuenbyLeaderState(Snapper* label);
// The text and height of the label, both graphs and the properties; the leader follows.
void ChangeQuenbyText(Snapper* label, const char* text, double height);

// The label dialog (package StdCommon, popup "QuenbyText"), built from popup/quenbytxt.res.
void ShowQuenbyTextDialog();
// Fills the dialog from a label: its text and its height in hundredths; 0 when it is none.
int32_t FillQuenbyTextDialog(Snapper* obj);
// While the dialog is shown it follows the selection: a label fills and enables it, anything else
// (or null) leaves only Cancel enabled.
void FollowQuenbyTextSelection(Snapper* obj);
