// The room preferences' drawing-file record.
#include "std/common/room/roompref.h"

#include <string>

#include "kernel/basic/iobuf.h"
#include "kernel/common/pref.h"
#include "kernel/core/binload.h"
#include "kernel/pkg/pkg.h"
#include "std/common/binstr.h"

namespace {

const char* const kLevelPrefs[] = {"RoomLev1", "RoomLev2", "RoomLev3"};

}  // namespace

void SaveRoomPrefs()
{
    for (const char* name : kLevelPrefs) BinPutStr(GetPrefSTR("StdCommon", name));
    BinPutBool(GetPrefINT("StdCommon", "RoomAutoNr3"));
    BinPutInt(GetPrefINT("StdCommon", "NrRoomLevels"));
    BinPutBool(GetPrefINT("StdCommon", "NoRoomHeaders"));
}

int32_t LoadRoomPrefs()
{
    LoadPkg("StdCommon");
    const int errors = BinErrorCount();
    std::string levels[3];
    for (std::string& level : levels)
        if (!StdGetStr(&level)) return 0;
    const int autoNr = BinGetByte();
    const bool full = BinLoadVersion() >= 227;
    const int32_t count = full ? BinGetInt() : 0;
    const int noHeaders = full ? BinGetByte() : 0;
    if (BinErrorCount() != errors) return 0;
    // pref.dat is written only when the drawing brings other values: most drawings carry the
    // user's own, and a write at every opening costs time and rewrites the file for nothing.
    bool changed = false;
    auto putStr = [&](const char* name, const std::string& value) {
        if (value == GetPrefSTR("StdCommon", name)) return;
        PutPrefSTR("StdCommon", name, value.c_str());
        changed = true;
    };
    auto putInt = [&](const char* name, int32_t value) {
        if (value == GetPrefINT("StdCommon", name)) return;
        PutPrefINT("StdCommon", name, value);
        changed = true;
    };
    for (int i = 0; i < 3; i++)
        if (!levels[i].empty()) putStr(kLevelPrefs[i], levels[i]);
    putInt("RoomAutoNr3", autoNr);
    if (full) {
        if (count >= 1 && count <= 3) putInt("NrRoomLevels", count);
        putInt("NoRoomHeaders", noHeaders);
    }
    if (changed) SavePrefs();
    return 1;
}
