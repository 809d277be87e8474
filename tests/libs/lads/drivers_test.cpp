// The kit's drivers: program drivers made from an enquiry function and called as the protocol of
// libs/lads/drivers/drivers.h says, the current and enabled outputs, the interrupt callbacks, the
// picture file drivers with their controls, LiImageRead of every kind of file as ImageMagick
// reads it, and kit files
// that a failed copy leaves as they were. The files the drivers write are kept under
// artifacts/lads/drivers/ for picture_check.sh (ImageMagick, tiffinfo, ghostscript, an LWI
// reader of its own).
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "libs/lads/core/files.h"
#include "libs/lads/core/image.h"
#include "libs/lads/core/progress.h"
#include "libs/lads/drivers/drivers.h"
#include "libs/lads/render/frame.h"
#include "libs/picture/picture.h"
#include "tests/libs/lads/kit.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace lads_test {
namespace {

fs::path WinePath(const std::string& unixPath)
{
    return fs::path(!unixPath.empty() && unixPath[0] == '/' ? "Z:" + unixPath : unixPath);
}

std::string FileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// What a program driver saw, in order: "begin 0 3 0 1", "row 0 ...", "line 1 2 3 4", ...
struct Recorder {
    std::vector<std::string> calls;
    const char* name = "zrtestdrv";
    bool lookup = true;
    uint32_t version = 0;  // 0: no version enquiry
    LtStatus beginAnswer = 0;
    LtStatus interrupt = 0;
    bool lines = false;  // a lines driver: segment functions, no rows
};
Recorder gRec;

std::string Hex(const uint8_t* p, size_t n)
{
    std::string s;
    char b[4];
    for (size_t i = 0; i < n; ++i) snprintf(b, sizeof b, "%02x", p[i]), s += b;
    return s;
}

LtStatus Begin(uint32_t x0, uint32_t x1, uint32_t y0, uint32_t y1)
{
    gRec.calls.push_back("begin " + std::to_string(x0) + " " + std::to_string(x1) + " " +
                         std::to_string(y0) + " " + std::to_string(y1));
    return gRec.beginAnswer;
}
LtStatus End()
{
    gRec.calls.push_back("end");
    return 0;
}
uint32_t gWidth = 0;
LtStatus Row(uint32_t y, uint8_t* pixels)
{
    gRec.calls.push_back("row " + std::to_string(y) + " " + Hex(pixels, gWidth * 3));
    pixels[0] ^= 0xFF;  // the row is the kit's copy: changing it harms nothing
    return 0;
}
LtStatus Line(const uint32_t from[2], const uint32_t to[2])
{
    gRec.calls.push_back("line " + std::to_string(from[0]) + " " + std::to_string(from[1]) + " " +
                         std::to_string(to[0]) + " " + std::to_string(to[1]));
    return 0;
}
LtStatus LinesEnd()
{
    gRec.calls.push_back("lines end");
    return 0;
}
LtStatus ResetFn()
{
    gRec.calls.push_back("reset");
    return 0;
}
uint32_t Version() { return gRec.version; }
LtStatus Interrupt() { return gRec.interrupt; }

LtStatus Lookup(uint32_t flag, uint32_t id, LtFunc* place)
{
    if (flag) return 0;
    switch (id) {
    case 0x1A0003:
        *place = reinterpret_cast<LtFunc>(&Begin);
        break;
    case 0x1A0004:
        *place = reinterpret_cast<LtFunc>(&End);
        break;
    case 0x1A000F:
        if (!gRec.lines) *place = reinterpret_cast<LtFunc>(&Row);
        break;
    case 0x1A001C:
        if (gRec.lines) *place = reinterpret_cast<LtFunc>(&Line);
        break;
    case 0x1A001D:
        if (gRec.lines) *place = reinterpret_cast<LtFunc>(&LinesEnd);
        break;
    default:
        break;
    }
    return 0;
}

LtStatus Enquire(uint32_t code, LiTypedValue* answer)
{
    gRec.calls.push_back("enquire " + std::to_string(code));
    switch (code) {
    case 6:
        answer->type = LI_TYPE_STRING;
        answer->value.text = gRec.name;
        break;
    case 12:
        if (!gRec.lookup) break;
        answer->type = LI_TYPE_FUNCTION;
        answer->value.function = reinterpret_cast<LtFunc>(&Lookup);
        break;
    case 1:
        if (!gRec.lines) break;
        answer->type = LI_TYPE_FUNCTION;
        answer->value.function = reinterpret_cast<LtFunc>(&ResetFn);
        break;
    case 2:
        if (!gRec.version) break;
        answer->type = LI_TYPE_FUNCTION;
        answer->value.function = reinterpret_cast<LtFunc>(&Version);
        break;
    default:
        break;
    }
    return 0;
}

LtFunc EnquireFn() { return reinterpret_cast<LtFunc>(&Enquire); }

// A kit image of a small picture, made through a file as the kernel makes them.
LtHandle ImageOf(const picture::Picture& p, const fs::path& folder)
{
    std::string bytes;
    picture::WriteLwi(p, bytes);
    fs::path path = folder / "source.lwi";
    std::ofstream(path, std::ios::binary) << bytes;
    return LiImageRead(path.string().c_str());
}

picture::Picture Checker(uint32_t width, uint32_t height)
{
    picture::Picture p;
    p.width = width, p.height = height, p.channels = 3;
    p.pixels.resize(size_t(width) * height * 3);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            uint8_t* px = p.Row(y) + 3 * x;
            px[0] = uint8_t(x * 255 / width), px[1] = uint8_t(y * 255 / height);
            px[2] = ((x / 8 + y / 8) % 2) ? 230 : 20;
        }
    return p;
}

}  // namespace

// The enquiry protocol: name, lookup, reset and version; the picture as begin, rows in order
// (the kit's own copies), end; segments with their end before the picture's end.
TEST(LadsDrivers, ProgramDriversFollowTheProtocol)
{
    Kit kit;
    TempDir dir("lads-drivers");
    gRec = Recorder {};
    LtHandle scan = LiDriverCreate(EnquireFn());
    ASSERT_NE(scan, 0u);
    EXPECT_EQ(gRec.calls,
              (std::vector<std::string> {"enquire 6", "enquire 12", "enquire 2", "enquire 1"}));
    EXPECT_EQ(LiDriverFindFromName("ZRTESTDRV"), scan);
    EXPECT_EQ(LiDriverSet(scan), LtStatus(LI_STATUS_OK));
    EXPECT_EQ(LiDriverGet(), scan);
    EXPECT_EQ(LiDriverImageType(scan, 2), LtStatus(LI_STATUS_OK));
    LiTypedValue quality = Int(90);
    EXPECT_EQ(LiDriverSetControl(scan, LI_CONTROL_DRVJPG_QUALITY, &quality),
              LtStatus(LI_STATUS_UNSUPPORTED));

    picture::Picture p = Checker(4, 2);
    LtHandle image = ImageOf(p, dir.path());
    ASSERT_NE(image, 0u);
    gRec.calls.clear();
    gWidth = 4;
    EXPECT_EQ(LiDriverCopyImage(scan, image), LtStatus(LI_STATUS_OK));
    std::vector<std::string> expected = {"begin 0 3 0 1", "row 0 " + Hex(p.Row(0), 12),
                                         "row 1 " + Hex(p.Row(1), 12), "end"};
    EXPECT_EQ(gRec.calls, expected);

    // A lines driver: its reset on LiDriverReset, segments and their end, no rows.
    gRec.lines = true;
    gRec.name = "zrtestlines";
    gRec.version = 0x102;
    LtHandle lines = LiDriverCreate(EnquireFn());
    ASSERT_NE(lines, 0u);
    EXPECT_EQ(LiDriverImageType(lines, 1), LtStatus(LI_STATUS_OK));
    EXPECT_EQ(LiDriverSet(lines), LtStatus(LI_STATUS_OK));
    gRec.calls.clear();
    EXPECT_EQ(LiDriverReset(lines), LtStatus(LI_STATUS_OK));
    {
        lads::ExecutionScope scope;
        std::unique_ptr<lads::FrameSink> sink = lads::OpenFrameSink();
        ASSERT_TRUE(sink);
        sink->Begin(40, 30);
        const uint8_t row[120] = {};
        sink->Row(0, row);
        sink->Line(1, 2, 39, 29);
        sink->End();
    }
    EXPECT_EQ(gRec.calls, (std::vector<std::string> {"reset", "begin 0 39 0 29", "line 1 2 39 29",
                                                     "lines end", "end"}));
    EXPECT_EQ(LiDriverDestroy(lines), LtStatus(LI_STATUS_OK));
    EXPECT_EQ(LiDriverGet(), 0u);
    EXPECT_EQ(LiDriverDestroy(lines), LtStatus(LI_STATUS_INVALID_CALL));
    EXPECT_EQ(LiImageDestroy(image), LtStatus(LI_STATUS_OK));
}

// A driver that speaks another version of the protocol, or gives no lookup, is refused; a begin
// that fails keeps the rest of the picture from that driver; bad handles answer a status.
TEST(LadsDrivers, RefusedDriversAndFailedBegins)
{
    Kit kit;
    gRec = Recorder {};
    gRec.version = 0x200;
    EXPECT_EQ(LiDriverCreate(EnquireFn()), 0u);
    gRec = Recorder {};
    gRec.lookup = false;
    EXPECT_EQ(LiDriverCreate(EnquireFn()), 0u);
    EXPECT_EQ(LiDriverCreate(nullptr), 0u);

    gRec = Recorder {};
    gRec.beginAnswer = LI_STATUS_ERROR;
    LtHandle d = LiDriverCreate(EnquireFn());
    LiDriverSet(d);
    gRec.calls.clear();
    {
        lads::ExecutionScope scope;
        auto sink = lads::OpenFrameSink();
        ASSERT_TRUE(sink);
        EXPECT_EQ(sink->Begin(2, 1), LtStatus(LI_STATUS_ERROR));
        const uint8_t row[6] = {};
        EXPECT_EQ(sink->Row(0, row), LtStatus(LI_STATUS_OK));
        EXPECT_EQ(sink->End(), LtStatus(LI_STATUS_OK));
    }
    EXPECT_EQ(gRec.calls, std::vector<std::string> {"begin 0 1 0 0"});

    const uint32_t bad = 0x12345;
    EXPECT_EQ(LiDriverSet(bad), LtStatus(LI_STATUS_INVALID_CALL));
    EXPECT_EQ(LiDriverEnable(bad), LtStatus(LI_STATUS_INVALID_CALL));
    EXPECT_EQ(LiDriverImageType(d, 7), LtStatus(LI_STATUS_INVALID_CALL));
    EXPECT_EQ(LiDriverSetControl(bad, LI_CONTROL_DRIVER_FILE, nullptr),
              LtStatus(LI_STATUS_INVALID_CALL));
    EXPECT_EQ(LiDriverCopyImage(d, bad), LtStatus(LI_STATUS_INVALID_CALL));
    EXPECT_EQ(LiDriverSetCallBack(d, 0x1234, nullptr), LtStatus(LI_STATUS_UNSUPPORTED));
    EXPECT_EQ(LiDriverFindFromName("lidrvnone"), 0u);
    EXPECT_EQ(LiDriverFindFromName(nullptr), 0u);
}

// A picture goes to the current driver and every enabled one, each once; the interrupt checks of
// the output drivers are asked during an execution.
TEST(LadsDrivers, CurrentAndEnabledOutputsAndTheirInterrupts)
{
    Kit kit;
    gRec = Recorder {};
    LtHandle d = LiDriverCreate(EnquireFn());
    LtHandle tga = LiDriverFindFromName("lidrvtga");
    ASSERT_NE(tga, 0u);
    EXPECT_EQ(LiDriverFindFromName("LiDrvTga"), tga);
    LiDriverSet(d);
    LiDriverEnable(tga);
    LiDriverEnable(d);  // already the current one: still one picture
    LiDriverSetCallBack(d, LI_CALL_DRIVER_CHECK_INTERRUPT, reinterpret_cast<LtFunc>(&Interrupt));
    gRec.calls.clear();
    gWidth = 1;
    const uint8_t pixel[3] = {1, 2, 3};
    EXPECT_EQ(lads::SendPicture(pixel, 1, 1), LtStatus(LI_STATUS_FAIL));  // the TGA has no file
    EXPECT_EQ(gRec.calls, (std::vector<std::string> {"begin 0 0 0 0", "row 0 010203", "end"}));
    EXPECT_EQ(lads::CheckInterrupt(), LtStatus(LI_STATUS_OK));  // outside an execution
    {
        lads::ExecutionScope scope;
        EXPECT_EQ(lads::CheckInterrupt(), LtStatus(LI_STATUS_OK));
        gRec.interrupt = LI_STATUS_INTERRUPT;
        EXPECT_EQ(lads::CheckInterrupt(), LtStatus(LI_STATUS_INTERRUPT));
    }
    LiDriverSet(0);
    LiDriverDestroy(d);
    LiDriverDestroy(tga);
    EXPECT_FALSE(lads::OpenFrameSink());
}

// Every file driver writes the picture it is given into its kit file: read back by our reader
// here (and by other programs in picture_check.sh). JPEG's quality and TIFF's compression are
// driver controls; segments are drawn black on white.
TEST(LadsDrivers, FileDriversWriteEveryFormat)
{
    Kit kit;
    TempDir dir("lads-drivers");
    const fs::path kept = WinePath(ZR_LADS_DRIVER_FILES);
    fs::remove_all(kept);
    fs::create_directories(kept);
    picture::Picture p = Checker(203, 117);
    {
        std::string pam = "P7\nWIDTH 203\nHEIGHT 117\nDEPTH 3\nMAXVAL 255\nTUPLTYPE RGB\nENDHDR\n";
        pam.append(p.pixels.begin(), p.pixels.end());
        std::ofstream(kept / "source.pam", std::ios::binary) << pam;
    }
    LtHandle image = ImageOf(p, dir.path());
    ASSERT_NE(image, 0u);
    struct Case {
        const char* driver;
        const char* file;
        uint32_t control;  // 0: none
        int32_t value;
        double rmse;  // read back against the picture
    } cases[] = {
        {"lidrvbmp", "picture.bmp", 0, 0, 0},
        {"lidrvtga", "picture.tga", 0, 0, 0},
        {"lidrvtga", "picture-rle.tga", LI_CONTROL_DRIVER_COMPRESSION, 1, 0},
        {"lidrvjpg", "picture.jpg", LI_CONTROL_DRVJPG_QUALITY, 90, 3},
        {"lidrvtif", "picture.tif", 0, 0, 0},
        {"lidrvtif", "picture-deflate.tif", LI_CONTROL_DRIVER_COMPRESSION, 1, 0},
        {"lidrvlwi", "picture.lwi", 0, 0, 0},
        {"lidrvps", "picture.ps", 0, 0, -1},
    };
    std::vector<size_t> jpegSizes;
    for (const Case& c : cases) {
        LtHandle driver = LiDriverFindFromName(c.driver);
        ASSERT_NE(driver, 0u) << c.driver;
        LiTypedValue none = Int(0, LI_TYPE_ENUM);
        LiDriverSetControl(driver, LI_CONTROL_DRIVER_COMPRESSION, &none);
        if (c.control) {
            LiTypedValue v = Int(c.value, LI_TYPE_ENUM);
            EXPECT_EQ(LiDriverSetControl(driver, c.control, &v), LtStatus(LI_STATUS_OK)) << c.file;
        }
        const std::string target = (kept / c.file).string();
        LtHandle file = LiFileOpen(target.c_str(), 2);
        ASSERT_NE(file, 0u);
        LiTypedValue f = Handle(file);
        EXPECT_EQ(LiDriverSetControl(driver, LI_CONTROL_DRIVER_FILE, &f), LtStatus(LI_STATUS_OK));
        EXPECT_EQ(LiDriverCopyImage(driver, image), LtStatus(LI_STATUS_OK)) << c.file;
        EXPECT_EQ(LiFileClose(file), LtStatus(LI_STATUS_OK)) << c.file;
        if (c.rmse < 0) {
            EXPECT_EQ(FileBytes(target).compare(0, 11, "%!PS-Adobe-"), 0);
            continue;
        }
        picture::Picture back;
        std::string why;
        ASSERT_TRUE(picture::ReadPictureFile(target, back, &why)) << c.file << ": " << why;
        ASSERT_EQ(back.width, p.width);
        double sum = 0;
        for (size_t i = 0; i < p.pixels.size(); ++i) {
            double e = double(back.pixels[i]) - p.pixels[i];
            sum += e * e;
        }
        EXPECT_LE(std::sqrt(sum / double(p.pixels.size())), c.rmse) << c.file;
    }
    // The quality control: a lower quality makes a smaller file.
    LtHandle jpg = LiDriverFindFromName("lidrvjpg");
    for (int quality : {20, 90}) {
        LiTypedValue q = Int(quality);
        EXPECT_EQ(LiDriverSetControl(jpg, LI_CONTROL_DRVJPG_QUALITY, &q), LtStatus(LI_STATUS_OK));
        const std::string target = (dir.path() / ("q" + std::to_string(quality) + ".jpg")).string();
        LtHandle file = LiFileOpen(target.c_str(), 2);
        LiTypedValue f = Handle(file);
        LiDriverSetControl(jpg, LI_CONTROL_DRIVER_FILE, &f);
        LiDriverCopyImage(jpg, image);
        LiFileClose(file);
        jpegSizes.push_back(FileBytes(target).size());
    }
    EXPECT_LT(jpegSizes[0], jpegSizes[1]);
    LiTypedValue tooGood = Int(101);
    EXPECT_EQ(LiDriverSetControl(jpg, LI_CONTROL_DRVJPG_QUALITY, &tooGood),
              LtStatus(LI_STATUS_INVALID_CALL));
    LiTypedValue q = Int(50);
    EXPECT_EQ(LiDriverSetControl(LiDriverFindFromName("lidrvtga"), LI_CONTROL_DRVJPG_QUALITY, &q),
              LtStatus(LI_STATUS_UNSUPPORTED));

    // Segments of a hidden-line picture, into a TGA: black on white.
    LtHandle tga = LiDriverFindFromName("lidrvtga");
    LiDriverSet(tga);
    const std::string lines = (dir.path() / "lines.tga").string();
    LtHandle file = LiFileOpen(lines.c_str(), 2);
    LiTypedValue f = Handle(file);
    LiDriverSetControl(tga, LI_CONTROL_DRIVER_FILE, &f);
    {
        lads::ExecutionScope scope;
        auto sink = lads::OpenFrameSink();
        ASSERT_TRUE(sink);
        EXPECT_EQ(sink->Begin(10, 5), LtStatus(LI_STATUS_OK));
        EXPECT_EQ(sink->Line(-1000000, 2, 1000000, 2), LtStatus(LI_STATUS_OK));
        EXPECT_EQ(sink->End(), LtStatus(LI_STATUS_OK));
    }
    EXPECT_EQ(LiFileClose(file), LtStatus(LI_STATUS_OK));
    picture::Picture back;
    std::string why;
    ASSERT_TRUE(picture::ReadPictureFile(lines, back, &why)) << why;
    for (uint32_t y = 0; y < 5; ++y)
        for (uint32_t x = 0; x < 10; ++x)
            EXPECT_EQ(back.Row(y)[3 * x], y == 2 ? 0 : 255) << x << ", " << y;
    LiImageDestroy(image);
}

// A copy that fails leaves the target as it was, and no file beside it: a driver without a
// file, an image that is not there, a file that is not open for writing.
TEST(LadsDrivers, FailedCopiesKeepTheTarget)
{
    Kit kit;
    TempDir dir("lads-drivers");
    const std::string target = (dir.path() / "kept.bmp").string();
    std::ofstream(target, std::ios::binary) << "old";
    LtHandle bmp = LiDriverFindFromName("lidrvbmp");
    LtHandle image = ImageOf(Checker(8, 8), dir.path());
    EXPECT_EQ(LiDriverCopyImage(bmp, image), LtStatus(LI_STATUS_FAIL));  // no file
    LtHandle file = LiFileOpen(target.c_str(), 2);
    LiTypedValue f = Handle(file);
    EXPECT_EQ(LiDriverSetControl(bmp, LI_CONTROL_DRIVER_FILE, &f), LtStatus(LI_STATUS_OK));
    EXPECT_EQ(LiDriverCopyImage(bmp, 0x12345), LtStatus(LI_STATUS_INVALID_CALL));
    EXPECT_EQ(LiFileClose(file), LtStatus(LI_STATUS_FAIL));
    EXPECT_EQ(FileBytes(target), "old");
    EXPECT_FALSE(fs::exists(target + ".lads-new"));
    // A file opened for reading is no driver file.
    LtHandle reading = LiFileOpen(target.c_str(), 1);
    LiTypedValue r = Handle(reading);
    EXPECT_EQ(LiDriverSetControl(bmp, LI_CONTROL_DRIVER_FILE, &r),
              LtStatus(LI_STATUS_INVALID_CALL));
    LiFileClose(reading);
    LiImageDestroy(image);
}

// LiImageRead takes every kind of file ImageMagick (and cjpeg) wrote for the picture tests and
// reads it as ImageMagick does (name.pam beside each): the lossless kinds exactly, JPEG within the
// rounding of two decoders; a damaged or missing file gives no image.
TEST(LadsDrivers, ImageReadTakesEveryKindAsImageMagickReadsIt)
{
    Kit kit;
    TempDir dir("lads-drivers");
    const fs::path fixtures = WinePath(ZR_PICTURE_FIXTURES);
    struct Case {
        const char* name;
        double rmse;
    } cases[] = {{"b420.jpg", 1.2}, {"p420.jpg", 1.2}, {"b422.jpg", 1.2}, {"rst.jpg", 1.2},
                 {"prst.jpg", 1.2}, {"grey.jpg", 0.8}, {"rle.tga", 0},    {"plain.tga", 0},
                 {"mapped.tga", 0}, {"lzw.tif", 0},    {"zip.tif", 0},    {"packbits.tif", 0},
                 {"pal4.tif", 0},   {"pal8.bmp", 0},   {"rle8.bmp", 0},   {"mono.bmp", 0}};
    for (const Case& c : cases) {
        LtHandle image = LiImageRead((fixtures / c.name).string().c_str());
        ASSERT_NE(image, 0u) << c.name;
        auto read = lads::FindImage(image);
        ASSERT_TRUE(read);
        // ImageMagick's own reading, as RGB.
        std::string pam = FileBytes(fixtures / (std::string(c.name) + ".pam"));
        size_t end = pam.find("ENDHDR\n");
        ASSERT_NE(end, std::string::npos) << c.name;
        unsigned width = 0, height = 0, depth = 0;
        sscanf(pam.c_str() + pam.find("WIDTH"), "WIDTH %u", &width);
        sscanf(pam.c_str() + pam.find("HEIGHT"), "HEIGHT %u", &height);
        sscanf(pam.c_str() + pam.find("DEPTH"), "DEPTH %u", &depth);
        ASSERT_EQ(read->width, width) << c.name;
        ASSERT_EQ(read->height, height) << c.name;
        ASSERT_EQ(pam.size(), end + 7 + size_t(width) * height * depth) << c.name;
        double sum = 0;
        for (uint32_t y = 0; y < height; ++y)
            for (uint32_t x = 0; x < width; ++x)
                for (uint32_t k = 0; k < 3; ++k) {
                    int ours = read->Pixel(x, y)[read->channels == 1 ? 0 : k];
                    int theirs = uint8_t(
                        pam[end + 7 + (size_t(y) * width + x) * depth + (depth < 3 ? 0 : k)]);
                    sum += double(ours - theirs) * (ours - theirs);
                }
        EXPECT_LE(std::sqrt(sum / (3.0 * width * height)), c.rmse) << c.name;
        EXPECT_EQ(LiImageDestroy(image), LtStatus(LI_STATUS_OK));
    }
    LtHandle lwi = ImageOf(Checker(5, 4), dir.path());
    EXPECT_NE(lwi, 0u);
    std::string damaged = FileBytes(fixtures / "b420.jpg");
    damaged.resize(damaged.size() / 2);
    std::ofstream(dir.path() / "damaged.jpg", std::ios::binary) << damaged;
    EXPECT_EQ(LiImageRead((dir.path() / "damaged.jpg").string().c_str()), 0u);
    EXPECT_EQ(LiImageRead((dir.path() / "missing.tga").string().c_str()), 0u);
}

}  // namespace lads_test
