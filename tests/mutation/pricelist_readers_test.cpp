// The price-list database's readers in the mutation test of every reader: damaged copies of the
// shipped pricelists.db listed, their passwords checked, labels and currencies read and a list
// applied to a copy of the shipped catalogue.
#include <filesystem>
#include <string>

#include "dravik/main/pricelist.h"
#include "kernel/basic/seq.h"
#include "tests/mutation/readers_fixture.h"

namespace mutation {

TEST_F(Readers, PriceListDatabase)
{
    const std::filesystem::path catalogue = dir() / "home" / "dravik" / "res" / "main" / "price.db";
    std::filesystem::create_directories(catalogue.parent_path());
    std::filesystem::create_directories(dir() / "zrdat");
    auto freshCatalogue = [catalogue] {
        std::filesystem::copy_file(kShippedHome / "dravik/res/main/price.db", catalogue,
                                   std::filesystem::copy_options::overwrite_existing);
    };
    freshCatalogue();
    ReaderSpec spec {
        "price lists", {kShippedHome / "zrdat/pricelists.db"}, dir() / "zrdat" / "pricelists.db"};
    spec.cases = 150;
    spec.read = [](const std::string&) {
        strseq* codes = NewStrSeq(4);
        strseq* labels = NewStrSeq(4);
        int32_t listed = DravikGetPriceLists(codes, labels);
        size_t sum = 0;
        // Each call reads the file afresh, and a damaged one may raise many reports: the first
        // list is enough to try every reader on damaged rows.
        for (int i = 0; i < CountSeq(codes) && i < 1; ++i) {
            const char* code = GetStrSeq(codes, i);
            sum += DravikGetPriceListLabel(code).size() + DravikGetPriceListCurrency(code).size();
            sum += static_cast<size_t>(DravikCheckPriceListPassword(code, "dealer27"));
        }
        DeleteStrSeq(codes);
        DeleteStrSeq(labels);
        int32_t applied = DravikApplyPriceList("DE27");
        return listed == 1 && applied == 1 && sum > 0;
    };
    spec.reset = freshCatalogue;
    Run(spec);
}

}  // namespace mutation
