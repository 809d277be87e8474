// Background pictures: the picture record that every picture object keeps (path, scan scale and
// resolution, zoom), its four property methods and its subscription to the picture cache, the
// refit of an object to its picture, the default scan settings, and the two classes laid under
// a plan at true size: Bitmap (sized by scale and dpi) and its child Image (sized by a zoom).
// The drawing keeps only the path and the numbers; the picture stays in its own file.
#pragma once

#include <cstdint>

#include "kernel/basic/geom.h"

struct Snapper;
struct Graph;
struct Snap;
struct pseq;

// The value of "StdCommon:property(StdBitmap)".
struct StdBitmap {
    char* fileName;   // owned; lower case once the picture cache has seen it
    Snapper* owner;   // refitted when the picture file is read again (not owned)
    double scale;     // the n of the plan's scale 1:n
    double dpi;       // the picture's resolution
    double zoom;      // per cent, for objects that are not scans
    int32_t listens;  // registered with the picture cache
};

StdBitmap* NewStdBitmap(Snapper* owner, const char* fileName, double scale, double dpi,
                        double zoom);
void FreeStdBitmap(StdBitmap* record);
// A record of the same values for the owner.
StdBitmap* CopyStdBitmap(const StdBitmap* record, Snapper* owner);
// The record's file name replaced, its subscription moved to the new picture.
void RenameStdBitmap(StdBitmap* record, const char* fileName);
// Whether the file loads as a picture through the picture cache.
bool IsPictureFile(const char* path);
// The object's record (own or from its class), or null.
StdBitmap* GetStdBitmap(const Snapper* obj);
// The save, load, copy and free methods of the property; once per symbol registry.
void RegisterStdBitmapMethods();

// The size of a picture of pw x ph pixels: as a scan (scale x 0.0254 / dpi metres per pixel) or
// by the zoom (zoom x 0.0254 / 720), times the extra factor.
struct PictureExtent {
    double width, depth;
};
PictureExtent PictureExtentFor(double pw, double ph, const StdBitmap& record, bool scanned,
                               double factor);
// Sets the object's width and depth from its picture and reshapes and redraws it; 1 when the
// picture could be read, else 0 (the size stays).
int32_t FitToPicture(Snapper* obj);
// Reads the object's picture again when its file changed, so that the subscription refits the
// object before it is drawn.
void RefreshObjPicture(Snapper* obj);

// The frame band outside a w x d picture: 0.018 of the larger side, at least 0.16.
double BitmapFrameMargin(double w, double d);
// The look: the picture, in print or export output a rectangle in the background colour, on
// screen the inner and outer frame in the palette colour and the frame path (gid GPath).
Graph* NewBitmapGraph(const Snapper* obj, double w, double d, int32_t output);
// The same with the orange frames of the background image.
Graph* NewImageGraph(const Snapper* obj, double w, double d, int32_t output);
// The four rectangles of the frame band, which a click must hit.
Graph* NewBitmapPickGraph(double w, double d);
// The one snap at (0, d/2); given the present list it is moved in place.
Snap* MakeBitmapSnaps(Snap* existing, double w, double d);

// The default scan settings, texts in the preferences of "StdCommon", stored with their defaults
// ("20", "100", "100") on first use; the puts write the preference file at once.
const char* GetBackgroundScaleSetting();
const char* GetBackgroundDpiSetting();
const char* GetImageZoomSetting();
void PutBackgroundScaleSetting(const char* text);
void PutBackgroundDpiSetting(const char* text);
void PutImageZoomSetting(const char* text);

// Whether the object counts as a scan: "StdCommon:property(Scanned)" absent or true.
bool IsScannedPicture(const Snapper* obj);
// The class tests: exactly Bitmap; Image or a class below it; Bitmap or any class below it.
bool IsBitmapObj(const Snapper* obj);
bool IsImageObj(const Snapper* obj);
bool IsPictureKindObj(const Snapper* obj);

// The shared slots of the picture classes: the selection shape (the frame path), the context
// menu's set-up entry, and the click2 of the selected object.
Graph* PictureSelectionShape(Snapper* obj);
intptr_t PictureContextMenu(Snapper* obj, pseq* items, PointValue p);
void SetupSelectedObj();

void InitBitmapClass();
void InitImageClass();
