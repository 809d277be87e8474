// Graph records in the binary stream: byte-for-byte round trips of every kind, the layout of a
// record, old file versions, and damaged sizes, types and flags (damaged copies at large are
// read by the readers' mutation test).
#include <cstring>

#include "kernel/common/prop.h"
#include "kernel/core/binload.h"
#include "kernel/core/binsave.h"
#include "kernel/core/graph/save.h"
#include "tests/core/graph/every_kind.h"
#include "tests/core/graph/graph_fixture.h"

namespace {

// Saves graphs and symbols to a temporary binary stream, reads them back and compares fields, raw
// bytes or the error text. Some tests save graphs built in memory; others feed the loaders
// hand-made records, put together with the chained Bytes builder and read under a chosen file
// version. A MemStream has to exist before a save or load, because it pushes the file those calls
// work on, and its Bytes() rewinds so that reading can follow writing. The fixtures register the
// symbols in SetUp, since a symbol's identity in the stream comes from its registered name.
gid gSaveId;

class GraphSaveTest : public GraphTest {
protected:
    void SetUp() override
    {
        GraphTest::SetUp();
        Enum(&gSaveId, "ZR:gid(graphSaveTest)");
    }
    void TearDown() override
    {
        // Frees the load tables before the base fixture is torn down, so they are gone before the
        // next test of this fixture starts.
        FreeLoadTables();
        GraphTest::TearDown();
    }

    // Returns the bytes of one graph saved alone and leaves the stream at its start, so a caller
    // can go straight on to BinLoadGraph.
    static std::vector<uint8_t> Save(MemStream& s, const Graph* g)
    {
        // Loading nothing swaps in a new empty file and clears the last error. Without it a second
        // save would land behind whatever the stream already holds.
        s.Load({});
        BinSaveGraph(g, kGraphSaveVersion);
        return s.Bytes();
    }
};

// Saves, loads and saves again: a field lost or changed on the way shows up as a difference
// between the two byte sequences, without a comparison written for each kind.
TEST_F(GraphSaveTest, EveryKindRoundTripsByteForByte)
{
    MemStream s;
    Graph* g = NewEveryKindGraph(&gSaveId);
    std::vector<uint8_t> first = Save(s, g);
    Graph* loaded = BinLoadGraph(kGraphSaveVersion);
    ASSERT_NE(loaded, nullptr) << BinLastError();
    // This has to come before the second Save, which clears the error.
    EXPECT_FALSE(s.Failed());
    std::vector<uint8_t> second = Save(s, loaded);
    // Finds the length of the common prefix, so that a failure names the offset of the first
    // difference. Together with the equal sizes checked below, a prefix as long as the first save
    // means that the two are identical.
    size_t at = 0;
    while (at < first.size() && at < second.size() && first[at] == second[at]) ++at;
    EXPECT_EQ(at, first.size()) << "first difference at byte " << at << " of " << first.size();
    EXPECT_EQ(second.size(), first.size());
    EXPECT_EQ(Children(loaded).size(), Children(g).size());
    EXPECT_EQ(loaded->id, static_cast<EnumSym>(&gSaveId));
    // Hidden and on layer 3: both differ from the 1 and 0xffff that a record without these fields
    // gets, so they must have come from the stream.
    EXPECT_EQ(Children(loaded)[0]->visible, 0);
    EXPECT_EQ(Children(loaded)[0]->layer2, 3);
    auto* pc = static_cast<GPolygon*>(Children(loaded)[1]);
    EXPECT_EQ(pc->count, 5);
    // The capacity is stored apart from the count; a reader that made room for just the five
    // points would give 5 here.
    EXPECT_EQ(pc->capacity, 8);
    EXPECT_TRUE(Reports().empty());
    DeleteGraph(loaded);
    DeleteGraph(g);
}

// Pins the layout of a collection without children, 47 bytes in all: 12 up to the id, 16 for the
// point, 8 each for rotation and scale, and 3 at the end.
TEST_F(GraphSaveTest, EmptyCollectionLayout)
{
    MemStream s;
    Graph* g = NewGraph();
    std::vector<uint8_t> bytes = Save(s, g);
    // An opening 1, another 1 that starts the node, kind 9, visible 1, then two four-byte integers
    // with the high byte first: layer 0xffff and id 0 for no symbol.
    std::vector<uint8_t> want = {1, 1, 9, 1, 0, 0, 0xff, 0xff, 0, 0, 0, 0};
    for (int i = 0; i < 16; ++i) want.push_back(0);                      // point (0, 0)
    for (int i = 0; i < 8; ++i) want.push_back(0);                       // rotation 0
    for (uint8_t b : {0x3f, 0xf0, 0, 0, 0, 0, 0, 0}) want.push_back(b);  // scale 1.0
    // The last byte of the collection's own data, then a 2 that ends its list of children and a 2
    // that ends the outer list.
    want.insert(want.end(), {1, 2, 2});
    EXPECT_EQ(bytes, want);
    Graph* loaded = BinLoadGraph(kGraphSaveVersion);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->kind, kGCollection);
    EXPECT_TRUE(Children(loaded).empty());
    DeleteGraph(loaded);
    DeleteGraph(g);
}

// A null graph is written as a node of kind 12 with the usual header and no body, 13 bytes in all,
// so the loader hands back a kGEmpty node that the caller must delete, not null.
TEST_F(GraphSaveTest, MissingGraphComesBackEmpty)
{
    MemStream s;
    std::vector<uint8_t> bytes = Save(s, nullptr);
    EXPECT_EQ(bytes, (std::vector<uint8_t> {1, 1, 12, 1, 0, 0, 0xff, 0xff, 0, 0, 0, 0, 2}));
    Graph* loaded = BinLoadGraph(kGraphSaveVersion);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->kind, kGEmpty);
    DeleteGraph(loaded);
}

TEST_F(GraphSaveTest, KindsWithoutStoredFormTravelAsEmptyNodesWithoutUnwinding)
{
    MemStream s;
    Graph* g = NewGraph();
    AppendGraph(g, NewGShadeRect(1, 3, 0, 0, 1, 1));
    AddGPoint(g, 1, 1, &gSaveId);
    AddGEText(g, 0, 0, nullptr);
    AddGDwg(g, nullptr);
    AddGPixmap(g, 0, 0, 1, 1, "pic.bmp", nullptr, 0, 0);
    // The vector does have a stored form and comes last on purpose of the check: it reads
    // correctly only if the five nodes before it left the stream exactly at its start.
    AddGVector(g, 0, 0, 1, 1, nullptr);
    Save(s, g);
    Graph* loaded = BinLoadGraph(kGraphSaveVersion);
    ASSERT_NE(loaded, nullptr);
    std::vector<Graph*> kids = Children(loaded);
    ASSERT_EQ(kids.size(), 6u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(kids[i]->kind, kGEmpty) << i;
    // The header survives even where the body is dropped, so the point's symbol is still on the
    // empty node.
    EXPECT_EQ(kids[1]->id, static_cast<EnumSym>(&gSaveId));
    EXPECT_EQ(kids[5]->kind, kGVector);
    EXPECT_TRUE(Reports().empty());
    DeleteGraph(loaded);
    DeleteGraph(g);
}

// Hand-made records of old versions.
struct Bytes {
    std::vector<uint8_t> b;
    Bytes& Byte(int v)
    {
        // The cast keeps the low eight bits, which lets Short and Int pass shifted values without
        // masking: Short(-4) gives 0xff, 0xfc.
        b.push_back(static_cast<uint8_t>(v));
        return *this;
    }
    Bytes& Short(int v) { return Byte(v >> 8).Byte(v); }
    Bytes& Int(int32_t v) { return Byte(v >> 24).Byte(v >> 16).Byte(v >> 8).Byte(v); }
    Bytes& Float(float f)
    {
        uint32_t u;
        // Copies the bit pattern, not the value: 1.5f becomes 0x3fc00000 and goes out as 3f c0 00
        // 00.
        memcpy(&u, &f, 4);
        return Int(static_cast<int32_t>(u));
    }
    Bytes& Real(double d)
    {
        uint64_t u;
        memcpy(&u, &d, 8);
        // The upper half goes first, so 1.0 is written as 3f f0 and six zero bytes, the same as
        // the scale in the layout test above.
        return Int(static_cast<int32_t>(u >> 32)).Int(static_cast<int32_t>(u));
    }
    Bytes& Str(const char* s)
    {
        // A string is the tag 3, its characters and a closing zero: "abc" takes five bytes, 3 97
        // 98 99 0.
        Byte(3);
        for (; *s; ++s) Byte(*s);
        return Byte(0);
    }
    Bytes& Color(int kind, int r, int g, int b) { return Byte(kind).Byte(r).Byte(g).Byte(b); }
};

TEST_F(GraphSaveTest, OldVectorHasFloatPointsColourIndexAndDefaultWeight)
{
    MemStream s;
    Bytes in;
    in.Byte(1).Byte(1).Byte(kGVector).Int(0);  // no visible and layer2 before 403
    // Four-byte floats for the two points, line type 2, colour index 5 and the closing 2. There is
    // no weight in the record, so the 18 expected below is supplied by the loader.
    in.Float(1.5f).Float(2).Float(3).Float(4).Byte(2).Byte(5).Byte(2);
    s.Load(in.b);
    Graph* g = BinLoadGraph(200);
    ASSERT_NE(g, nullptr) << BinLastError();
    auto* v = static_cast<GVector*>(g);
    EXPECT_PT(v->start, 1.5, 2);
    EXPECT_PT(v->end, 3, 4);
    EXPECT_EQ(v->lineType, 2);
    EXPECT_EQ(v->lineColor, GetIndexColor(5));
    EXPECT_EQ(v->lineWeight, 18);
    // Neither field is in the record; these are the values the loader fills in.
    EXPECT_EQ(g->visible, 1);
    EXPECT_EQ(g->layer2, 0xffff);
    DeleteGraph(g);
}

// If the loader expected the justified byte at this version, its reads would slip by one and the
// record would end a byte too early.
TEST_F(GraphSaveTest, TextOfVersion450HasNoJustifiedByte)
{
    MemStream s;
    Bytes in;
    in.Byte(1).Byte(1).Byte(kGText).Byte(1).Int(0xffff).Int(0);
    in.Real(1).Real(2).Real(0.5).Short(1).Byte(1).Byte(0).Byte(1);
    in.Color(4, 1, 2, 3).Str("abc").Byte(1).Byte(2);
    s.Load(in.b);
    Graph* g = BinLoadGraph(450);
    ASSERT_NE(g, nullptr) << BinLastError();
    auto* t = static_cast<GText*>(g);
    EXPECT_STREQ(t->text, "abc");
    EXPECT_EQ(t->flags, uint32_t(kGTextOpaque | kGTextMeasured));
    EXPECT_EQ(t->font, MakeFont(1, 1, 0));
    DeleteGraph(g);
}

// The node reader is called directly, without the outer opening byte, because it returns the
// partly read node even after an error. The text must then be an empty string, so that code using
// or deleting the node meets no null pointer.
TEST_F(GraphSaveTest, UnreadableTextIsEmptyNotNull)
{
    MemStream s;
    Bytes in;
    in.Byte(1).Byte(kGRText).Byte(1).Int(0xffff).Int(0);
    in.Real(1).Real(2).Real(0).Real(0.5).Short(1).Byte(0).Byte(0).Byte(0);
    // A string starts with the tag 3, so the 7 makes the string read fail.
    in.Color(1, 0, 0, 0).Byte(7);  // no string tag where the text should be
    s.Load(in.b);
    Graph* node = BinLoadGraphNode(560);
    ASSERT_NE(node, nullptr);
    ASSERT_NE(static_cast<GRText*>(node)->text, nullptr);
    EXPECT_STREQ(static_cast<GRText*>(node)->text, "");
    EXPECT_TRUE(s.Failed());
    DeleteGraph(node);
}

TEST_F(GraphSaveTest, GPathBefore482AndOldFrames)
{
    MemStream s;
    Bytes in;
    in.Byte(1).Byte(1).Byte(kGCollection).Byte(1).Int(0xffff).Int(0);
    in.Real(0).Real(0).Real(0).Real(1).Byte(1);
    in.Byte(1).Byte(kGPath).Byte(1).Int(0xffff).Int(0).Int(1).Int(18).Real(0).Real(0);
    in.Short(2).Short(4).Byte(1).Byte(1).Color(1, 0, 0, 0).Color(0, 0, 0, 0);
    // At this version an element is a type and three reals. The record for version 560 further
    // down has six, and the fields absent here, among them rotation and rx, must come back as 0.
    in.Byte(0).Real(1).Real(1).Real(0.5);
    in.Byte(2).Real(3).Real(1).Real(1.0);
    // Besides its four reals and two colours the frame holds a single byte, yet shown and bevel
    // must both read as 1.
    in.Byte(1).Byte(kGFrame).Byte(1).Int(0xffff).Int(0).Real(0).Real(0).Real(1).Real(1).Byte(1);
    in.Color(2, 0, 0, 0).Color(4, 9, 9, 9);
    in.Byte(2).Byte(2);
    s.Load(in.b);
    Graph* g = BinLoadGraph(465);
    ASSERT_NE(g, nullptr) << BinLastError();
    std::vector<Graph*> kids = Children(g);
    ASSERT_EQ(kids.size(), 2u);
    auto* p = static_cast<GPath*>(kids[0]);
    ASSERT_EQ(p->count, 2);
    EXPECT_EQ(p->elems[1].type, kGPathArc);
    EXPECT_EQ(p->elems[1].rotation, 0);
    EXPECT_EQ(p->elems[1].rx, 0);
    EXPECT_EQ(static_cast<GFrame*>(kids[1])->shown, 1);
    EXPECT_EQ(static_cast<GFrame*>(kids[1])->bevel, 1);
    DeleteGraph(g);
}

// The bodies stop after the sizes, colours and weight, and no points follow. A count therefore has
// to be checked before an array of that size is allocated; the error must mention the size.
TEST_F(GraphSaveTest, BadSizesAreRefusedBeforeMemoryIsTaken)
{
    struct Case {
        int kind;
        Bytes body;
    } cases[] = {
        {kGPolygon,
         Bytes().Short(0xfff0).Short(0xfff0).Byte(1).Color(1, 0, 0, 0).Int(18).Color(0, 0, 0, 0)},
        {kGPolygon,
         Bytes().Short(1000).Short(1000).Byte(1).Color(1, 0, 0, 0).Int(18).Color(0, 0, 0, 0)},
        {kGPxline, Bytes().Int(5).Int(0x7fffffff).Byte(1).Color(1, 0, 0, 0).Int(18)},
        {kGPxline, Bytes().Int(9).Int(3).Byte(1).Color(1, 0, 0, 0).Int(18)},
        {kGCpline, Bytes().Int(1000000).Int(1000000).Int(1).Byte(1).Color(1, 0, 0, 0).Int(18)},
    };
    for (Case& c : cases) {
        MemStream s;
        Bytes in;
        in.Byte(1).Byte(1).Byte(c.kind).Byte(1).Int(0xffff).Int(0);
        in.b.insert(in.b.end(), c.body.b.begin(), c.body.b.end());
        in.Byte(2);
        s.Load(in.b);
        EXPECT_EQ(BinLoadGraph(560), nullptr) << c.kind;
        ASSERT_TRUE(s.Failed());
        EXPECT_TRUE(strstr(BinLastError(), "size")) << BinLastError();
    }
}

// A stored capacity is room for growth only: a damaged one far beyond the points takes no
// memory for itself, and the points still read; a modest one is kept as stored.
TEST_F(GraphSaveTest, HugeStoredRoomOfPolyPolyLinesShrinksToThePoints)
{
    struct Case {
        // For capacities of 0xFFFFFF and one above kGraphMaxPoints the room falls back to the two
        // points present, while 100 is kept.
        int kind;
        int32_t capacity;
        int32_t room;
    } cases[] = {
        {kGPxline, 0xFFFFFF, 2}, {kGPxline, kGraphMaxPoints + 1, 2}, {kGPxline, 100, 100},
        {kGCpline, 0xFFFFFF, 2}, {kGCpline, kGraphMaxPoints + 1, 2}, {kGCpline, 100, 100},
    };
    for (const Case& c : cases) {
        MemStream s;
        Bytes in;
        in.Byte(1).Byte(1).Byte(c.kind).Byte(1).Int(0xffff).Int(0).Int(2).Int(c.capacity);
        if (c.kind == kGCpline) {
            in.Int(10).Byte(1).Color(1, 0, 0, 0).Int(18);
            // Coordinates are 16-bit integers to be divided by the 10 stored above, each point led
            // by its pen flag: 20 and 5 decode to (2, 0.5).
            in.Byte(0).Short(3).Short(-4).Byte(1).Short(20).Short(5);
        } else {
            in.Byte(1).Color(1, 0, 0, 0).Int(18);
            in.Byte(0).Real(1).Real(2).Byte(1).Real(3).Real(4);
        }
        in.Byte(2);
        s.Load(in.b);
        Graph* g = BinLoadGraph(560);
        ASSERT_NE(g, nullptr) << c.kind << " " << BinLastError();
        if (c.kind == kGCpline) {
            auto* cp = static_cast<GCpline*>(g);
            EXPECT_EQ(cp->capacity, c.room) << c.capacity;
            ASSERT_EQ(cp->count, 2);
            EXPECT_PT(DecodeCplinePoint(cp->words[1], cp->divisor), 2, 0.5);
            // Where the room was cut to 2 the array is full, so this append has to grow it; with
            // room for 100 it just fills the next entry.
            AddGCplinePoint(g, 1, 1, 1);
            EXPECT_EQ(cp->count, 3);
        } else {
            auto* px = static_cast<GPxline*>(g);
            EXPECT_EQ(px->capacity, c.room) << c.capacity;
            ASSERT_EQ(px->count, 2);
            EXPECT_PT(px->entries[1].point, 3, 4);
            AddGPxlinePoint(g, PointValue {5, 6}, 1);
            EXPECT_EQ(px->count, 3);
            EXPECT_PT(px->entries[2].point, 5, 6);
        }
        DeleteGraph(g);
    }
}

// Sizes and data are complete here and a single byte is wrong, element type 9 or pen flag 5, so
// the refusal can't come from the size check. The messages are compared in full, which ties them
// to the loader's wording.
TEST_F(GraphSaveTest, DamagedElementTypesAndPenFlagsAreRefused)
{
    struct Case {
        int kind;
        Bytes body;
        const char* error;
    } cases[] = {
        {kGPath,
         Bytes()
             .Int(1)
             .Int(18)
             .Real(0)
             .Real(0)
             .Short(1)
             .Short(4)
             .Byte(1)
             .Byte(1)
             .Color(1, 0, 0, 0)
             .Color(0, 0, 0, 0)
             .Byte(9)
             .Real(1)
             .Real(1)
             .Real(0)
             .Real(0)
             .Real(0)
             .Real(0),
         "bad gpath element type"},
        {kGPxline, Bytes().Int(1).Int(4).Byte(1).Color(1, 0, 0, 0).Int(18).Byte(5).Real(1).Real(1),
         "bad pxline pen flag"},
    };
    for (Case& c : cases) {
        MemStream s;
        Bytes in;
        in.Byte(1).Byte(1).Byte(c.kind).Byte(1).Int(0xffff).Int(0);
        in.b.insert(in.b.end(), c.body.b.begin(), c.body.b.end());
        in.Byte(2);
        s.Load(in.b);
        EXPECT_EQ(BinLoadGraph(560), nullptr) << c.kind;
        ASSERT_TRUE(s.Failed());
        EXPECT_STREQ(BinLastError(), c.error);
    }
}

// Both child records consist of a header alone. The loader must not look for a body after them, or
// it would take the next node or the closing bytes for data; layer 4 and the hidden flag are kept
// on the empty nodes.
TEST_F(GraphSaveTest, StoredShadesAndUnknownKindsReadAsEmptyNodes)
{
    MemStream s;
    Bytes in;
    in.Byte(1)
        .Byte(1)
        .Byte(kGCollection)
        .Byte(1)
        .Int(0xffff)
        .Int(0)
        .Real(0)
        .Real(0)
        .Real(0)
        .Real(1)
        .Byte(1);
    in.Byte(1).Byte(kGShade).Byte(1).Int(4).Int(0);
    in.Byte(1).Byte(kGPoint).Byte(0).Int(0xffff).Int(0);
    in.Byte(2).Byte(2);
    s.Load(in.b);
    Graph* g = BinLoadGraph(560);
    ASSERT_NE(g, nullptr) << BinLastError();
    std::vector<Graph*> kids = Children(g);
    ASSERT_EQ(kids.size(), 2u);
    EXPECT_EQ(kids[0]->kind, kGEmpty);
    EXPECT_EQ(kids[0]->layer2, 4);
    EXPECT_EQ(kids[1]->kind, kGEmpty);
    EXPECT_EQ(kids[1]->visible, 0);
    EXPECT_TRUE(Reports().empty());
    DeleteGraph(g);
}

// Opens 1100 collections inside one another and closes each properly, so the depth is the only
// thing wrong. The loader has to stop with an error instead of recursing on.
TEST_F(GraphSaveTest, DeepNestingIsRefused)
{
    MemStream s;
    Bytes in;
    in.Byte(1);
    for (int i = 0; i < 1100; ++i)
        in.Byte(1)
            .Byte(kGCollection)
            .Byte(1)
            .Int(0xffff)
            .Int(0)
            .Real(0)
            .Real(0)
            .Real(0)
            .Real(1)
            .Byte(1);
    for (int i = 0; i < 1100; ++i) in.Byte(2);
    in.Byte(2);
    s.Load(in.b);
    EXPECT_EQ(BinLoadGraph(560), nullptr);
    EXPECT_STREQ(BinLastError(), "Graph nested too deep");
}

TEST_F(GraphSaveTest, SymbolsTranslateThroughTheTable)
{
    MemStream s;
    Graph* g = NewGraph();
    PutGraphId(g, &gSaveId);
    BinSaveGraph(g, kGraphSaveVersion);
    BinSaveEnumTable();
    // Called for its rewind; the bytes themselves are not needed.
    s.Bytes();
    DeleteGraph(g);
    // Read the table first, as a drawing load does, then the graph.
    Graph* skip = BinLoadGraph(kGraphSaveVersion);
    BinLoadEnumTable(kGraphSaveVersion);
    EXPECT_FALSE(s.Failed()) << BinLastError();
    // Bytes() runs first and copies the old file, then Load puts the copy into a new one,
    // positioned at the graph again. The error is cleared as well, so it had to be checked before
    // this.
    s.Load(s.Bytes());
    Graph* loaded = BinLoadGraph(kGraphSaveVersion);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->id, static_cast<EnumSym>(&gSaveId));
    DeleteGraph(loaded);
    DeleteGraph(skip);
    Bytes unknown;
    // The id 0x1234567 belongs to no symbol; the message shows it in decimal, 19088743. The load
    // is refused instead of dropping the id.
    unknown.Byte(1).Byte(1).Byte(kGEmpty).Byte(1).Int(0xffff).Int(0x1234567).Byte(2);
    s.Load(unknown.b);
    EXPECT_EQ(BinLoadGraph(kGraphSaveVersion), nullptr);
    EXPECT_STREQ(BinLastError(), "NoSuchEnum: 19088743");
}

// Symbols' identities in files come from their names: the same drawing writes the same bytes
// whatever the build's layout puts its symbols at.
property gIdentityCells[4];

class SymbolIdentityTest : public GraphTest {
protected:
    void SetUp() override
    {
        GraphTest::SetUp();
        // Address order and identity order disagree for the first two: A's identity is the
        // larger. The last two names give one identity.
        const char* names[] = {"ZR:property(identityTestA)", "ZR:property(identityTestB)",
                               "ZR:property(identityTest74928)", "ZR:property(identityTest486680)"};
        for (int i = 0; i < 4; ++i) {
            Enum(&gIdentityCells[i], names[i]);
            // Typed as integers, so that a property is stored as its identity followed by one
            // four-byte value.
            PutPropType(&gIdentityCells[i], PROP_INT);
        }
    }
};

// The expected identities are written out as constants: a change in how names turn into identities
// would pass a comparison of two computed values, but not this one, and would leave existing files
// with identities that no longer match.
TEST_F(SymbolIdentityTest, ANameGivesTheSameIdentityInEveryBuild)
{
    struct Case {
        const char* name;
        int32_t identity;
    };
    for (const Case& c :
         {Case {"ZR:property(width)", 0x76f2496f}, Case {"ZR:property(identityTestA)", 0x7f683680},
          Case {"ZR:property(identityTestB)", 0x5f60e39b}, Case {"", 0x411c9dc5}})
        EXPECT_EQ(SymbolNameIdentity(c.name), c.identity) << c.name;
    // A symbol at a static address and one on the heap both write their names' identities.
    EXPECT_EQ(BinSymbolIdentity(&gIdentityCells[0]),
              SymbolNameIdentity("ZR:property(identityTestA)"));
    // Kept for the run: the registry holds on to its address.
    static property* heap = new property;
    Enum(heap, "ZR:property(identityTestHeap)");
    EXPECT_EQ(BinSymbolIdentity(heap), SymbolNameIdentity("ZR:property(identityTestHeap)"));
    // A null symbol is written as 0, the id seen in the records above that have none.
    EXPECT_EQ(BinSymbolIdentity(nullptr), 0);
}

TEST_F(SymbolIdentityTest, PropertiesAreWrittenInTheOrderOfTheirIdentities)
{
    // Makes sure the test can tell the two orders apart: A has the lower address but the larger
    // identity, 0x7f683680 against 0x5f60e39b, so writing by address would put A first.
    ASSERT_LT(&gIdentityCells[0], &gIdentityCells[1]);
    PropertyHolder holder {nullptr, nullptr, 0};
    PutProp(&holder, &gIdentityCells[0], 10);
    PutProp(&holder, &gIdentityCells[1], 20);
    MemStream s;
    BinSaveProps(&holder);
    s.Bytes();
    EXPECT_EQ(BinGetByte(), 1);
    BinGetByte();
    ASSERT_EQ(BinGetInt(), 2);
    EXPECT_EQ(BinGetInt(), SymbolNameIdentity("ZR:property(identityTestB)"));
    EXPECT_EQ(BinGetInt(), 20);
    EXPECT_EQ(BinGetInt(), SymbolNameIdentity("ZR:property(identityTestA)"));
    EXPECT_EQ(BinGetInt(), 10);
    EXPECT_FALSE(s.Failed());
    FreeProps(&holder);
}

// Two names that share an identity must still be told apart in a file: the first symbol saved gets
// the shared value, the second gets that value plus one.
TEST_F(SymbolIdentityTest, NamesOfOneIdentityTakeTheNextFreeAndReadBack)
{
    const int32_t shared = SymbolNameIdentity("ZR:property(identityTest74928)");
    ASSERT_EQ(SymbolNameIdentity("ZR:property(identityTest486680)"), shared);
    MemStream s;
    BinSaveSymbol(&gIdentityCells[2]);
    BinSaveSymbol(&gIdentityCells[3]);
    // Saving the first symbol again must repeat its identity, not take a third one.
    BinSaveSymbol(&gIdentityCells[2]);
    s.Bytes();
    EXPECT_EQ(BinGetInt(), shared);
    EXPECT_EQ(BinGetInt(), shared + 1);
    EXPECT_EQ(BinGetInt(), shared);
    EXPECT_EQ(FindSavedSymbol(shared), static_cast<EnumSym>(&gIdentityCells[2]));
    EXPECT_EQ(FindSavedSymbol(shared + 1), static_cast<EnumSym>(&gIdentityCells[3]));
    s.Load(s.Bytes());
    EXPECT_EQ(BinLoadSymbol(), static_cast<EnumSym>(&gIdentityCells[2]));
    EXPECT_EQ(BinLoadSymbol(), static_cast<EnumSym>(&gIdentityCells[3]));
}

// A registry made anew (a kernel started again in one process) forgets the symbols of the one
// before: the table lists only what the current one names, never a symbol without a name.
TEST_F(SymbolIdentityTest, TheTableListsOnlySymbolsTheRegistryNames)
{
    MemStream s;
    // Makes the save side know A under the old registry, so that there is something to forget.
    BinSaveSymbol(&gIdentityCells[0]);
    s.Bytes();
    DeleteEnum();
    InitEnum();
    // Only B is named in the new registry; A's cell still exists but has no name there.
    Enum(&gIdentityCells[1], "ZR:property(identityTestB)");
    s.Load({});
    BinSaveSymbol(&gIdentityCells[1]);
    BinSaveEnumTable();
    s.Load(s.Bytes());
    // Skips the symbol saved before the table.
    BinGetInt();
    EXPECT_EQ(BinGetByte(), 1);
    EXPECT_EQ(BinGetByte(), 30);
    BinGetInt();
    // The number of entries: B alone, as A must not be listed.
    ASSERT_EQ(BinGetInt(), 1);
    EXPECT_EQ(BinGetInt(), SymbolNameIdentity("ZR:property(identityTestB)"));
    // Too small for the 26 characters and the closing zero. Buffer and size are passed by address
    // so that BinGetStr can replace them, and the delete below frees whichever buffer the pointer
    // then holds.
    int size = 8;
    char* name = new char[size];
    ASSERT_TRUE(BinGetStr(&name, &size));
    EXPECT_STREQ(name, "ZR:property(identityTestB)");
    delete[] name;
    EXPECT_EQ(FindSavedSymbol(SymbolNameIdentity("ZR:property(identityTestA)")), nullptr);
    EXPECT_FALSE(s.Failed());
}

}  // namespace
