// Drawing frames of older drawing files: each is read from its stored record and becomes an
// imported drawing linked to the frame's file, at the frame's place; the user is told once per
// opened file, with the files that could not be found.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Snapper;

// The frame class and the hooks of its stored record.
void InitACadFrameClass();

// A linked imported drawing of the file at (x, y) turned by `rotation`, the lower left of its
// drawing on that point. A file that cannot be read still gives one, marked as not loaded.
Snapper* ConvertACadFrame(const char* path, double x, double y, double rotation, double scale,
                          double unit);

// The stored record of a frame (for writing test drawings of older versions).
struct ACadFrameRec {
    std::string path;
    double scale = 1, unit = 1;
    int32_t word = 0;
};
ACadFrameRec* GetACadFrameRec(const Snapper* obj);
