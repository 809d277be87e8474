// The wall package's symbols.
#include "std/wall/wallsyms.h"

#include <iterator>

#include "kernel/basic/enum.h"

#define STD_WALL_DEFINE(name, ...) property name;
namespace StdWallProp {
STD_WALL_PROPERTIES(STD_WALL_DEFINE)
}
#undef STD_WALL_DEFINE
#define STD_WALL_DEFINE(name) zname name;
namespace StdWallZname {
STD_WALL_ZNAMES(STD_WALL_DEFINE)
}
#undef STD_WALL_DEFINE
#define STD_WALL_DEFINE(name) zgroup name;
namespace StdWallZgroup {
STD_WALL_ZGROUPS(STD_WALL_DEFINE)
}
#undef STD_WALL_DEFINE
#define STD_WALL_DEFINE(name) snaptype name;
namespace StdWallSnap {
STD_WALL_SNAPTYPES(STD_WALL_DEFINE)
}
#undef STD_WALL_DEFINE

namespace {

struct NamedSymbol {
    EnumSym symbol;
    const char* name;
};

#define STD_WALL_ENTRY(name, type) {&StdWallProp::name, #name, type},
const PropSymbolEntry kProperties[] = {STD_WALL_PROPERTIES(STD_WALL_ENTRY)};
#undef STD_WALL_ENTRY
#define STD_WALL_ENTRY(name) {&StdWallZname::name, "StdCommonWall:zname(" #name ")"},
const NamedSymbol kZnames[] = {STD_WALL_ZNAMES(STD_WALL_ENTRY)};
#undef STD_WALL_ENTRY
#define STD_WALL_ENTRY(name) {&StdWallZgroup::name, "StdCommonWall:zgroup(" #name ")"},
const NamedSymbol kZgroups[] = {STD_WALL_ZGROUPS(STD_WALL_ENTRY)};
#undef STD_WALL_ENTRY
#define STD_WALL_ENTRY(name) {&StdWallSnap::name, "StdCommonWall:snaptype(" #name ")"},
const NamedSymbol kSnapTypes[] = {STD_WALL_SNAPTYPES(STD_WALL_ENTRY)};
#undef STD_WALL_ENTRY

static_assert(std::size(kProperties) == 52 && std::size(kZnames) == 5 && std::size(kZgroups) == 5 &&
              std::size(kSnapTypes) == 16);

}  // namespace

void RegisterWallSymbols()
{
    // The names outlive a freed package registry; register them only where it lacks them.
    if (FindEnumName(&StdWallProp::xLeftUp)) return;
    for (const NamedSymbol& entry : kZnames) Enum(entry.symbol, entry.name);
    for (const NamedSymbol& entry : kZgroups) Enum(entry.symbol, entry.name);
    for (const NamedSymbol& entry : kSnapTypes) Enum(entry.symbol, entry.name);
    RegisterPropSymbols(kProperties, std::size(kProperties), "StdCommonWall");
}
