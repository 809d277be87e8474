// The operators while a PDF page is open: what each hands to the PDF back end, recorded by a
// back end of the test's own.
#include <cstdio>
#include <string>

#include "kernel/arch/win32/sysdep/print/pspdf.h"
#include "tests/sysdep/print/ps_fixture.h"

namespace {

std::string gLog;

std::string N(double v)
{
    char b[32];
    std::snprintf(b, sizeof b, "%g", v);
    return b;
}

void Log(const std::string& entry)
{
    if (!gLog.empty()) gLog += ' ';
    gLog += entry;
}

const char* S(const char* s) { return s ? s : "-"; }

PssPdfBackEnd Recorder()
{
    PssPdfBackEnd b;
    b.isOpen = [] { return 1; };
    b.save = [] { Log("save"); };
    b.restore = [] { Log("restore"); };
    b.translate = [](double x, double y) { Log("translate(" + N(x) + "," + N(y) + ")"); };
    b.scale = [](double x, double y) { Log("scale(" + N(x) + "," + N(y) + ")"); };
    b.rotate = [](double d) { Log("rotate(" + N(d) + ")"); };
    b.setStrokeColour = [](int r, int g, int bl) {
        Log("strokeColour(" + N(r) + "," + N(g) + "," + N(bl) + ")");
    };
    b.findFont = [](const char* f) { Log("findFont(" + std::string(S(f)) + ")"); };
    b.setFont = [](const char* f, double size, int bold, int italic, int under, int strike,
                   const char* lang) {
        Log("setFont(" + std::string(S(f)) + "," + N(size) + "," + N(bold) + N(italic) + N(under) +
            N(strike) + "," + S(lang) + ")");
    };
    b.stringWidth = [](const char* t) {
        Log("stringWidth(" + std::string(t) + ")");
        return 42.0;
    };
    b.pageWidth = [] { return 595.0; };
    b.pageHeight = [] { return 842.0; };
    b.realPageWidth = [] { return 600.0; };
    b.realPageHeight = [] { return 850.0; };
    b.pageMargins = [](double* x, double* y) {
        *x = 5;
        *y = 7;
    };
    b.showPage = [] { Log("showPage"); };
    b.setTextVisible = [](int v) { Log("visible(" + N(v) + ")"); };
    b.showText = [](const char* t, double x, double y, int a, rgb) {
        Log("showText(" + std::string(t) + "," + N(x) + "," + N(y) + "," + N(a) + ")");
    };
    b.showTextRelative = [](const char* t, double dx, double dy, rgb) {
        Log("showTextRelative(" + std::string(t) + "," + N(dx) + "," + N(dy) + ")");
    };
    b.showLine = [](const char* t, double x, double y, int a, rgb) {
        Log("showLine(" + std::string(t) + "," + N(x) + "," + N(y) + "," + N(a) + ")");
    };
    b.showWrapped = [](const char* t, double x, double y, double w, int a, double dy, rgb,
                       const char* seps) {
        Log("showWrapped(" + std::string(t) + "," + N(x) + "," + N(y) + "," + N(w) + "," + N(a) +
            "," + N(dy) + ",[" + seps + "])");
    };
    b.getTextPos = [](double* x, double* y) {
        *x = 111;
        *y = 222;
    };
    b.setTextPos = [](double x, double y) { Log("setTextPos(" + N(x) + "," + N(y) + ")"); };
    b.applyPixWindow = [](PixWindowRec*) { Log("applyPixWindow"); };
    b.setLineWidth = [](double w) { Log("lineWidth(" + N(w) + ")"); };
    b.setDashed = [](int d) { Log("dashed(" + N(d) + ")"); };
    b.setRgbColor = [](int r, int g, int bl) {
        Log("rgb(" + N(r) + "," + N(g) + "," + N(bl) + ")");
    };
    b.moveTo = [](double x, double y) { Log("moveTo(" + N(x) + "," + N(y) + ")"); };
    b.lineTo = [](double x, double y) { Log("lineTo(" + N(x) + "," + N(y) + ")"); };
    b.strokePath = [] { Log("strokePath"); };
    b.fillStrokePath = [] { Log("fillStrokePath"); };
    b.clipPath = [] { Log("clipPath"); };
    b.playMetaFile = [](void*, double, double, double) { return 1; };
    b.readImage = [](const char* p, double x, double y, double scale, const char* align) {
        Log("readImage(" + std::string(p) + "," + N(x) + "," + N(y) + "," + N(scale) + "," + align +
            ")");
    };
    b.addNote = [](const char* title, const char* contents, double x, double y, double w, double h,
                   const char* icon, int open) {
        Log("addNote(" + std::string(title) + "," + contents + "," + N(x) + "," + N(y) + "," +
            N(w) + "," + N(h) + "," + icon + "," + N(open) + ")");
    };
    b.setWebLink = [](double w, const char* style, const char* url) {
        Log("webLink(" + N(w) + "," + style + "," + url + ")");
    };
    return b;
}

}  // namespace

class PssPdfTest : public PssTest {
protected:
    void SetUp() override
    {
        PssTest::SetUp();
        SetPssPdfBackEnd(Recorder());
        gLog.clear();
    }
    void TearDown() override
    {
        ClearPssPdfBackEnd();
        PssTest::TearDown();
    }
};

TEST_F(PssPdfTest, OperatorsHandTheirWorkToThePdfBackEnd)
{
    struct Case {
        const char* source;
        const char* log;
        const char* stack;
    };
    const Case cases[] = {
        {"10 20 translate 2 3 scale", "translate(10,20) scale(2,3)", ""},
        {"1.5707963267948966 rotate", "rotate(270)", ""},
        {"255 0 0 setrgbcolor underline", "strokeColour(255,0,0)", ""},
        {"(Arial) findfont 9 scalefont bold setfont",
         "findFont(Arial) setFont(Arial,9,1000,default)", ""},
        {"(abc) stringwidth", "stringWidth(abc)", "42"},
        {"pagewidth pageheight realpagewidth realpageheight realpagexmargin realpageymargin", "",
         "595 842 600 850 5 7"},
        {"showpage", "showPage", ""},
        {"gsave grestore", "setFont(-,12,0000,default) save restore", ""},
        {"10 20 (Hi) ashow lasttextpos", "visible(1) showText(Hi,10,20,0)", "111 222"},
        {"1.5707963267948966 rotfont setfont 10 20 (Hi) ashow",
         "setFont(-,12,0000,default) visible(1) save translate(10,20) rotate(270) "
         "translate(-10,-20) showText(Hi,10,20,0) restore setTextPos(111,222)",
         ""},
        {"ignoregraphics 5 6 (r) rshow", "visible(0) showTextRelative(r,5,6)", ""},
        {"/center align 10 20 100 14 ( ) (a b) wlshow",
         "visible(1) showWrapped(a b,60,20,100,1,14,[ ])", ""},
        {"newpath 0 0 moveto 10 0 lineto 20 20 moveto 30 30 lineto 0.5 setlinewidth stroke",
         "lineWidth(0.5) dashed(0) rgb(0,0,0) moveTo(0,0) lineTo(10,0) strokePath "
         "lineWidth(0.5) dashed(0) rgb(0,0,0) moveTo(20,20) lineTo(30,30) strokePath",
         ""},
        {"newpath 0 0 moveto 10 0 lineto dashed fill",
         "lineWidth(1) dashed(1) rgb(0,0,0) moveTo(0,0) lineTo(10,0) fillStrokePath", ""},
        {"newpath 0 0 moveto 10 0 lineto clip initclip", "moveTo(0,0) lineTo(10,0) clipPath", ""},
        {"(a) 1 2 /left 1 (SRCAND) readbmprop count", "", "(a) 1 2 /left 1 (SRCAND) 6"},
        {"1 2 3 /left 4 5 6 drawgraph count", "", "1 2 3 /left 4 5 6 7"},
        {"1 2 3 graphwidth 4 5 6 graphheight count", "", "1 2 3 4 5 6 6"},
        {"(#12) 10 20 /right 0.5 readbmp (x.tga) 1 2 /center 50 3 readtga",
         "readImage(#12,10,20,0.5,right) readImage(x.tga,1,2,50,center)", ""},
        {"10 20 30 40 (T) (C) (Note) 1 pdfannotation 10 20 30 40 (T) (C) (Note) 0.9 "
         "pdfannotation",
         "addNote(T,C,10,20,30,40,Note,1) addNote(T,C,10,20,30,40,Note,0)", ""},
        {"(http://dravik.example) (S) 2 weblink", "webLink(2,S,http://dravik.example)", ""},
    };
    for (const Case& c : cases) {
        FreePss();
        InitPss(nullptr);
        gLog.clear();
        std::vector<std::string> errors = Run(c.source);
        EXPECT_TRUE(errors.empty()) << c.source << ": " << (errors.empty() ? "" : errors[0]);
        EXPECT_EQ(gLog, c.log) << c.source;
        EXPECT_EQ(Stack(), c.stack) << c.source;
    }
}

TEST_F(PssPdfTest, ABackEndWithAnEntryMissingIsRefused)
{
    ClearPssPdfBackEnd();
    PssPdfBackEnd partial = Recorder();
    partial.clipPath = nullptr;
    SetPssPdfBackEnd(partial);
    EXPECT_TRUE(Reported("SetPssPdfBackEnd: entry"));
    EXPECT_EQ(PssPdfMode(), 0);
    // The GDI branch then runs: the operands of drawgraph are taken.
    std::vector<std::string> errors = Run("1 2 3 /left 4 5 6 drawgraph");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("graph expected"), std::string::npos);
}
