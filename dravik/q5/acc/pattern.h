// The one pattern every accessory class of the series is built on: a class defined on its first
// lookup on a parent found by name (and its variants on it), its default finish, its solid parts
// drawn as projected faces and bars of the 2.5D view, its snaps and attaches made or reshaped in
// place inside one resting projection, its article key formed from its own sizes and finish and
// looked up with the owner's package and room, and its toolbox entry. Also what several
// accessories share: the centre attach of the horizontal accessories, the collision test of the
// decorations and supports of the plan, and the guards of the re-entry flags and retry counters
// that a drag keeps.
#pragma once

#include <cstdint>

#include "kernel/basic/colour.h"
#include "kernel/basic/enum.h"
#include "kernel/basic/geom.h"

struct Attach;
struct Graph;
struct ItemList;
struct Snapper;
struct SnapperClass;

// The class slot of the plan's collision outlines (getCollideCurve: object, other -> curve).
constexpr int32_t kSlotGetCollideCurve = 167;

// ---- Classes ----

// A class of the series on the parent of the package named (a DravikMain parent under
// "DravikMain", one of the series under "DravikQ5", a kernel class under "ZR"), with its own
// graphs; null when the parent is missing.
SnapperClass* DravikQ5DefineAcc(const char* name, const char* parentPkg, const char* parent);
// A variant of a class of the same file: all slots from the base, only its own sizes.
SnapperClass* DravikQ5DefineVariant(const char* name, const char* base);
// The standard colour of the name stored as the class's default of the property.
void DravikQ5PutClassColour(SnapperClass* klass, EnumSym symbol, const char* name);
// The rgb of the object's DravikColor property; the indexed colour 30 without one.
rgb DravikQ5ColourRgb(const Snapper* obj, EnumSym symbol);
// The name of the object's DravikColor property; null without a colour or a name.
const char* DravikQ5ColourName(const Snapper* obj, EnumSym symbol);

// The toolbox entry of the class on the page: DefSelectFromOtherPkg with the kind, a and b.
SnapperClass* DravikQ5SelectAcc(const char* toolboxPkg, const char* className, int32_t kind,
                                int32_t a, int32_t b);

// ---- Drawing in the 2.5D view ----

// The shared projection at rest (offset and turn zero) while the scope lasts and after it, also
// when a report unwinds through it.
class Q5RestingProjection {
public:
    Q5RestingProjection();
    ~Q5RestingProjection();
    Q5RestingProjection(const Q5RestingProjection&) = delete;
    Q5RestingProjection& operator=(const Q5RestingProjection&) = delete;
};

// A face: its corner, its turn (top (0, 0, 0), front (pi/2, 0, 0), side (0, -pi/2, 0)) and its
// extents along the turned x and y.
enum Q5Turn : int32_t {
    kQ5Top,
    kQ5Front,
    kQ5Side
};
struct Q5Face {
    Q5Turn turn;
    double x, y, z;
    double e1, e2;
};
// One filled path of line type 4 at the corner's drawing, the rectangle of the extents traced in
// the turned plane; filled with the colour when one is given.
Graph* DravikQ5AddProjectedFace(Graph* parent, const Q5Face& face, const rgb* fill);
// A bar: one group at the origin holding its top, front and side faces in that order.
Graph* DravikQ5AddProjectedBar(Graph* parent, const Q5Face& top, const Q5Face& front,
                               const Q5Face& side, const rgb* fill);
// The drawing of a model point with the projection at rest.
PointValue DravikQ5Project(double x, double y, double z);
// A new graph holding the content in a group at the origin enlarged by the scale.
Graph* DravikQ5ScaledGraph(Graph* content, double scale);

// ---- Attaches ----

// The point attach "center" at the drawing of (w / 2, 0, 0), its angle pi/2 there, zgroup
// horizontal, no snap type: where horizontal accessories hang on the object. Given a list, its
// attaches are reshaped in place and the list answered.
Attach* MakeCenterHorizontalAttach(Attach* list, double width);
// The same attach inside a reshape the caller holds open (or made new without one), for a builder
// that makes more attaches after it.
Attach* AddCenterHorizontalAttach(double width);
// Every attach of the name made active or inactive.
void DravikQ5PutAttachActiveByName(Snapper* obj, EnumSym name, int32_t on);

// ---- Article keys and lines ----

// Whole centimetres of a length in metres: RoundToInt of 100 times it.
int32_t DravikQ5Cm(double metres);
// One check of a key format: the buffer size it forms keys into and the file named in its report,
// reported once per run.
struct Q5KeyCheck {
    const char* source;
    int32_t size;
    int32_t reported;
};
// The key formatted into the buffer (check->size characters with its zero). One too long is cut
// to size - 1 characters and reported once in the error log ("mysprintf: buffer owerwrite, buf[%d]
// by %d char"), never through a dialog that would end the list being built; the list goes on with
// the cut key. Answers the key's length.
int32_t DravikQ5AccKey(Q5KeyCheck* check, char* key, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
// The article of the key for the owner's list (package, room and series of the owner; the object
// itself without one): 1 when the key has its row.
int32_t DravikQ5AccArticle(Snapper* obj, Snapper* owner, const char* key, ItemList* list);

// ---- The plan's collision test ----

// 1 when the object's collision outline (its getCollideCurve towards the other, in the drawing)
// crosses that of a snapper near it in its view's grid for which the test answers 1. The dragged
// object is out of the grid and so never meets itself.
int32_t TestNearbyCollision(Snapper* obj, Snapper* other, int32_t (*test)(Snapper*));

// ---- Drag state ----

// A re-entry flag set for the scope and cleared on every way out.
class Q5ScopedFlag {
public:
    explicit Q5ScopedFlag(int32_t* flag) : flag_(flag) { *flag_ = 1; }
    ~Q5ScopedFlag() { *flag_ = 0; }
    Q5ScopedFlag(const Q5ScopedFlag&) = delete;
    Q5ScopedFlag& operator=(const Q5ScopedFlag&) = delete;

private:
    int32_t* flag_;
};
// A nesting counter put back to its value on every way out of the scope (the kernel's limited
// drag counts down only when its nested step returns).
class Q5CounterKeeper {
public:
    explicit Q5CounterKeeper(int32_t* counter) : counter_(counter), value_(*counter) { }
    ~Q5CounterKeeper() { *counter_ = value_; }
    Q5CounterKeeper(const Q5CounterKeeper&) = delete;
    Q5CounterKeeper& operator=(const Q5CounterKeeper&) = delete;

private:
    int32_t* counter_;
    int32_t value_;
};
