/*
 * Lays out and refreshes the two size rows shown while an object is stretched. BeginSizeDisplay
 * creates the fields, and ShowSizeDisplay later finds the value fields by the same names, so a
 * renamed field must change in both.
 */
#include "std/wall/sizedisplay.h"

#include "kernel/basic/rs.h"
#include "kernel/common/prop.h"
#include "kernel/core/discon.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/display.h"

namespace {

constexpr const char* kPkg = "StdCommonWall";
constexpr int32_t kStretchMode = 3;

}  // namespace

int32_t BeginSizeDisplay(Snapper* obj, const char* widthKey, const char* depthKey)
{
    if (GetCursorMode() != kStretchMode) return 0;
    SetDisplayTabs(obj, GetRs(kPkg, "WallStretchTabs"));
    NewDisplayTextField(obj, "RectWidth", GetRs(kPkg, widthKey), 1);
    NewDisplayValueField(obj, "RectWidthValue", 0);
    NewDisplayLine(obj);
    NewDisplayTextField(obj, "RectDepth", GetRs(kPkg, depthKey), 1);
    NewDisplayValueField(obj, "RectDepthValue", 0);
    return 1;
}

int32_t ShowSizeDisplay(Snapper* obj, void (*more)(Snapper* obj))
{
    if (GetCursorMode() != kStretchMode) return 0;
    // Without a display the result is still 1, as it reports the cursor mode only. The callback
    // runs before the repaint so that its fields show in the same pass.
    if (HasDisplay(obj)) {
        SetDisplayFieldDist(obj, "RectWidthValue", GetRealPropOrZero(obj, &zcs::width));
        SetDisplayFieldDist(obj, "RectDepthValue", GetRealPropOrZero(obj, &zcs::depth));
        if (more) more(obj);
        InvalidateDisplay(obj);
    }
    return 1;
}
