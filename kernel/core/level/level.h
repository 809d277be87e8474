// Building levels: a snapper carrying ZR:property(FloorLevel) is one storey of a building, its
// record giving the building's name, the floor rectangle (width and depth from the snapper's
// position), the elevation and the storey height. Several levels of one name form a building.
// The record's property methods (copy, free, save, load), which objects belong to a level, which
// level an object stands on, the next level above or below, and unique level names.
#pragma once

#include <cstdint>

#include "kernel/basic/geom.h"
#include "kernel/basic/hash.h"
#include "kernel/basic/seq.h"
#include "kernel/common/prop.h"

struct Snapper;

struct LevelRecord {
    char* name;
    char* oldName;  // the name given up to make names unique, or null
    double width;
    double depth;
    double elevation;
    double height;
    int32_t flag;
    strseq* strings;
};

// Files of this version or older carry no storey height.
constexpr int32_t kLevelHeightVersion = 480;
constexpr int kLevelNameBuffer = 256;

LevelRecord* NewLevelRecord(const char* name, double width, double depth, double elevation,
                            double height, int32_t flag, const strseq* strings);
LevelRecord* CopyLevelRecord(const LevelRecord* record);
void FreeLevelRecord(LevelRecord* record);
void SaveLevelRecord(PropertyHolder* holder, const LevelRecord* record);
// The version is the file's; a record of version 480 or older reads height 0.
LevelRecord* LoadLevelRecordVersion(PropertyHolder* holder, int32_t version);
LevelRecord* LoadLevelRecord(PropertyHolder* holder);

LevelRecord* GetLevelRecord(const Snapper* obj);
HashSet* GetLevelMembers(Snapper* level);
HashSet* GetLevelMembersOfGroup(Snapper* obj);
int32_t FindLevelAt(Snapper* obj, Snapper** level);
Snapper* FindGroundLevel(const char* name);
Snapper* FindGroundLevelOf(const Snapper* obj);
Snapper* FindLevelAbove(const char* name, double elevation);
Snapper* FindLevelBelow(const char* name, double elevation);
PointValue LevelOffset(const Snapper* a, const Snapper* b);
void MakeLevelNameUnique(Snapper* level);
int32_t RestoreLevelName(LevelRecord* record);
const char* UniqueLevelName();

// Registers the property methods of ZR:property(FloorLevel).
void InitLevels();
