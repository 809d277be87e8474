// The slots of the lower layers that the 3D kernel's picture files fill.
#include "kernel/arch/win32/sysdep/pdf/pdfoutput.h"
#include "kernel/core/piccache.h"
#include "kernel/core/previewFile.h"
#include "kernel/t3d/drivers/imagefile.h"

namespace {

int32_t ConvertPreview(const char* from, const char* to, const char* driver)
{
    return ImageCopyTo(from, to, driver, 0);
}

int ConvertForPdf(const char* from, const char* toBmp) { return ImageCopyToBmp(from, toBmp); }

}  // namespace

void RegisterImageFiles3D()
{
    SetPreviewImageConverter(&ConvertPreview);
    SetKitImageReader(&LoadImageAsDIB);
    SetPdfPictureConverter(&ConvertForPdf);
}
