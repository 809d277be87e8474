// The kit's open files (LiFileOpen / LiFileClose), which drivers and the VRML and QuickTime VR
// writers write into. A file opened for writing is written beside its target, as
// "<target>.lads-new", and moved over the target only by a close after which every write
// succeeded and something was written; otherwise the target keeps what it had, the partial file
// is removed and the close answers LI_STATUS_FAIL. A writer that gives up calls FileFail. Files
// still open at LiZrTerminate are given up likewise.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "libs/lads/lads.h"

namespace lads {

LtHandle OpenFile(const char* name, uint32_t mode);
LtStatus CloseFile(LtHandle file);

bool IsOpenFile(LtHandle file);
bool IsWriteFile(LtHandle file);
// Writes all bytes or marks the file failed and answers false.
bool FileWrite(LtHandle file, const void* data, size_t bytes);
// Reads up to `bytes`; answers how many were read (0 at the end or on failure).
size_t FileRead(LtHandle file, void* data, size_t bytes);
bool FileSeek(LtHandle file, uint64_t offset);
int64_t FileTell(LtHandle file);
// The target's name as opened: writers put their side files (textures of a VRML) beside it.
std::string FilePath(LtHandle file);
void FileFail(LtHandle file);

}  // namespace lads
