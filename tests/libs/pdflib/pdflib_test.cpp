// The PDF writer on its own: numbers and strings, object numbering, cross-reference offsets,
// stream lengths, font widths, readers of pictures and fonts, refused links, kept files.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <windows.h>

#include "libs/pdflib/pdflib.h"
#include "libs/pdflib/pdfparts.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> gErrors;
void Collect(PDF*, int, const char* message) { gErrors.push_back(message); }

// A document in memory, uncompressed so that its text can be read.
struct Doc {
    PDF* p;
    Doc()
    {
        gErrors.clear();
        p = PDF_new2(Collect, nullptr, nullptr, nullptr, nullptr);
        PDF_set_parameter(p, "compress", "0");
        EXPECT_EQ(PDF_open_file(p, nullptr), 1);
    }
    ~Doc() { PDF_delete(p); }
    std::string Close()
    {
        PDF_close(p);
        long size = 0;
        const char* data = PDF_get_buffer(p, &size);
        return std::string(data, size_t(size));
    }
};

// Object number -> offset from the cross-reference table found through startxref.
std::vector<long> Xref(const std::string& pdf)
{
    size_t at = pdf.rfind("startxref\n");
    long xref = std::stol(pdf.substr(at + 10));
    EXPECT_EQ(pdf.compare(size_t(xref), 5, "xref\n"), 0);
    std::istringstream in(pdf.substr(size_t(xref) + 5));
    int first, count;
    in >> first >> count;
    std::vector<long> offsets;
    for (int i = 0; i < count; ++i) {
        std::string offset, generation, kind;
        in >> offset >> generation >> kind;
        EXPECT_EQ(offset.size(), 10u);
        offsets.push_back(kind == "n" ? std::stol(offset) : -1);
    }
    return offsets;
}

std::string ShowAll(const std::string& pdf)
{
    std::string shown;
    std::regex tj(R"(\((.*?)\) Tj)");
    for (std::sregex_iterator i(pdf.begin(), pdf.end(), tj), end; i != end; ++i) shown += (*i)[1];
    return shown;
}

}  // namespace

TEST(PdfWriter, NumbersAndStrings)
{
    struct {
        double value;
        const char* text;
    } numbers[] = {{0, "0"},           {1, "1"},
                   {-2.5, "-2.5"},     {0.99609375, "0.9961"},
                   {1e-7, "0"},        {1234567.125, "1234567.125"},
                   {1.0 / 3, "0.3333"}};
    for (auto& n : numbers) EXPECT_EQ(pdfw::Num(n.value), n.text) << n.value;
    EXPECT_EQ(pdfw::LiteralString("a(b)c\\d"), "(a\\(b\\)c\\\\d)");
    EXPECT_EQ(pdfw::LiteralString(std::string("x\ny\0", 4)), "(x\\012y\\000)");
    EXPECT_EQ(pdfw::TextString("plain"), "(plain)");
    // "Grüße" in code page 1252: ü is U+00FC, ß U+00DF.
    EXPECT_EQ(pdfw::TextString("Gr\xFC\xDF"
                               "e"),
              "<FEFF0047007200FC00DF0065>");
    EXPECT_EQ(pdfw::TextString("\x80"), "<FEFF20AC>");
}

TEST(PdfWriter, ObjectsOffsetsAndStreamLengths)
{
    Doc d;
    for (int page = 0; page < 3; ++page) {
        PDF_begin_page(d.p, 595, 842);
        PDF_setfont(d.p, PDF_findfont(d.p, "Helvetica", "host", 0), 12);
        PDF_show_xy(d.p, "Seite (1) \\ x", 72, 700);
        PDF_moveto(d.p, 10, 10);
        PDF_lineto(d.p, 100, 100);
        PDF_stroke(d.p);
        PDF_add_bookmark(d.p, "Kapitel", 0, 1);
        PDF_end_page(d.p);
    }
    std::string pdf = d.Close();
    ASSERT_EQ(pdf.compare(0, 8, "%PDF-1.4"), 0);
    std::vector<long> offsets = Xref(pdf);
    // Every object is numbered once, from 1 without a gap, and the table points at each.
    ASSERT_GT(offsets.size(), 10u);
    EXPECT_EQ(offsets[0], -1);
    for (size_t n = 1; n < offsets.size(); ++n) {
        ASSERT_GE(offsets[n], 0) << n;
        std::string head = std::to_string(n) + " 0 obj\n";
        EXPECT_EQ(pdf.compare(size_t(offsets[n]), head.size(), head), 0) << n;
    }
    EXPECT_NE(pdf.find("/Size " + std::to_string(offsets.size())), std::string::npos);
    // Every stream holds exactly /Length bytes.
    std::regex stream(R"(/Length (\d+)[^>]*>>\nstream\n)");
    int streams = 0;
    for (std::sregex_iterator i(pdf.begin(), pdf.end(), stream), end; i != end; ++i, ++streams) {
        size_t start = size_t(i->position() + i->length());
        size_t length = std::stoul((*i)[1]);
        EXPECT_EQ(pdf.compare(start + length, 11, "\nendstream\n"), 0);
    }
    EXPECT_EQ(streams, 4);  // the three pages and the font's Unicode map
    std::string once = "Seite \\(1\\) \\\\ x";
    EXPECT_EQ(ShowAll(pdf), once + once + once);
    EXPECT_NE(pdf.find("/Count 3"), std::string::npos);
    EXPECT_TRUE(gErrors.empty());
}

TEST(PdfWriter, StandardFontWidths)
{
    Doc d;
    int helvetica = PDF_findfont(d.p, "Helvetica", "host", 0);
    int times = PDF_findfont(d.p, "Times-Roman", "host", 0);
    int courier = PDF_findfont(d.p, "Courier", "host", 0);
    // The published metrics of the faces: Helvetica A 667, W 944, i 222, space 278;
    // Times-Roman a 444, M 889; every Courier letter 600.
    EXPECT_DOUBLE_EQ(PDF_stringwidth(d.p, "A", helvetica, 1000), 667);
    EXPECT_DOUBLE_EQ(PDF_stringwidth(d.p, "Wi ", helvetica, 10), (944 + 222 + 278) / 100.0);
    EXPECT_DOUBLE_EQ(PDF_stringwidth(d.p, "aM", times, 1), (444 + 889) / 1000.0);
    EXPECT_DOUBLE_EQ(PDF_stringwidth(d.p, "x\xFC", courier, 12), 2 * 600 * 12 / 1000.0);
    // Huge and tiny sizes scale linearly.
    EXPECT_DOUBLE_EQ(PDF_stringwidth(d.p, "A", helvetica, 1e6), 667e3);
    EXPECT_DOUBLE_EQ(PDF_stringwidth(d.p, "A", helvetica, 1e-3), 667e-6);
    EXPECT_EQ(PDF_load_font(d.p, "NoSuchFace", 0, "host", ""), -1);
}

// One page per font, each with its name in Helvetica and a sample in the font: every standard
// face, and TrueType faces from the system's font folder embedded under code pages 1252 and
// 1250. pdflib_fonts_check reads the text back with poppler and checks the fonts' names.
TEST(PdfWriter, EveryFontMapsItsCodesToUnicode)
{
    fs::create_directories("artifacts");
    fs::path file = fs::absolute("artifacts/pdflib-fonts.pdf");
    fs::remove(file);
    char windows[MAX_PATH];
    ASSERT_GT(GetWindowsDirectoryA(windows, sizeof windows), 0u);
    gErrors.clear();
    PDF* p = PDF_new2(Collect, nullptr, nullptr, nullptr, nullptr);
    ASSERT_EQ(PDF_open_file(p, file.string().c_str()), 1);
    const char* const outlines[][2] = {{"ArialMT", "arial"},
                                       {"TimesNewRomanPSMT", "times"},
                                       {"CourierNewPSMT", "cour"},
                                       {"Arial-BoldMT", "arialbd"}};
    for (auto& outline : outlines)
        PDF_set_parameter(
            p, "FontOutline",
            (std::string(outline[0]) + "==" + windows + "\\Fonts\\" + outline[1] + ".ttf").c_str());
    // "Preis 12 € – Grüße aus Köln: ÄÖÜ äöü ß" in code page 1252, "Łódź, Žluťoučký kůň" in 1250.
    const std::string western = "Preis 12 \x80 \x96 Gr\xFC\xDF"
                                "e aus K\xF6ln: \xC4\xD6\xDC \xE4\xF6\xFC \xDF";
    const std::string central = "\xA3\xF3"
                                "d\x9F, \x8Elu\x9Dou\xE8k\xFD k\xF9\xF2";
    struct {
        const char* font;
        const char* encoding;
        std::string sample;
    } pages[] = {
        {"Helvetica", "winansi", western},
        {"Helvetica-Bold", "winansi", western},
        {"Helvetica-Oblique", "winansi", western},
        {"Helvetica-BoldOblique", "winansi", western},
        {"Times-Roman", "winansi", western},
        {"Times-Bold", "winansi", western},
        {"Times-Italic", "winansi", western},
        {"Times-BoldItalic", "winansi", western},
        {"Courier", "winansi", western},
        {"Courier-Bold", "winansi", western},
        {"Courier-Oblique", "winansi", western},
        {"Courier-BoldOblique", "winansi", western},
        {"Symbol", "builtin", "abgdp"},   // alpha beta gamma delta pi
        {"ZapfDingbats", "host", "34n"},  // check mark, heavy check mark, black square
        {"Helvetica", "cp1250", central},
        {"ArialMT", "winansi", western},
        {"TimesNewRomanPSMT", "winansi", western},
        {"CourierNewPSMT", "winansi", western},
        {"Arial-BoldMT", "cp1250", central},
    };
    int label = PDF_findfont(p, "Helvetica", "winansi", 0);
    for (auto& page : pages) {
        int font = PDF_load_font(p, page.font, 0, page.encoding, "");
        ASSERT_GE(font, 0) << page.font;
        PDF_begin_page(p, 400, 100);
        PDF_setfont(p, label, 10);
        PDF_show_xy(p, (std::string(page.font) + ":").c_str(), 20, 50);
        PDF_setfont(p, font, 10);
        PDF_show_xy(p, page.sample.c_str(), 150, 50);
        PDF_end_page(p);
    }
    PDF_close(p);
    PDF_delete(p);
    EXPECT_TRUE(gErrors.empty()) << gErrors.front();
    EXPECT_TRUE(fs::exists(file));
}

TEST(PdfWriter, OnlyWebAndMailLinks)
{
    Doc d;
    PDF_begin_page(d.p, 200, 200);
    const char* refused[] = {"file:///c:/windows/system32/calc.exe", "javascript:alert(1)",
                             "C:\\x.exe", "http://", ""};
    for (const char* url : refused) PDF_add_weblink(d.p, 0, 0, 10, 10, url);
    EXPECT_EQ(gErrors.size(), std::size(refused));
    PDF_add_weblink(d.p, 0, 0, 10, 10, "https://example.com/a");
    PDF_add_weblink(d.p, 0, 0, 10, 10, "mailto:info@example.com");
    PDF_add_launchlink(d.p, 0, 0, 10, 10, "setup.exe");
    PDF_end_page(d.p);
    std::string pdf = d.Close();
    EXPECT_NE(pdf.find("/URI (https://example.com/a)"), std::string::npos);
    EXPECT_NE(pdf.find("/URI (mailto:info@example.com)"), std::string::npos);
    EXPECT_EQ(pdf.find("calc"), std::string::npos);
    EXPECT_EQ(pdf.find("setup.exe"), std::string::npos);
}

TEST(PdfWriter, CallsOutsideTheirScopeAreRefused)
{
    Doc d;
    PDF_moveto(d.p, 1, 1);  // no page
    PDF_end_page(d.p);
    EXPECT_EQ(gErrors.size(), 2u);
    PDF_begin_page(d.p, 100, 100);
    PDF_restore(d.p);  // nothing saved
    PDF_setfont(d.p, 99, 10);
    EXPECT_EQ(gErrors.size(), 4u);
    PDF_end_page(d.p);
    std::string pdf = d.Close();
    EXPECT_EQ(Xref(pdf).size(), 6u);  // catalogue, page tree, page, its content, info
}

TEST(PdfWriter, AFailedWriteKeepsThePreviousFile)
{
    fs::path folder = fs::temp_directory_path() / "pdfwriter_keep";
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::path file = folder / "old.pdf";
    std::ofstream(file) << "previous";
    gErrors.clear();
    PDF* p = PDF_new2(Collect, nullptr, nullptr, nullptr, nullptr);
    ASSERT_EQ(PDF_open_file(p, file.string().c_str()), 1);
    PDF_begin_page(p, 100, 100);
    PDF_end_page(p);
    // The file is held open elsewhere without sharing: it can not be replaced.
    FILE* lock = _fsopen(file.string().c_str(), "rb", 0x10 /* _SH_DENYRW */);
    ASSERT_NE(lock, nullptr);
    PDF_close(p);
    fclose(lock);
    PDF_delete(p);
    EXPECT_FALSE(gErrors.empty());
    std::ifstream in(file);
    std::string kept((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(kept, "previous");
    EXPECT_FALSE(fs::exists(folder / "old.pdf.part"));
    in.close();
    fs::remove_all(folder);
    // A folder that does not exist can not take a document at all.
    p = PDF_new2(Collect, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(PDF_open_file(p, (folder / "missing" / "x.pdf").string().c_str()), -1);
    PDF_delete(p);
}

// A viewer or a virus scanner reading the old file for a moment: the new document replaces it once
// the reader lets go.
TEST(PdfWriter, ABriefReaderOfTheOldFileIsWaitedOut)
{
    fs::path folder = fs::temp_directory_path() / "pdfwriter_wait";
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::path file = folder / "old.pdf";
    std::ofstream(file) << "previous";
    gErrors.clear();
    PDF* p = PDF_new2(Collect, nullptr, nullptr, nullptr, nullptr);
    ASSERT_EQ(PDF_open_file(p, file.string().c_str()), 1);
    PDF_begin_page(p, 100, 100);
    PDF_end_page(p);
    HANDLE reader =
        CreateFileA(file.string().c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    HANDLE release = CreateThread(
        nullptr, 0,
        [](void* held) -> DWORD {
            Sleep(400);
            CloseHandle(static_cast<HANDLE>(held));
            return 0;
        },
        reader, 0, nullptr);
    ASSERT_NE(release, nullptr);
    PDF_close(p);
    WaitForSingleObject(release, INFINITE);
    CloseHandle(release);
    PDF_delete(p);
    EXPECT_TRUE(gErrors.empty());
    std::ifstream in(file, std::ios::binary);
    std::string written((std::istreambuf_iterator<char>(in)), {});
    in.close();
    EXPECT_EQ(written.rfind("%PDF-", 0), 0u) << written.substr(0, 16);
    EXPECT_FALSE(fs::exists(folder / "old.pdf.part"));
    fs::remove_all(folder);
}

std::string FileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

const fs::path kPictures = ZR_PDFLIB_DATA;

// Small pictures that ImageMagick wrote: baseline, progressive, grey and Adobe CMYK JPEGs and
// TIFFs of both byte orders, plain and PackBits. A JPEG goes into the PDF as it is, so one cut
// anywhere after its frame would be a broken picture there: every such cut is refused.
TEST(PdfPictures, RealFilesAreTakenAndEveryCutJpegIsRefused)
{
    struct Case {
        const char* name;
        int width, height, components;
        bool cmykInverted;
    } cases[] = {
        {"baseline.jpg", 64, 48, 3, false},      {"progressive.jpg", 64, 48, 3, false},
        {"grey.jpg", 48, 32, 1, false},          {"cmyk.jpg", 40, 30, 4, true},
        {"rgb.tif", 32, 24, 3, false},           {"rgb-msb.tif", 24, 20, 3, false},
        {"grey-packbits.tif", 40, 30, 1, false},
    };
    for (const Case& c : cases) {
        const std::string bytes = FileBytes(kPictures / c.name);
        ASSERT_GT(bytes.size(), 100u) << c.name;
        const bool jpeg = fs::path(c.name).extension() == ".jpg";
        auto read = jpeg ? pdfw::ReadJpeg : pdfw::ReadTiff;
        pdfw::ImageData image;
        std::string why;
        ASSERT_TRUE(read(bytes, &image, &why)) << c.name << ": " << why;
        EXPECT_EQ(image.width, c.width) << c.name;
        EXPECT_EQ(image.height, c.height) << c.name;
        EXPECT_EQ(image.components, c.components) << c.name;
        EXPECT_EQ(image.invertedCmyk, c.cmykInverted) << c.name;
        if (!jpeg) {
            EXPECT_EQ(image.bytes.size(), size_t(c.width) * c.height * c.components) << c.name;
            continue;
        }
        EXPECT_TRUE(image.passThroughJpeg);
        for (size_t cut = 2; cut < bytes.size(); ++cut)
            EXPECT_FALSE(read(bytes.substr(0, cut), &image, &why)) << c.name << " cut at " << cut;
        // Bytes after the end marker are no damage.
        EXPECT_TRUE(read(bytes + "trailing", &image, &why)) << c.name << ": " << why;
        // A frame that says 65535 x 65535 over the small scan: a viewer would allocate for it.
        size_t frame = bytes.find("\xFF\xC0");
        if (frame == std::string::npos) frame = bytes.find("\xFF\xC2");
        ASSERT_NE(frame, std::string::npos) << c.name;
        std::string large = bytes;
        large.replace(frame + 5, 4, "\xFF\xFF\xFF\xFF");
        EXPECT_FALSE(read(large, &image, &why)) << c.name;
        EXPECT_EQ(why, "JPEG frame larger than its data") << c.name;
    }
}

TEST(PdfPictures, ReadersTakeWholeFilesAndRefuseBrokenOnes)
{
    // A 2 x 2 BMP of 24 bits, bottom row first: blue, green / red, white.
    std::string bmp = "BM";
    auto le = [&](uint32_t v, int n) {
        for (int i = 0; i < n; ++i) bmp += char((v >> (8 * i)) & 255);
    };
    le(54 + 16, 4), le(0, 4), le(54, 4), le(40, 4), le(2, 4), le(2, 4), le(1, 2), le(24, 2);
    le(0, 4), le(16, 4), le(0, 4), le(0, 4), le(0, 4), le(0, 4);
    bmp += std::string("\xFF\x00\x00\x00\xFF\x00\x00\x00", 8);  // bottom: blue, green + pad
    bmp += std::string("\x00\x00\xFF\xFF\xFF\xFF\x00\x00", 8);  // top: red, white + pad
    pdfw::ImageData image;
    std::string why;
    ASSERT_TRUE(pdfw::ReadBmp(bmp, &image, &why)) << why;
    EXPECT_EQ(image.width, 2);
    EXPECT_EQ(image.height, 2);
    EXPECT_EQ(image.bytes, std::string("\xFF\x00\x00\xFF\xFF\xFF\x00\x00\xFF\x00\xFF\x00", 12));
    EXPECT_FALSE(pdfw::ReadBmp(bmp.substr(0, bmp.size() - 3), &image, &why));
    // A JPEG header with its frame (8 bits, 3 x 5 pixels, 3 components) and no picture after it.
    std::string jpeg("\xFF\xD8\xFF\xC0\x00\x11\x08\x00\x05\x00\x03\x03\x01\x22\x00\x02\x11\x01\x03"
                     "\x11\x01\xFF\xD9",
                     23);
    EXPECT_FALSE(pdfw::ReadJpeg(jpeg, &image, &why));
    EXPECT_EQ(why, "no JPEG scan");
    EXPECT_FALSE(pdfw::ReadJpeg(jpeg.substr(0, 8), &image, &why));
    // An uncompressed grey TIFF of 2 x 1 pixels of 8 bits (without the bits tag a sample is one
    // bit).
    std::string tiff("II*\0\x08\0\0\0", 8);
    auto entry = [&](uint16_t tag, uint16_t type, uint32_t count, uint32_t value) {
        tiff += char(tag & 255), tiff += char(tag >> 8), tiff += char(type), tiff += '\0';
        for (int i = 0; i < 4; ++i) tiff += char((count >> (8 * i)) & 255);
        for (int i = 0; i < 4; ++i) tiff += char((value >> (8 * i)) & 255);
    };
    tiff += std::string("\x07\0", 2);
    entry(256, 4, 1, 2), entry(257, 4, 1, 1), entry(258, 3, 1, 8), entry(262, 3, 1, 1);
    entry(273, 4, 1, 8 + 2 + 84 + 4);
    entry(277, 3, 1, 1), entry(279, 4, 1, 2);
    tiff += std::string("\0\0\0\0", 4);
    tiff += std::string("\x10\xF0", 2);
    ASSERT_TRUE(pdfw::ReadTiff(tiff, &image, &why)) << why;
    EXPECT_EQ(image.components, 1);
    EXPECT_EQ(image.bytes, std::string("\x10\xF0", 2));
    EXPECT_FALSE(pdfw::ReadTiff(tiff.substr(0, tiff.size() - 1), &image, &why));
}
