// The picture library's readers in the mutation test: damaged copies of files in every kind they
// read, written by ImageMagick and cjpeg (the picture tests' fixtures), by the PDF writer's test
// data and by our own writers.
#include <string>
#include <vector>

#include "libs/picture/picture.h"
#include "tests/mutation/readers_fixture.h"

namespace mutation {

namespace {

const std::filesystem::path kPictureFixtures = SourceFolder(ZR_PICTURE_FIXTURES);

// A small picture with edges and shading, and an alpha channel when asked.
picture::Picture Small(uint32_t channels)
{
    picture::Picture p;
    p.width = 21, p.height = 13, p.channels = channels;
    p.pixels.resize(size_t(p.width) * p.height * channels);
    for (size_t i = 0; i < p.pixels.size(); ++i) p.pixels[i] = uint8_t((i * 37) ^ (i / 50 * 91));
    return p;
}

}  // namespace

TEST_F(Readers, Pictures)
{
    std::vector<std::filesystem::path> seeds;
    for (const char* kind : {".jpg", ".tga", ".tif", ".bmp"})
        for (const auto& seed : Seeds(kPictureFixtures, kind)) seeds.push_back(seed);
    for (const auto& seed : Seeds(kTestData / "libs/pdflib/data", ".jpg")) seeds.push_back(seed);
    ASSERT_GT(seeds.size(), 30u) << "the picture fixtures are missing";
    struct Made {
        const char* name;
        bool (*write)(const picture::Picture&, std::string&);
        uint32_t channels;
    } made[] = {
        {"ours.bmp",
         [](const picture::Picture& p, std::string& o) { return picture::WriteBmp(p, o); }, 3},
        {"ours.tga",
         [](const picture::Picture& p, std::string& o) { return picture::WriteTga(p, false, o); },
         4},
        {"ours-rle.tga",
         [](const picture::Picture& p, std::string& o) { return picture::WriteTga(p, true, o); },
         3},
        {"ours.jpg",
         [](const picture::Picture& p, std::string& o) { return picture::WriteJpeg(p, 80, o); }, 3},
        {"ours-grey.jpg",
         [](const picture::Picture& p, std::string& o) { return picture::WriteJpeg(p, 95, o); }, 1},
        {"ours.tif",
         [](const picture::Picture& p, std::string& o) { return picture::WriteTiff(p, true, o); },
         4},
        {"ours.lwi",
         [](const picture::Picture& p, std::string& o) { return picture::WriteLwi(p, o); }, 3},
        {"ours-grey.lwi",
         [](const picture::Picture& p, std::string& o) { return picture::WriteLwi(p, o); }, 1},
    };
    for (const Made& m : made) {
        std::string bytes;
        ASSERT_TRUE(m.write(Small(m.channels), bytes)) << m.name;
        seeds.push_back(SeedFolder() / m.name);
        WriteFileBytes(seeds.back(), bytes);
    }
    ReaderSpec spec {"pictures", seeds, CaseFile("x.pic")};
    spec.text = false;
    spec.cases = 800;
    spec.read = [](const std::string& path) {
        picture::Picture p;
        std::string why;
        return picture::ReadPictureFile(path, p, &why);
    };
    Run(spec);
}

// LWI and JPEG files say where they end: a cut copy is never read as good.
TEST_F(Readers, PicturesCut)
{
    std::vector<std::filesystem::path> seeds = Seeds(kPictureFixtures, ".jpg");
    std::string bytes;
    picture::WriteLwi(Small(4), bytes);
    seeds.push_back(SeedFolder() / "ours.lwi");
    WriteFileBytes(seeds.back(), bytes);
    ReaderSpec spec {"cut pictures", seeds, CaseFile("x.pic")};
    spec.text = false;
    spec.truncationFails = true;
    spec.cases = 200;
    spec.read = [](const std::string& path) {
        picture::Picture p;
        std::string why;
        return picture::ReadPictureFile(path, p, &why);
    };
    Run(spec);
}

}  // namespace mutation
