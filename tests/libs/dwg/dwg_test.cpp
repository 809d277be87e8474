// The DWG reader and writer: the fixtures written as R13, R14, 2000 and 2004 read back equal, the
// drawing program's files read whole, other releases refused with their names, damaged objects
// skipped, previews kept.
#include "tests/libs/dwg/points.h"
#include "tests/libs/dwg/support.h"

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace dwg;

// Stems without directory or extension; Fixture() adds both. The round trip through the newer
// releases and the comparison of Release 12 DWG with its DXF twin both walk this list, so a name
// added here is tested in both.
const char* const kFixtures[] = {"entities-r12", "entities-2000", "xref-host", "umlauts-2007"};
// The releases whose files are compared by handle. Release 12 can be written too, but its DWG
// keeps no handles, so FindBlock(b.handle) and the like would find nothing; it has tests of its
// own that match by name and position.
const Version kDwgVersions[] = {Version::AC1012, Version::AC1014, Version::AC1015, Version::AC1018,
                                Version::AC1021};

// Takes a stem, while Sample() below takes the whole file name with its extension. The macro is
// wrapped in std::string first because two C strings cannot be joined with +.
std::string Fixture(const char* name) { return std::string(ZR_DWG_DATA) + "/" + name + ".dxf"; }
std::string Sample(const char* name) { return std::string(ZR_DWG_SAMPLES) + "/" + name; }

// Gives null when the bytes are refused, with the reason in LastError() and LastErrorText().
// Otherwise the caller owns the drawing and has to pass it to CloseDrawing. The length goes along
// with the pointer, so zero bytes inside the file do not end it.
Drawing* FromBytes(const std::string& bytes)
{
    return ReadDrawingBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), nullptr);
}

// Saves to memory and hands the bytes back as a string, so that tests can compare, cut and patch
// them. A failed save is noted by EXPECT and does not stop the test; the caller's own check on the
// drawing read back has to do that.
std::string Dwg(Drawing* d, Version v, SaveReport* report = nullptr)
{
    Vec<uint8_t> out;
    EXPECT_TRUE(SaveDrawingBytes(d, &out, FileKind::Dwg, v, nullptr, report)) << LastErrorText();
    return std::string(out.begin(), out.end());
}

// Cuts the number off an anonymous block's name: "*U12" and "*U7" both become "*U", while "PLAN2"
// stays whole because it does not begin with '*'. The digits are taken from the end, so the loop
// stops at the last character that is no digit, at the latest at the '*'.
std::string Stem(const Str& name)
{
    std::string s(name.c_str());
    if (!s.empty() && s[0] == '*')
        while (!s.empty() && s.back() >= '0' && s.back() <= '9') s.pop_back();
    return s;
}

// Tells whether an entity of kind k is expected back under its own kind and handle from DWG of
// release v. The round trip uses it to sort what must return from what may go missing, and the
// sample test to count the same kinds on both sides.
bool HeldInDwg(Kind k, Version v)
{
    if (k == Kind::Region || k == Kind::Solid3D || k == Kind::Body || k == Kind::Proxy)
        return false;
    // R13 has neither kind. The two differ in the report: a hatch counts as dropped, a lightweight
    // polyline does not, which is why the caller leaves LwPolyline out of its count of lost
    // entities.
    if (v == Version::AC1012 && (k == Kind::Hatch || k == Kind::LwPolyline)) return false;
    return true;
}

// Compares by handle, not by position in the file: blocks, layers and entities of the source are
// looked up in the copy by the handle they had. Additions in the copy are therefore allowed, but
// anything held in the release must be found with equal values.
TEST(DwgFile, TheFixturesReadBackEqualFromEveryRelease)
{
    // Set up before the first drawing is opened and asked after the last is closed, so each
    // drawing opened in the loops has to be closed within them. A failing ASSERT leaves the test
    // at once and never reaches the balance.
    dwgtest::HostBalance balance;
    for (const char* name : kFixtures) {
        Drawing* d = OpenDrawing(Fixture(name).c_str());
        ASSERT_NE(d, nullptr) << LastErrorText();
        for (Version v : kDwgVersions) {
            std::string where = std::string(name) + " as " + VersionString(v);
            SaveReport report;
            std::string bytes = Dwg(d, v, &report);
            // A DWG file begins with its six-character version string, "AC1015" for 2000, so the
            // release written can be told from the bytes before the reader is trusted with them.
            ASSERT_EQ(bytes.compare(0, 6, VersionString(v)), 0) << where;
            Drawing* back = FromBytes(bytes);
            ASSERT_NE(back, nullptr) << where << ": " << LastErrorText();
            EXPECT_FALSE(back->recovered) << where;
            EXPECT_EQ(back->version, v);
            // Runs over all blocks of the drawing, not one, since report.dropped is a single total
            // for the save.
            int32_t gone = 0;
            for (const Block& b : d->blocks) {
                const Block* other = back->FindBlock(b.handle);
                ASSERT_NE(other, nullptr) << where << " " << b.name;
                // Anonymous blocks are numbered anew on reading, as CAD programs do.
                EXPECT_EQ(Stem(other->name), Stem(b.name)) << where;
                // Pointers into the source's own entity lists. They hold as long as d is neither
                // changed nor closed, which is the case until the comparison is done.
                std::vector<const Entity*> held;
                for (const Entity& e : b.entities) {
                    if (HeldInDwg(e.kind, v))
                        held.push_back(&e);
                    else
                        gone += e.kind != Kind::LwPolyline;
                }
                // Gathered in the order of the copy and limited to handles in held. What a
                // conversion has put in the file, such as the R13 form of a lightweight polyline,
                // is thus passed over and does not upset the count.
                std::vector<const Entity*> got;
                for (const Entity& e : other->entities)
                    for (const Entity* h : held)
                        if (h->header.handle == e.header.handle) got.push_back(&e);
                ASSERT_EQ(got.size(), held.size()) << where << " " << b.name;
                // Pairs are matched by position in two lists that were each filled in file order.
                // Two entities that changed places in the copy would meet the wrong partner here
                // and differ in kind, layer or points.
                for (size_t k = 0; k < held.size(); k++) {
                    EXPECT_EQ(got[k]->kind, held[k]->kind) << where;
                    // Layers are compared as handles, which works because these releases keep
                    // them. The Release 12 test has to go through the layer's name instead.
                    EXPECT_EQ(got[k]->header.layer, held[k]->header.layer) << where;
                    EXPECT_EQ(got[k]->header.color, held[k]->header.color) << where;
                    // The points are compared for equality with no tolerance: DWG stores doubles
                    // in binary, so a round trip has no rounding to excuse.
                    std::vector<Vec3> a = dwgtest::EntityPoints(*held[k]),
                                      c = dwgtest::EntityPoints(*got[k]);
                    ASSERT_EQ(a.size(), c.size()) << where << " " << KindName(held[k]->kind);
                    for (size_t i = 0; i < a.size(); i++) {
                        EXPECT_EQ(a[i].x, c[i].x) << where;
                        EXPECT_EQ(a[i].y, c[i].y) << where;
                        EXPECT_EQ(a[i].z, c[i].z) << where;
                    }
                }
            }
            // Checked after all blocks, when gone is complete. An entity the writer leaves out
            // without counting it fails here even though the lists above agree.
            EXPECT_EQ(report.dropped, gone) << where;
            for (const Layer& l : d->layers) {
                const Layer* o = back->FindLayer(l.handle);
                ASSERT_NE(o, nullptr) << where;
                EXPECT_EQ(o->name, l.name);
                EXPECT_EQ(o->color, l.color) << where << " " << l.name;
                // Just the lowest three bits, which in the layer's flags are frozen (1), frozen in
                // new viewports (2) and locked (4). Higher bits may differ between source and
                // copy.
                EXPECT_EQ(o->flags & 7, l.flags & 7) << where << " " << l.name;
            }
            // The two defaults differ on purpose of the check: a source that names no current
            // layer counts as being on "0", but the copy has to state it. Were the copy to lack
            // the variable, it would give "" and fail.
            EXPECT_EQ(back->HeaderText("$CLAYER", ""), d->HeaderText("$CLAYER", "0"));
            CloseDrawing(back);
        }
        CloseDrawing(d);
    }
    balance.Expect();
}

// The object map lists the objects by handle whether their handles lie close together or far
// apart (lines added after the drawing's next handle jumped far ahead): every line reads back
// with its handle and end point, in the order it was added.
TEST(DwgFile, ObjectsOfHandlesFarApartAreFoundThroughTheMap)
{
    dwgtest::HostBalance balance;
    // Three spacings of the same forty lines: handles in one run, a gap of 2^20 (1048576) and a
    // gap of 2^44, which does not fit in 32 bits and so needs long handles in the map.
    for (Handle jump : {Handle(0), Handle(1) << 20, Handle(1) << 44}) {
        Drawing* d = CreateDrawing(Version::AC1015);
        ASSERT_NE(d, nullptr);
        std::vector<Handle> added;
        for (int i = 0; i < 40; i++) {
            if (i == 20 && jump) d->nextHandle += jump;
            Entity line = MakeEntity(Kind::Line);
            line.As<LineData>() = {{0, 0, 0}, {double(i), 1, 0}};
            // Block handle 0 stands for model space, which is blocks[0] when read back.
            added.push_back(AddEntity(d, 0, line));
        }
        for (Version v : kDwgVersions) {
            const std::string where = std::to_string(jump) + " as " + VersionString(v);
            Drawing* back = FromBytes(Dwg(d, v));
            ASSERT_NE(back, nullptr) << where << ": " << LastErrorText();
            EXPECT_FALSE(back->recovered) << where;
            // Kept in the order of the file with no sorting by handle, so that comparing index by
            // index below also checks the order.
            std::vector<const Entity*> lines;
            for (const Entity& e : back->blocks[0].entities)
                if (e.kind == Kind::Line) lines.push_back(&e);
            ASSERT_EQ(lines.size(), added.size()) << where;
            for (size_t i = 0; i < lines.size(); i++) {
                EXPECT_EQ(lines[i]->header.handle, added[i]) << where;
                EXPECT_EQ(lines[i]->As<LineData>().end.x, double(i)) << where;
            }
            CloseDrawing(back);
        }
        CloseDrawing(d);
    }
    balance.Expect();
}

// 2004 holds an entity's true colour beside its index.
// A plan of objects as an export makes it: a block each (a long text, a short one, a mesh),
// inserted in model space. Its save asks the heap for memory a few times, not for each object
// (each object's bits go into the room the one before left), and every object reads back.
TEST(DwgFile, APlanOfBlocksIsSavedWithFewRequestsForMemoryAndReadsBack)
{
    dwgtest::HostBalance balance;
    constexpr int kObjects = 300;
    Drawing* d = CreateDrawing(Version::AC1015);
    ASSERT_NE(d, nullptr);
    // Counts what the loop adds, 19 for one object: two texts, the mesh, its 14 vertices, the end
    // of the mesh, and the insert. With 300 objects that is 5700.
    size_t entities = 0;
    for (int i = 0; i < kObjects; i++) {
        Block b;
        // All 300 blocks carry the same anonymous name. They are told apart by the handle AddBlock
        // returns, and after reading by their position in the list.
        b.name = "*U";
        const Handle h = AddBlock(d, b);
        // A stop is needed here, since handle 0 would send the block's entities to model space in
        // the calls that follow.
        ASSERT_NE(h, 0u);
        Entity text = MakeEntity(Kind::Text);
        text.As<TextData>().text = ("Object " + std::to_string(i) + std::string(200, 'x')).c_str();
        text.As<TextData>().height = 0.25;
        AddEntity(d, h, text);
        // The same variable is changed and added a second time. The checks on es[0] and es[1]
        // below make sure that the first text has kept its own long string.
        text.As<TextData>().text = std::to_string(i).c_str();
        AddEntity(d, h, text);
        Entity mesh = MakeEntity(Kind::Polyline);
        // Flag 64 makes the polyline a polyface mesh. In such a mesh M and N are no grid size but
        // the number of corner points, 8, and of faces, 6, which is why 14 vertices follow.
        mesh.As<PolylineData>().flags = 64;
        mesh.As<PolylineData>().meshM = 8;
        mesh.As<PolylineData>().meshN = 6;
        AddEntity(d, h, mesh);
        for (int k = 0; k < 14; k++) {
            Entity v = MakeEntity(Kind::Vertex);
            VertexData& vd = v.As<VertexData>();
            // The first eight vertices are corner points (64 and 128 set). For k = 5 the position
            // is (i, 1, 1.5): 5 & 1 is 1, and 5 >> 2 is 1, plus 0.5. The reading below checks just
            // this one.
            if (k < 8) {
                vd.flags = 64 | 128;
                vd.position = {double(i), double(k & 1), double(k >> 2) + 0.5};
            } else {
                // The last six are faces: 128 without 64, and corner numbers in place of a
                // position. The numbers count from 1, as 0 means no corner, and wrap round after
                // 8: k = 8 gives 1, 2, 3, 4 and k = 13 gives 6, 7, 8, 1.
                vd.flags = 128;
                for (int c = 0; c < 4; c++) vd.index[c] = int16_t(1 + (k + c) % 8);
            }
            AddEntity(d, h, v);
        }
        AddEntity(d, h, MakeEntity(Kind::SeqEnd));
        Entity insert = MakeEntity(Kind::Insert);
        // The insert names its block by handle. The name would not do, being "*U" for all of them.
        insert.As<InsertData>().block = h;
        insert.As<InsertData>().insertion = {double(i), 2, 0};
        AddEntity(d, 0, insert);
        entities += 19;
    }
    // Completed before counting: the count is the writer's alone.
    std::string first = Dwg(d, Version::AC1015);
    // The counter is a running total, so the difference around one save is what that save asked
    // for.
    const int64_t before = GetHostCounts().allocations;
    std::string bytes = Dwg(d, Version::AC1015);
    const int64_t asked = GetHostCounts().allocations - before;
    // Two saves of an unchanged drawing give the same bytes. This also shows that the first save
    // left nothing behind in the drawing that alters the second.
    EXPECT_EQ(bytes, first);
    // With 5700 entities the limit is 285, fewer than the 300 blocks. One request for each block
    // would already fail, let alone one for each entity.
    EXPECT_LT(asked, int64_t(entities / 20)) << entities << " entities";
    for (Version v : kDwgVersions) {
        SCOPED_TRACE(VersionString(v));
        Drawing* back = FromBytes(Dwg(d, v));
        ASSERT_NE(back, nullptr) << LastErrorText();
        // Two blocks stand before those added: model space at 0 and paper space at 1. Object i is
        // therefore blocks[i + 2] below.
        ASSERT_EQ(back->blocks.size(), size_t(kObjects) + 2);
        EXPECT_EQ(back->blocks[0].entities.size(), size_t(kObjects));
        // The first two, the middle one and the last. An object written into room left by the one
        // before it would show the neighbour's values if something stayed behind, and the first
        // has no neighbour before it.
        for (int i : {0, 1, kObjects / 2, kObjects - 1}) {
            const Vec<Entity>& es = back->blocks[size_t(i) + 2].entities;
            ASSERT_EQ(es.size(), 18u) << i;  // the end of the mesh kept with its vertices
            EXPECT_EQ(es[0].As<TextData>().text,
                      ("Object " + std::to_string(i) + std::string(200, 'x')).c_str());
            EXPECT_EQ(es[1].As<TextData>().text, std::to_string(i).c_str());
            EXPECT_EQ(es[2].As<PolylineData>().flags & 64, 64);
            // Three entities stand before the vertices (two texts and the polyline), so 3 + k is
            // vertex k of the loop above.
            EXPECT_EQ(es[3 + 5].As<VertexData>().position.z, 1.5);
            EXPECT_EQ(es[3 + 5].As<VertexData>().position.x, double(i));
            EXPECT_EQ(es[3 + 13].As<VertexData>().index[3], int16_t(1 + 16 % 8));
        }
        CloseDrawing(back);
    }
    CloseDrawing(d);
}

// Sets a colour index and a true colour on one entity and expects both from a 2004 file, each with
// its own value, and no true colour on the rest.
TEST(DwgFile, ATrueColourComesBackFrom2004)
{
    Drawing* d = OpenDrawing(Fixture("entities-2000").c_str());
    ASSERT_NE(d, nullptr);
    // A reference into the drawing's own list, still read after the save. The drawing has to stay
    // open, and its entity list unchanged, until the last check.
    Entity& e = d->blocks[0].entities[0];
    e.header.color = 5;
    e.header.trueColor = 0x12A4F0;
    Drawing* back = FromBytes(Dwg(d, Version::AC1018));
    ASSERT_NE(back, nullptr) << LastErrorText();
    const Entity* got = nullptr;
    for (const Entity& x : back->blocks[0].entities)
        if (x.header.handle == e.header.handle) got = &x;
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->header.color, 5);
    EXPECT_EQ(got->header.trueColor, 0x12A4F0);
    // The value -1 means that there is no true colour; 0 could not say so, as it is black. This
    // catches a reader that carries the colour of one entity over to the next.
    for (const Entity& x : back->blocks[0].entities) {
        if (&x != got) {
            EXPECT_EQ(x.header.trueColor, -1);
        }
    }
    CloseDrawing(back);
    CloseDrawing(d);
}

// Takes a drawing with umlauts through DWG of 2000, which stores texts in the drawing's code page.
// The expected strings hold one byte for each umlaut, as in Windows-1252, where 0xFC is a small u
// umlaut.
TEST(DwgFile, TextsOfEveryKindComeBackWithTheirValues)
{
    Drawing* d = OpenDrawing(Fixture("umlauts-2007").c_str());
    ASSERT_NE(d, nullptr);
    Drawing* back = FromBytes(Dwg(d, Version::AC1015));
    ASSERT_NE(back, nullptr);
    // The literal is split because a hex escape takes in all hex digits that follow it: written in
    // one piece, the 'c' of "che" would join the escape. The long text below is split for the same
    // reason before 'e', 'f' and 'b', but not before 'p'.
    const Layer* kitchen = back->FindLayerByName("K\xfc"
                                                 "che");
    ASSERT_NE(kitchen, nullptr);
    bool text = false, block = back->FindBlockByName("T\xfcrblatt") != nullptr;
    // The text may be any entity of model space, so the loop gathers with |= and a later text that
    // differs does not undo a match.
    for (const Entity& e : back->blocks[0].entities)
        if (e.kind == Kind::Text)
            text |= e.As<TextData>().text == "Gr\xf6\xdf"
                                             "e: \xc4pfel, \xd6"
                                             "fen, \xdc"
                                             "berma\xdf";
    EXPECT_TRUE(text);
    EXPECT_TRUE(block);
    CloseDrawing(back);
    CloseDrawing(d);
}

// Each sample is read, checked on a few points that go wrong easily, written in its own release
// and read again. The table gives one kind to look for in each file, not a full list of contents.
TEST(DwgFile, TheDrawingProgramsFilesReadWhole)
{
    struct Case {
        const char* file;
        Version version;
        Kind kind;  // one kind the file holds in model space
    } cases[] = {
        {"example-r13.dwg", Version::AC1012, Kind::Dimension},
        {"example-r14.dwg", Version::AC1014, Kind::Hatch},
        {"2000-Arc.dwg", Version::AC1015, Kind::Arc},
        {"2000-Ellipse.dwg", Version::AC1015, Kind::Ellipse},
        {"2000-Leader.dwg", Version::AC1015, Kind::Leader},
        {"2000-Line.dwg", Version::AC1015, Kind::Line},
        {"2000-Multiline.dwg", Version::AC1015, Kind::MLine},
        {"2000-Polyline.dwg", Version::AC1015, Kind::LwPolyline},
        {"2000-Spline.dwg", Version::AC1015, Kind::Spline},
        {"2000-Text.dwg", Version::AC1015, Kind::MText},
        {"2000-entities-2d.dwg", Version::AC1015, Kind::Insert},
        {"2000-entities-3d.dwg", Version::AC1015, Kind::Face3D},
        {"2004-Arc.dwg", Version::AC1018, Kind::Arc},
        {"2004-Ellipse.dwg", Version::AC1018, Kind::Ellipse},
        {"2004-HatchG.dwg", Version::AC1018, Kind::Hatch},
        {"2004-Leader.dwg", Version::AC1018, Kind::Leader},
        {"2004-Line.dwg", Version::AC1018, Kind::Line},
        {"2004-Polyline.dwg", Version::AC1018, Kind::LwPolyline},
        {"2004-Text.dwg", Version::AC1018, Kind::MText},
        {"2007-Arc.dwg", Version::AC1021, Kind::Arc},
        {"2007-Ellipse.dwg", Version::AC1021, Kind::Ellipse},
        {"2007-Leader.dwg", Version::AC1021, Kind::Leader},
        {"2007-Line.dwg", Version::AC1021, Kind::Line},
        {"2007-Polyline.dwg", Version::AC1021, Kind::LwPolyline},
        {"2007-Text.dwg", Version::AC1021, Kind::MText},
    };
    dwgtest::HostBalance balance;
    for (const Case& c : cases) {
        // The version is asked in two ways, from the file alone and from the drawing opened from
        // it, and the two have to agree with the table.
        EXPECT_EQ(ReadFileVersion(Sample(c.file).c_str()), c.version) << c.file;
        Drawing* d = OpenDrawing(Sample(c.file).c_str());
        ASSERT_NE(d, nullptr) << c.file << ": " << LastErrorText();
        // A file of the drawing program has to pass without repair. If this flag is set, some
        // object or section was not understood, even when the entities looked for are there.
        EXPECT_FALSE(d->recovered) << c.file;
        EXPECT_EQ(d->version, c.version);
        bool found = false;
        for (const Entity& e : d->blocks[0].entities) found |= e.kind == c.kind;
        EXPECT_TRUE(found) << c.file << " " << KindName(c.kind);
        const Layer* zero = d->FindLayerByName("0");
        ASSERT_NE(zero, nullptr) << c.file;
        // Its line type is one of the drawing's (2007 gives a material handle before it).
        const LineType* lt = d->FindLineType(zero->lineType);
        ASSERT_NE(lt, nullptr) << c.file;
        // Compared without regard to case, as names in a drawing's tables are, so a file that
        // spells the line type in capitals passes too.
        EXPECT_STRCASEEQ(lt->name.c_str(), "Continuous") << c.file;
        // Written again in its own release, it reads back with the same entities.
        Version as = c.version;
        // The release stays the same, so no kind has to be converted and the counts of both sides
        // can be compared directly.
        Drawing* back = FromBytes(Dwg(d, as));
        ASSERT_NE(back, nullptr) << c.file << ": " << LastErrorText();
        EXPECT_FALSE(back->recovered);
        size_t count = 0, again = 0;
        // Both sides are filtered alike. Solids and proxies do not count, nor do hatches and
        // lightweight polylines in the R13 file, so a loss of these is not held against the copy.
        for (const Entity& e : d->blocks[0].entities) count += HeldInDwg(e.kind, as);
        for (const Entity& e : back->blocks[0].entities) again += HeldInDwg(e.kind, as);
        EXPECT_EQ(again, count) << c.file;
        CloseDrawing(back);
        CloseDrawing(d);
    }
    balance.Expect();
}

// The CAD program's 2D polyline sample holds its polylines only in the two arrow blocks its
// dimension style names; its model space is empty as written (libredwg-web finds it empty too).
TEST(DwgFile, ThePolyline2DSampleKeepsItsPolylinesInItsArrowBlocks)
{
    Drawing* d = OpenDrawing(Sample("2000-PolyLine2D.dwg").c_str());
    ASSERT_NE(d, nullptr) << LastErrorText();
    EXPECT_FALSE(d->recovered);
    EXPECT_TRUE(d->blocks[0].entities.empty());
    struct Case {
        const char* block;
        const char* kinds;  // the block's entities, one letter each
    } cases[] = {{"_ARCHTICK", "PVVS"}, {"_DOT", "PVVSL"}, {"_OPEN30", "LLL"}};
    for (const Case& c : cases) {
        const Block* b = d->FindBlockByName(c.block);
        ASSERT_NE(b, nullptr) << c.block;
        // One letter for each entity in list order, so "PVVS" is a polyline, its two vertices and
        // their end mark. Any other kind gives '?', which fails the comparison and shows at which
        // place it stood.
        std::string kinds;
        for (const Entity& e : b->entities)
            kinds += e.kind == Kind::Polyline ? 'P'
                     : e.kind == Kind::Vertex ? 'V'
                     : e.kind == Kind::SeqEnd ? 'S'
                     : e.kind == Kind::Line   ? 'L'
                                              : '?';
        EXPECT_EQ(kinds, c.kinds) << c.block;
    }
    CloseDrawing(d);
}

// 2007 keeps texts as UTF-16 in a stream of their own, those of extended data in the data: an
// MTEXT's text, its style's name and its column data come as the CAD program wrote them, and the
// active viewport's values after 2007's own.
TEST(DwgFile, The2007TextsComeWithTheirValues)
{
    Drawing* d = OpenDrawing(Sample("2007-Text.dwg").c_str());
    ASSERT_NE(d, nullptr) << LastErrorText();
    EXPECT_FALSE(d->recovered);
    const Entity* mtext = nullptr;
    for (const Entity& e : d->blocks[0].entities)
        if (e.kind == Kind::MText) mtext = &e;
    ASSERT_NE(mtext, nullptr);
    const MTextData& t = mtext->As<MTextData>();
    // With the start position 0, rfind looks at the beginning alone, so a result of 0 means that
    // the text begins with these words. Whatever follows them is left open.
    EXPECT_EQ(std::string(t.text.c_str()).rfind("This a multiline text to check", 0), 0u)
        << t.text.c_str();
    EXPECT_DOUBLE_EQ(t.height, 0.2);
    EXPECT_DOUBLE_EQ(t.referenceWidth, 13.031885241836363);
    ASSERT_EQ(mtext->header.xdata.size(), 1u);
    const Vec<XDataItem>& items = mtext->header.xdata[0].items;
    // At least two items are needed for the first and the last to be different ones; on an empty
    // list front() and back() would be undefined.
    ASSERT_GE(items.size(), 2u);
    // Group code 1000 is a string in extended data. The begin and end marks at both ends show that
    // the list was read to its end and in step, not just that its first text is right.
    EXPECT_EQ(items.front().code, 1000);
    EXPECT_EQ(std::string(items.front().text.c_str()), "ACAD_MTEXT_COLUMN_INFO_BEGIN");
    EXPECT_EQ(std::string(items.back().text.c_str()), "ACAD_MTEXT_COLUMN_INFO_END");
    const TextStyle* style = nullptr;
    // The style is found through the handle the text holds. That its name is not empty shows that
    // the table's own strings were found too, as they are read apart from the MTEXT's.
    for (const TextStyle& s : d->textStyles)
        if (s.handle == t.style) style = &s;
    ASSERT_NE(style, nullptr);
    EXPECT_FALSE(style->name.empty());
    // The active viewport past 2007's lighting values: the whole screen, the usual zoom.
    const ViewportRecord* active = nullptr;
    for (const ViewportRecord& v : d->viewports)
        if (std::string(v.name.c_str()) == "*Active") active = &v;
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->lowerLeft.x, 0.0);
    EXPECT_EQ(active->lowerLeft.y, 0.0);
    EXPECT_EQ(active->upperRight.x, 1.0);
    EXPECT_EQ(active->upperRight.y, 1.0);
    EXPECT_EQ(active->circleZoom, 1000);
    CloseDrawing(d);
}

// Checks the refusal from the error code to the words shown: no drawing, the right version kept in
// LastVersion(), and a message in both languages that names the release and points to DXF.
TEST(DwgFile, OtherReleasesAreRefusedWithTheirNamesAndDxfSuggested)
{
    struct Case {
        const char* file;
        const char* patch;  // a version string written over the 2000 sample's
        Version version;
        const char* release;
    } cases[] = {
        {"2010-Line.dwg", nullptr, Version::AC1024, "AutoCAD 2010"},
        // Release 2.0 and 1.4 are named; a string of no release is told as older or unknown.
        {"2000-Line.dwg", "AC1.50", Version::AC1_50, "Release 2.0"},
        {"2000-Line.dwg", "AC1.40", Version::AC1_40, "Release 1.4"},
        {"2000-Line.dwg", "AC0999", Version::Unknown, "Release 2.10"},
        {"2000-Line.dwg", "AC1032", Version::AC1032, "AutoCAD 2018"},
        {"2000-Line.dwg", "AC1027", Version::AC1027, "AutoCAD 2013"},
    };
    for (const Case& c : cases) {
        std::string bytes = dwgtest::ReadFile(Sample(c.file));
        ASSERT_FALSE(bytes.empty()) << c.file;
        // Just the first six bytes change; the rest stays a whole 2000 file. The refusal can thus
        // come from the version string alone. Without a patch the sample is taken as it is.
        if (c.patch) memcpy(bytes.data(), c.patch, 6);
        EXPECT_EQ(FromBytes(bytes), nullptr) << c.file;
        EXPECT_EQ(LastError(), kVersionRefused) << c.file;
        // The version has to be kept apart from the drawing, since a refused file gives no drawing
        // to ask.
        EXPECT_EQ(LastVersion(), c.version) << c.file;
        std::string text = LastErrorText();
        EXPECT_NE(text.find(c.release), std::string::npos) << text;
        // The file's own six characters, nothing after them.
        std::string code = "(" + bytes.substr(0, 6) + ")";
        // The code is taken from the patched bytes, so the row with "AC1032" looks for "(AC1032)".
        // The closing bracket right after it is what rules out further characters.
        EXPECT_NE(text.find(code), std::string::npos) << text;
        EXPECT_EQ(text.find('?'), std::string::npos) << text;
        // The last argument chooses the language, 0 for English and 1 for German. Both are built
        // straight from the version, without reading a file first.
        Str en = ErrorMessage(kVersionRefused, c.version, 0),
            de = ErrorMessage(kVersionRefused, c.version, 1);
        EXPECT_NE(en.find(c.release), Str::npos) << en.c_str();
        EXPECT_NE(de.find(c.release), Str::npos) << de.c_str();
        EXPECT_NE(en.find("DXF"), Str::npos);
        EXPECT_NE(de.find("DXF"), Str::npos);
        EXPECT_NE(de.find("Zeichnung"), Str::npos);
        EXPECT_EQ(de.find("unknown"), Str::npos) << de.c_str();
    }
}

// Release 12 and older, as libredwg-web reads them less the erased records (their type has the
// high bit; libredwg-web lists them) and with what it leaves out (traces, the 3D lines of R9
// and R10, the second polyline of R9 and R10, whose vertices follow a jump back from the extra
// section).
TEST(DwgFile, Release12AndOlderAreReadWithTheirTablesBlocksAndEntities)
{
    using Counts = std::map<std::string, int>;
    const Counts r2 = {{"POINT", 2},  {"LINE", 1},     {"ARC", 1},    {"CIRCLE", 1}, {"TEXT", 1},
                       {"TRACE", 1},  {"INSERT", 2},   {"SHAPE", 1},  {"SOLID", 1},  {"ATTDEF", 1},
                       {"ATTRIB", 1}, {"POLYLINE", 1}, {"VERTEX", 3}, {"SEQEND", 2}};
    Counts r9 = {{"POINT", 1},  {"LINE", 2},   {"ARC", 1},       {"CIRCLE", 1},
                 {"TEXT", 1},   {"TRACE", 1},  {"INSERT", 2},    {"SHAPE", 1},
                 {"SOLID", 1},  {"ATTDEF", 1}, {"ATTRIB", 1},    {"POLYLINE", 2},
                 {"VERTEX", 6}, {"SEQEND", 3}, {"DIMENSION", 1}, {"3DFACE", 1}};
    Counts r11 = r9;
    r11["LINE"] = 1;
    r11["POLYLINE"] = 1;
    r11["VERTEX"] = 3;
    r11["SEQEND"] = 2;
    Counts r11flat = r11;
    r11flat.erase("3DFACE");
    // The contents of the anonymous block that holds the picture of the dimension. R9 and R10 draw
    // it with one line more than R11.
    const Counts dim9 = {{"LINE", 4}, {"POINT", 3}, {"SOLID", 2}};
    const Counts dim11 = {{"LINE", 3}, {"POINT", 3}, {"SOLID", 2}};
    struct Case {
        const char* file;
        Version version;
        Counts model;
        std::map<std::string, Counts> blocks;
        Vec3 point;  // the first POINT
    } cases[] = {
        {"r2.10-block.dwg",
         Version::AC2_10,
         {},
         {{"ABCDEFGHIJKLMNOPQRSTUVWXYZ12345", {{"LINE", 1}}}, {"BLOCK", {{"LINE", 1}}}},
         {}},
        {"r2.10-entities.dwg",
         Version::AC2_10,
         r2,
         {{"BLOCK1", {{"LINE", 1}}}, {"BLOCK2", {{"ATTDEF", 1}}}},
         {1, 2, 0}},
        {"r9-entities.dwg",
         Version::AC1004,
         r9,
         {{"BLOCK1", {{"LINE", 1}}}, {"BLOCK2", {{"ATTDEF", 1}}}, {"*D", dim9}},
         {1, 2, 0}},
        {"r10-entities.dwg",
         Version::AC1006,
         r9,
         {{"BLOCK1", {{"LINE", 1}}}, {"BLOCK2", {{"ATTDEF", 1}}}, {"*D", dim9}},
         {1, 2, 0}},
        {"r11-entities-2d.dwg",
         Version::AC1009,
         r11flat,
         {{"BLOCK1", {{"LINE", 1}}}, {"BLOCK2", {{"ATTDEF", 1}}}, {"*D", dim11}},
         {1, 2, 3}},
        {"r11-entities-3d.dwg",
         Version::AC1009,
         r11,
         {{"BLOCK1", {{"LINE", 1}}}, {"BLOCK2", {{"ATTDEF", 1}}}, {"*D", dim11}},
         {1, 2, 3}},
    };
    // Counts entities by name. A proxy goes under the name of its class, so an entity that was not
    // understood appears in the result by that name. As kinds not met are absent from the map,
    // comparing two maps finds extra kinds as well as missing ones.
    auto counts = [](const Vec<Entity>& list) {
        Counts c;
        for (const Entity& e : list)
            c[e.kind == Kind::Proxy ? e.As<ProxyData>().className.c_str() : KindName(e.kind)]++;
        return c;
    };
    dwgtest::HostBalance balance;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(ReadFileVersion(Sample(c.file).c_str()), c.version);
        Drawing* d = OpenDrawing(Sample(c.file).c_str());
        ASSERT_NE(d, nullptr) << LastErrorText();
        EXPECT_FALSE(d->recovered);
        EXPECT_EQ(d->version, c.version);
        EXPECT_EQ(counts(d->blocks[0].entities), c.model);
        std::map<std::string, Counts> blocks;
        // Starts past model space and paper space, which are not in the table's list of blocks.
        for (size_t i = 2; i < d->blocks.size(); i++)
            blocks[d->blocks[i].name.c_str()] = counts(d->blocks[i].entities);
        EXPECT_EQ(blocks, c.blocks);
        ASSERT_NE(d->FindLayerByName("0"), nullptr);
        // The block sample has an empty model space, and all checks below need a point and a text.
        // The drawing has to be closed here, as continue passes by the CloseDrawing at the end of
        // the loop.
        if (c.model.empty()) {
            CloseDrawing(d);
            continue;
        }
        // Two truth values that must be opposite: the layer exists in all these files except that
        // of Release 2.10. For 2.10 this compares false with true, for the others true with false.
        EXPECT_NE(d->FindLayerByName("DEFPOINTS") != nullptr, c.version == Version::AC2_10);
        const Entity* point = nullptr;
        const Entity* text = nullptr;
        for (const Entity& e : d->blocks[0].entities) {
            // Keeps the first point and passes over later ones, since the table gives the place of
            // the first. There is a single TEXT by the counts, so that one needs no such care.
            if (e.kind == Kind::Point && !point) point = &e;
            if (e.kind == Kind::Text) text = &e;
            // Every insert names a block of the drawing, every entity a layer.
            if (e.kind == Kind::Insert) {
                EXPECT_NE(d->FindBlock(e.As<InsertData>().block), nullptr);
            }
            if (e.kind == Kind::Dimension) {
                const Block* b = d->FindBlock(e.As<DimensionData>().block);
                ASSERT_NE(b, nullptr);
                EXPECT_EQ(std::string(b->name.c_str()), "*D");
            }
            EXPECT_NE(d->FindLayer(e.header.layer), nullptr) << KindName(e.kind);
        }
        ASSERT_NE(point, nullptr);
        EXPECT_EQ(point->As<PointData>().position.x, c.point.x);
        EXPECT_EQ(point->As<PointData>().position.y, c.point.y);
        EXPECT_EQ(point->As<PointData>().position.z, c.point.z);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(std::string(text->As<TextData>().text.c_str()), "FOO");
        // The insert with attributes: its ATTRIB follows it, then the SEQEND.
        const Vec<Entity>& m = d->blocks[0].entities;
        // Written as i + 2 < size so that m[i + 2] stays within the list. With size() - 2 a list
        // of fewer than two entities would wrap round to a huge unsigned number.
        for (size_t i = 0; i + 2 < m.size(); i++)
            if (m[i].kind == Kind::Insert && m[i].As<InsertData>().attributesFollow) {
                EXPECT_EQ(m[i + 1].kind, Kind::Attrib);
                EXPECT_EQ(std::string(m[i + 1].As<TextData>().tag.c_str()), "ATTR2");
                EXPECT_EQ(m[i + 2].kind, Kind::SeqEnd);
            }
        CloseDrawing(d);
    }
    // The second polyline of R9 stands in the extra section and its vertices in the main one.
    Drawing* d = OpenDrawing(Sample("r9-entities.dwg").c_str());
    ASSERT_NE(d, nullptr);
    // The x values alone tell the polylines apart: 5, 6, 7 belong to the first and 5.5, 6.5, 7.5
    // to the second. Any other order would mean that the jump between the sections was taken at
    // the wrong place or its vertices given to the wrong polyline.
    std::vector<double> xs;
    for (const Entity& e : d->blocks[0].entities)
        if (e.kind == Kind::Vertex) xs.push_back(e.As<VertexData>().position.x);
    EXPECT_EQ(xs, (std::vector<double> {5, 6, 7, 5.5, 6.5, 7.5}));
    CloseDrawing(d);
    // Release 12 gives the elevation of 2D entities as their z.
    d = OpenDrawing(Sample("r11-entities-2d.dwg").c_str());
    ASSERT_NE(d, nullptr);
    for (const Entity& e : d->blocks[0].entities)
        if (e.kind == Kind::Arc) {
            EXPECT_EQ(e.As<ArcData>().centre.z, 5.0);
        }
    CloseDrawing(d);
    balance.Expect();
}

// The SHAPE of the older samples as the Release 12 layout gives it: its number, size and
// shape file's style; written as DWG of R12 and read back it is the same, written as DXF
// (R12 and 2000) it comes back named by its number, where its shape file is not at hand.
TEST(DwgFile, OlderShapesComeBackFromDwgAndDxf)
{
    dwgtest::HostBalance balance;
    // Gives the shape of model space and checks on the way that there is exactly one. Without any
    // it gives null, which the callers stop at.
    auto shapeOf = [](const Drawing* d) -> const Entity* {
        const Entity* found = nullptr;
        int n = 0;
        for (const Entity& e : d->blocks[0].entities)
            if (e.kind == Kind::Shape) found = &e, n++;
        EXPECT_EQ(n, 1);
        return found;
    };
    // Styles are compared by their font file and not by handle, since DWG of R12 keeps no handles
    // and the copy numbers its styles itself. The "?" stands for a handle without a style.
    auto fontOf = [](Drawing* d, Handle h) {
        const TextStyle* s = d->FindTextStyle(h);
        return s ? std::string(s->font.c_str()) : std::string("?");
    };
    for (const char* file : {"r2.10-entities.dwg", "r9-entities.dwg", "r10-entities.dwg",
                             "r11-entities-2d.dwg", "r11-entities-3d.dwg"}) {
        SCOPED_TRACE(file);
        Drawing* d = OpenDrawing(Sample(file).c_str());
        ASSERT_NE(d, nullptr) << LastErrorText();
        const Entity* e = shapeOf(d);
        ASSERT_NE(e, nullptr);
        // Refers to the entity inside d, which is the standard for all copies below. That is why d
        // is closed last in the loop.
        const ShapeData& s = e->As<ShapeData>();
        EXPECT_GT(s.number, 0);
        EXPECT_GT(s.size, 0);
        // These files give a shape by number alone. The DXF copies below turn this round and have
        // a name and no number of use to R12.
        EXPECT_TRUE(s.name.empty());
        Drawing* a = FromBytes(Dwg(d, Version::AC1009));
        ASSERT_NE(a, nullptr) << LastErrorText();
        const Entity* ae = shapeOf(a);
        ASSERT_NE(ae, nullptr);
        const ShapeData& as = ae->As<ShapeData>();
        // Compared exactly, as both files hold the same binary doubles. The DXF copies further
        // down are given a small tolerance.
        EXPECT_EQ(as.number, s.number);
        EXPECT_EQ(as.size, s.size);
        EXPECT_EQ(as.rotation, s.rotation);
        EXPECT_EQ(as.widthFactor, s.widthFactor);
        EXPECT_EQ(as.oblique, s.oblique);
        EXPECT_EQ(as.insertion.x, s.insertion.x);
        EXPECT_EQ(as.insertion.y, s.insertion.y);
        EXPECT_EQ(as.insertion.z, s.insertion.z);
        EXPECT_EQ(fontOf(a, as.style), fontOf(d, s.style));
        CloseDrawing(a);
        for (Version v : {Version::AC1009, Version::AC1015}) {
            Vec<uint8_t> dxf;
            ASSERT_TRUE(SaveDrawingBytes(d, &dxf, FileKind::Dxf, v, nullptr, nullptr));
            Drawing* b = ReadDrawingBytes(dxf.data(), dxf.size(), nullptr);
            ASSERT_NE(b, nullptr) << LastErrorText();
            const Entity* be = shapeOf(b);
            ASSERT_NE(be, nullptr);
            const ShapeData& bs = be->As<ShapeData>();
            // The number becomes the name in plain decimal digits, so a shape numbered 130 would
            // come back called "130".
            EXPECT_EQ(std::string(bs.name.c_str()), std::to_string(s.number));
            // DXF writes numbers as decimal text, which may cost the last digits. The limit is
            // tighter for size and angles than for coordinates, which are larger numbers.
            EXPECT_NEAR(bs.size, s.size, 1e-12);
            EXPECT_NEAR(bs.rotation, s.rotation, 1e-12);
            EXPECT_NEAR(bs.widthFactor, s.widthFactor, 1e-12);
            EXPECT_NEAR(bs.oblique, s.oblique, 1e-12);
            EXPECT_NEAR(bs.insertion.x, s.insertion.x, 1e-9);
            EXPECT_NEAR(bs.insertion.y, s.insertion.y, 1e-9);
            EXPECT_NEAR(bs.insertion.z, s.insertion.z, 1e-9);
            // Known by its name only, the shape has no number for DWG of R12: left out, told.
            SaveReport report;
            Drawing* c = FromBytes(Dwg(b, Version::AC1009, &report));
            ASSERT_NE(c, nullptr) << LastErrorText();
            int shapes = 0;
            for (const Entity& x : c->blocks[0].entities) shapes += x.kind == Kind::Shape;
            EXPECT_EQ(shapes, 0);
            // Leaving the shape out is allowed as long as the report names its kind; an empty
            // drawing with an empty report would be a silent loss.
            EXPECT_EQ(report.droppedKinds.count("SHAPE"), 1u);
            CloseDrawing(c);
            CloseDrawing(b);
        }
        CloseDrawing(d);
    }
    balance.Expect();
}

// DWG of Release 12 holds what DXF of R12 holds, in the same order: each fixture written both
// ways and read back gives the same entities, blocks and layers (DWG of R12 keeps no handles).
TEST(DwgFile, Release12DwgReadsBackAsItsDxfTwin)
{
    dwgtest::HostBalance balance;
    for (const char* name : kFixtures) {
        SCOPED_TRACE(name);
        Drawing* d = OpenDrawing(Fixture(name).c_str());
        ASSERT_NE(d, nullptr) << LastErrorText();
        // One report for each way of writing. They are compared below, so that both writers turn
        // the same kinds into something R12 knows.
        SaveReport dwgReport, dxfReport;
        std::string dwgBytes = Dwg(d, Version::AC1009, &dwgReport);
        ASSERT_EQ(dwgBytes.compare(0, 6, "AC1009"), 0);
        Vec<uint8_t> dxf;
        ASSERT_TRUE(SaveDrawingBytes(d, &dxf, FileKind::Dxf, Version::AC1009, nullptr, &dxfReport));
        // From here on a is the copy that went through DWG and b the one through DXF. The DXF copy
        // is the measure, and the DWG copy is searched for what it holds.
        Drawing* a = FromBytes(dwgBytes);
        ASSERT_NE(a, nullptr) << LastErrorText();
        Drawing* b = ReadDrawingBytes(dxf.data(), dxf.size(), nullptr);
        ASSERT_NE(b, nullptr) << LastErrorText();
        EXPECT_FALSE(a->recovered);
        EXPECT_EQ(a->version, Version::AC1009);
        EXPECT_EQ(dwgReport.converted, dxfReport.converted);
        EXPECT_EQ(dwgReport.convertedKinds, dxfReport.convertedKinds);
        // Brings names to capitals, so that the two ways of writing may differ in case. The cast
        // to unsigned char is needed: an umlaut byte is negative where char is signed, and toupper
        // is undefined for such a value.
        auto upper = [](const Str& s) {
            std::string u(s.c_str());
            for (char& ch : u) ch = char(toupper(static_cast<unsigned char>(ch)));
            return u;
        };
        // The two copies number their layers independently, so equal handles mean nothing here and
        // the layer's name is compared instead. A handle without a layer gives "?".
        auto layerOf = [&](const Drawing* x, Handle h) {
            for (const Layer& l : x->layers)
                if (l.handle == h) return upper(l.name);
            return std::string("?");
        };
        for (const Block& bb : b->blocks) {
            if (&bb == &b->blocks[1]) continue;  // paper space is not written to DWG
            // Model space is matched by its place and the other blocks by name. With ab already
            // set the search below does not run, and for a named block it stops at the first
            // match.
            const Block* ab = &bb == &b->blocks[0] ? &a->blocks[0] : nullptr;
            for (size_t i = 2; i < a->blocks.size() && !ab; i++)
                if (upper(a->blocks[i].name) == upper(bb.name)) ab = &a->blocks[i];
            ASSERT_NE(ab, nullptr) << bb.name.c_str();
            ASSERT_EQ(ab->entities.size(), bb.entities.size()) << bb.name.c_str();
            for (size_t k = 0; k < bb.entities.size(); k++) {
                const Entity& x = ab->entities[k];
                const Entity& y = bb.entities[k];
                // Has to stop on a difference, because the checks after it read both entities as
                // the same kind through As<>.
                ASSERT_EQ(x.kind, y.kind) << bb.name.c_str() << " #" << k;
                EXPECT_EQ(layerOf(a, x.header.layer), layerOf(b, y.header.layer));
                EXPECT_EQ(x.header.color, y.header.color) << KindName(x.kind);
                EXPECT_EQ(x.header.thickness, y.header.thickness) << KindName(x.kind);
                std::vector<Vec3> p = dwgtest::EntityPoints(x), q = dwgtest::EntityPoints(y);
                ASSERT_EQ(p.size(), q.size()) << KindName(x.kind);
                for (size_t i = 0; i < p.size(); i++) {
                    // One side went through decimal text and the other through binary, hence the
                    // tolerance.
                    EXPECT_NEAR(p[i].x, q[i].x, 1e-9) << KindName(x.kind);
                    EXPECT_NEAR(p[i].y, q[i].y, 1e-9) << KindName(x.kind);
                    EXPECT_NEAR(p[i].z, q[i].z, 1e-9) << KindName(x.kind);
                }
                // The three kinds share TextData, so one comparison serves them all. For other
                // kinds As<TextData>() would read data of another type.
                if (x.kind == Kind::Text || x.kind == Kind::Attrib || x.kind == Kind::AttDef) {
                    EXPECT_EQ(x.As<TextData>().text, y.As<TextData>().text);
                }
            }
        }
        for (const Layer& l : b->layers) {
            const Layer* o = nullptr;
            for (const Layer& m : a->layers)
                if (upper(m.name) == upper(l.name)) o = &m;
            ASSERT_NE(o, nullptr) << l.name.c_str();
            EXPECT_EQ(o->color, l.color) << l.name.c_str();
            EXPECT_EQ(o->flags & 7, l.flags & 7) << l.name.c_str();
        }
        CloseDrawing(a);
        CloseDrawing(b);
        CloseDrawing(d);
    }
    balance.Expect();
}

// A refused export must leave the world as it was: the old file keeps its contents and no staging
// file remains. Afterwards the same drawing is saved to the same path in releases that can be
// written.
TEST(DwgFile, AnExportToAReleaseThatCannotBeWrittenIsRefusedBeforeWriting)
{
    dwgtest::Scratch s;
    std::string target = s.Path("plan.dwg");
    // Known contents at the target. That they are still there after the refusal shows that the
    // file was neither opened for writing nor replaced.
    dwgtest::WriteFile(target, "old");
    Drawing* d = CreateDrawing(Version::AC1015);
    // One release below the range that can be written and one above it.
    for (Version v : {Version::AC1006, Version::AC1024}) {
        EXPECT_FALSE(SaveDrawing(d, target.c_str(), FileKind::Dwg, v)) << VersionString(v);
        EXPECT_EQ(LastError(), kVersionNotWritten);
        // The notice of both routes, in English and German, lists what can be written.
        for (int language : {0, 1}) {
            Str notice = ErrorMessage(kVersionNotWritten, v, language);
            EXPECT_NE(notice.find(ReleaseName(v)), Str::npos) << notice.c_str();
            EXPECT_NE(notice.find("Release 12, Release 13, Release 14"), Str::npos)
                << notice.c_str();
            // The space after the year is part of what is looked for: it fits the "and" of the
            // English list as well as another word in the German one.
            EXPECT_NE(notice.find("2004 "), Str::npos) << notice.c_str();
        }
        std::string text = LastErrorText();
        EXPECT_NE(text.find(ReleaseName(v)), std::string::npos) << text;
        EXPECT_NE(text.find("Release 12, Release 13, Release 14, AutoCAD 2000, AutoCAD 2004 and "
                            "AutoCAD 2007"),
                  std::string::npos)
            << text;
        EXPECT_EQ(dwgtest::ReadFile(target), "old");
    }
    EXPECT_EQ(dwgtest::StagingFiles(s.Dir()), "");
    // Two saves over the same path, the second replacing the first one's file. They also show that
    // the refusals before left the drawing fit for use.
    for (Version v : {Version::AC1009, Version::AC1015}) {
        EXPECT_TRUE(SaveDrawing(d, target.c_str(), FileKind::Dwg, v));
        EXPECT_EQ(ReadFileVersion(target.c_str()), v);
    }
    CloseDrawing(d);
}

// Damage of three sorts: a changed byte among the objects, a file cut short and a broken section
// count. The first has to give a drawing with most of its contents; the cuts may give a recovered
// drawing or the error kDamaged.
TEST(DwgFile, ADamagedObjectIsSkippedAndTheDrawingMarkedRecovered)
{
    Drawing* d = OpenDrawing(Fixture("entities-2000").c_str());
    std::string bytes = Dwg(d, Version::AC1015);
    // Taken before the drawing is closed, as the count is needed later for comparison.
    size_t entities = d->blocks[0].entities.size();
    CloseDrawing(d);
    // A byte in the middle of the objects: one object's CRC no longer holds.
    std::string damaged = bytes;
    size_t at = bytes.size() * 2 / 3;
    // XOR with a value other than zero changes the byte whatever it was. Writing a fixed value
    // might hit the one already there and damage nothing.
    damaged[at] = char(damaged[at] ^ 0x55);
    Drawing* r = FromBytes(damaged);
    ASSERT_NE(r, nullptr) << LastErrorText();
    EXPECT_TRUE(r->recovered);
    size_t total = 0;
    for (const Block& b : r->blocks) total += b.entities.size();
    // The bound is loose: all blocks of the copy together against half of the original's model
    // space. It allows for more than the one object being lost but not for a reader that gives up
    // at the first fault.
    EXPECT_GT(total, entities / 2);
    CloseDrawing(r);
    // A file cut short, or its section table broken, is refused, never read past its end.
    dwgtest::HostBalance balance;
    for (size_t cut : {size_t(10), size_t(40), size_t(200), bytes.size() / 2}) {
        Drawing* x = FromBytes(bytes.substr(0, cut));
        // Both outcomes are right, depending on how much was left to read. What is not allowed is
        // a drawing from a cut file that passes for whole.
        if (x) {
            EXPECT_TRUE(x->recovered) << cut;
            CloseDrawing(x);
        } else {
            EXPECT_TRUE(LastError() == kDamaged) << cut << ": " << LastErrorText();
        }
    }
    // Starts again from the whole bytes, so that this damage is tested by itself.
    std::string broken = bytes;
    broken[0x15] = 100;  // a section count no file has
    EXPECT_EQ(FromBytes(broken), nullptr);
    EXPECT_EQ(LastError(), kDamaged);
    // This balance began after the first damaged drawing was closed. It covers the cut and broken
    // files, where a reader that gives up halfway still has to release what it had built.
    balance.Expect();
}

// 2004: a damaged data page loses the objects on it, the others are read; a damaged map or
// encrypted header is a clear error, as is a file cut anywhere before its end.
TEST(DwgFile, ADamaged2004PageLosesOnlyItsObjects)
{
    Drawing* d = CreateDrawing(Version::AC1018);
    for (int i = 0; i < 3000; i++) {
        Entity e = MakeEntity(Kind::Line);
        e.As<LineData>().start = {i * 1.5, i * 0.25, 0};
        e.As<LineData>().end = {i * 1.5 + 3, i * 0.25 + 2, 0};
        AddEntity(d, 0, e);
    }
    std::string bytes = Dwg(d, Version::AC1018);
    CloseDrawing(d);
    // The undamaged file is read first. Without this a fault of the writer would look like the
    // effect of the damage below.
    Drawing* whole = FromBytes(bytes);
    ASSERT_NE(whole, nullptr) << LastErrorText();
    EXPECT_FALSE(whole->recovered);
    EXPECT_EQ(whole->blocks[0].entities.size(), 3000u);
    CloseDrawing(whole);
    // The pages follow one another from 0x100, each header masked with its address (its size at
    // 0x0C); the objects' pages come after the header's, classes', map's and template's.
    std::vector<size_t> pages;
    // Walks from page to page and stops at twelve, at the end of the file, or where no page header
    // is found. The limit of twelve also ends the loop if a size of zero should keep it in one
    // place.
    for (size_t at = 0x100; at + 0x20 <= bytes.size() && pages.size() < 12;) {
        // The mask depends on the page's address, so it is worked out anew for each: at 0x100 it
        // is 0x4164536B ^ 0x100 = 0x4164526B. XOR with the same mask a second time gives back the
        // plain value.
        uint32_t mask = 0x4164536Bu ^ uint32_t(at), type = 0, size = 0;
        // Copied with memcpy because a page's address need not suit a uint32_t.
        memcpy(&type, bytes.data() + at, 4);
        memcpy(&size, bytes.data() + at + 12, 4);
        if ((type ^ mask) != 0x4163043Bu) break;
        pages.push_back(at);
        at += size ^ mask;
    }
    ASSERT_GE(pages.size(), 7u);  // four small sections, then the objects over several pages
    dwgtest::HostBalance balance;
    std::string damaged = bytes;
    // The header takes 0x20 bytes, so 0x30 lies in the page's data and the header itself stays
    // intact. With four small pages first, index 6 is the third page of objects, and pages before
    // and after it are left to be read.
    damaged[pages[6] + 0x30] = char(damaged[pages[6] + 0x30] ^ 0x5A);
    Drawing* r = FromBytes(damaged);
    ASSERT_NE(r, nullptr) << LastErrorText();
    EXPECT_TRUE(r->recovered);
    size_t left = r->blocks[0].entities.size();
    // Both bounds matter: fewer than 3000 shows that the damage was noticed and not read as lines,
    // more than 1000 that the other pages were still used.
    EXPECT_LT(left, 3000u);
    EXPECT_GT(left, 1000u);
    CloseDrawing(r);
    // The encrypted header, and the last page (the page map).
    for (size_t at : {size_t(0x90), bytes.size() - 0x6C - 0x30}) {
        std::string bad = bytes;
        // Each round begins with a fresh copy, so the two places are damaged one at a time.
        bad[at] = char(bad[at] ^ 0x5A);
        Drawing* x = FromBytes(bad);
        if (x) {
            EXPECT_TRUE(x->recovered) << at;
            CloseDrawing(x);
        } else {
            EXPECT_EQ(LastError(), kDamaged) << at << ": " << LastErrorText();
        }
    }
    // About 23 lengths, spread evenly from just past the start to just short of the end. The whole
    // length is never among them, so each of these files lacks something.
    for (size_t cut = 0x20; cut < bytes.size(); cut += bytes.size() / 23) {
        Drawing* x = FromBytes(bytes.substr(0, cut));
        if (x) {
            EXPECT_TRUE(x->recovered) << cut;
            CloseDrawing(x);
        } else {
            EXPECT_EQ(LastError(), kDamaged) << cut << ": " << LastErrorText();
        }
    }
    balance.Expect();
}

// Follows the preview from a sample through reading, writing to a file and saving in several
// forms. The checks on its header show that it is a BMP complete in itself, not just a piece of
// the drawing.
TEST(DwgFile, ThePreviewIsReadAndKept)
{
    dwgtest::Scratch s;
    Vec<uint8_t> bmp;
    ASSERT_TRUE(ReadPreviewBmp(Sample("2000-Line.dwg").c_str(), &bmp));
    // A BMP begins with 14 bytes of file header and 40 of picture header, 54 together. Being
    // longer than that, the data can be read at all the offsets used below.
    ASSERT_GT(bmp.size(), 54u);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    uint32_t size, offset;
    int32_t width, height;
    // The fields lie at offsets 2, 10, 18 and 22, not all of them multiples of four, so they are
    // copied out and not read through a pointer.
    memcpy(&size, bmp.data() + 2, 4);
    memcpy(&offset, bmp.data() + 10, 4);
    memcpy(&width, bmp.data() + 18, 4);
    memcpy(&height, bmp.data() + 22, 4);
    EXPECT_EQ(size, bmp.size());
    EXPECT_LT(offset, size);
    EXPECT_GT(width, 0);
    // Tested against zero and not for being positive: a BMP whose rows run from top to bottom has
    // a negative height.
    EXPECT_NE(height, 0);
    ASSERT_TRUE(WritePreviewBmp(Sample("2000-Line.dwg").c_str(), s.Path("p.bmp").c_str()));
    EXPECT_EQ(dwgtest::ReadFile(s.Path("p.bmp")), std::string(bmp.begin(), bmp.end()));
    // A drawing without one (every DXF the fixtures are) has none.
    EXPECT_FALSE(ReadPreviewBmp(Fixture("entities-2000").c_str(), &bmp));
    // A copy keeps it: as DWG of 2000 and 2004 and as DXF of 2000 (THUMBNAILIMAGE).
    Drawing* d = OpenDrawing(Sample("2000-Line.dwg").c_str());
    ASSERT_NE(d, nullptr);
    const struct {
        FileKind kind;
        Version version;
        const char* name;
    } copies[] = {{FileKind::Dwg, Version::AC1015, "copy.dwg"},
                  {FileKind::Dwg, Version::AC1018, "copy2004.dwg"},
                  {FileKind::Dxf, Version::AC1015, "copy.dxf"}};
    for (const auto& c : copies) {
        std::string path = s.Path(c.name);
        ASSERT_TRUE(SaveDrawing(d, path.c_str(), c.kind, c.version));
        Vec<uint8_t> again;
        ASSERT_TRUE(ReadPreviewBmp(path.c_str(), &again)) << path;
        // Compared with the preview held in the opened drawing, byte for byte, after reading it
        // back from the copy's own file.
        EXPECT_EQ(std::vector<uint8_t>(again.begin(), again.end()),
                  std::vector<uint8_t>(d->thumbnail.begin(), d->thumbnail.end()));
    }
    CloseDrawing(d);
    // A 2004 file's preview lies in its own section, its addresses the file's.
    Vec<uint8_t> of2004;
    ASSERT_TRUE(ReadPreviewBmp(Sample("2004-Line.dwg").c_str(), &of2004));
    EXPECT_EQ(of2004[0], 'B');
    memcpy(&size, of2004.data() + 2, 4);
    memcpy(&width, of2004.data() + 18, 4);
    // Equality shows that the length was taken from the 2004 section itself. One byte too many or
    // too few would already fail.
    EXPECT_EQ(size, of2004.size());
    EXPECT_GT(width, 0);
}

// Uses the interface made of calls with records, cursors and streams, and checks it against the
// drawing's own lists, which serve as the measure for counts and values.
TEST(DwgFile, TheInterfaceGivesClassNumbersAndTypeCodes)
{
    Drawing* d = OpenDrawing(Sample("example-r14.dwg").c_str());
    ASSERT_NE(d, nullptr);
    HeaderRecord h = GetHeaderRecord(d);
    EXPECT_EQ(h.version, Version::AC1014);
    EXPECT_EQ(h.codePage, 1252);
    EXPECT_GT(h.handleSeed, 0u);
    EntityList list = ModelSpaceEntities(d);
    const Entity* e = nullptr;
    int n = 0;
    bool lw = false;
    // The type code doubles as the loop's condition: 0 ends the list, any other value comes with e
    // set to the entity.
    while (int32_t code = NextEntity(d, list, &e)) {
        n++;
        if (e->kind == Kind::LwPolyline) {
            lw = true;
            EXPECT_TRUE(IsKnownClass(d, code));
            // The vertices are offered as a stream of values that begins with their number, so the
            // first long read has to agree with the entity's own list.
            DataStream s = OpenChain(*e, Chain::LwVertices);
            int32_t count = 0;
            ASSERT_TRUE(s.ReadLong(&count));
            EXPECT_EQ(size_t(count), e->As<LwPolylineData>().vertices.size());
        }
        if (e->kind == Kind::Proxy) {
            // A proxy stands for an entity whose class is not known here, so its code must be
            // answered with no. If this fails, the message gives the name of the class.
            EXPECT_FALSE(IsKnownClass(d, code)) << e->As<ProxyData>().className.c_str();
        }
    }
    EXPECT_TRUE(lw);
    // The walk has to meet all entities of model space. One passed over, or a code of 0 given too
    // early, makes n too small.
    EXPECT_EQ(size_t(n), d->blocks[0].entities.size());
    // The class numbers a route compares type codes with: LWPOLYLINE is a fixed type in R14.
    for (const Entity& x : d->blocks[0].entities) {
        if (x.kind == Kind::LwPolyline) {
            EXPECT_EQ(TypeCode(d, x), ClassNumber(d, "LWPOLYLINE"));
        }
    }
    EXPECT_NE(ClassNumber(d, "HATCH"), 0);
    // A name without a class gives 0, which the walk above uses as its end mark and so cannot be
    // the code of an entity.
    EXPECT_EQ(ClassNumber(d, "NOSUCHCLASS"), 0);
    // The number is asked before the walk, and the records are then counted one by one; the two
    // have to agree.
    int32_t layers = TableCount(d, Table::Layer);
    TableCursor c = StartTable(d, Table::Layer);
    int seen = 0;
    while (NextRecord(c)) seen++;
    EXPECT_EQ(seen, layers);
    CloseDrawing(d);
}

}  // namespace
