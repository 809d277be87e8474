// The round products of the free-standing series: the cylinders in two families of three heights
// (aluminium, and framed in a colour, chrome by default) and the Kelmar stands. Each is a circle
// in the plan that labels itself when dropped; its front drawing serves the toolbox and its
// elevation view.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "dravik/main/article.h"
#include "dravik/main/colour.h"
#include "dravik/main/seriesclass.h"
#include "dravik/main/symbols.h"
#include "dravik/pavonex/classes.h"
#include "dravik/pavonex/init.h"
#include "dravik/q5/acc/gablebasket.h"
#include "dravik/q5/accshared.h"
#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/arch/win32/sysdep/widget/menu.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/common/prop.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/autoinsert/autoinsert.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/custom/customsym.h"
#include "std/common/classkit.h"

// Defines the cylinder and Kelmar classes, with plan drawings, front drawings, article keys and
// status texts. The first class of each family installs the slots and the others inherit them;
// inherited functions tell cylinder sizes apart by the height property, so the base class has to
// be initialised first. A drop runs PvnDropProduct, which adds a label when the centre is free,
// and the label in turn creates the elevation. An update rebuilds the plan, which reads the number
// back from the label through PvnProductRefText. Plan functions also run with a null object, for
// the class drawings.
ZR_SOURCE_NAME("dravik/pavonex/round");

namespace {

constexpr const char kPkg[] = "DravikPavonex";
constexpr double kPi = 3.141592653589793;
// Kelmar: radius and drawn height.
constexpr double kR = 0.1835, kH = 0.6085;

template <class Fn> Fn Cursor(int32_t slot) { return ClassSlot<Fn>("ZR", "ObjCursorClass", slot); }

SnapperClass* Class(const char* name) { return static_cast<SnapperClass*>(GetClass(kPkg, name)); }

double Height(const Snapper* obj) { return obj ? GetRealPropOrZero(obj, &zcs::height) : 0; }

// Null when there is no object or no colour is set. The callers that need a name then take Chrome.
const DravikColor* Frame(const Snapper* obj)
{
    return obj ? reinterpret_cast<const DravikColor*>(GetPropOrNil(obj, &DravikProp::FrameColor))
               : nullptr;
}

// The label's number as the plan shows it: invisible, the elevations and lists read it.
void AddRefText(Graph* graph, Snapper* obj)
{
    // An empty text leaves the graph as it is, which covers class drawings and products without a
    // label.
    const char* text = obj ? PvnProductRefText(obj) : "";
    if (!*text) return;
    const RectValue box = PvnTextRect(text, 0.15);
    // The start point is shifted by half the text box to centre it on the origin: a box 0.3 wide
    // and 0.15 high starts at (-0.15, 0.075).
    SetGraphVisible(
        AddGRText(graph, 0, 0.15, text, -box.width / 2.0, box.height / 2.0, 1, 0, 0, &gd::None), 0);
}

// A negative type leaves the line type as AddGVector made it; the width is set in both cases.
Graph* Line(Graph* graph, double x0, double y0, double x1, double y1, int type)
{
    Graph* line = AddGVector(graph, x0, y0, x1, y1, &gd::None);
    if (type >= 0) SetGraphLineType(line, type);
    SetGraphLineWidth(line, 18);
    return line;
}

Graph* Circle(Graph* graph, double x, double y, double r, int index)
{
    Graph* c = AddGCircle(graph, x, y, r, &gd::None);
    SetGraphFillColorIndex(c, index);
    return c;
}

// ---- Plan drawings ----

Graph* CylinderGraph(Snapper* obj, bool text)
{
    Graph* g = NewGraph();
    Circle(g, 0, 0, 0.195, 13);
    // The two marks run from 0.7 to 0.85 of the radius 0.195. Their y of 0.112 is half the 0.224
    // width of the drawer column in MakeCylinderFrontGraph, so plan and front agree.
    Line(g, 0.16575, -0.112, 0.1365, -0.112, 3);
    Line(g, 0.16575, 0.112, 0.1365, 0.112, 3);
    Circle(g, 0.195, 0, 0.01, 14);
    if (text) AddRefText(g, obj);
    return g;
}

// Here the flag chooses the fill as well as the text: the first drawing takes the frame colour,
// the second a fixed one. The marks at y 0.125 match the 0.25 wide panel of the front drawing.
Graph* Cylinder2Graph(Snapper* obj, bool text)
{
    Graph* g = NewGraph();
    Graph* c = AddGCircle(g, 0, 0, 0.2, &gd::None);
    SetGraphFillColor(c, text ? DravikGetColorRgb(Frame(obj)) : MakeRgbKind(0));
    Line(g, 0.17, -0.125, 0.14, -0.125, 3);
    Line(g, 0.17, 0.125, 0.14, 0.125, 3);
    if (text) AddRefText(g, obj);
    return g;
}

Graph* KelmarGraph(Snapper* obj, bool text)
{
    Graph* g = NewGraph();
    Circle(g, 0, 0, kR, 0);
    Line(g, -0.75 * kR, -0.125, 0.75 * kR, -0.125, -1);
    Line(g, -0.75 * kR, 0.125, 0.75 * kR, 0.125, -1);
    if (text) AddRefText(g, obj);
    return g;
}

// Puts the snap on the rim, at angle 0 and distance r from the centre, so r has to be the radius
// the plan circle is drawn with.
Snap* NoneSnap(Snap* list, double r)
{
    if (list) BeginSnapReshape(list);
    auto* basic = static_cast<SnapClass*>(GetClass(kPkg, "BasicSnapClass"));
    Snap* none = NewSnapXY(kPkg, basic, nullptr, r, 0, 0, &zt::NilSnap, &zn::none);
    PutSnapShowSymbol(none, 1);
    return list ? list : none;
}

Attach* CenterAttaches(Attach* list)
{
    if (list) BeginAttachReshape(list);
    // This attach takes the reference label: the label's centre snap carries the same PvnRef
    // symbol, and PvnProductRefText finds the label under this name.
    Attach* center = AttachPointXY(nullptr, &zn::center, 0, 0, &PvnSym::PvnRef);
    AttachAngleXY(center, 0, 0, 3 * kPi / 2, nullptr);
    // Passing center chains the second attach behind it, so the returned head stands for both.
    Attach* draw = AttachPointXY(center, &zn::DrawCenter, 0, 0, &zt::Draw);
    PutAttachZGroup(draw, &zg::DrawCenter);
    PutAttachCarry(draw);
    if (list) EndAttachReshape();
    return list ? list : center;
}

// ---- Slots ----

void Rebuild(Snapper* obj, Graph* (*graph)(Snapper*, bool), double r)
{
    // The first drawing carries the label's text, the second leaves it out. The snap and attach
    // lists are rebuilt in place, so the returned heads need not be stored.
    PutObjGraphs(obj, graph(obj, true), graph(obj, false));
    NoneSnap(obj->snap, r);
    CenterAttaches(obj->attach);
    InvalidateBoundBox(obj);
}

void CylinderReshape(Snapper* obj) { Rebuild(obj, &CylinderGraph, 0.195); }
void Cylinder2Reshape(Snapper* obj) { Rebuild(obj, &Cylinder2Graph, 0.2); }
void KelmarReshape(Snapper* obj) { Rebuild(obj, &KelmarGraph, kR); }

Graph* Scaled(Graph* graph)
{
    PutGraphScale(graph, 2);
    return graph;
}

Graph* CylinderShape(Snapper* obj) { return Scaled(MakeCylinderFrontGraph(Height(obj))); }

// The toolbox picture is shown in chrome. The colour is set just for the drawing and removed once
// the graph has taken its fill, so the toolbox object does not keep it.
Graph* Cylinder2Shape(Snapper* obj)
{
    DravikSetChromeFrame(obj);
    Graph* graph = MakeCylinder2FrontGraph(Height(obj), DravikGetColorRgb(Frame(obj)));
    RemovePropIfAny(obj, &DravikProp::FrameColor);
    return Scaled(graph);
}

Graph* KelmarShape(Snapper* obj)
{
    // Compares the class itself, because a KelmarII is also a Kelmar by derivation. A null object
    // is drawn as the plain Kelmar.
    const bool two = obj && obj->klass == Class("KelmarII");
    return Scaled(MakeKelmarFrontGraph(two ? 1 : 0));
}

int32_t AlwaysActive(Snapper*, void*) { return 1; }

void Cylinder2Enter(Snapper* obj, PointValue p)
{
    // Chrome is set before the parent's enter, so the object already has its colour when that
    // runs.
    DravikSetChromeFrame(obj);
    if (auto parent = Cursor<void (*)(Snapper*, PointValue)>(kStdEnter)) parent(obj, p);
}

void Drop(Snapper* obj, PointValue p) { PvnDropProduct(obj, p.x, p.y); }

// The parent's update, then the rebuild in place (cylinders and Kelmar stands alike).
intptr_t CylinderUpdate(Snapper* obj)
{
    if (auto parent = Cursor<intptr_t (*)(Snapper*)>(kStdUpdateStateChange)) parent(obj);
    RefreshObj(obj, [obj] { ReshapeObj(obj); });
    return 0;
}

// Negative means upwards. The 0.07 equals the two 0.01 plates and the 0.05 high circles of the
// front drawing: a body of 0.395 answers -0.465.
double CylinderStandOn(Snapper* obj, PointValue) { return -(Height(obj) + 0.06 + 0.01); }
// Does not depend on the object: 0.68 - 0.6085 is 0.0715, and with the other 0.011 the answer is
// -0.0825.
double KelmarStandOn(Snapper*, PointValue) { return -(0.68 - kH) - 0.005 - 0.006; }

void Parts(Snapper* obj, const char* key, ItemList* list)
{
    DravikLookupItemArticle(obj, key, 1.0, list);
}

void CylinderParts(Snapper* obj, ItemList* list)
{
    char key[200];
    // The key is made from the nominal height, not the drawn one: a body of 0.52 looks up "Pvn
    // CylinderH65ALU".
    mSafeSPrintf(key, "Pvn CylinderH%dALU", PvnNominalHeightCm(0, Height(obj)));
    Parts(obj, key, list);
}

void Cylinder2Parts(Snapper* obj, ItemList* list)
{
    char key[200];
    const char* colour = DravikGetColorName(Frame(obj));
    // Family 1 has its own heights: a body of 0.585 without a colour name gives "Pvn
    // Cylinder2H65Chrome".
    mSafeSPrintf(key, "Pvn Cylinder2H%d%s", PvnNominalHeightCm(1, Height(obj)),
                 colour ? colour : "Chrome");
    Parts(obj, key, list);
}

void KelmarParts(Snapper* obj, ItemList* list) { Parts(obj, "Pvn Kelmar", list); }
void KelmarIIParts(Snapper* obj, ItemList* list) { Parts(obj, "Pvn KelmarII", list); }

const char* Rs(const char* key) { return GetRs(kPkg, key); }

void CylinderInfo(Snapper* obj)
{
    char text[100];
    mSafeSPrintf(text, "%s %s\n%s %d", Rs("Cylinder"), Rs("CylinderText"), Rs("Height"),
                 PvnNominalHeightCm(0, Height(obj)));
    PutStatusText(text);
}

void Cylinder2Info(Snapper* obj)
{
    char text[100];
    const char* colour = DravikGetColorName(Frame(obj));
    mSafeSPrintf(text, "%s %s\n%s %s %d", Rs("Cylinder"), Rs("Cylinder2Text"),
                 Rs(colour ? colour : "Chrome"), Rs("Height"), PvnNominalHeightCm(1, Height(obj)));
    PutStatusText(text);
}

void KelmarInfo(Snapper*)
{
    char text[100];
    // The height is written out, since the stands do not use PvnNominalHeightCm; it is the 0.68 of
    // KelmarStandOn in centimetres.
    mSafeSPrintf(text, "%s %s\n%s 68", Rs("Kelmar"), Rs("Chrome"), Rs("Height"));
    PutStatusText(text);
}

void KelmarIIInfo(Snapper*)
{
    char text[100];
    mSafeSPrintf(text, "%s %s\n%s %s 68", Rs("Kelmar"), "3131", Rs("Chrome"), Rs("Height"));
    PutStatusText(text);
}

void KelmarIIMenu(Snapper* obj, pseq* items, PointValue)
{
    if (!items) return;
    AppendPSeq(items, ZrNewMenuItem(nullptr, "", "_separator", "", "", 1, 0, 0, nullptr, nullptr));
    // The check mark is read afresh each time the menu is built, so it follows what ToggleHasBag
    // left in the property.
    const int checked = obj && GetPropOrNil(obj, &DravikProp::HasBag) ? 1 : 0;
    AppendPSeq(items,
               ZrNewMenuItem(nullptr, "HasBagMenuItem", GetRs("DravikMain", "HasBagMenuItem"), "",
                             "", 1, checked, 0, &ToggleHasBag, nullptr));
}

// ---- Classes ----

SnapperClass* Define(const char* name, SnapperClass* parent)
{
    // A missing parent gives null instead of a class, and callers stop there. This also happens
    // when a derived size is defined before its base.
    SnapperClass* klass = parent ? NewSnapperClass(kPkg, name, parent, nullptr, nullptr) : nullptr;
    if (klass) SetClassOwnGraphs(klass);
    return klass;
}

void CylinderFamily(SnapperClass* klass, double h, Graph* (*graph)(Snapper*, bool), double r)
{
    // Overrides the height inherited from the H45 class; parts, info, front drawing and stand-on
    // height of the larger sizes all follow from this one property.
    PutRealProp(klass, &zcs::height, h);
    PutClassGraphs(klass, graph(nullptr, true), graph(nullptr, false));
    PutClassSnaps(klass, NoneSnap(nullptr, r), 0.9, CenterAttaches(nullptr));
}

void DefineCylinder(const char* name, double h)
{
    const bool first = std::strcmp(name, "CylinderH45") == 0;
    SnapperClass* parent =
        first ? static_cast<SnapperClass*>(GetClass("ZR", "ObjCursorClass")) : Class("CylinderH45");
    SnapperClass* klass = Define(name, parent);
    if (!klass) return;
    // The slots are set once, on the H45 class. H65 and H84 derive from it and differ just in
    // height, class drawings, snaps and attaches.
    if (first) {
        SetStdSlot(klass, kStdReshape, &CylinderReshape);
        SetStdSlot(klass, kStdToolboxShape, &CylinderShape);
        SetStdSlot(klass, kStdDrop, &Drop);
        SetStdSlot(klass, kStdUpdateStateChange, &CylinderUpdate);
        SetStdSlot(klass, kStdGetParts, &CylinderParts);
        SetStdSlot(klass, kStdShowMessage, &CylinderInfo);
        SetStdSlot(klass, kStdStandOn3Dz, &CylinderStandOn);
        SetStdSlot(klass, kSlotGet3D, &PvnCylinderGet3D);
    }
    PutStrProp(klass, &PvnProp::PvnRefText, "WingRef");
    CylinderFamily(klass, h, &CylinderGraph, 0.195);
}

void DefineCylinder2(const char* name, double h)
{
    const bool first = std::strcmp(name, "Cylinder2H45") == 0;
    SnapperClass* parent = first ? static_cast<SnapperClass*>(GetClass("ZR", "ObjCursorClass"))
                                 : Class("Cylinder2H45");
    SnapperClass* klass = Define(name, parent);
    if (!klass) return;
    // As for the other family, the slots sit on the H45 class. This one also sets an enter slot
    // for its default colour and keeps its toolbox choice active.
    if (first) {
        SetStdSlot(klass, kStdReshape, &Cylinder2Reshape);
        SetStdSlot(klass, kStdToolboxShape, &Cylinder2Shape);
        SetStdSlot(klass, kStdToolboxSelectActive, &AlwaysActive);
        SetStdSlot(klass, kStdEnter, &Cylinder2Enter);
        SetStdSlot(klass, kStdDrop, &Drop);
        SetStdSlot(klass, kStdUpdateStateChange, &CylinderUpdate);
        SetStdSlot(klass, kStdGetParts, &Cylinder2Parts);
        SetStdSlot(klass, kStdShowMessage, &Cylinder2Info);
        SetStdSlot(klass, kStdStandOn3Dz, &CylinderStandOn);
        SetStdSlot(klass, kSlotGet3D, &PvnCylinder2Get3D);
    }
    CylinderFamily(klass, h, &Cylinder2Graph, 0.2);
}

}  // namespace

int32_t PvnNominalHeightCm(int32_t family, double h)
{
    // Turns a body height into the height used in names. 0.395 becomes 45 in both families, but
    // 0.65 becomes 84 in family 0 and stays 65 in family 1. An unlisted height is simply rounded,
    // so 0.7 gives 70. The comparisons are exact and hold because the classes are defined with the
    // same literals.
    double nominal = h;
    if (h == 0.395)
        nominal = 0.45;
    else if ((family == 0 && h == 0.52) || (family == 1 && h == 0.585))
        nominal = 0.65;
    else if ((family == 0 && h == 0.65) || (family == 1 && h == 0.775))
        nominal = 0.84;
    // Adding a half before the floor rounds to the nearest centimetre, so a product that lands
    // just under 84 does not become 83.
    return static_cast<int32_t>(std::floor(nominal * 100 + 0.5));
}

// Gives an empty string rather than null, so callers may read the first character at once. The
// text belongs to the label's property and is not copied here.
const char* PvnProductRefText(Snapper* product)
{
    Snapper* label = product ? GetAttachNameConnect(product, &zn::center) : nullptr;
    const char* text =
        label ? reinterpret_cast<const char*>(GetPropOrNil(label, &PvnProp::PvnRefText)) : nullptr;
    return text ? text : "";
}

void PvnDropProduct(Snapper* obj, double x, double y)
{
    if (auto parent = Cursor<void (*)(Snapper*, PointValue)>(kStdDrop))
        parent(obj, MakePoint(x, y));
    // A product that already has a label at its centre keeps it, so moving and dropping it again
    // adds no second one.
    if (!GetAttachNameConnect(obj, &zn::center)) PvnInsertRefLabel(obj);
}

void PvnInsertRefLabel(Snapper* product)
{
    SnapperClass* klass = Class("Pvnref2D");
    Attach* center = product ? FindAttach(product, &zn::center) : nullptr;
    // Without a label class or a centre attach nothing is created.
    Snapper* label = klass && center ? NewSnapper(klass, 4) : nullptr;
    if (!label) return;
    ReshapeObj(label);
    Snap* snap = FindSnap(label, &zn::center);
    if (!snap) return;
    // The insertion is bracketed by Begin and Reset. Connecting the label may already create the
    // elevation; the call at the end then finds a live reference and returns, and otherwise it
    // does the work itself.
    BeginAutoInsert();
    AutoInsertAtAttach(snap, center);
    ResetAutoInsert();
    PvnLabelCreateElevation(label);
}

// ---- Front drawings ----

Graph* MakeCylinderFrontGraph(double h)
{
    constexpr double W = 0.39, t = 0.01, c = 0.13, w = 0.224, k = 0.025;
    Graph* g = NewGraph();
    SetGraphFillColorIndex(AddGRect(g, 0, 0, W, t, &gd::None), 13);
    SetGraphFillColorIndex(AddGRect(g, 0, t, W, h, &gd::None), 13);
    SetGraphFillColorIndex(AddGRect(g, 0, t + h, W, t, &gd::None), 13);
    // Drawers are 0.13 high and their number has to fit the body: 4 fill 0.52, 5 fill 0.65, and 3
    // take 0.39 of 0.395. An unknown height also gets 3.
    const int n = h == 0.52 ? 4 : h == 0.65 ? 5 : 3;
    for (int i = 0; i < n; ++i) {
        SetGraphFillColorIndex(AddGRect(g, (W - w) / 2, t + i * c, w, c, &gd::None), 13);
        // The circle sits in the middle of its drawer: for i 0 at 0.01 + 0.065, or 0.075, and 0.13
        // further for each next one.
        Circle(g, W / 2, t + (2 * i + 1) * c / 2, 0.01, 13);
    }
    Circle(g, k, h + 2 * t + k, k, 14);
    Circle(g, W - k, h + 2 * t + k, k, 14);
    // Gives the drawings one common extent: the line runs from h + 0.07 to h - 0.775, so it is
    // 0.845 long whatever the height is.
    SetGraphLineColorIndex(Line(g, 0, h + 2 * k + 2 * t, 0, h - 0.775, -1), 0);
    return g;
}

Graph* MakeCylinder2FrontGraph(double h, rgb fill)
{
    constexpr double W = 0.4, t = 0.01, k = 0.025;
    Graph* g = NewGraph();
    struct Box {
        double x, y, w, h;
    };
    for (const Box& r :
         {Box {0, 0, W, t}, Box {0, t, W, h}, Box {0, t + h, W, t}, Box {0.075, t, 0.25, h}})
        SetGraphFillColor(AddGRect(g, r.x, r.y, r.w, r.h, &gd::None), fill);
    // The short body has one shelf line at its middle; the taller ones divide the body and close
    // its top.
    const int parts = h == 0.395 ? 2 : h == 0.585 ? 3 : h == 0.775 ? 4 : 0;
    // For an unlisted height parts is 0 and so is last; the loop below then does not run and
    // nothing is divided by zero.
    const int last = parts == 2 ? 1 : parts;
    // With h 0.395 the one line lies at 0.1975 + 0.01, or 0.2075. With h 0.585 the steps are 0.195
    // and the third line falls on h + t.
    for (int i = 1; i <= last; ++i) Line(g, 0.075, i * h / parts + t, 0.325, i * h / parts + t, -1);
    for (double x : {k, W - k})
        SetGraphFillColor(AddGCircle(g, x, h + 2 * t + k, k, &gd::None), fill);
    SetGraphLineColorIndex(Line(g, 0, h + 2 * k + 2 * t, 0, h - 0.775, -1), 0);
    return g;
}

// Draws the outline in one run from the right side to the left: a half turn, a shallow arc, a
// middle piece, then the same arc and half turn again. Each piece starts in the direction the last
// one ended, except the first, which is given its own.
Graph* MakeKelmarBaseGraph()
{
    Graph* path = NewGPath(kR - 0.0035, 0.06, 0, &gd::None);
    auto arc = [path](double sweep, double radius, bool startDir) {
        // The path attributes are shared state, so they are cleared before each arc; otherwise an
        // end point or radius from the last one would still apply.
        ResetGPathAttr();
        PutGPathAttrSweep(sweep);
        if (startDir)
            PutGPathAttrStartDir(3 * kPi / 2);
        else
            PutGPathAttrStartDirCurrent();
        PutGPathAttrRadius(radius);
        AddGPathArc(path);
    };
    // 12 degrees in radians, pi / 15.
    constexpr double kTwelve = 0.20943951023931953;
    arc(-kPi, 0.015, true);
    arc(kTwelve, 2.14, false);
    const PointValue at = GetGPathCurPoint(1);
    ResetGPathAttr();
    // Ends at the mirror image of the current point, which keeps the base symmetrical about x 0.
    PutGPathAttrEndPoint(-at.x, at.y);
    PutGPathAttrStartDirCurrent();
    AddGPathArc(path);
    arc(kTwelve, 2.14, false);
    arc(-kPi, 0.015, false);
    EndGPath(path, 0);
    return path;
}

Graph* MakeKelmarFrontGraph(int32_t flag)
{
    constexpr double D = 2 * kR, e = kR - 0.064, k = 0.06;
    Graph* g = NewGraph();
    Line(g, -0.125, 0, -0.125, kH, 3);
    Line(g, 0.125, 0, 0.125, kH, 3);
    Line(g, -D / 2, kH, D / 2, kH, 3);
    for (int i = 1; i <= 10; ++i) Line(g, -D / 2, kH - 0.053 * i, D / 2, kH - 0.053 * i, -1);
    for (int pass = 0; pass < 2; ++pass)
        for (double x : {-e, e}) Circle(g, x, kH + k, k, 14);
    // The small inner circles, a third of the radius, mark the plain Kelmar; KelmarShape passes 1
    // for the other model.
    if (!flag)
        for (double x : {-e, e}) Circle(g, x, kH + k, k / 3, 1);
    AppendGraph(g, MakeKelmarBaseGraph());
    return g;
}

SnapperClass* PvnSelectRound(const char* toolboxPkg, const char* className, int32_t a, int32_t b)
{
    return DravikSeriesSelect(toolboxPkg, kPkg, className, 4, a, b);
}

SnapperClass* PvnSelectKelmar(const char* toolboxPkg, int32_t a, int32_t b)
{
    return DravikSeriesSelect(toolboxPkg, kPkg, "Kelmar", 0, a, b);
}

SnapperClass* PvnSelectKelmarII(const char* toolboxPkg, int32_t a, int32_t b)
{
    return DravikSeriesSelect(toolboxPkg, kPkg, "KelmarII", 0, a, b);
}

// The names carry nominal heights, the values are body heights. The same literals are compared
// exactly in PvnNominalHeightCm and the front drawings, so a change has to be made in all of them.
void InitCylinderH45Class() { DefineCylinder("CylinderH45", 0.395); }
void InitCylinderH65Class() { DefineCylinder("CylinderH65", 0.52); }
void InitCylinderH84Class() { DefineCylinder("CylinderH84", 0.65); }
void InitCylinder2H45Class() { DefineCylinder2("Cylinder2H45", 0.395); }
void InitCylinder2H65Class() { DefineCylinder2("Cylinder2H65", 0.585); }
void InitCylinder2H84Class() { DefineCylinder2("Cylinder2H84", 0.775); }

void InitKelmarClass()
{
    SnapperClass* klass =
        Define("Kelmar", static_cast<SnapperClass*>(GetClass("ZR", "ObjCursorClass")));
    if (!klass) return;
    SetStdSlot(klass, kStdReshape, &KelmarReshape);
    SetStdSlot(klass, kStdToolboxShape, &KelmarShape);
    SetStdSlot(klass, kStdDrop, &Drop);
    SetStdSlot(klass, kStdGetParts, &KelmarParts);
    SetStdSlot(klass, kStdShowMessage, &KelmarInfo);
    SetStdSlot(klass, kStdStandOn3Dz, &KelmarStandOn);
    SetStdSlot(klass, kSlotGet3D, &PvnKelmarGet3D);
    // Rebuilt like the cylinders, so that the plan shows the number its label takes.
    SetStdSlot(klass, kStdUpdateStateChange, &CylinderUpdate);
    PutProp(klass, &DravikProp::HasBag, 1);
    PutClassGraphs(klass, KelmarGraph(nullptr, true), KelmarGraph(nullptr, false));
    PutClassSnaps(klass, NoneSnap(nullptr, kR), 0.9, CenterAttaches(nullptr));
}

void InitKelmarIIClass()
{
    // Derives from Kelmar, which therefore has to be initialised before it. Reshape, drop, update
    // and the other slots not set below come from there.
    SnapperClass* klass = Define("KelmarII", Class("Kelmar"));
    if (!klass) return;
    SetStdSlot(klass, kStdGetParts, &KelmarIIParts);
    SetStdSlot(klass, kStdShowMessage, &KelmarIIInfo);
    SetStdSlot(klass, kStdGetContextMenu, &KelmarIIMenu);
    PutProp(klass, &DravikProp::HasBag, 1);
    PutClassGraphs(klass, KelmarGraph(nullptr, true), KelmarGraph(nullptr, false));
    PutClassSnaps(klass, NoneSnap(nullptr, kR), 0.9, CenterAttaches(nullptr));
}
