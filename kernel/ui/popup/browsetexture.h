// The texture browser (popup "BrowseTexture" of "ZR"): the pictures of one folder as a grid of
// thumbnails with their names; the chosen picture's absolute path goes back to the opener as
// "path". The folder is remembered as the texture folder.
#pragma once

#include <cstdint>

void OpenBrowseTexture();
void ReopenBrowseTexture(double x, double y, float width, float height);
// Enables or disables every widget of the browser (the surface dialog's target came or went).
void EnableBrowseTexture(int32_t enable);
// The pictures the browser lists of a folder: every file of an accepted extension (tif, tga,
// dib, bmp, jpg, jpeg, lwi, any case), folders skipped, in the language's order.
int32_t IsBrowsableTexture(const char* path);
