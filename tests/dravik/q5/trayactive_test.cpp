// Whether the toolbox offers the DVD and CD trays: off for the wire-shelf depths 60, 52 and 25
// of the page that steers them, on for any other depth, and on when the page has no such choice,
// nothing is chosen or the object names no page.
#include <gtest/gtest.h>

#include "dravik/q5/class/snapper/mediashelf.h"
#include "tests/dravik/q5/objects_fixture.h"

namespace {

using Q5TrayActive = Q5ObjectsTest;

TEST_F(Q5TrayActive, TheTrayEntryFollowsTheWireShelfDepth)
{
    const struct {
        const char* chosen;  // null: the choice is there, nothing chosen
        int32_t active;
    } cases[] = {{"60", 0}, {"52", 0}, {"25", 0}, {"38", 1}, {"Auto", 1}, {"6", 1}, {nullptr, 1}};
    for (const auto& c : cases) {
        Choose("DravikQ5Shelves", "WireShelfDepthChoice", c.chosen, {"Auto", "38"});
        EXPECT_EQ(MediaShelfToolboxActive(Section("DravikQ5Shelves"), nullptr), c.active)
            << (c.chosen ? c.chosen : "nothing chosen");
    }
    // Another page's depth does not steer it; no page at all leaves it on.
    Choose("DravikQ5Sindor", "WireShelfDepthChoice", "25", {"Auto"});
    EXPECT_EQ(MediaShelfToolboxActive(Section("DravikQ5Sindor"), nullptr), 0);
    EXPECT_EQ(MediaShelfToolboxActive(Section("DravikQ5Shelves"), nullptr), 1);
    EXPECT_EQ(MediaShelfToolboxActive(Section("NoSuchPage"), nullptr), 1);
    EXPECT_EQ(MediaShelfToolboxActive(Section(), nullptr), 1);
    EXPECT_EQ(MediaShelfToolboxActive(nullptr, nullptr), 1);
}

}  // namespace
