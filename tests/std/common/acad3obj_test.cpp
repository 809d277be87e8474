// The imported-drawing object in a drawing: the icon of a fresh one, an import taking the
// drawing's size with the content's start kept where it was, and the size limit refusing a
// drawing once, with one notice however often it is rebuilt.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/class/classinit.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/custom/customsym.h"
#include "std/common/acad/acad3.h"
#include "std/common/acad/loader.h"
#include "std/common/acad/model.h"
#include "std/common/classes.h"
#include "std/common/classkit.h"
#include "std/common/stdcommon.h"
#include "std/common/stdsyms.h"
#include "tests/support/curdrawing_fixture.h"

namespace {

std::vector<std::string> gNotices;
void Record(const char* caption, const char*, int32_t) { gNotices.push_back(caption); }

class ACad3Object : public CurDrawingTest {
protected:
    void SetUp() override
    {
        CurDrawingTest::SetUp();
        InitClassLayer();
        InitStdCommon();
        RegisterStdCommonClasses();
        klass_ = static_cast<SnapperClass*>(GetClass("StdCommon", "ACad3"));
        ASSERT_NE(klass_, nullptr);
        PutACad3Model(NewACad3Model());
        gNotices.clear();
        SetACad3NoticeSink(&Record);
    }
    void TearDown() override
    {
        SetACad3NoticeSink(nullptr);
        CurDrawingTest::TearDown();
    }
    Snapper* Object()
    {
        Snapper* obj = Place(klass_, 2, 3);
        ObjSlot<void (*)(Snapper*, PointValue)>(obj, kStdEnter)(obj, obj->p);
        return obj;
    }
    static double W(const Snapper* obj) { return GetRealPropOrZero(obj, &zcs::width); }
    static double H(const Snapper* obj) { return GetRealPropOrZero(obj, &zcs::depth); }
    // Where the start of the object's content lies in the plan.
    static PointValue ContentStart(const Snapper* obj)
    {
        return TransformObjPos(obj, GetPointPropOrZero(obj, &StdCommonProp::BoundBoxStartP));
    }
    // A drawing of one line from the origin along x, in metres.
    static void OneLine(double length, ACad3Data* data)
    {
        ACad3Model* m = GetACad3Model();
        auto* rec = new ACad3DrawingRec;
        rec->own = NewACad3Handle(m);
        rec->unit = 1;
        ASSERT_EQ(AddDrawingItem(m, rec), 1);
        auto* layer = new ACad3LayerRec;
        layer->name = "0";
        layer->own = NewACad3Handle(m);
        AddLayerItem(m, layer, 1);
        ACad3EntPtr line(new ACad3Ent);
        line->header.kind = kACad3Line;
        line->header.layer = ShareACad3Handle(layer->own);
        line->payload.reset(new ACad3Payload);
        line->payload->p[1] = {length, 0, 0};
        data->ents.push_back(std::move(line));
        data->drawingptr = ShareACad3Handle(rec->own);
        data->loaded = 1;
    }
    SnapperClass* klass_ = nullptr;
};

TEST_F(ACad3Object, AFreshOneShowsTheIconAndAnImportTakesTheDrawingsSizeWhereTheIconWas)
{
    Snapper* obj = Object();
    EXPECT_EQ(GetACad3Data(obj), nullptr);
    EXPECT_NEAR(W(obj), 0.5, 1e-12);
    EXPECT_NEAR(H(obj), 0.4, 1e-12);
    const PointValue icon = ContentStart(obj);
    ACad3Data data;
    const std::string path = std::string(ZR_SHIPPED_HOME) + "/samples/dwg/flat-plan.dxf";
    ASSERT_EQ(LoadACad3File(path.c_str(), 0, &data), 1);
    PutACad3Data(obj, &data);
    for (auto& e : data.ents) ACad3EntDelete(std::move(e));
    RebuildACad3Object(obj);
    // ezdxf's extents of the plan, in metres.
    EXPECT_NEAR(W(obj), 9.165909903, 1e-6);
    EXPECT_NEAR(H(obj), 7.9, 1e-6);
    EXPECT_NEAR(ContentStart(obj).x, icon.x, 1e-9);
    EXPECT_NEAR(ContentStart(obj).y, icon.y, 1e-9);
    EXPECT_TRUE(gNotices.empty());
}

TEST_F(ACad3Object, TheSizeLimitRefusesADrawingOnceWithOneNotice)
{
    struct Case {
        double length;
        bool refused;
    } cases[] = {{40000, false}, {40000.001, true}, {39999.999, false}};
    for (const Case& c : cases) {
        gNotices.clear();
        Snapper* obj = Object();
        ACad3Data data;
        OneLine(c.length, &data);
        PutACad3Data(obj, &data);
        for (auto& e : data.ents) ACad3EntDelete(std::move(e));
        for (int rebuild = 0; rebuild < 2; rebuild++) RebuildACad3Object(obj);
        EXPECT_EQ(gNotices.size(), c.refused ? 1u : 0u) << c.length;
        EXPECT_NEAR(W(obj), c.refused ? 0.5 : c.length, 1e-9) << c.length;
        EXPECT_EQ(GetPropOrNil(obj, &StdCommonProp::HasInvalidBBox) != 0, c.refused) << c.length;
    }
}

}  // namespace
