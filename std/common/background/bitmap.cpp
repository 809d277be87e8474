// The picture record, the refit to a picture, the default scan settings and the classes Bitmap
// and Image.
#include "std/common/background/bitmap.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "kernel/arch/win32/sysdep/draw/dib.h"
#include "kernel/arch/win32/sysdep/widget/menu.h"
#include "kernel/basic/error.h"
#include "kernel/basic/iobuf.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/class/cursor/objcursor.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/common/pref.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/binload.h"
#include "kernel/core/connect.h"
#include "kernel/core/develop/displayflags.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/piccache.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/undo/undo.h"
#include "kernel/custom/customsym.h"
#include "kernel/rswidget/popup.h"
#include "std/common/background/bitmapdlg.h"
#include "std/common/background/drawimage.h"
#include "std/common/classkit.h"
#include "std/common/drawattach.h"
#include "std/common/stdsyms.h"

// Keeps a background picture object at the size its picture file calls for. A record on the object
// names the file and subscribes to the picture cache; when the file is read again, the callback
// has FitToPicture compute width and depth from the pixels, store them and reshape the object.
// Reshaping first looks at the file, then rebuilds graphs, snap and attaches from the stored size.
// A subscribed record holds one cache reference and gives it back before its name changes or it is
// freed. InitBitmapClass has to run before InitImageClass, which takes Bitmap as parent.
ZR_SOURCE_NAME("std/common/background/bitmap");

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kClassWidth = 0.47;
constexpr double kClassDepth = 0.3333333333333333;
constexpr double kSnapDistance = 0.9;
constexpr int32_t kBitmapColour = 5;  // grey-green
constexpr int32_t kImageColour = 33;  // orange
constexpr int32_t kBeforeZDraw = 147;

// ---- The record ----

void OnPictureReloaded(void*, void* data)
{
    auto* record = static_cast<StdBitmap*>(data);
    if (record && IsFullyAlive(record->owner)) FitToPicture(record->owner);
}

// The record holds one reference of its picture, so that the cache keeps the entry and with it
// the subscription however the graphs that show the picture come and go. A picture that cannot
// be read yet is subscribed to once it can (FitToPicture tries again). A picture the cache holds
// already is only referred to once more: the refit and the rebuild that follow look at its file,
// so a drawing of many records of a few pictures does not look at it for each record here too.
void Listen(StdBitmap* record)
{
    // Both branches below leave the record with one reference, which StopListening gives back; if
    // the subscription fails, it is released at once. An empty name or a record that already
    // listens changes nothing, so FitToPicture can call this after each successful read.
    if (record->listens || !record->fileName || !*record->fileName) return;
    if (IsPictureCached(record->fileName, 1))
        AddPictureRef(record->fileName, 1);
    else if (!LoadPicture(record->fileName, 0))
        return;
    if (AddPictureListener(record->fileName, record, &OnPictureReloaded))
        record->listens = 1;
    else
        ReleasePicture(record->fileName, 1);
}

void StopListening(StdBitmap* record)
{
    // The cache is addressed by name and record, so this has to run while fileName still holds the
    // name that was subscribed.
    if (!record->listens) return;
    RemovePictureListener(record->fileName, record, &OnPictureReloaded);
    ReleasePicture(record->fileName, 1);
    record->listens = 0;
}

// ---- Property methods ----

void SaveRecord(PropertyHolder*, intptr_t value)
{
    // A null record is written as an empty name, 0, 0 and 100, so that the stream holds the same
    // four values in each case and LoadRecord stays in step.
    const auto* record = reinterpret_cast<const StdBitmap*>(value);
    BinPutStr(record && record->fileName ? record->fileName : "");
    BinPutReal(record ? record->scale : 0);
    BinPutReal(record ? record->dpi : 0);
    BinPutReal(record ? record->zoom : 100);
}

void LoadRecord(PropertyHolder* holder, intptr_t* cell)
{
    *cell = 0;
    int size = 400;
    char* buffer = static_cast<char*>(std::malloc(size));
    if (!buffer) return;
    buffer[0] = '\0';
    if (!BinGetStr(&buffer, &size)) {
        std::free(buffer);
        return;
    }
    const double scale = BinGetReal();
    const double dpi = BinGetReal();
    // Drawings before version 482 hold no zoom. Reading one there would take the bytes of whatever
    // follows, so 100 stands in for it.
    const double zoom = BinLoadVersion() >= 482 ? BinGetReal() : 100;
    *cell = reinterpret_cast<intptr_t>(
        NewStdBitmap(static_cast<Snapper*>(holder), buffer, scale, dpi, zoom));
    std::free(buffer);
}

// A copy belongs to the object it is stored on: a pasted picture refits itself, and a deleted
// original takes nothing of the copy with it.
void CopyRecord(PropertyHolder* holder, intptr_t* cell)
{
    const auto* record = reinterpret_cast<const StdBitmap*>(*cell);
    *cell = record
                ? reinterpret_cast<intptr_t>(CopyStdBitmap(record, static_cast<Snapper*>(holder)))
                : 0;
}

void FreeRecord(PropertyHolder*, intptr_t value)
{
    FreeStdBitmap(reinterpret_cast<StdBitmap*>(value));
}

// ---- Graphs ----

Graph* Rect(Graph* graph, double x, double y, double w, double d, int32_t colour)
{
    Graph* rect = AddGRect(graph, x, y, w, d, &gd::None);
    SetGraphLineColorIndex(rect, colour);
    return rect;
}

// With a null object, as for the class graphs, there is no picture and only the frames are drawn.
// The output form stops after the picture and one rectangle of colour index 0, so it has no path
// for PictureSelectionShape to find.
Graph* PictureGraph(const Snapper* obj, double w, double d, int32_t output, int32_t colour)
{
    Graph* graph = NewGraph();
    const StdBitmap* record = obj ? GetStdBitmap(obj) : nullptr;
    if (record && record->fileName)
        AddGPixmap(graph, 0, 0, w, d, record->fileName, &gd::None, 0, 0);
    if (output) {
        Rect(graph, 0, 0, w, d, 0);
        return graph;
    }
    const double m = BitmapFrameMargin(w, d);
    Rect(graph, 0, 0, w, d, colour);
    Graph* outer = Rect(graph, -m, -m, w + 2 * m, d + 2 * m, colour);
    if (!obj || !IsAnimating(obj)) SetGraphLineType(outer, 2);
    // The path's points count from its start at (-m, -m). It runs round the outer edge, crosses to
    // the inner one and runs round that: for 20 x 10, m is 0.36, the first point (20.72, 0) lies
    // at x = 20.36 and (m, m) is the picture's corner (0, 0).
    Graph* path = AddGPath(graph, -m, -m, 0, &gd::GPath);
    SetGraphLineColorIndex(path, 0);
    for (PointValue p :
         {PointValue {w + 2 * m, 0}, PointValue {w + 2 * m, d + 2 * m}, PointValue {0, d + 2 * m},
          PointValue {0, 0}, PointValue {m, m}, PointValue {w + m, m}, PointValue {w + m, d + m},
          PointValue {m, d + m}, PointValue {m, m}})
        GPathLineTo(path, p);
    EndGPath(path, 0);
    return graph;
}

int32_t OutputFlag() { return IsPrinting() || IsDwgExporting() ? 1 : 0; }

void ReshapeWith(Snapper* obj, Graph* (*look)(const Snapper*, double, double, int32_t))
{
    // The file is looked at before the size is read: if it has changed, the subscription refits
    // the object during this call, and w and d must be the new values.
    RefreshObjPicture(obj);
    const double w = GetRealPropOrZero(obj, &zcs::width), d = GetRealPropOrZero(obj, &zcs::depth);
    PutObjGraphs(obj, look(obj, w, d, OutputFlag()), NewBitmapPickGraph(w, d));
    MakeBitmapSnaps(obj->snap, w, d);
    BeginAttachReshape(obj->attach);
    MakeDrawAttaches(0, w, d);
    EndAttachReshape();
    InvalidateBoundBox(obj);
}

// ---- Slots of Bitmap ----

template <class Fn> Fn Cursor(int32_t slot) { return ClassSlot<Fn>("ZR", "ObjCursorClass", slot); }

intptr_t BitmapReshape(Snapper* obj)
{
    ReshapeWith(obj, &NewBitmapGraph);
    return 0;
}

intptr_t ImageReshape(Snapper* obj)
{
    ReshapeWith(obj, &NewImageGraph);
    return 0;
}

void Enter(Snapper* obj, PointValue p)
{
    // The parent slot is looked up on ObjCursorClass and may be missing. After it has run the
    // object may no longer be alive, so that is asked before the reshape.
    if (auto parent = Cursor<void (*)(Snapper*, PointValue)>(kStdEnter)) parent(obj, p);
    if (IsFullyAlive(obj)) ReshapeObj(obj);
}

void OpenBitmapSetup()
{
    OpenBitmapDialog();
    RunPopupCallback("StdCommon", "Bitmap");
}

void OpenImageSetup()
{
    OpenImageDialog();
    RunPopupCallback("StdCommon", "Image");
}

void BitmapDrop(Snapper* obj, PointValue p)
{
    // Read before the parent's drop, which can change the answer. Later drops end after the
    // parent's slot, with no refit and no dialog.
    const bool first = !IsDropped(obj);
    if (auto parent = Cursor<void (*)(Snapper*, PointValue)>(kStdDrop)) parent(obj, p);
    if (!first || !IsFullyAlive(obj)) return;
    FitToPicture(obj);
    OpenBitmapSetup();
}

// An image that comes with its record (pasted) keeps it and asks nothing.
void ImageDrop(Snapper* obj, PointValue p)
{
    const bool first = !IsDropped(obj);
    // This goes straight to ObjCursorClass rather than to Bitmap, the direct parent; BitmapDrop
    // would open the bitmap dialog for an image as well.
    if (auto parent = Cursor<void (*)(Snapper*, PointValue)>(kStdDrop)) parent(obj, p);
    if (!first || !IsFullyAlive(obj) || GetStdBitmap(obj)) return;
    FitToPicture(obj);
    OpenImageSetup();
}

void BitmapClick2(Snapper* obj, PointValue)
{
    if (!IsAnimating(obj)) OpenBitmapSetup();
}

void ImageClick2(Snapper* obj, PointValue)
{
    if (!IsAnimating(obj)) OpenImageSetup();
}

void Loaded(Snapper* obj)
{
    if (auto parent = Cursor<void (*)(Snapper*)>(kStdLoaded)) parent(obj);
    // The stored size may be out of date if the picture file changed after the drawing was saved.
    // Without a readable picture the refit keeps the stored width and depth and just reshapes.
    FitToPicture(obj);
}

intptr_t DrawingTypeChanged(Snapper* obj)
{
    if (auto parent = Cursor<intptr_t (*)(Snapper*)>(kStdDrawingTypeChanged)) parent(obj);
    ReshapeObj(obj);
    return 0;
}

intptr_t Answer0(Snapper*) { return 0; }
intptr_t Nothing(Snapper*, void*) { return 0; }

SnapperClass* DefineClass(const char* name, SnapperClass* parent, Graph* graph)
{
    SnapperClass* klass = NewSnapperClass("StdCommon", name, parent, graph,
                                          NewBitmapPickGraph(kClassWidth, kClassDepth));
    SetClassOwnGraphs(klass);
    PutClassSecondLayer(klass, 0, 0, MakePoint(0.1, 0.1));
    PutClassSnaps(klass, MakeBitmapSnaps(nullptr, kClassWidth, kClassDepth), kSnapDistance,
                  MakeDrawAttaches(0, kClassWidth, kClassDepth));
    PutRealProp(klass, &zcs::width, kClassWidth);
    PutRealProp(klass, &zcs::depth, kClassDepth);
    return klass;
}

bool IsOfClass(const Snapper* obj, const char* name)
{
    auto* klass = obj && obj->klass ? GetClass("StdCommon", name) : nullptr;
    return klass && IsInstanceOf(klass, obj);
}

const char* TextPref(const char* name, const char* fallback)
{
    if (!HasPref("StdCommon", name)) {
        PutPrefSTR("StdCommon", name, fallback);
        SavePrefs();
    }
    return GetPrefSTR("StdCommon", name);
}

void PutTextPref(const char* name, const char* text)
{
    PutPrefSTR("StdCommon", name, text ? text : "");
    SavePrefs();
}

}  // namespace

// ---- The record ----

StdBitmap* NewStdBitmap(Snapper* owner, const char* fileName, double scale, double dpi, double zoom)
{
    auto* record = static_cast<StdBitmap*>(std::calloc(1, sizeof(StdBitmap)));
    if (!record) return nullptr;
    record->fileName = strdup(fileName ? fileName : "");
    record->owner = owner;
    record->scale = scale;
    record->dpi = dpi;
    record->zoom = zoom;
    // An undo snapshot's copy only keeps the values.
    if (!IsUndoSnapshotting()) Listen(record);
    return record;
}

void FreeStdBitmap(StdBitmap* record)
{
    if (!record) return;
    StopListening(record);
    std::free(record->fileName);
    record->owner = nullptr;
    std::free(record);
}

StdBitmap* CopyStdBitmap(const StdBitmap* record, Snapper* owner)
{
    return record ? NewStdBitmap(owner, record->fileName, record->scale, record->dpi, record->zoom)
                  : nullptr;
}

void RenameStdBitmap(StdBitmap* record, const char* fileName)
{
    if (!record) return;
    // The old name leaves the cache first, then the string is replaced, then the new name is
    // subscribed. The argument must not be the record's own string, which is freed before the copy
    // is made.
    StopListening(record);
    std::free(record->fileName);
    record->fileName = strdup(fileName ? fileName : "");
    Listen(record);
}

bool IsPictureFile(const char* path)
{
    // The cache gets a private buffer because it may put the name in lower case in place. The
    // reference taken by the load is given back whether or not the entry turns out to be a
    // picture.
    std::string name = path ? path : "";
    if (name.empty() || !LoadPicture(name.data(), 0)) return false;
    const bool picture = GetPicture(name.data(), 1) != nullptr;
    ReleasePicture(name.data(), 1);
    return picture;
}

StdBitmap* GetStdBitmap(const Snapper* obj)
{
    return obj ? reinterpret_cast<StdBitmap*>(GetObjPropOrNil(obj, &StdCommonProp::StdBitmap))
               : nullptr;
}

void RegisterStdBitmapMethods()
{
    PutPropSaveMethod(&StdCommonProp::StdBitmap, &SaveRecord);
    PutPropLoadMethod(&StdCommonProp::StdBitmap, &LoadRecord);
    PutPropCopyMethod(&StdCommonProp::StdBitmap, &CopyRecord);
    PutPropFreeMethod(&StdCommonProp::StdBitmap, &FreeRecord);
}

// ---- Sizes ----

PictureExtent PictureExtentFor(double pw, double ph, const StdBitmap& record, bool scanned,
                               double factor)
{
    // A scan of 1:20 at 100 dpi gives 20 * 0.0254 / 100 = 0.00508 m per pixel, so 2000 pixels are
    // 10.16 m. A zoom of 100 gives 0.00353 m, so 1000 pixels are 3.53 m. A dpi of 0 or less yields
    // size 0 instead of a division by zero.
    const double perPixel = scanned ? (record.dpi > 0 ? record.scale * 0.0254 / record.dpi : 0)
                                    : record.zoom * 0.0254 / 720;
    return {pw * perPixel * factor, ph * perPixel * factor};
}

bool IsScannedPicture(const Snapper* obj)
{
    // A missing property counts as a scan, and an image without it is sized that way too; the
    // set-up dialog stores its zoom so that the scan formula gives the right size.
    return !HasProp(obj, &StdCommonProp::Scanned) || GetPropOrNil(obj, &StdCommonProp::Scanned);
}

int32_t FitToPicture(Snapper* obj)
{
    if (!obj || !IsFullyAlive(obj)) return 0;
    StdBitmap* record = GetStdBitmap(obj);
    double w = GetRealPropOrZero(obj, &zcs::width), d = GetRealPropOrZero(obj, &zcs::depth);
    int32_t result = 0;
    // A copy of the name, because the final release must use the name that was loaded, whatever
    // listeners do to the record in between.
    std::string name = record && record->fileName ? record->fileName : "";
    // The picture's listeners may refit the object from inside the load; this fit agrees.
    const bool loaded = !name.empty() && LoadPicture(name.data(), 0);
    // Fetched again, since the pointer read before the load may be out of date once listeners have
    // run.
    record = GetStdBitmap(obj);
    if (DibHandle dib = loaded && record ? GetPicture(name.data(), 1) : nullptr) {
        const RectValue r = ZrGetDIBRect(dib);
        const double factor = HasProp(obj, &StdCommonProp::drwScale)
                                  ? GetRealPropOrZero(obj, &StdCommonProp::drwScale)
                                  : 1;
        const PictureExtent e =
            PictureExtentFor(r.width, r.height, *record, IsScannedPicture(obj), factor);
        w = e.width;
        d = e.depth;
        result = 1;
        // A record whose file could not be read earlier subscribes now; for one that already
        // listens this does nothing.
        Listen(record);
    }
    BeginRefreshObj(obj);
    PutRealProp(obj, &zcs::width, w);
    PutRealProp(obj, &zcs::depth, d);
    ReshapeObj(obj);
    EndRefreshObj(obj);
    // Released only after the reshape, so the entry stays cached while the new graphs are built.
    if (loaded) ReleasePicture(name.data(), 1);
    return result;
}

void RefreshObjPicture(Snapper* obj)
{
    StdBitmap* record = GetStdBitmap(obj);
    if (!record || !record->fileName || !*record->fileName) return;
    // The reference is given back at once. What counts is the load, which looks at the file and
    // can set off OnPictureReloaded.
    if (LoadPicture(record->fileName, 0)) ReleasePicture(record->fileName, 1);
}

// ---- Graphs ----

double BitmapFrameMargin(double w, double d) { return std::max(0.018 * std::max(w, d), 0.16); }

Graph* NewBitmapGraph(const Snapper* obj, double w, double d, int32_t output)
{
    return PictureGraph(obj, w, d, output, kBitmapColour);
}

Graph* NewImageGraph(const Snapper* obj, double w, double d, int32_t output)
{
    return PictureGraph(obj, w, d, output, kImageColour);
}

Graph* NewBitmapPickGraph(double w, double d)
{
    // The margin is the frame's, so the strips cover the band between the two rectangles on
    // screen. It is 0.16 up to a larger side of about 8.89 m and grows beyond: at 20 x 10 the left
    // strip spans x from -0.36 to 0. The strips overlap at the corners and leave the picture's
    // inside out.
    const double m = BitmapFrameMargin(w, d);
    Graph* graph = NewGraph();
    AddGRect(graph, -m, -m, m, d + 2 * m, &gd::None);
    AddGRect(graph, w, -m, m, d + 2 * m, &gd::None);
    AddGRect(graph, -m, -m, w + 2 * m, m, &gd::None);
    AddGRect(graph, -m, d, w + 2 * m, m, &gd::None);
    return graph;
}

Snap* MakeBitmapSnaps(Snap* existing, double, double d)
{
    // While an existing list is in reshape, NewSnapXY updates its snap instead of making a
    // separate one; the call with null ends that state. The width plays no part: a depth of 10
    // puts the snap at (0, 5), turned by pi.
    if (existing) BeginSnapReshape(existing);
    Snap* snap =
        NewSnapXY("StdCommon", GetBasicSnapClass(), nullptr, 0, d / 2, kPi, nullptr, &zn::none);
    if (existing) BeginSnapReshape(nullptr);
    return existing ? existing : snap;
}

// ---- Settings ----

const char* GetBackgroundScaleSetting() { return TextPref("BackgroundScaleSetting", "20"); }
const char* GetBackgroundDpiSetting() { return TextPref("BackgroundDpiSetting", "100"); }
const char* GetImageZoomSetting() { return TextPref("ImageZoomSetting", "100"); }
void PutBackgroundScaleSetting(const char* text) { PutTextPref("BackgroundScaleSetting", text); }
void PutBackgroundDpiSetting(const char* text) { PutTextPref("BackgroundDpiSetting", text); }
void PutImageZoomSetting(const char* text) { PutTextPref("ImageZoomSetting", text); }

// ---- Classes ----

bool IsBitmapObj(const Snapper* obj)
{
    // The exact comparison turns an Image away although its class descends from Bitmap. The klass
    // test keeps a failed lookup from matching an object without a class.
    return obj && obj->klass && GetClass("StdCommon", "Bitmap") == obj->klass;
}

bool IsImageObj(const Snapper* obj) { return IsOfClass(obj, "Image"); }
bool IsPictureKindObj(const Snapper* obj) { return IsOfClass(obj, "Bitmap"); }

Graph* PictureSelectionShape(Snapper* obj)
{
    Graph* graph = GetObjGraph(obj);
    // Finds the path that PictureGraph tagged with gid GPath. Graphs built for output have none,
    // and the result is then null; otherwise it is a copy, so the object's own graph is left
    // alone.
    Graph* path = graph ? FindGraphById(graph, &gd::GPath) : nullptr;
    return path ? CopyGraph(path) : nullptr;
}

void SetupSelectedObj()
{
    // The menu callback gets no object, so it works on the selection. Going through the click2
    // slot lets a bitmap and an image each open their own dialog, and neither does so while
    // animating.
    Snapper* obj = GetSelectObj();
    if (auto click2 = ObjSlot<void (*)(Snapper*, PointValue)>(obj, kStdClick2))
        click2(obj, MakePoint(0, 0));
}

intptr_t PictureContextMenu(Snapper*, pseq* items, PointValue)
{
    AppendPSeq(items, ZrNewMenuItem(nullptr, "_separator", "_separator", "", "", 1, 0, 0, nullptr,
                                    nullptr));
    AppendPSeq(items, ZrNewMenuItem(nullptr, "SetupMenuItem", GetRs("StdCommon", "SetupMenuItem"),
                                    "", "", 1, 0, 0, &SetupSelectedObj, nullptr));
    return 0;
}

// The toolbox pictures: a scanned plan, a sheet with the walls of a room on it, and the picture
// of a drawing image for an image.
Graph* BitmapToolboxShape(Snapper*)
{
    Graph* graph = NewGraph();
    Graph* sheet = AddGRect(graph, 0, 0, 1.0, 0.75, &gd::None);
    SetGraphFillColor(sheet, MakeRgb(250, 250, 244));
    SetGraphLineColor(sheet, MakeRgb(130, 130, 130));
    Graph* walls = AddGPath(graph, 0.15, 0.15, 0, &gd::None);
    for (PointValue q : {MakePoint(0.85, 0.15), MakePoint(0.85, 0.6), MakePoint(0.45, 0.6),
                         MakePoint(0.45, 0.42), MakePoint(0.15, 0.42), MakePoint(0.15, 0.15)})
        GPathLineTo(walls, q);
    EndGPath(walls, 0);
    SetGraphLineWidth(walls, 60);
    SetGraphLineColor(walls, MakeRgb(70, 70, 70));
    return graph;
}

Graph* ImageToolboxShape(Snapper*) { return PutGraphScale(BuildPictureIcon(), 2); }

void InitBitmapClass()
{
    SnapperClass* klass = DefineClass("Bitmap", GetObjCursorClass(),
                                      NewBitmapGraph(nullptr, kClassWidth, kClassDepth, 0));
    SetStdSlot(klass, kStdReshape, &BitmapReshape);
    SetStdSlot(klass, kStdEnter, &Enter);
    SetStdSlot(klass, kStdDrop, &BitmapDrop);
    SetStdSlot(klass, kStdClick2, &BitmapClick2);
    SetStdSlot(klass, kStdLoaded, &Loaded);
    SetStdSlot(klass, kStdDrawingTypeChanged, &DrawingTypeChanged);
    SetStdSlot(klass, kStdAllowRot, &Answer0);
    SetStdSlot(klass, kStdGetContextMenu, &PictureContextMenu);
    SetStdSlot(klass, kBeforeZDraw, &Nothing);
    SetStdSlot(klass, kCursorMayTurnNew, &Answer0);
    SetStdSlot(klass, kStdSelectOutline, &PictureSelectionShape);
    SetStdSlot(klass, kStdToolboxShape, &BitmapToolboxShape);
}

void InitImageClass()
{
    auto* bitmap = static_cast<SnapperClass*>(GetClass("StdCommon", "Bitmap"));
    if (!bitmap) return;
    SnapperClass* klass =
        DefineClass("Image", bitmap, NewImageGraph(nullptr, kClassWidth, kClassDepth, 0));
    // Only the slots that differ are set: the reshape for the other frame colour, drop and click2
    // for the image's own dialog, and the toolbox shape. The rest, such as Loaded and the context
    // menu, is left to Bitmap.
    SetStdSlot(klass, kStdReshape, &ImageReshape);
    SetStdSlot(klass, kStdDrop, &ImageDrop);
    SetStdSlot(klass, kStdClick2, &ImageClick2);
    SetStdSlot(klass, kStdToolboxShape, &ImageToolboxShape);
}
