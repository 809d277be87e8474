// The customer file in the mutation test of every reader: damaged copies of a customer.db that
// the customer dialog's save wrote (quotes, backslashes and 8-bit letters in its texts) read as
// the dialog reads it.
#include <filesystem>
#include <string>

#include "dravik/main/customerdb.h"
#include "tests/mutation/readers_fixture.h"

namespace mutation {

TEST_F(Readers, CustomerDatabase)
{
    const std::filesystem::path file = DravikCustomerDbPath();
    std::filesystem::create_directories(file.parent_path());
    std::filesystem::create_directories(SeedFolder());
    CustomerList list(3);
    const char* const texts[][kCustomerEntryTexts] = {
        {"Lena \"L\" Berg", "Storgatan 1", "111 22 Exempelby", "Berg AB", "Hamnv\xe4gen 3",
         "111 23 Exempelby", "Lena", "+46 8 555 0123", "C:\\pics\\lena.bmp"},
        {"Ola Nord", "", "", "", "", "", "", "", ""},
        {"Zeta", "a", "b", "c", "d", "e", "f", "g", "h"}};
    for (size_t i = 0; i < list.size(); ++i)
        for (int32_t t = 0; t < kCustomerEntryTexts; ++t) list[i].text[t] = texts[i][t];
    ASSERT_EQ(DravikSaveCustomerDb(list, nullptr), kCustomersSaved);
    const std::filesystem::path seed = SeedFolder() / "customer.db";
    std::filesystem::copy_file(file, seed, std::filesystem::copy_options::overwrite_existing);

    ReaderSpec spec {"customer database", {seed}, file};
    spec.read = [](const std::string&) {
        const CustomerList read = DravikLoadCustomerDb();
        return read.size() == 3 && read[0].text[kCustomerPicture] == "C:\\pics\\lena.bmp";
    };
    Run(spec);
}

}  // namespace mutation
