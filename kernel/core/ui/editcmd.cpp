#include "kernel/core/ui/editcmd.h"
#include "kernel/core/binload.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/draw/enhmetafile.h"
#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/arch/win32/sysdep/os/tempfile.h"
#include "kernel/arch/win32/sysdep/widget/clipboard.h"
#include "kernel/arch/win32/sysdep/widget/cursor.h"
#include "kernel/basic/error.h"
#include "kernel/basic/hash.h"
#include "kernel/basic/notice.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/common/cfgtables.h"
#include "kernel/common/pref.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/archive.h"
#include "kernel/core/autoinsert/autoinsert.h"
#include "kernel/core/binsave.h"
#include "kernel/core/connect.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/group.h"
#include "kernel/core/input/update.h"
#include "kernel/core/io.h"
#include "kernel/core/layer.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/edge.h"
#include "kernel/core/ui/filefilter.h"
#include "kernel/core/ui/reload.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/undo/undo.h"
#include "kernel/core/view.h"

ZR_SOURCE_NAME("kernel/core/ui/editcmd");

namespace {

constexpr int kPathBuf = 260;

int32_t gCopying = 0;
CanvasWindow* gCopyWindow = nullptr;
double gPasteX = 0, gPasteY = 0, gPasteRow = 0;
std::string gPasteFile;
int32_t gDeleteRetry = 0;
MultiSelectDeletableFn gMultiSelect = nullptr;

template <class Fn> Fn Slot(Snapper* obj, int32_t slot)
{
    return obj && obj->klass ? reinterpret_cast<Fn>(ClassSlots(ObjClass(obj))[slot]) : nullptr;
}

bool GroupDeleteOk(Snapper* obj)
{
    auto ok = Slot<int32_t (*)(Snapper*)>(obj, kBasicGroupDeleteOk);
    return !ok || ok(obj);
}

// Whether the object's group holds a numbered reference object, which a plain group delete
// would take from the objects that count on it.
bool TakesAReference(Snapper* obj)
{
    pseq* group = GetGroupSet(obj, 1, 0);
    bool found = false;
    int n = group ? group->last - group->first + 1 : 0;
    for (int i = 0; i < n && !found; i++) {
        auto* member = static_cast<Snapper*>(GetPSeq(group, i));
        found = IsFullyAlive(member) && HasProp(member, &zp::rid);
    }
    if (group) DeleteSeq(group);
    return found;
}

void CallObjSlot(Snapper* obj, int32_t slot)
{
    if (auto fn = Slot<void (*)(Snapper*)>(obj, slot)) fn(obj);
}

bool Dragging()
{
    Snapper* obj = GetSelectObj();
    if (obj && IsAnimating(obj)) return true;
    CanvasWindow* w = GetCurWindow();
    Snapper* cursor = w ? GetCursorObj(w) : nullptr;
    return cursor && IsAnimating(cursor);
}

bool Vanmor() { return IsConfigGroup("VanmorGrp") || IsConfigGroup("VanmorDev"); }

// The selection that may be copied or cut as a whole group, or null. A multi-selection that took
// the elevations of its runs along keeps, as Delete keeps, the members no reference reaches:
// their copies bring elevations of their own. The pieces hung in those references stay behind:
// the status line says how many (key: a text with %d).
Snapper* WholeSelection(Snapper* obj, const char* leftOutKey)
{
    if (GroupDeleteOk(obj)) return obj;
    if (!gMultiSelect) return nullptr;
    const int32_t leftOut = gMultiSelect(obj);
    Snapper* kept = GetSelectObj();
    if (!kept || !IsFullyAlive(kept) || !GroupDeleteOk(kept)) return nullptr;
    if (leftOut > 0) {
        // Filled by hand: a translated text is no format to trust.
        std::string text = GetRs("ZR", leftOutKey);
        const size_t at = text.find("%d");
        if (at != std::string::npos) text.replace(at, 2, std::to_string(leftOut));
        HoldStatusText(text.c_str());
    }
    return kept;
}

// A copy of a selection's group refused as a whole may leave out what its hung pieces hang on,
// as the copy of a single piece does: the file leaves out each reference object (a section's
// elevation) whose partner is not chosen, and the pieces hung in it paste as pieces waiting to
// be hung. It can when those references are all that refuses the group and at least one piece
// on them goes alone from its section. The pieces that do not, and what only they reach, are
// left out too and counted.
struct HungCopy {
    std::vector<Snapper*> leftOut;
    // The pieces copied from the references they hang in: a cut takes each from its section.
    std::vector<Snapper*> carried;
    int32_t notCopied = 0;
};

bool CopiesWithoutCarriers(Snapper* obj, HungCopy* copy)
{
    // The basic protocol's slot that Delete asks of each member.
    constexpr int32_t kIsDeletableInGroup = 186;
    if (!IsFullyAlive(obj) || GetPropOrNil(obj, &zp::ref0)) return false;
    // A piece taken alone is copied by its class as it is. The selection may hold the object
    // through another of what it is joined to (one wall of a room).
    bool chosenWith = false;
    pseq* joined = GetConnectedSet(obj, 1, 0, 0, 0);
    for (int i = joined ? joined->first : 0; joined && i <= joined->last && !chosenWith; i++)
        for (Connect* c = FirstConnect(static_cast<Snapper*>(GetPSeq(joined, i))); c && !chosenWith;
             c = c->next)
            chosenWith = c->zgroup == &zg::MultiSelect;
    if (joined) DeleteSeq(joined);
    if (!chosenWith) return false;
    pseq* set = GetGroupSet(obj, 1, 0);
    std::vector<Snapper*> group;
    for (int i = set ? set->first : 0; set && i <= set->last; i++) {
        auto* member = static_cast<Snapper*>(GetPSeq(set, i));
        if (IsFullyAlive(member)) group.push_back(member);
    }
    if (set) DeleteSeq(set);
    auto in = [](const std::vector<Snapper*>& v, const Snapper* o) {
        return std::find(v.begin(), v.end(), o) != v.end();
    };
    std::vector<Snapper*> carriers;
    for (Snapper* member : group) {
        auto* partner = reinterpret_cast<Snapper*>(GetPropOrNil(member, &zp::ref0));
        if (partner && IsAlive(partner) && !in(group, partner)) carriers.push_back(member);
    }
    if (carriers.empty()) return false;
    std::vector<Snapper*> leftOut = carriers;
    std::vector<Snapper*> carried;
    int32_t notCopied = 0;
    for (Snapper* member : group) {
        if (in(carriers, member)) continue;
        auto deletable = Slot<int32_t (*)(Snapper*)>(member, kIsDeletableInGroup);
        if (deletable && !deletable(member)) return false;
        bool hung = false;
        for (Connect* c = FirstConnect(member); c && !hung; c = c->next)
            hung = !(c->flags & kConnectBroken) && in(carriers, c->other);
        if (!hung) continue;
        if (GroupDeleteOk(member)) {
            carried.push_back(member);
        } else if (member == obj) {
            return false;
        } else {
            leftOut.push_back(member);
            notCopied++;
        }
    }
    if (carried.empty()) return false;
    // What the copy keeps is what the root reaches without those: the rest is left out too.
    std::vector<Snapper*> reached {obj};
    for (size_t i = 0; i < reached.size(); i++) {
        std::vector<Snapper*> next;
        for (Connect* c = FirstConnect(reached[i]); c; c = c->next)
            if (!(c->flags & kConnectBroken)) next.push_back(c->other);
        next.push_back(reinterpret_cast<Snapper*>(GetPropOrNil(reached[i], &zp::ref)));
        for (Snapper* o : next)
            if (o && IsFullyAlive(o) && !in(leftOut, o) && !in(reached, o)) reached.push_back(o);
    }
    for (Snapper* member : group)
        if (!in(leftOut, member) && !in(reached, member)) {
            leftOut.push_back(member);
            notCopied++;
        }
    copy->carried.clear();
    for (Snapper* piece : carried)
        if (!in(leftOut, piece)) copy->carried.push_back(piece);
    copy->leftOut = std::move(leftOut);
    copy->notCopied = notCopied;
    return true;
}

void Tell(const char* key) { DoNoticeRs("ZR", key, kNoticeIconInfo, 1, "Ok", nullptr, nullptr); }

std::vector<Snapper*> LiveMembers(Snapper* obj)
{
    std::vector<Snapper*> members;
    pseq* group = GetGroupSet(obj, 0, 0);
    for (int i = group ? group->first : 0; group && i <= group->last; i++) {
        auto* member = static_cast<Snapper*>(GetPSeq(group, i));
        if (IsFullyAlive(member)) members.push_back(member);
    }
    if (group) DeleteSeq(group);
    return members;
}

bool RefersToShared(Snapper* member)
{
    // Most objects refer to nothing and leave both properties unset.
    auto* ref = reinterpret_cast<Snapper*>(GetPropOrNil(member, &zp::ref));
    return ref && IsAlive(ref) && !GetPropOrNil(ref, &zp::OneOneRef);
}

struct WaitCursor {
    int pushed;
    WaitCursor() : pushed(ZrPushCursor(ZR_CURSOR_WAIT)) { }
    ~WaitCursor()
    {
        if (pushed) ZrPopCursor();
    }
};

std::string Folder(const char* path)
{
    std::string p = path;
    size_t cut = p.find_last_of("/\\");
    return cut == std::string::npos ? std::string() : p.substr(0, cut);
}

// ---- A pasted group that follows the pointer ----

// The basic protocol's slots the follow-up calls.
constexpr int32_t kFollowSelect = 3;
constexpr int32_t kFollowRelease = 10;
constexpr int32_t kFollowAnimate = 14;
constexpr int32_t kFollowCanBeDraged = 107;

// A caller that knows the pointer's model point (an object entering the window) gives it.
bool gFollowAtGiven = false;
PointValue gFollowAt {};

// A pointer off the plan's visible part (on the toolbox, the menu or outside the window) would
// start the group where nobody sees it: it starts in the middle of what shows instead.
PointValue PointerInModel()
{
    if (gFollowAtGiven) return gFollowAt;
    PointValue p {};
    CanvasWindow* w = GetCurWindow();
    bool read = false;
    if (w && w->pixWin)
        if (ZrWidget widget = GetPixWindowWidget(w->pixWin)) {
            ZrGetMouseWidgetPos(&p, widget);
            read = true;
        }
    View* view = GetCurView();
    if (!view) return p;
    const PointValue at = ScreenToModel(view, p);
    const RectValue shown = GetVisiblePlanRect();
    const bool inside = at.x >= shown.x && at.x <= shown.x + shown.width && at.y >= shown.y &&
                        at.y <= shown.y + shown.height;
    if (read && inside) return at;
    return MakePoint(shown.x + shown.width / 2, shown.y + shown.height / 2);
}

// The reference objects that came with the group: they are moved after it when it is dropped.
void GatherPasteRefs(Snapper* obj, int32_t refsIncluded, HashSet* refs)
{
    pseq* set = GetConnectedSet(obj, 1, 0, 0, 0);
    for (int i = set ? set->first : 0; set && i <= set->last; i++) {
        auto* member = static_cast<Snapper*>(set->cells[i]);
        if (!IsFullyAlive(member)) continue;
        auto* ref = reinterpret_cast<Snapper*>(GetPropOrNil(member, &zp::ref));
        if (!ref || !IsFullyAlive(ref) || IsInHashSet(refs, reinterpret_cast<intptr_t>(ref)))
            continue;
        if (!refsIncluded && GetPropOrNil(ref, &zp::refCount) != 1) continue;
        PutHashSet(refs, reinterpret_cast<intptr_t>(ref));
        GatherPasteRefs(ref, refsIncluded, refs);
    }
    if (set) DeleteSeq(set);
}

// The root becomes the window's object being placed: the drag starts where it stands and goes
// to the pointer; the drop closes the undo step, leaving the canvas takes the group away.
void FollowPointer(Snapper* root, int32_t refsIncluded)
{
    CanvasWindow* w = GetCurWindow();
    if (!w) {
        SetSelectObj(root, nullptr);
        return;
    }
    PointValue mouse = PointerInModel();
    PutCursorObj(w, root);
    HashSet* refs = NewHash(8);
    GatherPasteRefs(root, refsIncluded, refs);
    if (refs->count)
        PutProp(root, &zp::PasteAnimateRefSet, reinterpret_cast<intptr_t>(refs));
    else
        DeleteHash(refs);
    PointValue at = root->p;
    PutPointProp(root, &zp::PasteAnimateP, at.x, at.y);
    PutProp(root, &zp::PasteAnimate, 1);
    InvalidateBoundBox(root);
    if (auto select = Slot<void (*)(Snapper*, PointValue)>(root, kFollowSelect)) select(root, at);
    if (!IsFullyAlive(root)) return;
    auto canDrag = Slot<int32_t (*)(Snapper*)>(root, kFollowCanBeDraged);
    if (!canDrag || canDrag(root)) {
        BeginAnimation(root, MakePoint(0, 0), GetObjRot(root));
        if (auto animate = Slot<void (*)(Snapper*, PointValue)>(root, kFollowAnimate))
            animate(root, mouse);
    } else if (auto release = Slot<void (*)(Snapper*, PointValue)>(root, kFollowRelease)) {
        release(root, at);
    }
}

// The group's fully alive members, as Undo records a group's insert.
std::vector<Snapper*> LiveGroupMembers(Snapper* obj)
{
    std::vector<Snapper*> members;
    pseq* set = GetGroupSet(obj, 1, 0);
    for (int i = set ? set->first : 0; set && i <= set->last; i++) {
        auto* member = static_cast<Snapper*>(set->cells[i]);
        if (IsFullyAlive(member)) members.push_back(member);
    }
    if (set) DeleteSeq(set);
    return members;
}

// The reference objects the paste made for the group (a section's elevation, with what hangs in
// it) and theirs in turn: those only pasted members count on. One an older object counts on too
// was there before.
void GatherPastedRefs(const std::vector<Snapper*>& members, HashSet* seen,
                      std::vector<Snapper*>* made)
{
    std::map<Snapper*, intptr_t> referrers;
    for (Snapper* member : members) {
        auto* ref = reinterpret_cast<Snapper*>(GetPropOrNil(member, &zp::ref));
        if (ref && IsFullyAlive(ref) && !IsInHashSet(seen, reinterpret_cast<intptr_t>(ref)))
            ++referrers[ref];
    }
    std::vector<Snapper*> found;
    for (auto [ref, count] : referrers) {
        const intptr_t counted = GetPropOrNil(ref, &zp::refCount);
        if (counted <= 0 || counted > count) continue;
        PutHashSet(seen, reinterpret_cast<intptr_t>(ref));
        found.push_back(ref);
    }
    for (Snapper* ref : found) {
        made->push_back(ref);
        GatherPastedRefs(LiveGroupMembers(ref), seen, made);
    }
}

// Pieces of a pasted multi-selection copied without what they hung on: each in turn follows
// the pointer, to be hung where a click lets it go, as a single one does.
std::vector<Snapper*> gWaitingToHang;
Snapper* gInHand = nullptr;
// The last paste placed other chosen objects beside its pieces: pasted again, they would stay
// where the next pieces leave the pointer.
bool gPlacedBeside = false;
bool gHandOnRegistered = false;

void GiveToHang(Snapper* piece);

// After each command: once the piece in hand left the pointer (hung, refused or taken away), the
// next one still waiting follows it.
void HandOnToHang()
{
    if (!gInHand) return;
    CanvasWindow* w = GetCurWindow();
    if (w && GetCursorObj(w) == gInHand && IsFullyAlive(gInHand)) return;
    gInHand = nullptr;
    while (!gWaitingToHang.empty()) {
        Snapper* next = gWaitingToHang.front();
        gWaitingToHang.erase(gWaitingToHang.begin());
        if (IsFullyAlive(next) && IsPastedToHang(next)) {
            GiveToHang(next);
            return;
        }
    }
}

void GiveToHang(Snapper* piece)
{
    if (!gHandOnRegistered) {
        PutUpdateCallback(&HandOnToHang);
        gHandOnRegistered = true;
    }
    gInHand = piece;
    FollowPointer(piece, 1);
}

}  // namespace

int32_t ArePastedPiecesWaiting()
{
    for (Snapper* piece : gWaitingToHang)
        if (IsFullyAlive(piece) && IsPastedToHang(piece)) return 1;
    return 0;
}

int32_t DidPastePlaceOthers() { return gPlacedBeside ? 1 : 0; }

namespace {

// The pieces of the pasted group kept to be hung again.
std::vector<Snapper*> PiecesToHang(Snapper* root)
{
    std::vector<Snapper*> pieces;
    for (Snapper* member : LiveMembers(root))
        if (IsPastedToHang(member)) pieces.push_back(member);
    return pieces;
}

// The pasted multi-selection that holds the pieces goes, so that each is a piece of its own; the
// first follows the pointer, the others wait where they were pasted.
void HangInTurn(Snapper* root, const std::vector<Snapper*>& pieces)
{
    std::vector<Snapper*> multis;
    for (Snapper* piece : pieces)
        for (Connect* c = FirstConnect(piece); c; c = c->next)
            if (c->zgroup == &zg::MultiSelect && c->other &&
                std::find(multis.begin(), multis.end(), c->other) == multis.end())
                multis.push_back(c->other);
    for (Snapper* member : LiveMembers(root))
        if (std::find(pieces.begin(), pieces.end(), member) == pieces.end() &&
            std::find(multis.begin(), multis.end(), member) == multis.end())
            gPlacedBeside = true;
    for (Snapper* multi : multis)
        if (IsFullyAlive(multi)) {
            UnmarkGroup(multi);
            PutInDeadpool(multi, 1);
        }
    FlushDeadpool();
    gWaitingToHang.assign(pieces.begin() + 1, pieces.end());
    GiveToHang(pieces.front());
}

// The pasted group enters the open undo step, so that Undo takes it away again, and becomes
// the selection, or follows the pointer until it is dropped. The reference objects made with it
// enter too: left behind, what hangs in them would stand alone and unpriced.
void TakePasted(int32_t attach, int32_t refsIncluded)
{
    Snapper* root = GetLastPasteRoot();
    if (!root || !IsFullyAlive(root)) return;
    // A copied object the paste left out may have held the others together: what it made is
    // several groups, all of them one step.
    std::vector<Snapper*> members;
    HashSet* seen = NewHash(8);
    auto take = [&](Snapper* head) {
        UndoInsertGroup(head);
        for (Snapper* member : LiveGroupMembers(head))
            if (!IsInHashSet(seen, reinterpret_cast<intptr_t>(member))) {
                PutHashSet(seen, reinterpret_cast<intptr_t>(member));
                members.push_back(member);
            }
    };
    take(root);
    for (int32_t i = 0, n = CountLastLoadedObjs(); i < n; ++i) {
        Snapper* obj = GetLastLoadedObj(i);
        if (obj && IsFullyAlive(obj) && !IsInHashSet(seen, reinterpret_cast<intptr_t>(obj)) &&
            !HasProp(obj, &zp::rid))
            take(obj);
    }
    std::vector<Snapper*> made;
    GatherPastedRefs(members, seen, &made);
    DeleteHash(seen);
    for (Snapper* ref : made)
        if (IsFullyAlive(ref)) UndoInsertGroup(ref);
    gWaitingToHang.clear();
    gInHand = nullptr;
    gPlacedBeside = false;
    const std::vector<Snapper*> pieces = PiecesToHang(root);
    // A piece copied with other chosen objects leaves them where they were pasted.
    bool chosenWith = false;
    for (Connect* c = pieces.size() == 1 ? FirstConnect(root) : nullptr; c && !chosenWith;
         c = c->next)
        chosenWith = c->zgroup == &zg::MultiSelect;
    if (pieces.size() > 1 || (pieces.size() == 1 && (pieces.front() != root || chosenWith))) {
        HangInTurn(root, pieces);
        return;
    }
    // A piece copied without what it hung on goes to the pointer, as a new one from the toolbox.
    if (attach || IsPastedToHang(root))
        FollowPointer(root, refsIncluded);
    else
        SetSelectObj(root, nullptr);
}

// The clipboard's group as a new temporary file, or empty. A group there that is no whole,
// sound block (cut short, or bytes another program put under our format's name) is told, and
// the paste stops before it changes anything.
std::string TakeClipboardGroup()
{
    int damaged = 0;
    if (char* temp = ZrClipboardGetGroupFile(&damaged)) return temp;
    if (damaged) ShowFileMessage("DamagedClipboardGroup", nullptr, kNoticeIconWarning);
    return std::string();
}

// A paste that kept nothing (all it read of kinds this program lacks, say) leaves the drawing
// as it was: not changed, and no step to undo.
bool PasteKeptAnything()
{
    if (GetLoadedObjCount() <= 0) return false;
    for (int32_t i = 0, n = CountLastLoadedObjs(); i < n; ++i)
        if (IsFullyAlive(GetLastLoadedObj(i))) return true;
    return false;
}

// The pasted bytes are a file another program may have written: the reader checks them.
void PasteClipboardFile(const std::string& file, int32_t kind, int32_t attach, int32_t redraw)
{
    SetLoadFileName(file.c_str());
    PasteFile(file.c_str(), PointValue {gPasteX, gPasteY}, kind, attach);
    TakePasted(attach, kind);
    std::remove(file.c_str());
    ReportPasteResult(1);
    if (redraw && !Dragging()) FlushUpdates();
}

// A file pasted from its path: the group taken, the result told, the drawing changed and the
// undo step ended unless a drag carries the group on.
void EndFilePaste(int32_t attach)
{
    TakePasted(attach, 1);
    ReportPasteResult();
    if (!Dragging()) FlushUpdates();
    if (!PasteKeptAnything()) return;
    SetDrawingModified(1);
    Invalidate3DView();
    if (!Dragging()) EndUndoStep();
}

}  // namespace

// ---- State ----

int32_t IsCopying() { return gCopying > 0 ? 1 : 0; }
CanvasWindow* GetCopyWindow() { return gCopying > 0 ? gCopyWindow : nullptr; }

void ResetPasteOffset() { gPasteX = gPasteY = gPasteRow = 0; }

void AdvancePasteOffset()
{
    if (gPasteX / 0.5 > 4 + 1e-10) {
        gPasteRow += 1.5;
        gPasteX = 0;
        gPasteY = gPasteRow;
    } else {
        gPasteX += 0.5;
        gPasteY += 0.5;
    }
}

PointValue GetPasteOffset() { return PointValue {gPasteX, gPasteY}; }

int32_t GroupHasRefs(Snapper* obj)
{
    for (Snapper* member : LiveMembers(obj))
        if (RefersToShared(member)) return 1;
    return 0;
}

void SetMultiSelectDeletable(MultiSelectDeletableFn fn) { gMultiSelect = fn; }

// ---- Copy ----

int32_t CopySelection(Snapper* obj, int32_t withData, int32_t restoreSelection)
{
    if (!IsFullyAlive(obj)) return 0;
    CanvasWindow* cur = GetCurWindow();
    View* view = GetCurView();
    if (!cur || !view) return 0;
    Snap* snap = GetWindowSelectSnap(cur);
    int32_t put = 0;
    PixWindowRec* metafile =
        NewEnhMetaFilePixWindow(GetViewPixWin(view), nullptr, nullptr, nullptr);
    CanvasWindow* temp =
        metafile ? NewCanvasWindow(FindWindowClass("DrawingWindowClass"), nullptr, metafile)
                 : nullptr;
    if (temp) {
        temp->view = NewView(temp);
        NewViewGrid(temp->view);
        gCopying++;
        gCopyWindow = temp;
        RectValue box = GetGroupBoundBox(obj);
        SetViewScale(temp->view, GetViewScale(view) / 2, 0);
        PointValue origin = GetViewOrigin(view);
        SetViewOrigin(temp->view, origin.x, origin.y);
        std::vector<Snapper*> members = LiveMembers(obj);
        bool plain = true;
        for (Snapper* member : members) {
            if (RefersToShared(member)) plain = false;
            RemoveFromView(member, 0);
        }
        for (Snapper* member : members)
            InsertAndShow(temp->view, member, GetObjPos(member), GetObjRot(member));
        PanView(temp->view, PointValue {box.x, box.y}, 0);
        QueueRedraw(temp->view, box, 0);
        FlushRedraw(temp->view);
        std::string file;
        if (withData) {
            char name[kPathBuf];
            if (ZrTempFileName(name) && WriteGroupFile(obj, name, 2, 0))
                file = name;
            else if (*name)
                std::remove(name);
        }
        put = ZrClipboardPutGroup(metafile, file.empty() ? nullptr : file.c_str(), plain ? 1 : 0);
        if (!file.empty()) std::remove(file.c_str());
        for (Snapper* member : members)
            if (IsAlive(member)) RemoveFromView(member, 0);
        ClearRedraw();
        for (Snapper* member : members)
            if (IsAlive(member)) InsertAndShow(view, member, GetObjPos(member), GetObjRot(member));
        gCopyWindow = nullptr;
        gCopying--;
        DeleteCanvasWindow(temp);
    } else if (metafile) {
        ZrCloseEnhMetaFile(metafile);
        DeletePixWindow(metafile);
    }
    if (restoreSelection && IsFullyAlive(obj)) {
        SetSelectObj(obj, snap);
        MarkGroup(obj);
        FlushUpdates();
    }
    return withData && put ? 1 : 0;
}

void CopyObj()
{
    ResetPasteOffset();
    CallObjSlot(GetSelectObj(), kBasicCopy);
}

void CopyCmd()
{
    ResetPasteOffset();
    Snapper* obj = GetSelectObj();
    if (!obj) return;
    HungCopy hung;
    if (CopiesWithoutCarriers(obj, &hung)) {
        SetGroupFileLeavesOut(&hung.leftOut);
        CopyObj();
        SetGroupFileLeavesOut(nullptr);
        if (hung.notCopied > 0) {
            std::string text = GetRs("ZR", "NotCopiedHung");
            const size_t at = text.find("%d");
            if (at != std::string::npos) text.replace(at, 2, std::to_string(hung.notCopied));
            HoldStatusText(text.c_str());
        }
    } else if (WholeSelection(obj, "NotCopiedHung")) {
        CopyObj();
    } else {
        CopySelection(obj, 0, 1);
    }
}

void CutObj()
{
    ResetPasteOffset();
    Snapper* obj = GetSelectObj();
    if (IsFullyAlive(obj)) CallObjSlot(obj, kBasicCut);
    SetDrawingModified(1);
}

// A cut takes what its copy put on the clipboard: the hung pieces the copy carried go from their
// sections, the rest of it as Delete takes it, with what stood on it, in one step.
void CutWithoutCarriers(Snapper* obj, const HungCopy& hung)
{
    WaitCursor wait;
    auto in = [](const std::vector<Snapper*>& v, const Snapper* o) {
        return std::find(v.begin(), v.end(), o) != v.end();
    };
    // Gathered before the copy, which gives up the selection that joins them.
    std::vector<Snapper*> going = hung.carried;
    pseq* set = GetGroupSet(obj, 1, 0);
    for (int i = set ? set->first : 0; set && i <= set->last; i++) {
        auto* member = static_cast<Snapper*>(GetPSeq(set, i));
        if (IsFullyAlive(member) && !in(hung.leftOut, member) && !in(going, member))
            going.push_back(member);
    }
    if (set) DeleteSeq(set);
    SetGroupFileLeavesOut(&hung.leftOut);
    const int32_t put = CopySelection(obj, 1, 0);
    SetGroupFileLeavesOut(nullptr);
    // A copy that failed keeps the objects: nothing is deleted that is not on the clipboard.
    if (!put) return;
    BlockEndUndoStep();
    int32_t standing = 0;
    for (Snapper* s : going) {
        if (!IsFullyAlive(s) || IsInDeadpool(s) || !GroupDeleteOk(s)) continue;
        // A piece hung in a section: its class takes it alone, with what hangs on it.
        if (TakesAReference(s)) {
            CallObjSlot(s, kBasicEditDelete);
            continue;
        }
        UndoDeleteGroup(s);
        standing += DeleteStandingOnGroup(s);
        if (IsFullyAlive(s)) DeleteGroup(s);
    }
    ClearSelectObj(GetCurWindow());
    UnblockEndUndoStep();
    EndUndoStep();
    Invalidate3DView();
    SetDrawingModified(1);
    if (hung.notCopied > 0)
        HoldCountText("NotCutHung", hung.notCopied);
    else if (standing > 0)
        HoldCountText("NotCutStanding", standing);
}

void CutCmd()
{
    ResetPasteOffset();
    UndoTouch();
    if (Snapper* obj = GetSelectObj()) {
        HungCopy hung;
        if (CopiesWithoutCarriers(obj, &hung))
            CutWithoutCarriers(obj, hung);
        else if (WholeSelection(obj, "NotCutHung"))
            CutObj();
        else
            Tell(Vanmor() ? "QVCantCutRefObj" : "CantCutRefObj");
    }
    FlushUpdates();
}

void CopyToFileCmd()
{
    strpseq* filters = AddDrawingFilters(NewStrPSeq(4), 0);
    int index = GetPrefINT("ZR", "WinDlgSaveGroupFilterInx");
    char name[kPathBuf] = "";
    char* chosen =
        OpenFileDialog(name, nullptr, filters, &index, "zr", GetPrefSTR("ZR", "favoritespath"));
    DeleteStrPSeq(filters);
    ResetPasteOffset();
    Snapper* obj = GetSelectObj();
    if (!chosen || !*chosen || !obj) return;
    WaitCursor wait;
    int32_t compressed = GetCompress();
    if (!WriteGroupFile(obj, name, 1, compressed))
        ShowFileMessage("UnknownWriteError", name, kNoticeIconWarning);
    PutPrefSTR("ZR", "favoritespath", Folder(name).c_str());
}

// ---- Paste ----

int32_t PasteCmd(int32_t attach)
{
    if (Snapper* obj = GetSelectObj()) {
        CallObjSlot(obj, kBasicPaste);
        return 1;
    }
    return PasteNext(attach);
}

int32_t PasteNext(int32_t attach) { return PasteGroupAtNext(attach, 1); }

int32_t PasteGroupAtNext(int32_t attach, int32_t redraw)
{
    const char* main = GetMainPkgName();
    bool nestavik = main && std::strcmp(main, "NestavikMain") == 0;
    if (nestavik) AdvancePasteOffset();
    if (!ZrIsGroupOnClipboard() && !ZrIsGroupRefsOnClipboard()) return 0;
    const std::string file = TakeClipboardGroup();
    if (file.empty()) return 0;
    UndoTouch();
    WaitCursor wait;
    if (!nestavik) AdvancePasteOffset();
    PasteClipboardFile(file, 0, attach, redraw);
    if (PasteKeptAnything()) {
        SetDrawingModified(1);
        Invalidate3DView();
    }
    if (Snapper* obj = GetSelectObj()) {
        if (!Dragging()) EndUndoStep();
        if (!IsEdge(obj)) InsertEdges(obj);
    }
    return 1;
}

int32_t PasteGroupAt(int32_t attach, int32_t redraw, double x, double y)
{
    gPasteX = x;
    gPasteY = y;
    if (!ZrIsGroupOnClipboard() && !ZrIsGroupRefsOnClipboard()) return 0;
    const std::string file = TakeClipboardGroup();
    if (file.empty()) return 0;
    UndoTouch();
    WaitCursor wait;
    PasteClipboardFile(file, 0, attach, redraw);
    if (PasteKeptAnything()) {
        SetDrawingModified(1);
        Invalidate3DView();
    }
    if (GetSelectObj() && !Dragging()) EndUndoStep();
    return 1;
}

int32_t PasteFromFileCmd(int32_t attach)
{
    gPasteFile.clear();
    strpseq* filters = AddDrawingFilters(NewStrPSeq(4), 0);
    int index = GetPrefINT("ZR", "WinDlgSaveGroupFilterInx");
    char name[kPathBuf] = "";
    char* chosen = ChooseFileWithPreview(name, filters, &index, GetPrefSTR("ZR", "favoritespath"));
    DeleteStrPSeq(filters);
    if (!chosen || !*chosen) return 0;
    gPasteFile = name;
    SetPasteWarnNotClip();
    PasteRememberedFile(attach);
    PutPrefSTR("ZR", "favoritespath", Folder(name).c_str());
    return 1;
}

int32_t PasteRememberedFile(int32_t attach)
{
    if (gPasteFile.empty()) return 0;
    if (!attach) UndoTouch();
    AdvancePasteOffset();
    SetLoadFileName(gPasteFile.c_str());
    PasteFile(gPasteFile.c_str(), PointValue {gPasteX, gPasteY}, 1, attach);
    EndFilePaste(attach);
    return 1;
}

int32_t PasteFileAt(const char* path, int32_t attach, double x, double y)
{
    if (!path || !*path) return 0;
    gPasteFile = path;
    SetPasteWarnNotClip();
    if (!attach) UndoTouch();
    SetLoadFileName(gPasteFile.c_str());
    {
        // Where the caller puts it, also outside the view.
        struct KeepPositions {
            int32_t before = SetPasteIntoView(0);
            ~KeepPositions() { SetPasteIntoView(before); }
        } keep;
        PasteFile(gPasteFile.c_str(), PointValue {x, y}, 1, attach);
    }
    // The caller's point is the pointer's: the group follows it from there.
    struct FollowAt {
        FollowAt(double x, double y) { gFollowAtGiven = true, gFollowAt = MakePoint(x, y); }
        ~FollowAt() { gFollowAtGiven = false; }
    } at(x, y);
    EndFilePaste(attach);
    return GetLastPasteRoot() ? 1 : 0;
}

int32_t PasteRefCopyCmd(int32_t attach)
{
    if (!ZrIsGroupRefsOnClipboard()) return 0;
    const std::string file = TakeClipboardGroup();
    if (file.empty()) return 0;
    UndoTouch();
    WaitCursor wait;
    AdvancePasteOffset();
    PasteClipboardFile(file, 1, attach, 0);
    FlushUpdates();
    if (!PasteKeptAnything()) return 1;
    SetDrawingModified(1);
    Invalidate3DView();
    return 1;
}

// ---- Delete and crop ----

void DeleteObj()
{
    ResetPasteOffset();
    UndoTouch();
    CanvasWindow* w = GetCurWindow();
    Snapper* obj = GetSelectObj();
    if (w && !Dragging())
        if (auto cancel = reinterpret_cast<WindowFn>(GetWindowSlot(w->klass, kWinOnCancelInsert)))
            cancel(w);
    if (IsFullyAlive(obj)) CallObjSlot(obj, kBasicEditDelete);
    SetDrawingModified(1);
}

void DeleteCmd()
{
    if (Snapper* obj = GetSelectObj()) {
        if (GroupDeleteOk(obj)) {
            DeleteObj();
        } else if (!gDeleteRetry && gMultiSelect) {
            gDeleteRetry = 1;
            // The pieces hung in the runs' elevations stay: the status line says how many.
            const int32_t leftOut = gMultiSelect(obj);
            Snapper* kept = GetSelectObj();
            if (leftOut > 0 && kept && IsFullyAlive(kept) && GroupDeleteOk(kept))
                HoldCountText("NotDeletedHung", leftOut);
            DeleteCmd();
            gDeleteRetry = 0;
        } else {
            Tell(Vanmor() ? "QVCantDeleteRefObj" : "CantDeleteRefObj");
        }
    }
    FlushUpdates();
}

void CropCmd()
{
    CanvasWindow* w = GetCurWindow();
    if (!w) return;
    WaitCursor wait;
    HashTable* marked = GetMarkedSet(w);
    std::vector<Snapper*> others;
    for (ViewEntry* e = w->view->objects->next; e; e = e->next) {
        Snapper* obj = e->link->obj;
        if (marked && IsInHashSet(marked, reinterpret_cast<intptr_t>(obj))) continue;
        others.push_back(obj);
    }
    // What stands on a run the crop takes goes with it, as it does on Delete, unless it is
    // among the chosen: those the crop keeps, and the status line tells they stood on it.
    std::vector<Snapper*> going;
    for (Snapper* obj : others)
        if (IsFullyAlive(obj) && !IsInDeadpool(obj) && GroupDeleteOk(obj)) going.push_back(obj);
    int32_t keptStanding = 0;
    for (Snapper* piece : GetStandingPieces(going))
        if (marked && IsInHashSet(marked, reinterpret_cast<intptr_t>(piece))) keptStanding++;
    // One step for the whole crop: a class that deletes a piece of its own (one hung in a
    // section) ends no step of its own here.
    BlockEndUndoStep();
    KeepStandingPieces(marked);
    for (Snapper* obj : others) {
        if (!IsFullyAlive(obj) || IsInDeadpool(obj) || !GroupDeleteOk(obj)) continue;
        if (TakesAReference(obj)) {
            // Its class allows the delete although its group holds a numbered reference (the
            // section a piece hangs in): Delete takes the piece alone, and so does the crop.
            CallObjSlot(obj, kBasicEditDelete);
            continue;
        }
        UndoDeleteGroup(obj);
        DeleteGroup(obj);
    }
    KeepStandingPieces(nullptr);
    UnblockEndUndoStep();
    EndUndoStep();
    Invalidate3DView();
    if (keptStanding > 0) HoldCountText("KeptStandingCrop", keptStanding);
}
