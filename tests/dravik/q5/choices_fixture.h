// The series' choices on the hidden real windows of the current drawing: the product package and
// the series package below it, a small q5.db of the test's own (its rows written from the
// layout of ShelfLookupTable and the tables it names), and toolbox pages whose choices the test
// selects. Everything is released when the test ends.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "dravik/main/colour.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/init.h"
#include "kernel/basic/rs.h"
#include "kernel/core/toolbox.h"
#include "kernel/core/ui/tbpages.h"
#include "kernel/dbms/tabledb.h"
#include "kernel/item/item.h"
#include "kernel/tbwidget/cchoice.h"
#include "kernel/tbwidget/hchoice.h"
#include "kernel/tbwidget/tbwidget.h"
#include "tests/support/curdrawing_fixture.h"

class Q5ChoicesTest : public CurDrawingTest {
protected:
    void SetUp() override
    {
        CurDrawingTest::SetUp();
        InitRs();
        InitBasicItemClass();
        DravikRegisterSymbols();
        PkgClass* main = NewPkgClass("DravikMain", nullptr);
        PutPkg("DravikMain", NewPkg(main));
        PutPkg("DravikQ5", NewPkg(NewPkgClass("DravikQ5", main)));
        const std::string db = (dir() / "q5.db").string();
        std::ofstream(db, std::ios::binary) << kTables;
        OpenDataBase(db.c_str());
        section_ = MakeClass("Section");
    }
    void TearDown() override
    {
        FreeToolboxChoices();
        DeleteAllTbWidgets();
        FreeAllDbs();
        FreeDbBinding();
        FreeRsTables();
        DeleteItemClasses();
        CurDrawingTest::TearDown();
    }

    // Row keys are compared as text: "w100" comes before "w46", so 1.0 before 0.46; of two rows
    // with the code H81 the later key wins.
    static constexpr const char* kTables =
        "/DravikQ5\n\n"
        "((TABLE ShelfLookupTable)\n (SCHEMA ((STR key)\n (STR cchoice)\n (STR heightTable)\n"
        " (STR widthTable)))\n (SIZE 8)\n (TUPLES\n"
        "  (\"Chrome38\" \"HeightChrome38\" \"Heights38\" \"Widths38\")\n"
        "  (\"ChromeLight38\" \"HeightChrome38\" \"LightHeights\" \"Widths38\")\n"
        "  (\"Wand\" \"HeightWand\" \"WandHeights\" \"Widths38\")\n"
        "  (\"SindorChrome52\" \"HeightSindor\" \"SindorHeights\" \"SindorWidths\")\n"
        "  (\"Clear60\" \"\" \"Heights38\" \"Widths60\")))\n\n"
        "((TABLE Heights38)\n (SCHEMA ((STR key)\n (STR code)\n (INT height)))\n (SIZE 4)\n"
        " (TUPLES\n  (\"1\" \"H44\" 440)\n  (\"2\" \"H201\" 2013)\n  (\"3\" \"H81\" 806)\n"
        "  (\"4\" \"H81\" 810)))\n\n"
        "((TABLE LightHeights)\n (SCHEMA ((STR key)\n (STR code)\n (INT height)))\n (SIZE 2)\n"
        " (TUPLES\n  (\"01\" \"H44\" 440)\n  (\"02\" \"H117\" 1172)))\n\n"
        "((TABLE WandHeights)\n (SCHEMA ((STR key)\n (STR code)\n (INT height)))\n (SIZE 2)\n"
        " (TUPLES\n  (\"01\" \"W124\" 1240)\n  (\"02\" \"W200\" 2000)))\n\n"
        "((TABLE SindorHeights)\n (SCHEMA ((STR key)\n (STR code)\n (INT height)))\n (SIZE 2)\n"
        " (TUPLES\n  (\"01\" \"H81\" 806)\n  (\"02\" \"H154\" 1538)))\n\n"
        "((TABLE Widths38)\n (SCHEMA ((STR key)\n (INT width)))\n (SIZE 3)\n"
        " (TUPLES\n  (\"w46\" 46)\n  (\"w100\" 100)\n  (\"w65\" 65)))\n\n"
        "((TABLE Widths60)\n (SCHEMA ((STR key)\n (INT width)))\n (SIZE 1)\n"
        " (TUPLES\n  (\"1\" 60)))\n\n"
        "((TABLE SindorWidths)\n (SCHEMA ((STR key)\n (INT width)))\n (SIZE 2)\n"
        " (TUPLES\n  (\"1\" 46)\n  (\"2\" 85)))\n\n"
        "((TABLE VospetLength)\n (SCHEMA ((STR key)\n (STR code)\n (FLOAT VospetLength)\n"
        " (FLOAT Width)))\n (SIZE 3)\n (TUPLES\n  (\"1\" \"L65\" 0.671 0.65)\n"
        "  (\"2\" \"L85\" 0.871 0.85)\n  (\"3\" \"L65\" 0.672 0.66)))\n";

    PixWindowRec* ToolboxPx() { return GetCurToolboxWindow()->pixWin; }

    // The page's tables, made again after FreeToolboxChoices emptied them.
    void Page(const char* page) { NewToolbox(page); }
    // A plain choice of the page with the items, the one named selected (none for null).
    void Choose(const char* page, const char* name, const char* selected,
                std::initializer_list<const char*> items = {})
    {
        Page(page);
        HChoice* c =
            CreateHChoice(ToolboxPx(), name, ToolboxFont(0, 0), 11, 2, 2, nullptr, nullptr);
        for (const char* item : items) AppendHChoice(c, item, item);
        if (selected) {
            AppendHChoice(c, selected, selected);
            SelectHChoiceNameNoRedraw(c, selected);
        }
        PutToolboxChoice(page, name, c);
    }
    // A colour-style choice of the page holding the colour code (label and code), picked.
    void ChooseColour(const char* page, const char* name, const char* label, const char* code)
    {
        Page(page);
        CChoice* c = CreateToolboxCChoice(ToolboxPx(), name, ToolboxFont(0, 0), 11, 2, 2, nullptr,
                                          nullptr, 0, 1);
        AddCChoiceColour(c, "First", "First");
        AddCChoiceColour(c, label, code);
        PutToolboxChoice(page, name, c);
        SetToolboxChoiceState(page, name, label, code, "", "", nullptr, 0);
    }

    Snapper* Section(const char* selectPkg = nullptr, bool sindor = false)
    {
        Snapper* obj = Make(section_);
        if (selectPkg) PutStrProp(obj, &DravikProp::SelectPkg, selectPkg);
        if (sindor) PutProp(obj, &DravikQ5Prop::ProductGroup, 2);
        return obj;
    }
    static double Real(const Snapper* obj, EnumSym symbol)
    {
        return GetRealPropOrZero(obj, symbol);
    }
    static int32_t Int(const Snapper* obj, EnumSym symbol)
    {
        return static_cast<int32_t>(GetPropOrNil(obj, symbol));
    }
    static std::string ColourName(const Snapper* obj, EnumSym symbol)
    {
        const auto* c = reinterpret_cast<const DravikColor*>(GetPropOrNil(obj, symbol));
        const char* name = c ? DravikGetColorName(c) : nullptr;
        return name ? name : "(none)";
    }
    static std::string Seq(const Snapper* obj, EnumSym symbol)
    {
        const auto* s = reinterpret_cast<const fseq*>(GetPropOrNil(obj, symbol));
        if (!s) return "(none)";
        std::string out;
        char number[32];
        for (int i = s->first; i <= s->last; ++i) {
            std::snprintf(number, sizeof number, "%s%.4g", out.empty() ? "" : " ", s->cells[i]);
            out += number;
        }
        return out;
    }

    SnapperClass* section_ = nullptr;
};
