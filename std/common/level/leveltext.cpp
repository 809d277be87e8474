// The label of a building level.
#include "std/common/level/leveltext.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <unordered_map>

#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/basic/colour.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/units.h"
#include "kernel/class/cursor/objcursor.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/binload.h"
#include "kernel/core/connect.h"
#include "kernel/core/develop/displayflags.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/graph/gtext.h"
#include "kernel/core/level/level.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/undo/undo.h"
#include "kernel/core/view.h"
#include "std/common/classkit.h"
#include "std/common/level/contents.h"
#include "std/common/level/level.h"
#include "std/common/stdsyms.h"

// Draws and drives the label tied to a building level: an upright box of status lines with a
// triangular marker and a leader to the level. The tie is the InvisibleConnect snap, through which
// GetLevelOfText finds the level for the text, the status line and the menu. ReshapeLevelText
// rebuilds graphs and snaps around an anchor kept in label coordinates as LevelSnapPos. During a
// move LevelSavePos, a fixed drawing point, takes its place: TextBeginAnimation stores it and
// breaks the connection, TextEndAnimation turns it back into an anchor and mends the connection.
// InitLevelTextClass installs the handlers over those of the object cursor class, which several of
// them still call.
ZR_SOURCE_NAME("std/common/level/leveltext");

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTextHeight = 0.12;
constexpr double kBoxHeight = 0.25;
// Leg length of the marker triangle. It is also half of kBoxHeight, which MakeSnaps relies on to
// put the centre snap midway up the left edge of a box of minimum height.
constexpr double kMarker = 0.125;
constexpr double kMarkerInset = 0.25 / 12;
constexpr double kFarLeader = 1000;
// Slot indexes: the first three go into the label's class table, kWindowContextMenu is looked up
// in the table of the window's class.
constexpr int32_t kRotated = 38, kMayTurnNew = 152, kFeatureSnapShape = 175,
                  kWindowContextMenu = 20;

// A press on the marker, until the next release.
bool gPressed = false;

SnapperClass* Parent() { return GetObjCursorClass(); }

// Reads the slot from the parent class and not from the label's own, where the handlers below
// would find themselves and recurse. The cast is unchecked, so Fn must match the slot's real
// signature.
template <class Fn> Fn ParentSlot(int32_t slot)
{
    return reinterpret_cast<Fn>(ClassSlots(Parent())[slot]);
}

const char* Rs(const char* key) { return GetRs("StdCommon", key); }

// Turns p about the origin; a quarter turn takes (1, 0) to (0, 1). The box is drawn turned by -rot
// inside the label, so -rot leads from box to label coordinates and +rot back again.
PointValue Rotate(PointValue p, double angle)
{
    const double c = std::cos(angle), s = std::sin(angle);
    return MakePoint(c * p.x - s * p.y, s * p.x + c * p.y);
}

// The anchor of the leader in label coordinates.
PointValue Anchor(const Snapper* label)
{
    // A saved position is a drawing point, so converting it anew on each call keeps the leader's
    // end still while the label moves under it. LevelSnapPos is already in label coordinates and
    // would travel with the label.
    if (HasProp(label, &StdCommonProp::LevelSavePos))
        return InverseTransformObjPos(label, GetPointProp(label, &StdCommonProp::LevelSavePos));
    return GetPointPropOrZero(label, &StdCommonProp::LevelSnapPos);
}

// The triangle fills the corner at the box's right edge, kMarkerInset away from both sides.
// OnMarker repeats these three points, so a change of shape must be made in both places.
Graph* Marker(double w, bool pressed)
{
    Graph* shade = NewGShade(pressed ? 1 : 0, 10);
    PutGraphId(shade, &gd::Shade);
    SetGraphFillColorIndex(shade, 10);
    AddGShadePointXY(shade, w - kMarker - kMarkerInset, kMarkerInset);
    AddGShadePointXY(shade, w - kMarkerInset, kMarkerInset);
    AddGShadePointXY(shade, w - kMarkerInset, kMarker + kMarkerInset);
    return shade;
}

// Whether the point (drawing coordinates) lies on the marker.
bool OnMarker(const Snapper* label, PointValue p)
{
    const double w = LevelTextWidth(LevelTextLines(label));
    // Undoing the label's transform leaves the point in label coordinates; the extra turn by rot
    // cancels the box's own -rot, so the test runs where the box is axis-aligned.
    const PointValue body = Rotate(InverseTransformObjPos(label, p), label->rot);
    const PointValue a = MakePoint(w - kMarker - kMarkerInset, kMarkerInset);
    const PointValue b = MakePoint(w - kMarkerInset, kMarkerInset);
    const PointValue c = MakePoint(w - kMarkerInset, kMarker + kMarkerInset);
    auto side = [&](PointValue u, PointValue v) {
        return (v.x - u.x) * (body.y - u.y) - (v.y - u.y) * (body.x - u.x);
    };
    // Each value tells on which side of an edge the point lies. Equal signs on all three mean
    // inside, whichever way round the corners run, and a point on an edge gives 0 and counts as a
    // hit.
    const double s1 = side(a, b), s2 = side(b, c), s3 = side(c, a);
    return (s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0);
}

// Builds the centre snap and, chained to it, the connecting snap at the anchor. A label that
// already has snaps gets them reshaped, and its existing chain is returned; null gives the class's
// snaps, with both points at the origin.
Snap* MakeSnaps(Snapper* label)
{
    Snap* previous = label ? label->snap : nullptr;
    if (previous) BeginSnapReshape(previous);
    SnapClass* basic = GetBasicSnapClass();
    const double rot = label ? label->rot : 0;
    const PointValue centre = label ? Rotate(MakePoint(0, kMarker), -rot) : MakePoint(0, 0);
    Snap* first =
        NewSnapXY("StdCommon", basic, nullptr, centre.x, centre.y, kPi, nullptr, &zn::center);
    PutSnapZGroup(first, &zg::center);
    PutSnapActive(first, 0);
    // Together with the snap's own angle kPi and the label's rot this adds up to zero.
    PutSnapDrawRot(first, -rot - kPi);
    const PointValue anchor = label ? Anchor(label) : MakePoint(0, 0);
    Snap* connect = NewSnapXY("StdCommon", basic, first, anchor.x, anchor.y, kPi,
                              &StdCommonSnap::LevelText, &StdCommonZname::InvisibleConnect);
    PutSnapZGroup(connect, &zg::left2);
    PutSnapActive(connect, 0);
    return previous ? previous : first;
}

void Refresh(Snapper* label)
{
    RefreshObj(label, [&] { ReshapeLevelText(label); });
}

// ---- Slots ----

void TextDrag(Snapper* label, PointValue p)
{
    ParentSlot<void (*)(Snapper*, PointValue)>(kStdDrag)(label, p);
    // As the label moves, the fixed drawing point has new label coordinates, so the leader must be
    // rebuilt at each drag step.
    if (HasProp(label, &StdCommonProp::LevelSavePos) && IsAnimating(label)) {
        AnimateReshaped(label);
        ReshapeLevelText(label);
    }
}

// The parent's select runs first, and the label is checked for being alive afterwards, before its
// marker is tested. A hit redraws the marker as pressed and arms the menu that TextRelease opens.
void TextSelect(Snapper* label, PointValue p)
{
    ParentSlot<void (*)(Snapper*, PointValue)>(kStdSelect)(label, p);
    if (IsFullyAlive(label) && OnMarker(label, p)) {
        gPressed = true;
        Refresh(label);
    }
}

void TextClick2(Snapper* label, PointValue p)
{
    if (auto select = ObjSlot<void (*)(Snapper*, PointValue)>(label, kStdSelect)) select(label, p);
}

void TextRelease(Snapper* label, PointValue p)
{
    if (gPressed) {
        // Cleared before the refresh, because Marker's look is taken from this flag while the
        // graph is rebuilt.
        gPressed = false;
        Refresh(label);
        if (Snapper* level = GetLevelOfText(label)) {
            // The level gets a full press and release before the menu opens, since the menu's
            // commands work on the current selection.
            if (auto select = ObjSlot<void (*)(Snapper*, PointValue)>(level, kStdSelect))
                select(level, p);
            if (auto release = ObjSlot<void (*)(Snapper*, PointValue)>(level, kStdRelease))
                release(level, p);
            CanvasWindow* w = GetCurWindow();
            View* view = GetCurView();
            if (w && view)
                if (auto menu = reinterpret_cast<intptr_t (*)(CanvasWindow*, int32_t, PointValue)>(
                        GetWindowSlot(w->klass, kWindowContextMenu)))
                    menu(w, 0, ModelToScreen(view, p));
        }
    }
    ParentSlot<void (*)(Snapper*, PointValue)>(kStdRelease)(label, p);
}

void TextEnter(Snapper* label, PointValue p)
{
    // This position lasts just for the parent's handler: the reshape below puts the snap back at
    // the anchor.
    PutSnapPos2(label, &StdCommonZname::InvisibleConnect, MakePoint(-0.2, -0.2));
    ParentSlot<void (*)(Snapper*, PointValue)>(kStdEnter)(label, p);
    ReshapeLevelText(label);
}

void TextRotated(Snapper* label, double angle)
{
    if (auto parent = ParentSlot<void (*)(Snapper*, double)>(kRotated)) parent(label, angle);
    Refresh(label);
}

void TextBeginAnimation(Snapper* label, PointValue offset)
{
    // An existing LevelSavePos is kept, so a repeated begin can't replace the first anchor point.
    // A label without a level has nothing to hold on to and moves like any other object.
    if (!HasProp(label, &StdCommonProp::LevelSavePos) && GetLevelOfText(label)) {
        UndoChangeObj(label);
        // The position is read while the snap is still connected; breaking the connection
        // afterwards lets the label move without its level.
        const PointValue at = GetSnapGlobalPos(label, &StdCommonZname::InvisibleConnect);
        PutPointProp(label, &StdCommonProp::LevelSavePos, at.x, at.y);
        SafeBreakSnapNameConnect(label, &StdCommonZname::InvisibleConnect);
    }
    if (auto parent = ParentSlot<void (*)(Snapper*, PointValue)>(kStdBeginAnimation))
        parent(label, offset);
}

void TextEndAnimation(Snapper* label, PointValue moved, double turned)
{
    auto parent = ParentSlot<void (*)(Snapper*, PointValue, double)>(kStdEndAnimation);
    if (!HasProp(label, &StdCommonProp::LevelSavePos)) {
        if (parent) parent(label, moved, turned);
        return;
    }
    // The label now stands at its new place, so the conversion yields the new anchor. For an
    // unturned, unscaled label dropped at (2, 1) with the saved point (1, 3) it is (-1, 2).
    const PointValue anchor =
        InverseTransformObjPos(label, GetPointProp(label, &StdCommonProp::LevelSavePos));
    PutPointProp(label, &StdCommonProp::LevelSnapPos, anchor.x, anchor.y);
    // Anchor prefers the saved position, and the text is left out while it exists, so it has to go
    // before the reshape.
    RemoveProp(label, &StdCommonProp::LevelSavePos);
    ReshapeLevelText(label);
    // The label moved alone: its level, held by a broken connection, does not follow it.
    if (parent) parent(label, MakePoint(0, 0), turned);
    // Mended last, once the reshape has put the snap back on the level's point.
    SafeMendSnapNameConnect(label, &StdCommonZname::InvisibleConnect);
}

void TextShowMessage(Snapper* label)
{
    if (Snapper* level = GetLevelOfText(label))
        ShowLevelInfo(level);
    else
        PutStatusText("");
}

// These fill slots where the parent's behaviour is not wanted; AnswerZero serves both kMayTurnNew
// and kStdAllowRot.
void NoRoom(Snapper*, Snapper*) { }
intptr_t AnswerZero(Snapper*) { return 0; }
Graph* NoFeatures(Snapper*) { return nullptr; }

void TextStateChange(Snapper* label)
{
    if (auto parent = ParentSlot<void (*)(Snapper*)>(kStdUpdateStateChange)) parent(label);
    UpdateLevelText(label);
}

// A label with a level shows that level's menu, selecting the level first so that the commands
// find it. If the level's class has no menu the answer is 0; the parent's menu is used just for a
// label without a level.
intptr_t TextContextMenu(Snapper* label, pseq* items, PointValue p)
{
    if (Snapper* level = GetLevelOfText(label)) {
        if (auto select = ObjSlot<void (*)(Snapper*, PointValue)>(level, kStdSelect))
            select(level, p);
        if (auto menu =
                ObjSlot<intptr_t (*)(Snapper*, pseq*, PointValue)>(level, kStdGetContextMenu))
            return menu(level, items, p);
        return 0;
    }
    auto parent = ParentSlot<intptr_t (*)(Snapper*, pseq*, PointValue)>(kStdGetContextMenu);
    return parent ? parent(label, items, p) : 0;
}

void TextScaled(Snapper* label)
{
    if (auto parent = ParentSlot<void (*)(Snapper*)>(kStdScaled)) parent(label);
    Refresh(label);
}

}  // namespace

// Classes derived from LevelText count too. The class is looked up by name, and the answer is 0
// for null or if the class isn't registered.
int32_t IsLevelText(const Snapper* obj)
{
    auto* klass = static_cast<SnapperClass*>(GetClass("StdCommon", "LevelText"));
    return obj && IsAlive(obj) && obj->klass && klass && IsInstanceOf(klass, obj) ? 1 : 0;
}

// Any fully alive object with a level record qualifies, whatever its class. Null therefore covers
// a missing snap, no connection, a dying level and a connected object that is no level.
Snapper* GetLevelOfText(const Snapper* label)
{
    if (!label || !FindSnap(label, &StdCommonZname::InvisibleConnect)) return nullptr;
    Snapper* level = GetSnapNameConnect(label, &StdCommonZname::InvisibleConnect);
    return level && IsFullyAlive(level) && GetLevelRecord(level) ? level : nullptr;
}

std::vector<std::string> LevelTextLines(const Snapper* label)
{
    std::vector<std::string> lines;
    Snapper* level = GetLevelOfText(label);
    // Without a record the list stays empty, and the box shrinks to its minimum of 0.25 by 0.25.
    const LevelRecord* r = GetLevelRecord(level);
    if (!r) return lines;
    char value[56], line[128];
    // Shown without its sign: a storey at -3 m reads the same as one at 3 m.
    FormatDist(value, sizeof value, std::fabs(r->elevation));
    mSafeSPrintf(line, "%s: %s", Rs("HeightFromGround"), value);
    lines.push_back(line);
    mSafeSPrintf(line, "%s: %s", Rs("ShowBelowOutline"),
                 Rs(ShowsBelowOutline(level) ? "Yes" : "No"));
    lines.push_back(line);
    mSafeSPrintf(line, "%s: %s", Rs("OnTop3D"), Rs(r->flag ? "Yes" : "No"));
    lines.push_back(line);
    return lines;
}

// Up to two lines fit the minimum box. Three lines give (3 - 2 + 0.5) * 0.12 + 0.25 = 0.43, which
// holds the third line's text position at 0.39.
double LevelTextBoxHeight(int32_t lines)
{
    return lines <= 2 ? kBoxHeight : (lines - 2 + 0.5) * kTextHeight + kBoxHeight;
}

double LevelTextHeight(const Snapper* label)
{
    return LevelTextBoxHeight(static_cast<int32_t>(LevelTextLines(label).size()));
}

double LevelTextWidth(const std::vector<std::string>& lines)
{
    // Measuring asks the platform; labels are rebuilt often with the lines they had.
    static std::unordered_map<std::string, double> measured;
    // Emptied just on entry, so the entries used in the loop below stay valid.
    if (measured.size() > 1024) measured.clear();
    const View* view = GetCurView();
    // With no view, the zoom of a 1:50 drawing is assumed.
    const double zoom = view ? GetViewZoom(view) : GetGraphTextScreenPixelsPerMeter() / 50;
    double widest = 0;
    for (const std::string& line : lines) {
        char key[48];
        // The measured width depends on the zoom, so it is part of the key; 17 digits keep any two
        // different zooms apart.
        std::snprintf(key, sizeof key, "%.17g|", zoom);
        auto [known, added] = measured.try_emplace(key + line);
        if (added) {
            Graph* node = NewGText(MakePoint(0, 0), kTextHeight, MakeFont(1, 1, 0), line.c_str());
            known->second = GetGraphTextRect(MakePoint(0, 0), node, zoom).width;
            DeleteGraph(node);
        }
        widest = std::max(widest, known->second);
    }
    // The text starts at 0.06, so 0.12 is left on its right: a widest line of 1.2 gives a box of
    // 1.38.
    return std::max(widest + 0.18, kBoxHeight);
}

// Picks the box corner nearest to the anchor, comparing in drawing coordinates because the box
// stays upright there, and returns it in label coordinates for the leader.
PointValue LabelLeaderCorner(const Snapper* label, PointValue anchor, double w)
{
    const PointValue at = TransformObjPos(label, anchor);
    const PointValue o = label->p;
    const PointValue corners[] = {o, MakePoint(o.x + w, o.y), MakePoint(o.x + w, o.y + kBoxHeight),
                                  MakePoint(o.x, o.y + kBoxHeight)};
    PointValue best = corners[0];
    double nearest = -1;
    for (const PointValue& c : corners) {
        const double d = (c.x - at.x) * (c.x - at.x) + (c.y - at.y) * (c.y - at.y);
        // The negative start value lets the first corner in. On a tie the later corner wins: with
        // the box at (0, 0), w = 1 and the anchor at (0.5, -1), the first two are equally near and
        // (1, 0) is taken.
        if (nearest < 0 || d <= nearest) {
            nearest = d;
            best = c;
        }
    }
    return InverseTransformObjPos(label, best);
}

Graph* MakeLevelTextGraph(Snapper* label, double w, double h)
{
    Graph* graph = NewGraph();
    // An empty graph keeps the label off paper and out of DWG output.
    if (IsPrinting() || IsDwgExporting()) return graph;
    // The leader goes into the outer graph in label coordinates; box, marker and text go into a
    // subgraph turned back by rot, so they stay level when the label is turned.
    const double rot = label ? -label->rot : 0;
    if (label) {
        const PointValue anchor = Anchor(label);
        const PointValue corner = LabelLeaderCorner(label, anchor, w);
        if (GetDistance(corner, anchor) < kFarLeader) {
            Graph* leader = AddGVector(graph, corner.x, corner.y, anchor.x, anchor.y, &gd::None);
            SetGraphLineType(leader, 2);
            SetGraphLineWidth(leader, 18);
        }
    }
    Graph* body = AddSubGraphScaled(graph, 0, 0, rot, 1, &gd::None);
    SetGraphFillColorIndex(AddGRect(body, 0, 0, w, h, &gd::None), 5);
    AppendGraph(body, Marker(w, gPressed));
    // Null, used for the class's own graph, gives a box and marker without text. A label being
    // moved also drops its lines but keeps its box.
    if (label && !HasProp(label, &StdCommonProp::LevelSavePos)) {
        int i = 0;
        for (const std::string& line : LevelTextLines(label))
            AddGText(body, kTextHeight, line.c_str(), 0.06, 0.15 + kTextHeight * i++, 1, 1, 0,
                     &gd::Text);
    }
    return graph;
}

// Lines are fetched once, so width, height and both graphs agree. The second graph is the bare
// box, without leader or marker. The bounding box is invalidated last, after graphs and snaps have
// changed.
void ReshapeLevelText(Snapper* label)
{
    if (IsBinLoading()) return;
    const std::vector<std::string> lines = LevelTextLines(label);
    const double w = LevelTextWidth(lines);
    const double h = LevelTextBoxHeight(static_cast<int32_t>(lines.size()));
    Graph* second = NewGraph();
    AddGRect(AddSubGraphScaled(second, 0, 0, -label->rot, 1, &gd::None), 0, 0, w, h, &gd::None);
    PutObjGraphs(label, MakeLevelTextGraph(label, w, h), second);
    MakeSnaps(label);
    InvalidateBoundBox(label);
}

// Unlike ReshapeLevelText this also moves the anchor to the level's present origin, so it is the
// call to make after the level has moved. Without a level the old anchor stays and the label is
// just redrawn.
void UpdateLevelText(Snapper* label)
{
    if (!label || !IsFullyAlive(label)) return;
    if (Snapper* level = GetLevelOfText(label)) {
        const PointValue anchor = InverseTransformObjPos(label, level->p);
        PutPointProp(label, &StdCommonProp::LevelSnapPos, anchor.x, anchor.y);
    }
    Refresh(label);
}

// The parent class must exist by now; without it no label class is registered.
void InitLevelTextClass()
{
    if (!Parent()) return;
    Graph* second = NewGraph();
    AddGRect(second, 0, 0, kBoxHeight, kBoxHeight, &gd::None);
    SnapperClass* klass =
        NewSnapperClass("StdCommon", "LevelText", Parent(),
                        MakeLevelTextGraph(nullptr, kBoxHeight, kBoxHeight), second);
    SetClassOwnGraphs(klass);
    // The class-level default, read by labels that have no anchor of their own yet.
    PutPointProp(klass, &StdCommonProp::LevelSnapPos, 0, 0);
    PutProp(klass, &zp::IgnoreByLevel, 1);
    PutProp(klass, &zp::DTNotOnPrinter, 1);
    PutClassSnaps(klass, MakeSnaps(nullptr), 0.9, nullptr);
    SetStdSlot(klass, kStdDrag, &TextDrag);
    SetStdSlot(klass, kStdSelect, &TextSelect);
    SetStdSlot(klass, kStdClick2, &TextClick2);
    SetStdSlot(klass, kStdRelease, &TextRelease);
    SetStdSlot(klass, kStdEnter, &TextEnter);
    SetStdSlot(klass, kRotated, &TextRotated);
    SetStdSlot(klass, kStdBeginAnimation, &TextBeginAnimation);
    SetStdSlot(klass, kStdEndAnimation, &TextEndAnimation);
    SetStdSlot(klass, kStdShowMessage, &TextShowMessage);
    SetStdSlot(klass, kStdKey, &LevelKeyPressed);
    SetStdSlot(klass, kStdReshape, &ReshapeLevelText);
    SetStdSlot(klass, kStdSetRoom, &NoRoom);
    SetStdSlot(klass, kStdUpdateStateChange, &TextStateChange);
    SetStdSlot(klass, kMayTurnNew, &AnswerZero);
    SetStdSlot(klass, kStdGetContextMenu, &TextContextMenu);
    SetStdSlot(klass, kStdAllowRot, &AnswerZero);
    SetStdSlot(klass, kFeatureSnapShape, &NoFeatures);
    SetStdSlot(klass, kStdScaled, &TextScaled);
}
