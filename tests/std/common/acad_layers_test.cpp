// The layer rows of the imported drawings' layer dialog: which layers are listed, the order by
// each column and its reversal, selection by clicks with shift and control, and the edited rows
// written into the model (only the changed ones), as the 3D form then reads them.
#include <string>
#include <unordered_map>
#include <vector>

#include <gtest/gtest.h>

#include "std/common/acad/drawing3.h"
#include "std/common/acad/model.h"

namespace {

// The tests fill a fresh model with five known layers, build the dialog's rows from it into one
// shared list, act on that list and compare the result with hand-worked tables. Rows must be built
// before they are sorted, clicked or edited, and edits to a row reach the layer records only
// through the write call. Use counts are supplied by the fixture, keyed by record, because the
// model holds no entities to count. The drawing test at the end leaves the rows alone and adds
// drawing records to the same model.
class ACad3Layers : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A new model for each test keeps the layers and drawings added by one test out of the
        // next one's lists.
        PutACad3Model(NewACad3Model());
        // name, colour, on, frozen, 3D mode, uses
        struct L {
            const char* name;
            int16_t colour;
            int32_t on, frozen, mode, uses;
        } const layers[] = {{"A-WALL", 7, 1, 0, 0, 40},
                            {"A-DOOR", 3, 1, 0, 2, 12},
                            {"A-GLAZ", 5, 0, 0, 1, 12},
                            {"A-FURN", 1, 1, 1, 0, 3},
                            {"EMPTY", 2, 1, 0, 0, 0}};
        for (const L& l : layers) {
            auto* rec = new ACad3LayerRec;
            rec->name = l.name;
            rec->own = NewACad3Handle(GetACad3Model());
            rec->color = l.colour;
            rec->on = l.on;
            rec->frozen = l.frozen;
            rec->show3D = l.mode;
            AddLayerItem(GetACad3Model(), rec, 1);
            uses_[rec] = l.uses;
            // Kept in table order, so index 0 is A-WALL, 1 A-DOOR, 2 A-GLAZ, 3 A-FURN and 4 EMPTY,
            // whatever order the rows are in.
            recs_.push_back(rec);
        }
    }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> out;
        for (const ACad3LayerRow& r : list_.rows) out.push_back(r.name);
        return out;
    }
    // One digit for each row in list order: "01010" means that rows 1 and 3 are selected.
    std::string Selected() const
    {
        std::string out;
        for (const ACad3LayerRow& r : list_.rows) out += r.selected ? '1' : '0';
        return out;
    }
    std::unordered_map<const ACad3LayerRec*, int64_t> uses_;
    std::vector<ACad3LayerRec*> recs_;
    ACad3LayerList list_;
};

using Order = std::vector<std::string>;

TEST_F(ACad3Layers, EachColumnSortsItsWayAndASecondClickTurnsTheOrderRound)
{
    // False leaves out layers without uses, so EMPTY with its count of 0 is missing; the rows
    // start in name order.
    BuildACad3LayerRows(&list_, GetACad3Model(), uses_, false);
    EXPECT_EQ(Names(), (Order {"A-DOOR", "A-FURN", "A-GLAZ", "A-WALL"})) << "the empty layer";
    BuildACad3LayerRows(&list_, GetACad3Model(), uses_, true);
    EXPECT_EQ(list_.rows.size(), 5u);
    // Built again without EMPTY, as the orders below name four layers.
    BuildACad3LayerRows(&list_, GetACad3Model(), uses_, false);
    struct Case {
        int32_t column;
        // The second order is the exact reverse of the first, ties included: A-DOOR and A-GLAZ
        // both have 12 uses and stand in name order at first, then the other way round.
        Order first, second;  // after one click, after a second
    } const cases[] = {
        // Uses, largest first; equal counts by name.
        {1, {"A-WALL", "A-DOOR", "A-GLAZ", "A-FURN"}, {"A-FURN", "A-GLAZ", "A-DOOR", "A-WALL"}},
        {2, {"A-WALL", "A-GLAZ", "A-DOOR", "A-FURN"}, {"A-FURN", "A-DOOR", "A-GLAZ", "A-WALL"}},
        {3, {"A-DOOR", "A-FURN", "A-WALL", "A-GLAZ"}, {"A-GLAZ", "A-WALL", "A-FURN", "A-DOOR"}},
        {4, {"A-FURN", "A-DOOR", "A-GLAZ", "A-WALL"}, {"A-WALL", "A-GLAZ", "A-DOOR", "A-FURN"}},
        {5, {"A-DOOR", "A-GLAZ", "A-FURN", "A-WALL"}, {"A-WALL", "A-FURN", "A-GLAZ", "A-DOOR"}},
        {0, {"A-DOOR", "A-FURN", "A-GLAZ", "A-WALL"}, {"A-WALL", "A-GLAZ", "A-FURN", "A-DOOR"}},
    };
    for (const Case& c : cases) {
        // Each case moves to another column, which starts with sortFlag 1; sorting by the same
        // column again turns it to 0.
        SortACad3LayerRowsBy(&list_, c.column);
        EXPECT_EQ(list_.sortFlag, 1) << c.column;
        EXPECT_EQ(Names(), c.first) << c.column;
        SortACad3LayerRowsBy(&list_, c.column);
        EXPECT_EQ(list_.sortFlag, 0) << c.column;
        EXPECT_EQ(Names(), c.second) << c.column;
    }
}

TEST_F(ACad3Layers, ClicksSelectAloneTogglesWithControlAndRangesWithShift)
{
    // All five layers are listed, so valid rows are 0 to 4 and row 9 is past the end.
    BuildACad3LayerRows(&list_, GetACad3Model(), uses_, true);
    ASSERT_EQ(list_.rows.size(), 5u);
    struct Click {
        int32_t row;
        bool shift, control;
        const char* selected;
    };
    // A plain or control click moves the anchor, a shift click leaves it. After row 1, shift on 3
    // gives 1 to 3, and shift on 0 then gives 0 to 1, dropping the earlier range. With control
    // held too, the range is added: rows 0 and 2 are selected, the anchor is 2, and a click on 4
    // gives "10111".
    const std::vector<std::vector<Click>> sequences = {
        // Shift with no earlier click: from the first row.
        {{3, true, false, "11110"}},
        {{1, false, false, "01000"}, {3, false, false, "00010"}},
        {{1, false, false, "01000"}, {3, false, true, "01010"}, {1, false, true, "00010"}},
        {{1, false, false, "01000"}, {3, true, false, "01110"}, {0, true, false, "11000"}},
        {{4, false, false, "00001"}, {2, true, false, "00111"}},
        {{0, false, false, "10000"}, {2, false, true, "10100"}, {4, true, true, "10111"}},
        {{9, false, false, "00000"}},
    };
    for (const auto& sequence : sequences) {
        for (ACad3LayerRow& r : list_.rows) r.selected = 0;
        // The list is shared by the sequences, so both the marks and the anchor are reset; -1
        // stands for no earlier click.
        list_.anchor = -1;
        std::string trail;
        for (const Click& c : sequence) {
            SelectACad3LayerRow(&list_, c.row, c.shift, c.control);
            // The clicks so far, such as "1 3s 0s ", show in a failure which step of the sequence
            // went wrong.
            trail += std::to_string(c.row) + (c.shift ? "s" : "") + (c.control ? "c" : "") + " ";
            EXPECT_EQ(Selected(), c.selected) << trail;
        }
    }
}

TEST_F(ACad3Layers, OnlyTheEditedRowsReachTheModel)
{
    BuildACad3LayerRows(&list_, GetACad3Model(), uses_, false);
    // Rows just built match their records, so nothing is written.
    EXPECT_EQ(WriteACad3LayerRows(list_, GetACad3Model()), 0);
    for (ACad3LayerRow& r : list_.rows) {
        EXPECT_FALSE(r.IsChanged()) << r.name;
        if (r.name == "A-WALL") {
            r.mode3D = 2;
            r.floor = 0.1;
            r.height = 2.6;
            EXPECT_TRUE(r.Is3DChanged());
        }
        if (r.name == "A-GLAZ") r.on = 1;
        if (r.name == "A-FURN") r.colour = 30;
    }
    // The result counts rows, not fields: A-WALL has three edited values but adds one, as do
    // A-GLAZ and A-FURN.
    EXPECT_EQ(WriteACad3LayerRows(list_, GetACad3Model()), 3);
    EXPECT_EQ(recs_[0]->show3D, 2);
    EXPECT_DOUBLE_EQ(recs_[0]->floor, 0.1);
    EXPECT_DOUBLE_EQ(recs_[0]->height, 2.6);
    EXPECT_EQ(recs_[2]->on, 1);
    EXPECT_EQ(recs_[3]->color, 30);
    EXPECT_EQ(recs_[1]->show3D, 2) << "an unedited layer keeps its values";
    EXPECT_EQ(recs_[1]->color, 3);
    // Expects an empty string and not null, which EXPECT_STREQ tells apart.
    EXPECT_STREQ(ACad3ExtrusionItemLabel(3), "");
}

}  // namespace

namespace {

// The Advanced tab's list of drawings: by path, each shown by its file's name, equal paths
// counted; its settings written with the forced colour kept negative while not forced.
TEST_F(ACad3Layers, DrawingsAreListedByFileNameAndTheirSettingsWritten)
{
    const char* paths[] = {"C:\\plans\\flat.dxf", "C:\\plans\\annex.dwg", "C:\\plans\\flat.dxf",
                           "untitled"};
    for (const char* path : paths) {
        auto* d = new ACad3DrawingRec;
        d->own = NewACad3Handle(GetACad3Model());
        d->id = NewACad3Id();
        d->path = path;
        AddDrawingItem(GetACad3Model(), d);
    }
    // The second flat.dxf gets a number, while "untitled", with no folder or extension, is shown
    // whole.
    EXPECT_EQ(ACad3DrawingLabels(GetACad3Model()),
              (Order {"annex", "flat", "flat [2]", "untitled"}));
    // The first by path is annex.dwg; every case writes to this one record, so each must replace
    // what the case before left.
    ACad3DrawingRec* d = SortedACad3Drawings(GetACad3Model())[0];
    const struct {
        bool forced;
        int32_t colour, quality;
        bool show, show3D;
        // The sign carries the forced flag: colour 30 not forced is stored as -30, colour 1 forced
        // as 1.
        int32_t forceColor;
    } cases[] = {{true, 1, 4, false, true, 1},
                 {false, 30, 2, true, false, -30},
                 {true, 0, 0, true, true, 0}};
    for (const auto& c : cases) {
        ACad3DrawingSettings s;
        s.forced = c.forced;
        s.colour = c.colour;
        s.quality = c.quality;
        s.show = c.show;
        s.show3D = c.show3D;
        WriteACad3DrawingSettings(s, d);
        EXPECT_EQ(d->forceColor, c.forceColor) << c.colour;
        EXPECT_EQ(d->quality, c.quality);
        EXPECT_EQ(d->show, c.show ? 1 : 0);
        EXPECT_EQ(d->show3D, c.show3D ? 1 : 0);
    }
}

}  // namespace
