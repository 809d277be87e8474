// The drawing model and the interface's cursors, records and chained data.
#include "tests/libs/dwg/support.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace dwg;

// Runs the drawing model through the toolkit's calls, first the records and blocks, then the
// chained data and the codec's start. The tests of the model build drawings with CreateDrawing,
// fill them through the Add calls, look at both the returned handles and the model's own vectors,
// and close them at the end. A refused call gives 0 or false, and its reason is read with
// LastError before another call can change it. Blocks are added along two paths, AddBlock and
// BlockAdder, which must give the same drawing. Where host memory matters, a HostBalance is taken
// before an inner scope and compared after it.
TEST(DwgModel, ANewDrawingHasWhatEveryDrawingHas)
{
    // Taken outside the inner braces, so that the set, the header record and the drawing are gone
    // before Expect compares the counts.
    dwgtest::HostBalance balance;
    {
        Drawing* d = CreateDrawing(Version::AC1015);
        ASSERT_NE(d, nullptr);
        for (const char* name : {"ByLayer", "ByBlock", "Continuous"})
            EXPECT_NE(FindRecordByName(d, Table::LineType, name), 0u) << name;
        EXPECT_NE(FindRecordByName(d, Table::Layer, "0"), 0u);
        EXPECT_NE(FindRecordByName(d, Table::TextStyle, "STANDARD"), 0u);
        EXPECT_NE(FindRecordByName(d, Table::DimStyle, "Standard"), 0u);
        EXPECT_NE(FindRecordByName(d, Table::AppId, "ACAD"), 0u);
        // The two spaces hold fixed places: later tests count on indices 0 and 1 and find their
        // own blocks from 2 on.
        EXPECT_EQ(d->blocks[0].name, "*Model_Space");
        EXPECT_EQ(d->blocks[1].name, "*Paper_Space");
        EXPECT_EQ(d->mlineStyles.size(), 1u);
        EXPECT_EQ(d->layouts.size(), 2u);
        EXPECT_EQ(GetHeaderRecord(d).viewAspect, 1.5);
        // Every handle is given once.
        std::set<Handle> seen;
        // The insert reports false for a handle already in the set, so one shared by two tables
        // fails here, and the message shows which.
        auto see = [&](Handle h) { EXPECT_TRUE(seen.insert(h).second) << h; };
        for (auto& t : d->lineTypes) see(t.handle);
        for (auto& t : d->layers) see(t.handle);
        for (auto& b : d->blocks) {
            // A block takes three handles: its own and those of its begin and end entities.
            see(b.handle);
            see(b.begin.header.handle);
            see(b.end.header.handle);
        }
        for (auto& o : d->dictionaries) see(o.handle);
        for (auto& o : d->layouts) see(o.handle);
        // The set is ordered, so its last element is the highest handle seen. A new one must lie
        // above it, or a record added later could take a handle in use.
        EXPECT_GT(NewHandle(d), *seen.rbegin());
        CloseDrawing(d);
    }
    balance.Expect();
}

TEST(DwgModel, RecordsAreAddedOnceAndEntitiesGoIntoTheirBlock)
{
    Drawing* d = CreateDrawing(Version::AC1015);
    Layer l;
    l.name = "Walls";
    l.color = 3;
    Handle walls = AddLayer(d, l);
    EXPECT_NE(walls, 0u);
    // The same name a second time is refused with 0, and the first layer stays as it is.
    EXPECT_EQ(AddLayer(d, l), 0u);
    EXPECT_EQ(LastError(), kNameTaken);
    Block b;
    b.name = "*D";
    // A star name without a number gets one when it is added, so the same block can go in twice:
    // as *D0, then as *D1.
    Handle d0 = AddBlock(d, b), d1 = AddBlock(d, b);
    ASSERT_TRUE(d0 && d1);
    EXPECT_EQ(d->FindBlock(d0)->name, "*D0");
    EXPECT_EQ(d->FindBlock(d1)->name, "*D1");
    Entity line = MakeEntity(Kind::Line);
    line.header.layer = walls;
    line.As<LineData>().end = {1, 2, 3};
    Handle h = AddEntity(d, d1, line);
    EXPECT_NE(h, 0u);
    // No block has this handle, and an entity without a block to go into is refused.
    EXPECT_EQ(AddEntity(d, 0xFFFFFF, line), 0u);
    EntityList list = BlockEntities(d, d1);
    const Entity* e = nullptr;
    EXPECT_EQ(NextEntity(d, list, &e), 1);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->header.handle, h);
    // The line was made without an owner; AddEntity fills in the block it was put into.
    EXPECT_EQ(e->header.owner, d1);
    // The end of the list is told by 0 and not by an error, and Rewind makes the same list usable
    // again.
    EXPECT_EQ(NextEntity(d, list, &e), 0);
    Rewind(list);
    EXPECT_EQ(NextEntity(d, list, &e), 1);
    // Walks the whole table until the cursor gives null. A count of one shows that the refused
    // layer left no second record behind.
    TableCursor c = StartTable(d, Table::Layer);
    int n = 0;
    while (const Layer* r = static_cast<const Layer*>(NextRecord(c))) n += r->name == "Walls";
    EXPECT_EQ(n, 1);
    // Changes a copy, which keeps the layer's handle and name, and puts it back in place of the
    // stored record.
    Layer off = *d->FindLayer(walls);
    // A negative colour means the layer is off, with 3 still its colour. Flags 5 are 1 for frozen
    // and 4 for locked; the 2 between them, frozen in new viewports, is clear.
    off.color = -3;
    off.flags = 5;
    EXPECT_TRUE(ReplaceLayer(d, off));
    LayerState s = GetLayerState(d, walls);
    EXPECT_FALSE(s.on);
    EXPECT_TRUE(s.frozen && s.locked && !s.frozenInNewViewports);
    CloseDrawing(d);
}

// Inserts met out of the blocks' order, each through a block that inserts another, and one of a
// block that is missing: the extents are those of every placed part, the missing block adds
// nothing.
TEST(DwgModel, TheExtentsFollowNestedInsertsInAnyOrder)
{
    Drawing* d = CreateDrawing(Version::AC1015);
    Block part;
    part.name = "Part";
    const Handle p = AddBlock(d, part);
    Entity line = MakeEntity(Kind::Line);
    line.As<LineData>().end = {1, 2, 0};
    ASSERT_NE(AddEntity(d, p, line), 0u);
    constexpr int kHolders = 40;
    std::vector<Handle> holders;
    for (int k = 0; k < kHolders; k++) {
        Block b;
        b.name = "*U";
        holders.push_back(AddBlock(d, b));
        Entity in = MakeEntity(Kind::Insert);
        in.As<InsertData>().block = p;
        in.As<InsertData>().insertion = {0, 0, double(k)};
        // The part reaches from the origin to (1, 2, 0), so holder k covers (0, 0, k) to (2, 4,
        // k).
        in.As<InsertData>().scale = {2, 2, 2};
        ASSERT_NE(AddEntity(d, holders.back(), in), 0u);
    }
    // Counts from 39 down to 0, the reverse of the order in which the holders were added. The test
    // in the condition comes before the decrement takes effect, so holder 0 is still placed.
    for (int k = kHolders; k-- > 0;) {
        Entity in = MakeEntity(Kind::Insert);
        in.As<InsertData>().block = holders[size_t(k)];
        in.As<InsertData>().insertion = {10.0 * k, 0, 0};
        // Handle 0 as the block puts the insert into model space.
        ASSERT_NE(AddEntity(d, 0, in), 0u);
    }
    Entity lost = MakeEntity(Kind::Insert);
    lost.As<InsertData>().block = 0xFFFFFF;
    // Far outside everything else: if the insertion point of a missing block counted, the low
    // corner would fall to -500.
    lost.As<InsertData>().insertion = {-500, -500, -500};
    ASSERT_NE(AddEntity(d, 0, lost), 0u);
    Vec3 lo, hi;
    ASSERT_TRUE(ModelSpaceExtents(d, &lo, &hi));
    EXPECT_DOUBLE_EQ(lo.x, 0);
    EXPECT_DOUBLE_EQ(lo.y, 0);
    EXPECT_DOUBLE_EQ(lo.z, 0);
    // The last holder stands at 10 * 39 = 390 and is 2 wide, which gives 392. The height is 2 * 2
    // = 4, and the highest z is that of holder 39.
    EXPECT_DOUBLE_EQ(hi.x, 10.0 * (kHolders - 1) + 2);
    EXPECT_DOUBLE_EQ(hi.y, 4);
    EXPECT_DOUBLE_EQ(hi.z, kHolders - 1);
    CloseDrawing(d);
}

// The same blocks added one by one and through a BlockAdder, into drawings that already hold
// numbered blocks with a gap (one removed): the same names, handles and file.
TEST(DwgModel, BlocksAddedInARunGetTheNamesAndHandlesOfOneByOne)
{
    dwgtest::Scratch scratch;
    auto start = [] {
        Drawing* d = CreateDrawing(Version::AC1015);
        for (const char* name : {"*U0", "*U1", "*U3", "Door"}) {
            Block b;
            b.name = name;
            EXPECT_NE(AddBlock(d, b), 0u);
        }
        // Index 3, since the two spaces come first and *U0 is at 2. *U0, *U3 and Door remain.
        d->blocks.erase(d->blocks.begin() + 3);  // *U1
        return d;
    };
    struct Asked {
        const char* name;
        Handle handle;
    };
    // Puts a taken name, a lower-case prefix, a second prefix, a given handle and a plain name
    // between the *U blocks, so that each must leave the numbering after it right.
    const Asked asked[] = {{"*U", 0},   {"door", 0}, {"*U", 0},    {"*u", 0},
                           {"*D", 500}, {"*U", 0},   {"Window", 0}};
    Drawing* one = start();
    Drawing* run = start();
    // Made once run already holds its blocks, so the adder has to take account of names it did not
    // add itself.
    BlockAdder adder(run);
    std::vector<Handle> byOne, byRun;
    for (const Asked& a : asked) {
        Block b;
        b.name = a.name;
        b.handle = a.handle;
        byOne.push_back(AddBlock(one, b));
        byRun.push_back(adder.Add(b));
        // Reads the adder's result, as its Add is the last call made. After the refused door the
        // next success must report kOk again.
        EXPECT_EQ(LastError(), byRun.back() ? kOk : kNameTaken) << a.name;
    }
    EXPECT_EQ(byRun, byOne);
    EXPECT_EQ(byRun[1], 0u);  // "Door" is there, in any case
    std::vector<std::string> names;
    // Two spaces and three remaining blocks come before the added ones, hence 5.
    for (size_t i = 5; i < run->blocks.size(); i++) names.push_back(run->blocks[i].name.c_str());
    // The gap at *U1 is not filled by *U, which takes 2, passes the existing 3 for 4, and later
    // takes 5. The lower-case name keeps its letter and gets 1, and *D starts at 0.
    EXPECT_EQ(names, (std::vector<std::string> {"*U2", "*U4", "*u1", "*D0", "*U5", "Window"}));
    ASSERT_EQ(run->blocks.size(), one->blocks.size());
    for (size_t i = 0; i < run->blocks.size(); i++) {
        const Block &a = run->blocks[i], &b = one->blocks[i];
        EXPECT_EQ(a.name, b.name);
        EXPECT_EQ(a.flags, b.flags);
        EXPECT_EQ(a.handle, b.handle);
        EXPECT_EQ(a.begin.header.handle, b.begin.header.handle);
        EXPECT_EQ(a.end.header.handle, b.end.header.handle);
        EXPECT_EQ(a.begin.header.owner, a.handle);
        EXPECT_EQ(a.end.header.layer, b.end.header.layer);
    }
    // Equal counters mean that whatever is added next gets the same handle in both drawings.
    EXPECT_EQ(run->nextHandle, one->nextHandle);
    ASSERT_TRUE(SaveDrawing(run, scratch.Path("run.dxf").c_str(), FileKind::Dxf, Version::AC1015));
    ASSERT_TRUE(SaveDrawing(one, scratch.Path("one.dxf").c_str(), FileKind::Dxf, Version::AC1015));
    EXPECT_EQ(dwgtest::ReadFile(scratch.Path("run.dxf")),
              dwgtest::ReadFile(scratch.Path("one.dxf")));
    CloseDrawing(run);
    CloseDrawing(one);
}

// An export's run of blocks with its layers, entities and multiline styles added between them, as
// the plan's writers add them: through one BlockAdder the same DWG and DXF as block by block.
TEST(DwgModel, BlocksAddedInARunAmongOtherRecordsGiveTheFileOfOneByOne)
{
    dwgtest::HostBalance balance;
    // Everything but the way a block is added is the same for both drawings, so a difference in
    // the files can only come from add.
    auto fill = [](Drawing* d, auto&& add) {
        for (int i = 0; i < 12; i++) {
            Block b;
            b.name = i % 4 == 3 ? "*U" : "*C";
            const Handle h = add(b);
            EXPECT_NE(h, 0u) << i;
            if (i % 3 == 0) {
                Layer l;
                l.name = ("Part " + std::to_string(i)).c_str();
                l.color = int16_t(i + 1);
                EXPECT_NE(AddLayer(d, l), 0u);
            }
            if (i % 5 == 1) {
                MLineStyle m;
                // The style goes straight into the vector, so its handle has to be taken by hand.
                // It falls between two blocks, so an adder working from a handle counter of its
                // own would give this one out again.
                m.handle = NewHandle(d);
                m.name = ("Rail " + std::to_string(i)).c_str();
                m.elements.resize(2);
                d->mlineStyles.push_back(m);
            }
            Entity line = MakeEntity(Kind::Line);
            line.As<LineData>() = {{0, 0, 0}, {double(i), 1, 0}};
            // The newest layer: block 5, for example, draws on Part 3. Block 0 has just added Part
            // 0.
            line.header.layer = d->layers.back().handle;
            EXPECT_NE(AddEntity(d, h, line), 0u);
            Entity insert = MakeEntity(Kind::Insert);
            insert.As<InsertData>().block = h;
            insert.As<InsertData>().insertion = {double(i), 0, 0};
            EXPECT_NE(AddEntity(d, 0, std::move(insert)), 0u);
        }
    };
    Drawing* one = CreateDrawing(Version::AC1015);
    Drawing* run = CreateDrawing(Version::AC1015);
    fill(one, [&](const Block& b) { return AddBlock(one, b); });
    BlockAdder adder(run);
    fill(run, [&](const Block& b) { return adder.Add(b); });
    // Twelve added and two spaces. Blocks 3, 7 and 11 are *U0 to *U2 and the other nine *C0 to
    // *C8, so the last two are *C8 and *U2.
    ASSERT_EQ(run->blocks.size(), 14u);
    EXPECT_EQ(run->blocks[12].name, "*C8");
    EXPECT_EQ(run->blocks[13].name, "*U2");
    for (FileKind kind : {FileKind::Dwg, FileKind::Dxf}) {
        Vec<uint8_t> a, b;
        ASSERT_TRUE(SaveDrawingBytes(run, &a, kind, Version::AC1015, nullptr, nullptr));
        ASSERT_TRUE(SaveDrawingBytes(one, &b, kind, Version::AC1015, nullptr, nullptr));
        EXPECT_TRUE(a == b) << int(kind);
    }
    CloseDrawing(run);
    CloseDrawing(one);
}

TEST(DwgModel, ChainsGoBackIntoTheirEntitiesUnchanged)
{
    Entity spline = MakeEntity(Kind::Spline);
    SplineData& sp = spline.As<SplineData>();
    sp.flags = 4;
    sp.knots = {0, 0, 0, 0, 1, 1, 1, 1};
    sp.controlPoints = {{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0, 1}};
    sp.weights = {1, 0.5, 0.5, 1};
    sp.fitPoints = {{0, 0, 0}, {4, 0, 1}};
    Entity lw = MakeEntity(Kind::LwPolyline);
    lw.As<LwPolylineData>().flags = 1;
    lw.As<LwPolylineData>().vertices = {{0, 0, 0, 0, 0.5}, {1, 0, 0.1, 0.2, 0}, {1, 1, 0, 0, 0}};
    Entity mtext = MakeEntity(Kind::MText);
    // Long enough to be split into several pieces, with an end that shows whether the last one
    // arrives.
    mtext.As<MTextData>().text = Str(600, 'x') + "end";
    Entity acis = MakeEntity(Kind::Solid3D);
    acis.As<AcisData>().lines = {"400 0 1 0", "body $-1 $1 $-1 $-1 #", "End-of-ACIS-data"};
    Entity leader = MakeEntity(Kind::Leader);
    leader.As<LeaderData>().vertices = {{0, 0, 0}, {1, 1, 0}, {2, 1, 0}};
    Entity mline = MakeEntity(Kind::MLine);
    MLineVertex mv;
    mv.position = {1, 2, 0};
    mv.direction = {1, 0, 0};
    mv.miter = {0, 1, 0};
    // The lists differ in length, one of the fill lists being empty, so each needs its own count
    // in the chain.
    mv.parameters = {{0.5, 0.1}, {-0.5}};
    mv.fillParameters = {{}, {0.25}};
    mline.As<MLineData>().lineCount = 2;
    mline.As<MLineData>().vertices = {mv, mv};
    Entity hatch = MakeEntity(Kind::Hatch);
    HatchData& h = hatch.As<HatchData>();
    HatchPath poly;
    // Flag 2 marks a path given as a polyline, with points and bulges; the other path lacks it and
    // is made of edges.
    poly.flags = 2 | 1;
    poly.hasBulge = true;
    poly.points = {{0, 0}, {10, 0}, {10, 10}};
    poly.bulges = {0, 0.3, 0};
    HatchPath edges;
    edges.flags = 1;
    // One edge of each type, 1 to 4: line, arc, ellipse and spline. Each fills different fields.
    HatchEdge line, arc, ell, spl;
    line.type = 1;
    line.b = {5, 0};
    arc.type = 2;
    arc.radius = 2;
    arc.end = 3;
    arc.counterClockwise = false;
    ell.type = 3;
    ell.b = {3, 0};
    ell.radius = 0.5;
    spl.type = 4;
    spl.rational = true;
    spl.knots = {0, 0, 1, 1};
    spl.controlPoints = {{0, 0}, {1, 1}};
    spl.weights = {1, 2};
    edges.edges = {line, arc, ell, spl};
    edges.sources = {0x2A};
    h.paths = {poly, edges};
    PatternLine pl;
    pl.angle = 0.7;
    pl.offset = {0, 3};
    pl.dashes = {1, -0.5};
    h.patternLines = {pl};
    h.seeds = {{1, 1}, {2, 2}};

    struct Case {
        Entity* entity;
        Chain chain;
    } cases[] = {
        {&spline, Chain::SplineKnots},     {&spline, Chain::SplineControlPoints},
        {&spline, Chain::SplineFitPoints}, {&lw, Chain::LwVertices},
        {&mtext, Chain::MTextPieces},      {&acis, Chain::AcisLines},
        {&leader, Chain::LeaderVertices},  {&mline, Chain::MLineVertices},
        {&hatch, Chain::HatchPaths},       {&hatch, Chain::HatchPatternLines},
        {&hatch, Chain::HatchSeeds},
    };
    for (const Case& c : cases) {
        DataStream s = OpenChain(*c.entity, c.chain);
        // An empty chain would pass the comparison below without proving anything.
        ASSERT_GT(s.Left(), 0u) << int(c.chain);
        Entity copy = MakeEntity(c.entity->kind);
        ASSERT_TRUE(SetChain(copy, c.chain, s)) << int(c.chain);
        DataStream again = OpenChain(copy, c.chain);
        // Compares what the two entities write, byte for byte, so every value that the chain
        // carries must have been stored.
        EXPECT_EQ(std::vector<uint8_t>(again.Bytes().begin(), again.Bytes().end()),
                  std::vector<uint8_t>(s.Bytes().begin(), s.Bytes().end()))
            << int(c.chain);
        // Every cut short of the whole is refused and leaves the entity as it was.
        for (size_t cut = 0; cut + 1 < s.Bytes().size(); cut += 7) {
            // Steps of seven bytes end both inside and between the values of four and eight bytes.
            // The first cut is 0, so an empty stream must be refused too.
            DataStream part;
            part.WriteBytes(s.Bytes().data(), cut);
            Entity fresh = MakeEntity(c.entity->kind);
            DataStream before = OpenChain(fresh, c.chain);
            EXPECT_FALSE(SetChain(fresh, c.chain, part)) << int(c.chain) << " cut " << cut;
            // Compared with what a new entity writes, and not with 0, as an empty chain may still
            // have bytes of its own.
            EXPECT_EQ(OpenChain(fresh, c.chain).Bytes().size(), before.Bytes().size());
        }
    }
    EXPECT_EQ(mtext.As<MTextData>().text.size(), 603u);
    // 603 characters travel in three pieces: 4 bytes in front, 4 more for each piece and the text,
    // 619 in all.
    EXPECT_EQ(OpenChain(mtext, Chain::MTextPieces).Bytes().size(), 4u + 3 * 4 + 603);
    // A chain that the entity's kind does not have opens as an empty stream.
    EXPECT_EQ(OpenChain(spline, Chain::LwVertices).Left(), 0u);
    // Worked out from the contents: the bulge gives 16, the widths 32 and the closed flag 1
    // becomes 512.
    EXPECT_EQ(LwPolylineFlags(lw.As<LwPolylineData>()), 16 | 32 | 512);
}

TEST(DwgModel, TheShippedDataFileNamesTheCodec)
{
    EXPECT_TRUE(InitCodec(ZR_SHIPPED_HOME "/bin/win32/adinit.dat")) << LastErrorText();
    dwgtest::Scratch s;
    // A file that cannot be opened and one that opens but holds the wrong text are told apart by
    // the error.
    EXPECT_FALSE(InitCodec(s.Path("missing.dat").c_str()));
    EXPECT_EQ(LastError(), kCannotOpen);
    dwgtest::WriteFile(s.Path("other.dat"), "OpenDWG Toolkit 2.0\n");
    EXPECT_FALSE(InitCodec(s.Path("other.dat").c_str()));
    EXPECT_EQ(LastError(), kNotADrawing);
}

TEST(DwgModel, AHugeCountInAChainIsRefusedBeforeAnythingIsMade)
{
    dwgtest::HostBalance balance;
    {
        DataStream s;
        // Claims 2147483647 knots, about 17 GB of doubles, with just one behind it.
        s.WriteLong(0x7FFFFFFF);
        s.WriteDouble(1);
        Entity spline = MakeEntity(Kind::Spline);
        // Called once the stream and the entity exist, so that the peak read below is that of
        // SetChain.
        dwg::ResetHostCounts();
        EXPECT_FALSE(SetChain(spline, Chain::SplineKnots, s));
        // Under 1000 bytes above what is still held: the count has to be checked against the bytes
        // left before room is made for the knots.
        EXPECT_LT(dwg::GetHostCounts().peakBytes - dwg::GetHostCounts().liveBytes, 1000);
    }
    balance.Expect();
}

}  // namespace
