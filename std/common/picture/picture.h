// Pictures and mirrors hung on walls, in two generations that drawings keep side by side:
// Picture and Mirror (reference point in the middle of the back edge, the frame outside the
// width, fixed snaps) and NewPicture and NewMirror (reference point at the back-left corner,
// width handles within the class's limits), both under StdCommonPictureBase. Each shows a filled
// plan outline, with arrows to the room side while selected; tells its size in the status line;
// adds one "StdComponents" article line; and opens its dialog on a double click or from its
// context menu. A picture carries its image as the texture of its "Picture" surface.
// Not done yet: lining up along superdraw lines while dragged (the superdraw search is not
// built), so they stay where they are dropped.
#pragma once

#include <cstdint>

#include "kernel/basic/geom.h"

struct Snapper;
struct Graph;

// The plan outline along the wall: x from x0, width wide; the back edge at y 0, depth deep.
struct PictureOutline {
    double x0, width, depth;
};
// New classes: from 0, the width itself; old classes: centred, the width plus both frames.
PictureOutline PictureOutlineFor(bool newClass, double width, double depth, double frame);
PictureOutline GetPictureOutline(const Snapper* obj);

// The plan graph: the outline filled with palette colour 14, with three arrows of length
// 5 x depth at a quarter, half and three quarters of the front edge when selected.
Graph* MakePictureGraph(const PictureOutline& outline, bool selected);
// The second graph: the outline's x range, from -depth/2 to 3 depth/2.
Graph* MakePictureGraph2(const PictureOutline& outline);

// The info texts, formatted from their parts (title, lengths as the status line writes them).
// Mirror: "<title> <w> x <h> mm, <frame text>", whole millimetres.
void FormatMirrorInfo(char* out, int size, const char* title, double width, double height,
                      double frame);
// The surface line of a picture's info: a state's explanation, a texture's file, or a colour's
// red, green and blue; empty for none.
void FormatPictureSurfaceText(char* out, int size, const Snapper* obj);

bool IsPictureObj(const Snapper* obj);  // Picture or NewPicture
bool IsMirrorObj(const Snapper* obj);   // Mirror or NewMirror
bool IsNewPictureClassObj(const Snapper* obj);

// The default image of a picture class: the preference "DefaultImageFile" of StdCommon, else the
// class's own file under the installation folder.
void GetDefaultPictureImage(bool newClass, char* out, int size);

void InitStdCommonPictureBaseClass();
void InitNewMirrorClass();
void InitNewPictureClass();
void InitPictureClass();
void InitMirrorClass();
