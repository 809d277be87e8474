// The mutation test of the compact series' catalogue: damaged copies of the shipped tiskel.db
// read by the series' size lists and height codes, as a section takes them when it is made, and
// by the shelves' width tables and the plates' match rows.
#include <filesystem>
#include <string>

#include "dravik/main/colour.h"
#include "dravik/main/symbols.h"
#include "dravik/tiskel/choices.h"
#include "dravik/tiskel/classes.h"
#include "dravik/tiskel/init.h"
#include "dravik/tiskel/shelves.h"
#include "kernel/basic/seq.h"
#include "kernel/common/prop.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"
#include "kernel/dbms/tabledb.h"
#include "kernel/pkg/pkg.h"
#include "tests/mutation/readers_fixture.h"
#include "tests/support/product_classes.h"

namespace mutation {

TEST_F(Readers, CompactSeriesCatalogue)
{
    // The package opens its own catalogue once when its classes are first asked for.
    const std::filesystem::path own = dir() / "home/dravik/res/tiskel/tiskel.db";
    std::filesystem::create_directories(own.parent_path());
    std::filesystem::copy_file(kShippedHome / "dravik/res/tiskel/tiskel.db", own);
    InitKernelSymbols();
    RegisterCustomSymbols();
    SetUpProductClasses("DravikTestSeries");
    DravikInitTiskelPkg();
    PutLazyPkgParent("DravikTiskel", "DravikMain");
    int32_t n = 0;
    const TiskelClassEntry* list = TiskelClassList(&n);
    for (int32_t i = 0; i < n; ++i)
        if (list[i].init) PutLazyClassInit("DravikTiskel", list[i].name, list[i].init);
    // Its once-loading done before the cases, which read only the damaged copy.
    ASSERT_NE(GetClass("DravikTiskel", "TiskelUpright"), nullptr);
    TiskelLoadDbsOnce(GetPkg("DravikTiskel"));
    FreeAllDbs();
    FreeDbBinding();
    ReaderSpec spec {"compact series catalogue",
                     {kShippedHome / "dravik/res/tiskel/tiskel.db"},
                     CaseFile("x.db")};
    spec.read = [](const std::string& path) {
        OpenDataBase(path.c_str());
        auto* klass = static_cast<SnapperClass*>(GetClass("DravikTiskel", "TiskelUpright"));
        Snapper* s = klass ? NewSnapper(klass, 4) : nullptr;
        if (!s) return false;
        bool sized = true;
        for (const double depth : {0.187, 0.367}) {
            PutRealProp(s, &zcs::depth, depth);
            const auto* colour =
                reinterpret_cast<const DravikColor*>(GetPropOrNil(s, &DravikProp::FrameColor));
            DravikTiskelBuildValidHeights(s, colour, depth);
            DravikTiskelBuildValidWidths(s, colour, depth);
            const auto* heights =
                reinterpret_cast<const fseq*>(GetPropOrNil(s, &DravikProp::Heights));
            sized = sized && heights && heights->last >= heights->first;
            for (int i = heights ? heights->first : 0; heights && i <= heights->last; ++i)
                sized = sized && *DravikTiskelGetHeightCode(s, heights->cells[i]) != 0;
        }
        DeleteSnapper(s);
        // The shelves' width tables, as a shelf dragged between two gables reads them.
        DravikColor* chrome = DravikNewStdColor("Chrome");
        for (const char* kind : {"WireShelf", "WireFrame", "MetalShelf", "CDShelf"}) {
            auto* shelfClass = static_cast<SnapperClass*>(GetClass("DravikTiskel", kind));
            Snapper* shelf = shelfClass ? NewSnapper(shelfClass, 4) : nullptr;
            sized = sized && shelf;
            for (const double depth : {0.187, 0.367})
                for (const double width : {0.46, 0.63, 0.8})
                    sized = sized && DravikTiskelIsValidShelfWidth(chrome, width, depth, shelf);
            if (shelf) DeleteSnapper(shelf);
        }
        DravikDeleteColor(&chrome);
        // The plates' match rows, as a wire frame's first drop reads them.
        auto* frameClass = static_cast<SnapperClass*>(GetClass("DravikTiskel", "WireFrame"));
        auto* plateClass = static_cast<SnapperClass*>(GetClass("DravikTiskel", "GlassPlate"));
        Snapper* frame = frameClass ? NewSnapper(frameClass, 4) : nullptr;
        Snapper* plate = plateClass ? NewSnapper(plateClass, 4) : nullptr;
        sized = sized && frame && plate;
        for (const double depth : {0.187, 0.367})
            for (const double width : {0.46, 0.63, 0.8}) {
                if (!frame || !plate) break;
                PutRealProp(frame, &zcs::width, width);
                PutRealProp(frame, &zcs::depth, depth);
                sized = sized && DravikTiskelMatchGlassPlate(plate, frame) &&
                        GetRealPropOrZero(plate, &zcs::width) < width &&
                        GetRealPropOrZero(plate, &zcs::depth) < depth;
            }
        if (plate) DeleteSnapper(plate);
        if (frame) DeleteSnapper(frame);
        return sized;
    };
    spec.reset = [] {
        FreeAllDbs();
        FreeDbBinding();
    };
    Run(spec);
}

}  // namespace mutation
