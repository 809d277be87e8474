// The test package's stretchable shelf: a box whose side handles stretch its width in whole
// steps between a narrowest and a widest width; the far side keeps its place. Each width is its
// own article of the price table.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "kernel/basic/enum.h"
#include "kernel/basic/error.h"
#include "kernel/class/cursor/objcursor.h"
#include "kernel/class/select/select.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/class/snapper/linesnap.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/grid.h"
#include "kernel/core/layer.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/undo/undo.h"
#include "kernel/core/view.h"
#include "kernel/custom/select/single.h"
#include "tests/support/testpkg/testpkg.h"

ZR_SOURCE_NAME("tests/support/testpkg/stretch");

namespace {

constexpr double kPi = 3.141592653589793;
// Owner slots of the width protocol that the stretch handles leave to the class.
constexpr int32_t kTestShelfBeginStretchSlot = 67;  // beginStretchAnimation
constexpr int32_t kTestShelfChangeWidthSlot = 69;   // changeWidth

// The stretch handles read and write the owner's sizes under the kernel's own names; the
// package registers those nobody has registered before it.
property zWidth, zDepth, zWidthSave, zDepthSave, zMinWidth, zMaxWidth;
struct NamedProp {
    property* own;
    const char* name;
    EnumSym sym;
};
NamedProp gProps[] = {
    {&zWidth, "width", nullptr},         {&zDepth, "depth", nullptr},
    {&zWidthSave, "widthSave", nullptr}, {&zDepthSave, "depthSave", nullptr},
    {&zMinWidth, "minWidth", nullptr},   {&zMaxWidth, "maxWidth", nullptr},
};
enum {
    kWidth,
    kDepth,
    kWidthSave,
    kDepthSave,
    kMinWidth,
    kMaxWidth
};

EnumSym Sym(int which) { return gProps[which].sym; }

void RegisterSizeProps()
{
    for (NamedProp& p : gProps) {
        char full[64];
        std::snprintf(full, sizeof full, "ZR:property(%s)", p.name);
        EnumSym sym = nullptr;
        if (FindEnumSymbol(full, &sym)) {
            p.sym = sym;
            continue;
        }
        const PropSymbolEntry entry {p.own, p.name, PROP_REAL};
        RegisterPropSymbols(&entry, 1, "ZR");
        p.sym = p.own;
    }
}

EnumSym ArticleSym()
{
    EnumSym sym = nullptr;
    return FindEnumSymbol("TestPkg:property(article)", &sym) ? sym : nullptr;
}

Graph* BodyGraph(double width)
{
    Graph* graph = NewGraph();
    Graph* body = NewGRect(0, 0, width, kTestShelf.depth);
    SetGraphFillColor(body, MakeRgb((kTestShelfColour >> 16) & 0xFF, (kTestShelfColour >> 8) & 0xFF,
                                    kTestShelfColour & 0xFF));
    SetGraphLineColor(body,
                      MakeRgb((kTestShelfLineColour >> 16) & 0xFF,
                              (kTestShelfLineColour >> 8) & 0xFF, kTestShelfLineColour & 0xFF));
    AppendGraph(graph, body);
    AppendGraph(graph, NewGVector(0, kTestShelf.depth / 2, width, kTestShelf.depth / 2, nullptr));
    return graph;
}

Graph* PickGraph(double width) { return NewGRect(0, 0, width, kTestShelf.depth); }

SnapClass* HandleClass()
{
    return static_cast<SnapClass*>(GetClass("ZR", "WidthDepthStretchClass"));
}

// The handles and the joining points on both sides; a reshape rebuilds them in the same order.
void BuildSides(double width, Snap** snaps, Attach** attaches)
{
    const double y = kTestShelf.depth / 2;
    Snap* left = NewSnapXY(kTestPkgName, HandleClass(), nullptr, 0, y, kPi, &zt::any, &zn::left);
    NewSnapXY(kTestPkgName, HandleClass(), left, width, y, 0, &zt::any, &zn::right);
    Attach* leftSide = AttachPointXY(nullptr, &zn::left, 0, y, &zt::any);
    AttachAngleXY(leftSide, 0, y, kPi, nullptr);
    Attach* rightSide = AttachPointXY(leftSide, &zn::right, width, y, &zt::any);
    AttachAngleXY(rightSide, width, y, 0, nullptr);
    if (snaps) *snaps = left;
    if (attaches) *attaches = leftSide;
}

double WidthOf(const Snapper* obj) { return GetRealPropOrZero(obj, Sym(kWidth)); }

// The article of the width: "T-300-<width in cm>". A shelf stretched to a neighbour is cut to
// measure from the next standard width up, and is sold as that one.
void PutWidthArticle(Snapper* obj, double width)
{
    EnumSym article = ArticleSym();
    if (!article) return;
    const long step = std::lround(kTestShelfStep * 100);
    long cm = std::lround(std::ceil(width * 100 - 1e-6));
    cm = (cm + step - 1) / step * step;
    cm = std::clamp(cm, std::lround(kTestShelfMinWidth * 100),
                    std::lround(kTestShelfMaxWidth * 100));
    char text[32];
    std::snprintf(text, sizeof text, "%s-%ld", kTestShelf.article, cm);
    PutStrProp(obj, article, text);
}

// Picture, handles and joining points follow the width property.
void Reshape(Snapper* obj)
{
    double width = WidthOf(obj);
    PutObjGraphs(obj, BodyGraph(width), PickGraph(width));
    BeginSnapReshape(obj->snap);
    BeginAttachReshape(obj->attach);
    BuildSides(width, nullptr, nullptr);
    EndAttachReshape();
    PutWidthArticle(obj, width);
    InvalidateBoundBox(obj);
}

void LimitWidth(Snapper*, double* width)
{
    *width = StepLimit(*width, kTestShelfStep, kTestShelfMinWidth, kTestShelfMaxWidth);
}

void AnimateWidth(Snapper* obj, PointValue position, double width)
{
    AnimateReshaped(obj);
    PutRealProp(obj, Sym(kWidth), width);
    Reshape(obj);
    AnimatePos(obj, position);
}

// A width set outside a drag, on the step grid and within the limits.
void ChangeWidth(Snapper* obj, double width)
{
    LimitWidth(obj, &width);
    if (std::fabs(width - WidthOf(obj)) < 1e-10) return;
    UndoChangeObj(obj);
    if (IsInView(obj)) EraseSnapper(obj);
    bool inGrid = IsInGrid(obj);
    if (inGrid) FlushGridObj(obj);
    PutRealProp(obj, Sym(kWidth), width);
    Reshape(obj);
    if (inGrid) PutInGrid(obj);
    if (IsInView(obj)) RedrawSnapper(obj, 0);
    SetDrawingModified(1);
}

// The stretch changes the whole object: undo keeps all of it, not only its place.
void BeginStretchAnimation(Snapper* obj, PointValue, void*) { UndoChangeObj(obj); }

void ShowWidth(Snapper* obj)
{
    char text[64];
    std::snprintf(text, sizeof text, "Width %d cm",
                  static_cast<int>(std::lround(WidthOf(obj) * 100)));
    PutStatusText(text);
}

template <class Fn> void Set(SnapperClass* klass, int32_t slot, Fn fn)
{
    ClassSlots(klass)[slot] = reinterpret_cast<SnapperMethod>(fn);
}

void InitTestShelf()
{
    SnapperClass* klass = NewSnapperClass(kTestPkgName, kTestShelf.className, GetObjCursorClass(),
                                          BodyGraph(kTestShelf.width), PickGraph(kTestShelf.width));
    SetClassOwnGraphs(klass);
    Snap* snaps = nullptr;
    Attach* attaches = nullptr;
    BuildSides(kTestShelf.width, &snaps, &attaches);
    PutClassSnaps(klass, snaps, 0.15, attaches);
    PutRealProp(klass, Sym(kWidth), kTestShelf.width);
    PutRealProp(klass, Sym(kDepth), kTestShelf.depth);
    PutRealProp(klass, Sym(kMinWidth), kTestShelfMinWidth);
    PutRealProp(klass, Sym(kMaxWidth), kTestShelfMaxWidth);
    if (EnumSym article = ArticleSym()) {
        char text[32];
        std::snprintf(text, sizeof text, "%s-%d", kTestShelf.article,
                      static_cast<int>(std::lround(kTestShelf.width * 100)));
        PutStrProp(klass, article, text);
    }
    Set(klass, kOwnerAnimateWidth, &AnimateWidth);
    Set(klass, kOwnerLimitWidth, &LimitWidth);
    Set(klass, kTestShelfChangeWidthSlot, &ChangeWidth);
    Set(klass, kTestShelfBeginStretchSlot, &BeginStretchAnimation);
    Set(klass, kOwnerReshape, &Reshape);
    Set(klass, kOwnerShowMessage, &ShowWidth);
}

// A placed object of the package clicked in the drawing is marked, so that its handles show and
// a press on one takes the handle.
void MarkWhenSelected(Snapper* obj, PointValue)
{
    if (!IsFullyAlive(obj) || !IsDropped(obj) || !IsInView(obj) || IsMarked(obj)) return;
    const char* pkg = ObjClass(obj)->pkgName;
    if (pkg && std::strcmp(pkg, kTestPkgName) == 0) MarkSnapper(obj, 0);
}

}  // namespace

void InitTestShelfClass()
{
    static bool hooked = false;
    if (!hooked) PutSelectHook(&MarkWhenSelected);
    hooked = true;
    RegisterSizeProps();
    PutLazyClassInit(kTestPkgName, kTestShelf.className, &InitTestShelf);
}

void AddTestShelfEntry(const char* pkgName)
{
    DefSelectFromOtherPkg(pkgName, kTestPkgName, kTestShelf.className, 0, 0, 0,
                          GetSingleSelectClass());
}

double GetTestShelfWidth(const Snapper* obj) { return WidthOf(obj); }

void ChangeTestShelfWidth(Snapper* obj, double width)
{
    if (!obj || !obj->klass) return;
    if (auto fn = reinterpret_cast<void (*)(Snapper*, double)>(
            ClassSlots(ObjClass(obj))[kTestShelfChangeWidthSlot]))
        fn(obj, width);
}
