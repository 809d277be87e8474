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
    for (int i = 0; i < 3; i++)
        if (!levels[i].empty()) PutPrefSTR("StdCommon", kLevelPrefs[i], levels[i].c_str());
    PutPrefINT("StdCommon", "RoomAutoNr3", autoNr);
    if (full) {
        if (count >= 1 && count <= 3) PutPrefINT("StdCommon", "NrRoomLevels", count);
        PutPrefINT("StdCommon", "NoRoomHeaders", noHeaders);
    }
    SavePrefs();
    return 1;
}
