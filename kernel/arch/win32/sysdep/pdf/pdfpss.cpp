// The print language's PDF back end: while a PDF page is open the PSS operators write through
// the PDF output. Registered by the PDF output itself, so that every program or test that can
// open a PDF document also runs templates into it.
#include "kernel/arch/win32/sysdep/pdf/pdfoutput.h"
#include "kernel/arch/win32/sysdep/print/pspdf.h"

namespace {

void GetTextPos(double* x, double* y)
{
    *x = PdfTextX();
    *y = PdfTextY();
}

}  // namespace

void RegisterPssPdfBackEnd()
{
    PssPdfBackEnd b = {};
    b.isOpen = &PdfIsOpen;
    b.save = &PdfSave;
    b.restore = &PdfRestore;
    b.translate = &PdfTranslate;
    b.scale = &PdfScale;
    b.rotate = &PdfRotate;
    b.setStrokeColour = &PdfSetStrokeColour;
    b.findFont = &PdfFindFont;
    b.setFont = &PdfSetFont;
    b.stringWidth = &PdfStringWidth;
    b.pageWidth = &PdfPageWidth;
    b.pageHeight = &PdfPageHeight;
    b.realPageWidth = &PdfRealPageWidth;
    b.realPageHeight = &PdfRealPageHeight;
    b.pageMargins = &PdfPageMargins;
    b.showPage = &PdfShowPage;
    b.setTextVisible = &PdfSetTextVisible;
    b.showText = &PdfShowText;
    b.showTextRelative = &PdfShowTextRelative;
    b.showLine = &PdfShowLine;
    b.showWrapped = &PdfShowWrapped;
    b.getTextPos = &GetTextPos;
    b.setTextPos = &PdfSetTextPos;
    b.applyPixWindow = &PdfApplyPixWindow;
    b.setLineWidth = &PdfSetLineWidth;
    b.setDashed = &PdfSetDashed;
    b.setRgbColor = &PdfSetRgbColor;
    b.moveTo = &PdfMoveTo;
    b.lineTo = &PdfLineTo;
    b.strokePath = &PdfStrokePath;
    b.fillStrokePath = &PdfFillStrokePath;
    b.clipPath = &PdfClipPath;
    b.playMetaFile = &PdfPlayMetaFile;
    b.readImage = &ZrPDFReadImage;
    b.addNote = &PdfAddNote;
    b.setWebLink = &PdfSetWebLink;
    SetPssPdfBackEnd(b);
}
