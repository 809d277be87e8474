// The shared 2.5D builders on their own: the product's symbols and the shipped standard colours
// ("Chrome", "MilkGlass"), the projection context checked to be at rest after every builder.
#pragma once

#include <string>

#include "kernel/core/select/select.h"
#include "tests/dravik/main/product_fixture.h"

class GeometryTest : public ProductTest {
protected:
    void SetUp() override
    {
        ProductTest::SetUp();
        OpenDataBase((std::string(ZR_SHIPPED_HOME) + "/dravik/res/main/main.db").c_str());
        *GetProjectionContext() = InitialProjectionContext();
    }

    static bool AtRest()
    {
        const ProjectionContext a = *GetProjectionContext(), b = InitialProjectionContext();
        return a.ox == b.ox && a.oy == b.oy && a.xx == b.xx && a.xy == b.xy && a.xz == b.xz &&
               a.yx == b.yx && a.yy == b.yy && a.yz == b.yz && a.x0 == 0 && a.y0 == 0;
    }
};
