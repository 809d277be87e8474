// Text and labels in the PDF print-out: a rich Text with umlauts and a bold word, a two-line RText
// label and a QuenbyText label are printed through pdflib.dll on the tests' printer "PDF";
// text_pdf_check.sh reads the file back with pdftotext.
#include <windows.h>

#include <winspool.h>

#include <filesystem>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/draw/fonttext.h"
#include "kernel/arch/win32/sysdep/os/env.h"
#include "kernel/arch/win32/sysdep/os/instance.h"
#include "kernel/arch/win32/sysdep/pdf/velkpdf.h"
#include "kernel/arch/win32/sysdep/print/psprt.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/home.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/timer.h"
#include "kernel/class/classinit.h"
#include "kernel/common/pref.h"
#include "kernel/common/prop.h"
#include "kernel/core/graph/etext.h"
#include "kernel/core/graph/gtext.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/hooks.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/view.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/print.h"
#include "kernel/pkg/pkg.h"
#include "std/common/classkit.h"
#include "std/common/print/pdfout.h"
#include "std/common/stdcommon.h"
#include "std/common/stdsyms.h"
#include "std/common/text/quenbytext.h"
#include "std/common/text/richtext.h"
#include "std/common/text/rtext.h"
#include "std/common/text/rtextdata.h"
#include "std/common/text/text.h"
#include "tests/support/app_paths.h"
#include "tests/support/curdrawing_fixture.h"
#include "tests/support/files_fixture.h"
#include "tests/support/shipped_home.h"

namespace {

namespace fs = std::filesystem;

// The drawing the print walks: the objects this test placed.
std::vector<Snapper*> gDrawing;

// Walks a copy of the list, so a visit that adds to or clears gDrawing cannot invalidate the loop.
// An object added during the walk is not visited in that walk.
void ForEach(void (*visit)(Snapper*, void*), void* data)
{
    std::vector<Snapper*> copy = gDrawing;
    for (Snapper* obj : copy) visit(obj, data);
}

// Builds a printer from the queue's own default settings with just the paper replaced. Returns
// nullptr when the queue cannot be opened or its settings cannot be read; otherwise the caller
// must release the result, as StorePrinter does.
ZRPRINTER* PdfPrinter(short paper)
{
    char name[] = "PDF";
    HANDLE handle = nullptr;
    if (!OpenPrinterA(name, &handle, nullptr)) return nullptr;
    // With no buffer and mode 0 the call returns the bytes needed, which can exceed
    // sizeof(DEVMODEA) because drivers append private data. A negative result means failure; the
    // block then gets one byte and the second call is skipped.
    LONG bytes = DocumentPropertiesA(nullptr, handle, name, nullptr, nullptr, 0);
    std::vector<BYTE> block(bytes > 0 ? size_t(bytes) : 1);
    const bool ok = bytes > 0 && DocumentPropertiesA(nullptr, handle, name,
                                                     reinterpret_cast<DEVMODEA*>(block.data()),
                                                     nullptr, DM_OUT_BUFFER) == IDOK;
    // Closed before ok is tested, so the failure path releases the handle too.
    ClosePrinter(handle);
    if (!ok) return nullptr;
    auto* mode = reinterpret_cast<DEVMODEA*>(block.data());
    mode->dmPaperSize = paper;
    // A driver heeds dmPaperSize only when this bit is set in dmFields.
    mode->dmFields |= DM_PAPERSIZE;
    return ZrNewPrinter("winspool", name, block.data());
}

class TextPdfTest : public CurDrawingTest {
protected:
    void SetUp() override
    {
        CurDrawingTest::SetUp();
        SetAutoTestRunning(1);
        ASSERT_TRUE(InstallShippedStd(dir()));
        PutRSPkg("", nullptr);
        PutRSPkg("ZR", "");
        InitClassLayer();
        RegisterCustomSymbols();
        InitStdCommon();
        LoadPkg("StdCommon");
        LoadPkgRes("StdCommon", static_cast<int32_t>(0x80000000u));
        LoadPkgDbsOnce("StdCommon");
        ZrSetPdfLibraryFile(nullptr);
        pkg_ = GetPkg("StdCommon");
        PutProp(pkg_, &cCurPkgSym::drawing, 1);
        PutProp(pkg_, &cCurPkgSym::materialList, 0);
        PutProp(pkg_, &StdCommonProp::quotationInfo, 0);
        PutStrProp(pkg_, &StdCommonProp::printArea, "DrawArea");
        PutProp(pkg_, &cCurPkgSym::scale, 50);
        // Only the object walk is filled in; through it the print-out reaches the objects that Add
        // put into gDrawing.
        DrawingHooks hooks {};
        hooks.forEachObject = ForEach;
        SetDrawingHooks(hooks);
        // Texts are measured on the drawing window, as the program measures them.
        measurePx_ = GetWindowPixWin(GetCurWindow());
        ZrSetTextMeasurePixWindowFn([] { return measurePx_; });
        Reports().clear();
    }
    // gDrawing outlives the fixture, so it is emptied here; otherwise a later test would walk
    // objects of this one. The measuring function goes first, while the window behind measurePx_
    // still stands.
    void TearDown() override
    {
        ZrSetTextMeasurePixWindowFn(nullptr);
        FreeETextTabStops();
        SetDrawingHooks(DrawingHooks {});
        gDrawing.clear();
        FreePkgInfo();
        RemoveShippedStd();
        SetAutoTestRunning(0);
        CurDrawingTest::TearDown();
    }
    // Saves the A4 printer as a preference and succeeds only if that preference is then found.
    bool StorePrinter()
    {
        ZRPRINTER* a4 = PdfPrinter(DMPAPER_A4);
        if (a4) ZrSavePrefPrinter("StdCommon", "WindowsDrawPr", a4);
        const bool ok = a4 && ZrPrefPrinterExists("StdCommon", "WindowsDrawPr");
        ZrDeletePrinter(a4);
        return ok;
    }
    // Places an object, lists it for the print and then runs its enter slot at its own position.
    // An unknown class gives nullptr and leaves gDrawing unchanged.
    Snapper* Add(const char* className, double x, double y)
    {
        auto* klass = static_cast<SnapperClass*>(GetClass("StdCommon", className));
        if (!klass) return nullptr;
        Snapper* obj = Place(klass, x, y);
        gDrawing.push_back(obj);
        ObjSlot<void (*)(Snapper*, PointValue)>(obj, kStdEnter)(obj, obj->p);
        return obj;
    }
    // Static because the measuring callback is a plain function pointer: its lambda can capture
    // nothing, not even this.
    static inline PixWindowRec* measurePx_ = nullptr;
    PkgObject* pkg_ = nullptr;
};

TEST_F(TextPdfTest, TextAndLabelsAreWrittenWithTheirUmlauts)
{
    ASSERT_TRUE(StorePrinter())
        << "no printer PDF: the tests' print queue is missing (./test starts it)";
    // "Grüße" in plain characters, then "Maß" in bold, on a second line.
    Snapper* text = Add("Text", 1, 1);
    ASSERT_NE(text, nullptr);
    RichText* model = NewRichText();
    auto add = [&](const std::string& chars, int bold) {
        // The cast keeps umlauts positive: where char is signed, 0xFC would otherwise arrive as -4
        // instead of 252.
        for (char c : chars)
            model->chars.push_back(NewRichChar(static_cast<unsigned char>(c), 1, bold, 0, 0.3));
    };
    // The literal is split after \xDF because a hex escape swallows every hex digit that follows,
    // and the e would be read as part of it. The same holds for the c after K\xFC below.
    add("Gr\xFC\xDF"
        "e aus Br\xFC"
        "ssel\n",
        0);
    add("Ma\xDF", 1);
    PutStructProp(text, &StdCommonProp::FCText, reinterpret_cast<intptr_t>(model));
    ReshapeText(text, 1);

    Snapper* label = Add("RText", 1, 4);
    ASSERT_NE(label, nullptr);
    // Editing a copy of the label's present data replaces the lines and keeps its other values.
    RTextData* data = CopyRTextData(GetRTextData(label));
    data->lines = {"K\xFC"
                   "che",
                   "Nordwand"};
    PutStructProp(label, &StdCommonProp::RotatedText, reinterpret_cast<intptr_t>(data));
    FreeRTextData(&data);
    ReshapeObj(label);

    Snapper* quenby = Add("QuenbyText", 4, 1);
    ASSERT_NE(quenby, nullptr);
    ChangeQuenbyText(quenby, "T\xFCr 3", 0.2);

    const fs::path out = fs::absolute("artifacts/print-out-text.pdf");
    fs::create_directories(out.parent_path());
    // An earlier run's file must go first, or the existence check below could pass without
    // anything being written. Removing a missing file is no error.
    fs::remove(out);
    EXPECT_EQ(PdfPrintOut(pkg_, out.string().c_str()), 1);
    EXPECT_TRUE(fs::exists(out));
}

}  // namespace
