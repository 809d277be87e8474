#include <cstdlib>
#include <cstring>
#include <string>

#include "kernel/arch/win32/sysdep/draw/capture.h"
#include "kernel/arch/win32/sysdep/draw/dib.h"
#include "kernel/arch/win32/sysdep/draw/enhmetafile.h"
#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/arch/win32/sysdep/os/tempfile.h"
#include "kernel/arch/win32/sysdep/os/win32.h"
#include "kernel/arch/win32/sysdep/pdf/pdf_class.h"
#include "kernel/arch/win32/sysdep/pdf/pdfoutput.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/file.h"

ZR_SOURCE_NAME("kernel/arch/win32/sysdep/pdfimage");

namespace {

struct WebLink {
    bool pending = false;
    std::string url, style;
    double width = 1.0;
};

WebLink& Link()
{
    static WebLink link;
    return link;
}

bool AllowedUrl(const char* url)
{
    if (!url) return false;
    for (const char* scheme : {"http://", "https://", "mailto:"})
        if (_strnicmp(url, scheme, strlen(scheme)) == 0 && url[strlen(scheme)]) return true;
    return false;
}

void CouldNotRead(const char* file)
{
    std::string text = ZrFormat("PDF Error: Couldn't read image %s\n", file).substr(0, 255);
    ZrLogLine(kZrSourceName, __LINE__, text.c_str());
    if (IsDeveloper()) ZR_ERROR("ERROR", "%s", text.c_str());
}

PdfPictureConverter gConvert = nullptr;

bool ExtensionIs(const char* file, const char* const* extensions)
{
    char extension[260];
    ModifyFileName(extension, file, "e");
    for (; *extensions; ++extensions)
        if (_stricmp(extension, *extensions) == 0) return true;
    return false;
}

// The library reads JPEG files as they are and BMP files itself; a picture of any other kind is
// converted into a temporary BMP file by the rendering kit first. -1 when it cannot be read.
int OpenPicture(CPdfBase* t, const char* file)
{
    static const char* const kJpeg[] = {".jpg", ".jpeg", nullptr};
    static const char* const kBitmap[] = {".bmp", ".dib", nullptr};
    if (ExtensionIs(file, kJpeg)) return t->PDF_open_image_file("jpeg", file, "", 0);
    if (ExtensionIs(file, kBitmap) || !gConvert) return t->PDF_open_image_file("bmp", file, "", 0);
    char temporary[260];
    if (!ZrTempFileName(temporary)) return -1;
    // The library takes the picture's samples when it opens it: the file can go at once.
    int image = gConvert(file, temporary) ? t->PDF_open_image_file("bmp", temporary, "", 0) : -1;
    remove(temporary);
    return image;
}

// Metafiles are rendered at 300 dots per inch; a rendering larger than this many pixels (twice
// an A4 page; a template's scale gone wild) is refused before anything is allocated.
constexpr double kMetaFileDpi = 300;
constexpr double kMaxMetaFilePixels = 16.0 * 1024 * 1024;

}  // namespace

void SetPdfPictureConverter(PdfPictureConverter convert) { gConvert = convert; }

int PdfPlayMetaFile(void* metafile, double x, double y, double scale)
{
    CPdfBase* t = PdfTable();
    if (!t || !metafile) return 0;
    HENHMETAFILE mf = static_cast<HENHMETAFILE>(metafile);
    RectValue frame;
    if (!ZrGetEnhMetaFileFrame(mf, &frame)) return 0;
    const double pw = frame.width * kMetaFileDpi / 0.0254 * scale;
    const double ph = frame.height * kMetaFileDpi / 0.0254 * scale;
    if (!(pw >= 1 && ph >= 1) || pw * ph > kMaxMetaFilePixels) {
        ZR_ERROR("ERROR", "PdfPlayMetaFile: a rendering of %.0f x %.0f pixels is refused", pw, ph);
        return 0;
    }
    const int pixelWidth = int(pw), pixelHeight = int(ph);
    char temporary[260];
    if (!ZrTempFileName(temporary)) return 0;
    if (!ZrCreateDIBFromEnhMetaFileHandle(temporary, mf, MakeRect(0, 0, pixelWidth, pixelHeight))) {
        remove(temporary);
        return 0;
    }
    // The library reads the BMP itself and compresses it; no other conversion is needed.
    int image = t->PDF_open_image_file("bmp", temporary, "", 0);
    if (image == -1) {
        zprintf("PDF_open_image_file failed\n");
    } else {
        const double unit = 72 / kMetaFileDpi;
        PdfSave();
        t->PDF_scale(unit, unit);
        t->PDF_place_image(image, x / unit, -(y / unit + pixelHeight), 1.0);
        PdfRestore();
        t->PDF_close_image(image);
    }
    remove(temporary);
    return 1;
}

void ZrPDFReadImage(const char* picture, double x, double y, double scale, const char* alignment)
{
    CPdfBase* t = PdfTable();
    if (!t || !picture) return;
    char path[260] = "";
    char temporary[260] = "";
    if (picture[0] == '#') {
        DibHandle dib = ZrLoadDIBResource(atoi(picture + 1));
        if (dib && ZrTempFileName(temporary) && ZrSaveDIB(dib, temporary))
            snprintf(path, sizeof path, "%s", temporary);
        if (dib) ZrFreeDIB(dib);
    } else {
        ExpandPathVars(path, picture);
    }
    if (!path[0] || !FileExists(path)) {
        if (IsDeveloper()) ZR_ERROR("ERROR", "(ZrPDFReadImage) can't read image %s", picture);
        if (temporary[0]) remove(temporary);
        return;
    }
    int image = OpenPicture(t, path);
    if (image == -1) {
        CouldNotRead(path);
    } else {
        double h = t->PDF_get_value("imageheight", image) * scale;
        double w = t->PDF_get_value("imagewidth", image) * scale;
        if (alignment && strcmp(alignment, "center") == 0)
            x -= w / 2;
        else if (alignment && strcmp(alignment, "right") == 0)
            x -= w;
        t->PDF_place_image(image, x, -(y + h), scale);
        if (Link().pending) PdfLinkImage(x, y + h, w, h);
        t->PDF_close_image(image);
    }
    if (temporary[0]) remove(temporary);
}

void PdfGraphImage(const char* file, double x, double y, double width, double height)
{
    CPdfBase* t = PdfTable();
    if (!t || !file || !CanReadFile(file)) return;
    char path[260];
    ExpandPathVars(path, file);
    int image = OpenPicture(t, path);
    if (image == -1) {
        CouldNotRead(path);
        return;
    }
    std::string options =
        ZrFormat("boxsize {%g %g} fitmethod entire", width, height).substr(0, 255);
    t->PDF_fit_image(image, x, -(y + height), options.c_str());
    t->PDF_close_image(image);
}

void PdfAddNote(const char* title, const char* contents, double x, double y, double width,
                double height, const char* icon, int open)
{
    CPdfBase* t = PdfTable();
    if (!t) return;
    double h = PdfPageHeight();
    t->PDF_add_note(x, h - y - height, x + width, h - y, contents ? contents : "",
                    title ? title : "", icon ? icon : "note", open);
}

void PdfSetWebLink(double borderWidth, const char* borderStyle, const char* url)
{
    PdfClearWebLink();
    // Only web and mail addresses become links; anything else could start a program.
    if (!AllowedUrl(url)) {
        ZR_ERROR("ERROR", "weblink refused, only http, https and mailto: %s", url ? url : "");
        return;
    }
    WebLink& l = Link();
    l.pending = true;
    l.url = url;
    l.style = borderStyle ? borderStyle : "solid";
    l.width = borderWidth;
}

void PdfClearWebLink() { Link() = WebLink(); }

int PdfWebLinkPending() { return Link().pending; }

void PdfLinkText(double x, double y)
{
    CPdfBase* t = PdfTable();
    WebLink l = Link();
    PdfClearWebLink();
    if (!t || !l.pending) return;
    double ox, oy;
    PdfPageMargins(&ox, &oy);
    double llx = x + ox, lly = PdfPageHeight() - y + oy;
    double urx = t->PDF_get_value("textx", 0) + ox, ury = lly + t->PDF_get_value("fontsize", 0);
    t->PDF_set_border_style(l.style.c_str(), l.width);
    t->PDF_add_weblink(llx, lly, urx, ury, l.url.c_str());
}

void PdfLinkImage(double x, double bottomY, double width, double height)
{
    CPdfBase* t = PdfTable();
    WebLink l = Link();
    PdfClearWebLink();
    if (!t || !l.pending) return;
    double ox, oy;
    PdfPageMargins(&ox, &oy);
    double llx = x + ox, lly = PdfPageHeight() - bottomY + oy;
    t->PDF_set_border_style(l.style.c_str(), l.width);
    t->PDF_add_weblink(llx, lly, llx + width, lly + height, l.url.c_str());
}
