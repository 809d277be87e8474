// The process-wide GDI object cache: objects shared under a key made of their attributes, counted
// by use and deleted when the last user releases them. Only fonts are put in it.
#pragma once

#include "kernel/basic/colour.h"

struct HFONT__;
struct HBRUSH__;

void* PutGDIObjCache(const char* key, void* object);
int HasGDIObjCache(const char* key);
void* GetGDIObjCache(const char* key);
int ReleaseGDIObjCache(const char* key);
void FreeGDIObjCache();
// Use count of a cached key (0 when it is not cached).
int GDIObjCacheUses(const char* key);

const char* GDIFontKey(FontWord font, int size);
const char* GDIBrushKey(rgb color);

HFONT__* GetCachedFont(FontWord font, int size);
void ReleaseCachedFont(FontWord font, int size);
HBRUSH__* GetCachedBrush(rgb color);
void ReleaseCachedBrush(rgb color);
