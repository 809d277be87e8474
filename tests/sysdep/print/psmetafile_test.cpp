// Metafiles opened by templates: the records are checked before the system reads them, so a
// damaged length is refused instead of looping for ever.
#include <windows.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "kernel/arch/win32/sysdep/print/psgdi.h"
#include "tests/sysdep/print/ps_fixture.h"

namespace {

uint32_t Word(const std::string& b, size_t at)
{
    uint32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

void PutWord(std::string& b, size_t at, uint32_t v) { std::memcpy(&b[at], &v, 4); }

// Offsets of the records: the header first, the end record last.
std::vector<size_t> Records(const std::string& b)
{
    std::vector<size_t> at;
    for (size_t i = 0; i + 8 <= b.size() && Word(b, i + 4) >= 8; i += Word(b, i + 4))
        at.push_back(i);
    return at;
}

}  // namespace

class PssMetaFile : public PssTest {
protected:
    // A metafile of a rectangle and a line, as GDI writes it.
    std::string Made()
    {
        const std::filesystem::path emf = dir() / "made.emf";
        HDC screen = GetDC(nullptr);
        RECT frame = {0, 0, 1000, 500};
        HDC dc = CreateEnhMetaFileA(screen, emf.string().c_str(), &frame, nullptr);
        ReleaseDC(nullptr, screen);
        Rectangle(dc, 1, 1, 20, 10);
        MoveToEx(dc, 0, 0, nullptr);
        LineTo(dc, 30, 15);
        DeleteEnhMetaFile(CloseEnhMetaFile(dc));
        std::ifstream in(emf, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }

    bool Opens(const std::string& bytes)
    {
        const std::string path = Write("x.emf", bytes);
        void* mf = PssGdiOpenMetaFile(path.c_str());
        if (mf) PssGdiDeleteMetaFile(mf);
        return mf != nullptr;
    }
};

TEST_F(PssMetaFile, DamagedRecordsAreRefusedBeforeTheSystemReadsThem)
{
    const std::string good = Made();
    const std::vector<size_t> records = Records(good);
    ASSERT_GE(records.size(), 4u);
    const size_t second = records[1], last = records.back();
    ASSERT_EQ(Word(good, last), uint32_t(EMR_EOF));
    EXPECT_TRUE(Opens(good));
    struct {
        const char* what;
        size_t at;
        uint32_t value;
    } damages[] = {
        {"a record of length 0", second + 4, 0},
        {"a record of length 4", second + 4, 4},
        {"a length that is not whole words", second + 4, Word(good, second + 4) + 2},
        {"a record reaching past the end", second + 4, uint32_t(good.size())},
        {"a header claiming more bytes than the file", 48, uint32_t(good.size() + 64)},
        {"a header claiming fewer bytes than its own", 48, 40},
        {"no signature", 40, 0},
        {"not a header first", 0, 2},
        {"the end record missing", last, uint32_t(EMR_LINETO)},
    };
    for (auto& d : damages) {
        std::string bad = good;
        PutWord(bad, d.at, d.value);
        EXPECT_FALSE(Opens(bad)) << d.what;
    }
    // Zeros inserted inside a record: the lengths no longer add up.
    std::string inserted = good;
    inserted.insert(second + 8, std::string(4000, '\0'));
    PutWord(inserted, 48, uint32_t(inserted.size()));
    EXPECT_FALSE(Opens(inserted));
    EXPECT_FALSE(Opens(good.substr(0, good.size() - 4)));
    EXPECT_FALSE(Opens(""));
}

TEST_F(PssMetaFile, ATemplateGetsTheOpeningError)
{
    std::string bad = Made();
    PutWord(bad, Records(bad)[1] + 4, 0);
    const std::string path = Write("bad.emf", bad);
    std::vector<std::string> errors = Run(Literal(path) + " OpenMetaFile");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("(OpenMetaFile) can't read enhanced meta file (EMF)"),
              std::string::npos);
    EXPECT_EQ(PssStackCount(), 0);
}
