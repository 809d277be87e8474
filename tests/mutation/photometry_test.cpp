// The mutation test of the rendering kit's photometric reader: damaged copies of the tests' two
// IES files (one named ".dat": the reader goes by the content, never the extension).
#include "libs/lads/shade/ies.h"
#include "tests/mutation/readers_fixture.h"

namespace mutation {

TEST_F(Readers, Photometry)
{
    const std::filesystem::path data = kTestData / "libs/lads/data";
    ReaderSpec spec {
        "photometry", {data / "floorlamp.ies", data / "pendant.dat"}, CaseFile("x.ies")};
    // A number cut at its end is still a number: a cut copy can read as good.
    spec.read = [](const std::string& path) { return lads::ReadPhotometry(path) != nullptr; };
    Run(spec);
}

}  // namespace mutation
