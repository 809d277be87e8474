// The drawing image: its class, its external file, the ways of making one and of giving it a new
// picture, and its stacking above other pictures.
#include "std/common/background/drawimage.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/basic/error.h"
#include "kernel/basic/file.h"
#include "kernel/basic/hash.h"
#include "kernel/basic/rs.h"
#include "kernel/class/cursor/objcursor.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/autoinsert/autoinsert.h"
#include "kernel/core/connect.h"
#include "kernel/core/develop/displayflags.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/grid.h"
#include "kernel/core/layer.h"
#include "kernel/core/piccache.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/symbols.h"
#include "kernel/core/undo/undo.h"
#include "kernel/core/view.h"
#include "kernel/custom/customsym.h"
#include "kernel/rswidget/popup.h"
#include "std/common/background/bitmap.h"
#include "std/common/classkit.h"
#include "std/common/drawattach.h"
#include "std/common/stdsyms.h"

// Defines a picture object derived from the Bitmap class, whose path is held twice: in the bitmap
// record that is drawn and in an external file property. The two are kept in step: making an image
// or giving it another picture stores both, a change to the external file is carried into the
// record, and loading fills in a missing file from the record. New images are fitted to their
// picture first and then dropped as an automatic insertion, so that the drop opens no dialog.
// Reshape rebuilds graphs, snaps and attaches from the stored size, and each completed drop puts
// the image above the pictures it overlaps.
ZR_SOURCE_NAME("std/common/background/drawimage");

namespace {

// The size of the class itself and so of an image without a picture. The icon drawn in that case
// has its own size below.
constexpr double kClassWidth = 0.47;
constexpr double kClassDepth = 0.3333333333333333;
constexpr double kIconWidth = 0.5, kIconDepth = 0.4;
constexpr int32_t kTopLayer2 = 65534;

SnapperClass* DrawingImageClass()
{
    // Null until InitDrawingImageClass has run, so callers that make objects check it.
    return static_cast<SnapperClass*>(GetClass("StdCommon", "DrawingImage"));
}

// These fetch the slots of two ancestors. Drop calls the one of ObjCursorClass and so passes over
// whatever Bitmap does at a drop, while Loaded continues with Bitmap's.
template <class Fn> Fn Cursor(int32_t slot) { return ClassSlot<Fn>("ZR", "ObjCursorClass", slot); }
template <class Fn> Fn Bitmap(int32_t slot) { return ClassSlot<Fn>("StdCommon", "Bitmap", slot); }

// Paths compared as absolute paths, in any letter case.
bool SamePath(const char* a, const char* b)
{
    if (!a || !b) return false;
    // The first absolute path is copied into a string, so the comparison holds even if the second
    // call reuses the buffer of the first.
    const std::string first = MakeAbsolutePath(a);
    return _stricmp(first.c_str(), MakeAbsolutePath(b)) == 0;
}

void StoreFile(Snapper* obj, const char* path)
{
    CDrawingImageFile file(path, obj);
    PutClassProp(obj, &StdCommonProp::DrwImageExternalFile, &file);
}

void StoreRecord(Snapper* obj, const char* path, double scale, double dpi, double zoom)
{
    StdBitmap* record = NewStdBitmap(obj, path, scale, dpi, zoom);
    PutStructProp(obj, &StdCommonProp::StdBitmap, reinterpret_cast<intptr_t>(record));
    // The local record is released once it has been stored. Later changes must go through
    // GetStdBitmap and not through a pointer kept from here.
    FreeStdBitmap(record);
}

// Put down at the point as a placed object, its drop included: an automatic insertion, so that
// the drop itself asks nothing.
void InsertAt(Snapper* obj, PointValue point)
{
    BeginAutoInsert();
    AutoInsertAtPos(obj, point, 0);
    BeginAnimation(obj, MakePoint(0, 0), 0);
    // The drop uses obj->p, the position the object has after the insertion, not the point passed
    // in. It must come before ResetAutoInsert, because Drop asks IsAutoInsert whether to open the
    // dialog.
    DropObj(obj, obj->p);
    ResetAutoInsert();
}

void OpenSetup()
{
    OpenDrawingImagePopup();
    RunPopupCallback("StdCommon", "DrawingImage");
}

// The object with its picture, not yet in the drawing; null with the notice when the picture
// cannot be loaded.
Snapper* MakeWithPicture(const char* path, double scale, double dpi, double zoom)
{
    SnapperClass* klass = DrawingImageClass();
    if (!klass) return nullptr;
    // The file is checked before the object is made, so a refusal leaves nothing to clean up.
    if (!IsPictureFile(path)) {
        ShowDrawingImageCouldNotLoad(path, 1);
        return nullptr;
    }
    Snapper* obj = NewSnapper(klass, 0);
    if (!obj) return nullptr;
    StoreRecord(obj, path, scale, dpi, zoom);
    StoreFile(obj, path);
    // Fitting comes last, when the object already has the record of the picture it is to be fitted
    // to.
    FitToPicture(obj);
    return obj;
}

// ---- Graphs ----

// A picture the cache holds was read from its file, so a look at the file is enough to know that
// it is still there; only a picture not read yet has its file opened. A drawing of many images of
// a few pictures then opens no file per image.
bool CanShowPictureFile(const char* path)
{
    // A picture on another computer is not even looked at before the user agreed.
    if (!MayReadNamedFile(path)) return false;
    // IsPictureCached takes a writable string, hence the copy. An empty name skips the cache and
    // goes to CanReadFile.
    std::string name = path;
    if (!name.empty() && IsPictureCached(name.data(), 1)) return IsRegularFile(path) == 1;
    return CanReadFile(path) != 0;
}

Graph* Rect(Graph* graph, double x, double y, double w, double d, int32_t colour)
{
    Graph* rect = AddGRect(graph, x, y, w, d, &gd::None);
    SetGraphLineColorIndex(rect, colour);
    return rect;
}

// Takes the corners in drawing order: the first one starts the path, the others add lines to it.
Graph* FilledPath(Graph* icon, std::initializer_list<PointValue> points, int32_t fill)
{
    Graph* path = AddGPath(icon, 0, 0, 1, &gd::None);
    bool first = true;
    for (PointValue p : points) {
        if (first)
            GPathMoveTo(path, p);
        else
            GPathLineTo(path, p);
        first = false;
    }
    EndGPath(path, 1);
    SetGraphFillColorIndex(path, fill);
    SetGraphLineType(path, 6);
    return path;
}

// ---- Slots ----

intptr_t Reshape(Snapper* obj)
{
    // The picture is refreshed before width and depth are read, so that the graphs are built from
    // the values in force afterwards.
    RefreshObjPicture(obj);
    const double w = GetRealPropOrZero(obj, &zcs::width), d = GetRealPropOrZero(obj, &zcs::depth);
    // A DWG export counts as printing: the graph then has the picture with a plain outline,
    // without the margin frame or the icon.
    const int32_t print = IsPrinting() || IsDwgExporting() ? 1 : 0;
    PutObjGraphs(obj, BuildDrawingImageGraph(obj, w, d, print), BuildDrawingImageFrame(obj, w, d));
    MakeBitmapSnaps(obj->snap, w, d);
    // MakeDrawAttaches is given no object, so its attaches go to the list opened here; it must
    // stay between begin and end.
    BeginAttachReshape(obj->attach);
    MakeDrawAttaches(0, w, d);
    EndAttachReshape();
    InvalidateBoundBox(obj);
    return 0;
}

void Drop(Snapper* obj, PointValue p)
{
    // Asked before the inherited drop runs, since afterwards the object would count as dropped
    // already.
    const bool first = !IsDropped(obj);
    if (auto parent = Cursor<void (*)(Snapper*, PointValue)>(kStdDrop)) parent(obj, p);
    // The inherited drop may end with the object gone, so nothing below may touch it before this
    // check.
    if (!IsFullyAlive(obj)) return;
    // On its first drop an image without a picture is fitted and, unless inserted automatically,
    // opens the set-up dialog; one with a picture is just reshaped. Later drops do neither.
    if (first && !GetStdBitmap(obj)) {
        FitToPicture(obj);
        if (!IsAutoInsert()) OpenSetup();
    } else if (first) {
        RefreshObj(obj, [obj] { ReshapeObj(obj); });
    }
    // Done at later drops too, because a moved image may lie over other pictures than before.
    StackDrawingImage(obj);
}

void Click2(Snapper* obj, PointValue)
{
    if (!IsAnimating(obj)) OpenSetup();
}

// The icon of 0.5 by 0.4 at scale 2, so 1.0 by 0.8.
Graph* ToolboxShape(Snapper*) { return PutGraphScale(BuildPictureIcon(), 2); }

// Drawings written before drawing images had their external file gain one.
void Loaded(Snapper* obj)
{
    // The inherited step comes first, so that the record is looked at in the state it leaves. An
    // image that has its own external file, or whose record names no file, is left as it is.
    if (auto parent = Bitmap<void (*)(Snapper*)>(kStdLoaded)) parent(obj);
    const StdBitmap* record = GetStdBitmap(obj);
    if (!HasOwnProp(obj, &StdCommonProp::DrwImageExternalFile) && record && record->fileName &&
        *record->fileName)
        StoreFile(obj, record->fileName);
}

}  // namespace

// ---- The external file ----

CDrawingImageFile::CDrawingImageFile(const char* path, Snapper* owner)
    : CSnapperExternalFile(path, owner)
{
}

// The object deletes itself, so this may be called just for one made with new, as the factory and
// CloneFor do, and not for the local one in StoreFile.
void CDrawingImageFile::Delete(int32_t) { delete this; }

void CDrawingImageFile::Load(PropertyHolder* holder, int32_t) { LoadExternalFile(holder); }

void CDrawingImageFile::Save(PropertyHolder*, int32_t) { SaveExternalFile(); }

// Both clone functions below end here, so a copy gets its new owner and its registration in one
// place.
CDrawingImageFile* CDrawingImageFile::CloneFor(Snapper* owner) const
{
    auto* copy = new CDrawingImageFile(path, owner);
    // An undo snapshot's copy is no file of the drawing.
    if (!IsUndoSnapshotting()) RegisterExternalFile(copy);
    return copy;
}

ClassPropValue* CDrawingImageFile::Clone(PropertyHolder* holder)
{
    return CloneFor(static_cast<Snapper*>(holder));
}

CExternalFile* CDrawingImageFile::CloneExternalFile(void* owner)
{
    return CloneFor(static_cast<Snapper*>(owner));
}

void CDrawingImageFile::ApplyExternalFile()
{
    auto* obj = static_cast<Snapper*>(Owner());
    if (!IsFullyAlive(obj)) return;
    StdBitmap* record = GetStdBitmap(obj);
    // The record must be the object's own. Renaming one that it merely inherits would change the
    // picture of whatever else shares it.
    if (!record || !HasOwnProp(obj, &StdCommonProp::StdBitmap)) return;
    // The record takes the new path before the fitting, which would otherwise still work with the
    // former picture.
    RenameStdBitmap(record, path);
    FitToPicture(obj);
}

void CDrawingImageFile::EditExternalFile()
{
    auto* obj = static_cast<Snapper*>(Owner());
    if (!IsFullyAlive(obj)) return;
    // OpenSetup takes no object, so this one is selected first for the dialog to work on.
    if (auto select = ObjSlot<void (*)(Snapper*, PointValue)>(obj, kStdSelect))
        select(obj, MakePoint(0, 0));
    OpenSetup();
}

const char* CDrawingImageFile::GetExternalFileKinds() const
{
    // Wider than the named filters of BrowsePictureFile: .dib and .lwi files are listed there
    // under "*.*" alone.
    return ".bmp;.dib;.jpg;.jpeg;.tga;.tif;.tiff;.lwi";
}

CDrawingImageFile* GetDrawingImageFile(const Snapper* obj)
{
    // The property holds a ClassPropValue pointer, so the value is turned back into that type
    // first and cast down from there. The class also has an external file base, and a direct
    // reinterpretation could give a wrong address.
    auto* value = obj ? reinterpret_cast<ClassPropValue*>(
                            GetObjPropOrNil(obj, &StdCommonProp::DrwImageExternalFile))
                      : nullptr;
    return static_cast<CDrawingImageFile*>(value);
}

void RegisterDrawingImageFileFactory()
{
    // The cast to ClassPropValue* before the conversion to a number is the counterpart of the one
    // in GetDrawingImageFile; the two must change together.
    PutPropNewMethod(&StdCommonProp::DrwImageExternalFile, [] {
        return reinterpret_cast<intptr_t>(static_cast<ClassPropValue*>(new CDrawingImageFile));
    });
}

// ---- Making and changing ----

Snapper* NewDrawingImage(PointValue point, int32_t open)
{
    SnapperClass* klass = DrawingImageClass();
    Snapper* obj = klass ? NewSnapper(klass, 0) : nullptr;
    if (!obj) return nullptr;
    // InsertAt drops the object as an automatic insertion, so Drop opens no dialog; the open
    // argument alone decides that below.
    InsertAt(obj, point);
    // The insertion may not leave a living object, hence the check before the dialog.
    if (open && IsFullyAlive(obj)) ShowDrawingImageDialogFor(obj);
    return obj;
}

Snapper* NewDrawingImageFromFile(const char* path, double scale, double dpi, double zoom,
                                 PointValue point, int32_t open)
{
    Snapper* obj = MakeWithPicture(path, scale, dpi, zoom);
    if (!obj) return nullptr;
    InsertAt(obj, point);
    if (open && IsFullyAlive(obj)) ShowDrawingImageDialogFor(obj);
    return obj;
}

Snapper* NewDrawingImageSized(const char* path, double scale, double dpi, double zoom,
                              PointValue point, double width, double depth)
{
    Snapper* obj = MakeWithPicture(path, scale, dpi, zoom);
    if (!obj) return nullptr;
    // Read before the wanted width overwrites it, as the drawing scale is the ratio of the two: a
    // picture 4 wide that is to be 6 wide gets 1.5. A natural width of 0 gives 1 and avoids the
    // division.
    const double natural = GetRealPropOrZero(obj, &zcs::width);
    PutRealProp(obj, &zcs::width, width);
    PutRealProp(obj, &zcs::depth, depth);
    PutRealProp(obj, &StdCommonProp::drwScale, natural > 0 ? width / natural : 1);
    // The size was written as bare properties, so the graphs are rebuilt here, before the object
    // is placed.
    ReshapeObj(obj);
    InsertAt(obj, point);
    return obj;
}

int32_t IsDrawingImage(const Snapper* obj)
{
    // The class must be exactly this one; a class derived from it does not count.
    return IsFullyAlive(obj) && obj->klass == DrawingImageClass() ? 1 : 0;
}

int32_t SetDrawingImageSource(Snapper* obj, const char* path, double scale, double dpi, double zoom,
                              int32_t scanned)
{
    if (!IsFullyAlive(obj) || !path) return 0;
    // Nothing changes for a file that is no picture.
    if (!IsPictureFile(path)) return 0;
    const bool hasScanned = HasProp(obj, &StdCommonProp::Scanned) != 0;
    // Both sides are reduced to true or false, so a stored 1 and a passed 2 are no change. An
    // object without the property does not count as changed.
    const bool scannedChanges =
        hasScanned && (GetPropOrNil(obj, &StdCommonProp::Scanned) != 0) != (scanned != 0);
    StdBitmap* record = GetStdBitmap(obj);
    if (record && SamePath(record->fileName, path)) {
        // Scale, resolution and zoom within 1e-10 of the old ones count as equal, so applying
        // unchanged values makes no undo step. The stored path keeps its spelling if the new one
        // differs in letter case alone.
        if (std::fabs(record->scale - scale) >= 1e-10 || std::fabs(record->dpi - dpi) >= 1e-10 ||
            std::fabs(record->zoom - zoom) >= 1e-10 || scannedChanges) {
            UndoChangeObj(obj);
            if (hasScanned) PutProp(obj, &StdCommonProp::Scanned, scanned ? 1 : 0);
            // Fetched again because UndoChangeObj comes in between; the earlier pointer is not
            // used after it.
            record = GetStdBitmap(obj);
            record->scale = scale;
            record->dpi = dpi;
            record->zoom = zoom;
            EndUndoStep();
        }
    } else {
        // Another picture replaces the record and the external file together within one undo step,
        // so undoing cannot bring back one without the other.
        UndoChangeObj(obj);
        PutProp(obj, &StdCommonProp::Scanned, scanned ? 1 : 0);
        StoreRecord(obj, path, scale, dpi, zoom);
        StoreFile(obj, path);
        EndUndoStep();
    }
    // Runs in each of the cases above, even when nothing was changed, and its result is returned.
    return FitToPicture(obj);
}

// One above the highest neighbour, passing over those without a number: 3 and 7 give 8, no
// neighbours give 1. Next to one already at 65534 the result stays 65534, so the two then share a
// number.
int32_t StackNumberAbove(const int32_t* neighbours, int32_t count)
{
    int32_t highest = 0;
    for (int32_t i = 0; i < count; i++)
        if (neighbours[i] != kNoLayer2Value) highest = std::max(highest, neighbours[i]);
    return std::min(highest + 1, kTopLayer2);
}

void StackDrawingImage(Snapper* obj)
{
    View* view = GetObjView(obj);
    if (!view || !IsFullyAlive(obj)) return;
    const RectValue box = GetObjBoundBox(obj);
    HashTable* found = NewHash(16);
    GetGridObjsInRect(view, found, box);
    std::vector<int32_t> layers;
    // The mask is the number of buckets less one, so the loop includes it.
    for (int b = 0; b <= found->mask; b++)
        for (auto* e = static_cast<HashLink*>(found->buckets[b]); e; e = e->next) {
            auto* other = reinterpret_cast<Snapper*>(e->key);
            // The search can return the image itself. Counting it would raise its number by one at
            // each drop.
            if (other != obj && IsFullyAlive(other) && IsPictureKindObj(other))
                layers.push_back(GetObjLayer2(other));
        }
    DeleteHash(found);
    const int32_t layer2 = StackNumberAbove(layers.data(), static_cast<int32_t>(layers.size()));
    // Nothing is redrawn when the number is already right.
    if (layer2 == GetObjLayer2(obj)) return;
    RefreshObj(obj, [obj, layer2] { PutObjLayer2(obj, layer2); });
}

void ShowDrawingImageCouldNotLoad(const char* path, int32_t icon)
{
    char text[512];
    // A null path is shown as an empty one. The icon numbers are those of ShowPictureNotice.
    mSafeSPrintf(text, "%s \"%s\"", GetRs("StdCommon", "CouldNotLoadFile"),
                 MakeAbsolutePath(path ? path : ""));
    ZrDoNoticeCaption("StdCommon", nullptr, GetRs("StdCommon", "DrawingImageNoticeTitle"), text,
                      icon, 1, "Ok", "_nil", "_nil");
}

void ShowDrawingImageDialogFor(Snapper* obj)
{
    if (!IsFullyAlive(obj)) return;
    if (auto select = ObjSlot<void (*)(Snapper*, PointValue)>(obj, kStdSelect))
        select(obj, MakePoint(0, 0));
    OpenSetup();
}

// ---- Graphs ----

Graph* BuildDrawingImageGraph(const Snapper* obj, double w, double d, int32_t print)
{
    const double m = BitmapFrameMargin(w, d);
    Graph* graph = NewGraph();
    const StdBitmap* record = obj ? GetStdBitmap(obj) : nullptr;
    // True as soon as there is a record, even if its file cannot be shown. Such an image keeps its
    // own size and shows a cross from corner to corner instead of the icon.
    const bool picture = record != nullptr;
    if (record) {
        const char* path = record->fileName ? record->fileName : "";
        if (CanShowPictureFile(path)) {
            AddGPixmap(graph, 0, 0, w, d, path, &gd::None, 0, 0);
        } else {
            for (auto [x0, y0, x1, y1] :
                 {std::tuple {0.0, 0.0, w, d}, std::tuple {w, 0.0, 0.0, d}}) {
                Graph* line = AddGVector(graph, x0, y0, x1, y1, &gd::None);
                SetGraphLineColorIndex(line, 4);
                SetGraphLineWidth(line, 18);
            }
        }
    }
    if (print) {
        Rect(graph, 0, 0, w, d, 0);
        return graph;
    }
    // While the image is being moved, the outer rectangle is enough; the icon and the inner
    // outline are left out.
    if (obj && IsAnimating(obj)) {
        Rect(graph, -m, -m, w + 2 * m, d + 2 * m, 5);
    } else {
        if (!picture) AppendGraph(graph, BuildPictureIcon());
        SetGraphLineType(Rect(graph, -m, -m, w + 2 * m, d + 2 * m, 5), 2);
        Rect(graph, 0, 0, picture ? w : kIconWidth, picture ? d : kIconDepth, 5);
    }
    // The path starts at (-m, -m) and its points are relative to that. With w 4, d 3 and m 0.1 it
    // runs round the outer edge to (4.2, 3.2) and back to the start, then steps in to (0.1, 0.1)
    // and follows the picture's edge to (4.1, 3.1) and back.
    Graph* path = AddGPath(graph, -m, -m, 0, &gd::GPath);
    SetGraphLineColorIndex(path, 0);
    for (PointValue p :
         {PointValue {2 * m + w, 0}, PointValue {2 * m + w, 2 * m + d}, PointValue {0, 2 * m + d},
          PointValue {0, 0}, PointValue {m, m}, PointValue {w + m, m}, PointValue {w + m, d + m},
          PointValue {m, d + m}, PointValue {m, m}})
        GPathLineTo(path, p);
    EndGPath(path, 0);
    return graph;
}

// Four strips of width m round the picture, overlapping at the corners and leaving the middle
// free. Without a picture they go round the icon, while m still comes from the size passed in.
Graph* BuildDrawingImageFrame(const Snapper* obj, double w, double d)
{
    const double m = BitmapFrameMargin(w, d);
    if (!obj || !GetStdBitmap(obj)) {
        w = kIconWidth;
        d = kIconDepth;
    }
    Graph* graph = NewGraph();
    AddGRect(graph, -m, -m, m, d + 2 * m, &gd::None);
    AddGRect(graph, w, -m, m, d + 2 * m, &gd::None);
    AddGRect(graph, -m, -m, w + 2 * m, m, &gd::None);
    AddGRect(graph, -m, d, w + 2 * m, m, &gd::None);
    return graph;
}

// The parts are added from back to front, the background first. The outer corner (0.5, 0.4) is
// repeated in kIconWidth and kIconDepth, which have to change with it.
Graph* BuildPictureIcon()
{
    Graph* icon = NewGraph();
    FilledPath(icon, {{0, 0}, {0.5, 0}, {0.5, 0.4}, {0, 0.4}}, 7);
    FilledPath(icon,
               {{0.28, 0.27},
                {0.33, 0.23},
                {0.35, 0.23},
                {0.38, 0.27},
                {0.5, 0.38},
                {0.5, 0.4},
                {0.28, 0.4}},
               2);
    FilledPath(icon, {{0, 0.4}, {0.18, 0.2}, {0.37, 0.4}}, 14);
    Graph* line = AddGVector(icon, 0.16, 0.33, 0.25, 0.4, &gd::None);
    SetGraphLineWidth(line, 18);
    SetGraphLineType(line, 6);
    Graph* sun = AddGCircle(icon, 0.4, 0.11, 0.04, &gd::None);
    SetGraphFillColorIndex(sun, 2);
    SetGraphLineType(sun, 6);
    return icon;
}

// ---- The class ----

void InitDrawingImageClass()
{
    // The Bitmap class must be set up before this one. Without it no class is made, and the
    // functions that make images return null.
    auto* bitmap = static_cast<SnapperClass*>(GetClass("StdCommon", "Bitmap"));
    if (!bitmap) return;
    SnapperClass* klass =
        NewSnapperClass("StdCommon", "DrawingImage", bitmap,
                        BuildDrawingImageGraph(nullptr, kClassWidth, kClassDepth, 0),
                        BuildDrawingImageFrame(nullptr, kClassWidth, kClassDepth));
    SetClassOwnGraphs(klass);
    PutClassSecondLayer(klass, 0, 0, MakePoint(0.1, 0.1));
    PutClassMultiLayer2(klass, 1);
    PutRealProp(klass, &zcs::width, kClassWidth);
    PutRealProp(klass, &zcs::depth, kClassDepth);
    // Gives the class a default for the property, which SetDrawingImageSource asks for with
    // HasProp.
    PutProp(klass, &StdCommonProp::Scanned, 0);
    // The class starts a new snap list with null, where Reshape passes the object's existing one.
    PutClassSnaps(klass, MakeBitmapSnaps(nullptr, kClassWidth, kClassDepth), 0.9,
                  MakeDrawAttaches(0, kClassWidth, kClassDepth));
    // These five slots replace the inherited ones; the others, such as the selection, stay as the
    // base classes define them.
    SetStdSlot(klass, kStdReshape, &Reshape);
    SetStdSlot(klass, kStdDrop, &Drop);
    SetStdSlot(klass, kStdClick2, &Click2);
    SetStdSlot(klass, kStdToolboxShape, &ToolboxShape);
    SetStdSlot(klass, kStdLoaded, &Loaded);
}
