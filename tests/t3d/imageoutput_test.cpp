// The picture output and image copies against the recording kit, where the order of the kit calls
// is the point: the extension table, the JPEG quality before the copy, a target written only when
// the copy and the close both succeed, the read image given back on every path, the checked calls'
// texts, and the current driver kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kernel/common/pref.h"
#include "kernel/t3d/drivers/imagefile.h"
#include "kernel/t3d/drivers/imageoutput.h"
#include "tests/t3d/reckit.h"

namespace {

// The log's lines that begin with one of the names, in order, without their arguments.
std::vector<std::string> Calls(std::initializer_list<const char*> names)
{
    std::vector<std::string> out;
    for (const std::string& line : Kit().log)
        for (const char* name : names)
            if (line.rfind(std::string(name) + "(", 0) == 0) out.push_back(name);
    return out;
}

bool Logged(const std::string& line)
{
    return std::find(Kit().log.begin(), Kit().log.end(), line) != Kit().log.end();
}

class ImageOutput : public KitTest { };

}  // namespace

TEST(ImageOutputTable, ExtensionsInAnyCase)
{
    struct Case {
        const char* file;
        const char* driver;
    } cases[] = {
        {"a.bmp", "lidrvbmp"},  {"a.DIB", "lidrvbmp"},    {"c:\\x\\PIC.JPG", "lidrvjpg"},
        {"a.jpeg", "lidrvjpg"}, {"a.Tga", "lidrvtga"},    {"a.tif", "lidrvtif"},
        {"a.TIFF", "lidrvtif"}, {"a.lwi", "lidrvlwi"},    {"a.ps", "lidrvps"},
        {"a.png", nullptr},     {"noextension", nullptr}, {"a.jpg.txt", nullptr},
    };
    for (const Case& c : cases) {
        const char* driver = ImageDriverForFile3D(c.file);
        EXPECT_STREQ(driver ? driver : "(none)", c.driver ? c.driver : "(none)") << c.file;
    }
}

TEST_F(ImageOutput, UpperCaseJpegIsSavedWithTheQualityBeforeTheCopy)
{
    PutPrefINT("StdCommon", "JpgCompression", 65);
    EXPECT_EQ(SaveImageAs3D("image.tga", "C:\\out\\PIC.JPG"), 1);
    RemovePref("StdCommon", "JpgCompression");
    EXPECT_TRUE(Logged("LiDriverFindFromName(\"lidrvjpg\")"));
    EXPECT_TRUE(Logged("LiDriverSetControl(101, 0x4F0001, int 65)"));
    EXPECT_EQ(Calls({"LiImageRead", "LiDriverSetControl", "LiFileOpen", "LiDriverCopyImage",
                     "LiFileClose", "LiImageDestroy"}),
              (std::vector<std::string> {"LiImageRead", "LiDriverSetControl", "LiFileOpen",
                                         "LiDriverSetControl", "LiDriverCopyImage", "LiFileClose",
                                         "LiImageDestroy"}));
    // Without the setting the quality is 85.
    Kit().log.clear();
    SaveImageAs3D("image.tga", "x.jpeg");
    EXPECT_TRUE(Logged("LiDriverSetControl(104, 0x4F0001, int 85)"));
}

TEST_F(ImageOutput, WrittenOnlyWhenCopyAndCloseSucceedAndTheImageAlwaysGoesBack)
{
    struct Case {
        const char* name;
        const char* target;
        const char* failing;  // a kit function answering a failure (0 for a handle)
        int32_t result;
        bool opened;
    } cases[] = {
        {"whole", "a.bmp", nullptr, 1, true},
        {"copy fails", "a.bmp", "LiDriverCopyImage", 0, true},
        {"close fails", "a.tif", "LiFileClose", 0, true},
        {"not opened", "a.tga", "LiFileOpen", 0, true},
        {"unknown kind", "a.png", nullptr, 0, false},
        {"unreadable", "a.bmp", "LiImageRead", 0, false},
    };
    for (const Case& c : cases) {
        Kit().log.clear();
        Kit().status.clear();
        if (c.failing)
            Kit().status[c.failing] =
                std::string(c.failing) == "LiImageRead" || std::string(c.failing) == "LiFileOpen"
                    ? 0
                    : LtStatus(LI_STATUS_FAIL);
        EXPECT_EQ(SaveImageAs3D("image.tga", c.target), c.result) << c.name;
        EXPECT_EQ(!Calls({"LiFileOpen"}).empty(), c.opened) << c.name;
        bool read = std::string(c.failing ? c.failing : "") != "LiImageRead";
        EXPECT_EQ(Calls({"LiImageDestroy"}).size(), read ? 1u : 0u) << c.name;
    }
    Kit().status.clear();
}

TEST_F(ImageOutput, ClipboardAndWallpaperGiveTheImageBackWhenTheFileCannotBeOpened)
{
    Kit().status["LiFileOpen"] = 0;
    EXPECT_EQ(CopyRenderToClipboard3D(0), 0);
    EXPECT_EQ(MakeRenderWallpaper3D(0), 0);
    EXPECT_EQ(Calls({"LiImageRead", "LiImageDestroy"}),
              (std::vector<std::string> {"LiImageRead", "LiImageDestroy", "LiImageRead",
                                         "LiImageDestroy"}));
    Kit().status.clear();
}

TEST_F(ImageOutput, CopyChecksItsCallsAndKeepsTheCurrentDriver)
{
    Kit().status["LiDriverGet"] = 55;
    Kit().status["LiDriverCopyImage"] = LI_STATUS_FAIL;
    EXPECT_EQ(ImageCopyToTifCompressed("in.tga", "out.tif"), 0);
    EXPECT_TRUE(Logged("LiDriverFindFromName(\"lidrvtif\")"));
    EXPECT_TRUE(Logged("LiDriverSetControl(100, 0x1A001C, enum 1)"));
    EXPECT_EQ(Kit().log.back(), "LiImageDestroy(101)");
    EXPECT_TRUE(Logged("LiDriverSet(55)"));  // the driver current before the copy
    EXPECT_NE(Console().find("LightWorks error : mLiDriverCopyImage(bmp, image)"),
              std::string::npos)
        << Console();
    // An unreadable source: the console line, nothing opened.
    Kit().log.clear();
    Kit().status["LiImageRead"] = 0;
    EXPECT_EQ(ImageCopyToJpg("#999999", "out.jpg"), 0);
    EXPECT_NE(Console().find("ImageCopyTo ERROR #999999 out.jpg!"), std::string::npos) << Console();
    EXPECT_TRUE(Calls({"LiFileOpen"}).empty());
    Kit().status.clear();
}
