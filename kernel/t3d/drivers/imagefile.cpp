// Picture files through the rendering kit: copies by its drivers, DIBs by way of a temporary BMP
// file, sizes.
#include "kernel/t3d/drivers/imagefile.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/os/tempfile.h"
#include "kernel/basic/error.h"
#include "kernel/basic/file.h"
#include "kernel/t3d/lwdll.h"

ZR_SOURCE_NAME("kernel/t3d/drivers/imagefile");

namespace {

// The module under which the picture readers' failures go to the error log.
constexpr char kLogSource[] = "kernel/t3d/imageFile";

// One line to the error log (to the developer console when the log is one of the standard
// streams); no dialog.
void LogLine(int line, const char* format, const char* text)
{
    FILE* log = OpenErrorLog(kLogSource, line);
    if (!log) return;
    if (log == stdout || log == stderr)
        zprintf(format, text);
    else
        ErrorLogPrintf(log, format, text);
    FClose(log);
}

bool HasExtension(const char* file, const char* const* extensions)
{
    char extension[260];
    ModifyFileName(extension, file, "e");
    for (char* c = extension; *c; ++c) *c = char(std::tolower(static_cast<unsigned char>(*c)));
    for (; *extensions; ++extensions)
        if (strcmp(extension, *extensions) == 0) return true;
    return false;
}

// The picture's size, asked of the kit by copying the image to a driver of our own that takes
// only the picture's begin.
uint32_t gProbeWidth = 0, gProbeHeight = 0;

LtStatus ProbeBegin(uint32_t firstX, uint32_t lastX, uint32_t firstY, uint32_t lastY)
{
    gProbeWidth = lastX - firstX + 1;
    gProbeHeight = lastY - firstY + 1;
    return LI_STATUS_OK;
}

LtStatus ProbeLookup(uint32_t flag, uint32_t id, LtFunc* place)
{
    if (flag || !place) return LI_STATUS_OK;
    if (id == 0x1A0003) *place = reinterpret_cast<LtFunc>(&ProbeBegin);
    return LI_STATUS_OK;
}

LtStatus ProbeEnquire(uint32_t code, LiTypedValue* answer)
{
    if (!answer) return LI_STATUS_OK;
    if (code == 6) {
        answer->type = LI_TYPE_STRING;
        answer->value.text = "zrimagesize";
    } else if (code == 12) {
        answer->type = LI_TYPE_FUNCTION;
        answer->value.function = reinterpret_cast<LtFunc>(&ProbeLookup);
    }
    return LI_STATUS_OK;
}

}  // namespace

int32_t ImageCopyTo(const char* source, const char* target, const char* driverName,
                    int32_t compress)
{
    if (!source || !target || !driverName) return 0;
    char temporary[260] = "";
    if (source[0] == '#') {
        if (DibHandle dib = ZrLoadDIBResource(atoi(source + 1))) {
            if (MakeTempFileName(temporary) && ZrSaveDIB(dib, temporary))
                source = temporary;
            else
                temporary[0] = '\0';
            ZrFreeDIB(dib);
        }
    }
    LtHandle driver = LW_CALL(LiDriverFindFromName, driverName);
    LtHandle image = LW_CALL(LiImageRead, source);
    int32_t done = 0;
    if (!image) {
        zprintf("ImageCopyTo ERROR %s %s!\n", source, target);
    } else {
        // The copy names its driver; whichever driver was current stays so afterwards.
        LtHandle previous = LW_CALL(LiDriverGet);
        ReportLiStatus(LW_CALL(LiDriverSet, driver), "mLiDriverSet(bmp)");
        LiTypedValue data {};
        if (compress) {
            data.type = LI_TYPE_ENUM;
            data.value.integer = 1;
            ReportLiStatus(
                LW_CALL(LiDriverSetControl, driver, uint32_t(LI_CONTROL_DRIVER_COMPRESSION), &data),
                "mLiDriverSetControl(bmp, LI_CONTROL_DRIVER_COMPRESSION, &data)");
        }
        // The file is written beside the target and replaces it only when the copy and the
        // close both succeed.
        LtHandle file = LW_CALL(LiFileOpen, target, 2u);
        data = LiTypedValue {};
        data.type = LI_TYPE_HANDLE;
        data.value.handle = file;
        ReportLiStatus(LW_CALL(LiDriverSetControl, driver, uint32_t(LI_CONTROL_DRIVER_FILE), &data),
                       "mLiDriverSetControl(bmp, LI_CONTROL_DRIVER_FILE, &data)");
        LtStatus copied = LW_CALL(LiDriverCopyImage, driver, image);
        ReportLiStatus(copied, "mLiDriverCopyImage(bmp, image)");
        LtStatus closed = file ? LW_CALL(LiFileClose, file) : LtStatus(LI_STATUS_FAIL);
        if (previous != driver) LW_CALL(LiDriverSet, previous);
        LW_CALL(LiImageDestroy, image);
        done = file && copied == LI_STATUS_OK && closed == LI_STATUS_OK ? 1 : 0;
    }
    if (temporary[0]) RemoveFile(temporary);
    return done;
}

int32_t ImageCopyToTga(const char* source, const char* target)
{
    return ImageCopyTo(source, target, "lidrvtga", 0);
}

int32_t ImageCopyToJpg(const char* source, const char* target)
{
    return ImageCopyTo(source, target, "lidrvjpg", 0);
}

int32_t ImageCopyToTif(const char* source, const char* target)
{
    return ImageCopyTo(source, target, "lidrvtif", 0);
}

int32_t ImageCopyToBmp(const char* source, const char* target)
{
    return ImageCopyTo(source, target, "lidrvbmp", 0);
}

int32_t ImageCopyToTifCompressed(const char* source, const char* target)
{
    return ImageCopyTo(source, target, "lidrvtif", 1);
}

DibHandle LoadImageAsDIB(const char* file)
{
    if (!file || !*file) return nullptr;
    static const char* const kBitmaps[] = {".dib", ".bmp", nullptr};
    if (HasExtension(file, kBitmaps)) {
        DibHandle dib = ZrLoadDIB(file);
        if (!dib) LogLine(__LINE__, "Could not load image %s\n", file);
        return dib;
    }
    char temporary[260];
    if (!ZrTempFileName(temporary)) return nullptr;
    DibHandle dib = nullptr;
    if (ImageCopyTo(file, temporary, "lidrvbmp", 0)) {
        dib = ZrLoadDIB(temporary);
        if (!dib) LogLine(__LINE__, "Could not load image '%s'\n", temporary);
    } else {
        LogLine(__LINE__, "ImageCopyTo failed to create dib from '%s'\n", file);
    }
    RemoveFile(temporary);
    return dib;
}

DibHandle ImageFileToDIB(const char* file)
{
    if (!file || !*file) return nullptr;
    char temporary[260];
    if (!ZrTempFileName(temporary)) return nullptr;
    DibHandle dib = ImageCopyTo(file, temporary, "lidrvbmp", 0) ? ZrLoadDIB(temporary) : nullptr;
    RemoveFile(temporary);
    return dib;
}

void GetImageFileSize(const char* file, double* width, double* height)
{
    if (width) *width = 0;
    if (height) *height = 0;
    LtHandle image = file ? LW_CALL(LiImageRead, file) : 0;
    if (!image) return;
    gProbeWidth = gProbeHeight = 0;
    LtHandle probe = LW_CALL(LiDriverCreate, reinterpret_cast<LtFunc>(&ProbeEnquire));
    if (probe) {
        LW_CALL(LiDriverCopyImage, probe, image);
        LW_CALL(LiDriverDestroy, probe);
    }
    LW_CALL(LiImageDestroy, image);
    if (width) *width = gProbeWidth;
    if (height) *height = gProbeHeight;
}
