// Pictures and mirrors: the four object classes and their shared base.
#include "std/common/picture/picture.h"

#include <cmath>
#include <cstring>

#include "kernel/arch/win32/sysdep/os/sysquery.h"
#include "kernel/arch/win32/sysdep/widget/menu.h"
#include "kernel/basic/error.h"
#include "kernel/basic/home.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/basic/timer.h"
#include "kernel/basic/units.h"
#include "kernel/class/cursor/objcursor.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/common/pref.h"
#include "kernel/common/prop.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/grid.h"
#include "kernel/core/layer.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/select.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/surface/surface.h"
#include "kernel/custom/surface/surfacelook.h"
#include "kernel/custom/surface/surfaces.h"
#include "kernel/item/item.h"
#include "kernel/rswidget/popup.h"
#include "std/common/arrow.h"
#include "std/common/classkit.h"
#include "std/common/parts.h"
#include "std/common/popup/picture.h"
#include "std/common/stdsyms.h"

// Builds wall pictures and mirrors in two families: new classes under a shared base, whose plan
// starts at the left edge, and old ones straight under the cursor class, whose plan is centred and
// includes the frame. A class's defaults give it its properties, snaps and surfaces. After that,
// an object's plan is worked out afresh from its properties at each reshape, and graphs and snaps
// are both made from that one outline. The family is asked of the object at run time, so both
// families share most slot functions. The base class must be initialised before the two new
// classes.
ZR_SOURCE_NAME("std/common/picture/picture");

namespace {

constexpr double kPi = 3.141592653589793;
// Frame widths below this count as no frame in the texts, so a width that rounding left near zero
// is not announced as a frame.
constexpr double kNoFrame = 1e-10;
constexpr double kSnapDistance = 1.5;
constexpr int kFillColourIndex = 14;

// The flags steer MakeClass: newClass picks the outline and the snaps as well as the limits, and
// picture adds the image surface beside the frame's. Lengths are in metres, as the mirror's text
// shows by multiplying them by 1000.
struct ClassDefaults {
    const char* name;
    double width, depth, height, z, frame;
    bool newClass, secondLayer, picture;  // new classes have width limits
};
// clang-format off
constexpr ClassDefaults kNewMirror  = {"NewMirror",  0.6,  0.05, 1, 1,   0.05, true,  false, false};
constexpr ClassDefaults kNewPicture = {"NewPicture", 0.99, 0.05, 1, 1.2, 0.05, true,  true,  true};
constexpr ClassDefaults kPicture    = {"Picture",    0.99, 0.05, 1, 1.2, 0.05, false, true,  true};
constexpr ClassDefaults kMirror     = {"Mirror",     0.6,  0.05, 1, 1,   0.05, false, false, false};
// clang-format on

SnapperClass* StdClass(const char* name)
{
    return static_cast<SnapperClass*>(GetClass("StdCommon", name));
}

// False for a null object, an object without a class, and a class name that is not registered, so
// callers need no checks of their own.
bool IsOf(const Snapper* obj, const char* className)
{
    SnapperClass* klass = obj && obj->klass ? StdClass(className) : nullptr;
    return klass && IsInstanceOf(klass, obj);
}

double Real(const Snapper* obj, EnumSym symbol) { return GetRealPropOrZero(obj, symbol); }

// The slot of the kernel class above the whole family, not of the object's direct parent. A new
// picture's direct parent is the shared base, which holds these same slot functions, so asking
// there would make a function call itself without end. Fn must match the slot's real signature,
// and the result may be null.
template <class Fn> Fn ParentOf(const Snapper* obj, int32_t slot)
{
    const char* parent = IsNewPictureClassObj(obj) ? "RectCenterClass" : "ObjCursorClass";
    return ClassSlot<Fn>("ZR", parent, slot);
}

// ---- Snaps ----

// Rebuilt in place when given the present list.
Snap* PictureSnaps(bool newClass, Snap* previous, const PictureOutline& o)
{
    // In a reshape the snaps are gone through again in the order left, right, wall, so both calls
    // for a class must make the same snaps in the same order.
    if (previous) BeginSnapReshape(previous);
    const double w = o.width, d = o.depth;
    Snap* left = nullptr;
    Snap* right = nullptr;
    Snap* wall = nullptr;
    // New classes have x0 = 0, so the ends lie at 0 and w and the wall snap at w / 2. Old ones are
    // centred, so the ends lie at x0 and x0 + w and the wall snap at 0. In both, the wall side is
    // y = 0 and the depth runs towards positive y.
    if (newClass) {
        auto* stretch = static_cast<SnapClass*>(GetClass("ZR", "WidthDepthStretchClass"));
        left = NewSnapXY("StdCommon", stretch, nullptr, 0, d / 2, kPi, nullptr, &zn::left);
        PutSnapZGroup(left, &zg::left);
        right = NewSnapXY("StdCommon", stretch, left, w, d / 2, 0, nullptr, &zn::right);
        PutSnapZGroup(right, &zg::right);
        wall = NewSnapXY("StdCommon", stretch, right, w / 2, 0, 3 * kPi / 2, &zt::WallUpLine,
                         &zn::none);
        // The wall snap takes both wall line types, so the object can hang on either of them.
        AddSnapType1(wall, &zt::WallDownLine);
        PutSnapActive(wall, 0);
    } else {
        SnapClass* basic = GetBasicSnapClass();
        left = NewSnapXY("StdCommon", basic, nullptr, o.x0, d / 2, kPi, nullptr, &zn::none);
        right = NewSnapXY("StdCommon", basic, left, o.x0 + w, d / 2, 0, nullptr, &zn::none);
        wall = NewSnapXY("StdCommon", basic, right, 0, 0, 3 * kPi / 2, &zt::WallUpLine, &zn::none);
        AddSnapType1(wall, &zt::WallDownLine);
    }
    for (Snap* s : {left, right, wall}) PutSnapShowSymbol(s, 1);
    return previous ? previous : left;
}

// ---- Slots ----

intptr_t Reshape(Snapper* obj)
{
    // One outline feeds both graphs and the snaps, which keeps them in step when the width, depth
    // or frame changes. The selection is read here too, so the arrows come and go only through a
    // reshape.
    const PictureOutline o = GetPictureOutline(obj);
    PutObjGraphs(obj, MakePictureGraph(o, obj == GetSelectObj()), MakePictureGraph2(o));
    PictureSnaps(IsNewPictureClassObj(obj), obj->snap, o);
    InvalidateBoundBox(obj);
    return 0;
}

void Selected(Snapper* obj, Snapper* other)
{
    if (auto parent = ParentOf<void (*)(Snapper*, Snapper*)>(obj, kStdSelectObjSelected))
        parent(obj, other);
    // The arrows on the front are part of the graph, so a change of selection needs a new graph.
    // The parent runs first, and the reshape then asks who is selected.
    ReshapeObj(obj);
}

void Deselected(Snapper* obj, Snapper* other)
{
    if (auto parent = ParentOf<void (*)(Snapper*, Snapper*)>(obj, kStdSelectObjDeselected))
        parent(obj, other);
    ReshapeObj(obj);
}

// Free of every snap the object stays where the pointer puts it, until superdraw lines exist to
// hang it on.
void DontSnap(Snapper* obj, PointValue p)
{
    if (auto parent = ParentOf<void (*)(Snapper*, PointValue)>(obj, kStdDontSnap)) parent(obj, p);
}

Graph* ToolboxShape(Snapper* obj)
{
    // A copy is scaled, so the object's own graph keeps its size. Screens up to 800 wide get the
    // shape at 1.5 times; an object without a graph gives null.
    Graph* shape = GetObjGraph(obj) ? CopyGraph(GetObjGraph(obj)) : nullptr;
    if (shape && ZrScreenWidth() <= 800) PutGraphScale(shape, 1.5);
    return shape;
}

void StateChanged(Snapper* obj)
{
    if (auto parent = ParentOf<void (*)(Snapper*)>(obj, kStdUpdateStateChange)) parent(obj);
    // The new state may hold another width, depth or frame, so the graphs and snaps are remade
    // inside the refresh.
    RefreshObj(obj, [obj] { ReshapeObj(obj); });
}

const char* Title(const Snapper* obj, char* buffer, int size)
{
    // The text's key is the class name with "Info" after it, such as "NewMirrorInfo"; a new class
    // therefore needs such an entry in StdCommon.
    char key[100];
    mSafeSPrintf(key, "%sInfo", ObjClass(obj)->name);
    mSafeStrCpyN(buffer, size, GetRs("StdCommon", key));
    return buffer;
}

int32_t MirrorMessage(Snapper* obj)
{
    char title[100], text[100];
    Title(obj, title, sizeof title);
    FormatMirrorInfo(text, sizeof text, title, Real(obj, &zcs::width), Real(obj, &zcs::height),
                     Real(obj, &StdCommonProp::FrameW));
    PutStatusText(text);
    return 0;
}

int32_t PictureMessage(Snapper* obj)
{
    char title[100], width[30], height[30], frame[30], surface[256], text[300];
    Title(obj, title, sizeof title);
    FormatDist(width, sizeof width, Real(obj, &zcs::width));
    FormatDist(height, sizeof height, Real(obj, &zcs::height));
    const double frameWidth = Real(obj, &StdCommonProp::FrameW);
    FormatDist(frame, sizeof frame, frameWidth);
    // The surface text goes on a line of its own, and a plain colour takes four lines there. It is
    // empty when the picture has no describable surface.
    FormatPictureSurfaceText(surface, sizeof surface, obj);
    mSafeSPrintf(text, "%s %s x %s, %s %s\n%s", title, width, height,
                 GetRs("StdCommon", frameWidth < kNoFrame ? "WithoutFrame" : "WithFrame"), frame,
                 surface);
    PutStatusText(text);
    return 0;
}

// The note is the two sizes joined by an x. The first is the width, except for the old mirror,
// which passes its frame width: with its defaults the note is made from 0.05 and 0.05, not from
// 0.6 and 0.05.
void AddPart(ItemList* list, const char* component, double first, double depth)
{
    char a[30], b[30], note[300];
    FormatDistUnit(a, sizeof a, first, 0);
    FormatDistUnit(b, sizeof b, depth, 1);
    mSafeSPrintf(note, "%sx%s", a, b);
    AddStdComponentItem(list, component, note);
}

void PictureParts(Snapper* obj, ItemList* list)
{
    AddPart(list, "Picture", Real(obj, &zcs::width), Real(obj, &zcs::depth));
}
void NewMirrorParts(Snapper* obj, ItemList* list)
{
    AddPart(list, "Mirror", Real(obj, &zcs::width), Real(obj, &zcs::depth));
}
// The old mirror's note has always begun with its frame width.
void MirrorParts(Snapper* obj, ItemList* list)
{
    AddPart(list, "Mirror", Real(obj, &StdCommonProp::FrameW), Real(obj, &zcs::depth));
}

void PictureClick2(Snapper*, PointValue)
{
    ShowPictureDialog();
    RunPopupCallback("StdCommon", "Picture");
}

void MirrorClick2(Snapper*, PointValue)
{
    ShowMirrorDialog();
    RunPopupCallback("StdCommon", "Mirror");
}

// A menu item's callback gets no object, so the setup item works on the selected one and goes
// through its double-click slot. Pictures and mirrors thus each open their own dialog from the
// same menu code.
void RunSelectedClick2()
{
    Snapper* obj = GetSelectObj();
    if (auto click2 = ObjSlot<void (*)(Snapper*, PointValue)>(obj, kStdClick2)) click2(obj, obj->p);
}

intptr_t ContextMenu(Snapper*, pseq* items, PointValue)
{
    AppendPSeq(items, ZrNewMenuItem(nullptr, "_separator", "_separator", "", "", 1, 0, 0, nullptr,
                                    nullptr));
    AppendPSeq(items, ZrNewMenuItem(nullptr, "SetupMenuItem", GetRs("StdCommon", "SetupMenuItem"),
                                    "", "", 1, 0, 0, &RunSelectedClick2, nullptr));
    return 0;
}

// The type makes the image the look in use; the state name beside it is held but not shown while
// the type stays texture.
SurfaceRecord* NewPictureSurface(const char* image)
{
    return NewSurface("Picture", "SrfPicture", kSurfaceTexture, 0, nullptr,
                      NewSurfaceMaterialName("PastelYellow"), NewSurfaceMaterialName(image),
                      NewTextureSpace("local auto axis", 0));
}

// A picture of an older drawing named its image apart; it becomes the picture surface's image.
int32_t VerifyLoad(Snapper* obj)
{
    const char* image = reinterpret_cast<const char*>(GetPropOrNil(obj, &zp::TargaImageFileName));
    if (SurfaceTable* held = image ? GetHolderSurfaces(obj) : nullptr) {
        // The change is made on a copy, so the table found on the object or its holder is not
        // altered under others that use it.
        SurfaceTable* copy = CopySurfaceTable(held);
        if (SurfaceRecord* picture = GetSurface(copy, "Picture"))
            SetSurfaceTexture(picture, NewSurfaceMaterialName(image));
        else
            PutStdSurface(copy, NewPictureSurface(image));
        PutStructProp(obj, &zcs::Surfaces, reinterpret_cast<intptr_t>(copy));
        DeleteSurfaceTable(copy);
        // Removed last, since image points at this property's text. With the name gone, a later
        // load skips the conversion and keeps a surface chosen since.
        RemoveProp(obj, &zp::TargaImageFileName);
    }
    auto parent = ParentOf<int32_t (*)(Snapper*)>(obj, kStdVerifyLoad);
    return parent ? parent(obj) : 1;
}

void DeclareSurfaces(SnapperClass* klass, const ClassDefaults& c)
{
    SurfaceTable* table = MakeClassSurfaces(klass);
    PutStdSurface(table,
                  NewSurface("FrameColor", "SrfFrame", kSurfaceState, c.picture ? 1 : 0, nullptr,
                             NewSurfaceMaterialName(c.picture ? "BrownBeech" : "Beech"), nullptr,
                             NewTextureSpace("local auto axis", 0)));
    if (c.picture) {
        // The default image is looked up while the class is being initialised, so a preference
        // must be set before that to reach the class's surface.
        char image[260];
        GetDefaultPictureImage(c.newClass, image, sizeof image);
        PutStdSurface(table, NewPictureSurface(image));
    }
    // Comes after the default surfaces have been put in the table.
    LoadClassSurfaces(klass);
}

SnapperClass* MakeClass(const ClassDefaults& c, SnapperClass* parent)
{
    // The class's own plan is made with a frame of 0; an object's plan takes in its FrameW when it
    // is reshaped.
    const PictureOutline o = PictureOutlineFor(c.newClass, c.width, c.depth, 0);
    SnapperClass* klass = NewSnapperClass("StdCommon", c.name, parent, MakePictureGraph(o, false),
                                          MakePictureGraph2(o));
    SetClassOwnGraphs(klass);
    if (c.secondLayer) PutClassSecondLayer(klass, 1, 0, MakePoint(0.1, 0.1));
    for (auto [symbol, value] : {std::pair<EnumSym, double> {&zcs::width, c.width},
                                 {&zcs::depth, c.depth},
                                 {&zcs::height, c.height},
                                 {&zp::z, c.z},
                                 {&StdCommonProp::FrameW, c.frame}})
        PutRealProp(klass, symbol, value);
    // Only new classes stretch in width, from 0.3 to 2 in steps of 0.01; the default widths 0.6
    // and 0.99 lie within that.
    if (c.newClass) {
        PutRealProp(klass, &zcs::minWidth, 0.3);
        PutRealProp(klass, &zcs::maxWidth, 2);
        PutRealProp(klass, &zcs::stepWidth, 0.01);
    }
    PutClassSnaps(klass, PictureSnaps(c.newClass, nullptr, o), kSnapDistance, nullptr);
    DeclareSurfaces(klass, c);
    return klass;
}

// Serves the shared base as well as the two old classes. New classes inherit these slots, while
// the old ones, having no common base here, are each given them directly. The functions find the
// right parent through ParentOf.
void SetOldClassSlots(SnapperClass* klass)
{
    SetStdSlot(klass, kStdSelectObjSelected, &Selected);
    SetStdSlot(klass, kStdSelectObjDeselected, &Deselected);
    SetStdSlot(klass, kStdDontSnap, &DontSnap);
    SetStdSlot(klass, kStdToolboxShape, &ToolboxShape);
    SetStdSlot(klass, kStdUpdateStateChange, &StateChanged);
}

}  // namespace

PictureOutline PictureOutlineFor(bool newClass, double width, double depth, double frame)
{
    if (newClass) return {0, width, depth};
    // The frame adds to both sides: width 0.99 with frame 0.05 gives w = 1.09 and x0 = -0.545, so
    // the plan runs from -0.545 to 0.545. A new class ignores the frame and runs from 0 to 0.99.
    const double w = width + 2 * frame;
    return {-w / 2, w, depth};
}

PictureOutline GetPictureOutline(const Snapper* obj)
{
    const bool newClass = IsNewPictureClassObj(obj);
    return PictureOutlineFor(newClass, Real(obj, &zcs::width), Real(obj, &zcs::depth),
                             newClass ? 0 : Real(obj, &StdCommonProp::FrameW));
}

Graph* MakePictureGraph(const PictureOutline& o, bool selected)
{
    Graph* graph = NewGraph();
    SetGraphFillColorIndex(AddGRect(graph, o.x0, 0, o.width, o.depth, &gd::None), kFillColourIndex);
    if (selected)
        for (double at : {0.25, 0.5, 0.75}) {
            // The arrows stand on the front edge, away from the wall, at the quarters of the
            // width. Their size follows the depth: 0.05 gives 0.25.
            Graph* arrow = AddSubGraph(graph, o.x0 + at * o.width, o.depth, kPi / 2, &gd::None);
            AppendGraph(arrow, MakeArrowGraph(5 * o.depth));
        }
    return graph;
}

Graph* MakePictureGraph2(const PictureOutline& o)
{
    Graph* graph = NewGraph();
    // Twice the depth and centred on the body, so a thin object is easier to hit: depth 0.05 gives
    // a band from -0.025 to 0.075.
    AddGRect(graph, o.x0, -o.depth / 2, o.width, 2 * o.depth, &gd::None);
    return graph;
}

void FormatMirrorInfo(char* out, int size, const char* title, double width, double height,
                      double frame)
{
    char frameText[100];
    // Whole millimetres: 0.6 by 1 with frame 0.05 reads 600 x 1000 mm and a frame of 50 mm. A
    // negative frame also counts as none.
    if (frame < kNoFrame)
        mSafeStrCpy(frameText, GetRs("StdCommon", "WithoutFrame"));
    else
        mSafeSPrintf(frameText, "%s %d mm", GetRs("StdCommon", "WithFrame"),
                     RoundToInt(frame * 1000));
    mSafeSPrintfN(out, size, "%s %d x %d mm, %s", title, RoundToInt(width * 1000),
                  RoundToInt(height * 1000), frameText);
}

void FormatPictureSurfaceText(char* out, int size, const Snapper* obj)
{
    *out = '\0';
    const SurfaceRecord* s = GetSurface(GetHolderSurfaces(obj), "Picture");
    if (!s) return;
    // A state or texture without a name falls through to the colour, and without a colour the text
    // stays empty.
    if (s->type == kSurfaceState && s->state && s->state->name)
        mSafeSPrintfN(out, size, "%s: %s", GetRs("StdCommon", "Color"),
                      GetSurfaceStateExplanation(obj, s->state->name));
    else if (s->type == kSurfaceTexture && s->texture && s->texture->name)
        mSafeSPrintfN(out, size, "%s: %s", GetRs("StdCommon", "ImageLabel"), s->texture->name);
    else if (s->color)
        mSafeSPrintfN(out, size, "%s:\nR = %d\nG = %d\nB = %d", GetRs("StdCommon", "Color"),
                      GetRgbRed(s->color->colour), GetRgbGreen(s->color->colour),
                      GetRgbBlue(s->color->colour));
}

bool IsPictureObj(const Snapper* obj) { return IsOf(obj, "Picture") || IsOf(obj, "NewPicture"); }
bool IsMirrorObj(const Snapper* obj) { return IsOf(obj, "Mirror") || IsOf(obj, "NewMirror"); }
// True for new mirrors as well as new pictures, since both derive from this base; it tells the
// family, not the kind of object.
bool IsNewPictureClassObj(const Snapper* obj) { return IsOf(obj, "StdCommonPictureBase"); }

void GetDefaultPictureImage(bool newClass, char* out, int size)
{
    if (HasPref("StdCommon", "DefaultImageFile"))
        mSafeStrCpyN(out, size, GetPrefSTR("StdCommon", "DefaultImageFile"));
    else if (newClass)
        mSafeSPrintfN(out, size, "%s/res/logos/velklogo.tga", GetHomeDir());
    else
        mSafeSPrintfN(out, size, "%s/std/res/common/textures/iceland.jpg", GetHomeDir());
}

void InitStdCommonPictureBaseClass()
{
    SnapperClass* klass = NewSnapperClass(
        "StdCommon", "StdCommonPictureBase",
        static_cast<SnapperClass*>(GetClass("ZR", "RectCenterClass")), nullptr, nullptr);
    // The parent given above must stay the one ParentOf names for new objects, or the shared slots
    // would call past it.
    SetOldClassSlots(klass);
    RecordSizeStretches(klass);
}

void InitNewMirrorClass()
{
    SnapperClass* klass = MakeClass(kNewMirror, StdClass("StdCommonPictureBase"));
    SetStdSlot(klass, kStdClick2, &MirrorClick2);
    SetStdSlot(klass, kStdGetParts, &NewMirrorParts);
    SetStdSlot(klass, kStdShowMessage, &MirrorMessage);
    SetStdSlot(klass, kStdReshape, &Reshape);
    SetStdSlot(klass, kStdGetContextMenu, &ContextMenu);
}

void InitNewPictureClass()
{
    SnapperClass* klass = MakeClass(kNewPicture, StdClass("StdCommonPictureBase"));
    SetStdSlot(klass, kStdClick2, &PictureClick2);
    SetStdSlot(klass, kStdGetParts, &PictureParts);
    SetStdSlot(klass, kStdShowMessage, &PictureMessage);
    // Only the picture classes convert on load, since mirrors are declared without a "Picture"
    // surface.
    SetStdSlot(klass, kStdVerifyLoad, &VerifyLoad);
    SetStdSlot(klass, kStdReshape, &Reshape);
    SetStdSlot(klass, kStdGetContextMenu, &ContextMenu);
}

void InitPictureClass()
{
    SnapperClass* klass = MakeClass(kPicture, GetObjCursorClass());
    SetOldClassSlots(klass);
    SetStdSlot(klass, kStdClick2, &PictureClick2);
    SetStdSlot(klass, kStdGetParts, &PictureParts);
    SetStdSlot(klass, kStdShowMessage, &PictureMessage);
    SetStdSlot(klass, kStdVerifyLoad, &VerifyLoad);
    SetStdSlot(klass, kStdReshape, &Reshape);
    SetStdSlot(klass, kStdGetContextMenu, &ContextMenu);
}

void InitMirrorClass()
{
    SnapperClass* klass = MakeClass(kMirror, GetObjCursorClass());
    SetOldClassSlots(klass);
    SetStdSlot(klass, kStdClick2, &MirrorClick2);
    // The old mirror differs from the new one here, with its own note for the parts list.
    SetStdSlot(klass, kStdGetParts, &MirrorParts);
    SetStdSlot(klass, kStdShowMessage, &MirrorMessage);
    SetStdSlot(klass, kStdReshape, &Reshape);
    SetStdSlot(klass, kStdGetContextMenu, &ContextMenu);
}
