// The accessory bases of the series without a window: the sections of the side tests, the
// series' own classes linked through its registry, and a catalogue of the test's own (article
// rows, the square-support sizes and a widths table) in place of the side tests' one.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "dravik/main/article.h"
#include "dravik/pavonex/init.h"
#include "dravik/q5/classref.h"
#include "dravik/q5/registry.h"
#include "kernel/basic/hash.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/view.h"
#include "kernel/item/item.h"
#include "tests/dravik/q5/sides_fixture.h"
#include "tests/support/pavonex_classes.h"

class Q5AccTest : public Q5SidesTest {
protected:
    void SetUp() override
    {
        Q5SidesTest::SetUp();
        FreeAllDbs();
        const std::string db = (dir() / "accessories.db").string();
        std::ofstream(db, std::ios::binary) << kAccCatalogue;
        OpenDataBase(db.c_str());
        int32_t n = 0;
        const DravikQ5ClassEntry* list = DravikQ5ClassList(&n);
        for (int32_t i = 0; i < n; ++i)
            if (list[i].init) PutLazyClassInit("DravikQ5", list[i].name, list[i].init);
    }

    // A class of the free-standing series, its package linked as the program links it.
    static SnapperClass* PavonexClass(const char* name)
    {
        LinkPavonexClasses();
        return static_cast<SnapperClass*>(GetClass("DravikPavonex", name));
    }
    // The object's snap let go at the middle of the carrier's line: the object's own doSnap
    // asked, then placed and joined there in the view. False when it refuses.
    static bool SnapOnLine(View* view, Snapper* obj, EnumSym snapName, Snapper* carrier,
                           EnumSym lineName)
    {
        Attach* line = FindAttach(carrier, lineName);
        Snap* snap = FindSnap(obj, snapName);
        if (!line || !snap) return false;
        const LineValue l = GetAttachLineGlobal(line);
        const PointValue at = MakePoint((l.p1.x + l.p2.x) / 2, (l.p1.y + l.p2.y) / 2);
        const double angle = GetAttachLineAngle(line);
        const SnapAngle placement {snap, angle, line, at};
        auto doSnap = SlotOf<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(obj, kStdDoSnap);
        if (!doSnap || !doSnap(obj, at, &placement)) return false;
        PointValue p {0, 0};
        double rot = 0;
        PlaceOnAttach(obj, snap, line, at.x, at.y, angle, &p, &rot);
        InsertInView(view, obj, p, 0);
        SetObjRot(obj, rot);
        ConnectSnap(obj, carrier, snap, GetAttachZGroup(line));
        return GetSnapNameConnect(obj, snapName) == carrier;
    }

    // Rows are listed by key: of the two rows for 65 cm the one keyed "03" comes last and wins.
    static constexpr const char* kAccCatalogue =
        "/DravikMain\n\n"
        "((TABLE ArticleLookup)\n (SCHEMA ((STR key)\n (STR article)\n (STR description)\n"
        " (STR sortKey)\n (INT package)\n (STR extraDesc)\n (STR groupKey)))\n (SIZE 7)\n (TUPLES\n"
        "  (\"Q5 CrossSupportL900\" \"426.090.31\" \"Cross 90\" \"1161\" 1 \"\" \"Q5\")\n"
        "  (\"Q5 WallSupport46x66\" \"427.046.66\" \"Wall 46x66\" \"1164\" 1 \"\" \"Q5\")\n"
        "  (\"Q5 SquareSupport65x104\" \"428.104.65\" \"Square 65x104\" \"1169\" 1 \"\" \"Q5\")\n"
        "  (\"Q5 HangingDeskBlack\" \"433.083.40\" \"Desk black\" \"1170\" 1 \"\" \"Q5\")\n"
        "  (\"Q5 HangingDeskTopBeech\" \"433.083.20\" \"Top beech\" \"1171\" 1 \"\" \"Q5\")\n"
        "  (\"Q5 2 Legs3Chrome\" \"434.071.31\" \"Legs chrome\" \"1172\" 1 \"\" \"Q5\")\n"
        "  (\"Q5 Pvndesk\" \"435.121.63\" \"Glass desk\" \"1174\" 1 \"\" \"Q5\")))\n\n"
        "/DravikQ5\n\n"
        "((TABLE SquareSupportLookupTable)\n (SCHEMA ((STR key)\n (INT width)\n (INT height)))\n"
        " (SIZE 4)\n (TUPLES\n  (\"01\" 46 65)\n  (\"03\" 65 70)\n  (\"02\" 65 60)\n"
        "  (\"04\" 85 65)))\n\n"
        "((TABLE StraighShelfClassChrome38Widths)\n (SCHEMA ((STR key)\n (INT width)))\n"
        " (SIZE 2)\n (TUPLES\n  (\"01\" 46)\n  (\"02\" 85)))\n\n"
        "((TABLE WineShelfChrome38Widths)\n (SCHEMA ((STR key)\n (INT width)))\n"
        " (SIZE 2)\n (TUPLES\n  (\"01\" 65)\n  (\"02\" 85)))\n\n"
        "((TABLE WineShelfBlack38Widths)\n (SCHEMA ((STR key)\n (INT width)))\n"
        " (SIZE 1)\n (TUPLES\n  (\"01\" 60)))\n";

    SnapperClass* Class(const char* name) { return DravikQ5Class(name); }
    static double Real(const Snapper* obj, EnumSym symbol)
    {
        return GetRealPropOrZero(obj, symbol);
    }
    Snapper* New(const char* name, double x = 0, double y = 0)
    {
        SnapperClass* klass = Class(name);
        return klass ? Make(klass, x, y) : nullptr;
    }

    // The article numbers the object lists for the listed object, in sort order.
    static std::vector<std::string> Articles(Snapper* obj, Snapper* listed)
    {
        ItemList* list = NewItemList(8);
        auto parts = SlotOf<void (*)(Snapper*, Snapper*, ItemList*)>(obj, 169);
        if (parts) parts(obj, listed, list);
        std::vector<std::string> out;
        const HashTable* items = list->items;
        for (int b = 0; items && b <= items->mask; ++b)
            for (auto* e = static_cast<StrHashEntry*>(items->buckets[b]); e; e = e->next)
                if (const auto* text = reinterpret_cast<const char*>(GetPropOrNil(
                        reinterpret_cast<Item*>(e->value), &DravikProp::itemArticleNumber)))
                    out.push_back(text);
        DeleteItemList(list);
        std::sort(out.begin(), out.end());
        return out;
    }
};

// Sections of the series' own class, each with its elevation object, to hang accessories on.
class Q5Bays : public Q5AccTest {
protected:
    void SetUp() override
    {
        Q5AccTest::SetUp();
        shelf_ = ShelfClass();
    }
    // The bays' class: one named as the series names its section, made by the test.
    virtual SnapperClass* ShelfClass() { return PlanClass("DravikQ5", "Q5Shelf"); }
    // A Q5Shelf bay of the width and depth with its elevation object at (x, 5).
    Snapper* Bay(double x, double width, double depth, int32_t leftWall = 0, int32_t rightWall = 0)
    {
        Snapper* plan = Plan(x, depth, 1.172, 1.172, shelf_);
        PutRealProp(plan, &zcs::width, width);
        PutProp(plan, &DravikProp::LeftIsWand, leftWall);
        PutProp(plan, &DravikProp::RightIsWand, rightWall);
        DravikQ5PutStdColor(plan, &DravikProp::FrameColor, "Chrome");
        Snapper* elev = Make(q5Elev_, x, 5);
        PutObjProp(elev, &zp::ref0, plan);
        PutObjProp(plan, &zp::ref, elev);
        return plan;
    }
    static Attach* Line(Snapper* plan, EnumSym name) { return FindAttach(RefOf(plan), name); }

    SnapperClass* shelf_ = nullptr;
};
