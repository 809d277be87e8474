// The texture images of surfaces as external files of the drawing: one user per object and
// surface name, so the external-files list shows the image, an archive packs it, an unpacked
// archive hands the surface its new path, and the list's "..." opens the surface dialog on it.
#pragma once

#include <cstdint>

struct PropertyHolder;

// The image extensions a surface texture may have; only such files go into archives.
extern const char* const kSurfaceTextureKinds;

// 1 when the registry took a new user for the owner's surface, 0 when it has one already.
int32_t RegisterTextureUser(const char* path, PropertyHolder* owner, const char* surfaceName);
// 1 when the owner's surface had a registered user, which is removed and deleted.
int32_t UnregisterTextureUser(PropertyHolder* owner, const char* surfaceName);
