// PSS benchmark (not a test): compiling and running an article list of 500 rows, with a header,
// a rule under each row and a total, into an enhanced metafile. Prints the time with its target.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/arch/win32/sysdep/print/ps.h"
#include "kernel/arch/win32/sysdep/print/psgdi.h"
#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/basic/error.h"

namespace {

using Clock = std::chrono::steady_clock;

const char kTemplate[] =
    "/total 0 def /y 60 def\n"
    "/row { /price exch def /qty exch def /text exch def /nr exch def\n"
    "  40 y nr ashow 80 y text ashow /right align 420 y qty (%.0f) asstr ashow\n"
    "  /right align 540 y price (%.2f) asstr ashow\n"
    "  gsave 0.3 setlinewidth 200 200 200 setrgbcolor newpath 40 y 3 add moveto 540 y 3 add lineto"
    " stroke grestore\n"
    "  /total total qty price mul add def /y y 14 add def\n"
    "  y 800 gt { showpage /y 60 def } if } def\n"
    "(Arial) findfont 9 scalefont setfont\n"
    "40 40 (Article list) ashow\n";

void Show(const char* text) { fprintf(stderr, "%s", text); }

// A report of the run is printed and answered with its first button.
const char* Print(const char*, const char*, const char* text, int32_t, int32_t, const char* label1,
                  const char*, const char*)
{
    fprintf(stderr, "%s\n", text);
    return label1;
}

}  // namespace

int main()
{
    ZrInitNotices();
    SetErrorNoticeFunction(&Print);
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "zr-bench-pss";
    std::filesystem::create_directories(dir);
    std::string tmpl = (dir / "list.pss").string();
    std::string data = (dir / "data.pss").string();
    std::ofstream(tmpl) << kTemplate;
    {
        std::ofstream out(data);
        for (int i = 1; i <= 500; ++i)
            out << "(" << i << ") (Wardrobe section 50 cm, white, sliding door \\(" << i << "\\)) "
                << (i % 7 + 1) << " " << (99.5 + i) << " row\n";
        out << "/right align 540 y 10 add total (%.2f) asstr ashow\n";
    }
    std::string emfPath = (dir / "list.emf").string();
    RECT frame = {0, 0, 21000, 29700};
    HDC screen = GetDC(nullptr);
    auto start = Clock::now();
    HDC emf = CreateEnhMetaFileA(screen, emfPath.c_str(), &frame, nullptr);
    PixWindowRec* px = NewPixWindow(nullptr, nullptr, reinterpret_cast<HDC__*>(emf), nullptr, 0);
    SetPssMessageFunction(&Show);
    InitPss(px);
    PssGdiSetTwipsMapping(px);
    PssCompile(tmpl.c_str());
    PssCompile(data.c_str());
    FreePss();
    DeleteEnhMetaFile(CloseEnhMetaFile(emf));
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    ReleaseDC(nullptr, screen);
    printf("%-52s %9.3f ms  (target %g ms) %s\n", "PSS: 500-row article list into an EMF", ms,
           100.0, ms < 100 ? "ok" : "SLOW");
    std::filesystem::remove_all(dir);
    return 0;
}
