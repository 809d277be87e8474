// Surface records and tables: the binary form as bytes (written in version 112, read in versions
// 109, 110 and 112), tables read against a class's declared surfaces, merging by the donor's
// type, an object's own table on its first change, texture images as external files (not for
// undo's copies), counts beyond the file, and tables read or copied that save as they were.
#include <algorithm>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "kernel/basic/smallheap.h"
#include "kernel/core/undo/undo.h"
#include "tests/custom/surface/surface_fixture.h"

namespace surface_test {
namespace {

// A surface with every part, and the bytes its table is written as.
SurfaceRecord* FullSurface()
{
    SurfaceColor* colour = NewSurfaceColor(MakeRgb(200, 30, 40), "Custom", "Wood", "Oak");
    SurfaceRecord* s =
        NewSurface("Front", "SrfFront", kSurfaceRgb, 1, colour, NewSurfaceMaterialName("Beech"),
                   NewSurfaceMaterialName("wood.jpg"), NewTextureSpace("cylindrical", 1));
    s->textureSpace->cylScaleAround = 0.004;
    s->external = NewSurfaceExternalRef("src", "mat");
    return s;
}

std::string FullSurfaceBytes(int version)
{
    std::string b = Int(version);
    if (version > 110) b += Str("Front");
    b += Str("SrfFront") + Int(kSurfaceRgb) + Byte(1);
    b += Byte(1) + Str("Custom") + Byte(4) + Byte(200) + Byte(30) + Byte(40) + Str("none") +
         Str("matte") + Str("none") + Str("Wood") + Str("Oak");
    b += Byte(1) + Str("Beech");
    b += Byte(1) + Str("wood.jpg");
    std::string space = DefaultSpaceBytes("cylindrical", 1);
    // cylScaleAround follows the kind name, the flag, two reals and three triples.
    space.replace(Str("cylindrical").size() + 1 + 16 + 36, 8, Real(0.004));
    b += Byte(1) + space;
    if (version >= 110) b += Byte(1) + Str("src") + Str("mat");
    return b;
}

TEST_F(SurfaceTest, WritesVersion112AsTheFormatGivesIt)
{
    SurfaceTable* table = NewSurfaceTable();
    PutStdSurface(table, FullSurface());
    SetSurfaceTableCurrent(table, "Front");
    const std::string saved = SavedBytes(table);
    EXPECT_EQ(saved, Int(101) + Int(1) + Str("Front") + Str("Front") + FullSurfaceBytes(112));
    DeleteSurfaceTable(table);
    // Kept for the independent reader of the form (read_surfaces.py): a .srf file holds exactly
    // this.
    std::filesystem::create_directories(std::filesystem::path(ZR_CUSTOM_ARTIFACTS) / "surfaces");
    WriteBytes(std::filesystem::path(ZR_CUSTOM_ARTIFACTS) / "surfaces/full.srf", saved);
    // No surfaces: version and count only.
    SurfaceTable* empty = NewSurfaceTable();
    EXPECT_EQ(SavedBytes(empty), Int(101) + Int(0));
    EXPECT_EQ(SavedBytes(nullptr), Int(101) + Int(0));
    DeleteSurfaceTable(empty);
}

// The older forms: 110 without the name (taken from the table's entry), 109 without the
// external reference too.
TEST_F(SurfaceTest, ReadsVersions109To112)
{
    for (int version : {109, 110, 112, 140}) {
        SCOPED_TRACE(version);
        SurfaceTable* t = LoadBytes(Int(101) + Int(1) + Str("Front") + Str("Front") +
                                        FullSurfaceBytes(version > 112 ? 112 : version),
                                    nullptr);
        ASSERT_NE(t, nullptr);
        SurfaceRecord* s = GetSurface(t, "Front");
        ASSERT_NE(s, nullptr);
        EXPECT_STREQ(s->name, "Front");
        EXPECT_STREQ(s->label, "SrfFront");
        EXPECT_EQ(s->type, kSurfaceRgb);
        EXPECT_EQ(s->in2D, 1);
        EXPECT_EQ(s->color->colour, MakeRgb(200, 30, 40));
        EXPECT_STREQ(s->color->definedName, "Oak");
        EXPECT_STREQ(s->state->name, "Beech");
        EXPECT_STREQ(s->texture->name, "wood.jpg");
        EXPECT_EQ(s->textureSpace->cylScaleAround, 0.004);
        EXPECT_EQ(s->textureSpace->cylOrigin.x, 1.0f);
        EXPECT_EQ(s->external != nullptr, version >= 110);
        EXPECT_STREQ(t->current, "Front");
        EXPECT_EQ(s->owner, t);
        DeleteSurfaceTable(t);
    }
}

TEST_F(SurfaceTest, ExternalMaterialsReadAsColoursAndKindBitsStay)
{
    std::string surface = Int(112) + Str("X") + Str("L") + Int(kSurfaceExternal) + Byte(0) +
                          Byte(1) + Str("n") + Byte(7) + Byte(1) + Byte(2) + Byte(3) + Str("none") +
                          Str("matte") + Str("none") + Str(" ") + Str(" ") + Byte(0) + Byte(0) +
                          Byte(0) + Byte(1) + Str("src") + Str("mat");
    SurfaceTable* t = LoadBytes(Int(101) + Int(1) + Str(" ") + Str("X") + surface, nullptr);
    ASSERT_NE(t, nullptr);
    SurfaceRecord* s = GetSurface(t, "X");
    EXPECT_EQ(s->type, kSurfaceRgb);
    EXPECT_EQ(s->color->colour, (7u << 24) | 1u | (2u << 8) | (3u << 16));
    // Written back: the kind's three bits, other high bits gone.
    s->color->colour |= 0xF0000000u;
    EXPECT_EQ(SavedBytes(t).substr(4 + 4 + 3 + 3 + 4 + 3 + 3 + 4 + 1 + 1 + 3, 4),
              Byte(7) + Byte(1) + Byte(2) + Byte(3));
    DeleteSurfaceTable(t);
}

// Declared A and B, stored B and C: B comes from the file with the class's functions, C is read
// and dropped, and A keeps the declared look.
TEST_F(SurfaceTest, StoredTablesReadAgainstTheDeclaredOnes)
{
    SurfaceTable* declared = NewSurfaceTable();
    for (const char* name : {"A", "B"})
        PutStdSurface(declared,
                      NewSurface(name, name, kSurfaceState, 1, nullptr,
                                 NewSurfaceMaterialName("AntiqueWhite"), nullptr, nullptr));
    auto stored = [](const char* name, const char* state) {
        return Str(name) + Int(112) + Str(name) + Str(name) + Int(kSurfaceState) + Byte(0) +
               Byte(0) + Byte(1) + Str(state) + Byte(0) + Byte(0) + Byte(0);
    };
    SurfaceTable* t = LoadBytes(Int(101) + Int(2) + Str("B") + stored("B", "Beech") +
                                    stored("C", "Beech") + Str("trailing"),
                                declared);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(CountSurfaces(t), 2);
    EXPECT_STREQ(GetSurface(t, "B")->state->name, "Beech");
    EXPECT_EQ(GetSurfaceEntry(t, "B")->copy, GetSurfaceEntry(declared, "B")->copy);
    EXPECT_EQ(GetSurface(t, "C"), nullptr);
    ASSERT_NE(GetSurface(t, "A"), nullptr);
    EXPECT_STREQ(GetSurface(t, "A")->state->name, "AntiqueWhite");
    EXPECT_NE(GetSurface(t, "A"), GetSurface(declared, "A"));
    DeleteSurfaceTable(t);
    DeleteSurfaceTable(declared);
}

// Saved, read back and saved again, or copied and saved: the same bytes. "Floor" and "Roof" share
// a chain of the table's hash, as do many of twenty names, which also make the table grow.
TEST_F(SurfaceTest, ATableReadOrCopiedIsSavedAsItWas)
{
    std::vector<std::string> many;
    for (int i = 0; i < 20; i++) many.push_back("Part" + std::to_string(i));
    const std::vector<std::vector<std::string>> cases = {{"Floor", "Roof"}, many};
    for (const auto& names : cases) {
        SCOPED_TRACE(names.front());
        SurfaceTable* declared = NewSurfaceTable();
        for (size_t i = 0; i < names.size(); i++)
            PutStdSurface(declared, NewSurface(names[i].c_str(), "L", kSurfaceRgb, 0,
                                               NewSurfaceColor(MakeRgb(int(i), 0, 0), "Custom",
                                                               nullptr, nullptr),
                                               nullptr, nullptr, nullptr));
        SetSurfaceTableCurrent(declared, names.back().c_str());
        const std::string saved = SavedBytes(declared);
        for (const SurfaceTable* templ : {static_cast<const SurfaceTable*>(declared),
                                          static_cast<const SurfaceTable*>(nullptr)}) {
            SurfaceTable* read = LoadBytes(saved, templ);
            ASSERT_NE(read, nullptr);
            EXPECT_EQ(SavedBytes(read), saved) << (templ ? "read as declared" : "read alone");
            DeleteSurfaceTable(read);
        }
        SurfaceTable* copy = CopySurfaceTable(declared);
        EXPECT_EQ(SavedBytes(copy), saved) << "copied";
        DeleteSurfaceTable(copy);
        DeleteSurfaceTable(declared);
    }
}

// The stream cut anywhere, inside a name, a texture's name or a colour, reads as no table.
TEST_F(SurfaceTest, ACutTableReadsAsNone)
{
    SurfaceTable* t = NewSurfaceTable();
    PutStdSurface(t, NewSurface("Top", "SrfTop", kSurfaceRgb, 1,
                                NewSurfaceColor(MakeRgb(200, 10, 10), "Custom", nullptr, nullptr),
                                nullptr, nullptr, nullptr));
    PutStdSurface(t, NewSurface("Front", "SrfFront", kSurfaceTexture, 1, nullptr,
                                NewSurfaceMaterialName("WrappedBeech"),
                                NewSurfaceMaterialName("beech_grain.bmp"),
                                NewTextureSpace("local auto axis", 0)));
    const std::string whole = SavedBytes(t);
    ASSERT_NE(whole.rfind("beech_grain.bmp"), std::string::npos);
    for (const SurfaceTable* templ :
         {static_cast<const SurfaceTable*>(t), static_cast<const SurfaceTable*>(nullptr)})
        for (size_t cut = 0; cut < whole.size(); ++cut) {
            SurfaceTable* read = LoadBytes(whole.substr(0, cut), templ);
            EXPECT_EQ(read, nullptr) << cut << (templ ? " read as declared" : " read alone");
            DeleteSurfaceTable(read);
        }
    SurfaceTable* read = LoadBytes(whole, nullptr);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(SavedBytes(read), whole);
    DeleteSurfaceTable(read);
    DeleteSurfaceTable(t);
}

// Tables read one after the other are cut from shared blocks, yet each lives and dies on its own:
// half of them deleted in a scattered order, more read meanwhile and parts replaced in the rest
// leave every other table as it was read.
TEST_F(SurfaceTest, TablesReadTogetherLiveAndDieApart)
{
    SurfaceTable* declared = NewSurfaceTable();
    for (int i = 0; i < 12; i++)
        PutStdSurface(declared,
                      NewSurface(("Part" + std::to_string(i)).c_str(), "LabelOfAPart",
                                 kSurfaceState, 1, nullptr, NewSurfaceMaterialName("Beech"),
                                 nullptr, NewTextureSpace("cylindrical", 1)));
    const std::string one = SavedBytes(declared);
    constexpr int kTables = 300;
    std::string all;
    for (int i = 0; i < kTables; i++) all += one;
    WriteBytes(dir() / "many.bin", all);
    auto readAll = [&] {
        std::vector<SurfaceTable*> read;
        EXPECT_TRUE(BinOpen((dir() / "many.bin").string().c_str(), "rb"));
        for (int i = 0; i < kTables; i++) read.push_back(BinLoadSurfaceTable(declared));
        BinClose();
        ClearBinError();
        return read;
    };
    std::vector<SurfaceTable*> tables = readAll();
    std::mt19937 random(7);
    std::shuffle(tables.begin(), tables.end(), random);
    for (int i = 0; i < kTables / 2; i++) DeleteSurfaceTable(tables[i]);
    tables.erase(tables.begin(), tables.begin() + kTables / 2);
    std::vector<SurfaceTable*> more = readAll();
    for (size_t i = 0; i < tables.size(); i += 3)
        ReplaceSurfaceInTable(tables[i], "Part3", CopySurface(GetSurface(declared, "Part3")));
    tables.insert(tables.end(), more.begin(), more.end());
    for (SurfaceTable* table : tables) {
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(SavedBytes(table), one);
        DeleteSurfaceTable(table);
    }
    DeleteSurfaceTable(declared);
}

// A stored table walks in the order of the file, whatever the order a table's hash would give:
// a file of another writer, read and saved, and an object's table that had parts taken away
// (its hash stays as large as it was), saved, read and saved again, keep their bytes.
TEST_F(SurfaceTest, AStoredTableKeepsTheStoredOrder)
{
    auto stored = [](const std::string& name, int red) {
        return Str(name) + Int(112) + Str(name) + Str("L") + Int(kSurfaceRgb) + Byte(0) + Byte(1) +
               Str("Custom") + Byte(0) + Byte(red) + Byte(0) + Byte(0) + Str("none") +
               Str("matte") + Str("none") + Str(" ") + Str(" ") + Byte(0) + Byte(0) + Byte(0) +
               Byte(0);
    };
    std::string file = Int(101) + Int(26) + Str("Z");
    for (char c = 'Z'; c >= 'A'; c--) file += stored(std::string(1, c), c);
    SurfaceTable* read = LoadBytes(file, nullptr);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(SavedBytes(read), file);
    std::vector<std::string> walked;
    ForEachSurfaceEntry(read, [&](const char* name, SurfaceEntry*) { walked.push_back(name); });
    ASSERT_EQ(walked.size(), 26u);
    EXPECT_EQ(walked.front(), "Z");
    EXPECT_EQ(walked.back(), "A");
    DeleteSurfaceTable(read);

    // Twenty parts, fifteen taken away from the object's own table.
    SurfaceTable* declared = MakeClassSurfaces(klass_);
    for (int i = 0; i < 20; i++)
        PutStdSurface(declared,
                      NewSurface(("Part" + std::to_string(i)).c_str(), "L", kSurfaceRgb, 0,
                                 NewSurfaceColor(MakeRgb(i, 0, 0), "Custom", nullptr, nullptr),
                                 nullptr, nullptr, nullptr));
    Snapper* obj = Make(klass_, 0, 0);
    for (int i = 0; i < 15; i++) RemoveSurface(obj, ("Part" + std::to_string(i)).c_str());
    const std::string saved = SavedBytes(GetOwnSurfaces(obj));
    SurfaceTable* again = LoadBytes(saved, nullptr);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(CountSurfaces(again), CountSurfaces(GetOwnSurfaces(obj)));
    EXPECT_EQ(SavedBytes(again), saved);
    DeleteSurfaceTable(again);
}

TEST_F(SurfaceTest, CountsBeyondTheFileReadNothing)
{
    EXPECT_EQ(LoadBytes(Int(101) + Int(0), nullptr), nullptr);
    EXPECT_EQ(LoadBytes(Int(101) + Int(-5), nullptr), nullptr);
    // A count of a million in a few bytes is refused at once, not read a million times.
    EXPECT_EQ(LoadBytes(Int(101) + Int(1000000) + Str(" ") + Str("A"), nullptr), nullptr);
    // So is one entry in fewer bytes than the smallest surface takes.
    EXPECT_EQ(LoadBytes(Int(101) + Int(1) + Str(" ") + Str("A") + Int(112) + Str("A"), nullptr),
              nullptr);
}

TEST_F(SurfaceTest, MergeTakesThePartOfTheDonorsType)
{
    struct Case {
        int32_t donorType;
        const char* colour;  // the record whose colour the result has: "d" or "b"
        const char* state;
        const char* texture;  // texture and texture space
        const char* external;
    } cases[] = {
        {kSurfaceRgb, "d", "b", "b", "b"},
        {kSurfaceState, "b", "d", "b", "b"},
        {kSurfaceTexture, "b", "b", "d", "b"},
        {kSurfaceExternal, "b", "b", "b", "d"},
    };
    auto make = [](const char* tag, int32_t type, int in2D) {
        std::string t = tag;
        SurfaceRecord* s = NewSurface(
            (t + "name").c_str(), (t + "label").c_str(), type, in2D,
            NewSurfaceColor(MakeRgb(t == "d" ? 1 : 2, 0, 0), t.c_str(), nullptr, nullptr),
            NewSurfaceMaterialName(t.c_str()), NewSurfaceMaterialName(t.c_str()),
            NewTextureSpace(t.c_str(), 1));
        s->external = NewSurfaceExternalRef(t.c_str(), t.c_str());
        return s;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.donorType);
        SurfaceRecord* donor = make("d", c.donorType, 0);
        SurfaceRecord* base = make("b", kSurfaceRgb, 1);
        SurfaceRecord* m = MergeSurface(donor, base);
        EXPECT_EQ(m->type, c.donorType);
        EXPECT_STREQ(m->name, "bname");
        EXPECT_STREQ(m->label, "blabel");
        EXPECT_EQ(m->in2D, 1);
        EXPECT_STREQ(m->color->name, c.colour);
        EXPECT_STREQ(m->state->name, c.state);
        EXPECT_STREQ(m->texture->name, c.texture);
        EXPECT_STREQ(m->textureSpace->kindName, c.texture);
        EXPECT_STREQ(m->external->source, c.external);
        EXPECT_NE(m->color, (std::string(c.colour) == "d" ? donor : base)->color);
        DeleteSurface(m);
        DeleteSurface(donor);
        DeleteSurface(base);
    }
    EXPECT_EQ(MergeSurface(nullptr, nullptr), nullptr);
}

TEST_F(SurfaceTest, RecordsAndKinds)
{
    SurfaceColor* c = NewSurfaceColor(MakeRgb(1, 2, 3), nullptr, nullptr, nullptr);
    EXPECT_STREQ(c->name, " ");
    EXPECT_STREQ(c->category, " ");
    EXPECT_STREQ(c->definedName, " ");
    EXPECT_STREQ(c->transparency, "none");
    EXPECT_STREQ(c->reflectance, "matte");
    DeleteSurfaceColor(c);
    EXPECT_EQ(TextureSpaceKindOf("local auto axis"), kTextureSpaceLocalAutoAxis);
    EXPECT_EQ(TextureSpaceKindOf("Local auto axis"), 0);
    EXPECT_EQ(TextureSpaceKindOf("uv"), kTextureSpaceUV);
    EXPECT_EQ(TextureSpaceKindOf(nullptr), 0);
    TextureSpace* t = NewTextureSpace("uv", 0);
    SetArbitraryPlaneTextureSpace(&t, 2, 3, NewFloatTriple(1, 2, 3), NewFloatTriple(0, 0, 1),
                                  NewFloatTriple(0, 1, 0));
    EXPECT_STREQ(t->kindName, "arbitrary plane");
    EXPECT_EQ(t->arbScale, 2);
    EXPECT_EQ(t->arbOrigin.z, 3.0f);
    EXPECT_EQ(t->ownMapping, 0);
    DeleteTextureSpace(&t);
    EXPECT_EQ(t, nullptr);
    EXPECT_EQ(CopyTextureSpace(nullptr), nullptr);
    EXPECT_EQ(CopySurface(nullptr), nullptr);
    EXPECT_EQ(GetSurface(nullptr, "x"), nullptr);
    DeleteSurface(nullptr);
    DeleteSurfaceTable(nullptr);
}

// An object reads its class's table until its first change, which gives it a copy; removing a
// surface from it leaves the class's table whole.
TEST_F(SurfaceTest, AnObjectGetsItsOwnTableOnItsFirstChange)
{
    Snapper* a = Place(klass_, 0, 0);
    Snapper* b = Place(klass_, 2, 0);
    EXPECT_EQ(OwnTable(a), nullptr);
    EXPECT_EQ(GetHolderSurfaces(a), ClassTable());
    SurfaceTable* own = GetOwnSurfaces(a);
    ASSERT_NE(own, ClassTable());
    EXPECT_EQ(OwnTable(a), own);
    EXPECT_EQ(GetSurfaceTableOwner(own), a);
    EXPECT_EQ(GetSurfaceTableOwner(ClassTable()), nullptr);
    SetSurfaceState(GetSurface(own, "BowlColor"), NewSurfaceMaterialName("Beech"));
    EXPECT_STREQ(GetSurface(ClassTable(), "BowlColor")->state->name, "AntiqueWhite");
    EXPECT_EQ(GetHolderSurfaces(b), ClassTable());
    RemoveSurface(b, "Rim");
    EXPECT_EQ(GetSurface(GetHolderSurfaces(b), "Rim"), nullptr);
    EXPECT_NE(GetSurface(ClassTable(), "Rim"), nullptr);
    // A name put again replaces the surface under it.
    PutStdSurface(own,
                  NewSurface("Rim", "Other", kSurfaceRgb, 0, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(CountSurfaces(own), 2);
    EXPECT_STREQ(GetSurface(own, "Rim")->label, "Other");
    DeleteSnapper(a);
    EXPECT_EQ(GetSurfaceTableOwner(own), nullptr);
}

// Every number of a mapping comes back in its place, from a stream and from a file read by its
// descriptor.
TEST_F(SurfaceTest, EveryNumberOfAMappingComesBack)
{
    for (int mode : {1, 0}) {
        SetBinFileMode(mode);
        SurfaceRecord* s = NewSurface("Top", "SrfTop", kSurfaceTexture, 0, nullptr, nullptr,
                                      nullptr, NewTextureSpace("spherical", 1));
        TextureSpace* t = s->textureSpace;
        double* reals[] = {&t->arbScale,      &t->arbAspectRatio,   &t->cylScaleAround,
                           &t->cylScaleAlong, &t->sphLatitudeScale, &t->sphLongitudeScale,
                           &t->xPlaneScale,   &t->yPlaneScale,      &t->zPlaneScale,
                           &t->autoAxisScale, &t->uScale,           &t->vScale};
        FloatTriple* triples[] = {&t->arbOrigin, &t->arbNormal, &t->arbUp,
                                  &t->cylCentre, &t->cylOrigin, &t->cylAxis,
                                  &t->sphCentre, &t->sphOrigin, &t->sphAxis};
        for (size_t i = 0; i < std::size(reals); i++) *reals[i] = 0.001 * (i + 1) - 7;
        for (size_t i = 0; i < std::size(triples); i++)
            *triples[i] = {0.5f * i, -0.25f * i - 1, 1000.0f + i};
        const std::string path = (dir() / "space.bin").string();
        ASSERT_TRUE(BinOpen(path.c_str(), "wb"));
        BinSaveSurface(s);
        ASSERT_EQ(BinClose(), 0);
        ASSERT_TRUE(BinOpen(path.c_str(), "rb"));
        SurfaceRecord* back = BinLoadSurface();
        BinClose();
        ASSERT_NE(back, nullptr);
        ASSERT_NE(back->textureSpace, nullptr);
        TextureSpace* b = back->textureSpace;
        EXPECT_STREQ(b->kindName, "spherical");
        EXPECT_EQ(b->ownMapping, 1);
        double* backReals[] = {&b->arbScale,      &b->arbAspectRatio,   &b->cylScaleAround,
                               &b->cylScaleAlong, &b->sphLatitudeScale, &b->sphLongitudeScale,
                               &b->xPlaneScale,   &b->yPlaneScale,      &b->zPlaneScale,
                               &b->autoAxisScale, &b->uScale,           &b->vScale};
        FloatTriple* backTriples[] = {&b->arbOrigin, &b->arbNormal, &b->arbUp,
                                      &b->cylCentre, &b->cylOrigin, &b->cylAxis,
                                      &b->sphCentre, &b->sphOrigin, &b->sphAxis};
        for (size_t i = 0; i < std::size(reals); i++)
            EXPECT_EQ(*backReals[i], 0.001 * (i + 1) - 7) << "mode " << mode << " real " << i;
        for (size_t i = 0; i < std::size(triples); i++) {
            EXPECT_EQ(backTriples[i]->x, 0.5f * i) << "mode " << mode << " triple " << i;
            EXPECT_EQ(backTriples[i]->y, -0.25f * i - 1) << "mode " << mode << " triple " << i;
            EXPECT_EQ(backTriples[i]->z, 1000.0f + i) << "mode " << mode << " triple " << i;
        }
        DeleteSurface(s);
        DeleteSurface(back);
    }
}

// The records' blocks at the edges of every cell size and beyond the largest: each keeps what was
// written into it while the others are written, given back and taken again.
TEST(SurfaceBlocks, EachBlockKeepsItsBytes)
{
    const size_t sizes[] = {1, 24, 25, 56, 57, 88, 89, 120, 121, 184, 185, 248, 249, 4000};
    std::vector<std::pair<unsigned char*, size_t>> blocks;
    for (int round = 0; round < 3; round++)
        for (size_t n : sizes) {
            auto* block = static_cast<unsigned char*>(TakeSurfaceBlock(n));
            ASSERT_NE(block, nullptr);
            EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % alignof(double), 0u);
            std::memset(block, static_cast<int>(blocks.size() % 251), n);
            blocks.emplace_back(block, n);
        }
    auto intact = [&](size_t i) {
        for (size_t k = 0; k < blocks[i].second; k++)
            if (blocks[i].first[k] != i % 251) return false;
        return true;
    };
    for (size_t i = 0; i < blocks.size(); i += 2) GiveSurfaceBlock(blocks[i].first);
    for (size_t i = 0; i < blocks.size(); i += 2) {
        blocks[i].first = static_cast<unsigned char*>(TakeSurfaceBlock(blocks[i].second));
        std::memset(blocks[i].first, static_cast<int>(i % 251), blocks[i].second);
    }
    for (size_t i = 0; i < blocks.size(); i++) EXPECT_TRUE(intact(i)) << "block " << i;
    for (auto& [block, n] : blocks) GiveSurfaceBlock(block);
    GiveSurfaceBlock(nullptr);
}

// Blocks given back all together are taken again in the order of their places, one after the
// other, as a drawing read after another was closed reads its records.
TEST(SurfaceBlocks, CellsAllGivenBackAreTakenAgainInTheirOrder)
{
    // The module keeps cells of its own only over the C library's heap; the small-block heap
    // keeps its own (test_custom_library_heap runs this with the C library's).
    if (CurrentHeapMode() != HeapMode::Library) GTEST_SKIP() << "the module's cells are not used";
    constexpr size_t kBytes = 150, kCell = 192, kCount = 3000;
    std::vector<char*> first, second;
    for (size_t i = 0; i < kCount; i++)
        first.push_back(static_cast<char*>(TakeSurfaceBlock(kBytes)));
    for (char* block : first) GiveSurfaceBlock(block);
    for (size_t i = 0; i < kCount; i++)
        second.push_back(static_cast<char*>(TakeSurfaceBlock(kBytes)));
    size_t following = 0;
    for (size_t i = 1; i < kCount; i++) following += second[i] - second[i - 1] == kCell;
    EXPECT_GT(following, kCount * 9 / 10);
    // The same places again, none new.
    std::vector<char*> a = first, b = second;
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    EXPECT_EQ(a, b);
    for (char* block : second) GiveSurfaceBlock(block);
}

// A texture image of an object's surface is one external file of the drawing; the copies undo
// takes of the object register nothing, and the object's end takes the file off the list.
TEST_F(SurfaceTest, TexturesAreExternalFilesOfTheirObjects)
{
    WriteBytes(dir() / "tex" / "oak.jpg", std::string(3000, 'x'));
    const std::string path = (dir() / "tex" / "oak.jpg").string();
    Snapper* obj = Place(klass_, 0, 0);
    SurfaceRecord* s = GetSurface(GetOwnSurfaces(obj), "BowlColor");
    s->type = kSurfaceTexture;
    SetSurfaceTexture(s, NewSurfaceMaterialName(path.c_str()));
    ASSERT_EQ(CountExternalFiles(), 1u);
    std::vector<CExternalFile*> list;
    ListExternalFilesInUse(list);
    EXPECT_EQ(list[0]->GetFileSize(), 3);
    EXPECT_STREQ(list[0]->GetExternalFileKinds(), ".tif;.tiff;.tga;.dib;.bmp;.jpg;.jpeg;.lwi");
    // The user's key: the object's address, its class and the surface.
    CStr key;
    list[0]->GetExternalFileKey(key);
    char expected[200];
    std::snprintf(expected, sizeof expected, "%#llx %s BowlColor",
                  static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(obj)),
                  static_cast<const ClassRecordHead*>(obj->klass)->name);
    EXPECT_STREQ(static_cast<const char*>(key), expected);
    const std::vector<std::string> archived = ListArchivableFiles();
    ASSERT_EQ(archived.size(), 1u);
    EXPECT_NE(archived[0].find("oak.jpg"), std::string::npos);
    // Setting the same record again changes nothing.
    SetSurfaceTexture(s, s->texture);
    SetSurfaceTexture(s, nullptr);
    EXPECT_EQ(CountExternalFiles(), 1u);

    UndoChangeObj(obj);
    EndUndoStep();
    EXPECT_EQ(CountExternalFiles(), 1u);
    // A second object with its own copy of the look lists the file for itself.
    Snapper* other = Place(klass_, 3, 0);
    PutStructProp(other, &zcs::Surfaces, reinterpret_cast<intptr_t>(GetHolderSurfaces(obj)));
    EXPECT_EQ(CountExternalFiles(), 2u);
    DeleteSnapper(other);
    EXPECT_EQ(CountExternalFiles(), 1u);
    FreeUndo();
    EXPECT_EQ(CountExternalFiles(), 1u);
    DeleteSnapper(obj);
    EXPECT_EQ(CountExternalFiles(), 0u);
}

// The property's save and load: the object's table comes back against its class's table, with
// the texture registered for the object that reads it.
TEST_F(SurfaceTest, TheTableTravelsWithItsObject)
{
    WriteBytes(dir() / "floor.bmp", "BM");
    Snapper* obj = Place(klass_, 0, 0);
    SurfaceTable* own = GetOwnSurfaces(obj);
    SurfaceRecord* s = GetSurface(own, "Rim");
    SetSurfaceTexture(s, NewSurfaceMaterialName((dir() / "floor.bmp").string().c_str()));
    RemoveSurface(obj, "BowlColor");
    const std::string path = (dir() / "prop.bin").string();
    ASSERT_TRUE(BinOpen(path.c_str(), "wb"));
    SaveSurfacesProp(obj, reinterpret_cast<intptr_t>(own));
    ASSERT_EQ(BinClose(), 0);
    DeleteSnapper(obj);
    ASSERT_EQ(CountExternalFiles(), 0u);

    Snapper* loaded = Place(klass_, 0, 0);
    ASSERT_TRUE(BinOpen(path.c_str(), "rb"));
    intptr_t cell = 0;
    LoadSurfacesProp(loaded, &cell);
    BinClose();
    auto* table = reinterpret_cast<SurfaceTable*>(cell);
    ASSERT_NE(table, nullptr);
    PutProp(loaded, &zcs::Surfaces, cell);
    EXPECT_EQ(GetSurfaceTableOwner(table), loaded);
    EXPECT_NE(GetSurface(table, "Rim")->texture, nullptr);
    // The part removed before the save is the class's again.
    EXPECT_STREQ(GetSurface(table, "BowlColor")->state->name, "AntiqueWhite");
    EXPECT_EQ(CountExternalFiles(), 1u);
}

}  // namespace
}  // namespace surface_test
