// The free-standing series without a window: its package made once with its slots and symbols,
// its resource folder, the nominal heights, the heights things stand on, the front drawings, the
// elevation views' side snaps, the label's text and the package's toolbox picture.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "dravik/main/symbols.h"
#include "dravik/pavonex/classes.h"
#include "dravik/pavonex/init.h"
#include "dravik/q5/acc/gablebasket.h"
#include "kernel/arch/win32/sysdep/widget/menu.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/common/prop.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"
#include "kernel/t3d/obj3d.h"
#include "std/common/classkit.h"
#include "tests/support/product_classes.h"
#include "tests/support/view_fixture.h"
#include "tests/t3d/scenekit.h"

namespace {

constexpr const char kSeriesPkg[] = "DravikPavonex";
constexpr double kSame = 1e-9;

class Pavonex : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        SetUpProductClasses("DravikTestSeries");
        DravikInitPavonexPkg();
        PutLazyPkgParent(kSeriesPkg, "DravikMain");
        int32_t n = 0;
        const PvnClassEntry* list = PvnClassList(&n);
        for (int32_t i = 0; i < n; ++i)
            if (list[i].init) PutLazyClassInit(kSeriesPkg, list[i].name, list[i].init);
    }
    void TearDown() override
    {
        ViewTest::TearDown();
        FreeRsTables();
        DeleteItemClasses();
        FreePrefs();
    }
    SnapperClass* Class(const char* name)
    {
        return static_cast<SnapperClass*>(GetClass(kSeriesPkg, name));
    }
    Snapper* New(const char* name, double x = 0)
    {
        SnapperClass* klass = Class(name);
        EXPECT_NE(klass, nullptr) << name;
        Snapper* obj = klass ? Make(klass, x, 0, 0, 4) : nullptr;
        if (obj) ReshapeObj(obj);
        return obj;
    }
    // A label on the product's centre and the product's elevation view referring to it.
    Snapper* ViewOf(Snapper* product, const char* viewClass)
    {
        Snapper* label = New("Pvnref2D");
        ConnectSnap(label, product, FindSnap(label, &zn::center), &zg::dflt);
        Snapper* view = New(viewClass);
        PutObjProp(view, &zp::ref0, label);
        ReshapeObj(view);
        return view;
    }
};

TEST_F(Pavonex, PackageIsMadeOnceWithItsSlotsAndSymbols)
{
    PkgObject* first = GetPkg(kSeriesPkg);
    ASSERT_NE(first, nullptr);
    DravikInitPavonexPkg();
    EXPECT_EQ(GetPkg(kSeriesPkg), first);
    PkgClass* record = GetPkgClass(kSeriesPkg);
    EXPECT_EQ(record->parent, GetPkgClass("DravikMain"));
    EXPECT_EQ(PkgSlots(record)[kSlotResDir], reinterpret_cast<PkgSlot>(&PvnResourceFolder));
    EXPECT_EQ(PkgSlots(record)[kSlotBuildToolbox], reinterpret_cast<PkgSlot>(&PvnBuildToolbox));
    EXPECT_EQ(GetPropOrNil(first, &cCurPkgSym::hasToolBox), 1);
    EXPECT_STREQ(FindEnumName(&PvnProp::PvnRefText), "DravikPavonex:property(PvnRefText)");
    EXPECT_STREQ(FindEnumName(&PvnSym::Pvn25dR), "DravikPavonex:snaptype(Pvn25dR)");
    char folder[260];
    PvnResourceFolder(first, folder);
    const std::string text = folder;
    EXPECT_EQ(text.substr(text.size() - std::strlen("/dravik/res/pavonex")), "/dravik/res/pavonex");
}

TEST_F(Pavonex, NominalHeightsOfBothFamilies)
{
    struct Case {
        int32_t family;
        double h;
        int32_t cm;
    } const cases[] = {{0, 0.395, 45}, {0, 0.52, 65},  {0, 0.65, 84},  {1, 0.395, 45},
                       {1, 0.585, 65}, {1, 0.775, 84}, {0, 0.585, 59}, {1, 0.52, 52}};
    for (const Case& c : cases)
        EXPECT_EQ(PvnNominalHeightCm(c.family, c.h), c.cm) << c.family << " " << c.h;
}

TEST_F(Pavonex, WhatStandsOnTheRoundProducts)
{
    struct Case {
        const char* name;
        double z;
    } const cases[] = {{"CylinderH45", -0.465}, {"Cylinder2H84", -0.845}, {"KelmarII", -0.0825}};
    for (const Case& c : cases) {
        Snapper* obj = New(c.name);
        auto stand = ObjSlot<double (*)(Snapper*, PointValue)>(obj, kStdStandOn3Dz);
        ASSERT_NE(stand, nullptr) << c.name;
        EXPECT_NEAR(stand(obj, MakePoint(0, 0)), c.z, kSame) << c.name;
    }
}

// Every front drawing spans 0.845 m; the first family's body holds 3, 4 or 5 compartments.
TEST_F(Pavonex, FrontDrawingsAreEquallyTall)
{
    auto count = [](const Graph* g, int kind) {
        int n = 0;
        for (const Graph* c =
                 g && g->kind == kGCollection ? static_cast<const GCollection*>(g)->first : nullptr;
             c; c = c->next)
            n += c->kind == kind ? 1 : 0;
        return n;
    };
    struct Case {
        double h;
        int compartments;
    } const cases[] = {{0.395, 3}, {0.52, 4}, {0.65, 5}};
    for (const Case& c : cases) {
        Graph* g = MakeCylinderFrontGraph(c.h);
        EXPECT_NEAR(GetGraphBounds(g).height, 0.845, 1e-6) << c.h;
        EXPECT_EQ(count(g, kGPolygon), 3 + c.compartments) << c.h;
        DeleteGraph(g);
    }
    for (double h : {0.395, 0.585, 0.775}) {
        Graph* g = MakeCylinder2FrontGraph(h, 0);
        EXPECT_NEAR(GetGraphBounds(g).height, 0.845, 1e-6) << h;
        DeleteGraph(g);
    }
}

TEST_F(Pavonex, ElevationSideSnapsFollowTheProduct)
{
    struct Case {
        const char* product;
        const char* view;
        double left, right, y;
    } const cases[] = {
        {"Cylinder2H65", "Cylinder25D", -0.1, 0.5, 0.605},
        {"CylinderH84", "Cylinder25D", -0.1, 0.49, 0.67},
        {"KelmarII", "Kelmar25D", -0.2835, 0.2835, 0.6085},
    };
    for (const Case& c : cases) {
        Snapper* view = ViewOf(New(c.product), c.view);
        const PointValue l = GetSnapPos(view, &zn::left), r = GetSnapPos(view, &zn::right);
        EXPECT_NEAR(l.x, c.left, kSame) << c.product;
        EXPECT_NEAR(r.x, c.right, kSame) << c.product;
        EXPECT_NEAR(l.y, c.y, kSame) << c.product;
        EXPECT_NEAR(r.y, c.y, kSame) << c.product;
    }
}

TEST_F(Pavonex, LabelTextIsThePrefixAndTheNumber)
{
    PutRs("DravikPavonexPvnRefText", "default", strdup("P"));
    Snapper* label = New("Pvnref2D");
    Snapper* view = New("Kelmar25D");
    PutProp(view, &zp::rid, 7);
    PutObjProp(label, &zp::ref, view);
    PvnLabelRefreshText(label, 50);
    EXPECT_STREQ(reinterpret_cast<const char*>(GetPropOrNil(label, &PvnProp::PvnRefText)), "P7");
}

TEST_F(Pavonex, DefaultToolboxItemIsTheFirstCylinder)
{
    void* picture = nullptr;
    char name[400] = "x", className[400] = "x";
    double factor = 0;
    PvnDefaultToolboxItem(GetPkg(kSeriesPkg), &picture, name, className, &factor);
    EXPECT_NE(picture, nullptr);
    EXPECT_STREQ(name, kSeriesPkg);
    EXPECT_STREQ(className, "");
    EXPECT_EQ(factor, 1.0);
    if (picture) DeleteGraph(static_cast<Graph*>(picture));
}

// KelmarII's bag entry is the main series' switch, checked as the stand's HasBag is; Kelmar has
// no menu of its own.
TEST_F(Pavonex, KelmarIIOffersTheBagSwitch)
{
    for (const int32_t bag : {1, 0}) {
        Snapper* obj = New("KelmarII");
        PutProp(obj, &DravikProp::HasBag, bag);
        pseq* items = NewPSeq(4);
        auto menu = ObjSlot<void (*)(Snapper*, pseq*, PointValue)>(obj, kStdGetContextMenu);
        ASSERT_NE(menu, nullptr);
        menu(obj, items, MakePoint(0, 0));
        ASSERT_EQ(items->last - items->first + 1, 2);
        auto* entry = static_cast<ZrMenuItem*>(items->cells[items->last]);
        EXPECT_EQ(entry->name, "HasBagMenuItem");
        EXPECT_EQ(entry->checked, bag);
        EXPECT_EQ(entry->callback, &ToggleHasBag);
        for (int i = items->first; i <= items->last; ++i)
            ZrFreeMenuItem(static_cast<ZrMenuItem*>(items->cells[i]));
        DeleteSeq(items);
    }
    EXPECT_EQ(ClassSlots(Class("Kelmar"))[kStdGetContextMenu],
              ClassSlots(static_cast<SnapperClass*>(
                  GetClass("ZR", "ObjCursorClass")))[kStdGetContextMenu]);
}

// The bodies stand where the plan draws the products, as high as they stand (what stands on them
// stands at their top).
TEST_F(Pavonex, BodiesAreThePlanRoundsAsHighAsTheProducts)
{
    ResetSceneKit();
    struct Case {
        const char* name;
        float width, depth, height;
    } const cases[] = {{"CylinderH45", 0.39f, 0.39f, 0.465f},
                       {"Cylinder2H84", 0.4f, 0.4f, 0.845f},
                       {"KelmarII", 0.367f, 0.36f, 0.6685f}};
    for (const Case& c : cases) {
        Snapper* obj = New(c.name);
        auto get3D = ObjSlot<intptr_t (*)(Snapper*, int32_t)>(obj, kSlotGet3D);
        ASSERT_NE(get3D, nullptr) << c.name;
        const intptr_t body = get3D(obj, 3);
        ASSERT_NE(body, 0) << c.name;
        float lo[3], hi[3];
        GetPrimBounds3D(static_cast<Obj3D>(body), lo, hi);
        EXPECT_NEAR(hi[0] - lo[0], c.width, 2e-3) << c.name;
        EXPECT_NEAR(hi[1] - lo[1], c.depth, 5e-3) << c.name;
        EXPECT_NEAR(hi[2] - lo[2], c.height, 1e-4) << c.name;
    }
    RemoveSceneKit();
}

}  // namespace
