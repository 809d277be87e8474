// Imported entity kinds benchmark (not a test): one imported drawing of 5,000 single-line texts
// and 1,000 multiline texts of three lines each, drawn through its block reference into a memory
// device context as the screen draws it; the median of several runs, with its target.
#include <windows.h>

#include <cstdio>
#include <string>

#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/custom/dwgdirect/block.h"
#include "kernel/custom/dwgdirect/ent/blockinfo.h"
#include "kernel/custom/dwgdirect/ent/blockref.h"
#include "kernel/custom/dwgdirect/ent/kinds.h"
#include "kernel/custom/dwgdirect/ent/output.h"
#include "kernel/custom/dwgdirect/ent/plain.h"
#include "kernel/custom/dwgdirect/root.h"
#include "tests/bench/bench.h"

int main()
{
    CRoot root;
    root.EnsureDefaults();
    const DwgHandle layer = root.FindLayer("0")->GetHandle();
    auto* plan = new CBlock("ROOMS", "", CPoint3D(), &root, root.NewHandle());
    root.AddBlock(plan);
    // Texts of 10 units (12 pixels) on a grid of the 1000 x 1000 canvas.
    for (int i = 0; i < 5000; i++) {
        auto* t = new CEntText(plan);
        t->text = "Raum " + std::to_string(i) + " 12,5 m%%d";
        t->position = CPoint3D(10 + (i % 50) * 19.5, 10 + (i / 50) * 9.5, 0);
        t->height = 10;
        t->SetLayer(layer);
        plan->AddEntity(t);
    }
    for (int i = 0; i < 1000; i++) {
        auto* m = new CEntMText(plan);
        m->contents = "{\\fArial|b1;K\\U+00FCche}\\P" + std::to_string(i) + "\\P12,5 m\\S2^;";
        m->position = CPoint3D(10 + (i % 25) * 39, 990 - (i / 25) * 24, 0);
        m->height = 6;
        m->SetLayer(layer);
        plan->AddEntity(m);
    }
    auto* ref =
        new CEntBlockRef(plan->GetHandle(), CPoint3D(), CPoint3D(1, 1, 1), CPoint3D(0, 0, 1), 0,
                         layer, 0, root.GetModelSpace(), root.NewHandle());
    root.GetModelSpace()->AddEntity(ref);

    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = 1000;
    bi.bmiHeader.biHeight = -1000;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    HDC dc = CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    PixWindowRec* px = NewPixWindow(nullptr, nullptr, dc, nullptr, 0);
    const double drawn = bench::Median(5, [&](int) {
        CBlockInfo info;
        info.PushTransform(CMatrix4x3(CPoint3D(1, -1, 1), CPoint3D(0, 1000, 0)));
        ref->Draw(px, kEntOutputScreen, info, nullptr);
    });
    if (px && !px->deleted) ZrClearPixWindow(px);
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
    bench::Report("imported drawing: draw 5,000 texts and 1,000 multiline texts", drawn, 60);
    return 0;
}
