// The cabinets' doors, context menus, first-drop shelves, drawing order and toolbox availability.
#include <cmath>
#include <cstring>
#include <string>

#include "dravik/main/class/snapper/acc.h"
#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/colour.h"
#include "dravik/main/reflayer.h"
#include "dravik/main/series.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/cabinets/cabinet.h"
#include "dravik/q5/cabinets/shelf.h"
#include "dravik/q5/choices.h"
#include "dravik/q5/class/snapper/support.h"
#include "dravik/q5/common.h"
#include "kernel/arch/win32/sysdep/widget/menu.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/select.h"
#include "kernel/custom/curveconv.h"
#include "kernel/custom/customsym.h"
#include "kernel/dbms/tabledb.h"
#include "std/common/classkit.h"

namespace {

// Carries the behaviour the cabinets share in the plan: doors that open and close, shelves put
// into a new cabinet, drawing layers and the lookup of valid colours. A double click toggles
// IsOpenL or IsOpenR and then runs the CabinetClass method; a menu item runs a callback that finds
// the cabinet again from the selection, toggles the property and refreshes. On a pair of doors
// both choose the leaf by the DrawCenter attach. The layer functions take the first free number
// and answer the next one, so their calls chain.
constexpr const char kPkg[] = "DravikQ5";
constexpr const char kTexts[] = "DravikMain";

// Fn has to be the signature the slot really has, as the caller alone states it. The callers below
// test the pointer first, so an empty slot just leaves that step out.
template <class Fn> Fn Cabinet(int32_t slot) { return ClassSlot<Fn>(kPkg, "CabinetClass", slot); }

double Real(const Snapper* obj, EnumSym symbol) { return obj ? GetRealPropOrZero(obj, symbol) : 0; }
int32_t Int(const Snapper* obj, EnumSym symbol)
{
    return static_cast<int32_t>(GetPropOrNil(obj, symbol));
}

// The cabinet a menu acts on: the selected one, or the one that holds a selected shelf.
Snapper* MenuCabinet()
{
    // The toggle callbacks get no argument, so the cabinet is found again here. A shelf is
    // exchanged for what its center snap is connected to, which may be nothing, hence the second
    // test of obj.
    Snapper* obj = GetSelectObj();
    if (obj && DravikIsCabShelf(obj)) obj = GetSnapNameConnect(obj, &zn::center);
    return obj && DravikQ5IsAnyCabinet(obj) ? obj : nullptr;
}

void Toggle(Snapper* obj, EnumSym door) { PutProp(obj, door, Int(obj, door) ? 0 : 1); }

// Right of the drawing centre by 1e-10 or more: the leaf on the right half, whose state is
// IsOpenL.
bool RightOfCentre(Snapper* obj, PointValue p)
{
    return p.x - TransformAttach(obj, &zn::DrawCenter).x >= 1e-10;
}

void CabinetClick(Snapper* obj, PointValue p)
{
    if (auto click = Cabinet<void (*)(Snapper*, PointValue)>(kStdClick2))
        DravikWithoutReordering([&] { click(obj, p); });
}

void CabinetMenu(Snapper* obj, pseq* items, PointValue p)
{
    if (auto menu = Cabinet<void (*)(Snapper*, pseq*, PointValue)>(kStdGetContextMenu))
        menu(obj, items, p);
}

void DoorItem(pseq* items, const char* name, ZrMenuEntryCB callback)
{
    if (!items) return;
    // One name serves as the item's name and as the key of its text in DravikMain, so a new item
    // needs a text under the same name.
    AppendPSeq(items, ZrNewMenuItem(nullptr, name, GetRs(kTexts, name), "", "", 1, 0, 0, callback,
                                    nullptr));
}

int32_t StackTopLine(Snapper* obj, int32_t n)
{
    if (!FindAttach(obj, &DravikZname::ShelfHor)) return n;
    ForEachLineItem(obj, &DravikZname::ShelfHor, &DravikIsHorizontalAcc, true, [&](Snapper* item) {
        // A hidden item uses up no number. An item with a layer method numbers its own parts from
        // n + 1 and answers the next free layer; one without takes a single layer. Two plain items
        // from 5 get 5 and 6, and the answer is 7.
        if (!DravikIsHorizontalAcc(item) || GetPropOrNil(item, &zp::Hidden)) return;
        PutObjLayer2(item, n);
        auto fn = ObjSlot<int32_t (*)(Snapper*, int32_t)>(item, kSlotUpdateStackLayer2);
        n = fn ? fn(item, n + 1) : n + 1;
    });
    return n;
}

}  // namespace

// A door changes no drawing order: the renumbering of the section's run that the change asks is
// left out.
void DravikQ5RefreshCabinet(Snapper* obj)
{
    if (!obj) return;
    if (Snapper* carrier = GetSnapNameConnect(obj, &zn::left))
        DravikWithoutReordering([carrier] { CallObjSlot(carrier, kStdUpdateStateChange); });
    DravikQ5RebuildInPlace(obj);
}

void DravikQ5ToggleDoorAt(Snapper* obj, PointValue p, int32_t twoDoors)
{
    if (!obj) return;
    // With one door the point is ignored and IsOpenL holds the state. On a pair, a click exactly
    // at the centre gives 0, below 1e-10, and so turns IsOpenR. The picture is not touched here.
    Toggle(obj, !twoDoors || RightOfCentre(obj, p) ? &DravikProp::IsOpenL : &DravikProp::IsOpenR);
}

void DravikQ5DoorMenuItems(Snapper* obj, pseq* items, PointValue p, int32_t twoDoors,
                           ZrMenuEntryCB toggleL, ZrMenuEntryCB toggleR)
{
    // The leaf is settled while the menu is built, since the callback no longer knows the point;
    // the test is the one the double click uses. The wording follows the present state, so an open
    // leaf offers the Close text.
    if (!obj) return;
    if (!twoDoors)
        DoorItem(items, Int(obj, &DravikProp::IsOpenL) ? "CloseDoorMenuItem" : "OpenDoorMenuItem",
                 toggleL);
    else if (RightOfCentre(obj, p))
        DoorItem(items,
                 Int(obj, &DravikProp::IsOpenL) ? "CloseDoorLeftMenuItem" : "OpenDoorLeftMenuItem",
                 toggleL);
    else
        DoorItem(items,
                 Int(obj, &DravikProp::IsOpenR) ? "CloseDoorRightMenuItem"
                                                : "OpenDoorRightMenuItem",
                 toggleR);
}

int32_t DravikQ5StackCabinetShelves(Snapper* obj, int32_t n)
{
    if (!FindAttach(obj, &zn::center)) return n;
    ForEachLineItem(obj, &zn::center, &DravikIsCabShelf, false, [&](Snapper* item) {
        if (!DravikIsCabShelf(item) || GetPropOrNil(item, &zp::Hidden)) return;
        PutObjLayer2(item, n);
        auto fn = ObjSlot<int32_t (*)(Snapper*, int32_t)>(item, kSlotUpdateStackLayer2);
        n = fn ? fn(item, n + 1) : n + 1;
    });
    return n;
}

void DravikQ5ToggleOpenL()
{
    if (Snapper* obj = MenuCabinet()) {
        Toggle(obj, &DravikProp::IsOpenL);
        DravikQ5RefreshCabinet(obj);
    }
}

void DravikQ5ToggleOpenR()
{
    if (Snapper* obj = MenuCabinet()) {
        Toggle(obj, &DravikProp::IsOpenR);
        DravikQ5RefreshCabinet(obj);
    }
}

void DravikQ5TwoDoorClick(Snapper* obj, PointValue p)
{
    if (!obj) return;
    DravikQ5ToggleDoorAt(obj, p, 1);
    CabinetClick(obj, p);
}

void DravikQ5OneDoorClick(Snapper* obj, PointValue p)
{
    if (!obj) return;
    DravikQ5ToggleDoorAt(obj, p, 0);
    CabinetClick(obj, p);
}

void DravikQ5TwoDoorContextMenu(Snapper* obj, pseq* items, PointValue p)
{
    CabinetMenu(obj, items, p);
    DravikQ5DoorMenuItems(obj, items, p, 1, &DravikQ5ToggleOpenL, &DravikQ5ToggleOpenR);
}

void DravikQ5OneDoorContextMenu(Snapper* obj, pseq* items, PointValue p)
{
    CabinetMenu(obj, items, p);
    DravikQ5DoorMenuItems(obj, items, p, 0, &DravikQ5ToggleOpenL, &DravikQ5ToggleOpenR);
}

void DravikQ5DropCabinet(Snapper* obj, PointValue p) { DravikQ5DropCabinetShelves(obj, p, 0); }

void DravikQ5DropCabinetShelves(Snapper* obj, PointValue p, int32_t vShaped)
{
    if (auto drop = Cabinet<void (*)(Snapper*, PointValue)>(kStdDrop)) drop(obj, p);
    DravikQ5InsertFirstDropShelves(obj, vShaped);
}

void DravikQ5InsertFirstDropShelves(Snapper* obj, int32_t vShaped)
{
    // A cabinet that already counts as dropped gets no second set of shelves.
    if (!obj || !IsFullyAlive(obj) || IsDropped(obj)) return;
    const int32_t glass = Int(obj, &DravikProp::HasGlasShelves);
    // Both branches make a colour that belongs to this function, so the delete after the insertion
    // does not touch the cabinet's own FrameColor.
    DravikColor* colour = glass ? DravikNewStdColor("ClearGlass")
                                : DravikCopyColor(reinterpret_cast<const DravikColor*>(
                                      GetObjPropOrNil(obj, &DravikProp::FrameColor)));
    DravikQ5AutoInsertShelf(FindAttach(obj, &zn::center), Int(obj, &DravikProp::NoOfShelves),
                            Real(obj, &zcs::width), Real(obj, &zcs::depth), colour, glass, 1,
                            vShaped);
    DravikDeleteColor(&colour);
}

// Shelves get the lowest numbers, then the carcass parts, the accessories on ShelfHor and the
// fronts. From 10 with two plain shelves, these get 10 and 11, LeftEdge 14, TopSheet 15 and
// TopEdge 16; with nothing on ShelfHor, Front is 17, InFront 18 and the answer 19.
int32_t DravikQ5CabinetStackLayers(Snapper* obj, int32_t n)
{
    if (!obj) return n;
    n = DravikQ5StackCabinetShelves(obj, n);
    PutGidLayer(obj, &DravikGid::LeftSheet, n);
    PutGidLayer(obj, &DravikGid::LeftSheet, n + 1);
    PutGidLayer(obj, &DravikGid::LeftEdge, n + 2);
    PutGidLayer(obj, &DravikGid::TopSheet, n + 3);
    PutGidLayer(obj, &DravikGid::TopEdge, n + 4);
    n = StackTopLine(obj, n + 5);
    PutGidLayer(obj, &DravikGid::Front, n);
    PutGidLayer(obj, &DravikGid::InFront, n + 1);
    return n + 2;
}

int32_t DravikQ5HasValidColor(const char* table, const char* className, const char* colour)
{
    if (!table || !className) return 0;
    const char* holder = FindTablePkg(kPkg, table);
    if (!holder) return 0;
    for (const std::string& key : DravikSortedTupleKeys(holder, table)) {
        // Class and colour must match letter for letter. With a null colour, a row of the class
        // that has some validColor is enough. Rows lacking either text are passed over, and a
        // table that is not found answers 0 like one without a match.
        const char* cls = GetTupleSTR(holder, table, key.c_str(), "cabclass");
        const char* valid = GetTupleSTR(holder, table, key.c_str(), "validColor");
        if (cls && valid && !std::strcmp(cls, className) &&
            (!colour || !std::strcmp(valid, colour)))
            return 1;
    }
    return 0;
}

const char* DravikQ5ValidColorTable()
{
    return DravikQ5ShowTolvigCabinet() ? "CabinetValidColor" : "CabinetValidColorGerman";
}

int32_t DravikQ5GlassDoorIsClear(Snapper*, void*)
{
    const char* sel = DravikQ5GetGlassDoorColor();
    return sel && !std::strcmp(sel, "ClearGlass") ? 1 : 0;
}

int32_t DravikQ5SelectAlways(Snapper*, void*) { return 1; }
