// The entry table of the PDF library: every entry point the PDF back end calls, looked up by
// name, with the handle of the one document being written. While the library is missing or
// incomplete every forwarding call does nothing and answers 0.
#pragma once

#include <cstddef>
#include <type_traits>

#include "kernel/arch/win32/sysdep/pdf/velkpdf.h"

struct PdfDocumentRec;
typedef void (*PdfErrorHandlerProc)(PdfDocumentRec* document, int type, const char* message);

// Entry points in table order: kind (below), name, result, parameters after the document,
// arguments.
#define ZR_PDF_ENTRIES(X)                                                                          \
    X(D, add_bookmark, int, (const char* text, int parent, int open), (text, parent, open))        \
    X(N, new2, PdfDocumentRec*,                                                                    \
      (PdfErrorHandlerProc handler, void* alloc, void* realloc, void* release, void* opaque),      \
      (handler, alloc, realloc, release, opaque))                                                  \
    X(D, set_parameter, void, (const char* key, const char* value), (key, value))                  \
    X(D, get_parameter, const char*, (const char* key, double modifier), (key, modifier))          \
    X(D, get_buffer, const char*, (long* size), (size))                                            \
    X(D, save, void, (), ())                                                                       \
    X(D, restore, void, (), ())                                                                    \
    X(D, translate, void, (double tx, double ty), (tx, ty))                                        \
    X(D, scale, void, (double sx, double sy), (sx, sy))                                            \
    X(D, rotate, void, (double degrees), (degrees))                                                \
    X(D, setlinewidth, void, (double width), (width))                                              \
    X(D, setdash, void, (double on, double off), (on, off))                                        \
    X(D, setpolydash, void, (float* lengths, int count), (lengths, count))                         \
    X(D, setrgbcolor, void, (double r, double g, double b), (r, g, b))                             \
    X(D, setrgbcolor_fill, void, (double r, double g, double b), (r, g, b))                        \
    X(D, setcolor, void,                                                                           \
      (const char* fstype, const char* space, double c1, double c2, double c3, double c4),         \
      (fstype, space, c1, c2, c3, c4))                                                             \
    X(D, set_value, void, (const char* key, double value), (key, value))                           \
    X(D, load_font, int,                                                                           \
      (const char* name, int length, const char* encoding, const char* options),                   \
      (name, length, encoding, options))                                                           \
    X(D, findfont, int, (const char* name, const char* encoding, int embed),                       \
      (name, encoding, embed))                                                                     \
    X(D, setfont, void, (int font, double size), (font, size))                                     \
    X(D, stringwidth, double, (const char* text, int font, double size), (text, font, size))       \
    X(D, show_xy, void, (const char* text, double x, double y), (text, x, y))                      \
    X(D, get_value, double, (const char* key, double modifier), (key, modifier))                   \
    X(D, set_text_pos, void, (double x, double y), (x, y))                                         \
    X(D, begin_page, void, (double width, double height), (width, height))                         \
    X(D, end_page, void, (), ())                                                                   \
    X(D, moveto, void, (double x, double y), (x, y))                                               \
    X(D, lineto, void, (double x, double y), (x, y))                                               \
    X(D, arc, void, (double x, double y, double r, double a, double b), (x, y, r, a, b))           \
    X(D, circle, void, (double x, double y, double r), (x, y, r))                                  \
    X(D, endpath, void, (), ())                                                                    \
    X(D, stroke, void, (), ())                                                                     \
    X(D, fill, void, (), ())                                                                       \
    X(D, fill_stroke, void, (), ())                                                                \
    X(D, clip, void, (), ())                                                                       \
    X(D, closepath, void, (), ())                                                                  \
    X(D, setdashpattern, void, (const char* options), (options))                                   \
    X(D, show_boxed, int,                                                                          \
      (const char* text, double left, double top, double width, double height, const char* mode,   \
       const char* feature),                                                                       \
      (text, left, top, width, height, mode, feature))                                             \
    X(D, open_file, int, (const char* fileName), (fileName))                                       \
    X(D, open_image_file, int,                                                                     \
      (const char* type, const char* fileName, const char* text, int number),                      \
      (type, fileName, text, number))                                                              \
    X(D, close_image, void, (int image), (image))                                                  \
    X(D, place_image, void, (int image, double x, double y, double scale), (image, x, y, scale))   \
    X(D, fit_image, void, (int image, double x, double y, const char* options),                    \
      (image, x, y, options))                                                                      \
    X(D, set_info, void, (const char* key, const char* value), (key, value))                       \
    X(D, add_note, void,                                                                           \
      (double llx, double lly, double urx, double ury, const char* contents, const char* title,    \
       const char* icon, int open),                                                                \
      (llx, lly, urx, ury, contents, title, icon, open))                                           \
    X(D, set_border_style, void, (const char* style, double width), (style, width))                \
    X(D, add_weblink, void, (double llx, double lly, double urx, double ury, const char* url),     \
      (llx, lly, urx, ury, url))                                                                   \
    X(D, add_locallink, void,                                                                      \
      (double llx, double lly, double urx, double ury, int page, const char* options),             \
      (llx, lly, urx, ury, page, options))                                                         \
    X(D, add_pdflink, void,                                                                        \
      (double llx, double lly, double urx, double ury, const char* file, int page,                 \
       const char* options),                                                                       \
      (llx, lly, urx, ury, file, page, options))                                                   \
    X(D, add_launchlink, void, (double llx, double lly, double urx, double ury, const char* file), \
      (llx, lly, urx, ury, file))                                                                  \
    X(D, close, void, (), ())                                                                      \
    X(D, delete, void, (), ())                                                                     \
    X(D, fit_textline, void,                                                                       \
      (const char* text, int length, double x, double y, const char* options),                     \
      (text, length, x, y, options))

// D: the document handle comes first; N: no document (its creation).
#define ZR_PDF_PARAMS_D(...) (PdfDocumentRec * document __VA_OPT__(, ) __VA_ARGS__)
#define ZR_PDF_ARGS_D(...) (doc_ __VA_OPT__(, ) __VA_ARGS__)
#define ZR_PDF_PARAMS_N(...) (__VA_ARGS__)
#define ZR_PDF_ARGS_N(...) (__VA_ARGS__)

template <class T> T ZrPdfNothing()
{
    if constexpr (!std::is_void_v<T>) return T {};
}

class CPdfBase : public CVelkPdf {
public:
    CPdfBase();
    ~CPdfBase() override;

    // Loaded and every entry point found.
    bool Usable() const { return module_ != nullptr && ok_ != 0; }
    // Creates the document with the given error handler; false when none came back.
    bool NewDocument(PdfErrorHandlerProc handler);

    PdfDocumentRec* doc_ = nullptr;

#define ZR_PDF_FIELD(kind, name, result, params, args) \
    result(*name##_) ZR_PDF_PARAMS_##kind params = nullptr;
    ZR_PDF_ENTRIES(ZR_PDF_FIELD)
#undef ZR_PDF_FIELD

    // Forwarding methods, one per entry point: the document handle first, then the caller's
    // arguments; nothing is called without a usable library.
#define ZR_PDF_METHOD(kind, name, result, params, args)           \
    result PDF_##name params                                      \
    {                                                             \
        if (!Usable() || !name##_) return ZrPdfNothing<result>(); \
        return name##_ ZR_PDF_ARGS_##kind args;                   \
    }
    ZR_PDF_ENTRIES(ZR_PDF_METHOD)
#undef ZR_PDF_METHOD
};
