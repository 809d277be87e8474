// Upgrades and load checks of the wall package's objects.
#include "std/wall/upgrade.h"

#include <cmath>
#include <cstdio>
#include <iterator>

#include "kernel/basic/enum.h"
#include "kernel/basic/error.h"
#include "kernel/basic/file.h"
#include "kernel/class/classinit.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"
#include "std/wall/wallsyms.h"

// Brings the properties of wall objects from older drawings to their present symbols and refuses
// objects that hold infinite or NaN values. The two upgrades edit the object in place and depend
// only on the version passed in, while the load check reads without changing the object.
// CheckFiniteOnLoad takes a table of property symbols with its count, such as those below, lets
// FindNonFiniteReal search it, then looks at position and rotation.
ZR_SOURCE_NAME("std/wall/upgrade");

namespace {

// Tests the object's own properties, so a default inherited from the class is not copied onto the
// object. A value already stored under the new symbol is overwritten. A second call finds the old
// symbol gone and does nothing.
void MoveReal(PropertyHolder* obj, EnumSym from, EnumSym to)
{
    if (!HasOwnProp(obj, from)) return;
    PutRealProp(obj, to, GetRealProp(obj, from));
    RemoveProp(obj, from);
}

}  // namespace

const EnumSym kWallRealProps[] = {&zcs::width,
                                  &zcs::depth,
                                  &zcs::height,
                                  &zp::z,
                                  &zp::WallLeftHeight,
                                  &zp::WallRightHeight,
                                  &StdWallProp::xLeftUp,
                                  &StdWallProp::xLeftDown,
                                  &StdWallProp::xRightUp,
                                  &StdWallProp::xRightDown,
                                  &zcp::RotateStep};
// The header declares the tables without a size, so other files cannot apply std::size to them and
// need this count.
const size_t kWallRealPropCount = std::size(kWallRealProps);
const EnumSym kRoundWallRealProps[] = {&zcp::radius,        &zcs::depth,          &zcp::angle1,
                                       &zcp::angle2,        &zcs::height,         &zp::z,
                                       &zp::WallLeftHeight, &zp::WallRightHeight, &zcp::RotateStep};
const size_t kRoundWallRealPropCount = std::size(kRoundWallRealProps);
const EnumSym kOpeningRealProps[] = {
    &StdWallProp::leftWidth, &StdWallProp::rightWidth,   &StdWallProp::upDepth,
    &StdWallProp::downDepth, &StdWallProp::WindowHeight, &StdWallProp::WindowStartH,
    &zcs::UpMargin,          &zcs::DownMargin,           &zp::WallLeftHeight,
    &zp::WallRightHeight};
const size_t kOpeningRealPropCount = std::size(kOpeningRealProps);

void UpgradeWallHeights(PropertyHolder* obj, int32_t version)
{
    if (version >= 228) return;
    MoveReal(obj, &StdWallProp::LeftHeight, &zp::WallLeftHeight);
    MoveReal(obj, &StdWallProp::RightHeight, &zp::WallRightHeight);
}

void DropOldWallColours(PropertyHolder* obj, int32_t version)
{
    if (version >= 305) return;
    RemovePropIfAny(obj, &StdWallProp::WallCode);
    RemovePropIfAny(obj, &StdWallProp::WallCustCol);
    RemovePropIfAny(obj, &StdWallProp::WallRGBColor);
}

EnumSym FindNonFiniteReal(const PropertyHolder* obj, const EnumSym* symbols, size_t count)
{
    for (size_t i = 0; i < count; i++)
        if (HasProp(obj, symbols[i]) && !std::isfinite(GetRealProp(obj, symbols[i])))
            return symbols[i];
    return nullptr;
}

int32_t CheckFiniteOnLoad(const PropertyHolder* obj, const char* className, PointValue pos,
                          double rot, const EnumSym* symbols, size_t count)
{
    EnumSym bad = FindNonFiniteReal(obj, symbols, count);
    // The fallback keeps what non-null for a bad property whose symbol has no name; with null here
    // the bad value would go unreported.
    const char* what = bad ? FindEnumNameOr(bad, "?") : nullptr;
    if (!what && !(std::isfinite(pos.x) && std::isfinite(pos.y))) what = "position";
    if (!what && !std::isfinite(rot)) what = "rotation";
    if (!what) return 1;
    // Without a log the message is lost, but the object is still refused.
    if (FILE* log = OpenErrorLog(kZrSourceName, __LINE__)) {
        ErrorLogPrintf(log, "%s refused on load: %s is not a number\n", className, what);
        // The log may be one of the process's standard streams, which must stay open for later
        // output.
        if (log != stdout && log != stderr) FClose(log);
    }
    return 0;
}
