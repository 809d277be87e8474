// Merging layers of the imported drawings: entities on the merged layers resolve to the target,
// the merged layer records stay (without uses), the target itself is skipped; a new target asks
// first and is a copy of layer "0", an existing one asks nothing; Cancel leaves the model as it
// was; the dialog's lists move layers with Add, Remove and double clicks; undo restores the
// layers and their handles in one step.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "kernel/arch/win32/sysdep/widget/sheet.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/notice.h"
#include "kernel/basic/rs.h"
#include "kernel/core/undo/undo.h"
#include "kernel/rswidget/popup.h"
#include "std/common/acad/drawing3.h"
#include "std/common/acad/mergelayer.h"
#include "std/common/acad/model.h"
#include "std/common/stdcommon.h"
#include "tests/support/dialog_fixture.h"

namespace {

ZrWidget Dlg(const char* name) { return ZrGetWidgetExact("StdCommon", "MergeLayer3", name); }

std::vector<std::string> gAsked;
std::string gAnswer = "Ok";

const char* Ask(const char*, const char*, const char* text, int32_t, int32_t, const char*,
                const char*, const char*)
{
    gAsked.push_back(text ? text : "");
    return gAnswer.c_str();
}

using Names = std::vector<std::string>;

class ACad3Merge : public ShippedDialogTest {
protected:
    void SetUp() override
    {
        ShippedDialogTest::SetUp();
        InitStdCommon();
        // The package's texts.
        PutRSPkg("", nullptr);
        PutRSPkg("ZR", "");
        LoadPkg("StdCommon");
        EndsDialog("StdCommon", "MergeLayer3");
        InitUndo();
        InitRedo();
        PutACad3Model(NewACad3Model());
        // The imported drawing the layers came with.
        auto* drawing = new ACad3DrawingRec;
        drawing->own = NewACad3Handle(GetACad3Model());
        drawing->id = NewACad3Id();
        AddDrawingItem(GetACad3Model(), drawing);
        for (const auto& [name, colour] : std::vector<std::pair<const char*, int16_t>> {
                 {"0", 7}, {"A-WALL", 7}, {"A-DOOR", 3}, {"A-GLAZ", 5}, {"A-FURN", 1}}) {
            auto* rec = new ACad3LayerRec;
            rec->name = name;
            rec->own = NewACad3Handle(GetACad3Model());
            rec->color = colour;
            AddLayerItem(GetACad3Model(), rec, 1);
            layers_[name] = rec;
            // One entity on each layer, holding the layer's handle as a drawing's entity does.
            ents_[name].layer = ShareACad3Handle(rec->own);
        }
        NoticeFunctions notices {};
        notices.caption = &Ask;
        SetNoticeFunctions(notices);
        gAsked.clear();
        gAnswer = "Ok";
    }
    void TearDown() override
    {
        SetNoticeFunctions(NoticeFunctions {});
        ClearUndoHistory();
        ClearRedoHistory();
        FreeUndo();
        FreeRedo();
        ClearPopupRegistry();
        ShippedDialogTest::TearDown();
    }
    // The name of the layer an entity resolves to.
    std::string On(const char* layer) const
    {
        const auto* rec = GetItemAs<ACad3LayerRec>(ents_.at(layer).layer, kACad3LayerItem);
        return rec ? rec->name : "";
    }
    Names ModelLayers() const
    {
        Names out;
        for (void* item : ACad3Items(GetACad3Model(), kACad3LayerItem))
            out.push_back(static_cast<ACad3LayerRec*>(item)->name);
        return out;
    }
    void OpenDialog()
    {
        BuildACad3LayerRows(GetDrawing3Rows(), GetACad3Model(), {}, true);
        ShowMergeLayer3Dialog();
        ASSERT_NE(Dlg("LayerListSheet"), nullptr);
    }
    static void Click(const char* sheet, int row)
    {
        const RectValue rect = GetSheetCellRect(Dlg(sheet), ZrGetSheetInfo(Dlg(sheet)), 0, row);
        ClickSheetCell(Dlg(sheet), 0, row, rect);
    }
    static int Row(const Names& list, const std::string& name)
    {
        for (size_t i = 0; i < list.size(); i++)
            if (list[i] == name) return int(i) + 1;
        return -1;
    }
    // Typed as the user types: the field's change callback hears the text.
    static void Type(const char* text)
    {
        ZrSetTextFieldInput(Dlg("ToLayerTF"), text);
        ZrApplyTextFieldChangeCB(Dlg("ToLayerTF"));
    }
    std::unordered_map<std::string, ACad3LayerRec*> layers_;
    std::unordered_map<std::string, ACad3EntHeader> ents_;
};

TEST_F(ACad3Merge, MergedLayersResolveToTheTargetAndTheirRecordsStay)
{
    const struct {
        std::vector<const char*> merge;
        const char* target;
        int32_t merged;
    } cases[] = {
        {{"A-DOOR", "A-GLAZ"}, "A-WALL", 2},
        // The target itself in the list is skipped.
        {{"A-FURN", "A-WALL"}, "A-WALL", 1},
    };
    for (const auto& c : cases) {
        std::vector<ACad3Handle*> handles;
        for (const char* name : c.merge) handles.push_back(layers_[name]->own);
        const size_t before = ModelLayers().size();
        EXPECT_EQ(MergeACad3Layers(GetACad3Model(), handles, layers_[c.target]), c.merged);
        for (const char* name : c.merge) EXPECT_EQ(On(name), c.target) << name;
        EXPECT_EQ(ModelLayers().size(), before) << "the merged layers' records stay";
        for (const char* name : c.merge)
            EXPECT_EQ(GetItemByName(GetACad3Model(), name, kACad3LayerItem), layers_[name]);
    }
    EXPECT_EQ(On("0"), "0") << "a layer not merged keeps its entities";
    // A new target is a copy of layer "0".
    layers_["0"]->color = 42;
    ACad3LayerRec* fresh = CreateMergeTargetLayer(GetACad3Model(), "MERGED");
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->color, 42);
    EXPECT_NE(fresh->own, layers_["0"]->own);
    EXPECT_EQ(GetItemByName(GetACad3Model(), "MERGED", kACad3LayerItem), fresh);
}

TEST_F(ACad3Merge, TheDialogAsksBeforeANewTargetAndMergesInOneUndoStep)
{
    ASSERT_NO_FATAL_FAILURE(OpenDialog());
    Names available = GetMergeLayer3Available();
    ASSERT_EQ(available.size(), 5u);
    // Two layers marked and added; one taken back by a double click on the right.
    Click("LayerListSheet", Row(available, "A-DOOR"));
    Click("LayerListSheet", Row(available, "A-GLAZ"));
    Click("LayerListSheet", Row(available, "A-FURN"));
    EXPECT_TRUE(IsWindowEnabled(reinterpret_cast<HWND>(Dlg("AddButton"))));
    PressButton(Dlg("AddButton"));
    EXPECT_EQ(GetMergeLayer3Chosen(), (Names {"A-DOOR", "A-GLAZ", "A-FURN"}));
    EXPECT_EQ(GetMergeLayer3Available().size(), 2u);
    EXPECT_FALSE(IsWindowEnabled(reinterpret_cast<HWND>(Dlg("MergeButton")))) << "no target yet";
    ZrActivateSheetCell(Dlg("SelectedLayersSheet"), 0, 3);
    EXPECT_EQ(GetMergeLayer3Chosen(), (Names {"A-DOOR", "A-GLAZ"}));
    Type("MERGED");
    // An emptied field keeps the name typed.
    Type("");
    EXPECT_TRUE(IsWindowEnabled(reinterpret_cast<HWND>(Dlg("MergeButton"))));
    // Cancel at the question leaves the model and the dialog as they were.
    gAnswer = "Cancel";
    PressButton(Dlg("MergeButton"));
    ASSERT_EQ(gAsked.size(), 1u);
    EXPECT_EQ(gAsked[0], "Layer MERGED does not exist. Create it?");
    EXPECT_EQ(GetItemByName(GetACad3Model(), "MERGED", kACad3LayerItem), nullptr);
    EXPECT_EQ(On("A-DOOR"), "A-DOOR");
    EXPECT_TRUE(IsWindowVisible(reinterpret_cast<HWND>(Dlg("Window"))));
    gAnswer = "Ok";
    PressButton(Dlg("MergeButton"));
    EXPECT_EQ(gAsked.size(), 2u);
    EXPECT_EQ(On("A-DOOR"), "MERGED");
    EXPECT_EQ(On("A-GLAZ"), "MERGED");
    EXPECT_EQ(On("A-FURN"), "A-FURN");
    EXPECT_FALSE(IsWindowVisible(reinterpret_cast<HWND>(Dlg("Window")))) << "a merge closes it";
    CommitUndoStep();
    Undo();
    EXPECT_EQ(On("A-DOOR"), "A-DOOR");
    EXPECT_EQ(On("A-GLAZ"), "A-GLAZ");
    EXPECT_EQ(GetItemByName(GetACad3Model(), "MERGED", kACad3LayerItem), nullptr);

    // Into an existing layer, picked by a click on the right: no question.
    ASSERT_NO_FATAL_FAILURE(OpenDialog());
    available = GetMergeLayer3Available();
    ZrActivateSheetCell(Dlg("LayerListSheet"), 0, Row(available, "A-WALL"));
    available = GetMergeLayer3Available();
    ZrActivateSheetCell(Dlg("LayerListSheet"), 0, Row(available, "A-FURN"));
    EXPECT_EQ(GetMergeLayer3Chosen(), (Names {"A-WALL", "A-FURN"}));
    Click("SelectedLayersSheet", 1);
    EXPECT_STREQ(ZrGetTextFieldText(Dlg("ToLayerTF")), "A-WALL");
    PressButton(Dlg("MergeButton"));
    EXPECT_EQ(gAsked.size(), 2u) << "an existing target asks nothing";
    EXPECT_EQ(On("A-FURN"), "A-WALL");
    EXPECT_EQ(On("A-WALL"), "A-WALL");
}

}  // namespace
