// The camera paste object (CameraPasteClass): a hidden-line render pasted into the plan as a
// framed, labelled, resizable line picture that is saved with the drawing (its own graphs go into
// the file) and printed. Such pictures hold hundreds of thousands of points, so on screen the
// object may show a thinned copy (detail Low or Medium), swapping the full picture in while the
// drawing is printed or exported as DWG; Full shows everything.
#pragma once

#include <cstdint>

struct Graph;
struct Snapper;
struct View;

void InitCameraPasteClass();
int32_t IsCameraPaste(const Snapper* obj);

// The pasted object of the line graph (taken over: it becomes part of the object's graphs),
// placed in the view on a 5 x 5 grid of 0.5 m steps from the first paste; null when no object
// could be made (the graph stays the caller's).
Snapper* NewCameraPaste(Graph* lines, View* view);
void UpdateCameraPaste(Snapper* paste);
void UpdateCameraPasteLabel(Snapper* paste, Graph* graph);
Graph* BuildCameraPasteGraph(Snapper* paste, const Graph* lines, int32_t count);
// The thinned line graph: at most one segment per step of points (detail 0: at least 5, 1: at
// least 3, 2: every point).
Graph* ReduceCameraPasteLines(const Graph* lines, int32_t count);
void ApplyCameraPasteDetail(Snapper* paste);
// The preference "CameraPastePolyLineDetail"; a stored value outside 0 to 2 reads as 0.
int32_t GetCameraPasteDetailPref();
// The paste grid starts again at its first place (a new program run; tests).
void ResetCameraPastePlacement();
