// The DXF reader and writer: groups ASCII and binary, code pages, the fixtures read back equal
// through every version the writer knows, what R12 cannot hold, damaged files, safe saves.
#include "tests/libs/dwg/points.h"
#include "tests/libs/dwg/support.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <map>
#include <windows.h>

namespace {

using namespace dwg;

// Bare names: Fixture() adds the folder and the extension. The round trip test saves each of them
// in six versions and two forms, so one more name here means twelve more saves and reads.
const char* const kFixtures[] = {"entities-r12", "entities-2000", "xref-host", "xref-part",
                                 "umlauts-2007"};
// The versions the writer accepts; AC1032 is refused in the tests of failed saves further down. A
// version added here that cannot hold some kind also needs a branch in HeldAs(), or the dropped
// and converted counts of the round trip no longer agree.
const Version kDxfVersions[] = {Version::AC1009, Version::AC1012, Version::AC1014,
                                Version::AC1015, Version::AC1018, Version::AC1021};

std::string Fixture(const char* name) { return std::string(ZR_DWG_DATA) + "/" + name + ".dxf"; }

// The size goes along with the bytes, so text holding NULs passes whole and the same helper reads
// binary DXF. The code page is fixed at 1252 unless a test asks for another, which is what lets
// expected texts be written as plain 1252 bytes. The caller closes the drawing; null means the
// read failed and LastError() says why.
Drawing* FromText(const std::string& text, int32_t codePage = 1252)
{
    OpenOptions o;
    o.codePage = codePage;
    return ReadDrawingBytes(reinterpret_cast<const uint8_t*>(text.data()), text.size(), &o);
}

std::string Bytes(Drawing* d, Version v, bool binary, SaveReport* report = nullptr)
{
    Vec<uint8_t> out;
    SaveOptions o;
    o.binaryDxf = binary;
    // EXPECT and not ASSERT, since ASSERT can only return from a void function. After a failed
    // save the caller still gets whatever bytes there are, and its own checks go on from there.
    EXPECT_TRUE(SaveDrawingBytes(d, &out, FileKind::Dxf, v, &o, report)) << LastErrorText();
    return std::string(out.begin(), out.end());
}

// A drawing of groups: each pair "code\nvalue".
std::string Dxf(const std::string& header, const std::string& entities)
{
    // Both arguments must be empty or end in a newline, because the closing "  0" group is put
    // right behind them; without it the code would run into the last value. There is no TABLES
    // section, so a layer named by an entity is not declared anywhere.
    return "  0\nSECTION\n  2\nHEADER\n" + header + "  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n" +
           entities + "  0\nENDSEC\n  0\nEOF\n";
}

// Looks in blocks[0] alone, where the entities of the ENTITIES section land. The pointer goes into
// the drawing's own list, so it must not be used after CloseDrawing() or after entities are added.
// Null when the kind does not occur.
const Entity* First(Drawing* d, Kind k)
{
    for (const Entity& e : d->blocks[0].entities)
        if (e.kind == k) return &e;
    return nullptr;
}

// What the writer keeps of each kind in a version: the kind it becomes (None: left out).
Kind HeldAs(Kind k, Version v)
{
    // R12: an ellipse comes back as Polyline and counts as converted, a hatch comes back as None
    // and counts as dropped. A kind not listed is expected to pass unchanged, so this switch has
    // to follow the writer whenever it learns to keep, convert or drop another kind.
    if (v == Version::AC1009) {
        switch (k) {
        case Kind::LwPolyline:
        case Kind::Ellipse:
        case Kind::Spline:
            return Kind::Polyline;
        case Kind::MText:
            return Kind::Text;
        case Kind::Hatch:
        case Kind::MLine:
        case Kind::Leader:
        case Kind::Tolerance:
        case Kind::Ray:
        case Kind::XLine:
        case Kind::Region:
        case Kind::Solid3D:
        case Kind::Body:
        case Kind::ArcAlignedText:
        case Kind::Proxy:
            return Kind::None;
        default:
            return k;
        }
    }
    // Only the light polyline and the hatch are out of R13's reach. The ellipse, spline and MTEXT
    // that R12 must give up are held here as they are.
    if (v == Version::AC1012) {
        if (k == Kind::LwPolyline) return Kind::Polyline;
        if (k == Kind::Hatch) return Kind::None;
    }
    return k;
}

void ExpectSamePoints(const Entity& a, const Entity& b, const std::string& where)
{
    std::vector<Vec3> pa = dwgtest::EntityPoints(a), pb = dwgtest::EntityPoints(b);
    // The count is asserted before the loop because pb is indexed by pa's size. In a helper ASSERT
    // leaves only the helper, so the calling test goes on to its next entity.
    ASSERT_EQ(pa.size(), pb.size()) << where;
    for (size_t i = 0; i < pa.size(); i++) {
        EXPECT_NEAR(pa[i].x, pb[i].x, 1e-9) << where;
        EXPECT_NEAR(pa[i].y, pb[i].y, 1e-9) << where;
        EXPECT_NEAR(pa[i].z, pb[i].z, 1e-9) << where;
    }
}

// One drawing is written in both forms, and the two results are compared with each other rather
// than with the source. A value that both forms lost alike would pass here; the round trip test
// below compares with the source.
TEST(DwgDxf, GroupsOfEveryTypeReadTheSameFromAsciiAndBinary)
{
    Drawing* d = OpenDrawing(Fixture("entities-2000").c_str());
    ASSERT_NE(d, nullptr) << LastErrorText();
    std::string ascii = Bytes(d, Version::AC1015, false), binary = Bytes(d, Version::AC1015, true);
    // The mark is 22 bytes: 18 letters and spaces, CR, LF, 0x1A and a NUL. The length is given
    // because a string made from the bare literal would stop before that NUL.
    EXPECT_EQ(binary.compare(0, 22, std::string("AutoCAD Binary DXF\r\n\x1a\0", 22)), 0);
    EXPECT_LT(binary.size(), ascii.size());
    Drawing* a = FromText(ascii);
    Drawing* b = FromText(binary);
    ASSERT_TRUE(a && b) << LastErrorText();
    ASSERT_EQ(a->blocks.size(), b->blocks.size());
    for (size_t i = 0; i < a->blocks.size(); i++) {
        // Names the block in the message and guards the loop below, which uses one index for both
        // lists.
        ASSERT_EQ(a->blocks[i].entities.size(), b->blocks[i].entities.size()) << a->blocks[i].name;
        for (size_t k = 0; k < a->blocks[i].entities.size(); k++) {
            const Entity& x = a->blocks[i].entities[k];
            const Entity& y = b->blocks[i].entities[k];
            EXPECT_EQ(x.kind, y.kind);
            EXPECT_EQ(x.header.handle, y.header.handle);
            EXPECT_EQ(x.header.color, y.header.color);
            EXPECT_EQ(x.header.layer, y.header.layer);
            ExpectSamePoints(x, y, a->blocks[i].name.c_str());
        }
    }
    // Both write the same again.
    EXPECT_EQ(Bytes(a, Version::AC1015, false), Bytes(b, Version::AC1015, false));
    CloseDrawing(a);
    CloseDrawing(b);
    CloseDrawing(d);
}

TEST(DwgDxf, TextsComeIntoTheProgramsCodePage)
{
    // Some literals are split because a hex escape takes every hex digit that follows: "\xfc"
    // joined to "che" would swallow the c. The rows with AC1021 name ANSI_1252 but hold UTF-8, so
    // it is the version that decides there. Byte E8 is c with caron in 1250 but another letter in
    // 1252, so a plain copy of the bytes would give the wrong text.
    struct Case {
        const char* version;
        const char* codePage;
        std::string text;    // as the file holds it
        std::string wanted;  // in code page 1252
    } cases[] = {
        {"AC1015", "ANSI_1252",
         "K\xfc"
         "che",
         "K\xfc"
         "che"},
        {"AC1015", "ANSI_1251", "\xc4\xe0", "\\U+0414\\U+0430"},  // Cyrillic: no place in 1252
        {"AC1015", "ANSI_1250", "\x9a\xe8", "\x9a\\U+010D"},      // s and c with caron
        {"AC1021", "ANSI_1252",
         "Gr\xc3\xb6\xc3\x9f"
         "e",
         "Gr\xf6\xdf"
         "e"},  // UTF-8 from 2007
        {"AC1015", "ANSI_1252", "\\U+00C4pfel", "\xc4pfel"},
        {"AC1021", "ANSI_1252", "\xe2\x82\xac", "\x80"},  // the euro sign
    };
    for (const Case& c : cases) {
        // Group 9 names a header variable and the next group holds its value: code 1 for the
        // version, code 3 for the code page.
        std::string header = std::string("  9\n$ACADVER\n  1\n") + c.version +
                             "\n  9\n$DWGCODEPAGE\n  3\n" + c.codePage + "\n";
        Drawing* d = FromText(
            Dxf(header, "  0\nTEXT\n  8\n0\n 10\n0\n 20\n0\n 40\n1\n  1\n" + c.text + "\n"));
        ASSERT_NE(d, nullptr) << LastErrorText();
        const Entity* t = First(d, Kind::Text);
        ASSERT_NE(t, nullptr);
        // Read with FromText()'s default of 1252, so a letter that 1252 has comes as one byte and
        // one it lacks as an escape of seven characters, as U+0414 does.
        EXPECT_EQ(std::string(t->As<TextData>().text.c_str()), c.wanted)
            << c.codePage << " " << c.text;
        CloseDrawing(d);
    }
    // Written back: 2007 as UTF-8, older versions in the code page, escapes where it has no place.
    Drawing* d = CreateDrawing(Version::AC1015);
    Entity t = MakeEntity(Kind::Text);
    // The form a text has in memory: E4 is a letter of 1252, and the Cyrillic one stands as an
    // escape. In UTF-8 they become C3 A4 and D0 94.
    t.As<TextData>().text = "\xe4\\U+0414";
    AddEntity(d, 0, t);
    std::string utf8 = Bytes(d, Version::AC1021, false);
    EXPECT_NE(utf8.find("\xc3\xa4\xd0\x94"), std::string::npos);
    // The second save is of the same drawing, so finding the escape here also shows that writing
    // UTF-8 did not change the text in memory.
    std::string ansi = Bytes(d, Version::AC1015, false);
    EXPECT_NE(ansi.find("\xe4\\U+0414"), std::string::npos);
    EXPECT_NE(ansi.find("ANSI_1252"), std::string::npos);
    CloseDrawing(d);
}

TEST(DwgDxf, EveryFixtureReadsBackEqualFromEveryVersionItIsWrittenIn)
{
    // Set up before the first drawing is opened and asked after the last is closed, so that the
    // whole life of each drawing lies between the two.
    dwgtest::HostBalance balance;
    for (const char* name : kFixtures) {
        Drawing* d = OpenDrawing(Fixture(name).c_str());
        ASSERT_NE(d, nullptr) << name << ": " << LastErrorText();
        for (Version v : kDxfVersions)
            for (bool binary : {false, true}) {
                std::string where =
                    std::string(name) + " as " + VersionString(v) + (binary ? " binary" : "");
                // A new report for each save, so that its counts stand for this version and form
                // alone.
                SaveReport report;
                Drawing* back = FromText(Bytes(d, v, binary, &report));
                ASSERT_NE(back, nullptr) << where << ": " << LastErrorText();
                EXPECT_EQ(back->version, v) << where;
                for (size_t b = 0; b < d->blocks.size(); b++) {
                    // Looked up by name and not by index, so the file may hold its blocks in
                    // another order or have more of them.
                    const Block* other = back->FindBlockByName(d->blocks[b].name.c_str());
                    ASSERT_NE(other, nullptr) << where << " " << d->blocks[b].name;
                    // The kinds the version holds keep their order and points; what it
                    // converts keeps at least its place in the counts.
                    std::vector<const Entity*> held;
                    // Only kinds that come back as themselves are compared point by point. In R12
                    // a line is in this list; a spline is not, since it returns as a polyline.
                    for (const Entity& e : d->blocks[b].entities)
                        if (HeldAs(e.kind, v) == e.kind) held.push_back(&e);
                    // Filled in the order of the file read back and matched by handle. What the
                    // writer made from a converted entity finds no partner and stays out. A handle
                    // that occurs twice makes the list longer than held and fails the count below,
                    // and two entities that changed places fail when kinds and points are compared
                    // index by index.
                    std::vector<const Entity*> got;
                    for (const Entity& e : other->entities)
                        for (const Entity* h : held)
                            if (h->header.handle == e.header.handle) got.push_back(&e);
                    ASSERT_EQ(got.size(), held.size()) << where << " " << d->blocks[b].name;
                    for (size_t k = 0; k < held.size(); k++) {
                        EXPECT_EQ(got[k]->kind, held[k]->kind) << where;
                        ExpectSamePoints(*held[k], *got[k], where);
                    }
                }
                // The same rule counted over all blocks and set against the writer's report. In
                // R12 a hatch adds one to gone and an MTEXT one to converted; from AC1014 on
                // HeldAs() returns each kind unchanged, so both must be 0.
                int32_t gone = 0, converted = 0;
                for (const Block& blk : d->blocks)
                    for (const Entity& e : blk.entities) {
                        Kind k = HeldAs(e.kind, v);
                        gone += k == Kind::None;
                        converted += k != Kind::None && k != e.kind;
                    }
                EXPECT_EQ(report.dropped, gone) << where;
                EXPECT_EQ(report.converted, converted) << where;
                CloseDrawing(back);
            }
        CloseDrawing(d);
    }
    balance.Expect();
}

// The round trip only compares what a fixture has: one that lost its hatches would still pass
// there. This test holds the fixtures to their contents, so that the other tests keep something to
// check.
TEST(DwgDxf, TheFixturesHoldWhatTheyWereMadeWith)
{
    Drawing* d = OpenDrawing(Fixture("entities-2000").c_str());
    ASSERT_NE(d, nullptr);
    // Reading a kind that was never counted yields 0, so a missing one fails with its name in the
    // loop below.
    std::map<Kind, int> kinds;
    for (const Block& b : d->blocks)
        for (const Entity& e : b.entities) kinds[e.kind]++;
    for (Kind k :
         {Kind::Line,           Kind::Point,    Kind::Circle,    Kind::Arc,    Kind::Ellipse,
          Kind::Spline,         Kind::Text,     Kind::MText,     Kind::AttDef, Kind::Attrib,
          Kind::Insert,         Kind::Polyline, Kind::Vertex,    Kind::SeqEnd, Kind::LwPolyline,
          Kind::Face3D,         Kind::Trace,    Kind::Solid,     Kind::MLine,  Kind::Hatch,
          Kind::Dimension,      Kind::Leader,   Kind::Tolerance, Kind::Ray,    Kind::XLine,
          Kind::ArcAlignedText, Kind::Solid3D,  Kind::Region,    Kind::Body})
        EXPECT_GT(kinds[k], 0) << KindName(k);
    // The seven kinds of dimension, each drawn by its own "*D" block.
    std::set<int> types;
    for (const Entity& e : d->blocks[0].entities)
        if (e.kind == Kind::Dimension) {
            types.insert(e.As<DimensionData>().type);
            // A dimension refers to its block by handle, hence FindBlock() and not the search by
            // name.
            const Block* b = d->FindBlock(e.As<DimensionData>().block);
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->name.compare(0, 2, "*D"), 0);
            EXPECT_FALSE(b->entities.empty());
        }
    // Exactly these, none missing and none more. A flag bit left on the type, such as the 32 that
    // DXF adds to it, would put a further number into the set.
    EXPECT_EQ(types, (std::set<int> {0, 1, 2, 3, 4, 5, 6}));
    const Entity* solid = First(d, Kind::Solid3D);
    ASSERT_NE(solid, nullptr);
    ASSERT_FALSE(solid->As<AcisData>().lines.empty());
    // The closing line of the solid's text, so a text cut short on reading shows here.
    EXPECT_EQ(solid->As<AcisData>().lines.back(), "End-of-ACIS-data");
    // Layers off and frozen, a MINSERT, a mirrored insert, a line type with a text.
    EXPECT_LT(d->FindLayerByName("Hidden")->color, 0);
    // Bit 1 of a layer's flags is frozen. Off has no flag of its own: DXF tells it by a negative
    // colour, which is the check above.
    EXPECT_EQ(d->FindLayerByName("Frozen")->flags & 1, 1);
    bool grid = false, mirrored = false;
    for (const Entity& e : d->blocks[0].entities)
        if (e.kind == Kind::Insert) {
            // Both numbers must be on one insert; three columns on one and two rows on another do
            // not count.
            grid |= e.As<InsertData>().columns == 3 && e.As<InsertData>().rows == 2;
            mirrored |= e.As<InsertData>().scale.x < 0;
        }
    EXPECT_TRUE(grid && mirrored);
    const LineType* gas = d->FindLineTypeByName("GAS_LINE");
    ASSERT_NE(gas, nullptr);
    bool text = false;
    // Bit 2 marks a dash that carries a text. The bit and the text are asked of the same dash.
    for (const LineTypeDash& dash : gas->dashes) text |= dash.text == "GAS" && (dash.complex & 2);
    EXPECT_TRUE(text);
    CloseDrawing(d);

    Drawing* host = OpenDrawing(Fixture("xref-host").c_str());
    ASSERT_NE(host, nullptr);
    const Block* part = host->FindBlockByName("PART");
    ASSERT_NE(part, nullptr);
    // Bit 4 marks a block that stands for an external drawing.
    EXPECT_EQ(part->flags & 4, 4);
    Drawing* x = OpenExternalReference(host, Fixture("xref-part").c_str());
    ASSERT_NE(x, nullptr);
    // Asking again for a file already open gives the same drawing, and asking for the host's own
    // file gives the host itself.
    EXPECT_EQ(OpenExternalReference(host, Fixture("xref-part").c_str()), x);
    EXPECT_EQ(OpenExternalReference(host, Fixture("xref-host").c_str()), host);
    EXPECT_EQ(x->FindLayerByName("Part")->color, 6);
    // A reference back up the chain is the drawing already open: the cycle ends.
    EXPECT_EQ(OpenExternalReference(x, Fixture("xref-host").c_str()), host);
    EXPECT_EQ(OpenExternalReference(x, Fixture("xref-part").c_str()), x);
    // Five calls in all and one entry: only the first opened a file. Through x both requests were
    // met by drawings already open, so x has no references of its own.
    EXPECT_EQ(host->externalRefs.size(), 1u);
    EXPECT_TRUE(x->externalRefs.empty());
    // Only the host is closed. x is one of its externalRefs, not the test's to close, and must not
    // be used after this.
    CloseDrawing(host);
}

// Five entities go in. Converted counts source entities and not what they turn into: the MTEXT
// becomes three texts and adds one.
TEST(DwgDxf, R12GetsPolylinesAndTextLinesAndTheReportCountsTheRest)
{
    Drawing* d = CreateDrawing(Version::AC1015);
    Entity lw = MakeEntity(Kind::LwPolyline);
    lw.As<LwPolylineData>().vertices = {{0, 0, 0, 0, 1}, {4, 0, 0, 0, 0}};
    AddEntity(d, 0, lw);
    Entity m = MakeEntity(Kind::MText);
    // The braces and the font switch vanish, \P starts a new line, and the stacked fraction \S1/2;
    // is laid flat as 1/2. So three TEXT entities come out: One, Two 1/2, Three.
    m.As<MTextData>().text = "{\\fArial|b1;One}\\PTwo \\S1/2;\\PThree";
    m.As<MTextData>().insertion = {10, 10, 0};
    AddEntity(d, 0, m);
    Entity e = MakeEntity(Kind::Ellipse);
    e.As<EllipseData>().majorAxis = {2, 0, 0};
    // The short half axis is the long one times the ratio: 2 * 0.5 = 1. The check of the points
    // below rests on these two numbers.
    e.As<EllipseData>().ratio = 0.5;
    AddEntity(d, 0, e);
    AddEntity(d, 0, MakeEntity(Kind::Hatch));
    AddEntity(d, 0, MakeEntity(Kind::XLine));
    SaveReport r;
    Drawing* back = FromText(Bytes(d, Version::AC1009, false, &r));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(r.converted, 3);
    EXPECT_EQ(r.dropped, 2);
    // The report keys what it dropped by the DXF name of the entity.
    EXPECT_EQ(r.droppedKinds[Str("HATCH")], 1);
    EXPECT_EQ(r.droppedKinds[Str("XLINE")], 1);
    std::vector<std::string> texts;
    int polylines = 0;
    for (const Entity& x : back->blocks[0].entities) {
        if (x.kind == Kind::Text) texts.push_back(x.As<TextData>().text.c_str());
        polylines += x.kind == Kind::Polyline;
    }
    EXPECT_EQ(texts, (std::vector<std::string> {"One", "Two 1/2", "Three"}));
    // One from the light polyline and one from the ellipse.
    EXPECT_EQ(polylines, 2);
    // The ellipse's points lie on it: x²/4 + y²/0.25... with the axes 2 and 1.
    bool onEllipse = true;
    int points = 0;
    // Flag 32 marks a vertex of a 3D polyline, which picks out the ellipse's. The light polyline's
    // (4, 0) would not do: 16/4 + 0 is 4, not 1.
    for (const Entity& x : back->blocks[0].entities)
        if (x.kind == Kind::Vertex && x.As<VertexData>().flags == 32) {
            Vec3 p = x.As<VertexData>().position;
            onEllipse &= std::fabs(p.x * p.x / 4 + p.y * p.y - 1) < 1e-9;
            points++;
        }
    EXPECT_TRUE(onEllipse);
    // Without a count the check above would pass on no points at all.
    EXPECT_GE(points, 64);
    CloseDrawing(back);
    CloseDrawing(d);
}

// Three entities go in and two come out. The line keeps its own values although groups 301 and
// 1071 follow them, FANCYTHING disappears without failing the read, and WIPEOUT stays as a proxy
// under its class name.
TEST(DwgDxf, UnknownGroupsAndClassesArePassedOverOrKeptAsProxies)
{
    std::string entities =
        "999\na comment\n  0\nLINE\n  8\nWalls\n 10\n1\n 20\n2\n 30\n3\n 11\n4\n 21\n5\n 31\n6\n"
        "301\nunknown text\n1071\n12\n  0\nFANCYTHING\n  8\n0\n 10\n1\n"
        "  0\nWIPEOUT\n  8\n0\n100\nAcDbEntity\n 92\n4\n310\n01020304\n100\nAcDbWipeout\n 10\n1\n";
    Drawing* d = FromText(Dxf("  9\n$ACADVER\n  1\nAC1015\n", entities));
    ASSERT_NE(d, nullptr) << LastErrorText();
    ASSERT_EQ(d->blocks[0].entities.size(), 2u);
    const Entity& line = d->blocks[0].entities[0];
    EXPECT_EQ(line.As<LineData>().end.z, 6);
    EXPECT_EQ(d->FindLayer(line.header.layer)->name, "Walls");  // made, as the table lacks it
    const Entity& proxy = d->blocks[0].entities[1];
    ASSERT_EQ(proxy.kind, Kind::Proxy);
    EXPECT_EQ(proxy.As<ProxyData>().className, "WIPEOUT");
    // Group 92 announces 4 bytes, and the eight hex digits of group 310 are those four.
    EXPECT_EQ(proxy.As<ProxyData>().graphics.size(), 4u);
    CloseDrawing(d);
}

// A light polyline whose count of vertices is not the vertices it has (a made-up 2^31 - 1 over
// two) reads with what it has, and the drawing is told as repaired.
TEST(DwgDxf, APolylineCountingOtherVerticesThanItHasIsToldAsRepaired)
{
    // count is the whole group 90 with its newline, or nothing. A missing count is no damage, so
    // the second row is not marked; 3 and 0 both disagree with the two vertices that follow and
    // are.
    struct Case {
        const char* count;
        bool recovered;
    } cases[] = {{" 90\n2\n", false},
                 {"", false},
                 {" 90\n2147483647\n", true},
                 {" 90\n3\n", true},
                 {" 90\n0\n", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        const std::string entities = std::string("  0\nLWPOLYLINE\n  8\n0\n100\nAcDbEntity\n100\n"
                                                 "AcDbPolyline\n") +
                                     c.count + " 70\n0\n 10\n0\n 20\n0\n 10\n5\n 20\n0\n";
        Drawing* d = FromText(Dxf("  9\n$ACADVER\n  1\nAC1015\n", entities));
        ASSERT_NE(d, nullptr) << LastErrorText();
        ASSERT_EQ(d->blocks[0].entities.size(), 1u);
        // Two in each row: the vertices come from the pairs of groups 10 and 20, whatever group 90
        // claims.
        EXPECT_EQ(d->blocks[0].entities[0].As<LwPolylineData>().vertices.size(), 2u);
        EXPECT_EQ(d->recovered, c.recovered);
        CloseDrawing(d);
    }
}

TEST(DwgDxf, ADamagedFileIsRefusedWithItsReason)
{
    Drawing* good = OpenDrawing(Fixture("entities-2000").c_str());
    // Only made to be cut: half of it serves as a row below, with a correct start and an end in
    // the middle of the data.
    std::string binary = Bytes(good, Version::AC1015, true);
    CloseDrawing(good);
    // Bytes that never start as a drawing give kNotADrawing, and so does a lone EOF, which is well
    // formed but has no section. Bytes that start well and then break give kDamaged: "abc" where a
    // group code must be a number, or a code 10 without its value. The row of 32 bytes is the mark
    // of 22, a code of two zero bytes, SECTION and the NUL that the literal itself ends with.
    struct Case {
        std::string bytes;
        int32_t error;
    } cases[] = {
        {"", kNotADrawing},
        {"hello world", kNotADrawing},
        {"  0\nSECTION\n  2\nENTITIES\n  0\nLINE\nabc\n1\n", kDamaged},
        {"  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 10\n", kDamaged},
        {binary.substr(0, binary.size() / 2), kDamaged},
        {std::string("AutoCAD Binary DXF\r\n\x1a\0\0\0SECTION", 32), kDamaged},
        {"  0\nEOF\n", kNotADrawing},
    };
    dwgtest::HostBalance balance;
    for (const Case& c : cases) {
        Drawing* d = FromText(c.bytes);
        EXPECT_EQ(d, nullptr) << c.bytes.substr(0, 40);
        EXPECT_EQ(LastError(), c.error) << c.bytes.substr(0, 40) << ": " << LastErrorText();
        EXPECT_GT(strlen(LastErrorText()), 0u);
        // Null when the test passes; the call is there for a read that wrongly succeeded.
        CloseDrawing(d);
    }
    balance.Expect();
}

// One drawing is saved three times: to a version that is refused, to a target that cannot be
// replaced, and at last over the old file. The first target is read after its refusal, before the
// good save overwrites it.
TEST(DwgDxf, ASaveThatFailsLeavesTheOldFileAsItWas)
{
    dwgtest::Scratch s;
    std::string target = s.Path("plan.dxf");
    dwgtest::WriteFile(target, "the old drawing");
    Drawing* d = CreateDrawing(Version::AC1015);
    // A version the writer does not know is refused before anything is written.
    EXPECT_FALSE(SaveDrawing(d, target.c_str(), FileKind::Dxf, Version::AC1032));
    EXPECT_EQ(LastError(), kVersionNotWritten);
    EXPECT_NE(std::string(LastErrorText()).find("R12, R13, R14, 2000, 2004 and 2007"),
              std::string::npos);
    EXPECT_EQ(dwgtest::ReadFile(target), "the old drawing");
    // A target that cannot be replaced (a folder of that name) keeps it too, and no
    // temporary file is left.
    std::filesystem::create_directory(s.Path("folder.dxf"));
    // A file inside keeps the folder from being empty, so it cannot simply be removed to make way.
    dwgtest::WriteFile(s.Path("folder.dxf") + "/inside", "x");
    EXPECT_FALSE(SaveDrawing(d, s.Path("folder.dxf").c_str(), FileKind::Dxf, Version::AC1015));
    EXPECT_EQ(LastError(), kCannotWrite);
    EXPECT_EQ(dwgtest::StagingFiles(s.Dir()), "");
    // A good save replaces it whole.
    SaveReport r;
    EXPECT_TRUE(SaveDrawing(d, target.c_str(), FileKind::Dxf, Version::AC1015, nullptr, &r));
    // Nine bytes, enough to show that a file on disk has CR LF at its line ends.
    EXPECT_EQ(dwgtest::ReadFile(target).compare(0, 9, "  0\r\nSECT"), 0);
    EXPECT_EQ(dwgtest::StagingFiles(s.Dir()), "");
    EXPECT_EQ(ReadFileVersion(target.c_str()), Version::AC1015);
    CloseDrawing(d);
}

// Two writers of one target at once (two programs, or two runs sharing the documents folder):
// while the first is about to put its file in place, the second saves the same target whole.
// Each stages its own file, so both saves succeed and the last one's drawing is the file.
Drawing* gSecond = nullptr;
// Globals, because the output routines are plain function pointers and carry no data of a test.
// Each test that uses them has to set both before it saves.
int gRenames = 0;
int32_t RenameAfterAnotherSave(const char* from, const char* to)
{
    // The count goes up before the inner save starts. That save goes through this same function
    // for its own rename and must find 1 here, or it would start another save, and so on without
    // end.
    if (gRenames++ == 0) {
        EXPECT_TRUE(SaveDrawing(gSecond, to, FileKind::Dxf, Version::AC1009));
    }
    return ACad3HostRename(from, to);
}

TEST(DwgDxf, TwoSavesOfOneTargetAtOnceEachWriteTheirFile)
{
    dwgtest::Scratch s;
    const std::string target = s.Path("plan.dxf");
    dwgtest::WriteFile(target, "the old drawing");
    Drawing* first = CreateDrawing(Version::AC1015);
    // The two versions differ so that the version of the final file tells whose save it is.
    gSecond = CreateDrawing(Version::AC1009);
    gRenames = 0;
    // Only the rename is replaced; opening, writing, closing and removing stay the host's. The
    // table stays alive until SetupOutput(nullptr) below.
    const OutputRoutines racing {&ACad3HostOpen, &ACad3HostWrite, &ACad3HostClose,
                                 &RenameAfterAnotherSave, &ACad3HostRemove};
    SetupOutput(&racing);
    const bool saved = SaveDrawing(first, target.c_str(), FileKind::Dxf, Version::AC1015);
    // Taken out before the checks, so that no later save runs through the counting rename.
    SetupOutput(nullptr);
    EXPECT_TRUE(saved) << LastErrorText();
    // The first save reaches its rename, the second runs whole inside it and puts R12 in place,
    // then the first rename goes through and leaves AC1015.
    EXPECT_EQ(gRenames, 2);
    EXPECT_EQ(ReadFileVersion(target.c_str()), Version::AC1015);
    EXPECT_EQ(dwgtest::StagingFiles(s.Dir()), "");
    CloseDrawing(first);
    CloseDrawing(gSecond);
    gSecond = nullptr;
}

// A save that cannot be made says which step the system refused and why, and leaves nothing.
TEST(DwgDxf, AFailedSaveTellsTheSystemsReason)
{
    namespace fs = std::filesystem;
    dwgtest::Scratch s;
    Drawing* d = CreateDrawing(Version::AC1015);
    const std::string locked = s.Path("locked.dxf");
    dwgtest::WriteFile(locked, "kept");
    // With all write bits gone the file is read-only on Windows, and replacing it is refused with
    // EACCES.
    fs::permissions(locked,
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    const struct {
        const char* why;
        std::string target;
        int32_t system;
    } rows[] = {{"no such folder", s.Path("none") + "/plan.dxf", ENOENT},
                {"a write-protected file", locked, EACCES}};
    for (const auto& row : rows) {
        EXPECT_FALSE(SaveDrawing(d, row.target.c_str(), FileKind::Dxf, Version::AC1015)) << row.why;
        EXPECT_EQ(LastError(), kCannotWrite) << row.why;
        EXPECT_EQ(LastSystemError(), row.system) << row.why << ": " << LastErrorText();
    }
    EXPECT_EQ(dwgtest::ReadFile(locked), "kept");
    // A file another program holds open (reading, sharing no deletion, as a viewer does).
    const std::string held = s.Path("held.dxf");
    dwgtest::WriteFile(held, "held");
    // Sharing covers reading only. Without FILE_SHARE_DELETE no one can replace or remove the file
    // until the handle is closed.
    HANDLE holder = CreateFileA(held.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(SaveDrawing(d, held.c_str(), FileKind::Dxf, Version::AC1015));
    EXPECT_EQ(LastSystemError(), EBUSY) << LastErrorText();
    CloseHandle(holder);
    EXPECT_EQ(dwgtest::ReadFile(held), "held");
    EXPECT_EQ(dwgtest::StagingFiles(s.Dir()), "");
    // A refusal before any file step, and a save that wrote, name no system error.
    EXPECT_FALSE(SaveDrawing(d, s.Path("new.dxf").c_str(), FileKind::Dxf, Version::AC1032));
    EXPECT_EQ(LastSystemError(), 0);
    EXPECT_TRUE(SaveDrawing(d, s.Path("new.dxf").c_str(), FileKind::Dxf, Version::AC1015));
    EXPECT_EQ(LastSystemError(), 0);
    // Windows does not delete a read-only file, so the write bit goes back on before the scratch
    // folder goes out of scope.
    fs::permissions(locked, fs::perms::owner_write, fs::perm_options::add);
    CloseDrawing(d);
}

// Three ceilings make the read run out at different depths. Each time the result must be null with
// kNoMemory, and nothing may stay allocated.
TEST(DwgDxf, MemoryRefusedOnTheWayEndsTheReadCleanly)
{
    dwgtest::HostBalance balance;
    std::string path = Fixture("entities-2000");
    dwg::HostCounts base = dwg::GetHostCounts();
    for (int64_t ceiling : {int64_t(1000), int64_t(60000), int64_t(200000)}) {
        // Counted from what is live now, since the ceiling applies to the total and not to this
        // read alone.
        dwg::SetHostMemoryCeiling(base.liveBytes + ceiling);
        Drawing* d = OpenDrawing(path.c_str());
        // 0 lifts the ceiling. It is done before the checks so that nothing after the read runs
        // short of memory.
        dwg::SetHostMemoryCeiling(0);
        EXPECT_EQ(d, nullptr) << ceiling;
        EXPECT_EQ(LastError(), kNoMemory) << ceiling;
        CloseDrawing(d);
    }
    balance.Expect();
}

TEST(DwgDxf, TheDxbFileHoldsTheModelSpaceGeometry)
{
    Drawing* d = CreateDrawing(Version::AC1015);
    Entity l = MakeEntity(Kind::Line);
    l.As<LineData>().start = {1, 2, 3};
    l.As<LineData>().end = {4, 5, 6};
    AddEntity(d, 0, l);
    Entity c = MakeEntity(Kind::Circle);
    c.As<CircleData>().radius = 2;
    AddEntity(d, 0, c);
    // DXB has no place for it: this is the one dropped entity of the report.
    AddEntity(d, 0, MakeEntity(Kind::MText));
    Vec<uint8_t> out;
    SaveReport r;
    ASSERT_TRUE(SaveDrawingBytes(d, &out, FileKind::Dxb, Version::AC1015, nullptr, &r));
    std::string bytes(out.begin(), out.end());
    EXPECT_EQ(bytes.compare(0, 19, std::string("AutoCAD DXB 1.0\r\n\x1a\0", 19)), 0);
    EXPECT_EQ(bytes.back(), '\0');
    EXPECT_EQ(r.written, 2);
    EXPECT_EQ(r.dropped, 1);
    // Number mode 1 (reals), the layer, the colour, the line's six reals, the circle's three,
    // and the end.
    ASSERT_EQ(bytes.size(), 19u + 3 + 3 + 3 + 49 + 25 + 1);
    // The cast is needed because 135 is negative where char is signed.
    EXPECT_EQ(uint8_t(bytes[19]), 135);
    EXPECT_EQ(uint8_t(bytes[28]), 1);
    double v[6];
    // Copied out, as offset 29 is not aligned for a double. v[0] is the start's x and v[5] the
    // end's z.
    memcpy(v, bytes.data() + 29, 48);
    EXPECT_EQ(v[0], 1);
    EXPECT_EQ(v[5], 6);
    CloseDrawing(d);
}

TEST(DwgDxf, ADamagedArrayCountWritesAMillionCellsToDxbAndTellsTheInsertCut)
{
    Drawing* d = CreateDrawing(Version::AC1015);
    Block b;
    b.name = "CELL";
    const Handle cell = AddBlock(d, b);
    ASSERT_NE(cell, 0u);
    Entity l = MakeEntity(Kind::Line);
    l.As<LineData>().end = {1, 0, 0};
    ASSERT_NE(AddEntity(d, cell, l), 0u);
    Entity insert = MakeEntity(Kind::Insert);
    insert.As<InsertData>().block = cell;
    // 32767 * 32767 is over a thousand million cells, far more than may be written. The writer
    // stops at a million lines and still reports success.
    insert.As<InsertData>().columns = insert.As<InsertData>().rows = 32767;
    insert.As<InsertData>().columnSpacing = insert.As<InsertData>().rowSpacing = 2;
    AddEntity(d, 0, insert);
    Vec<uint8_t> out;
    SaveReport r;
    ASSERT_TRUE(SaveDrawingBytes(d, &out, FileKind::Dxb, Version::AC1015, nullptr, &r));
    // The cells' lines, and the insert told as cut.
    EXPECT_EQ(r.written, 1000000);
    // The insert counts as dropped once although part of it was written, so a caller can tell that
    // the array is not complete.
    EXPECT_EQ(r.dropped, 1);
    EXPECT_EQ(r.droppedKinds.size(), 1u);
    // Each cell's line is 49 bytes (its code and six reals).
    EXPECT_GE(out.size(), 1000000u * 49);
    // Under 100 bytes beyond the lines leaves room for the mark, one layer, one colour and the
    // end. Repeating the layer before each line would add millions.
    EXPECT_LT(out.size(), 1000000u * 49 + 100);
    CloseDrawing(d);
}

}  // namespace
