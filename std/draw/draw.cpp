/*
 * Gives drawn shapes their shared behaviour: packed line and fill attributes, temporary showing of
 * shapes whose lines cannot be seen, conversion of old attribute codes, and the edge object that
 * joins shapes. The Init functions build the classes by filling slots, BasicDraw before BasicSurf,
 * which takes it as parent, and the handlers are reached through those slots. A handler that
 * extends inherited behaviour calls the parent's slot through Above, which relies on class
 * pointers that Init sets and Forget clears. The arc functions carry along the objects attached to
 * a band after one of its handles has changed it.
 */
#include "std/draw/draw.h"
#include "kernel/core/snap/snap.h"
#include "kernel/custom/customsym.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "kernel/basic/devmode.h"
#include "kernel/basic/error.h"
#include "kernel/class/classinit.h"
#include "kernel/class/cursor/objcursor.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/class/snapper/objbases.h"
#include "kernel/common/prop.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/discon.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/grid.h"
#include "kernel/core/group.h"
#include "kernel/core/layer.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/symbols.h"
#include "kernel/core/undo/undo.h"
#include "kernel/custom/snaptools.h"
#include "std/draw/drawpriv.h"
#include "std/draw/init.h"

ZR_SOURCE_NAME("std/draw/draw");

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr int32_t kBackground = 8;

// Reads one byte of the packed word. HasProp also finds the default that InitBasicDraw puts on the
// class, so a shape without a word of its own answers with the class's values. A null object or
// one with no word at all gives 0.
int32_t Field(const Snapper* obj, int shift)
{
    if (!obj || !HasProp(obj, &zp::DrawProps)) return 0;
    return static_cast<int32_t>((GetProp(obj, &zp::DrawProps) >> shift) & 0xff);
}

// Replaces one byte and keeps the others. The word may come from the class, but the result is
// stored on the object, which from then on has its own copy: the default 0x000101 with fill 5
// becomes 0x050101.
void PutField(Snapper* obj, int shift, int32_t value)
{
    auto word =
        static_cast<uint32_t>(HasProp(obj, &zp::DrawProps) ? GetProp(obj, &zp::DrawProps) : 0);
    word = (word & ~(0xffu << shift)) | ((static_cast<uint32_t>(value) & 0xffu) << shift);
    PutProp(obj, &zp::DrawProps, static_cast<intptr_t>(word));
}

SnapperClass* Parent(SnapperClass* klass)
{
    return klass ? static_cast<SnapperClass*>(static_cast<ClassRecord*>(klass->parent)) : nullptr;
}

SnapperClass* gBasicDraw = nullptr;
SnapperClass* gBasicSurf = nullptr;
SnapperClass* gDrawEdge = nullptr;

// The slot of the class that BasicDraw (or DrawEdge) builds on.
template <class Fn> Fn Above(SnapperClass* own, int32_t slot)
{
    return ClassSlotOf<Fn>(Parent(own), slot);
}

bool LineUnseen(const Snapper* obj)
{
    return GetDrawLineType(obj) == 0 || GetDrawLineColor(obj) == kBackground;
}

// ---- BasicDraw ----

void SetLineType(Snapper* obj, int32_t code)
{
    PutDrawLineType(obj, code);
    RedrawInPlace(obj);
}
void SetLineColor(Snapper* obj, int32_t index)
{
    PutDrawLineColor(obj, index);
    RedrawInPlace(obj);
}
void SetFillColor(Snapper* obj, int32_t index)
{
    PutDrawFillColor(obj, index);
    RedrawInPlace(obj);
}

// A shape that is shown only for the moment still answers 1: TmpShow has replaced its line values,
// so LineUnseen alone would take it for visible.
intptr_t DrawInvisible(Snapper* obj)
{
    return LineUnseen(obj) || IsObjClassHidden(obj) || HasProp(obj, &zp::TmpVisible) ? 1 : 0;
}

// Saves the whole packed word and then sets a visible line, type 2 and colour 1. The values go
// through the slots, so that a class with its own setters takes part. It must not run twice in a
// row, or the temporary values would be saved over the real ones; TmpVisible sees to that.
void TmpShow(Snapper* obj)
{
    PutProp(obj, &sdp::DrawPropsSave, GetProp(obj, &zp::DrawProps));
    CallObjInt(obj, kDsSetLineType, 2);
    CallObjInt(obj, kDsSetLineColor, 1);
}

void TmpRestore(Snapper* obj)
{
    if (HasOwnProp(obj, &sdp::DrawPropsSave)) {
        PutProp(obj, &zp::DrawProps, GetProp(obj, &sdp::DrawPropsSave));
        RemoveProp(obj, &sdp::DrawPropsSave);
    }
    // The word is already restored here; the setters are called with its values so that overriding
    // classes follow and the shape is drawn again.
    CallObjInt(obj, kDsSetLineType, GetDrawLineType(obj));
    CallObjInt(obj, kDsSetLineColor, GetDrawLineColor(obj));
}

// Switches the temporary showing on or off. The property on the object marks that a saved word
// exists, so repeated calls with the same flag do nothing, and a shape whose line can be seen is
// never altered by showing it.
void TmpVisible(Snapper* obj, int32_t show)
{
    bool shown = HasOwnProp(obj, &zp::TmpVisible) != 0;
    if (show && LineUnseen(obj) && !shown) {
        CallObjVoid(obj, kDsTmpShow);
        PutProp(obj, &zp::TmpVisible, 1);
    } else if (!show && shown) {
        RemoveProp(obj, &zp::TmpVisible);
        CallObjVoid(obj, kDsTmpRestore);
    }
}

void ShowWhileUsed(Snapper* obj) { CallObjInt(obj, kDsTmpVisible, 1); }
// The answer of IsGroupInvisible is the flag itself: a shape in an invisible group is shown, and
// otherwise its own attributes come back.
void HideUnlessAlone(Snapper* obj) { CallObjInt(obj, kDsTmpVisible, IsGroupInvisible(obj)); }

void DrawSelected(Snapper* obj) { ShowWhileUsed(obj); }
void DrawDeselected(Snapper* obj) { HideUnlessAlone(obj); }
void DrawDisconnected(Snapper* obj, Snapper* other, Snap* snap)
{
    if (auto fn = Above<void (*)(Snapper*, Snapper*, Snap*)>(gBasicDraw, kDsDisconnected))
        fn(obj, other, snap);
    HideUnlessAlone(obj);
}

void DrawEnter(Snapper* obj, PointValue p)
{
    if (auto fn = Above<void (*)(Snapper*, PointValue)>(gBasicDraw, kDsEnter)) fn(obj, p);
    ShowWhileUsed(obj);
}

void DrawDrop(Snapper* obj, PointValue p)
{
    if (auto fn = Above<void (*)(Snapper*, PointValue)>(gBasicDraw, kDsDrop)) fn(obj, p);
    // The parent's drop may have removed the shape, so it is checked before it is touched again.
    if (IsFullyAlive(obj)) ShowWhileUsed(obj);
}

// Passes the stored values through the setter slots, so that a class which derives something from
// them is brought up to date before the parent's handler runs.
void DrawLoaded(Snapper* obj)
{
    CallObjInt(obj, kDsSetLineColor, GetDrawLineColor(obj));
    CallObjInt(obj, kDsSetLineType, GetDrawLineType(obj));
    if (auto fn = Above<void (*)(Snapper*)>(gBasicDraw, kDsLoaded)) fn(obj);
}

// The attribute codes of drawings before version 201, one table per field.
struct OldCode {
    int32_t code;
    int32_t value;
};
const OldCode kOldLineTypes[] = {{0, 1},     {90150, 0}, {90151, 1},
                                 {90152, 2}, {90153, 3}, {90154, 4}};
const OldCode kOldColours[] = {{90020, 0}, {90021, 1}, {90022, 2},  {90023, 3}, {90024, 4},
                               {90025, 5}, {90026, 6}, {90027, 30}, {90028, 8}, {90029, 9}};

// The field from its old property (0 when absent): the table's value, or false for a code
// outside it.
bool ConvertOld(Snapper* obj, EnumSym old, const OldCode* table, size_t n, int32_t absent,
                int32_t* value)
{
    // A code of 0 is treated like a missing property and gets the absent value without a look at
    // the table. Of the others, line type 90152 becomes 2 and colour 90027 becomes 30. A code that
    // is not in the table leaves the property in place and answers false.
    auto code = static_cast<int32_t>(HasProp(obj, old) ? GetProp(obj, old) : 0);
    bool found = false;
    if (code == 0) {
        *value = absent;
        found = true;
    }
    for (size_t i = 0; i < n && !found; i++)
        if (table[i].code == code) {
            *value = table[i].value;
            found = true;
        }
    if (!found) return false;
    // Only the object's own property can be removed; one found on the class stays there.
    if (HasOwnProp(obj, old)) RemoveProp(obj, old);
    return true;
}

// Answers 0 to refuse the shape. A refusal by the parent counts at once, and the old codes are
// then not converted.
intptr_t DrawVerifyLoad(Snapper* obj, int32_t version)
{
    if (auto fn = Above<intptr_t (*)(Snapper*, int32_t)>(gBasicDraw, kDsVerifyLoad))
        if (!fn(obj, version)) return 0;
    return ConvertOldDrawProps(obj, version);
}

intptr_t AnswerOne(Snapper*) { return 1; }
void NoRoom(Snapper*, Snapper*) { }

// ---- BasicSurf ----

intptr_t SurfInvisible(Snapper* obj)
{
    int32_t fill = GetDrawFillColor(obj);
    // A surface can be seen by its fill or by its line, so both have to be missing: fill 0 or the
    // background colour, together with an invisible line.
    return (fill == 0 || fill == kBackground) && DrawInvisible(obj) ? 1 : 0;
}

// ---- DrawEdge ----

intptr_t EdgeInserted(Snapper* edge, Snapper*)
{
    // The kernel has put the edge into its neighbours' view already.
    PutProp(edge, &zcp::dropped, 1);
    return 0;
}

void EdgeIsDisconnectable(Snapper*, Snapper*, int32_t* answer)
{
    if (answer) *answer = 1;
}

// The class is looked up by name at each call; while it does not exist, no object is a connector.
bool IsConnector(Snapper* obj)
{
    SnapperClass* connector = DrawClass("Connector");
    return connector && IsInstanceOf(connector, obj);
}

// The first object whose snap sits on the edge, on an unbroken connection.
Snapper* ObjOnEdge(Snapper* edge)
{
    // The walk skips the first record of the list. Being connected is not enough: one of the other
    // object's own snaps has to be the one joined to this edge, which the inner loop checks.
    for (Connect* c = GetObjConnects(edge) ? GetObjConnects(edge)->next : nullptr; c; c = c->next) {
        Snapper* other = GetConnectObj(c);
        if (!other || (c->flags & kConnectBroken) || IsInDeadpool(other)) continue;
        for (Snap* s = other->snap; s; s = s->next)
            if (GetSnapConnectRaw(other, s) == edge) return other;
    }
    return nullptr;
}

// Decides whether the edge is still needed after an object has left it. Connectors do not count as
// a reason to keep it: with two other objects left the edge is activated again and stays, with one
// or none its connectors are dropped and it is deleted.
void EdgeDisconnected(Snapper* edge, Snapper*, Snap*)
{
    if (Snapper* on = ObjOnEdge(edge)) CallObjInt(on, kDsTmpVisible, IsGroupInvisible(on));
    int32_t kept = 0;
    // The connectors are gathered before they are dropped, because a drop can change the list
    // being walked. Each is checked again just before its turn, since the drop of an earlier one
    // may have removed it.
    std::vector<Snapper*> connectors;
    for (Connect* c = GetObjConnects(edge) ? GetObjConnects(edge)->next : nullptr; c; c = c->next) {
        Snapper* other = GetConnectObj(c);
        if (!other || !IsFullyAlive(other)) continue;
        if (IsConnector(other))
            connectors.push_back(other);
        else
            kept++;
    }
    if (kept > 1) {
        CallObjVoid(edge, kDsActivate);
        return;
    }
    for (Snapper* connector : connectors)
        if (IsFullyAlive(connector))
            if (auto drop = ObjSlotOf<void (*)(Snapper*, PointValue)>(connector, kDsDrop))
                drop(connector, MakePoint(0, 0));
    DisconnectAndDelete(edge);
}

void EdgeLoaded(Snapper* edge)
{
    // Outside developer mode an edge that joins nothing is discarded on load, and the parent's
    // handler is not called for it.
    if (!IsDeveloperMode() && CountConnects(edge) == 0) {
        PutInDeadpool(edge, 1);
        return;
    }
    if (auto fn = Above<void (*)(Snapper*)>(gDrawEdge, kDsLoaded)) fn(edge);
}

intptr_t EdgeVerifyLoad(Snapper* edge, int32_t version)
{
    // Outside developer mode the edge is accepted without asking the parent class.
    if (!IsDeveloperMode()) return 1;
    auto fn = Above<intptr_t (*)(Snapper*, int32_t)>(gDrawEdge, kDsVerifyLoad);
    return fn ? fn(edge, version) : 1;
}

// Runs when a class is destroyed. The pointer is cleared first, so that it is not left pointing at
// a destroyed record.
void Forget(ClassRecord* record)
{
    if (record == gBasicDraw) gBasicDraw = nullptr;
    if (record == gBasicSurf) gBasicSurf = nullptr;
    if (record == gDrawEdge) gDrawEdge = nullptr;
    DestroySnapperClass(record);
}

SnapperClass* MakeClass(const char* name, SnapperClass* parent, Graph* graph, Graph* graph2)
{
    SnapperClass* klass = NewSnapperClass(kDrawPkg, name, parent, graph, graph2);
    if (klass) klass->destroy = &Forget;
    return klass;
}

// ---- bands ----

PointValue BandPoint(const Snapper* obj, PointValue base, double t, double s)
{
    return GetPolarPoint(base, std::fmod(t + obj->rot, kTwoPi), s);
}

// Only the difference of the two points is used, so the base they share drops out and need not be
// in global coordinates.
void MoveBy(Snapper* obj, EnumSym attach, PointValue from, PointValue to, double angle)
{
    MoveAttachConnected(obj, attach, MakePoint(to.x - from.x, to.y - from.y), angle);
}

}  // namespace

int32_t MakeDrawProps(int32_t lineType, int32_t lineColor, int32_t fillColor)
{
    // Line type in the lowest byte, line colour in the second, fill colour in the third: (1, 1, 0)
    // gives 0x000101. Each value is cut to 8 bits, so 300 would be stored as 44.
    return (lineType & 0xff) | ((lineColor & 0xff) << 8) | ((fillColor & 0xff) << 16);
}
void PutDrawProps(Snapper* obj, int32_t lineType, int32_t lineColor, int32_t fillColor)
{
    PutProp(obj, &zp::DrawProps, MakeDrawProps(lineType, lineColor, fillColor));
}
void PutDrawLineType(Snapper* obj, int32_t value) { PutField(obj, 0, value); }
void PutDrawLineColor(Snapper* obj, int32_t value) { PutField(obj, 8, value); }
void PutDrawFillColor(Snapper* obj, int32_t value) { PutField(obj, 16, value); }
int32_t GetDrawLineType(const Snapper* obj) { return Field(obj, 0); }
int32_t GetDrawLineColor(const Snapper* obj) { return Field(obj, 8); }
int32_t GetDrawFillColor(const Snapper* obj) { return Field(obj, 16); }

int32_t IsBasicDraw(const Snapper* obj)
{
    SnapperClass* klass = DrawClass("BasicDraw");
    return obj && klass && IsInstanceOf(klass, obj) ? 1 : 0;
}

int32_t IsDrawEdge(const Snapper* obj)
{
    SnapperClass* klass = DrawClass("DrawEdge");
    return obj && klass && IsInstanceOf(klass, obj) ? 1 : 0;
}

int32_t ConvertOldDrawProps(Snapper* obj, int32_t version)
{
    if (version > 200) return 1;
    // The load verifies again after it refused a shape: one already converted keeps its own.
    if (!HasProp(obj, &zp::LineType) && !HasProp(obj, &zp::LineColor) &&
        !HasProp(obj, &zp::FillColor) && HasOwnProp(obj, &zp::DrawProps))
        return 1;
    // The defaults for missing codes are line type 1, line colour 1 and no fill, the same as the
    // class default. The packed word is written only when all three codes have been converted.
    int32_t lineType = 0, lineColor = 0, fillColor = 0;
    if (!ConvertOld(obj, &zp::LineType, kOldLineTypes, std::size(kOldLineTypes), 1, &lineType))
        return 0;
    if (!ConvertOld(obj, &zp::LineColor, kOldColours, std::size(kOldColours), 1, &lineColor))
        return 0;
    if (!ConvertOld(obj, &zp::FillColor, kOldColours, std::size(kOldColours), 0, &fillColor))
        return 0;
    PutDrawProps(obj, lineType, lineColor, fillColor);
    return 1;
}

// Takes the part of v that lies along the handle's direction as the growth and turns it to angle
// t, both angles relative to the object. With the handle pointing along 0, v = (0.3, 0.1) is a
// growth of 0.3, which at t = pi/2 becomes (0, 0.3).
PointValue BandGrowthAt(const Snapper* obj, PointValue v, double t)
{
    const double dir = std::fmod(GetRealPropOrZero(obj, &zcp::radiusExtendDir) + obj->rot, kTwoPi);
    const double growth = v.x * std::cos(dir) + v.y * std::sin(dir);
    return GetPolarPoint(MakePoint(0, 0), std::fmod(t + obj->rot, kTwoPi), growth);
}

// Expects the object to hold its new angles, radius and depth already: the old angles come from
// the saved properties, and the old radius and depth are worked out by taking the growth off
// again. Only the two corners on the handle's side are moved.
void MoveArcDrawAttachesConnected(Snapper* obj, PointValue v, double angle, EnumSym snapName)
{
    PointValue base = GetPointPropOrZero(obj, &zcp::basePoint);
    double a1 = GetRealProp(obj, &zcp::angle1);
    double a2 = GetRealProp(obj, &zcp::angle2);
    double s1 = GetRealProp(obj, &zcp::saveAngle1);
    double s2 = GetRealProp(obj, &zcp::saveAngle2);
    double r = GetRealProp(obj, &zcp::radius);
    double d = GetRealProp(obj, &zcs::depth);
    // A band deeper than twice its radius (a rounded corner cabinet's) has its inner edge at the
    // centre: its inner corners move only by as much as that edge's clamped radius changes.
    const double ri = std::max(0.0, r - d / 2);
    const double dir = std::fmod(GetRealPropOrZero(obj, &zcp::radiusExtendDir) + obj->rot, kTwoPi);
    const double growth = v.x * std::cos(dir) + v.y * std::sin(dir);
    auto inner = [&](PointValue g, double riBefore) {
        // Scales the outer move to what the inner edge really did. With radius 1.0 and depth 1.8
        // after a growth of 0.2, the inner radius went from 0 to 0.1, so the factor is 0.5.
        // Without clamping it is 1 for a radius handle. A growth close to zero gives no move,
        // which avoids dividing by it.
        const double k = std::fabs(growth) > 1e-12 ? (ri - riBefore) / growth : 0;
        return MakePoint(g.x * k, g.y * k);
    };
    if (snapName == &zcn::extendAngle1) {
        MoveBy(obj, &zn::DrawDownLeft, BandPoint(obj, base, s1, ri), BandPoint(obj, base, a1, ri),
               angle);
        MoveBy(obj, &zn::DrawUpLeft, BandPoint(obj, base, s1, r + d / 2),
               BandPoint(obj, base, a1, r + d / 2), angle);
    } else if (snapName == &zcn::extendAngle2) {
        MoveBy(obj, &zn::DrawDownRight, BandPoint(obj, base, s2, ri), BandPoint(obj, base, a2, ri),
               angle);
        MoveBy(obj, &zn::DrawUpRight, BandPoint(obj, base, s2, r + d / 2),
               BandPoint(obj, base, a2, r + d / 2), angle);
    } else if (snapName == &zcn::extendRadius || snapName == &zcn::extendRadius2) {
        // A radius handle moves each point of its side along the point's own direction from the
        // centre by the handle's growth; v itself points along the middle of the band.
        const bool start = snapName == &zcn::extendRadius;
        const PointValue g = BandGrowthAt(obj, v, start ? a1 : a2);
        MoveAttachConnected(obj, start ? &zn::DrawDownLeft : &zn::DrawDownRight,
                            inner(g, std::max(0.0, r - growth - d / 2)), angle);
        MoveAttachConnected(obj, start ? &zn::DrawUpLeft : &zn::DrawUpRight, g, angle);
    } else if (snapName == &zcn::extendDepth || snapName == &zcn::extendDepth2) {
        // A width handle: the outer corner outward, the inner one inward.
        const bool start = snapName == &zcn::extendDepth;
        // A width handle adds its growth on both sides of the radius, so the depth before was d -
        // 2 * growth. With radius 1 and depth 1.0 after a growth of 0.2, the inner radius went
        // from 0.7 to 0.5 and the factor is -1: the inner corner moves towards the centre.
        const PointValue g = BandGrowthAt(obj, v, start ? a1 : a2);
        MoveAttachConnected(obj, start ? &zn::DrawUpLeft : &zn::DrawUpRight, g, angle);
        MoveAttachConnected(obj, start ? &zn::DrawDownLeft : &zn::DrawDownRight,
                            inner(g, std::max(0.0, r - (d - 2 * growth) / 2)), angle);
    }
}

// Moves the objects at the band's ends and then those on its draw attaches. A radius handle shifts
// the end on its side along that end's own direction. A width handle leaves the objects at the
// ends in place, and a snap of another name is reported and moves nothing.
void MoveArcNeighbors(Snapper* obj, PointValue v, double angle, EnumSym snapName)
{
    if (snapName == &zcn::extendAngle1 || snapName == &zcn::extendAngle2) {
        MoveSnapConnected(obj, snapName, v, angle);
    } else if (snapName == &zcn::extendRadius || snapName == &zcn::extendRadius2) {
        const bool start = snapName == &zcn::extendRadius;
        const PointValue g =
            BandGrowthAt(obj, v, GetRealProp(obj, start ? &zcp::angle1 : &zcp::angle2));
        MoveSnapConnected(obj, start ? &zcn::extendAngle1 : &zcn::extendAngle2, g, angle);
    } else if (snapName != &zcn::extendDepth && snapName != &zcn::extendDepth2) {
        ZR_IMPOSSIBLE_AS(kZrSourceName);
        return;
    }
    MoveArcDrawAttachesConnected(obj, v, angle, snapName);
}

// A stretch changes the shape's size, which the move that the handle records for undo does not
// keep: undo keeps the whole shape as it was.
void DrawBeginStretch(Snapper* obj, PointValue offset, void* stretch)
{
    // Recorded before the parent's handler runs, while the shape still has its old size.
    UndoChangeObj(obj);
    if (auto fn =
            Above<void (*)(Snapper*, PointValue, void*)>(gBasicDraw, kDsBeginStretchAnimation))
        fn(obj, offset, stretch);
}

void InitBasicDraw()
{
    SnapperClass* klass = MakeClass("BasicDraw", GetObjCursorClass(), nullptr, nullptr);
    if (!klass) return;
    // Set before the slots are filled, because the handlers find the parent class through this
    // pointer. If the class could not be made it stays null.
    gBasicDraw = klass;
    SetClassOwnGraphs(klass);
    SetSlot(klass, kDsInvisible, &DrawInvisible);
    SetSlot(klass, kDsSetLineType, &SetLineType);
    SetSlot(klass, kDsSetLineColor, &SetLineColor);
    SetSlot(klass, kDsTmpShow, &TmpShow);
    SetSlot(klass, kDsTmpRestore, &TmpRestore);
    SetSlot(klass, kDsTmpVisible, &TmpVisible);
    SetSlot(klass, kDsEnter, &DrawEnter);
    SetSlot(klass, kDsDeselected, &DrawDeselected);
    SetSlot(klass, kDsSelected, &DrawSelected);
    SetSlot(klass, kDsDrop, &DrawDrop);
    SetSlot(klass, kDsBeginStretchAnimation, &DrawBeginStretch);
    SetSlot(klass, kDsDisconnected, &DrawDisconnected);
    SetSlot(klass, kDsVerifyLoad, &DrawVerifyLoad);
    SetSlot(klass, kDsLoaded, &DrawLoaded);
    SetSlot(klass, kDsIsDrawConnection, &AnswerOne);
    SetSlot(klass, kDsSetRoom, &NoRoom);
    // Kept on the class as the default for shapes without a word of their own: line type 1, line
    // colour 1, no fill.
    PutProp(klass, &zp::DrawProps, MakeDrawProps(1, 1, 0));
}

void InitBasicSurf()
{
    // BasicDraw has to exist by now, since it is looked up by name as the parent. Only the slots
    // that differ for a filled shape are set here.
    SnapperClass* klass = MakeClass("BasicSurf", DrawClass("BasicDraw"), nullptr, nullptr);
    if (!klass) return;
    gBasicSurf = klass;
    SetClassOwnGraphs(klass);
    SetSlot(klass, kDsInvisible, &SurfInvisible);
    SetSlot(klass, kDsSetFillColor, &SetFillColor);
}

void InitDrawEdge()
{
    auto* parent = static_cast<SnapperClass*>(GetClass(kDrawPkg, "BasicEdgeClass"));
    SnapperClass* klass = MakeClass("DrawEdge", parent, NewGraph(), NewGraph());
    if (!klass) return;
    gDrawEdge = klass;
    SetClassHidden(klass);
    SetClassOwnGraphs(klass);
    // A single Draw attach at the edge's own origin is where the joined shapes meet.
    Attach* attach = AttachPointXY(nullptr, &zn::none, 0, 0, &zt::Draw);
    PutAttachZGroup(attach, &zg::DrawRight);
    PutAttachCarry(attach);
    PutClassSnaps(klass, nullptr, 0.9, attach);
    SetSlot(klass, kDsInsertedAsEdge, &EdgeInserted);
    SetSlot(klass, kDsIsDisconnectable, &EdgeIsDisconnectable);
    SetSlot(klass, kDsDisconnected, &EdgeDisconnected);
    SetSlot(klass, kDsLoaded, &EdgeLoaded);
    SetSlot(klass, kDsVerifyLoad, &EdgeVerifyLoad);
}
