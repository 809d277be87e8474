// The series' own 2.5D section as the elevation of a plan section, which gives the 3D positions.
#pragma once

#include "kernel/common/prop.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"

// The plan section and its elevation refer to each other, the elevation as wide and deep as
// given; it is left to reshape.
inline void JoinElevation(Snapper* plan, Snapper* elev, double width, double depth)
{
    PutObjProp(elev, &zp::ref0, plan);
    PutObjProp(plan, &zp::ref, elev);
    PutRealProp(elev, &zcs::width, width);
    PutRealProp(elev, &zcs::depth, depth);
}
