// The drawing pages of the quotation printout: the current view, a print-out frame, a room
// fitted to the page, or a frame's drawing in the upper half of the page with the plain list
// under it. The page's furniture comes from the product's templates drawing.pss (before the
// drawing) and drawing2.pss (after it), which set the drawing rectangle gDrawRectW/gDrawRectH.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kernel/basic/geom.h"

struct PixWindowRec;
struct PkgObject;
struct Snapper;

// The scale n that fits a box into the page's drawing rectangle with a tenth to spare: 1.1 times
// the larger of the width and the height ratio (the width's on equality). A side of the rectangle
// that is not above 0 gives no ratio; 0 when neither does.
double DravikRoomFitZoom(double boxWidth, double boxHeight, double rectWidth, double rectHeight);

// What a room's page shows: the room's box extended by the connected group of every living
// object of the room that is printed.
RectValue DravikRoomPrintBox(Snapper* room);

// The living rooms of the current view, in view order.
std::vector<Snapper*> DravikViewRooms();

// The other logo's scale: the smaller of 125 over the BMP's width and 60 over its height in
// pixels; 0 when the file cannot be read or has no pixels.
float DravikFitOtherLogoScale(const char* path);
// The package's other logo expanded, or the empty text when it cannot be read.
std::string DravikOtherLogoFile(PkgObject* pkg);
// The named values a drawing page's templates read: the layout constants, the other logo, the
// head and the scale 1:n in the print language, the frame option, the half-page flag.
void DravikPutDrawingVariables(PkgObject* pkg, int32_t n, int32_t halfPage);

// Around the drawing of a page: the drawing's own texts (labels, names from the resources)
// rebuilt in the package's print language, then in the screen's again. Number formats stay the
// screen's. Ending without a beginning does nothing.
void DravikBeginDrawingLanguage(Snapper* obj);
void DravikEndDrawingLanguage(Snapper* obj);
int32_t DravikInDrawingLanguage();

// One drawing page in the open job or PDF page: the current view (area null), a print-out
// frame, or a room; any other object gives the page's furniture alone.
void DravikPrintDrawingPage(PkgObject* pkg, PixWindowRec* px, Snapper* area);
// The frame's drawing rectangle halved in height in the upper half, the plain list below.
void DravikPrintDrawingAndListPage(PkgObject* pkg, PixWindowRec* px, Snapper* frame);
