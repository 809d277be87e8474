// Surface lookup: 2D colours by type, state colours along the package chain and from StdCommon
// alone, the key texts and ids of looks, equality of looks, and what the 3D side is handed.
#include <gtest/gtest.h>

#include <map>

#include "kernel/basic/colour.h"
#include "tests/custom/surface/surface_fixture.h"

namespace surface_test {
namespace {

// The registered 3D side, as calls.
std::vector<std::string> g3DCalls;
// The hooks append one line of text per call, so a test can compare what was called, with which
// arguments and in which order, as one list of strings.
void PutState(SurfacePrim p, const char* pkg, const char* name, int32_t flag)
{
    g3DCalls.push_back(ZrFormat("state %u %s %s %d", p, pkg, name, flag));
}
void PutColour(SurfacePrim p, rgb c, const char* t, const char* r, const char* d)
{
    // The mask drops the top byte, the colour's kind, and leaves three bytes with red lowest, so
    // MakeRgb(1, 2, 3) is listed as 030201.
    g3DCalls.push_back(ZrFormat("colour %u %06x %s %s %s", p, c & 0xFFFFFF, t, r, d));
}
// All 32 bits are printed here, so a colour with a kind in its top byte would not pass for plain
// black.
void PutPlain(SurfacePrim p, rgb c) { g3DCalls.push_back(ZrFormat("plain %u %08x", p, c)); }
void PutTexture(SurfacePrim p, const char* file)
{
    g3DCalls.push_back(ZrFormat("texture %u %s", p, file));
}
void PutSpace(SurfacePrim p, const char* kind, const TextureSpace* t)
{
    // The number listed is cylScaleAround whatever the kind is, so for a mapping that is not
    // cylindrical it only shows the value that field happens to hold.
    g3DCalls.push_back(ZrFormat("space %u %s %g", p, kind, t->cylScaleAround));
}

// Fixture that records the 3D calls of each test and puts the global hooks back afterwards. Tests
// may replace the package hooks freely.
class SurfaceLookTest : public SurfaceTest {
protected:
    void SetUp() override
    {
        SurfaceTest::SetUp();
        // The list is shared by the whole file, so lines of an earlier test would otherwise stand
        // before this test's own.
        g3DCalls.clear();
        SetSurface3DHooks({&PutState, &PutColour, &PutPlain, &PutTexture, &PutSpace, nullptr});
    }
    void TearDown() override
    {
        SetSurface3DHooks({});
        // TearDown also runs after a failed ASSERT has left the test body, so replaced package
        // hooks never reach the next test.
        SetDbPkgHooks(saved_);
        SurfaceTest::TearDown();
    }

    // One surface of the class, replaced.
    void Declare(SurfaceRecord* s) { PutStdSurface(ClassTable(), s); }

    // Taken while the fixture object is built, before SetUp and the test body run, and so before a
    // test can install its own hooks.
    DbPkgHooks saved_ = GetDbPkgHooks();
};

// A chain of one step: ModelTest leads to Products, and the null for any other name ends the walk.
// The name must not be null, as strcmp reads it.
const char* ProductParent(const char* pkg)
{
    return std::strcmp(pkg, "ModelTest") == 0 ? "Products" : nullptr;
}

TEST_F(SurfaceLookTest, TwoDColoursByType)
{
    const rgb none = MakeRgbKind(RgbKindNone);
    Declare(NewSurface("Rgb", "", kSurfaceRgb, 1, NewSurfaceColor(MakeRgb(1, 2, 3), "", "", ""),
                       nullptr, nullptr, nullptr));
    Declare(NewSurface("RgbBare", "", kSurfaceRgb, 1, nullptr, nullptr, nullptr, nullptr));
    Declare(NewSurface("Texture", "", kSurfaceTexture, 1,
                       NewSurfaceColor(MakeRgb(9, 8, 7), "", "", ""), nullptr, nullptr, nullptr));
    // Without a colour record the type decides the answer: a texture falls back to index colour 1,
    // while the bare RGB surface above gives the none colour.
    Declare(NewSurface("TextureBare", "", kSurfaceTexture, 1, nullptr, nullptr, nullptr, nullptr));
    // The colour given here must not show through: an external surface answers none even when it
    // has a colour record.
    Declare(NewSurface("External", "", kSurfaceExternal, 1,
                       NewSurfaceColor(MakeRgb(1, 1, 1), "", "", ""), nullptr, nullptr, nullptr));
    Declare(NewSurface("Unknown", "", kSurfaceState, 1, nullptr,
                       NewSurfaceMaterialName("NoSuchState"), nullptr, nullptr));
    struct Case {
        const char* surface;
        rgb expected;
    } cases[] = {
        {"Rgb", MakeRgb(1, 2, 3)},
        {"RgbBare", none},
        {"BowlColor", MakeRgb(250, 235, 214)},
        {"Texture", MakeRgb(9, 8, 7)},
        {"TextureBare", GetIndexColor(1)},
        {"External", none},
        {"Unknown", none},
        {"Missing", none},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetSurfaceRGB(klass_, c.surface), c.expected) << c.surface;
    // Checked before the class without the property is asked, because that lookup does add a
    // report. A missing surface or an unknown state is answered silently.
    EXPECT_TRUE(Reports().empty()) << (Reports().empty() ? "" : Reports()[0]);
    // A holder without the property is reported, and answers the default colour.
    SnapperClass* bare = MakeClass("Bare");
    EXPECT_EQ(GetSurfaceRGB(bare, "Rgb"), none);
    EXPECT_TRUE(Reported("no such property ZR:property(Surfaces)"));
}

// A state of the object's package (through its ancestors) wins over StdCommon's; a state only
// the package has is the default colour for a record without holder.
TEST_F(SurfaceLookTest, StateColoursAlongThePackageChain)
{
    SetDbPkgHooks({&ProductParent, nullptr, nullptr});
    // The numbers of a row are red, green and blue, then the texture mark: Teak's 4, 5, 6, 1 comes
    // back below as MakeRgb(4, 5, 6) and as a texture state.
    DefineStateTable(
        "Products", {{"Beech", "@ProductBeech", 1, 2, 3, 0}, {"Teak", "@ProductTeak", 4, 5, 6, 1}});
    Declare(NewSurface("Teak", "", kSurfaceState, 1, nullptr, NewSurfaceMaterialName("Teak"),
                       nullptr, nullptr));
    Declare(NewSurface("Beech", "", kSurfaceState, 1, nullptr, NewSurfaceMaterialName("Beech"),
                       nullptr, nullptr));
    Snapper* obj = Place(klass_, 0, 0);
    EXPECT_EQ(GetSurfaceRGB(obj, "Beech"), MakeRgb(1, 2, 3));
    EXPECT_EQ(GetSurfaceRGB(obj, "Teak"), MakeRgb(4, 5, 6));
    // A record alone names no holder and so no package. Beech is then StdCommon's colour, not the
    // 1, 2, 3 that the object gets for the same surface.
    EXPECT_EQ(GetSurfaceRecordRGB(GetSurface(ClassTable(), "Beech")), MakeRgb(230, 166, 115));
    EXPECT_EQ(GetSurfaceRecordRGB(GetSurface(ClassTable(), "Teak")), MakeRgbKind(RgbKindNone));
    EXPECT_EQ(GetSurfaceStateColor("Beech"), MakeRgb(230, 166, 115));
    EXPECT_EQ(IsStateTexture(obj, "Teak"), 1);
    EXPECT_EQ(IsStateTexture(obj, "Beech"), 0);
    EXPECT_EQ(IsStateTexture(nullptr, "Teak"), 0);
    // A state only StdCommon's table has is its texture there too, as its colour is: the wood
    // scales on this package's objects.
    EXPECT_EQ(IsStateTexture(obj, "WrappedBeech"), 1);
    EXPECT_EQ(IsStateTexture(obj, "AntiqueWhite"), 0);
    EXPECT_STREQ(GetSurfaceStateExplanation(nullptr, "Beech"), "Beech");
    // The colours asked before follow the tables and the chain as they change.
    PutTupleINT("Products", "SurfaceStateColor", "Beech", "g", 9);
    // Only green was changed, so 1, 2, 3 becomes 1, 9, 3. An answer remembered from the first
    // lookup would still have 2 here.
    EXPECT_EQ(GetSurfaceRGB(obj, "Beech"), MakeRgb(1, 9, 3));
    // Defining the table again replaces all its rows. Beech is gone from Products, so the object
    // falls through to StdCommon's colour, while Teak stays.
    DefineStateTable("Products", {{"Teak", "@ProductTeak", 4, 5, 6, 1}});
    EXPECT_EQ(GetSurfaceRGB(obj, "Beech"), MakeRgb(230, 166, 115));
    EXPECT_EQ(GetSurfaceRGB(obj, "Teak"), MakeRgb(4, 5, 6));
    // With no parent hook the chain no longer reaches Products, so Teak is unknown again.
    // StdCommon does not depend on the chain and still answers for Beech.
    SetDbPkgHooks({nullptr, nullptr, nullptr});
    EXPECT_EQ(GetSurfaceRGB(obj, "Teak"), MakeRgbKind(RgbKindNone));
    EXPECT_EQ(GetSurfaceStateColor("Beech"), MakeRgb(230, 166, 115));
}

TEST_F(SurfaceLookTest, KeyTextsOfLooks)
{
    SurfaceRecord* rgb = NewSurface("R", "", kSurfaceRgb, 1,
                                    NewSurfaceColor(MakeRgb(200, 30, 40), "Custom", "Wood", "Oak"),
                                    nullptr, nullptr, nullptr);
    char buffer[kSurfaceKeySize];
    // The type comes first, then the texts of the colour record and red, green and blue in
    // decimal. The surface's own name, R, is not part of the key, so surfaces of different names
    // can share one.
    EXPECT_STREQ(SurfaceRecordDescription(rgb, buffer),
                 "RGB_Custom_none_matte_none_Wood_Oak_200_30_40");
    // The record owns the mapping from here on, and DeleteSurface at the end frees it with the
    // rest.
    rgb->textureSpace = NewTextureSpace("cylindrical", 1);
    rgb->textureSpace->cylScaleAround = 0.004;
    EXPECT_STREQ(SurfaceRecordDescription(rgb, buffer),
                 "RGB_Custom_none_matte_none_Wood_Oak_200_30_40_TxtSpc_1_cylindrical_0.004_1_"
                 "(0,0,0)_(1,0,0)_(0,0,1)");
    // Only the numbers that the kind uses enter the key: one scale for the x plane, two for uv,
    // two scales and three triples for spherical. The 0 before the kind is the ownMapping flag,
    // and a kind that is not recognised ends in None.
    struct Case {
        const char* kind;
        const char* key;
    } spaces[] = {
        {"arbitrary plane", "_TxtSpc_0_arbitrary plane_1_1_(0,0,0)_(0,1,0)_(0,0,-1)"},
        {"spherical", "_TxtSpc_0_spherical_1_1_(0,0,0)_(1,0,0)_(0,0,1)"},
        {"x plane", "_TxtSpc_0_x plane_1"},
        {"local auto axis", "_TxtSpc_0_local auto axis_1"},
        {"uv", "_TxtSpc_0_uv_1_1"},
        {"auto axis", "_TxtSpc_0_auto axis_None"},
    };
    for (const Case& c : spaces) {
        TextureSpace* t = NewTextureSpace(c.kind, 0);
        // Emptied so that the mapping's part is compared by itself. In a record's description the
        // same text follows the colour.
        buffer[0] = '\0';
        TextureSpaceKey(t, buffer);
        EXPECT_STREQ(buffer, c.key);
        DeleteTextureSpace(&t);
    }
    SurfaceRecord* state = NewSurface("S", "", kSurfaceState, 1, nullptr,
                                      NewSurfaceMaterialName("Beech"), nullptr, nullptr);
    EXPECT_STREQ(SurfaceRecordDescription(state, buffer), "State_Beech");
    SurfaceRecord* texture = NewSurface("T", "", kSurfaceTexture, 1, nullptr, nullptr,
                                        NewSurfaceMaterialName("a.jpg"), nullptr);
    EXPECT_STREQ(SurfaceRecordDescription(texture, buffer), "TEXTURE_a.jpg");
    SurfaceRecord* bare =
        NewSurface("B", "", kSurfaceTexture, 1, nullptr, nullptr, nullptr, nullptr);
    EXPECT_STREQ(SurfaceRecordDescription(bare, buffer), "None");
    EXPECT_STREQ(SurfaceRecordDescription(nullptr, buffer), "None");
    for (SurfaceRecord* s : {rgb, state, texture, bare}) DeleteSurface(s);
}

// Equal looks: same type and type key; texture spaces do not count, a missing part differs,
// a placeholder equals nothing.
TEST_F(SurfaceLookTest, EqualLooks)
{
    // A null name leaves out the state record and a null kind leaves out the mapping, which gives
    // the incomplete looks compared below.
    auto state = [](const char* name, const char* kind) {
        return NewSurface("S", "", kSurfaceState, 1, nullptr,
                          name ? NewSurfaceMaterialName(name) : nullptr, nullptr,
                          kind ? NewTextureSpace(kind, 1) : nullptr);
    };
    SurfaceRecord* a = state("Beech", "uv");
    SurfaceRecord* b = state("Beech", "cylindrical");
    SurfaceRecord* c = state("Oak", nullptr);
    SurfaceRecord* d = state(nullptr, nullptr);
    SurfaceRecord* e = state(nullptr, nullptr);
    SurfaceRecord* p = state("Beech", nullptr);
    p->type = kSurfacePlaceholder;
    EXPECT_EQ(SurfaceEquals(a, b), 1);
    EXPECT_EQ(SurfaceEquals(a, c), 0);
    // Both lack the state record and are otherwise alike, yet two missing parts do not count as
    // equal.
    EXPECT_EQ(SurfaceEquals(d, e), 0);
    // Even the same pointer on both sides is unequal when its type is the placeholder.
    EXPECT_EQ(SurfaceEquals(p, p), 0);
    EXPECT_EQ(SurfaceEquals(a, nullptr), 0);
    // Different mappings make different ids for objects of one class.
    Snapper* x = Place(klass_, 0, 0);
    Snapper* y = Place(klass_, 2, 0);
    Snapper* z = Place(klass_, 4, 0);
    EXPECT_EQ(SurfaceKeyId(x, "BowlColor"), SurfaceKeyId(y, "BowlColor"));
    // GetOwnSurfaces first gives y a copy of the class's table, so the new scale touches y alone.
    // x and z still read the class's table and keep sharing one id.
    GetSurface(GetOwnSurfaces(y), "BowlColor")->textureSpace->autoAxisScale = 2;
    EXPECT_NE(SurfaceKeyId(x, "BowlColor"), SurfaceKeyId(y, "BowlColor"));
    // The id includes the mapping but SurfaceEquals does not: these two looks have different ids
    // and are still equal.
    EXPECT_EQ(SurfaceEquals(GetSurface(GetHolderSurfaces(x), "BowlColor"),
                            GetSurface(GetHolderSurfaces(y), "BowlColor")),
              1);
    EXPECT_EQ(SurfaceKeyId(z, "BowlColor"), SurfaceKeyId(x, "BowlColor"));
    EXPECT_NE(SurfaceKeyId(x, "Rim"), SurfaceKeyId(x, "BowlColor"));
    for (SurfaceRecord* s : {a, b, c, d, e, p}) DeleteSurface(s);
}

// What each type hands the 3D side, and the mapping it gets.
TEST_F(SurfaceLookTest, ThreeDLooksByType)
{
    // Only the first file is usable as a texture: .gif is not a known image kind, and empty.jpg
    // has a known extension but no bytes.
    WriteBytes(dir() / "home" / "pics" / "oak.JPEG", "xx");
    WriteBytes(dir() / "home" / "pics" / "pic.gif", "GIF89a");
    WriteBytes(dir() / "home" / "pics" / "empty.jpg", "");
    auto texture = [](const char* name, const char* file) {
        SurfaceRecord* s = NewSurface(name, "", kSurfaceTexture, 0, nullptr, nullptr,
                                      file ? NewSurfaceMaterialName(file) : nullptr,
                                      NewTextureSpace("cylindrical", 0));
        // Differs from the 5 of the caller's fallback below, so the listed number tells which
        // mapping was used.
        s->textureSpace->cylScaleAround = 3;
        return s;
    };
    Declare(texture("Oak", "$ZR_HOME/pics/oak.JPEG"));
    Declare(texture("Gif", "$ZR_HOME/pics/pic.gif"));
    Declare(texture("Empty", "$ZR_HOME/pics/empty.jpg"));
    Declare(texture("None", nullptr));
    Declare(NewSurface("Rgb", "", kSurfaceRgb, 0, NewSurfaceColor(MakeRgb(1, 2, 3), "", "", ""),
                       nullptr, nullptr, nullptr));
    Declare(NewSurface("RgbBare", "", kSurfaceRgb, 0, nullptr, nullptr, nullptr, nullptr));
    for (const char* name :
         {"Oak", "Gif", "Empty", "None", "Rgb", "RgbBare", "BowlColor", "Missing"})
        ApplySurface(klass_, 7, name);
    // The surface holds the path with its variable, but the 3D side gets it expanded, so the
    // expected line needs the expanded form too.
    char oak[kPathBufSize];
    ExpandPathVars(oak, "$ZR_HOME/pics/oak.JPEG");
    // One line per surface, in the order of the names above. Gif, Empty and None all end as
    // PanelGrey, a missing surface as White, and an RGB surface without colour as plain black.
    const std::vector<std::string> expected = {
        std::string("texture 7 ") + oak,   "state 7 ZR PanelGrey 1",
        "state 7 ZR PanelGrey 1",          "state 7 ZR PanelGrey 1",
        "colour 7 030201 none matte none", "plain 7 00000000",
        "state 7 ZR AntiqueWhite 1",       "state 7 ZR White 1",
    };
    EXPECT_EQ(g3DCalls, expected);

    // The surface's own mapping only when it has one of its own; the caller's default else.
    g3DCalls.clear();
    TextureSpace* fallback = NewTextureSpace("cylindrical", 1);
    fallback->cylScaleAround = 5;
    ApplySurfaceTexture(klass_, 7, "Oak", fallback);
    // The flag alone switches the result: the same call first lists the fallback's 5 and now the
    // surface's own 3.
    GetSurface(ClassTable(), "Oak")->textureSpace->ownMapping = 1;
    ApplySurfaceTexture(klass_, 7, "Oak", fallback);
    // Neither this surface nor BowlColor is a texture, so both calls list nothing, although a
    // fallback is given.
    ApplySurfaceTexture(klass_, 7, "Rgb", fallback);
    ApplySurfaceTexture(klass_, 7, "BowlColor", fallback);  // no texture state
    // This form takes no fallback. The record's ownMapping is 0, so its cylindrical mapping is
    // passed over and local auto axis is used, the third line expected.
    ApplySurfaceRecordTexture(7, GetSurface(ClassTable(), "None"));
    EXPECT_EQ(g3DCalls, (std::vector<std::string> {"space 7 cylindrical 5", "space 7 cylindrical 3",
                                                   "space 7 local auto axis 1"}));
    // The fallback stays the caller's through all the calls and is freed here.
    DeleteTextureSpace(&fallback);
    // Without holder the render settings' default table answers.
    g3DCalls.clear();
    ApplySurface(nullptr, 8, "Floor");
    EXPECT_EQ(g3DCalls, (std::vector<std::string> {"state 8 ZR AntiqueWhite 1"}));
}

TEST_F(SurfaceLookTest, ImageKindsByExtension)
{
    // Case does not matter, and spellings of one format share a number, as tif and Tiff do with 3.
    // The dot is needed: the bare name jpg gives 0. The map is ordered by pointer, not by text, so
    // the checks run in no fixed order.
    const std::map<const char*, int> kinds = {
        {"a.tga", 1}, {"a.LWI", 2},  {"a.tif", 3}, {"a.Tiff", 3}, {"a.dib", 4}, {"a.BMP", 4},
        {"a.jpg", 5}, {"a.JPEG", 5}, {"a.gif", 0}, {"jpg", 0},    {"", 0}};
    for (const auto& [name, kind] : kinds) EXPECT_EQ(TextureImageKind(name), kind) << name;
}

}  // namespace
}  // namespace surface_test
