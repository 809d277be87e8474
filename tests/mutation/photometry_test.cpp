// The mutation test of the rendering kit's photometric reader: damaged copies of the tests' two
// IES files and of the shipped one of the Edge and Bravo lamps (named ".dat" and ".CB1": the
// reader goes by the content, never the extension).
#include "libs/lads/shade/ies.h"
#include "tests/mutation/readers_fixture.h"

namespace mutation {

TEST_F(Readers, Photometry)
{
    const std::filesystem::path data = kTestData / "libs/lads/data";
    ReaderSpec spec {"photometry",
                     {data / "floorlamp.ies", data / "pendant.dat",
                      kShippedHome / "std/res/light/t3d/isolux/edgeI620328LTL.CB1"},
                     CaseFile("x.ies")};
    // A number cut at its end is still a number: a cut copy can read as good.
    spec.read = [](const std::string& path) { return lads::ReadPhotometry(path) != nullptr; };
    Run(spec);
}

}  // namespace mutation
