// The picture objects' joins.
#include "std/common/background/joins.h"

#include "kernel/ui/main/drop.h"
#include "std/common/background/bitmapdlg.h"
#include "std/common/background/drawimage.h"
#include "std/common/stdui.h"

namespace {

// A dropped picture is sized by a zoom of 50 per cent, and its dialog opens.
int32_t DropPicture(const char* path, PointValue at)
{
    return NewDrawingImageFromFile(path, 10, 72, 50, at, 1) ? 1 : 0;
}

}  // namespace

void InstallPictureJoins()
{
    PutDropRoute(kDropPicture, &DropPicture);
    PutStdCommonDialog("Bitmap", &OpenBitmapDialog);
    PutStdCommonDialog("Image", &OpenImageDialog);
    PutStdCommonDialog("DrawingImage", &OpenDrawingImagePopup);
}
