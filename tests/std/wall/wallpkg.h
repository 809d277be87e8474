// What the wall package's object tests share: the package set up as its start does (the class
// layer, the kernel's custom symbols, the package with the standard classes and its own classes
// and symbols), texts as the status line writes them, and the article lines of objects read
// against a components table made for the test.
#pragma once

#include <initializer_list>
#include <map>
#include <string>

#include "kernel/basic/rs.h"
#include "kernel/basic/units.h"
#include "kernel/class/classinit.h"
#include "kernel/custom/customsym.h"
#include "kernel/dbms/dbtext.h"
#include "kernel/dbms/tabledb.h"
#include "kernel/item/item.h"
#include "std/common/classes.h"
#include "std/common/classkit.h"
#include "std/wall/init.h"
#include "std/wall/wallsyms.h"

inline void InitWallPackage()
{
    InitClassLayer();
    RegisterCustomSymbols();
    InitStdCommonWall();
    RegisterStdCommonClasses();
    RegisterWallClasses();
    RegisterWallSymbols();
}

// A distance as FormatDist writes it; a text of the wall package.
inline std::string Dist(double metres)
{
    char text[50];
    FormatDist(text, sizeof text, metres);
    return text;
}
inline std::string WallRs(const char* key) { return GetRs("StdCommonWall", key); }

// The standard package's components table with a row for each key (none: an empty table).
inline void PutStdComponents(std::initializer_list<const char*> keys)
{
    EnsurePkgDb("StdCommon");
    DefineDbTable("StdCommon", "StdComponents", 4, 1);
    AddDbAttribute("StdCommon", "StdComponents", "key", DB_STR);
    AddDbAttribute("StdCommon", "StdComponents", "article", DB_STR);
    for (const char* key : keys) NewDbTuple("StdCommon", "StdComponents", key, 2);
}

// The objects' article lines by key, with their quantities.
inline std::map<std::string, double> ArticleLines(std::initializer_list<Snapper*> objs)
{
    ItemList* list = NewItemList(8);
    for (Snapper* obj : objs) ObjSlot<void (*)(Snapper*, ItemList*)>(obj, kStdGetParts)(obj, list);
    std::map<std::string, double> lines;
    for (int b = 0; list->items && b <= list->items->mask; b++)
        for (auto* e = static_cast<StrHashEntry*>(list->items->buckets[b]); e; e = e->next)
            lines[static_cast<const char*>(e->key)] =
                GetItemQuantity(reinterpret_cast<Item*>(e->value));
    DeleteItemList(list);
    return lines;
}
