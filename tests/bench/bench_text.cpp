// Text benchmarks (not tests): one keystroke in a Text of 5,000 characters in mixed fonts, styles
// and lines, as the Text handles it: the character into the model at the caret, the whole markup
// written again, the block measured, and the caret's line drawn again into a memory bitmap (as the
// Text redraws a character typed into a line that keeps its frame); and the save and load of a
// drawing of 500, 1,000 and 2,000 Texts and as many labels (RText) on the real packages, against a
// copy of the shipped installation in a folder of the benchmark's own. Prints the medians with
// their targets, the save's and load's growth exponents, and the keystroke's parts.
#include <windows.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "kernel/arch/win32/sysdep/draw/fonttext.h"
#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/arch/win32/sysdep/os/env.h"
#include "kernel/arch/win32/sysdep/os/instance.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/error.h"
#include "kernel/basic/home.h"
#include "kernel/basic/rs.h"
#include "kernel/common/config.h"
#include "kernel/common/pref.h"
#include "kernel/common/prop.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/etext.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/input/update.h"
#include "kernel/core/io.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/filecmd.h"
#include "kernel/core/undo/undo.h"
#include "kernel/core/view.h"
#include "kernel/prog/draw/pkgstart.h"
#include "std/common/classkit.h"
#include "std/common/stdsyms.h"
#include "std/common/text/richtext.h"
#include "std/common/text/rtextdata.h"
#include "std/common/text/text.h"
#include "tests/bench/apppaths.h"
#include "tests/bench/bench.h"

namespace {

PixWindowRec* gPx = nullptr;

constexpr const char kAppPaths[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\bench_text.exe";

void NewEmptyDrawing()
{
    ClearDrawing();
    ClearUndoHistory();
    FlushUpdates();
}

Snapper* Put(const char* className, double x, double y)
{
    auto* klass = static_cast<SnapperClass*>(GetClass("StdCommon", className));
    if (!klass) return nullptr;
    Snapper* obj = NewSnapper(klass, 4);
    SetObjPos(obj, x, y);
    return obj;
}

const std::string kWords = "Regal Eiche 80 cm, K\xfc"
                           "chenzeile mit Sp\xfcle\nMa\xdf"
                           "e pr\xfc"
                           "fen";

// n Texts of a line or two in changing fonts (Times, Arial, Courier), styles and sizes, and n
// labels of two lines, every tenth framed, on an empty drawing.
void PlaceTexts(int n)
{
    NewEmptyDrawing();
    const int rows = n / 25;
    for (int i = 0; i < n; i++) {
        Snapper* text = Put("Text", (i % 25) * 3.0, (i / 25) * 1.5);
        if (!text) break;
        auto* model = NewRichText();
        for (size_t c = 0; c < kWords.size(); c++)
            model->chars.push_back(NewRichChar(static_cast<unsigned char>(kWords[c]),
                                               (i + int(c) / 9) % 3, int(c) / 7 % 2,
                                               int(c) / 11 % 2, 0.1 + 0.05 * (i % 4)));
        PutStructProp(text, &StdCommonProp::FCText, reinterpret_cast<intptr_t>(model));
        ReshapeObj(text);
        InsertAndShow(GetCurView(), text, text->p, 0);
    }
    for (int i = 0; i < n; i++) {
        Snapper* label = Put("RText", (i % 25) * 3.0, rows * 1.5 + 10 + (i / 25) * 1.5);
        if (!label) break;
        const std::vector<std::string> lines = {"Raum " + std::to_string(i + 1), "Wand links"};
        PutStructProp(label, &StdCommonProp::RotatedText,
                      reinterpret_cast<intptr_t>(
                          NewRTextData(&lines, 0.132, 1, i % 2, 0, MakeRgb(20, 40, i % 200))));
        PutProp(label, &StdCommonProp::HasFrame, i % 10 == 0);
        ReshapeObj(label);
        InsertAndShow(GetCurView(), label, label->p, 0);
    }
    FlushUpdates();
}

// Both kinds must come back whole from the drawing in view.
void CheckTexts(int n)
{
    int texts = 0, labels = 0;
    for (ViewEntry* e = GetCurView()->objects->next; e; e = e->next) {
        Snapper* obj = e->link->obj;
        if (IsTextObject(obj) && GetTextModel(obj) &&
            GetTextModel(obj)->chars.size() == kWords.size())
            texts++;
        const auto* data =
            reinterpret_cast<const RTextData*>(GetPropOrNil(obj, &StdCommonProp::RotatedText));
        if (data && HasOwnProp(obj, &StdCommonProp::RotatedText) && data->lines.size() == 2)
            labels++;
    }
    const int objects = CountViewObjects(GetCurView());
    if (objects != 2 * n || texts != n || labels != n)
        std::printf("texts: %d objects of %d, %d Texts and %d labels read back whole\n", objects,
                    2 * n, texts, labels);
}

// The save and load of n Texts and n labels at 500, 1,000 and 2,000, the medians; the drawing
// file's own target: 10,000 objects within 100 ms each way.
void SaveAndLoad(const std::filesystem::path& dir)
{
    auto path = [&](int n) { return (dir / ("texts-" + std::to_string(n) + ".zr")).string(); };
    bench::LadderByRung(
        "texts: save n Texts and n labels", 500, 5, 100,
        [&](int n) { SaveDrawingFile(path(n).c_str(), 1); },
        [&](int n) {
            PlaceTexts(n);
            CheckTexts(n);
        });
    int loaded = 0;
    bench::LadderPutBack(
        "texts: load n Texts and n labels", 500, 5, 100,
        [&](int n) { LoadDrawingFile(path(n).c_str(), 0); },
        [&](int n) {
            FlushUpdates();
            if (++loaded % 5 == 0) CheckTexts(n);
            NewEmptyDrawing();
        });
    NewEmptyDrawing();
}

// The program's kernel and packages on a copy of the shipped installation, with a drawing window.
HWND StartProgram(const std::filesystem::path& dir)
{
    std::filesystem::create_directories(dir / "base");
    std::filesystem::copy(ZR_SHIPPED_HOME, dir / "home", std::filesystem::copy_options::recursive);
    WriteBenchAppPaths(kAppPaths, (dir / "base").string(), (dir / "home").string());
    SetErrorNoticeFunction(&PrintBenchReport);
    ZrFreeEnv();
    FreeHomeDirs();
    LoadConfig("config.dat");
    PutRSPkg("", nullptr);
    PutRSPkg("ZR", "");
    InitProgramKernel();
    LoadPackages();
    ZrSetProgramInstance(reinterpret_cast<ZrInstance>(GetModuleHandleA(nullptr)), SW_SHOWNORMAL);
    ZrInitWidgetRegistry();
    HWND top = CreateWindowExA(0, "STATIC", "drawing", WS_POPUP, 0, 0, 1000, 800, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
    auto child = [&](int x, int w) {
        return reinterpret_cast<ZrWidget>(CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, x,
                                                          0, w, 800, top, nullptr,
                                                          GetModuleHandleA(nullptr), nullptr));
    };
    ZrPutWidget("ZR", "Main", "DrawCanvas", child(200, 800));
    ZrPutWidget("ZR", "Main", "ToolboxControl", child(0, 200));
    CreateCurDrawing(GetDevicePixelsPerMeter() / 50);
    return top;
}

}  // namespace

int main()
{
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(GetDC(nullptr), 1600, 1200);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    gPx = NewPixWindow(nullptr, nullptr, dc, nullptr, 0);
    ZrSetTextMeasurePixWindowFn([] { return gPx; });

    RichText* text = NewRichText();
    for (int i = 0; i < 5000; i++) {
        const int code = i % 80 == 79 ? 10 : 'a' + i % 26;
        text->chars.push_back(NewRichChar(code, 1 + i / 500 % 4, i / 37 % 2, i / 53 % 2, 0.2117));
    }
    text->caret = text->chars[2500];
    Graph* graph = NewGraph();
    Graph* node = AddGEText(graph, 0, 0, nullptr);
    PutGETextFlag(node, 1);
    std::string markup;
    // As the Text redraws a character typed into a line that keeps its frame: only that line.
    auto drawLine = [&](RectValue frame) {
        RectValue band;
        if (!GetCaretLineBand(text, markup.c_str(), 75, frame, &band)) return false;
        HRGN region = CreateRectRgn(int(std::floor(band.x * 75)), int(std::floor(band.y * 75)),
                                    int(std::ceil((band.x + band.width) * 75)),
                                    int(std::ceil((band.y + band.height) * 75)));
        SelectClipRgn(dc, region);
        DeleteObject(region);
        DrawEText(gPx, static_cast<GEText*>(node), PointValue {0, 0}, 0, 75, nullptr, nullptr);
        SelectClipRgn(dc, nullptr);
        return true;
    };
    bool lineDrawn = true;
    const double ms = bench::Median(21, [&](int) {
        RichTextInsertChar(text, 'x', GetTypingAttributes());
        EncodeRichText(&markup, text);
        PutGEText(node, markup.c_str());
        const RectValue b = GetGraphBoundsAt(graph, PointValue {0, 0}, PointValue {0, 0}, 0, 75);
        lineDrawn =
            drawLine(MakeRect(b.x / 75, b.y / 75, b.width / 75, b.height / 75)) && lineDrawn;
    });
    if (!lineDrawn) std::printf("text: the caret's line could not be told apart\n");
    bench::Report("one keystroke in a Text of 5,000 characters (median)", ms, 10);
    // Its parts, for where the time goes.
    bench::Report(
        "  its model step",
        bench::Median(21, [&](int) { RichTextInsertChar(text, 'x', GetTypingAttributes()); }), 1);
    bench::Report("  its markup", bench::Median(21, [&](int) { EncodeRichText(&markup, text); }),
                  1);
    PutGEText(node, markup.c_str());
    bench::Report(
        "  its measuring",
        bench::Median(21,
                      [&](int) {
                          GetGraphBoundsAt(graph, PointValue {0, 0}, PointValue {0, 0}, 0, 75);
                      }),
        5);
    const RectValue frame = GetGraphBoundsAt(graph, PointValue {0, 0}, PointValue {0, 0}, 0, 75);
    bench::Report("  its drawing (the caret's line)",
                  bench::Median(21,
                                [&](int) {
                                    drawLine(MakeRect(frame.x / 75, frame.y / 75, frame.width / 75,
                                                      frame.height / 75));
                                }),
                  5);
    bench::Report("  the whole text's drawing",
                  bench::Median(21,
                                [&](int) {
                                    DrawEText(gPx, static_cast<GEText*>(node), PointValue {0, 0}, 0,
                                              75, nullptr, nullptr);
                                }),
                  5);

    DeleteGraph(graph);
    FreeRichText(&text);

    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("zr-bench-text-" + std::to_string(GetCurrentProcessId()));
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    HWND top = StartProgram(dir);
    SaveAndLoad(dir);
    DeleteCurDrawing();
    DestroyWindow(top);
    ZrFreeWidgetRegistry();
    FreePrefs();
    FreeHomeDirs();
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, kAppPaths);
    std::filesystem::remove_all(dir, ignored);

    FreeTypingAttributes();
    FreeETextTabStops();
    ZrSetTextMeasurePixWindowFn(nullptr);
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return 0;
}
