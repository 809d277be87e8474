// Picture files through the rendering kit: a picture of any kind the kit reads (or one of the
// program's bitmap resources, "#" and its number) copied into another kind by one of the kit's
// drivers, read as a DIB, or measured. Without the kit nothing is read: copies answer 0, sizes
// 0 x 0.
#pragma once

#include <cstdint>

#include "kernel/arch/win32/sysdep/draw/dib.h"

// 1 when the source was read and written to the target by the driver ("lidrvtga", "lidrvjpg",
// "lidrvtif", "lidrvbmp", ...), compressed when asked; 0 when the source cannot be read, or the
// copy or the target's close failed (the target then keeps what it had).
int32_t ImageCopyTo(const char* source, const char* target, const char* driver, int32_t compress);
int32_t ImageCopyToTga(const char* source, const char* target);
int32_t ImageCopyToJpg(const char* source, const char* target);
int32_t ImageCopyToTif(const char* source, const char* target);
int32_t ImageCopyToBmp(const char* source, const char* target);
int32_t ImageCopyToTifCompressed(const char* source, const char* target);

// The picture as a DIB: ".bmp" and ".dib" files (any letter case) read directly, others through
// a temporary BMP file; null when it cannot be read (told to the error log).
DibHandle LoadImageAsDIB(const char* file);
// Any picture through a temporary BMP file; null when it cannot be read.
DibHandle ImageFileToDIB(const char* file);
// The picture's size in pixels; 0 x 0 when the kit cannot read it.
void GetImageFileSize(const char* file, double* width, double* height);

// Fills the slots through which the kernel's lower layers reach the pictures of the kit: the
// drawing files' JPEG preview pictures, the picture cache's reader of any picture and the PDF
// output's conversion of pictures that are neither JPEG nor BMP. Called once at start-up.
void RegisterImageFiles3D();
