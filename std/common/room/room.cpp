// The room record, numbering and membership.
#include "std/common/room/room.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/basic/rs.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/pref.h"
#include "kernel/common/prop.h"
#include "kernel/core/connect.h"
#include "kernel/core/group.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/price.h"
#include "kernel/core/undo/undo.h"
#include "kernel/core/view.h"
#include "std/common/classkit.h"
#include "std/common/room/components.h"
#include "std/common/room/roomclear.h"
#include "std/common/room/roomnumber.h"
#include "std/common/stdsyms.h"

namespace {

// Stores a room's levels and alternative number as properties, and membership twice: the member's
// Room property points at the room, and the room's RoomSet holds the member. SetGroupRoom,
// ClearGroupRoomEx and FindObjectRoom decide which connected objects change rooms and pass the
// change on through class slots. The release hooks joined by RegisterRoomModule take an object out
// of its old room's set when its Room value goes. Numbering reads the window's other rooms afresh
// at each request. The group operations share gVisited, which must hold just the marks of the runs
// in progress.
HashSet* gVisited = nullptr;  // members met by the group operations running inside one another
RoomNoticeFn gNotice = nullptr;

bool IsOfClass(const Snapper* obj, const char* className)
{
    return obj && IsFullyAlive(obj) && IsStdInstanceOf(obj, className);
}

const char* StrProp(const Snapper* obj, EnumSym symbol)
{
    return reinterpret_cast<const char*>(GetPropOrNil(obj, symbol));
}

HashSet* Visited()
{
    InitHash(&gVisited, 32);
    return gVisited;
}

// The next entry is read before visit runs, so a visitor may take the current entry off the list.
// A visitor that returns false ends the walk; without a current window it is not called.
template <class Visit> void ForEachWindowObject(Visit visit)
{
    CanvasWindow* w = GetCurWindow();
    for (ViewEntry* e = w ? GetViewObjects(w) : nullptr; e;) {
        ViewEntry* next = e->next;
        if (e->link && e->link->obj && !visit(e->link->obj)) return;
        e = next;
    }
}

// An object that is no longer alive comes back as its own group, so callers test members with
// IsFullyAlive before changing them. The sequence is copied out, first to last inclusive, before
// it is deleted here.
std::vector<Snapper*> ConnectedMembers(Snapper* obj, int32_t followMultiSelect)
{
    std::vector<Snapper*> members;
    // An object without connections (or gone) is its own group: no walk.
    if (obj && (!IsAlive(obj) || !(GetObjConnects(obj) ? GetObjConnects(obj)->next : nullptr))) {
        members.push_back(obj);
        return members;
    }
    pseq* set = GetConnectedSet(obj, 1, 1, followMultiSelect, 1);
    for (int i = set ? set->first : 0; set && i <= set->last; i++)
        members.push_back(static_cast<Snapper*>(set->cells[i]));
    if (set) DeleteSeq(set);
    return members;
}

// The alternative numbers of the other rooms of the window with these levels.
std::vector<int32_t> OtherAltNrs(const Snapper* room, const char* t1, const char* t2,
                                 const char* t3, std::vector<Snapper*>* rooms = nullptr)
{
    // A null room leaves no room out. When rooms is given it is filled in step with alts, so equal
    // indexes mean the same room.
    std::vector<int32_t> alts;
    for (Snapper* r : GetWindowRooms()) {
        if (r == room || !SameRoomLevels(r, t1, t2, t3)) continue;
        alts.push_back(GetRoomAltNr(r));
        if (rooms) rooms->push_back(r);
    }
    return alts;
}

const char* ProgramNotice(const char* text)
{
    return ZrDoNoticeText("StdCommon", nullptr, text, 2, 1, "Continue", "_nil", "_nil");
}

void ReleaseRoomValue(PropertyHolder* holder, intptr_t value)
{
    ReleaseRoomProp(static_cast<Snapper*>(holder), reinterpret_cast<Snapper*>(value));
}

// The value is the marker that put NoPos on the object; losing the mark also takes the object out
// of that marker's NoPosSet. Nothing is touched while the window is being cleared or when either
// side is not fully alive.
void ReleaseNoPosValue(PropertyHolder* holder, intptr_t value)
{
    auto* obj = static_cast<Snapper*>(holder);
    auto* oldHolder = reinterpret_cast<Snapper*>(value);
    if (IsClearingWindow() || !obj || !oldHolder || !IsFullyAlive(obj) || !IsFullyAlive(oldHolder))
        return;
    if (HashSet* set = reinterpret_cast<HashSet*>(GetPropOrNil(oldHolder, &zp::NoPosSet)))
        RemoveHashSet(set, reinterpret_cast<intptr_t>(obj));
}

}  // namespace

// ---- Kinds ----

// Asked for every object of a price run: the class chain is walked by name, without a class
// lookup that would define the class or start its package.
bool IsStdInstanceOf(const Snapper* obj, const char* className)
{
    // Both names must match on the same class record. A class of another package with an equal
    // name does not count, but the walk goes on to its ancestors.
    for (auto* k = static_cast<const ClassRecord*>(obj ? obj->klass : nullptr); k;
         k = static_cast<const ClassRecord*>(k->parent))
        if (k->name && k->pkgName && !std::strcmp(k->name, className) &&
            !std::strcmp(k->pkgName, "StdCommon"))
            return true;
    return false;
}

int32_t IsRoomMarker(const Snapper* obj) { return IsOfClass(obj, "Room") ? 1 : 0; }

namespace {

// Whether a live object is an instance of one of the standard package's classes named, in one
// walk up its classes (asked for every object priced).
bool IsOfAnyClass(const Snapper* obj, std::initializer_list<const char*> classNames)
{
    if (!obj || !IsFullyAlive(obj)) return false;
    for (auto* k = static_cast<const ClassRecord*>(obj->klass); k;
         k = static_cast<const ClassRecord*>(k->parent)) {
        // A class of another package is skipped without ending the walk, so a class derived from
        // RectRoom elsewhere is still recognised further up.
        if (!k->name || !k->pkgName || std::strcmp(k->pkgName, "StdCommon") != 0) continue;
        for (const char* name : classNames)
            if (!std::strcmp(k->name, name)) return true;
    }
    return false;
}

}  // namespace

int32_t IsAreaRoom(const Snapper* obj)
{
    return IsOfAnyClass(obj, {"RectRoom", "PolyRoom"}) ? 1 : 0;
}

int32_t IsAnyRoom(const Snapper* obj)
{
    return IsOfAnyClass(obj, {"Room", "RectRoom", "PolyRoom"}) ? 1 : 0;
}

// ---- The record ----

int32_t GetNrRoomLevels()
{
    const int n = GetPrefINT("StdCommon", "NrRoomLevels");
    return n == 0 ? 1 : n;
}

int32_t GetShowRoomLinesInPrintout() { return GetPrefINT("StdCommon", "ShowRoomLinesInPrintout"); }

const char* GetRoomLevel(const Snapper* room, int32_t level)
{
    static EnumSym const kSymbols[] = {&zp::RoomLev1, &zp::RoomLev2, &zp::RoomLev3, &zp::RoomName};
    if (!room || level < 1 || level > 4) return "";
    // The pointer is the stored property value itself, not a copy: the caller must not free it or
    // keep it across a change of that property.
    const char* text = StrProp(room, kSymbols[level - 1]);
    return text ? text : "";
}

int32_t GetRoomAltNr(const Snapper* room)
{
    return room ? static_cast<int32_t>(GetPropOrNil(room, &zp::AltNr)) : 0;
}

Snapper* GetObjRoom(const Snapper* obj)
{
    return obj ? reinterpret_cast<Snapper*>(GetPropOrNil(obj, &zp::Room)) : nullptr;
}

HashSet* GetRoomSet(const Snapper* room)
{
    return room ? reinterpret_cast<HashSet*>(GetPropOrNil(room, &zp::RoomSet)) : nullptr;
}

int32_t IsInMainRoom(Snapper* obj)
{
    // An object without a living room counts as main. With AltNr 2 on a room, the room and its
    // members give 0; with AltNr 0 they give 1.
    if (!obj || !IsFullyAlive(obj)) return 1;
    Snapper* room = obj;
    if (!IsAnyRoom(obj)) {
        room = GetObjRoom(obj);
        if (!room || !IsFullyAlive(room)) return 1;
    }
    return GetRoomAltNr(room) ? 0 : 1;
}

int32_t GetRoomQuantity(Snapper* room)
{
    if (!room || !IsFullyAlive(room)) return 0;
    // Without UseRoomQuantity a stored RoomQuantity is ignored. With it the number is taken as it
    // stands: 5 gives 5, and 0 gives 0.
    if (!GetPropOrNil(room, &StdCommonProp::UseRoomQuantity)) return 1;
    return static_cast<int32_t>(GetPropOrNil(room, &StdCommonProp::RoomQuantity));
}

std::string GetRoomKey(Snapper* room)
{
    const int32_t n = GetNrRoomLevels();
    char key[800];
    // An unused level leaves its place empty but keeps its underscore, so the later parts hold
    // their positions. With two levels in use, level 2 "B", level 3 "12" and no alternative
    // number, the key is "_B_12_0".
    std::snprintf(key, sizeof key, "%s_%s_%s_%d", n >= 3 ? GetRoomLevel(room, 1) : "",
                  n >= 2 ? GetRoomLevel(room, 2) : "", GetRoomLevel(room, 3), GetRoomAltNr(room));
    return key;
}

void GetRoomText(Snapper* room, char* buffer, size_t size)
{
    if (!buffer || size == 0) return;
    // Terminated before the room is checked, so the buffer is a valid empty string for a null or
    // dead room.
    buffer[0] = '\0';
    if (!room || !IsFullyAlive(room)) return;
    char alt[128] = "";
    // The alternative part brings its own leading newline, so a main room gets no empty last line.
    // With two levels, "B", "12", "Kitchen", the label "Alt" and number 2 give the lines "B", "12
    // Kitchen" and "Alt 2".
    if (int32_t nr = GetRoomAltNr(room)) {
        const char* label = GetRs("StdCommon", "AlternativeNr");
        std::snprintf(alt, sizeof alt, "\n%s %d", label ? label : "", nr);
    }
    const char* l1 = GetRoomLevel(room, 1);
    const char* l2 = GetRoomLevel(room, 2);
    const char* l3 = GetRoomLevel(room, 3);
    const char* name = GetRoomLevel(room, 4);
    switch (GetNrRoomLevels()) {
    case 3:
        std::snprintf(buffer, size, "%s\n%s\n%s %s%s", l1, l2, l3, name, alt);
        break;
    case 2:
        std::snprintf(buffer, size, "%s\n%s %s%s", l2, l3, name, alt);
        break;
    default:
        std::snprintf(buffer, size, "%s %s%s", l3, name, alt);
        break;
    }
}

int32_t IsBlankText(const char* text)
{
    // Null and empty text both count as blank, as does text made up of spaces, tabs, newlines and
    // carriage returns.
    if (!text) return 1;
    for (; *text; text++)
        if (*text != ' ' && *text != '\t' && *text != '\n' && *text != '\r') return 0;
    return 1;
}

int32_t SameRoomLevels(const Snapper* room, const char* t1, const char* t2, const char* t3)
{
    // StrProp is used here, not GetRoomLevel, so an absent level reaches the comparison as null
    // and not as "".
    return SameRoomLevelTexts(StrProp(room, &zp::RoomLev1), StrProp(room, &zp::RoomLev2),
                              StrProp(room, &zp::RoomLev3), t1, t2, t3);
}

std::vector<Snapper*> GetWindowRooms()
{
    std::vector<Snapper*> rooms;
    ForEachWindowObject([&](Snapper* obj) {
        if (IsAnyRoom(obj)) rooms.push_back(obj);
        return true;
    });
    return rooms;
}

std::vector<Snapper*> GetSetMembers(const HashSet* set)
{
    // The answer is a copy, so callers can add to or remove from the set while going through it. A
    // null set gives an empty list. The mask is the index of the last bucket, hence the inclusive
    // bound.
    std::vector<Snapper*> members;
    for (int b = 0; set && b <= set->mask; b++)
        for (auto* link = static_cast<HashLink*>(set->buckets[b]); link; link = link->next)
            members.push_back(reinterpret_cast<Snapper*>(link->key));
    return members;
}

// ---- Numbering ----

void InitRoomNumbers(Snapper* room)
{
    if (!room) return;
    Snapper* nearest = nullptr;
    double best = 0;
    const std::vector<Snapper*> rooms = GetWindowRooms();
    // Squared distances between origins are enough for comparing. On a tie the room met first
    // stays: offsets (3,4) and (5,0) both give 25, and the second does not replace the first.
    for (Snapper* r : rooms) {
        if (r == room) continue;
        const double dx = r->p.x - room->p.x, dy = r->p.y - room->p.y;
        const double d = dx * dx + dy * dy;
        if (!nearest || d < best) {
            nearest = r;
            best = d;
        }
    }
    // A text the nearest room lacks is not copied, so the room keeps whatever it had there.
    if (nearest)
        for (EnumSym symbol : {&zp::RoomLev1, &zp::RoomLev2, &zp::RoomLev3, &zp::RoomName})
            if (const char* text = StrProp(nearest, symbol)) PutStrProp(room, symbol, text);
    if (GetPrefINT("StdCommon", "RoomAutoNr3") != 1 || GetPrefINT("StdCommon", "NoRoomHeaders"))
        return;
    std::vector<const char*> numbers;
    for (Snapper* r : rooms)
        if (r != room) numbers.push_back(StrProp(r, &zp::RoomLev3));
    // The room's own number counts as taken too; after the copy above it can be the same as its
    // neighbour's.
    numbers.push_back(StrProp(room, &zp::RoomLev3));
    // The new text is worked out before the property is written, because numbers holds pointers to
    // the stored texts, this room's own among them.
    const std::string next = std::to_string(NextFreeRoomNumber(numbers));
    PutStrProp(room, &zp::RoomLev3, next.c_str());
}

int32_t GetNextAltNrFor(Snapper* room, const char* t1, const char* t2, const char* t3)
{
    // Being main now is passed on separately, since the room itself is left out of the list. With
    // a null room the flag is false and the rooms of these levels are all counted.
    const bool mainAsking = room && GetRoomAltNr(room) == 0;
    return NextAltNrAmong(OtherAltNrs(room, t1, t2, t3), mainAsking);
}

int32_t GetNextAltNr(Snapper* room)
{
    return GetNextAltNrFor(room, StrProp(room, &zp::RoomLev1), StrProp(room, &zp::RoomLev2),
                           StrProp(room, &zp::RoomLev3));
}

int32_t FindAltNrCollision(Snapper* room, const char* t1, const char* t2, const char* t3,
                           int32_t alt)
{
    // An accepted number is answered as itself, so callers must test for -1 and not for zero: 0 is
    // the valid number of a main room.
    return CheckAltNrAmong(OtherAltNrs(room, t1, t2, t3), alt) == AltNrCheck::kAccepted ? alt : -1;
}

int32_t CheckAltNrs(Snapper* room, const char* t1, const char* t2, const char* t3, int32_t alt)
{
    std::vector<Snapper*> others;
    const AltNrCheck check = CheckAltNrAmong(OtherAltNrs(room, t1, t2, t3, &others), alt);
    if (check == AltNrCheck::kNegative) {
        RoomNotice(GetRs("StdCommon", "AltNrNegative"));
        return -1;
    }
    if (check == AltNrCheck::kCollision) {
        RoomNotice(GetRs("StdCommon", "AltNrCollision"));
        return -1;
    }
    // Past this point alt is 0: the room is to become main, and other main rooms of the same
    // levels must give way. The room's own number is not written here; that is left to the caller.
    if (alt >= 1) return alt;
    for (Snapper* other : others) {
        if (!IsFullyAlive(other) || GetRoomAltNr(other) != 0) continue;
        // Asked again for each room, because the previous pass may just have used up a number.
        // Null leaves no room out, so the asking room's present number counts as well if it has
        // these levels.
        const int32_t c = GetNextAltNrFor(nullptr, t1, t2, t3);
        RoomNotice(FormatChangeMainAltTo(GetRs("StdCommon", "ChangeMainAltTo"), c).c_str());
        // Recorded before the number changes, so the undo step holds the old one.
        UndoChangeObj(other);
        PutProp(other, &zp::AltNr, c);
        RebuildAnyRoom(other);
    }
    return alt;
}

void SetRoomNoticeFunction(RoomNoticeFn fn) { gNotice = fn; }

const char* RoomNotice(const char* text)
{
    // Null text, as from a missing resource, is shown as an empty notice.
    return (gNotice ? gNotice : &ProgramNotice)(text ? text : "");
}

// ---- Membership ----

namespace {
// Goes up even when the set already held the object or never had it. An unchanged count means
// neither AddRoomMember nor RemoveRoomMember got past its checks; a changed one does not prove
// that a set differs.
uint64_t gMembershipChanges = 0;
}  // namespace

uint64_t GetRoomMembershipChanges() { return gMembershipChanges; }

// Updates the room's side alone; the object's Room property is not written here. The set is
// created with the first member, and a marker room is refused as a member.
void AddRoomMember(Snapper* room, Snapper* obj)
{
    if (!obj || !room || IsRoomMarker(obj) || !IsFullyAlive(obj) || !IsFullyAlive(room)) return;
    HashSet* set = GetRoomSet(room);
    if (!set) {
        set = NewHash(8);
        PutProp(room, &zp::RoomSet, reinterpret_cast<intptr_t>(set));
    }
    PutHashSet(set, reinterpret_cast<intptr_t>(obj));
    gMembershipChanges++;
}

// Takes its arguments in the opposite order to AddRoomMember. The object serves just as a key and
// need not be alive, so one that is going away can still be taken out.
void RemoveRoomMember(Snapper* obj, Snapper* room)
{
    if (!obj || IsClearingWindow() || !room || !IsFullyAlive(room)) return;
    if (HashSet* set = GetRoomSet(room)) RemoveHashSet(set, reinterpret_cast<intptr_t>(obj));
    gMembershipChanges++;
}

void ReleaseRoomProp(Snapper* obj, Snapper* oldRoom)
{
    // The old room is recorded before the set loses the object, so undo can bring the member back.
    // While an undo runs or a step is being discarded, nothing new may be recorded.
    if (!IsUndoing() && !IsDiscardingUndoStep() && oldRoom && IsFullyAlive(oldRoom))
        UndoChangeObj(oldRoom);
    RemoveRoomMember(obj, oldRoom);
}

// Rooms never become members through this path. An object whose class leaves the slot empty is
// passed over silently.
void SetObjRoom(Snapper* obj, Snapper* room)
{
    if (IsAnyRoom(obj)) return;
    if (auto setRoom = ObjSlot<void (*)(Snapper*, Snapper*)>(obj, kStdSetRoom)) setRoom(obj, room);
}

void ClearObjRoom(Snapper* obj)
{
    if (auto clearRoom = ObjSlot<intptr_t (*)(Snapper*)>(obj, kStdClearRoom)) clearRoom(obj);
}

void SetGroupRoom(Snapper* room, Snapper* obj, std::vector<Snapper*>* group)
{
    if (!room || !obj) return;
    HashSet* visited = Visited();
    std::vector<Snapper*> added;
    const bool area = IsAreaRoom(room) != 0;
    const std::vector<Snapper*> members = ConnectedMembers(obj, 0);
    // The caller gets the whole connected group, including members that are dead or passed over
    // below.
    if (group) *group = members;
    for (Snapper* m : members) {
        if (!IsFullyAlive(m) || IsInHashSet(visited, reinterpret_cast<intptr_t>(m))) continue;
        // Marked before the room is set, so a group operation started from within SetObjRoom
        // passes this member over instead of handling it twice.
        PutHashSet(visited, reinterpret_cast<intptr_t>(m));
        added.push_back(m);
        // An area room takes no member from another room. If A is inside without a room, B has a
        // room and C lies outside, A alone is set; a marker room would take all three.
        if (area && (GetObjRoom(m) || !IsInAreaRoom(m, room))) continue;
        SetObjRoom(m, room);
    }
    // Just this run's own marks are removed. Emptying the whole table would lose the marks of an
    // operation further out.
    for (Snapper* m : added) RemoveHashSet(visited, reinterpret_cast<intptr_t>(m));
}

void ClearGroupRoomEx(Snapper* obj, int32_t followMultiSelect)
{
    if (!obj) return;
    // Read before the loop, because obj may lose its room on the way while later members still
    // have to be compared with it. Members of other rooms keep theirs.
    Snapper* room = GetObjRoom(obj);
    HashSet* visited = Visited();
    std::vector<Snapper*> added;
    for (Snapper* m : ConnectedMembers(obj, followMultiSelect)) {
        if (!IsFullyAlive(m) || IsInHashSet(visited, reinterpret_cast<intptr_t>(m))) continue;
        PutHashSet(visited, reinterpret_cast<intptr_t>(m));
        added.push_back(m);
        if (room && GetObjRoom(m) == room) ClearObjRoom(m);
    }
    for (Snapper* m : added) RemoveHashSet(visited, reinterpret_cast<intptr_t>(m));
}

void ClearGroupRoom(Snapper* obj) { ClearGroupRoomEx(obj, 1); }

void FindObjectRoom(Snapper* obj)
{
    // What is never a component (a room's own outline lines) neither joins nor lights a room.
    if (!obj || IsAnyRoom(obj) || GetPropOrNil(obj, &StdCommonProp::IsUnaffectedByRooms)) return;
    Snapper* room = GetObjRoom(obj);
    if (room) {
        // Membership of a marker room does not depend on position, so a move leaves it as it is.
        if (!IsFullyAlive(room) || IsRoomMarker(room)) return;
        if (IsAreaRoom(room)) {
            // The group leaves its area room and the highlight goes before the search. If the
            // object still lies there, the loop below gives both back.
            ClearGroupRoomEx(obj, 0);
            HighlightRoom(room, 0);
            room = nullptr;
        }
    }
    // An object marked NoPos has already lost its area room above but is given no new one.
    const bool assign = !room && !HasProp(obj, &zp::NoPos);
    // Where area rooms overlap, the first in set order that contains the object takes it. Later
    // ones can add just members still without a room, though they are highlighted too.
    for (Snapper* r : GetSetMembers(GetAreaRoomCache())) {
        if (!IsFullyAlive(r) || !(IsInAreaRoom(obj, r) || IsGroupInAreaRoom(obj, r))) continue;
        if (!assign) continue;
        SetGroupRoom(r, obj);
        HighlightRoom(r, 1);
    }
}

// ---- Joins ----

void RegisterRoomModule()
{
    // The present hooks are read, two are replaced and the whole is written back, so hooks set by
    // other modules stay.
    BasicClassHooks hooks = GetBasicClassHooks();
    hooks.addToRoom = &AddRoomMember;
    // The lambda swaps the arguments: the hook passes the room first, RemoveRoomMember expects the
    // object first.
    hooks.removeFromRoom = [](Snapper* room, Snapper* obj) { RemoveRoomMember(obj, room); };
    SetBasicClassHooks(hooks);
    PutPropFreeMethod(&zp::Room, &ReleaseRoomValue);
    PutPropFreeMethod(&zp::NoPos, &ReleaseNoPosValue);
    SetMainRoomTest(&IsInMainRoom);
    RegisterNoPosUpdates();
}

void FreeRoomModule()
{
    if (gVisited) DeleteHash(gVisited);
    // Cleared so that the deleted table cannot be reached again through Visited.
    gVisited = nullptr;
    ResetAreaRoomCache();
}
