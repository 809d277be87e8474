// The picture cache: names in any case, counts, reloads of changed files with their listeners,
// resource pictures, unreadable files.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kernel/core/piccache.h"
#include "tests/support/temp_dir.h"

namespace {

// A 24-bit BMP of width x 1 pixels, all of one grey.
void WriteBmp(const std::filesystem::path& path, int width, uint8_t grey)
{
    // BMP rows are padded to a multiple of four bytes: width 3 needs 9 bytes and takes 12, width 5
    // needs 15 and takes 16.
    int row = (width * 3 + 3) & ~3;
    std::vector<uint8_t> bytes(54 + row, 0);
    // Writes the low byte first, as the format wants it, whatever the byte order of the host.
    auto put32 = [&](int at, uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(2, static_cast<uint32_t>(bytes.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(width));
    put32(22, 1);
    // Planes and bits per pixel are 16-bit fields; their high bytes stay zero from the vector's
    // fill.
    bytes[26] = 1;
    bytes[28] = 24;
    put32(34, static_cast<uint32_t>(row));
    for (int i = 0; i < width * 3; ++i) bytes[54 + i] = grey;
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // caller loads it or changes its time.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// A missing picture gives -1, which no real width equals, so the comparison fails instead of a
// null handle being measured.
int WidthOf(DibHandle dib) { return dib ? static_cast<int>(ZrGetDIBRect(dib).width) : -1; }

// Global because the listener is a plain function; SetUp empties it so that one test's reloads do
// not count in the next.
std::vector<std::string> gReloads;
void OnReload(void* name, void* data)
{
    // Both pointers are read as C strings, so a listener that can be called must be registered
    // with a text as its data.
    gReloads.push_back(std::string(static_cast<const char*>(name)) + "/" +
                       static_cast<const char*>(data));
}

// The cache outlives a single test, so TearDown empties it. That runs before dir_ is destroyed,
// while the picture files still exist.
class PictureCacheTest : public ::testing::Test {
protected:
    void SetUp() override { gReloads.clear(); }
    void TearDown() override { ClearPictureCache(); }
    std::string Name(const char* file) { return (dir_.path() / file).string(); }
    TempDir dir_ {"pictures"};
};

TEST_F(PictureCacheTest, NamesAreCaseBlindAndCounted)
{
    WriteBmp(dir_.path() / "logo.bmp", 3, 10);
    std::string upper = Name("Logo.BMP"), lower = Name("logo.bmp");
    // The whole path is lowered, folders included, because LoadPicture does the same to its
    // argument. The cast keeps negative char values away from tolower.
    for (char& c : lower) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    ASSERT_EQ(LoadPicture(upper.data(), 0), 1);
    EXPECT_EQ(upper, lower);  // lowered in place
    std::string again = Name("LOGO.bmp");
    ASSERT_EQ(LoadPicture(again.data(), 0), 1);
    EXPECT_EQ(GetPictureRefCount(lower.c_str()), 2);
    EXPECT_EQ(WidthOf(GetPicture(lower.data(), 0)), 3);
    // Two loads made the count 2 and GetPicture added nothing, so the first release keeps the
    // entry and the second drops it.
    ReleasePicture(lower.data(), 1);
    EXPECT_EQ(IsPictureCached(lower.data(), 1), 1);
    ReleasePicture(lower.data(), 1);
    EXPECT_EQ(IsPictureCached(lower.data(), 1), 0);
    std::string never = Name("never.bmp");
    ReleasePicture(never.data(), 1);  // nothing to do
    char empty[] = "";
    EXPECT_EQ(LoadPicture(empty, 0), 0);
    EXPECT_EQ(LoadPicture(nullptr, 0), 0);
}

TEST_F(PictureCacheTest, AChangedFileIsReloadedAndListenersHearIt)
{
    auto path = dir_.path() / "wood.bmp";
    WriteBmp(path, 2, 50);
    std::string name = Name("wood.bmp");
    char data[] = "toolbox";
    ASSERT_EQ(AddPictureListener(name.data(), data, &OnReload), 1);  // loads it first
    EXPECT_EQ(GetPictureRefCount(name.c_str()), 1);
    ASSERT_EQ(gReloads.size(), 0u);  // the listener came after the load

    WriteBmp(path, 5, 90);
    // Both writes may fall within the resolution of the file's time stamp; moving the time on by
    // ten seconds makes the change visible.
    std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) +
                                               std::chrono::seconds(10));
    ASSERT_EQ(LoadPicture(name.data(), 0), 1);
    // The reload keeps the entry and its count: one from adding the listener, one from this load.
    EXPECT_EQ(GetPictureRefCount(name.c_str()), 2);
    EXPECT_EQ(WidthOf(GetPicture(name.data(), 0)), 5);
    ASSERT_EQ(gReloads.size(), 1u);
    EXPECT_EQ(gReloads[0], name + "/toolbox");

    // Unchanged: no reload.
    ASSERT_EQ(LoadPicture(name.data(), 0), 1);
    EXPECT_EQ(gReloads.size(), 1u);
    EXPECT_EQ(RemovePictureListener(name.data(), data, &OnReload), 1);
    EXPECT_EQ(RemovePictureListener(name.data(), data, &OnReload), 0);
}

TEST_F(PictureCacheTest, UnreadablePicturesAreNotEntered)
{
    // The signature is right but 13 bytes cannot hold the headers, so the refusal has to come from
    // reading further.
    std::ofstream(dir_.path() / "broken.bmp") << "BM not really";
    std::string broken = Name("broken.bmp"), missing = Name("missing.bmp");
    EXPECT_EQ(LoadPicture(broken.data(), 0), 0);
    EXPECT_EQ(GetPicture(broken.data(), 1), nullptr);
    EXPECT_EQ(AddPictureListener(missing.data(), nullptr, &OnReload), 0);
    EXPECT_EQ(IsPictureCached(missing.data(), 1), 0);
    char resource[] = "#9999";  // no such bitmap in the test program
    EXPECT_EQ(LoadPicture(resource, 0), 0);
}

TEST_F(PictureCacheTest, PutPictureCountsAnExistingName)
{
    WriteBmp(dir_.path() / "a.bmp", 4, 1);
    std::string name = Name("a.bmp");
    ASSERT_EQ(LoadPicture(name.data(), 0), 1);
    DibHandle first = GetPicture(name.data(), 0);
    char put[] = "#7";
    // A copy, so that the two entries do not share one handle.
    PutPicture(put, ZrCopyDIB(first), 1);
    EXPECT_EQ(WidthOf(GetPicture(put, 0)), 4);
    EXPECT_EQ(LoadPicture(put, 0), 1);  // a resource name is never reloaded
    EXPECT_EQ(GetPictureRefCount("#7"), 2);
}

}  // namespace
