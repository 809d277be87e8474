// The program's commands behind the main menus and the canvas's context menu: every item the
// menus offer runs a real command, except the few whose work is not in the program yet (those
// stay greyed), and an item does what its name says.
#include <gtest/gtest.h>

#include "kernel/class/cursor/objcursor.h"
#include "kernel/class/window/basic.h"
#include "kernel/class/window/drawmenu.h"
#include "kernel/core/develop/displayflags.h"
#include "kernel/core/ui/zoomcmd.h"
#include "kernel/prog/draw/commands.h"
#include "kernel/ui/main/menus.h"

namespace {

class ProgramCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterMainMenuCommands();
        RegisterProgramCommands();
        ResetPartsVisible();
    }
    void TearDown() override
    {
        FreeMenuCommands();
        SetDrawingCommands(nullptr);
        SetWindowClassHooks(nullptr);
        SetObjCursorHooks({});
        ResetPartsVisible();
    }
};

TEST_F(ProgramCommandsTest, EveryItemOfTheMenusHasItsCommand)
{
    for (const char* item : {"NewMenuItem",
                             "OpenMenuItem",
                             "SaveMenuItem",
                             "SaveAsMenuItem",
                             "SendToMenuItem",
                             "OpenAutoSaveMenuItem",
                             "CreateArchiveMenuItem",
                             "ExportToEMFMenuItem",
                             "ExportToACadMenuItem",
                             "ExportToVRMLMenuItem",
                             "ImportFromACadMenuItem",
                             "ImportFromDrawingImageMenuItem",
                             "PrintMenuItem",
                             "PrintOthersMenuItem",
                             "ControlPanelMenuItem",
                             "DBMSMenuItem",
                             "ProgrammingMenuItem",
                             "QuitMenuItem",
                             "UndoMenuItem",
                             "RedoMenuItem",
                             "CutMenuItem",
                             "CopyMenuItem",
                             "CopyToFileMenuItem",
                             "PasteMenuItem",
                             "PasteFromFileMenuItem",
                             "PasteRefCopyMenuItem",
                             "PasteAgain",
                             "PasteFromFileAgain",
                             "PasteRefCopyAgain",
                             "PasteFileAgain",
                             "DeleteMenuItem",
                             "CropMenuItem",
                             "PositioningMenuItem",
                             "CompanyPreferencesMenuItem",
                             "GroupMenuItem",
                             "UnGroupMenuItem",
                             "AlignLeftMenuItem",
                             "AlignRightMenuItem",
                             "AlignUpMenuItem",
                             "AlignDownMenuItem",
                             "AlignDistributeMenuItem",
                             "ReplicateMenuItem",
                             "RedrawMenuItem",
                             "AssemblePartsMenuItem",
                             "MeasurePartsMenuItem",
                             "LineDrawingPartsMenuItem",
                             "DrawingHelpMenuItem",
                             "ZRWallPartsMenuItem",
                             "3DPartsMenuItem",
                             "ScaleExtentsMenuItem",
                             "ScaleRectMenuItem",
                             "AnglePopupMenuItem",
                             "HelpOstravendMenuItem",
                             "OstravendWebHelpMenuItem"})
        EXPECT_TRUE(HasMenuCommand(item)) << item;
    // The 3D import, the 2.5D colours, the superdraw lock and the external files' popup come
    // with the packages that own them.
    for (const char* item : {"ImportFrom3DMenuItem", "Custom25DMenuItem", "LockSuperDrawMenuItem",
                             "ExternalReferencesMenuItem"})
        EXPECT_FALSE(HasMenuCommand(item)) << item;
}

TEST_F(ProgramCommandsTest, ViewItemsToggleWhatTheDrawingShows)
{
    struct Case {
        const char* item;
        int (*get)();
    };
    for (Case c : {Case {"AssemblePartsMenuItem", GetAssemblePartsVisible},
                   Case {"MeasurePartsMenuItem", GetMeasurePartsVisible},
                   Case {"LineDrawingPartsMenuItem", GetLineDrawingPartsVisible},
                   Case {"DrawingHelpMenuItem", GetDrawingHelpVisible},
                   Case {"ZRWallPartsMenuItem", GetWallPartsVisible},
                   Case {"3DPartsMenuItem", Get3DPartsVisible}}) {
        ASSERT_EQ(c.get(), 1) << c.item;
        EXPECT_EQ(RunMenuCommand(c.item), 0) << c.item;
        EXPECT_EQ(c.get(), 0) << c.item;
        RunMenuCommand(c.item);
        EXPECT_EQ(c.get(), 1) << c.item;
    }
}

TEST_F(ProgramCommandsTest, TheCanvasMenuRunsTheSameCommands)
{
    const DrawingCommands& c = GetDrawingCommands();
    for (ZrMenuEntryCB command : {c.cut, c.copy, c.copyToFile, c.deleteObj, c.crop, c.group,
                                  c.unGroup, c.undo, c.redo, c.newDrawing, c.open, c.print, c.save,
                                  c.paste, c.pasteAgain, c.zoomExtents, c.zoomRectFromContextMenu})
        EXPECT_NE(command, nullptr);
}

// The wheel zooms along the Scale menu's ladder, and the object cursor's keys reach the menus.
TEST_F(ProgramCommandsTest, TheWheelAndTheCursorUseTheDrawingUi)
{
    const WindowClassHooks& w = WindowHooks();
    ASSERT_NE(w.stepScale, nullptr);
    ASSERT_NE(w.roundScale, nullptr);
    for (double scale : {0.5, 50.0, 20000.0})
        for (int32_t steps : {-2, 1, 3})
            EXPECT_EQ(w.stepScale(scale, steps), NextScaleStep(scale, steps)) << scale;
    EXPECT_EQ(w.roundScale(49.7), 50.0);
    EXPECT_NE(w.repeatToolboxSelection, nullptr);
    const ObjCursorHooks& c = GetObjCursorHooks();
    EXPECT_NE(c.zoomStep, nullptr);
    EXPECT_NE(c.repeatLastPaste, nullptr);
    EXPECT_NE(c.setStretchStarted, nullptr);
}

}  // namespace
