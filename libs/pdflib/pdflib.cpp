// The document writer: objects are written to memory as they are finished, the cross-reference
// table and trailer at the close; the file is written beside its final name and moved over it
// only when complete.
#include "libs/pdflib/pdflib.h"

#include <windows.h>

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "libs/pdflib/pdfparts.h"

using namespace pdfw;

namespace {

const char* const kVersion = "Dravik PDF 1.0";
constexpr double kPi = 3.14159265358979323846;

struct StdFace {
    const char* name;
    int widths[224];
};
const StdFace kStdFaces[] = {
#include "libs/pdflib/stdwidths.inc"
};

struct Font {
    std::string baseName;      // the name in the document
    std::string standardName;  // one of the 14 standard faces, else empty
    int widths[224] = {};      // codes 32-255 in 1/1000 em
    std::shared_ptr<TrueTypeFont> ttf;
    std::vector<uint16_t> unicode;  // code -> Unicode, 256 entries
    bool winAnsi = true;
    bool symbolic = false;
    std::set<uint16_t> usedGlyphs;
    int object = 0;  // 0 until the font is first used
};

struct Image {
    ImageData data;
    int object = 0;
    bool open = false;
};

struct Annotation {
    int object;
    std::string body;  // the dictionary's entries after /Type /Annot
};

struct Bookmark {
    std::string text;
    int parent = 0;
    bool open = false;
    int page = 0;  // object of the page
    int object = 0;
    std::vector<int> children;
};

struct Page {
    int object = 0;
    double width = 0, height = 0;
    std::vector<int> annotations;
};

struct TextState {
    int font = -1;
    double size = 0;
};

}  // namespace

struct PDF_s {
    PdfErrorHandlerFn handler = nullptr;
    int scope = 0;  // 0 object, 1 document, 2 page
    std::string out;
    std::vector<size_t> offsets {0};  // by object number; 0 unused
    std::string fileName;             // empty: in memory
    std::string partName;
    bool inMemory = false;
    std::string buffer;  // the finished document in memory
    int compress = 6;
    std::map<std::string, std::string> outlines;  // PostScript name -> font file
    std::vector<Font> fonts;
    std::vector<Image> images;
    std::vector<Page> pages;
    std::vector<Annotation> annotations;
    std::vector<Bookmark> bookmarks;
    std::map<std::string, std::string> info;
    bool openFitPage = false;
    // The page being written.
    std::string content;
    std::set<int> pageFonts, pageImages;
    std::vector<TextState> stack;
    TextState text;
    double textX = 0, textY = 0, leading = 0;
    int rendering = 0;
    bool underline = false, strikeout = false;
    std::string borderStyle = "solid";
    double borderWidth = 1;
    double fill[3] = {0, 0, 0};
    std::string parameterText;
};

namespace {

void Error(PDF* p, int type, const char* format, ...) __attribute__((format(printf, 3, 4)));
void Error(PDF* p, int type, const char* format, ...)
{
    char message[512];
    va_list args;
    va_start(args, format);
    vsnprintf(message, sizeof message, format, args);
    va_end(args);
    if (p && p->handler) p->handler(p, type, message);
}

bool InScope(PDF* p, int scope, const char* call)
{
    if (!p) return false;
    if (p->scope == scope) return true;
    static const char* const names[] = {"object", "document", "page"};
    Error(p, PDF_NonfatalError, "%s: only in %s scope, not in %s scope", call, names[scope],
          names[p->scope]);
    return false;
}

bool InPage(PDF* p, const char* call) { return InScope(p, 2, call); }

int NewObject(PDF* p)
{
    p->offsets.push_back(0);
    return int(p->offsets.size() - 1);
}

void BeginObject(PDF* p, int object)
{
    p->offsets[object] = p->out.size();
    p->out += std::to_string(object) + " 0 obj\n";
}

void EndObject(PDF* p) { p->out += "endobj\n"; }

std::string Ref(int object) { return std::to_string(object) + " 0 R"; }

// A stream object with its dictionary entries, compressed when asked and worth it.
void WriteStream(PDF* p, int object, const std::string& entries, const std::string& data,
                 bool mayCompress)
{
    std::string body = data, filter;
    if (mayCompress && p->compress > 0 && !data.empty()) {
        uLongf size = compressBound(uLong(data.size()));
        std::string packed(size, '\0');
        if (compress2(reinterpret_cast<Bytef*>(&packed[0]), &size,
                      reinterpret_cast<const Bytef*>(data.data()), uLong(data.size()),
                      p->compress) == Z_OK) {
            packed.resize(size);
            body.swap(packed);
            filter = " /Filter /FlateDecode";
        }
    }
    BeginObject(p, object);
    p->out += "<< /Length " + std::to_string(body.size()) + filter + entries + " >>\nstream\n";
    p->out += body;
    p->out += "\nendstream\n";
    EndObject(p);
}

void Op(PDF* p, std::initializer_list<double> numbers, const char* op)
{
    for (double n : numbers) {
        p->content += Num(n);
        p->content += ' ';
    }
    p->content += op;
    p->content += '\n';
}

bool Equal(const char* a, const char* b) { return a && b && strcmp(a, b) == 0; }

bool EqualNoCase(const char* a, const char* b) { return a && b && _stricmp(a, b) == 0; }

const StdFace* FindStdFace(const std::string& name)
{
    for (const StdFace& f : kStdFaces)
        if (name == f.name) return &f;
    return nullptr;
}

const char* const kStandard14[] = {
    "Helvetica",   "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique",
    "Times-Roman", "Times-Bold",     "Times-Italic",      "Times-BoldItalic",
    "Courier",     "Courier-Bold",   "Courier-Oblique",   "Courier-BoldOblique",
    "Symbol",      "ZapfDingbats"};

// The code page of an encoding name: "host", "winansi" and "cp1252" are 1252; "cpNNNN" others.
int CodePageOf(const char* encoding)
{
    if (!encoding || !*encoding || EqualNoCase(encoding, "host") ||
        EqualNoCase(encoding, "winansi"))
        return 1252;
    if (EqualNoCase(encoding, "builtin")) return 0;
    if ((encoding[0] == 'c' || encoding[0] == 'C') && (encoding[1] == 'p' || encoding[1] == 'P')) {
        int cp = atoi(encoding + 2);
        if (cp >= 1250 && cp <= 1258) return cp;
    }
    return -1;
}

int LoadFont(PDF* p, const char* name, const char* encoding, bool reportMissing)
{
    if (!p || !name || !*name) return -1;
    int codePage = CodePageOf(encoding);
    if (codePage < 0) {
        Error(p, PDF_ValueError, "encoding '%s' not supported", encoding);
        return -1;
    }
    for (size_t i = 0; i < p->fonts.size(); ++i)
        if (p->fonts[i].baseName == name &&
            p->fonts[i].winAnsi == (codePage == 1252 || codePage == 0))
            return int(i);
    Font font;
    font.baseName = name;
    font.unicode.assign(256, 0);
    font.winAnsi = codePage == 1252 || codePage == 0;
    for (int c = 0; c < 256; ++c) {
        if (codePage == 1252 || codePage == 0) {
            font.unicode[c] = Cp1252ToUnicode(uint8_t(c));
        } else {
            char byte = char(c);
            wchar_t wide = 0;
            if (MultiByteToWideChar(UINT(codePage), MB_ERR_INVALID_CHARS, &byte, 1, &wide, 1) == 1)
                font.unicode[c] = uint16_t(wide);
        }
    }
    auto outline = p->outlines.find(name);
    if (outline != p->outlines.end()) {
        FILE* f = fopen(outline->second.c_str(), "rb");
        std::string bytes;
        if (f) {
            char chunk[65536];
            size_t n;
            while ((n = fread(chunk, 1, sizeof chunk, f)) > 0 && bytes.size() < (64u << 20))
                bytes.append(chunk, n);
            fclose(f);
        }
        auto ttf = std::make_shared<TrueTypeFont>();
        std::string why;
        if (!ReadTrueType(bytes, ttf.get(), &why)) {
            if (reportMissing)
                Error(p, PDF_IOError, "font file '%s' of '%s': %s", outline->second.c_str(), name,
                      f ? why.c_str() : "can not be opened");
            return -1;
        }
        font.ttf = ttf;
        for (int c = 32; c < 256; ++c)
            font.widths[c - 32] = ttf->Width1000(ttf->Glyph(font.unicode[c]));
    } else {
        std::string standard;
        for (const char* s : kStandard14)
            if (strcmp(s, name) == 0) standard = s;
        if (standard.empty()) {
            if (reportMissing) Error(p, PDF_IOError, "font '%s' not found", name);
            return -1;
        }
        font.standardName = standard;
        font.symbolic = standard == "Symbol" || standard == "ZapfDingbats";
        if (font.symbolic) font.winAnsi = true;
        const StdFace* face = FindStdFace(standard);
        for (int c = 32; c < 256; ++c) {
            if (standard.rfind("Courier", 0) == 0)
                font.widths[c - 32] = 600;
            else if (face) {
                // Other code pages take the width of the same Unicode letter's code 1252 twin.
                int code = c;
                if (!font.winAnsi)
                    for (int k = 32; k < 256; ++k)
                        if (Cp1252ToUnicode(uint8_t(k)) == font.unicode[c]) code = k;
                font.widths[c - 32] = face->widths[code - 32];
            } else {
                font.widths[c - 32] = 600;
            }
        }
    }
    p->fonts.push_back(std::move(font));
    return int(p->fonts.size() - 1);
}

double Width(PDF* p, const std::string& text, int font, double size)
{
    if (font < 0 || font >= int(p->fonts.size())) return 0;
    long total = 0;
    for (unsigned char c : text)
        if (c >= 32) total += p->fonts[font].widths[c - 32];
    return total * size / 1000.0;
}

std::string FontResource(int font) { return "/F" + std::to_string(font + 1); }

void ShowAt(PDF* p, const std::string& text, double x, double y, double wordSpacing = 0)
{
    if (p->text.font < 0) {
        Error(p, PDF_NonfatalError, "no font set");
        return;
    }
    Font& font = p->fonts[p->text.font];
    if (!font.object) font.object = NewObject(p);
    if (font.ttf)
        for (unsigned char c : text) font.usedGlyphs.insert(font.ttf->Glyph(font.unicode[c]));
    p->pageFonts.insert(p->text.font);
    p->content += "BT " + FontResource(p->text.font) + " " + Num(p->text.size) + " Tf " +
                  std::to_string(p->rendering) + " Tr " + Num(wordSpacing) + " Tw 1 0 0 1 " +
                  Num(x) + " " + Num(y) + " Tm " + LiteralString(text) + " Tj ET\n";
    double width = Width(p, text, p->text.font, p->text.size);
    for (unsigned char c : text)
        if (c == ' ') width += wordSpacing;
    if ((p->underline || p->strikeout) && p->rendering != 3) {
        double thick = p->text.size * 0.05;
        if (p->underline) Op(p, {x, y - p->text.size * 0.15, width, thick}, "re f");
        if (p->strikeout) Op(p, {x, y + p->text.size * 0.3, width, thick}, "re f");
    }
    p->textX = x + width;
    p->textY = y;
}

// A number list such as "{1 2 3}" after a key in an option list.
std::vector<double> OptionNumbers(const char* optlist, const char* key)
{
    std::vector<double> values;
    if (!optlist) return values;
    const char* at = strstr(optlist, key);
    if (!at) return values;
    at += strlen(key);
    while (*at == ' ') ++at;
    if (*at != '{') return values;
    ++at;
    while (*at && *at != '}' && values.size() < 64) {
        char* end;
        double v = strtod(at, &end);
        if (end == at) {
            ++at;
            continue;
        }
        if (std::isfinite(v)) values.push_back(v);
        at = end;
    }
    return values;
}

std::string Rect(double llx, double lly, double urx, double ury)
{
    return "/Rect [" + Num(llx) + " " + Num(lly) + " " + Num(urx) + " " + Num(ury) + "]";
}

std::string Border(PDF* p)
{
    std::string b = "/Border [0 0 " + Num(p->borderWidth) + "]";
    if (p->borderStyle == "dashed") b += " /BS << /S /D /W " + Num(p->borderWidth) + " /D [3 3] >>";
    return b;
}

void AddAnnotation(PDF* p, const std::string& body)
{
    Annotation a {NewObject(p), body};
    p->annotations.push_back(a);
    p->pages.back().annotations.push_back(a.object);
}

bool ReadWholeFile(const char* name, std::string* bytes)
{
    FILE* f = fopen(name, "rb");
    if (!f) return false;
    char chunk[65536];
    size_t n;
    bool ok = true;
    while ((n = fread(chunk, 1, sizeof chunk, f)) > 0) {
        if (bytes->size() > (size_t(256) << 20)) {
            ok = false;
            break;
        }
        bytes->append(chunk, n);
    }
    if (ferror(f)) ok = false;
    fclose(f);
    return ok;
}

void WriteImage(PDF* p, Image& image)
{
    const ImageData& d = image.data;
    const char* space = d.components == 1   ? "/DeviceGray"
                        : d.components == 4 ? "/DeviceCMYK"
                                            : "/DeviceRGB";
    std::string entries = " /Type /XObject /Subtype /Image /Width " + std::to_string(d.width) +
                          " /Height " + std::to_string(d.height) + " /ColorSpace " + space +
                          " /BitsPerComponent " + std::to_string(d.bits);
    if (d.passThroughJpeg) {
        entries += " /Filter /DCTDecode";
        if (d.invertedCmyk) entries += " /Decode [1 0 1 0 1 0 1 0]";
        BeginObject(p, image.object);
        p->out += "<< /Length " + std::to_string(d.bytes.size()) + entries + " >>\nstream\n";
        p->out += d.bytes;
        p->out += "\nendstream\n";
        EndObject(p);
    } else {
        WriteStream(p, image.object, entries, d.bytes, true);
    }
}

// The Unicode value of each code, so that a reader copies and searches the text as it was
// meant; the two symbol faces use their own built-in encodings.
std::string ToUnicodeMap(const Font& font)
{
    std::vector<std::pair<int, uint16_t>> codes;
    for (int c = 32; c < 256; ++c) {
        uint16_t u = font.standardName == "Symbol"         ? SymbolToUnicode(uint8_t(c))
                     : font.standardName == "ZapfDingbats" ? DingbatsToUnicode(uint8_t(c))
                                                           : font.unicode[c];
        if (u) codes.push_back({c, u});
    }
    std::string map = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                      "1 begincodespacerange\n<00> <FF>\nendcodespacerange\n";
    // At most 100 entries to a block.
    for (size_t from = 0; from < codes.size(); from += 100) {
        size_t to = std::min(codes.size(), from + 100);
        map += std::to_string(to - from) + " beginbfchar\n";
        char line[24];
        for (size_t i = from; i < to; ++i) {
            snprintf(line, sizeof line, "<%02X> <%04X>\n", codes[i].first, codes[i].second);
            map += line;
        }
        map += "endbfchar\n";
    }
    return map + "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
}

void WriteFont(PDF* p, Font& font)
{
    if (!font.object) return;
    // An embedded subset carries a six-letter tag of its own before the face name.
    // It is named after the face it embeds, not the name it was asked for under.
    std::string name = font.baseName;
    if (font.ttf) {
        std::string tag = "AAAAAA+";
        for (int i = 0, n = font.object; i < 6; ++i, n /= 26) tag[5 - i] = char('A' + n % 26);
        name = tag + (font.ttf->postScriptName.empty() ? name : font.ttf->postScriptName);
    }
    std::string dict = "<< /Type /Font /BaseFont /" + name;
    if (font.ttf) {
        const TrueTypeFont& t = *font.ttf;
        int descriptor = NewObject(p), file = NewObject(p);
        std::string subset = SubsetTrueType(t, font.usedGlyphs);
        WriteStream(p, file, " /Length1 " + std::to_string(subset.size()), subset, true);
        auto scaled = [&](int v) {
            return std::to_string(int(std::lround(v * 1000.0 / t.unitsPerEm)));
        };
        int flags = 32 | (t.fixedPitch ? 1 : 0) | (t.italicAngle != 0 ? 64 : 0);
        BeginObject(p, descriptor);
        p->out += "<< /Type /FontDescriptor /FontName /" + name + " /Flags " +
                  std::to_string(flags) + " /FontBBox [" + scaled(t.bbox[0]) + " " +
                  scaled(t.bbox[1]) + " " + scaled(t.bbox[2]) + " " + scaled(t.bbox[3]) +
                  "] /ItalicAngle " + Num(t.italicAngle) + " /Ascent " + scaled(t.ascent) +
                  " /Descent " + scaled(t.descent) + " /CapHeight " + scaled(t.capHeight) +
                  " /StemV " + std::to_string(t.weightClass >= 600 ? 120 : 80) + " /FontFile2 " +
                  Ref(file) + " >>\n";
        EndObject(p);
        dict += " /Subtype /TrueType /FontDescriptor " + Ref(descriptor);
    } else {
        dict += " /Subtype /Type1";
    }
    dict += " /FirstChar 32 /LastChar 255 /Widths [";
    for (int i = 0; i < 224; ++i) dict += (i ? " " : "") + std::to_string(font.widths[i]);
    dict += "]";
    if (!font.symbolic) {
        if (font.winAnsi)
            dict += " /Encoding /WinAnsiEncoding";
        else {
            dict += " /Encoding << /Type /Encoding /BaseEncoding /WinAnsiEncoding";
            dict += " /Differences [";
            int last = -2;
            for (int c = 128; c < 256; ++c) {
                if (font.unicode[c] == Cp1252ToUnicode(uint8_t(c)) || !font.unicode[c]) continue;
                if (c != last + 1) dict += " " + std::to_string(c);
                char name[16];
                snprintf(name, sizeof name, " /uni%04X", font.unicode[c]);
                dict += name;
                last = c;
            }
            dict += "] >>";
        }
    }
    int toUnicode = NewObject(p);
    WriteStream(p, toUnicode, "", ToUnicodeMap(font), true);
    dict += " /ToUnicode " + Ref(toUnicode);
    BeginObject(p, font.object);
    p->out += dict + " >>\n";
    EndObject(p);
}

int WriteOutline(PDF* p, int parentObject, const std::vector<int>& items)
{
    // Items are bookmark indices; answers the count of visible descendants.
    int visible = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        Bookmark& b = p->bookmarks[items[i]];
        int below = WriteOutline(p, b.object, b.children);
        BeginObject(p, b.object);
        std::string s = "<< /Title " + TextString(b.text) + " /Parent " + Ref(parentObject);
        if (i > 0) s += " /Prev " + Ref(p->bookmarks[items[i - 1]].object);
        if (i + 1 < items.size()) s += " /Next " + Ref(p->bookmarks[items[i + 1]].object);
        if (!b.children.empty()) {
            s += " /First " + Ref(p->bookmarks[b.children.front()].object) + " /Last " +
                 Ref(p->bookmarks[b.children.back()].object) + " /Count " +
                 std::to_string(b.open ? below : -int(b.children.size()));
        }
        if (b.page) s += " /Dest [" + Ref(b.page) + " /XYZ null null null]";
        p->out += s + " >>\n";
        EndObject(p);
        visible += 1 + (b.open ? below : 0);
    }
    return visible;
}

// A file just written, or the one it replaces, is often opened for a moment by another program (a
// virus scanner, an indexer, a PDF viewer reloading): the move waits up to 3 s for it.
bool MoveOverWaiting(const char* from, const char* to)
{
    const DWORD attributes = GetFileAttributesA(to);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        return false;
    const bool folder =
        attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
    for (int attempt = 1; attempt <= 60; ++attempt) {
        if (MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
        const DWORD error = GetLastError();
        if (error != ERROR_SHARING_VIOLATION && error != ERROR_LOCK_VIOLATION &&
            (error != ERROR_ACCESS_DENIED || folder))
            return false;
        Sleep(50);
    }
    return false;
}

bool WriteFileWhole(PDF* p)
{
    FILE* f = fopen(p->partName.c_str(), "wb");
    if (!f) {
        Error(p, PDF_IOError, "can not create '%s'", p->partName.c_str());
        return false;
    }
    bool ok = fwrite(p->out.data(), 1, p->out.size(), f) == p->out.size();
    ok = (fclose(f) == 0) && ok;
    if (ok) ok = MoveOverWaiting(p->partName.c_str(), p->fileName.c_str());
    if (!ok) {
        DeleteFileA(p->partName.c_str());
        Error(p, PDF_IOError, "writing '%s' failed; the previous file is kept",
              p->fileName.c_str());
    }
    return ok;
}

bool AllowedUrl(const char* url)
{
    if (!url) return false;
    for (const char* scheme : {"http://", "https://", "mailto:"})
        if (_strnicmp(url, scheme, strlen(scheme)) == 0 && url[strlen(scheme)]) return true;
    return false;
}

bool Finite(std::initializer_list<double> values)
{
    for (double v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

struct Api {
    int size;
    const char* version;
};
const Api kApi {int(sizeof(Api)), kVersion};

}  // namespace

// --- Entry points
// ---------------------------------------------------------------------------------

const void* PDF_get_api(void) { return &kApi; }

PDF* PDF_new2(PdfErrorHandlerFn handler, PdfAllocFn, PdfReallocFn, PdfFreeFn, void*)
{
    PDF* p = new (std::nothrow) PDF_s;
    if (p) p->handler = handler;
    return p;
}

void PDF_delete(PDF* p)
{
    if (!p) return;
    delete p;
}

int PDF_open_file(PDF* p, const char* fileName)
{
    if (!InScope(p, 0, "PDF_open_file")) return -1;
    p->inMemory = !fileName || !*fileName;
    if (!p->inMemory) {
        p->fileName = fileName;
        p->partName = p->fileName + ".part";
        // The target must be creatable now, not only at the close.
        FILE* f = fopen(p->partName.c_str(), "wb");
        if (!f) {
            Error(p, PDF_IOError, "can not open '%s' for writing", fileName);
            return -1;
        }
        fclose(f);
        DeleteFileA(p->partName.c_str());
    }
    p->out = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    p->offsets.assign(3, 0);  // 1 catalogue, 2 page tree
    p->scope = 1;
    return 1;
}

void PDF_close(PDF* p)
{
    if (!InScope(p, 1, "PDF_close")) return;
    for (Font& font : p->fonts) WriteFont(p, font);
    for (Annotation& a : p->annotations) {
        BeginObject(p, a.object);
        p->out += "<< /Type /Annot " + a.body + " >>\n";
        EndObject(p);
    }
    BeginObject(p, 2);
    p->out += "<< /Type /Pages /Kids [";
    for (size_t i = 0; i < p->pages.size(); ++i) p->out += (i ? " " : "") + Ref(p->pages[i].object);
    p->out += "] /Count " + std::to_string(p->pages.size()) + " >>\n";
    EndObject(p);
    int outlines = 0;
    std::vector<int> top;
    for (size_t i = 0; i < p->bookmarks.size(); ++i) {
        p->bookmarks[i].object = NewObject(p);
        if (p->bookmarks[i].parent == 0)
            top.push_back(int(i));
        else
            p->bookmarks[p->bookmarks[i].parent - 1].children.push_back(int(i));
    }
    if (!top.empty()) {
        outlines = NewObject(p);
        int visible = WriteOutline(p, outlines, top);
        BeginObject(p, outlines);
        p->out += "<< /Type /Outlines /First " + Ref(p->bookmarks[top.front()].object) + " /Last " +
                  Ref(p->bookmarks[top.back()].object) + " /Count " + std::to_string(visible) +
                  " >>\n";
        EndObject(p);
    }
    int info = NewObject(p);
    BeginObject(p, info);
    p->out += "<< /Producer " + LiteralString(kVersion);
    for (auto& [key, value] : p->info) p->out += " /" + key + " " + TextString(value);
    p->out += " >>\n";
    EndObject(p);
    BeginObject(p, 1);
    p->out += "<< /Type /Catalog /Pages 2 0 R";
    if (outlines) p->out += " /Outlines " + Ref(outlines) + " /PageMode /UseOutlines";
    if (p->openFitPage && !p->pages.empty())
        p->out += " /OpenAction [" + Ref(p->pages[0].object) + " /Fit]";
    p->out += " >>\n";
    EndObject(p);
    size_t xref = p->out.size();
    char line[32];
    p->out += "xref\n0 " + std::to_string(p->offsets.size()) + "\n0000000000 65535 f \n";
    for (size_t i = 1; i < p->offsets.size(); ++i) {
        snprintf(line, sizeof line, "%010llu 00000 n \n", (unsigned long long)p->offsets[i]);
        p->out += line;
    }
    p->out += "trailer\n<< /Size " + std::to_string(p->offsets.size()) + " /Root 1 0 R /Info " +
              Ref(info) + " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    p->scope = 0;
    if (p->inMemory)
        p->buffer.swap(p->out);
    else
        WriteFileWhole(p);
    p->out.clear();
}

const char* PDF_get_buffer(PDF* p, long* size)
{
    if (size) *size = 0;
    if (!p) return nullptr;
    if (size) *size = long(p->buffer.size());
    return p->buffer.data();
}

void PDF_set_parameter(PDF* p, const char* key, const char* value)
{
    if (!p || !key || !value) return;
    auto flag = [&] { return Equal(value, "true"); };
    if (Equal(key, "FontOutline")) {
        const char* split = strstr(value, "==");
        if (!split || split == value) {
            Error(p, PDF_ValueError, "FontOutline '%s' is not name==file", value);
            return;
        }
        p->outlines[std::string(value, split)] = split + 2;
    } else if (Equal(key, "fontwarning") || Equal(key, "imagewarning")) {
    } else if (Equal(key, "underline")) {
        p->underline = flag();
    } else if (Equal(key, "strikeout")) {
        p->strikeout = flag();
    } else if (Equal(key, "openaction")) {
        p->openFitPage = Equal(value, "fitpage");
    } else if (Equal(key, "compress")) {
        int level = atoi(value);
        p->compress = level < 0 ? 0 : level > 9 ? 9 : level;
    } else {
        Error(p, PDF_ValueError, "unknown parameter '%s'", key);
    }
}

const char* PDF_get_parameter(PDF* p, const char* key, double)
{
    if (Equal(key, "version")) return kVersion;
    if (p && Equal(key, "fontname") && p->text.font >= 0) {
        p->parameterText = p->fonts[p->text.font].baseName;
        return p->parameterText.c_str();
    }
    if (p) Error(p, PDF_ValueError, "unknown parameter '%s'", key ? key : "");
    return "";
}

void PDF_set_value(PDF* p, const char* key, double value)
{
    if (!p || !key || !std::isfinite(value)) return;
    if (Equal(key, "textrendering")) {
        int mode = int(value);
        if (mode < 0 || mode > 7)
            Error(p, PDF_ValueError, "textrendering %d", mode);
        else
            p->rendering = mode;
    } else if (Equal(key, "leading")) {
        p->leading = value;
    } else {
        Error(p, PDF_ValueError, "unknown value '%s'", key);
    }
}

double PDF_get_value(PDF* p, const char* key, double modifier)
{
    if (!p || !key) return 0;
    if (Equal(key, "fontsize")) return p->text.size;
    if (Equal(key, "font")) return p->text.font;
    if (Equal(key, "textx")) return p->textX;
    if (Equal(key, "texty")) return p->textY;
    if (Equal(key, "leading")) return p->leading;
    if (Equal(key, "pagecount")) return double(p->pages.size());
    if (Equal(key, "imagewidth") || Equal(key, "imageheight")) {
        int image = int(modifier);
        if (image < 0 || image >= int(p->images.size()) || !p->images[image].open) {
            Error(p, PDF_ValueError, "%s of a closed image %d", key, image);
            return 0;
        }
        const ImageData& d = p->images[image].data;
        return Equal(key, "imagewidth") ? d.width : d.height;
    }
    Error(p, PDF_ValueError, "unknown value '%s'", key);
    return 0;
}

void PDF_set_info(PDF* p, const char* key, const char* value)
{
    if (!p || !key || !value || !*key) return;
    for (const char* c = key; *c; ++c)
        if (!isalnum(uint8_t(*c))) {
            Error(p, PDF_ValueError, "info key '%s'", key);
            return;
        }
    p->info[key] = value;
}

void PDF_begin_page(PDF* p, double width, double height)
{
    if (!InScope(p, 1, "PDF_begin_page")) return;
    if (!Finite({width, height}) || width < 1 || height < 1 || width > 14400 || height > 14400) {
        Error(p, PDF_ValueError, "page size %g x %g", width, height);
        width = 595, height = 842;
    }
    Page page;
    page.object = NewObject(p);
    page.width = width;
    page.height = height;
    p->pages.push_back(page);
    p->content.clear();
    p->pageFonts.clear();
    p->pageImages.clear();
    p->stack.clear();
    p->text = TextState();
    p->textX = p->textY = 0;
    p->scope = 2;
}

void PDF_end_page(PDF* p)
{
    if (!InPage(p, "PDF_end_page")) return;
    // Unbalanced saves of the page are closed so that the next page starts clean.
    for (size_t i = 0; i < p->stack.size(); ++i) p->content += "Q\n";
    p->stack.clear();
    Page& page = p->pages.back();
    int contents = NewObject(p);
    WriteStream(p, contents, "", p->content, true);
    BeginObject(p, page.object);
    std::string s = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + Num(page.width) + " " +
                    Num(page.height) + "] /Contents " + Ref(contents) +
                    " /Resources << /ProcSet [/PDF /Text /ImageC /ImageB]";
    if (!p->pageFonts.empty()) {
        s += " /Font <<";
        for (int f : p->pageFonts) s += " " + FontResource(f) + " " + Ref(p->fonts[f].object);
        s += " >>";
    }
    if (!p->pageImages.empty()) {
        s += " /XObject <<";
        for (int i : p->pageImages)
            s += " /I" + std::to_string(i + 1) + " " + Ref(p->images[i].object);
        s += " >>";
    }
    s += " >>";
    if (!page.annotations.empty()) {
        s += " /Annots [";
        for (size_t i = 0; i < page.annotations.size(); ++i)
            s += (i ? " " : "") + Ref(page.annotations[i]);
        s += "]";
    }
    p->out += s + " >>\n";
    EndObject(p);
    p->content.clear();
    p->scope = 1;
}

int PDF_add_bookmark(PDF* p, const char* text, int parent, int open)
{
    if (!InPage(p, "PDF_add_bookmark")) return 0;
    if (parent < 0 || parent > int(p->bookmarks.size())) {
        Error(p, PDF_ValueError, "bookmark parent %d", parent);
        parent = 0;
    }
    Bookmark b;
    b.text = text ? text : "";
    b.parent = parent;
    b.open = open != 0;
    b.page = p->pages.back().object;
    p->bookmarks.push_back(b);
    return int(p->bookmarks.size());
}

void PDF_save(PDF* p)
{
    if (!InPage(p, "PDF_save")) return;
    if (p->stack.size() >= 28) {
        Error(p, PDF_ValueError, "too many saves");
        return;
    }
    p->stack.push_back(p->text);
    p->content += "q\n";
}

void PDF_restore(PDF* p)
{
    if (!InPage(p, "PDF_restore")) return;
    if (p->stack.empty()) {
        Error(p, PDF_NonfatalError, "restore without save");
        return;
    }
    p->text = p->stack.back();
    p->stack.pop_back();
    p->content += "Q\n";
}

void PDF_translate(PDF* p, double tx, double ty)
{
    if (InPage(p, "PDF_translate") && Finite({tx, ty})) Op(p, {1, 0, 0, 1, tx, ty}, "cm");
}

void PDF_scale(PDF* p, double sx, double sy)
{
    if (!InPage(p, "PDF_scale") || !Finite({sx, sy})) return;
    if (sx == 0 || sy == 0) {
        Error(p, PDF_ValueError, "scale by 0");
        return;
    }
    Op(p, {sx, 0, 0, sy, 0, 0}, "cm");
}

void PDF_rotate(PDF* p, double degrees)
{
    if (!InPage(p, "PDF_rotate") || !Finite({degrees})) return;
    double a = degrees * kPi / 180, c = std::cos(a), s = std::sin(a);
    Op(p, {c, s, -s, c, 0, 0}, "cm");
}

void PDF_setlinewidth(PDF* p, double width)
{
    if (InPage(p, "PDF_setlinewidth") && Finite({width}) && width >= 0) Op(p, {width}, "w");
}

void PDF_setdash(PDF* p, double on, double off)
{
    if (!InPage(p, "PDF_setdash") || !Finite({on, off}) || on < 0 || off < 0) return;
    if (on == 0 && off == 0)
        p->content += "[] 0 d\n";
    else
        p->content += "[" + Num(on) + " " + Num(off) + "] 0 d\n";
}

void PDF_setpolydash(PDF* p, float* lengths, int count)
{
    if (!InPage(p, "PDF_setpolydash")) return;
    if (!lengths || count <= 0 || count > 8) {
        p->content += "[] 0 d\n";
        return;
    }
    std::string s = "[";
    for (int i = 0; i < count; ++i) s += (i ? " " : "") + Num(std::fabs(lengths[i]));
    p->content += s + "] 0 d\n";
}

void PDF_setdashpattern(PDF* p, const char* optlist)
{
    if (!InPage(p, "PDF_setdashpattern")) return;
    std::vector<double> values = OptionNumbers(optlist, "dasharray");
    std::string s = "[";
    bool any = false;
    for (size_t i = 0; i < values.size() && i < 8; ++i) {
        if (values[i] < 0) continue;
        s += (any ? " " : "") + Num(values[i]);
        any = any || values[i] > 0;
    }
    p->content += any ? s + "] 0 d\n" : "[] 0 d\n";
}

static double Clamp01(double v) { return std::isfinite(v) ? (v < 0 ? 0 : v > 1 ? 1 : v) : 0; }

void PDF_setcolor(PDF* p, const char* fstype, const char* colorspace, double c1, double c2,
                  double c3, double c4)
{
    if (!InPage(p, "PDF_setcolor")) return;
    bool fill = Equal(fstype, "fill") || Equal(fstype, "both") || Equal(fstype, "fillstroke");
    bool stroke = Equal(fstype, "stroke") || Equal(fstype, "both") || Equal(fstype, "fillstroke");
    if (!fill && !stroke) {
        Error(p, PDF_ValueError, "colour target '%s'", fstype ? fstype : "");
        return;
    }
    c1 = Clamp01(c1), c2 = Clamp01(c2), c3 = Clamp01(c3), c4 = Clamp01(c4);
    if (Equal(colorspace, "rgb")) {
        if (fill) {
            Op(p, {c1, c2, c3}, "rg");
            p->fill[0] = c1, p->fill[1] = c2, p->fill[2] = c3;
        }
        if (stroke) Op(p, {c1, c2, c3}, "RG");
    } else if (Equal(colorspace, "gray")) {
        if (fill) Op(p, {c1}, "g");
        if (stroke) Op(p, {c1}, "G");
    } else if (Equal(colorspace, "cmyk")) {
        if (fill) Op(p, {c1, c2, c3, c4}, "k");
        if (stroke) Op(p, {c1, c2, c3, c4}, "K");
    } else {
        Error(p, PDF_ValueError, "colour space '%s'", colorspace ? colorspace : "");
    }
}

void PDF_setrgbcolor(PDF* p, double red, double green, double blue)
{
    PDF_setcolor(p, "both", "rgb", red, green, blue, 0);
}

void PDF_setrgbcolor_fill(PDF* p, double red, double green, double blue)
{
    PDF_setcolor(p, "fill", "rgb", red, green, blue, 0);
}

int PDF_load_font(PDF* p, const char* fontName, int length, const char* encoding, const char*)
{
    if (!p || !fontName) return -1;
    std::string name =
        length > 0 ? std::string(fontName, strnlen(fontName, size_t(length))) : fontName;
    return LoadFont(p, name.c_str(), encoding, false);
}

int PDF_findfont(PDF* p, const char* fontName, const char* encoding, int)
{
    return LoadFont(p, fontName, encoding, true);
}

void PDF_setfont(PDF* p, int font, double size)
{
    if (!InPage(p, "PDF_setfont")) return;
    if (font < 0 || font >= int(p->fonts.size()) || !std::isfinite(size) || size <= 0) {
        Error(p, PDF_ValueError, "font %d at size %g", font, size);
        return;
    }
    p->text.font = font;
    p->text.size = size;
}

double PDF_stringwidth(PDF* p, const char* text, int font, double size)
{
    if (!p || !text || !std::isfinite(size)) return 0;
    return Width(p, text, font, size);
}

void PDF_show_xy(PDF* p, const char* text, double x, double y)
{
    if (!InPage(p, "PDF_show_xy") || !text || !Finite({x, y})) return;
    ShowAt(p, text, x, y);
}

void PDF_set_text_pos(PDF* p, double x, double y)
{
    if (!InPage(p, "PDF_set_text_pos") || !Finite({x, y})) return;
    p->textX = x;
    p->textY = y;
}

int PDF_show_boxed(PDF* p, const char* text, double left, double bottom, double width,
                   double height, const char* mode, const char* feature)
{
    if (!InPage(p, "PDF_show_boxed") || !text) return 0;
    int total = int(strlen(text));
    if (p->text.font < 0 || !Finite({left, bottom, width, height}) || width <= 0 || height <= 0)
        return total;
    bool justify = Equal(mode, "justify") || Equal(mode, "fulljustify");
    bool blind = Equal(feature, "blind");
    double size = p->text.size, lead = p->leading > 0 ? p->leading : size;
    double y = bottom + height - size;
    const char* at = text;
    while (*at) {
        if (y < bottom - 1e-9) break;
        // The longest run of whole words that fits, else the longest run of characters.
        const char* end = at;
        const char* lastBreak = nullptr;
        while (*end && *end != '\n') {
            if (Width(p, std::string(at, end + 1), p->text.font, size) > width + 1e-9) break;
            ++end;
            if (*end == ' ' || *end == '\n' || !*end) lastBreak = end;
        }
        const char* stop = (*end && *end != '\n' && lastBreak) ? lastBreak : end;
        if (stop == at) {
            if (*at == '\n' || *at == ' ') {
                ++at;
                continue;
            }
            break;  // not even one character fits
        }
        std::string line(at, stop);
        bool last = !*stop || *stop == '\n';
        double spacing = 0;
        if (justify && !last) {
            int blanks = 0;
            for (char c : line) blanks += c == ' ';
            if (blanks) spacing = (width - Width(p, line, p->text.font, size)) / blanks;
        }
        if (!blind) ShowAt(p, line, left, y, spacing);
        at = stop;
        while (*at == ' ') ++at;
        if (*at == '\n') ++at;
        y -= lead;
    }
    return int(strlen(at));
}

void PDF_fit_textline(PDF* p, const char* text, int length, double x, double y, const char*)
{
    if (!InPage(p, "PDF_fit_textline") || !text || !Finite({x, y})) return;
    ShowAt(p, length > 0 ? std::string(text, strnlen(text, size_t(length))) : std::string(text), x,
           y);
}

void PDF_moveto(PDF* p, double x, double y)
{
    if (InPage(p, "PDF_moveto") && Finite({x, y})) Op(p, {x, y}, "m");
}

void PDF_lineto(PDF* p, double x, double y)
{
    if (InPage(p, "PDF_lineto") && Finite({x, y})) Op(p, {x, y}, "l");
}

void PDF_arc(PDF* p, double x, double y, double r, double alpha, double beta)
{
    if (!InPage(p, "PDF_arc") || !Finite({x, y, r, alpha, beta}) || r <= 0) return;
    while (beta < alpha) beta += 360;
    double a = alpha * kPi / 180, end = beta * kPi / 180;
    Op(p, {x + r * std::cos(a), y + r * std::sin(a)}, "l");
    while (end - a > 1e-9) {
        double step = std::min(end - a, kPi / 2), k = 4.0 / 3.0 * std::tan(step / 4);
        double c0 = std::cos(a), s0 = std::sin(a), c1 = std::cos(a + step), s1 = std::sin(a + step);
        Op(p,
           {x + r * (c0 - k * s0), y + r * (s0 + k * c0), x + r * (c1 + k * s1),
            y + r * (s1 - k * c1), x + r * c1, y + r * s1},
           "c");
        a += step;
    }
}

void PDF_circle(PDF* p, double x, double y, double r)
{
    if (!InPage(p, "PDF_circle") || !Finite({x, y, r})) return;
    r = std::fabs(r);
    double k = r * 0.5522847498;
    Op(p, {x + r, y}, "m");
    Op(p, {x + r, y + k, x + k, y + r, x, y + r}, "c");
    Op(p, {x - k, y + r, x - r, y + k, x - r, y}, "c");
    Op(p, {x - r, y - k, x - k, y - r, x, y - r}, "c");
    Op(p, {x + k, y - r, x + r, y - k, x + r, y}, "c");
    p->content += "h\n";
}

void PDF_closepath(PDF* p)
{
    if (InPage(p, "PDF_closepath")) p->content += "h\n";
}

void PDF_endpath(PDF* p)
{
    if (InPage(p, "PDF_endpath")) p->content += "n\n";
}

void PDF_stroke(PDF* p)
{
    if (InPage(p, "PDF_stroke")) p->content += "S\n";
}

void PDF_fill(PDF* p)
{
    if (InPage(p, "PDF_fill")) p->content += "f\n";
}

void PDF_fill_stroke(PDF* p)
{
    if (InPage(p, "PDF_fill_stroke")) p->content += "B\n";
}

void PDF_clip(PDF* p)
{
    if (InPage(p, "PDF_clip")) p->content += "W n\n";
}

int PDF_open_image_file(PDF* p, const char* type, const char* fileName, const char*, int)
{
    if (!p || p->scope == 0 || !type || !fileName) {
        if (p) Error(p, PDF_NonfatalError, "PDF_open_image_file: no document");
        return -1;
    }
    std::string bytes, why;
    if (!ReadWholeFile(fileName, &bytes)) {
        Error(p, PDF_IOError, "can not read image '%s'", fileName);
        return -1;
    }
    Image image;
    bool ok;
    if (EqualNoCase(type, "jpeg"))
        ok = ReadJpeg(bytes, &image.data, &why);
    else if (EqualNoCase(type, "bmp"))
        ok = ReadBmp(bytes, &image.data, &why);
    else if (EqualNoCase(type, "tiff"))
        ok = ReadTiff(bytes, &image.data, &why);
    else {
        ok = false;
        why = "image type not supported";
    }
    if (!ok) {
        Error(p, PDF_IOError, "image '%s': %s", fileName, why.c_str());
        return -1;
    }
    image.object = NewObject(p);
    image.open = true;
    WriteImage(p, image);
    image.data.bytes.clear();
    image.data.bytes.shrink_to_fit();
    p->images.push_back(std::move(image));
    return int(p->images.size() - 1);
}

void PDF_close_image(PDF* p, int image)
{
    if (p && image >= 0 && image < int(p->images.size())) p->images[image].open = false;
}

static bool UsableImage(PDF* p, int image)
{
    if (image < 0 || image >= int(p->images.size()) || !p->images[image].open) {
        Error(p, PDF_ValueError, "image %d is not open", image);
        return false;
    }
    return true;
}

static void DrawImage(PDF* p, int image, double x, double y, double w, double h)
{
    p->pageImages.insert(image);
    p->content += "q\n";
    Op(p, {w, 0, 0, h, x, y}, "cm");
    p->content += "/I" + std::to_string(image + 1) + " Do\nQ\n";
}

void PDF_place_image(PDF* p, int image, double x, double y, double scale)
{
    if (!InPage(p, "PDF_place_image") || !UsableImage(p, image) || !Finite({x, y, scale})) return;
    const ImageData& d = p->images[image].data;
    DrawImage(p, image, x, y, d.width * scale, d.height * scale);
}

void PDF_fit_image(PDF* p, int image, double x, double y, const char* optlist)
{
    if (!InPage(p, "PDF_fit_image") || !UsableImage(p, image) || !Finite({x, y})) return;
    const ImageData& d = p->images[image].data;
    std::vector<double> box = OptionNumbers(optlist, "boxsize");
    double w = d.width, h = d.height;
    if (box.size() == 2 && box[0] > 0 && box[1] > 0) {
        bool entire = optlist && strstr(optlist, "fitmethod entire");
        if (entire)
            w = box[0], h = box[1];
        else {
            double s = std::min(box[0] / d.width, box[1] / d.height);
            w = d.width * s, h = d.height * s;
        }
    }
    DrawImage(p, image, x, y, w, h);
}

void PDF_add_note(PDF* p, double llx, double lly, double urx, double ury, const char* contents,
                  const char* title, const char* icon, int open)
{
    if (!InPage(p, "PDF_add_note") || !Finite({llx, lly, urx, ury})) return;
    std::string name = "Note";
    for (const char* allowed :
         {"comment", "insert", "note", "paragraph", "newparagraph", "key", "help"})
        if (EqualNoCase(icon, allowed)) {
            name = allowed;
            name[0] = char(toupper(name[0]));
            if (name == "Newparagraph") name = "NewParagraph";
        }
    AddAnnotation(p, "/Subtype /Text " + Rect(llx, lly, urx, ury) + " /Contents " +
                         TextString(contents ? contents : "") + " /T " +
                         TextString(title ? title : "") + " /Name /" + name + " /Open " +
                         (open ? "true" : "false"));
}

void PDF_set_border_style(PDF* p, const char* style, double width)
{
    if (!p) return;
    p->borderStyle = Equal(style, "dashed") ? "dashed" : "solid";
    p->borderWidth = std::isfinite(width) && width >= 0 ? width : 1;
}

void PDF_add_weblink(PDF* p, double llx, double lly, double urx, double ury, const char* url)
{
    if (!InPage(p, "PDF_add_weblink") || !Finite({llx, lly, urx, ury})) return;
    if (!AllowedUrl(url)) {
        Error(p, PDF_ValueError, "link '%s' refused: only http, https and mailto", url ? url : "");
        return;
    }
    AddAnnotation(p, "/Subtype /Link " + Rect(llx, lly, urx, ury) + " " + Border(p) +
                         " /A << /S /URI /URI " + LiteralString(url) + " >>");
}

void PDF_add_locallink(PDF* p, double llx, double lly, double urx, double ury, int page,
                       const char*)
{
    if (!InPage(p, "PDF_add_locallink") || !Finite({llx, lly, urx, ury})) return;
    if (page < 1 || page > int(p->pages.size())) {
        Error(p, PDF_ValueError, "link to page %d of %d", page, int(p->pages.size()));
        return;
    }
    AddAnnotation(p, "/Subtype /Link " + Rect(llx, lly, urx, ury) + " " + Border(p) + " /Dest [" +
                         Ref(p->pages[page - 1].object) + " /Fit]");
}

static bool IsPdfName(const char* fileName)
{
    size_t n = fileName ? strlen(fileName) : 0;
    return n > 4 && EqualNoCase(fileName + n - 4, ".pdf");
}

void PDF_add_pdflink(PDF* p, double llx, double lly, double urx, double ury, const char* fileName,
                     int page, const char*)
{
    if (!InPage(p, "PDF_add_pdflink") || !Finite({llx, lly, urx, ury})) return;
    if (!IsPdfName(fileName)) {
        Error(p, PDF_ValueError, "link target '%s' is not a PDF file", fileName ? fileName : "");
        return;
    }
    AddAnnotation(p, "/Subtype /Link " + Rect(llx, lly, urx, ury) + " " + Border(p) +
                         " /A << /S /GoToR /F " + LiteralString(fileName) + " /D [" +
                         std::to_string(page > 0 ? page - 1 : 0) + " /Fit] >>");
}

void PDF_add_launchlink(PDF* p, double llx, double lly, double urx, double ury,
                        const char* fileName)
{
    // A launch link starts any program; only documents of this kind are linked.
    if (!InPage(p, "PDF_add_launchlink") || !Finite({llx, lly, urx, ury})) return;
    if (!IsPdfName(fileName)) {
        Error(p, PDF_ValueError, "launch link '%s' refused: only PDF files",
              fileName ? fileName : "");
        return;
    }
    AddAnnotation(p, "/Subtype /Link " + Rect(llx, lly, urx, ury) + " " + Border(p) +
                         " /A << /S /Launch /F " + LiteralString(fileName) + " >>");
}
