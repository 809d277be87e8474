// The series' door cabinets on the hidden real windows of the current drawing: the series'
// classes linked through its registry, plan sections of the series with their 2.5D sections in
// the drawing view, a catalogue of the test's own (article rows of the cabinets and the sink,
// both valid-colour tables) and cabinets hung by their left snap on a section's left upright.
#pragma once

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/colour.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/cabinets/cabinet.h"
#include "dravik/q5/cabinets/shelf.h"
#include "dravik/q5/registry.h"
#include "kernel/basic/hash.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/grid.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/view.h"
#include "kernel/custom/attach/updown.h"
#include "kernel/custom/customsym.h"
#include "kernel/item/item.h"
#include "std/common/classkit.h"
#include "std/common/stdsyms.h"
#include "tests/dravik/q5/objects_fixture.h"

class Q5CabinetTest : public Q5ObjectsTest {
protected:
    // The shared projection at rest draws (x, y, z) at (x + k y, k y + z).
    static constexpr double k = 0.4596194077712559;

    void SetUp() override
    {
        Q5ObjectsTest::SetUp();
        const std::string db = (dir() / "cabinets.db").string();
        std::ofstream(db, std::ios::binary) << kCabinetCatalogue;
        OpenDataBase(db.c_str());
        int32_t n = 0;
        const DravikQ5ClassEntry* list = DravikQ5ClassList(&n);
        for (int32_t i = 0; i < n; ++i)
            if (list[i].init) PutLazyClassInit("DravikQ5", list[i].name, list[i].init);
        // Defined once here: the first definition finds the installation's folders.
        int32_t count = 0;
        const char* const* names = DravikQ5DoorCabinetNames(&count);
        for (int32_t i = 0; i < count; ++i) GetClass("DravikQ5", names[i]);
        GetClass("DravikQ5", "Sink");
        Reports().clear();
    }
    void TearDown() override
    {
        DravikQ5EndFrontExchange(nullptr);
        Q5ObjectsTest::TearDown();
    }

    // Row keys in an order their sorting changes: "10" comes before "9".
    static constexpr const char* kCabinetCatalogue =
        "/DravikMain\n\n"
        "((TABLE ArticleLookup)\n (SCHEMA ((STR key)\n (STR article)\n (STR description)\n"
        " (STR sortKey)\n (INT package)\n (STR extraDesc)\n (STR groupKey)))\n (SIZE 7)\n (TUPLES\n"
        "  (\"Q5 WoodCabGD83x75x38BeechFoil\" \"481.083.20\" \"Glass doors\" \"1600\" 1 \"\" "
        "\"Q5\")\n"
        "  (\"Q5 WoodCabWD44x113x38BeechFoil\" \"481.044.20\" \"Tall\" \"1606\" 1 \"\" \"Q5\")\n"
        "  (\"Q5 MCabGDDoorH75ChromeMilkGlass\" \"482.075.42\" \"Glass 75\" \"1613\" 1 \"\" "
        "\"Q5\")\n"
        "  (\"Q5 MCabGSDoorH113ChromeClearGlass\" \"482.113.41\" \"Tall glass\" \"1616\" 1 \"\" "
        "\"Q5\")\n"
        "  (\"Q5 MCabA113MetalWhiteBirchVaneerVertical\" \"483.113.52\" \"A\" \"1620\" 1 \"\" "
        "\"Q5\")\n"
        "  (\"Q5 KitchenCabinetSteel\" \"484.102.60\" \"Kitchen\" \"1623\" 1 \"\" \"Q5\")\n"
        "  (\"Q5 Sink\" \"484.102.61\" \"Sink\" \"1624\" 1 \"\" \"Q5\")))\n\n"
        "((TABLE DravikStdColorLookup)\n (SCHEMA ((STR key)\n (INT red)\n (INT green)\n"
        " (INT blue)))\n (SIZE 8)\n (TUPLES\n  (\"BeechFoil\" 214 178 128)\n"
        "  (\"Birch\" 236 216 172)\n  (\"BirchVaneer\" 232 212 166)\n"
        "  (\"Chrome\" 196 198 204)\n  (\"ClearGlass\" 206 228 232)\n"
        "  (\"GreenGlass\" 150 200 172)\n  (\"MetalWhite\" 238 238 232)\n"
        "  (\"Steel\" 178 182 186)))\n\n"
        "/DravikQ5\n\n"
        "((TABLE CabinetValidColor)\n (SCHEMA ((STR key)\n (STR cabclass)\n (STR validColor)))\n"
        " (SIZE 4)\n (TUPLES\n  (\"9\" \"WoodCabinetGlassDDoor\" \"BeechFoil\")\n"
        "  (\"10\" \"MetalCabinetDDoorH75\" \"Chrome\")\n"
        "  (\"2\" \"WoodCabinetGlassDDoor\" \"Birch\")\n"
        "  (\"3\" \"KitchenCabinet\" \"Steel\")))\n\n"
        "((TABLE CabinetValidColorGerman)\n (SCHEMA ((STR key)\n (STR cabclass)\n"
        " (STR validColor)))\n (SIZE 1)\n (TUPLES\n  (\"1\" \"MetalCabinetDDoorH75\" "
        "\"Chrome\")))\n";

    static SnapperClass* Class(const char* name)
    {
        return static_cast<SnapperClass*>(GetClass("DravikQ5", name));
    }
    static Point3Value P(double x, double y, double z) { return {x + k * y, k * y + z, 0}; }

    struct Bay {
        Snapper* plan;
        Snapper* elev;
    };
    // A plan section of the series, chrome, 0.383 deep on gables of 1.904, with its 2.5D section
    // of the depth at (x, 5); both in the drawing view.
    Bay Section(double x, double width, double depth = 0.383)
    {
        Snapper* plan = Make(Class("Q5Shelf"), x, 0, 0, 2);
        PutRealProp(plan, &zcs::width, width);
        PutRealProp(plan, &zcs::depth, depth);
        PutRealProp(plan, &DravikProp::LeftHeight, 1.904);
        PutRealProp(plan, &DravikProp::RightHeight, 1.904);
        DravikQ5PutStdColor(plan, &DravikProp::FrameColor, "Chrome");
        ReshapeObj(plan);
        const char* elevClass = std::fabs(depth - 0.6) < 1e-9 ? "Q5Shelf_25D_60" : "Q5Shelf_25D_38";
        Snapper* elev = Make(Class(elevClass), x, 5, 0, 4);
        PutObjProp(elev, &zp::ref0, plan);
        PutObjProp(plan, &zp::ref, elev);
        PutRealProp(elev, &zcs::width, width);
        PutRealProp(elev, &zcs::depth, depth);
        ReshapeObj(elev);
        InsertAndShow(GetCurView(), plan, plan->p, 0);
        InsertAndShow(GetCurView(), elev, elev->p, 0);
        PutProp(plan, &zcp::dropped, 1);
        PutProp(elev, &zcp::dropped, 1);
        return {plan, elev};
    }
    // A cabinet of the class, its colours from its toolbox, hung by its left snap on the
    // section's left upright that far below the upright's top (its drop not yet run).
    Snapper* Hang(const char* name, const Bay& bay, double below = 0.3)
    {
        Snapper* cab = Make(Class(name), 0, 0, 0, 4);
        if (!cab) return nullptr;
        if (auto init = SlotOf<void (*)(Snapper*)>(cab, kSlotInitFromToolbox)) init(cab);
        ReshapeObj(cab);
        const LineValue line = GetAttachLineGlobal(FindAttach(bay.elev, &DravikZname::LeftVert));
        const PointValue top = line.p1.y < line.p2.y ? line.p1 : line.p2;
        const PointValue snap = GetSnapPos(cab, &zn::left);
        const PointValue at = MakePoint(top.x - snap.x, top.y + below - snap.y);
        InsertAndShow(GetCurView(), cab, at, 0);
        ConnectSnap(cab, bay.elev, FindSnap(cab, &zn::left), &DravikZgroup::vertical);
        return cab;
    }
    // The first drop of a placed cabinet: its drop slot, then the kernel's dropped mark.
    static void Drop(Snapper* cab)
    {
        SlotOf<void (*)(Snapper*, PointValue)>(cab, kStdDrop)(cab, cab->p);
        PutProp(cab, &zcp::dropped, 1);
    }
    // The cabinet shelves connected on the carrier's centre line, top first.
    static std::vector<Snapper*> Shelves(Snapper* carrier)
    {
        std::vector<Snapper*> out;
        for (Connect* c = GetObjConnects(carrier); c; c = c->next)
            if (Snapper* o = GetConnectObj(c))
                if (DravikIsCabShelf(o) && GetSnapNameConnect(o, &zn::center) == carrier)
                    out.push_back(o);
        std::sort(out.begin(), out.end(), [](Snapper* a, Snapper* b) {
            return GetSnapGlobalPos(a, &zn::center).y < GetSnapGlobalPos(b, &zn::center).y;
        });
        return out;
    }
    // The article numbers of the object's lines for the owner, with their amounts.
    static std::vector<std::pair<std::string, double>> Lines(const std::vector<Snapper*>& parts,
                                                             Snapper* owner)
    {
        ItemList* list = NewItemList(8);
        for (Snapper* obj : parts)
            if (auto fn = SlotOf<void (*)(Snapper*, Snapper*, ItemList*)>(obj, kSlotGetRefParts))
                fn(obj, owner, list);
        std::vector<std::pair<std::string, double>> out;
        const HashTable* items = list->items;
        for (int b = 0; items && b <= items->mask; ++b)
            for (auto* e = static_cast<StrHashEntry*>(items->buckets[b]); e; e = e->next) {
                auto* item = reinterpret_cast<Item*>(e->value);
                const auto* text = reinterpret_cast<const char*>(
                    GetPropOrNil(item, &DravikProp::itemArticleNumber));
                out.push_back({text ? text : "", GetItemQuantity(item)});
            }
        DeleteItemList(list);
        std::sort(out.begin(), out.end());
        return out;
    }
};
