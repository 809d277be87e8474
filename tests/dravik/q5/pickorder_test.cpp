// A click on a shelf hung on a section's elevation picks the shelf, not the section under it:
// the accessories on the elevation's lines lie above it in the drawing order, and the pick
// searches that order from the top.
#include <gtest/gtest.h>

#include "dravik/main/reflayer.h"
#include "tests/dravik/q5/cabinet_fixture.h"

namespace {

class Q5PickOrder : public Q5CabinetTest {
protected:
    // The shelf hung by its left snap on the section's left upright, its drop run.
    Snapper* HangShelf(const char* name, const Bay& bay, double below)
    {
        Snapper* shelf = Make(Class(name), 0, 0, 0, 4);
        if (!shelf) return nullptr;
        PutRealProp(shelf, &zcs::width, GetRealPropOrZero(bay.elev, &zcs::width));
        PutRealProp(shelf, &zcs::depth, 0.383);
        ReshapeObj(shelf);
        const LineValue line = GetAttachLineGlobal(FindAttach(bay.elev, &DravikZname::LeftVert));
        const PointValue top = line.p1.y < line.p2.y ? line.p1 : line.p2;
        const PointValue snap = GetSnapPos(shelf, &zn::left);
        InsertAndShow(GetCurView(), shelf, MakePoint(top.x - snap.x, top.y + below - snap.y), 0);
        ConnectSnap(shelf, bay.elev, FindSnap(shelf, &zn::left), &DravikZgroup::vertical);
        SlotOf<void (*)(Snapper*, PointValue)>(shelf, kStdDrop)(shelf, shelf->p);
        PutProp(shelf, &zcp::dropped, 1);
        DravikFlushRefLayer2Queue();
        return shelf;
    }
    static PointValue Middle(Snapper* obj)
    {
        const RectValue box = GetObjBoundBox(obj);
        return MakePoint(box.x + box.width / 2, box.y + box.height / 2);
    }
};

TEST_F(Q5PickOrder, AShelfOnTheElevationIsPickedBeforeItsSection)
{
    double x = 0;
    for (double zoom : {40.0, 400.0, 2000.0})
        for (const char* name : {"TerminalShelf", "WireShelf"}) {
            SCOPED_TRACE(name);
            SCOPED_TRACE(zoom);
            SetViewZoom(GetCurView(), zoom);
            Bay bay = Section(x += 3, 0.65);
            Snapper* shelf = HangShelf(name, bay, 0.6);
            ASSERT_NE(shelf, nullptr);
            ASSERT_EQ(GetSnapNameConnect(shelf, &zn::left), bay.elev);
            // Both numbered, the shelf above: left unnumbered, the two would be searched in the
            // order the grid's set hands them out.
            EXPECT_LT(GetObjLayer2(bay.elev), 0xffff);
            EXPECT_LT(GetObjLayer2(shelf), 0xffff);
            EXPECT_GT(GetObjLayer2(shelf), GetObjLayer2(bay.elev));
            Snapper* obj = nullptr;
            Snap* snap = nullptr;
            PickObjOrSnap(GetCurView(), Middle(shelf), &obj, &snap);
            EXPECT_EQ(obj, shelf) << "picked "
                                  << (obj == bay.elev ? "the section"
                                      : obj           ? "another"
                                                      : "nothing")
                                  << "; shelf layer " << GetObjLayer(shelf) << "/"
                                  << GetObjLayer2(shelf) << ", section " << GetObjLayer(bay.elev)
                                  << "/" << GetObjLayer2(bay.elev);
        }
}

}  // namespace
