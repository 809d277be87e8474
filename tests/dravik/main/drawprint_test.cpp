// A room fitted to the drawing page: 1.1 times the larger of the box's ratios to the page's
// drawing rectangle, the width's on equality; a side of the rectangle that is not above 0 gives
// no ratio.
#include "dravik/main/drawprint.h"

#include <gtest/gtest.h>

namespace {

TEST(DravikDrawingPages, RoomFitZoom)
{
    const struct {
        double boxW, boxH, rectW, rectH, zoom;
    } cases[] = {
        {10, 4, 0.2, 0.1, 55},    // width 50 against height 40
        {4, 10, 0.2, 0.1, 110},   // height 100 against width 20
        {2, 1, 0.2, 0.1, 11},     // both 10
        {10, 4, 0, 0.1, 44},      // no width: the height's 40
        {10, 4, 0.2, -1, 55},     // no height: the width's 50
        {10, 4, 0, 0, 0},         // no rectangle
        {0.5, 0.2, 0.25, 0.2, 2.2},  // width 2 against height 1
    };
    for (const auto& c : cases)
        EXPECT_NEAR(DravikRoomFitZoom(c.boxW, c.boxH, c.rectW, c.rectH), c.zoom, 1e-9)
            << c.boxW << "x" << c.boxH << " in " << c.rectW << "x" << c.rectH;
}

}  // namespace
