// The rendered picture as the user asks for it from the render window: a copy in the kind of
// file its name's extension says, a copy on the clipboard, or the desktop wallpaper. Every render
// run leaves its picture in the render image file; the kit's reader and drivers do the
// conversion. Each answers 1 when done, 0 otherwise (always without the kit), and leaves the
// clipboard, the wallpaper and an existing target as they were when it fails.
#pragma once

#include <cstdint>

// 1 when the target was written whole: the copy and the target's close both succeeded.
int32_t SaveImageAs3D(const char* source, const char* target);
int32_t SaveRenderAs3D(int32_t ignored, const char* target);
int32_t CopyRenderToClipboard3D(int32_t ignored);
// The wallpaper goes to "Ostravend.bmp" in the user's data folder, which needs no rights the user
// lacks.
int32_t MakeRenderWallpaper3D(int32_t ignored);

// The kit driver for a target file's extension, in any letter case: ".bmp" and ".dib"
// "lidrvbmp", ".tga" "lidrvtga", ".jpg" and ".jpeg" "lidrvjpg", ".tif" and ".tiff" "lidrvtif",
// ".lwi" "lidrvlwi", ".ps" "lidrvps"; null for any other.
const char* ImageDriverForFile3D(const char* target);

// The render image file every render run writes, "%s/image.tga" in the user's data folder, and
// the quality of the JPEG setting (the preference "JpgCompression" of StdCommon, 85 when 0 or not
// set): the render setup's, read here by the picture output.
const char* RenderImageFileName();
int32_t GetJpegQuality();
// The wallpaper's file in the user's data folder.
const char* RenderWallpaperFileName();
