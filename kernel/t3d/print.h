// Printing a rendered picture: the picture file drawn into a printer's pixel window at a place and
// size, and the frame drawn round it. On Windows 95 and 98 the picture goes in horizontal bands
// of whole rows, no band more than 16,000,000 bytes of bitmap (3 bytes a pixel, rows padded to 4
// bytes); later systems take it in one transfer.
#pragma once

#include <cstdint>
#include <vector>

struct PixWindowRec;

// Frames the area (m, m) to (m + w, m + h) in the numbered colour 1.
void DrawPrintFrame3D(PixWindowRec* px, double width, double height, double margin);
// Draws the picture into (x, y, width, height) of the pixel window, in device units.
void PrintPicture3D(const char* file, int32_t x, int32_t y, int32_t width, int32_t height,
                    PixWindowRec* px);

// One band: the picture's rows counted from the bottom as a DIB stores them, and where they go.
struct PrintBand3D {
    int32_t sourceY, rows;
    int32_t destY, destHeight;
};
// The bands of a W x H picture printed at y with height h on Windows 95 and 98. A row of more
// than 16,000,000 bytes still goes, one row a band.
std::vector<PrintBand3D> PrintBands3D(int32_t pictureWidth, int32_t pictureHeight, int32_t y,
                                      int32_t height);
