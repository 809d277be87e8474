// Dravik's own PDF writer, pdflib.dll: the C entry points that the program loads by name. One
// document per handle; every call takes the handle first. Coordinates are PDF points, y up.
#pragma once

#include <cstddef>

#ifdef PDFLIB_BUILD_DLL
#define PDFLIB_API extern "C" __declspec(dllexport)
#else
#define PDFLIB_API extern "C"
#endif

typedef struct PDF_s PDF;

// Kinds of errors handed to the error handler.
enum {
    PDF_NonfatalError = 1,
    PDF_IOError = 2,
    PDF_ValueError = 3,
    PDF_SystemError = 4
};

typedef void (*PdfErrorHandlerFn)(PDF* p, int type, const char* message);
typedef void* (*PdfAllocFn)(PDF* p, size_t size, const char* caller);
typedef void* (*PdfReallocFn)(PDF* p, void* mem, size_t size, const char* caller);
typedef void (*PdfFreeFn)(PDF* p, void* mem);

PDFLIB_API const void* PDF_get_api(void);

PDFLIB_API PDF* PDF_new2(PdfErrorHandlerFn handler, PdfAllocFn allocProc, PdfReallocFn reallocProc,
                         PdfFreeFn freeProc, void* opaque);
PDFLIB_API void PDF_delete(PDF* p);
PDFLIB_API int PDF_open_file(PDF* p, const char* fileName);
PDFLIB_API void PDF_close(PDF* p);
PDFLIB_API const char* PDF_get_buffer(PDF* p, long* size);

PDFLIB_API void PDF_set_parameter(PDF* p, const char* key, const char* value);
PDFLIB_API const char* PDF_get_parameter(PDF* p, const char* key, double modifier);
PDFLIB_API void PDF_set_value(PDF* p, const char* key, double value);
PDFLIB_API double PDF_get_value(PDF* p, const char* key, double modifier);
PDFLIB_API void PDF_set_info(PDF* p, const char* key, const char* value);

PDFLIB_API void PDF_begin_page(PDF* p, double width, double height);
PDFLIB_API void PDF_end_page(PDF* p);
PDFLIB_API int PDF_add_bookmark(PDF* p, const char* text, int parent, int open);

PDFLIB_API void PDF_save(PDF* p);
PDFLIB_API void PDF_restore(PDF* p);
PDFLIB_API void PDF_translate(PDF* p, double tx, double ty);
PDFLIB_API void PDF_scale(PDF* p, double sx, double sy);
PDFLIB_API void PDF_rotate(PDF* p, double degrees);
PDFLIB_API void PDF_setlinewidth(PDF* p, double width);
PDFLIB_API void PDF_setdash(PDF* p, double on, double off);
PDFLIB_API void PDF_setpolydash(PDF* p, float* lengths, int count);
PDFLIB_API void PDF_setdashpattern(PDF* p, const char* optlist);
PDFLIB_API void PDF_setrgbcolor(PDF* p, double red, double green, double blue);
PDFLIB_API void PDF_setrgbcolor_fill(PDF* p, double red, double green, double blue);
PDFLIB_API void PDF_setcolor(PDF* p, const char* fstype, const char* colorspace, double c1,
                             double c2, double c3, double c4);

PDFLIB_API int PDF_load_font(PDF* p, const char* fontName, int length, const char* encoding,
                             const char* optlist);
PDFLIB_API int PDF_findfont(PDF* p, const char* fontName, const char* encoding, int embed);
PDFLIB_API void PDF_setfont(PDF* p, int font, double size);
PDFLIB_API double PDF_stringwidth(PDF* p, const char* text, int font, double size);
PDFLIB_API void PDF_show_xy(PDF* p, const char* text, double x, double y);
PDFLIB_API void PDF_set_text_pos(PDF* p, double x, double y);
PDFLIB_API int PDF_show_boxed(PDF* p, const char* text, double left, double bottom, double width,
                              double height, const char* mode, const char* feature);
PDFLIB_API void PDF_fit_textline(PDF* p, const char* text, int length, double x, double y,
                                 const char* optlist);

PDFLIB_API void PDF_moveto(PDF* p, double x, double y);
PDFLIB_API void PDF_lineto(PDF* p, double x, double y);
PDFLIB_API void PDF_arc(PDF* p, double x, double y, double r, double alpha, double beta);
PDFLIB_API void PDF_circle(PDF* p, double x, double y, double r);
PDFLIB_API void PDF_closepath(PDF* p);
PDFLIB_API void PDF_endpath(PDF* p);
PDFLIB_API void PDF_stroke(PDF* p);
PDFLIB_API void PDF_fill(PDF* p);
PDFLIB_API void PDF_fill_stroke(PDF* p);
PDFLIB_API void PDF_clip(PDF* p);

PDFLIB_API int PDF_open_image_file(PDF* p, const char* type, const char* fileName,
                                   const char* stringParam, int intParam);
PDFLIB_API void PDF_close_image(PDF* p, int image);
PDFLIB_API void PDF_place_image(PDF* p, int image, double x, double y, double scale);
PDFLIB_API void PDF_fit_image(PDF* p, int image, double x, double y, const char* optlist);

PDFLIB_API void PDF_add_note(PDF* p, double llx, double lly, double urx, double ury,
                             const char* contents, const char* title, const char* icon, int open);
PDFLIB_API void PDF_set_border_style(PDF* p, const char* style, double width);
PDFLIB_API void PDF_add_weblink(PDF* p, double llx, double lly, double urx, double ury,
                                const char* url);
PDFLIB_API void PDF_add_locallink(PDF* p, double llx, double lly, double urx, double ury, int page,
                                  const char* optlist);
PDFLIB_API void PDF_add_pdflink(PDF* p, double llx, double lly, double urx, double ury,
                                const char* fileName, int page, const char* optlist);
PDFLIB_API void PDF_add_launchlink(PDF* p, double llx, double lly, double urx, double ury,
                                   const char* fileName);
