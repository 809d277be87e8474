// The shipped sample of building levels (home/std/samples/buildings.zr): a house of three storeys
// with their labels and notes, each furnished with boxes of a sofa's, a table's, a bed's and a
// wardrobe's size, and a garage of one storey beside it with a car's box. It opens as the drawing
// this test builds: the same storeys, sizes, heights, notes and labels, and each piece of
// furniture on the same storey at the same place. ZR_WRITE_LEVELS_SAMPLE names a file to write
// the built drawing to when the sample is to be made again.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "kernel/class/classinit.h"
#include "kernel/common/prop.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/binload.h"
#include "kernel/core/binsave.h"
#include "kernel/core/io.h"
#include "kernel/core/level/level.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/view.h"
#include "kernel/custom/customsym.h"
#include "std/common/classes.h"
#include "std/common/classkit.h"
#include "std/common/level/level.h"
#include "std/common/level/leveltext.h"
#include "std/common/stdcommon.h"
#include "std/common/stdsyms.h"
#include "tests/support/curdrawing_fixture.h"

namespace {

class LevelSample : public CurDrawingTest {
protected:
    void SetUp() override
    {
        CurDrawingTest::SetUp();
        InitClassLayer();
        RegisterCustomSymbols();
        InitStdCommon();
        RegisterStdCommonClasses();
        InitLevels();
        Reports().clear();
    }

    static SnapperClass* Class(const char* name)
    {
        return static_cast<SnapperClass*>(GetClass("StdCommon", name));
    }

    // The record's notes become the label's lines.
    static void Note(Snapper* level, std::initializer_list<const char*> lines)
    {
        LevelRecord* r = CopyLevelRecord(GetLevelRecord(level));
        ClearStrSeq(r->strings);
        for (const char* line : lines) AppendStrSeq(r->strings, line);
        PutStructProp(level, &zp::FloorLevel, reinterpret_cast<intptr_t>(r));
        FreeLevelRecord(r);
        ReshapeLevel(level);
    }

    Snapper* Ground(const char* name, double x, double y, double length, double width)
    {
        // Sized before it goes into the view, as a dropped level is: the view's grid takes it at
        // its size.
        Snapper* level = Make(Class("StandardLevel"), x, y, 0, 1);
        LevelRecord* r = NewLevelRecord(name, length, width, 0, 2.7, 1, nullptr);
        PutStructProp(level, &zp::FloorLevel, reinterpret_cast<intptr_t>(r));
        FreeLevelRecord(r);
        ReshapeLevel(level);
        PutProp(level, &zcp::dropped, 1);
        InsertAndShow(GetCurView(), level, MakePoint(x, y), 0);
        AttachLevelText(level);
        return level;
    }

    // A box of the piece's size on the storey, at (x, y) from the storey's origin.
    Snapper* Piece(Snapper* level, double x, double y, double rot, double w, double d, double h)
    {
        const PointValue at = MakePoint(level->p.x + x, level->p.y + y);
        Snapper* box = Make(Class("Box3D"), at.x, at.y, rot);
        PutRealProp(box, &zcs::width, w);
        PutRealProp(box, &zcs::depth, d);
        PutRealProp(box, &zcs::height, h);
        PutProp(box, &zcp::dropped, 1);
        ReshapeObj(box);
        InsertAndShow(GetCurView(), box, at, rot);
        return box;
    }

    void Build()
    {
        Snapper* ground = Ground("Villa Berg", 0, 0, 10, 8);
        Note(ground, {"Living, dining, kitchen", "Tiled floor"});
        Piece(ground, 1.0, 1.0, 0, 2.2, 0.9, 0.8);                   // sofa
        Piece(ground, 6.0, 4.0, 0, 1.6, 0.9, 0.75);                  // dining table
        Piece(ground, 9.0, 6.5, 1.5707963267948966, 1.2, 0.6, 2.0);  // cupboard along the wall
        Snapper* first = AddLevelAbove(ground);
        ASSERT_NE(first, nullptr);
        Note(first, {"Bedrooms", "Oak parquet"});
        Piece(first, 1.0, 1.0, 0, 1.8, 2.0, 0.45);  // double bed
        Piece(first, 6.0, 1.0, 0, 0.9, 2.0, 0.45);  // single bed
        Piece(first, 1.0, 6.8, 0, 2.0, 0.6, 2.2);   // wardrobe
        Snapper* attic = AddLevelAbove(first);
        ASSERT_NE(attic, nullptr);
        Note(attic, {"Attic study"});
        Piece(attic, 4.0, 3.5, 0, 1.4, 0.7, 0.75);  // desk
        Snapper* garage = Ground("Garage", 11, 0, 6, 4);
        Note(garage, {"Double door"});
        Piece(garage, 0.8, 1.1, 0, 4.5, 1.8, 1.5);  // car
    }

    std::vector<Snapper*> Objects() const
    {
        std::vector<Snapper*> all;
        View* view = GetCurView();
        for (ViewEntry* e = view ? view->objects->next : nullptr; e; e = e->next)
            if (e->link && e->link->obj && IsFullyAlive(e->link->obj)) all.push_back(e->link->obj);
        return all;
    }

    // Every object as a line: storeys with their record, labels with their storey, furniture with
    // its size and the storey it stands on.
    std::vector<std::string> Look() const
    {
        std::vector<std::string> seen;
        char line[600];
        for (Snapper* obj : Objects()) {
            if (const LevelRecord* r = IsStandardLevel(obj) ? GetLevelRecord(obj) : nullptr) {
                std::string notes;
                for (int i = r->strings ? r->strings->first : 0;
                     r->strings && i <= r->strings->last; i++)
                    notes += std::string("|") + GetStrSeq(r->strings, i);
                std::snprintf(line, sizeof line,
                              "level %s e%.3f h%.3f %.3fx%.3f at %.3f %.3f flag%d%s", r->name,
                              r->elevation, r->height, r->width, r->depth, obj->p.x, obj->p.y,
                              int(r->flag), notes.c_str());
            } else if (ObjClass(obj) == Class("Box3D")) {
                Snapper* on = nullptr;
                FindLevelAt(obj, &on);
                const LevelRecord* r = on ? GetLevelRecord(on) : nullptr;
                std::snprintf(line, sizeof line, "box %.3f %.3f r%.3f %.3fx%.3fx%.3f on %s e%.3f",
                              obj->p.x, obj->p.y, obj->rot, GetRealPropOrZero(obj, &zcs::width),
                              GetRealPropOrZero(obj, &zcs::depth),
                              GetRealPropOrZero(obj, &zcs::height), r ? r->name : "-",
                              r ? r->elevation : -1);
            } else {
                const LevelRecord* r = nullptr;
                for (Snapper* level : Objects())
                    if (IsStandardLevel(level) &&
                        GetAttachNameConnect(level, &StdCommonZname::InvisibleConnect) == obj)
                        r = GetLevelRecord(level);
                std::snprintf(line, sizeof line, "%s of %s e%.3f", ObjClass(obj)->name,
                              r ? r->name : "-", r ? r->elevation : -1);
            }
            seen.push_back(line);
        }
        std::sort(seen.begin(), seen.end());
        return seen;
    }
};

TEST_F(LevelSample, TheShippedBuildingsOpenAsBuilt)
{
    Build();
    const std::vector<std::string> built = Look();
    // Four storeys, a label each, eight pieces of furniture, each on its storey.
    ASSERT_EQ(built.size(), 16u);
    EXPECT_EQ(
        std::count_if(built.begin(), built.end(),
                      [](const std::string& l) { return l.find(" on -") != std::string::npos; }),
        0)
        << "a piece stands on no storey";
    if (const char* out = std::getenv("ZR_WRITE_LEVELS_SAMPLE")) {
        ASSERT_EQ(SaveDrawingFile(out, 1), 1) << out;
    }
    ClearWindow(GetCurWindow());
    FlushDeadpool();
    ASSERT_TRUE(Objects().empty());
    const std::string shipped = std::string(ZR_SHIPPED_HOME) + "/std/samples/buildings.zr";
    ASSERT_EQ(LoadDrawingFile(shipped.c_str(), 0), kLoadOk) << shipped;
    EXPECT_FALSE(HadLoadDamage());
    EXPECT_EQ(Look(), built);
}

}  // namespace
