// The picture objects' joins.
#include "std/common/background/joins.h"

#include "kernel/ui/main/drop.h"
#include "std/common/background/bitmapdlg.h"
#include "std/common/background/drawimage.h"
#include "std/common/stdui.h"
#include "std/common/t3d/render/renderwin.h"

namespace {

// A dropped picture is sized by a zoom of 50 per cent, and its dialog opens.
int32_t DropPicture(const char* path, PointValue at)
{
    return NewDrawingImageFromFile(path, 10, 72, 50, at, 1) ? 1 : 0;
}

// A saved render pasted into the plan: a drawing image placed without its dialog.
Snapper* PlaceRenderedPicture(const char* file, double scale, double dpi, double percent,
                              PointValue at)
{
    return NewDrawingImageFromFile(file, scale, dpi, percent, at, 0);
}

}  // namespace

void InstallPictureJoins()
{
    PutDropRoute(kDropPicture, &DropPicture);
    PutStdCommonDialog("Bitmap", &OpenBitmapDialog);
    PutStdCommonDialog("Image", &OpenImageDialog);
    PutStdCommonDialog("DrawingImage", &OpenDrawingImagePopup);
    SetRenderPictureHooks({&PlaceRenderedPicture});
}
