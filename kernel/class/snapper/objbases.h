// Small base classes of placed objects: edges along other objects' snaps (BasicEdgeClass),
// objects gripped at their centre (ObjCenterClass), parts that exist only while attached
// (LonelyRemoveClass), print-out frames (PrintOutFrameClass) and framed texts (TextSqrClass).
#pragma once

#include <cstdint>
#include <string>

#include "kernel/basic/geom.h"

struct Snapper;
struct SnapperClass;
struct Graph;
struct Snap;
struct Attach;

void InitBasicEdgeClass();
void InitObjCenterClass();
void InitLonelyRemoveClass();
void InitPrintOutFrameClass();
void InitTextSqrClass();
SnapperClass* GetObjCenterClass();

// The vector from the object's position to the centre of its graph box, in drawing axes.
PointValue GetObjCenterOffset(Snapper* obj);
// 1 when the object has no unbroken connection to a live snapper that is no edge, its
// multi-selection links not counted.
int32_t IsLonelyPart(Snapper* obj);
// The status text of a part let go where it cannot stand: its name ("<class>Label" of its
// package, else the class name) and, when the package gives one ("<class>Needs"), what it needs.
// A class that tells per drop what was missing gives that key; else "<class>Needs" is asked.
std::string DropRefusalText(const char* pkg, const char* className, const char* needsKey = nullptr);

// The text square's builders over a box (x, y, w, h): its graph (a rectangle and a text node
// showing the text when show is set), its second graph, its snap and its four corner attaches;
// given a previous list they update it in place.
Graph* MakeTextSqrGraph(double x, double y, float w, float h, const char* text, int32_t show);
Graph* MakeTextSqrGraph2(double x, double y, float w, float h);
Snap* MakeTextSqrSnaps(Snap* previous);
Attach* MakeTextSqrAttaches(double x, double y, float w, float h, Attach* previous);
