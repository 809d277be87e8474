// The shipped sample drawing printed on the tests' queue at 1:50, as the drawing window prints:
// the PDF the queue writes is read back by print_sample_check (pdftotext), which must find the
// number of each of the two measures that print.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/os/instance.h"
#include "kernel/arch/win32/sysdep/print/psprt.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/core/binload.h"
#include "kernel/core/connect.h"
#include "kernel/core/io.h"
#include "kernel/core/ref.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/hooks.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/view.h"
#include "kernel/custom/printzoom.h"
#include "tests/std/draw/window_fixture.h"
#include "tests/support/test_printer.h"

namespace {

std::vector<Snapper*> gDrawing;

void ForEach(void (*visit)(Snapper*, void*), void* data)
{
    std::vector<Snapper*> copy = gDrawing;
    for (Snapper* obj : copy) visit(obj, data);
}
void Insert(Snapper* obj, PointValue p, double rot)
{
    InsertAndShow(GetCurView(), obj, p, rot);
    gDrawing.push_back(obj);
}
void Forget(Snapper* obj)
{
    RemoveFromAllViews(obj);
    std::erase(gDrawing, obj);
}
void Pool(Snapper* obj, int32_t)
{
    Forget(obj);
    if (IsAlive(obj) && obj->klass) DeleteSnapper(obj);
}
void Clear()
{
    std::vector<Snapper*> copy;
    copy.swap(gDrawing);
    for (Snapper* obj : copy)
        if (IsAlive(obj) && obj->klass) {
            RemoveFromAllViews(obj);
            DeleteSnapper(obj);
        }
}
void Quiet(const char*, const char*, int32_t) { }

// At 1:30 on the screen, as the drawing window shows the sample before it prints it.
class SamplePrint : public DrawWindow {
protected:
    SamplePrint() { scale_ = 30; }
    void SetUp() override
    {
        DrawWindow::SetUp();
        DrawingHooks hooks {};
        hooks.forEachObject = ForEach;
        hooks.insertInView = Insert;
        hooks.removeFromViews = Forget;
        hooks.putInDeadpool = Pool;
        hooks.newDrawing = Clear;
        SetDrawingHooks(hooks);
        SetFileMessageSink(Quiet);
        InitRefTabs();
    }
    void TearDown() override
    {
        Clear();
        FreeRefTabs();
        SetDrawingHooks(DrawingHooks {});
        SetFileMessageSink(nullptr);
        FreePrintScaleListeners();
        SetPrintZoom(1);
        DrawWindow::TearDown();
    }
};

TEST_F(SamplePrint, TheSampleDrawingPrintsTheNumbersOfItsMeasures)
{
    const std::string sample = (Home() / "std/samples/drawing.zr").string();
    ASSERT_EQ(LoadDrawingFile(sample.c_str(), 0), kLoadOk) << sample;
    ASSERT_EQ(gDrawing.size(), 10u);

    const std::string token =
        std::to_string(GetCurrentProcessId()) + "s" + std::to_string(GetTickCount64() % 100000000);
    const std::string title = ("zrsample" + token).substr(0, 31);
    ASSERT_TRUE(WaitForTestPrinter()) << "no default printer: start the tests' queue";
    PixWindowRec* px = ZrOpenPrintJob(title.c_str(), nullptr);
    ASSERT_NE(px, nullptr) << "no default printer: start the tests' queue";
    ZrPssBeginPage(px);
    PrintDrawing(nullptr, px, 50, MakePoint(0, 0), nullptr, nullptr);
    ZrPssEndPage(px);
    ZrClosePrinter(px);
    EXPECT_TRUE(Reports().empty()) << FirstReport();
    // The measures of 1.2 m and 0.8 m print their numbers in the current unit (metres here, with
    // no language's unit set); the distance line of 30 cm is not printed.
    const std::filesystem::path out = "artifacts/printed-sample";
    std::filesystem::create_directories(out);
    std::ofstream(out / ("expected-" + token + ".txt"), std::ios::binary)
        << title << " 1 1.2 m|0.8 m\n";
}

}  // namespace
