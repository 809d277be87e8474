// Sections of the series without a window: the product's base classes, plan sections of the
// series package joined by their side snaps, their elevation objects with upright lines that run
// from the foot up to 2 m, a catalogue (ArticleLookup and the series' height tables) of the
// test's own, and classes named as the series names them, made by the test.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "dravik/main/colour.h"
#include "dravik/q5/choices.h"
#include "dravik/q5/common.h"
#include "kernel/dbms/tabledb.h"
#include "tests/dravik/main/class_fixture.h"

class Q5SidesTest : public SeriesClassTest {
protected:
    void SetUp() override
    {
        SeriesClassTest::SetUp();
        const std::string db = (dir() / "catalogue.db").string();
        std::ofstream(db, std::ios::binary) << kCatalogue;
        OpenDataBase(db.c_str());
        q5Elev_ = Q5ElevClass("Q5TestElev");
    }
    void TearDown() override
    {
        FreeAllDbs();
        FreeDbBinding();
        SeriesClassTest::TearDown();
    }

    static constexpr const char* kCatalogue =
        "/DravikMain\n\n"
        "((TABLE ArticleLookup)\n (SCHEMA ((STR key)\n (STR article)\n (STR description)\n"
        " (STR sortKey)\n (INT package)\n (STR extraDesc)\n (STR groupKey)))\n (SIZE 8)\n (TUPLES\n"
        "  (\"Q5 GableH117x38Chrome\" \"421.117.31\" \"Gable 38x117\" \"1102\" 1 \"\" \"Q5\")\n"
        "  (\"Q5 GableH190x52Chrome\" \"421.190.51\" \"Gable 52x190\" \"1103\" 1 \"\" \"Q5\")\n"
        "  (\"Q5 GableLightH117x38Chrome\" \"422.117.31\" \"Light upright 38x117\" \"1104\" 1 \"\" "
        "\"Q5\")\n"
        "  (\"Q5 WandW200\" \"425.200.00\" \"Wall upright 200\" \"1105\" 1 \"\" \"Q5\")))\n\n"
        "/DravikQ5\n\n"
        "((TABLE ShelfLookupTable)\n (SCHEMA ((STR key)\n (STR cchoice)\n (STR heightTable)\n"
        " (STR widthTable)))\n (SIZE 4)\n (TUPLES\n"
        "  (\"Chrome38\" \"\" \"Heights\" \"Widths\")\n"
        "  (\"Chrome52\" \"\" \"Heights\" \"Widths\")\n"
        "  (\"Wand\" \"\" \"WandHeights\" \"Widths\")))\n\n"
        "((TABLE Heights)\n (SCHEMA ((STR key)\n (STR code)\n (INT height)))\n (SIZE 2)\n"
        " (TUPLES\n  (\"01\" \"H117\" 1172)\n  (\"02\" \"H190\" 1904)))\n\n"
        "((TABLE WandHeights)\n (SCHEMA ((STR key)\n (STR code)\n (INT height)))\n (SIZE 2)\n"
        " (TUPLES\n  (\"01\" \"W124\" 1240)\n  (\"02\" \"W200\" 2000)))\n\n"
        "((TABLE Widths)\n (SCHEMA ((STR key)\n (INT width)))\n (SIZE 1)\n"
        " (TUPLES\n  (\"01\" 60)))\n";

    // An elevation section 0.6 wide of the series package: side snaps, and upright lines from its
    // foot (the origin, up is -y) 2 m up its sides, the second left one too.
    SnapperClass* Q5ElevClass(const char* name, const char* pkg = "DravikQ5")
    {
        auto* klass = NewSnapperClass(
            pkg, name, static_cast<SnapperClass*>(GetClass("DravikMain", "Dravik25D")), nullptr,
            nullptr);
        SnapClass* snaps = Pattern(pkg, name);
        Snap* left = NewSnapXY(pkg, snaps, nullptr, 0, 0, kPi, &zt::any, &zn::left);
        NewSnapXY(pkg, snaps, left, 0.6, 0, 0, &zt::any, &zn::right);
        Attach* a = AttachLineXY(nullptr, &DravikZname::LeftVert, 0, 0, 0, -2, kPi, 0, &zt::any);
        Attach* b = AttachLineXY(a, &DravikZname::RightVert, 0.6, 0, 0.6, -2, 0, 0, &zt::any);
        Attach* c = AttachLineXY(b, &DravikZname::LeftVert2, 0.2, 0, 0.2, -2, kPi, 0, &zt::any);
        Attach* t = AttachPointXY(c, &DravikZname::TopLeft, 0, -2, &zt::any);
        AttachPointXY(t, &DravikZname::TopRight, 0.6, -2, &zt::any);
        PutClassSnaps(klass, left, 0.1, a);
        return klass;
    }
    // A plan section of the series and its elevation object at (x, 5).
    Snapper* Section(double x, double depth = 0.383, double left = 1.172, double right = 1.172)
    {
        Snapper* plan = Plan(x, depth, left, right, q5Plan_);
        DravikQ5PutStdColor(plan, &DravikProp::FrameColor, "Chrome");
        Snapper* elev = Make(q5Elev_, x, 5);
        PutObjProp(elev, &zp::ref0, plan);
        PutObjProp(plan, &zp::ref, elev);
        return plan;
    }
    static Snapper* RefOf(Snapper* plan)
    {
        return reinterpret_cast<Snapper*>(GetPropOrNil(plan, &zp::ref));
    }

    SnapperClass* q5Elev_ = nullptr;
};
