// The rendered picture saved as another kind of file, put on the clipboard or made the desktop
// wallpaper, through the kit's reader and drivers. Every path gives the read image back, and a
// target counts as written only when the copy and the close both succeeded (the kit writes it
// beside its name and moves it over only then).
#include "kernel/t3d/drivers/imageoutput.h"

#include <cctype>
#include <cstring>

#include "kernel/arch/win32/sysdep/draw/capture.h"
#include "kernel/arch/win32/sysdep/draw/dib.h"
#include "kernel/arch/win32/sysdep/os/tempfile.h"
#include "kernel/arch/win32/sysdep/widget/clipboard.h"
#include "kernel/basic/error.h"
#include "kernel/basic/file.h"
#include "kernel/basic/home.h"
#include "kernel/common/pref.h"
#include "kernel/t3d/lwdll.h"

ZR_SOURCE_NAME("kernel/t3d/drivers/imageoutput");

namespace {

constexpr int32_t kDefaultJpegQuality = 85;

struct Extension {
    const char* extension;
    const char* driver;
};
const Extension kExtensions[] = {
    {".bmp", "lidrvbmp"},  {".dib", "lidrvbmp"},  {".tga", "lidrvtga"},
    {".jpg", "lidrvjpg"},  {".jpeg", "lidrvjpg"}, {".tif", "lidrvtif"},
    {".tiff", "lidrvtif"}, {".lwi", "lidrvlwi"},  {".ps", "lidrvps"},
};

// The read image, given back on every way out.
class KitImage {
public:
    explicit KitImage(const char* file) : image_(file ? LW_CALL(LiImageRead, file) : 0) { }
    ~KitImage()
    {
        if (image_) LW_CALL(LiImageDestroy, image_);
    }
    KitImage(const KitImage&) = delete;
    KitImage& operator=(const KitImage&) = delete;
    LtHandle Get() const { return image_; }

private:
    LtHandle image_;
};

// The image copied by the driver into a kit file of the target: true when the copy and the close
// both succeeded.
bool CopyThrough(LtHandle driver, LtHandle image, const char* target, const char* fileCallText)
{
    LtHandle file = LW_CALL(LiFileOpen, target, 2u);
    if (!file) return false;
    LiTypedValue data {};
    data.type = LI_TYPE_HANDLE;
    data.value.handle = file;
    ReportLiStatus(LW_CALL(LiDriverSetControl, driver, uint32_t(LI_CONTROL_DRIVER_FILE), &data),
                   fileCallText);
    LtStatus copied = LW_CALL(LiDriverCopyImage, driver, image);
    LtStatus closed = LW_CALL(LiFileClose, file);
    return copied == LI_STATUS_OK && closed == LI_STATUS_OK;
}

const char* UserDataFile(char* buffer, const char* name)
{
    char folder[260];
    mSafeStrCpyN(folder, sizeof folder, ExpandFullPath(GetUserDataDir()));
    MakeDirs(folder);
    mSafeSPrintfN(buffer, 260, "%s\\%s", folder, name);
    return buffer;
}

}  // namespace

const char* ImageDriverForFile3D(const char* target)
{
    if (!target) return nullptr;
    char extension[260];
    ModifyFileName(extension, target, "e");
    for (char* c = extension; *c; ++c) *c = char(std::tolower(static_cast<unsigned char>(*c)));
    for (const Extension& e : kExtensions)
        if (strcmp(extension, e.extension) == 0) return e.driver;
    return nullptr;
}

const char* RenderImageFileName()
{
    static char path[260];
    char folder[260];
    mSafeStrCpyN(folder, sizeof folder, ExpandFullPath(GetUserDataDir()));
    mSafeSPrintfN(path, sizeof path, "%s/image.tga", folder);
    return path;
}

int32_t GetJpegQuality()
{
    int quality = GetPrefINT("StdCommon", "JpgCompression");
    return quality ? quality : kDefaultJpegQuality;
}

const char* RenderWallpaperFileName()
{
    static char path[260];
    return UserDataFile(path, "Ostravend.bmp");
}

int32_t SaveImageAs3D(const char* source, const char* target)
{
    KitImage image(source);
    const char* driverName = ImageDriverForFile3D(target);
    if (!driverName) return 0;
    LtHandle driver = LW_CALL(LiDriverFindFromName, driverName);
    if (strcmp(driverName, "lidrvjpg") == 0) {
        LiTypedValue data {};
        data.type = LI_TYPE_INTEGER;
        data.value.integer = GetJpegQuality();
        ReportLiStatus(
            LW_CALL(LiDriverSetControl, driver, uint32_t(LI_CONTROL_DRVJPG_QUALITY), &data),
            "mLiDriverSetControl(drv, LI_CONTROL_DRVJPG_QUALITY, &data)");
    }
    if (!image.Get()) return 0;
    return CopyThrough(driver, image.Get(), target,
                       "mLiDriverSetControl(drv, LI_CONTROL_DRIVER_FILE, &data)")
               ? 1
               : 0;
}

int32_t SaveRenderAs3D(int32_t, const char* target)
{
    return SaveImageAs3D(RenderImageFileName(), target);
}

int32_t CopyRenderToClipboard3D(int32_t)
{
    char temporary[260];
    if (!ZrTempFileName(temporary)) return 0;
    KitImage image(RenderImageFileName());
    if (!image.Get()) return 0;
    LtHandle driver = LW_CALL(LiDriverFindFromName, "lidrvbmp");
    int32_t done = 0;
    if (CopyThrough(driver, image.Get(), temporary,
                    "mLiDriverSetControl(drv, LI_CONTROL_DRIVER_FILE,\t\t\t\t\t    &data)")) {
        // The clipboard owns the DIB once it is put.
        DibHandle dib = ZrLoadDIB(temporary);
        if (dib && ZrClipboardPutDIB(dib)) done = 1;
    }
    RemoveFile(temporary);
    return done;
}

int32_t MakeRenderWallpaper3D(int32_t)
{
    const char* wallpaper = RenderWallpaperFileName();
    KitImage image(RenderImageFileName());
    if (!image.Get()) return 0;
    LtHandle driver = LW_CALL(LiDriverFindFromName, "lidrvbmp");
    if (!CopyThrough(driver, image.Get(), wallpaper,
                     "mLiDriverSetControl(drv, LI_CONTROL_DRIVER_FILE,\t\t\t\t\t    &data)"))
        return 0;
    return ZrSetDesktopWallpaper(wallpaper) ? 1 : 0;
}
