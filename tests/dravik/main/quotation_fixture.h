// The quotation on a drawing of hidden windows: the standard package with its rooms, DravikMain
// below it with a catalogue of the test's own (articles of two series, their prices, the product
// groups, the company order and rounding rules), the series packages DravikQ5 and DravikTiskel
// with a unit class each whose parts are the catalogue articles a test gives the object, and
// rectangular rooms. Everything is released when the test ends.
#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "dravik/main/adjust.h"
#include "dravik/main/article.h"
#include "dravik/main/listbuild.h"
#include "dravik/main/listrow.h"
#include "dravik/main/symbols.h"
#include "kernel/basic/cstr.h"
#include "kernel/basic/rs.h"
#include "kernel/class/classinit.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/pref.h"
#include "kernel/core/graph/def.h"
#include "kernel/custom/customsym.h"
#include "kernel/dbms/tabledb.h"
#include "kernel/item/item.h"
#include "std/common/classes.h"
#include "std/common/classkit.h"
#include "std/common/room/rectroom.h"
#include "std/common/room/room.h"
#include "std/common/stdcommon.h"
#include "tests/support/curdrawing_fixture.h"

// A test places units and rooms, ties them together with SetRoom, calls Build and compares Lines
// with the rows it expects. The articles come from UnitArticles, which the units' parts slot reads
// when the list asks for them.
class QuotationTest : public CurDrawingTest {
protected:
    void SetUp() override
    {
        CurDrawingTest::SetUp();
        InitClassLayer();
        InitStdCommon();
        RegisterStdCommonClasses();
        RegisterRoomModule();
        InitBasicItemClass();
        // Fixed values here keep the expected rows independent of room preferences set elsewhere.
        for (const char* name : {"NrRoomLevels", "NoRoomHeaders", "RoomAutoNr3"})
            PutPrefINT("StdCommon", name, 0);
        for (const char* name : {"RoomLev1", "RoomLev2", "RoomLev3"})
            PutPrefSTR("StdCommon", name, "");
        DravikRegisterSymbols();
        // The parent is looked up by name, so the standard package must have been set up by the
        // calls above.
        mainClass_ = NewPkgClass("DravikMain", GetPkgClass("StdCommon"));
        DravikInitPrintDefaults(mainClass_);
        main_ = NewPkg(mainClass_);
        PutPkg("DravikMain", main_);
        PutRSPkg("DravikMain", "StdCommon");
        // The order of this list fixes the index Unit takes: 0 is DravikQ5 and 1 is DravikTiskel.
        // Both classes are called "Unit" and differ only by their package.
        for (const char* series : {"DravikQ5", "DravikTiskel"}) {
            PutPkg(series, NewPkg(NewPkgClass(series, mainClass_)));
            SnapperClass* unit =
                NewSnapperClass(series, "Unit", GetBasicClass(), Square(), nullptr);
            // With this slot set, an object of the class answers a request for its parts through
            // UnitParts. The function's signature must stay the one the slot's callers expect.
            SetStdSlot(unit, kStdGetParts, &UnitParts);
            units_.push_back(unit);
        }
        PutRs("DravikMainNotInAnyRoom", "default", CopyStr("Not in any room"));
        PutRs("DravikMainOtherProductGroup", "default", CopyStr("Other articles"));
        PutRs("DravikMainOfferRoomAltLabel", "default", CopyStr("Alternative"));
        // Like the shelf text below, this is reached from a catalogue entry with "@": "@GroupQ5"
        // belongs to "DravikMainGroupQ5".
        PutRs("DravikMainGroupQ5", "default", CopyStr("Q5 wire shelving"));
        PutRs("DravikMainGroupTiskel", "default", CopyStr("Tiskel shelving"));
        PutRs("DravikMainShelf60", "default", CopyStr("Wire shelf 60x35 cm"));
        const std::string catalogue = (dir() / "catalogue.db").string();
        // The temporary stream closes the file at the end of the statement, so it is complete when
        // OpenDataBase reads it.
        std::ofstream(catalogue, std::ios::binary) << kCatalogue;
        // The ProductGroups rows stand in the order 30, 10, 70, so a list sorted by group key
        // differs from one that merely follows the table.
        OpenDataBase(catalogue.c_str());
        rectRoom_ = static_cast<SnapperClass*>(GetClass("StdCommon", "RectRoom"));
        // Adjustments and list rows are not members of the fixture, so they are cleared here as
        // well as in TearDown; a test then starts without rows from an earlier one.
        DravikClearAdjustments();
        DravikFreeListRows();
        // Done last, so that reports gathered during the set-up do not count among the test's own.
        Reports().clear();
    }
    void TearDown() override
    {
        DravikFreeListRows();
        DravikClearAdjustments();
        // The map is static and outlives the fixture. An entry left behind could be picked up by a
        // later test's object that happens to get the same address.
        UnitArticles().clear();
        FreeRoomModule();
        FreeAllDbs();
        FreeDbBinding();
        FreeRsTables();
        DeleteItemClasses();
        CurDrawingTest::TearDown();
    }

    // Static because UnitParts is called through a class slot, with the object and the list but no
    // fixture to reach members through.
    static std::map<const Snapper*, std::vector<std::pair<std::string, double>>>& UnitArticles()
    {
        static std::map<const Snapper*, std::vector<std::pair<std::string, double>>> parts;
        return parts;
    }
    // The unit's articles: its catalogue keys with their quantities.
    static void UnitParts(Snapper* obj, ItemList* list)
    {
        // An object without an entry gets an empty one from operator[] and so contributes no
        // articles. Keys are looked up in the order the test gave them, and a key given twice is
        // added twice.
        for (const auto& [key, quantity] : UnitArticles()[obj])
            DravikLookupItemArticle(obj, key.c_str(), quantity, list);
    }
    // Each call builds a new graph, so the two unit classes do not share one.
    static Graph* Square()
    {
        Graph* graph = NewGraph();
        AddGRect(graph, -0.1, -0.1, 0.2, 0.2, &gd::None);
        return graph;
    }

    // A unit of the series (0: Q5, 1: Tiskel) at the place with its articles.
    Snapper* Unit(int series, double x, double y,
                  const std::vector<std::pair<std::string, double>>& parts)
    {
        // The index is not checked; only 0 and 1 are valid.
        Snapper* obj = Place(units_[static_cast<size_t>(series)], x, y);
        // The object's address is the key, so its articles can be stored only after it has been
        // placed; until then it has no parts. Storing replaces the whole list for that object.
        UnitArticles()[obj] = parts;
        return obj;
    }
    // A null number or name leaves that property unset, which is how a test gets a room without
    // one.
    Snapper* MakeRoom(double x, double y, double w, double d, const char* number,
                      const char* name = nullptr)
    {
        Snapper* room = Place(rectRoom_, x, y, 0, 0);
        PutRealProp(room, &zcs::width, w);
        PutRealProp(room, &zcs::depth, d);
        // Width and depth must be in place first, because the reshaping works from the room's
        // properties. Running it inside RefreshObj keeps the change and the redrawing together.
        RefreshObj(room, [&] { ReshapeRectRoom(room); });
        if (number) PutStrProp(room, &zp::RoomLev3, number);
        if (name) PutStrProp(room, &zp::RoomName, name);
        return room;
    }
    void SetRoom(Snapper* obj, Snapper* room)
    {
        // The call goes through the slot of the object's own class, so it takes the same way as in
        // the product. The function type given here has to match what the slot holds.
        ObjSlot<void (*)(Snapper*, Snapper*)>(obj, kStdSetRoom)(obj, room);
    }
    void Build(int32_t sortMode, int32_t range = 1)
    {
        // Both settings are written on every call, so nothing lingers from an earlier one: after
        // Build(2, 0), Build(2) works with range 1 again.
        PutProp(main_, &DravikProp::sortMode, sortMode);
        PutProp(main_, &DravikProp::calcRange, range);
        DravikBuildListRows(main_);
    }
    // The rows as lines: "R<index> text", "G<index> text", "A<index> article amount price".
    static std::vector<std::string> Lines()
    {
        // An article row in room index 1 with amount 2 and price 129 reads "A1 402.060.21 2 129".
        std::vector<std::string> lines;
        for (int32_t i = 0; i < DravikCountListRows(); ++i) {
            const ListRow* row = DravikGetListRow(i);
            // A longer line is cut to 399 characters and still terminated, so very long texts
            // would compare as truncated.
            char line[400];
            if (row->rowType == kDravikRowArticle)
                std::snprintf(line, sizeof line, "A%d %s %g %g", row->roomIndex,
                              row->article.c_str(), row->amount, row->price);
            else
                std::snprintf(line, sizeof line, "%c%d %s",
                              row->rowType == kDravikRowRoom ? 'R' : 'G', row->roomIndex,
                              row->text.c_str());
            lines.push_back(line);
        }
        return lines;
    }

    // Shelves and pins of Q5 (pins sold 8 to a pack), a rail without a price, Tiskel frames and a
    // castor of a group no product group names.
    static constexpr const char* kCatalogue =
        "/DravikMain\n\n"
        "((TABLE ArticleLookup)\n (SCHEMA ((STR key)\n (STR article)\n (STR description)\n"
        " (STR sortKey)\n (INT package)\n (STR extraDesc)\n (STR groupKey)))\n (SIZE 8)\n (TUPLES\n"
        "  (\"Shelf60\" \"402.060.21\" \"@Shelf60\" \"0210\" 1 \"\" \"Q5\")\n"
        "  (\"Gable200\" \"401.200.15\" \"Gable 35x200 cm\" \"0120\" 1 \"\" \"Q5\")\n"
        "  (\"Pins\" \"409.000.02\" \"Shelf pins\" \"0910\" 8 \"\" \"Q5\")\n"
        "  (\"Rail\" \"404.060.40\" \"Wall rail 60 cm\" \"0150\" 1 \"\" \"Q5\")\n"
        "  (\"Frame60\" \"421.060.31\" \"Tiskel frame 60\" \"2110\" 1 \"\" \"Tiskel\")\n"
        "  (\"Frame120\" \"421.120.31\" \"Tiskel frame 120\" \"2120\" 1 \"\" \"Tiskel\")))\n\n"
        "((TABLE PriceList)\n (SCHEMA ((STR article)\n (STR comment)\n (FLOAT price)))\n"
        " (SIZE 5)\n (TUPLES\n"
        "  (\"402.060.21\" \"\" 129)\n"
        "  (\"401.200.15\" \"\" 365)\n"
        "  (\"409.000.02\" \"\" 39)\n"
        "  (\"421.060.31\" \"\" 450)\n"
        "  (\"421.120.31\" \"\" 690)))\n\n"
        "((TABLE ProductGroups)\n (SCHEMA ((STR key)\n (STR group)\n (STR explanation)\n"
        " (STR groupSort)))\n (SIZE 3)\n (TUPLES\n"
        "  (\"30\" \"Tiskel\" \"@GroupTiskel\" \"Tiskel\")\n"
        "  (\"10\" \"Q5\" \"@GroupQ5\" \"Q5\")\n"
        "  (\"70\" \"ExtraArticles\" \"Extra articles\" \"Extra\")))\n\n"
        "((TABLE CompanySort)\n (SCHEMA ((STR key)\n (STR companyMainPkg)))\n (SIZE 2)\n"
        " (TUPLES\n  (\"1\" \"DravikMain\")))\n\n"
        "((TABLE PriceRoundingTable)\n (SCHEMA ((STR rule)\n (FLOAT breakValue)\n (STR round)\n"
        " (FLOAT roundTo)))\n (SIZE 2)\n (TUPLES\n"
        "  (\"01\" 100 \"normal\" 10)\n"
        "  (\"02\" 100000 \"up\" 50)))\n";

    PkgClass* mainClass_ = nullptr;
    PkgObject* main_ = nullptr;
    // One class per series, in the order SetUp creates them; Unit indexes into this.
    std::vector<SnapperClass*> units_;
    SnapperClass* rectRoom_ = nullptr;
};
