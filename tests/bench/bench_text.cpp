// Text benchmark (not a test): one keystroke in a Text of 5,000 characters in mixed fonts, styles
// and lines, as the Text handles it: the character into the model at the caret, the whole markup
// written again, the block measured, and drawn into a memory bitmap. Prints the median with its
// target, and the parts' times.
#include <windows.h>

#include "kernel/arch/win32/sysdep/draw/fonttext.h"
#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/etext.h"
#include "kernel/core/graph/graph.h"
#include "std/common/text/richtext.h"
#include "tests/bench/bench.h"

namespace {

PixWindowRec* gPx = nullptr;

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
    const double ms = bench::Median(21, [&](int) {
        RichTextInsertChar(text, 'x', GetTypingAttributes());
        EncodeRichText(&markup, text);
        PutGEText(node, markup.c_str());
        GetGraphBoundsAt(graph, PointValue {0, 0}, PointValue {0, 0}, 0, 75);
        DrawEText(gPx, static_cast<GEText*>(node), PointValue {0, 0}, 0, 75, nullptr, nullptr);
    });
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
    bench::Report("  its drawing",
                  bench::Median(21,
                                [&](int) {
                                    DrawEText(gPx, static_cast<GEText*>(node), PointValue {0, 0}, 0,
                                              75, nullptr, nullptr);
                                }),
                  5);

    DeleteGraph(graph);
    FreeRichText(&text);
    FreeTypingAttributes();
    FreeETextTabStops();
    ZrSetTextMeasurePixWindowFn(nullptr);
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return 0;
}
