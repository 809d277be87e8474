// The mutation test of drawings with pictures: a background bitmap, a background image and a
// drawing image (with its external file) of picture files beside the drawing, a logo and a
// snapshot that keeps the record of its saved picture, saved by the program's writer and opened
// damaged. The picture record's reader, the external file's and the snapshot record's run on
// every case, and each loaded picture is fitted to its file again.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kernel/basic/rs.h"
#include "kernel/class/classinit.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/binload.h"
#include "kernel/core/binsave.h"
#include "kernel/core/connect.h"
#include "kernel/core/externalfiles.h"
#include "kernel/core/io.h"
#include "kernel/core/lazy.h"
#include "kernel/core/piccache.h"
#include "kernel/core/ref.h"
#include "kernel/core/snapper/hooks.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"
#include "std/common/background/bitmap.h"
#include "std/common/background/drawimage.h"
#include "std/common/classes.h"
#include "std/common/classkit.h"
#include "std/common/snapshot/snapshot.h"
#include "std/common/stdcommon.h"
#include "std/common/stdsyms.h"
#include "tests/mutation/drawings.h"
#include "tests/mutation/mutator.h"
#include "tests/mutation/readers_fixture.h"

namespace mutation {

namespace {

// Writes an uncompressed 24-bit BMP with a 54-byte header and one grey for every pixel. Its
// resolution fields stay zero, so the dpi of a picture comes only from what the caller hands to
// Showing.
void WriteBmp(const std::filesystem::path& path, int w, int h)
{
    // BMP rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes 16,
    // while the 100 and 72 used below give 300 and 216 with no padding.
    const int row = (w * 3 + 3) & ~3;
    std::vector<uint8_t> bytes(54 + size_t(row) * h, 0xC0);
    // BMP numbers are little-endian; shifting the value out byte by byte gives that order on any
    // host.
    auto put32 = [&](int at, uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    // The buffer was filled with the pixel value throughout, so the header is cleared before its
    // fields are set; each field not named below stays zero.
    std::fill(bytes.begin(), bytes.begin() + 54, 0);
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(2, static_cast<uint32_t>(bytes.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(w));
    put32(22, static_cast<uint32_t>(h));
    // Planes and bits per pixel are 16-bit fields; their high bytes are already zero.
    bytes[26] = 1;
    bytes[28] = 24;
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before an object is fitted to it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The class must be registered before this runs, as it is looked up by name. Joining Plan() is
// what lets the test's later loop reshape the object.
Snapper* New(const char* name, double x, double y)
{
    Snapper* o = NewSnapper(static_cast<SnapperClass*>(GetClass("StdCommon", name)), 0);
    SetObjPos(o, x, y);
    Plan().push_back(o);
    return o;
}

Snapper* Showing(const char* name, double x, const std::string& path, double scale, double dpi,
                 double zoom)
{
    Snapper* o = New(name, x, 0);
    StdBitmap* record = NewStdBitmap(o, path.c_str(), scale, dpi, zoom);
    PutStructProp(o, &StdCommonProp::StdBitmap, reinterpret_cast<intptr_t>(record));
    // The record is released before the fit, which is given only the object and so has to find the
    // picture through it.
    FreeStdBitmap(record);
    FitToPicture(o);
    return o;
}

}  // namespace

TEST_F(Readers, DrawingsWithPictures)
{
    InitKernelSymbols();
    RegisterCustomSymbols();
    InitClassLayer();
    PutRSPkg("", nullptr);
    PutRSPkg("ZR", "");
    InitStdCommon();
    RegisterStdCommonClasses();
    UsePlan();
    InitRefTabs();
    // Opening an output stream makes no folders, so this comes before the pictures are written.
    std::filesystem::create_directories(SeedFolder());
    const std::string plan = (SeedFolder() / "plan.bmp").string();
    const std::string photo = (SeedFolder() / "photo.bmp").string();
    WriteBmp(plan, 100, 50);
    WriteBmp(photo, 72, 36);
    Showing("Bitmap", 0, plan, 50, 127, 100);
    Showing("Image", 12, photo, 50, 720, 50);
    Snapper* image = Showing("DrawingImage", 20, photo, 10, 72, 100);
    CDrawingImageFile file(photo.c_str(), image);
    PutClassProp(image, &StdCommonProp::DrwImageExternalFile, &file);
    PutRealProp(image, &StdCommonProp::drwScale, 1.5);
    Snapper* logo = New("OstravendLogo", 0, 10);
    PutProp(logo, &StdCommonProp::OstravendLogoVertical, 1);
    Snapper* snapshot = New("SnapShot", 5, 10);
    SnapShotInfo info(plan.c_str(), 50, 1.32, 0.9);
    PutClassProp(snapshot, &StdCommonProp::SnapShotInfo, &info);
    // The properties were put after the objects were made, so each is shaped again before the
    // save.
    for (Snapper* o : Plan()) ReshapeObj(o);
    const std::string drawing = (SeedFolder() / "pictures.zr").string();
    ASSERT_TRUE(SaveDrawing(drawing.c_str(), 0, 0, 0, 0, nullptr));
    // The saved objects and their reference tables go first, so that the cases don't start among
    // them.
    ClearPlan();
    FreeRefTabs();
    Run(DrawingReaderSpec("drawing with pictures", {drawing}, CaseFile("x.zr")));
    // Objects a case may have left go before the caches, and the class tables they were made from
    // go near the end.
    ClearPlan();
    ClearPictureCache();
    FreeExternalFileRegistry();
    FreeAllRefTabs();
    FreeLoadTables();
    FreeSavedSymbols();
    FreeGroupSaveRecords();
    ResetDrawingHooks();
    SetFileMessageSink(nullptr);
    FreeSnapperModule();
    FreePkgInfo();
    FreeClassTables();
    FreeUnnamedClasses();
    FreeAttachInfos();
    FreeAliveSet();
    ResetObjectModelHooks();
}

}  // namespace mutation
