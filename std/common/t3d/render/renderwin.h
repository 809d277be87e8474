// The render window (MainRenderWindow): the result of a render, to copy, save (JPEG, EMF for a
// hidden-line drawing, TGA, BMP, TIFF, LWI or a one-page PDF), paste into the drawing (a hidden-
// line drawing as a camera paste object, a picture as a drawing image), print, redraw, set as the
// desktop wallpaper; and Cancel while a render runs. A photo render leaves its picture in the
// render image file; a hidden-line render leaves a 2D drawing, on which copy, EMF, print and paste
// then work.
#pragma once

#include <cstdint>

#include "kernel/arch/win32/sysdep/os/handle.h"
#include "kernel/basic/geom.h"

struct PixWindowRec;
struct PkgObject;
struct Snapper;

void ShowRenderWindow();
void CreateRenderWindow();
void ReloadRenderWindow(double x, double y, float width, float height);
void BeginRenderWindow(int32_t cancelAllowed);
void EndRenderWindow();
int32_t IsRenderWindowBusy();

void CopyRenderImage();
void PasteRenderImage();
void SaveRenderImage();
void Print3DMenu();
void CancelRenderMenu();
void RedrawRenderImage();
void SetWallpaperFromRender();
void RenderImageContextMenu(ZrWidget canvas, int x, int y);
int CloseRenderWindowHook(ZrWidget window);

int32_t SetupRenderPrinter();
void Print3DResult();
void Print3DImage(const char* file);
void Print3DDrawing();
// 5 millimetres in the printer's dots.
int32_t GetPrintMargin(PixWindowRec* printer);

// Saves by the name's extension; 1 when the file was written whole. A PDF holds one page of the
// picture's size in points, made from a JPEG written in the temporary folder; a failure leaves
// neither a PDF nor the JPEG.
int32_t SaveRenderResultAs(const char* path);
int32_t SaveRenderDrawingEMF(const char* file);
void PasteRenderImageAsPicture();
void PlaceRenderPicture(const char* file);

const char* GetPreviewPictureSavePath();
void PutPreviewPictureSavePath(const char* path);
const char* GetPreviewPictureSaveFileName();

// The render setup dialog, the preview and the render window closed (the last camera went).
void CloseRenderWindows();

// The default of the main package's print3DImage slot: the picture fitted to the page within the
// margin, or (drawing 1) the hidden-line drawing fitted the same way.
intptr_t PrintRender3DImage(PkgObject* pkg, PixWindowRec* printer, const char* file, double width,
                            double height, double margin, int32_t drawing);

// The drawing-image objects that a pasted picture becomes come with the pictures' own work; they
// register here. Unset, a photo result cannot be pasted and the entry is greyed.
struct RenderPictureHooks {
    // A drawing image of the file at the point: scale, dots per inch and size in per cent,
    // without opening its dialog.
    Snapper* (*newDrawingImage)(const char* file, double scale, double dpi, double percent,
                                PointValue at);
};
void SetRenderPictureHooks(const RenderPictureHooks& hooks);
