// The wood-front carcasses with their loose fronts, and the chrome shelf cabinets and chests.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "dravik/q5/cabinets/chromeshelf.h"
#include "dravik/q5/cabinets/woodsep.h"
#include "kernel/arch/win32/sysdep/widget/menu.h"
#include "kernel/basic/seq.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/graph/draw.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/ui/select.h"
#include "tests/dravik/q5/cabinet_fixture.h"
#include "tests/harness/harness.h"
#include "tests/sysdep/draw/draw_fixture.h"

// Tests run against real snapper classes: the helpers make a front, fit it to a carcass, then
// drive drag, menu and double click by calling the class slots directly, without going through
// window events. Most tests hang a cabinet in a bay, drop it so its shelves appear, and read back
// properties, graphs or menu names. State is shared through the loaded databases, the report list
// and the class slot tables, so a test that swaps a slot puts the old method back. Tests of
// article lines or shipped colours first replace the loaded databases with their own.
class Q5WoodSepTest : public Q5CabinetTest {
protected:
    void SetUp() override
    {
        Q5CabinetTest::SetUp();
        // Each listed name must resolve to a class before a test starts, so a missing class shows
        // up here by name and not later as a null class in Make.
        for (auto list : {&DravikQ5WoodSepCabinetNames, &DravikQ5WoodSepFrontNames,
                          &DravikQ5ChromeShelfCabinetNames}) {
            int32_t n = 0;
            const char* const* names = list(&n);
            for (int32_t i = 0; i < n; ++i) ASSERT_NE(Class(names[i]), nullptr) << names[i];
        }
        // Cleared last, so the later checks for empty reports see only what the test itself
        // caused.
        Reports().clear();
    }
    static std::string ColourOf(const Snapper* obj, EnumSym symbol)
    {
        const char* name =
            DravikGetColorName(reinterpret_cast<const DravikColor*>(GetPropOrNil(obj, symbol)));
        // A colour without a name becomes an empty string, since building a std::string from a
        // null pointer is undefined.
        return name ? name : "";
    }
    static int32_t Int(const Snapper* obj, EnumSym symbol)
    {
        return static_cast<int32_t>(GetPropOrNil(obj, symbol));
    }
    // A front from the toolbox: its finish from the page, then its pictures.
    Snapper* Front(const char* name)
    {
        Snapper* f = Make(Class(name), 0, 0, 0, 4);
        // The slot may be empty for a class, hence the test before the call. It runs before the
        // reshape so that the pictures are built with the finish already set.
        if (auto colour = SlotOf<void (*)(Snapper*)>(f, kSlotInitFromToolbox)) colour(f);
        ReshapeObj(f);
        return f;
    }
    void Fit(Snapper* front, Snapper* cab)
    {
        // The front's origin is the carcass point minus the front's own centre offset, which lays
        // centre on front point. With the point at (1.0, 0.5) and the offset at (0.2, 0.1), the
        // front goes in at (0.8, 0.4).
        const PointValue at = TransformAttach(cab, &DravikZname::CabinetFront);
        const PointValue snap = GetSnapPos(front, &zn::center);
        InsertAndShow(GetCurView(), front, MakePoint(at.x - snap.x, at.y - snap.y), 0);
        ConnectSnap(front, cab, FindSnap(front, &zn::center), &zg::dflt);
        // The connected handler is called by hand after the link is made, because it may look up
        // the carcass through that link.
        SlotOf<void (*)(Snapper*, Snapper*)>(front, kStdConnected)(front, cab);
    }
    // 1 when the drag over the carcass's front point snaps, 0 when the front refuses it.
    static int Snaps(Snapper* front, Snapper* cab)
    {
        // Static because the counting lambda has to convert to a plain function pointer and so can
        // capture nothing. It is set back to 0 on each call, otherwise one refusal would count
        // against every later pair.
        static int refused = 0;
        refused = 0;
        auto count = [](Snapper*, PointValue) { ++refused; };
        void (*counting)(Snapper*, PointValue) = count;
        // A reference into the slot table of the front's class, so the swap below affects every
        // object of that class until it is undone.
        SnapperMethod& slot = ClassSlots(ObjClass(front))[kStdDontSnap];
        const SnapperMethod kept = slot;
        slot = reinterpret_cast<SnapperMethod>(counting);
        // Filled by hand with the same attach, snap and point that a drag over the carcass's front
        // point would supply; the remaining fields stay zero.
        SnapAngle placement {};
        placement.attach = FindAttach(cab, &DravikZname::CabinetFront);
        placement.snap = FindSnap(front, &zn::center);
        placement.point = TransformAttach(cab, &DravikZname::CabinetFront);
        SlotOf<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(front, kStdDoSnap)(
            front, placement.point, &placement);
        // Put back before returning, or later drags of this class would still land in the counter.
        // The result rests only on whether the refusal slot was called; the return value of the
        // snap method is not used.
        slot = kept;
        return refused ? 0 : 1;
    }
    static std::vector<std::string> Menu(Snapper* cab, PointValue p)
    {
        pseq* seq = NewPSeq(4);
        SlotOf<void (*)(Snapper*, pseq*, PointValue)>(cab, kStdGetContextMenu)(cab, seq, p);
        std::vector<std::string> names;
        // Both ends are inclusive, so an empty sequence, with last below first, runs no turn. Each
        // name is copied into a std::string before its item is freed, and the items are freed
        // before the sequence that holds them.
        for (int32_t i = seq->first; i <= seq->last; ++i) {
            names.push_back(static_cast<ZrMenuItem*>(seq->cells[i])->name);
            ZrFreeMenuItem(static_cast<ZrMenuItem*>(seq->cells[i]));
        }
        DeleteSeq(seq);
        return names;
    }
    static void Click(Snapper* obj, PointValue p)
    {
        SlotOf<void (*)(Snapper*, PointValue)>(obj, kStdClick2)(obj, p);
    }
};

TEST_F(Q5WoodSepTest, AFrontFitsOnlyWithinThreeCentimetresOfTheCarcassWidthAndHeight)
{
    // Width and height are judged separately and in both directions: 0.029 off on both still fits,
    // although the diagonal is about 0.041, while 0.031 on either one alone is enough to refuse.
    // The exact limit of 0.03 is left out because rounding could tip it either way.
    const struct {
        double dw, dh;
        int32_t fits;
    } cases[] = {{0, 0, 1},      {0.029, 0, 1},     {-0.029, 0, 1},   {0, 0.029, 1},
                 {0, -0.029, 1}, {0.031, 0, 0},     {-0.031, 0, 0},   {0, 0.031, 0},
                 {0, -0.031, 0}, {0.029, 0.029, 1}, {0.029, 0.031, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(DravikQ5WoodSepFits(0.439 + c.dw, 0.366 + c.dh, 0.439, 0.366), c.fits)
            << c.dw << " " << c.dh;
    // Through the drag: every front against every carcass; only the carcass of its own size.
    int32_t nc = 0, nf = 0;
    const char* const* carcasses = DravikQ5WoodSepCabinetNames(&nc);
    const char* const* fronts = DravikQ5WoodSepFrontNames(&nf);
    ASSERT_EQ(nc, 4);
    ASSERT_EQ(nf, 11);
    // The carcasses are made once and reused for all eleven fronts, which gives 44 pairs.
    std::vector<Snapper*> cabs;
    for (int32_t j = 0; j < nc; ++j) {
        cabs.push_back(Make(Class(carcasses[j]), 0, 0, 0, 4));
        ReshapeObj(cabs.back());
    }
    for (int32_t i = 0; i < nf; ++i) {
        Snapper* front = Front(fronts[i]);
        const std::string f = fronts[i];
        for (int32_t j = 0; j < nc; ++j) {
            // The prefix CabinetWoodSepFront is 19 characters long and CabinetWSF is 10, so the
            // size text starts at those offsets in the two names.
            const std::string size = std::string(carcasses[j]).substr(19);  // "83x39"
            // The digit check stops a shorter size from matching the start of a longer one, as
            // 44x11 would match 44x113. Indexing is sound because it happens only after the size
            // has matched; the cast keeps isdigit away from negative values.
            const bool own = f.compare(10, size.size(), size) == 0 &&
                             !std::isdigit(static_cast<unsigned char>(f[10 + size.size()]));
            EXPECT_EQ(Snaps(front, cabs[j]), own ? 1 : 0) << f << " on " << carcasses[j];
        }
    }
}

TEST_F(Q5WoodSepTest, TheCarcassDrawsItsFrontInItsOwnSizeOpensItAndListsBoth)
{
    Bay bay = Section(0, 0.65);
    Snapper* cab = Hang("CabinetWoodSepFront63x57", bay);
    ASSERT_NE(cab, nullptr);
    EXPECT_EQ(ColourOf(cab, &DravikProp::FrameColor), "WalnutVeneer");
    EXPECT_EQ(ColourOf(cab, &DravikProp::DravikColor), "WalnutVeneer");
    Drop(cab);
    // Its one shelf and the one below the top.
    EXPECT_EQ(Shelves(cab).size(), 2u);
    // Dropping again must not add a second set of shelves, so the count stays at two.
    Drop(cab);
    EXPECT_EQ(Shelves(cab).size(), 2u);
    EXPECT_EQ(Menu(cab, cab->p), (std::vector<std::string> {"_separator", "BackwardMenuItem"}));

    Snapper* door = Front("CabinetWSF63x57Door");
    EXPECT_EQ(ColourOf(door, &DravikProp::FrameColor), "WalnutVeneer");
    Fit(door, cab);
    EXPECT_EQ(DravikQ5GetCabinetFront(cab), door);
    ReshapeObj(door);
    // The mounted door keeps a single graph of its own; the picture that matters from here on is
    // the InFront group inside the carcass's graph.
    EXPECT_EQ(GetObjGraph(door)->next, nullptr);
    // Mounted, the door is drawn for the carcass (0.573 high), not for its own 0.549: the
    // series' door margins leave it 0.032 short of the carcass each way.
    Graph* inFront = FindGraphById(GetObjGraph(cab), &DravikGid::InFront);
    ASSERT_NE(inFront, nullptr);
    const RectValue box = GetGraphBounds(inFront);
    // That makes 0.597 by 0.541. A door still drawn for its own height would, with the same
    // margin, come to 0.517 and fail.
    EXPECT_NEAR(box.width, 0.629 - 0.032, 1e-6);
    EXPECT_NEAR(box.height, 0.573 - 0.032, 1e-6);

    // A double click on the carcass opens the door, the menu then closes it.
    Click(cab, cab->p);
    // The open flag is kept on the front and not on the carcass, although the click went to the
    // carcass.
    EXPECT_EQ(Int(door, &DravikProp::IsOpenL), 1);
    EXPECT_EQ(Menu(cab, cab->p),
              (std::vector<std::string> {"_separator", "BackwardMenuItem", "CloseDoorMenuItem"}));
    // The toggle command takes no arguments, so the carcass has to be the selected object before
    // it is called.
    SetSelectObj(cab, nullptr);
    ASSERT_EQ(GetSelectObj(), cab);
    DravikQ5ToggleCabinetDoorLeft();
    EXPECT_EQ(Int(door, &DravikProp::IsOpenL), 0);

    // Each lists its own article: carcass and door in walnut.
    const std::string cabKey = "Q5 CabWoodSepFront63x57WalnutVeneer";
    const std::string doorKey = "Q5 CabinetWSF63x57DoorWalnutVeneer";
    // Dropping the databases loaded so far leaves only the two rows below to answer the article
    // lookup.
    FreeAllDbs();
    const std::string db = (dir() / "keys.db").string();
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the file is opened as a database. The SIZE entry has to agree with the number of tuples.
    std::ofstream(db, std::ios::binary)
        << "/DravikMain\n\n((TABLE ArticleLookup)\n (SCHEMA ((STR key)\n (STR article)\n"
           " (STR description)\n (STR sortKey)\n (INT package)\n (STR extraDesc)\n"
           " (STR groupKey)))\n (SIZE 2)\n (TUPLES\n  (\""
        << cabKey << "\" \"469.1\" \"x\" \"1\" 1 \"\" \"Q5\")\n  (\"" << doorKey
        << "\" \"469.2\" \"x\" \"2\" 1 \"\" \"Q5\")))\n";
    OpenDataBase(db.c_str());
    const auto lines = Lines({cab, door}, nullptr);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].first, "469.1");
    EXPECT_EQ(lines[1].first, "469.2");

    // The carcass gone, the front goes.
    DisconnectPair(door, cab);
    EXPECT_EQ(DravikQ5GetCabinetFront(cab), nullptr);
    // Disconnecting only breaks the link; the front is expected to go when its state change
    // handler runs, which the test calls itself. Either sign of removal counts, being in the
    // deadpool or no longer fully alive.
    SlotOf<void (*)(Snapper*)>(door, kStdUpdateStateChange)(door);
    EXPECT_TRUE(IsInDeadpool(door) || !IsFullyAlive(door));
}

TEST_F(Q5WoodSepTest, ADoorPairOpensByTheSideOfItsMiddleAndDrawerFrontsOfferNoDoor)
{
    Bay bay = Section(0, 0.85);
    Snapper* cab = Hang("CabinetWoodSepFront83x39", bay);
    Drop(cab);
    EXPECT_TRUE(Shelves(cab).size() <= 1u);
    Snapper* pair = Front("CabinetWSF83x39Doors");
    Fit(pair, cab);
    const PointValue mid = GetSnapGlobalPos(pair, &zn::center);
    Click(pair, mid);  // exactly on the middle: the leaf of IsOpenR
    EXPECT_EQ(Int(pair, &DravikProp::IsOpenR), 1);
    EXPECT_EQ(Int(pair, &DravikProp::IsOpenL), 0);
    // A point with greater x than the middle belongs to IsOpenL, so the first click and this one
    // together leave both leaves open.
    Click(pair, MakePoint(mid.x + 0.1, mid.y));
    EXPECT_EQ(Int(pair, &DravikProp::IsOpenL), 1);
    const PointValue centre = TransformAttach(cab, &zn::DrawCenter);
    // Both leaves are open by now, so the menu offers closing, and the point alone decides which
    // leaf it names. The middle again counts as the right leaf, as it does for clicks.
    EXPECT_EQ(Menu(cab, centre).back(), "CloseDoorRightMenuItem");
    EXPECT_EQ(Menu(cab, MakePoint(centre.x + 0.1, centre.y)).back(), "CloseDoorLeftMenuItem");
    // The pair is taken off first so that the drawer fronts below are the carcass's only front.
    DisconnectPair(pair, cab);

    // Drawer fronts: drawn by the carcass 0.797 wide and 0.374 high; a click toggles IsOpenL.
    Snapper* drawers = Front("CabinetWSF83x39Drawers");
    EXPECT_EQ(Int(drawers, &DravikProp::NoOfDrawers), 2);
    Fit(drawers, cab);
    const RectValue box = GetGraphBounds(FindGraphById(GetObjGraph(cab), &DravikGid::InFront));
    EXPECT_NEAR(box.width, 0.797, 1e-6);
    EXPECT_NEAR(box.height, 0.374, 1e-6);
    // The same point gave a close item while the doors were mounted; with drawer fronts only the
    // two general entries remain.
    EXPECT_EQ(Menu(cab, centre), (std::vector<std::string> {"_separator", "BackwardMenuItem"}));
    // Clicking the carcass passes on to the mounted drawers, and the flag is read from them.
    Click(cab, centre);
    EXPECT_EQ(Int(drawers, &DravikProp::IsOpenL), 1);
    // The glass doors take the page's glass (milk by default); their second picture is wood.
    Snapper* glass = Front("CabinetWSF44x113GlassDoor");
    EXPECT_EQ(ColourOf(glass, &DravikProp::FrameColor), "MilkGlass");
    EXPECT_EQ(Int(glass, &StdCommonProp::DoorType), 17);
    EXPECT_TRUE(Reports().empty()) << (Reports().empty() ? "" : Reports()[0]);
}

TEST_F(Q5WoodSepTest, TheChromeShelfCarcassHasItsThirteenFacesAndShelvesInBeech)
{
    Graph* g = DravikQ5NewChromeShelfCarcass(0.439, 0.383, 1.122, 0.025, 0.021, 0.016, 0x111111,
                                             0x222222, 0x333333);
    // The groups hold 3 + 3 + 1 + 1 + 1 + 2 = 11 faces, and the two edges that stand outside any
    // group bring the carcass to its 13.
    const struct {
        EnumSym gid;
        int faces;
    } groups[] = {{&DravikGid::BottomSheet, 3}, {&DravikGid::BackSide, 3},
                  {&DravikGid::RightSheet, 1},  {&DravikGid::LeftSheet, 1},
                  {&DravikGid::TopSheet, 1},    {&DravikGid::TopEdge, 2}};
    int total = 0;
    // Children form a linked list, from the collection's first through each next. This walk counts
    // the top level only; the loop below counts inside each group.
    for (Graph* c = static_cast<GCollection*>(g)->first; c; c = c->next) ++total;
    EXPECT_EQ(total, 8);  // six groups and the two edges
    for (const auto& grp : groups) {
        Graph* sub = FindGraphById(g, grp.gid);
        ASSERT_NE(sub, nullptr);
        int n = 0;
        for (Graph* c = static_cast<GCollection*>(sub)->first; c; c = c->next) ++n;
        EXPECT_EQ(n, grp.faces);
    }
    // The bottom plate's top face lies 0.021 above the carcass's lower face.
    const RectValue bottom = GetGraphBounds(FindGraphById(g, &DravikGid::BottomSheet));
    EXPECT_NEAR(bottom.y + bottom.height, 1.122 + k * 0.383, 1e-6);
    // This graph was built directly and belongs to no object, so the test has to delete it.
    DeleteGraph(g);

    Bay bay = Section(0, 0.46);
    Snapper* cab = Hang("MetalChromeShelfCabinetH113", bay);
    ASSERT_NE(cab, nullptr);
    Drop(cab);
    std::vector<Snapper*> shelves = Shelves(cab);
    ASSERT_EQ(shelves.size(), 4u);  // three and the one below the top
    for (Snapper* s : shelves) {
        EXPECT_EQ(ColourOf(s, &DravikProp::FrameColor), "Beech");
        // The shelf is narrower than 0.389 by 0.032, which makes it 0.357 wide.
        EXPECT_NEAR(GetRealPropOrZero(s, &zcs::width), 0.389 - 0.032, 1e-9);
    }
    Drop(cab);
    EXPECT_EQ(Shelves(cab).size(), 4u);
    // One door, opened by double click; the chest ignores clicks and has no door item.
    Click(cab, cab->p);
    EXPECT_EQ(Int(cab, &DravikProp::IsOpenL), 1);
    EXPECT_EQ(Menu(cab, cab->p).back(), "CloseDoorMenuItem");
    // The chest gets a section of its own, away from the cabinet hung above.
    Snapper* chest = Hang("MetalChromeShelfChestH56", Section(2, 0.46));
    Drop(chest);
    EXPECT_TRUE(Shelves(chest).empty());
    Click(chest, chest->p);
    EXPECT_EQ(Int(chest, &DravikProp::IsOpenL), 0);
    EXPECT_EQ(Menu(chest, chest->p), (std::vector<std::string> {"_separator", "BackwardMenuItem"}));
    EXPECT_EQ(Int(chest, &DravikProp::DrawerType), 8);
    // Read straight after Make, with no hanging or dropping, so the drawer count has to be there
    // from creation.
    EXPECT_EQ(Int(Make(Class("MetalChromeShelfChestH39"), 0, 0, 0, 4), &DravikProp::NoOfDrawers),
              2);
    EXPECT_TRUE(Reports().empty()) << (Reports().empty() ? "" : Reports()[0]);
}

TEST_F(Q5WoodSepTest, TheChromeShelfCabinetNumbersItsShelvesThenItsFacesFromTen)
{
    Bay bay = Section(0, 0.85);
    Snapper* cab = Hang("MetalChromeShelfCabinetDDH39", bay);
    Drop(cab);
    std::vector<Snapper*> shelves = Shelves(cab);
    // An assertion and not an expectation, because the code below indexes both shelves.
    ASSERT_EQ(shelves.size(), 2u);
    // Shelves that number nothing of their own.
    auto same = [](Snapper*, int32_t n) { return n; };
    int32_t (*keep)(Snapper*, int32_t) = same;
    SnapperMethod& slot = ClassSlots(ObjClass(shelves[0]))[kSlotUpdateStackLayer2];
    const SnapperMethod kept = slot;
    slot = reinterpret_cast<SnapperMethod>(keep);
    const int32_t next = DravikQ5ChromeShelfStackLayers(cab, 10);
    // The slot table is shared by all shelves of this class, so the real method returns as soon as
    // the one call is done.
    slot = kept;
    // Starting from 10, the two shelves take 10 and 11 and the cabinet's own pictures take the
    // seven numbers from 12 to 18, so the next free one is 19.
    EXPECT_EQ(next, 19);
    std::vector<int32_t> layers = {GetObjLayer2(shelves[0]), GetObjLayer2(shelves[1])};
    // Sorted because the test fixes which numbers the shelves get, not which shelf gets which.
    std::sort(layers.begin(), layers.end());
    EXPECT_EQ(layers, (std::vector<int32_t> {10, 11}));
    auto layerOf = [&](EnumSym gid) {
        Graph* g = FindGraphById(GetObjGraph(cab), gid);
        // A missing picture yields -1, which fails the comparison instead of dereferencing null.
        return g ? int32_t(g->layer2) : -1;
    };
    EXPECT_EQ(layerOf(&DravikGid::LeftSheet), 13);
    EXPECT_EQ(layerOf(&DravikGid::LeftEdge), 14);
    EXPECT_EQ(layerOf(&DravikGid::TopSheet), 17);
    EXPECT_EQ(layerOf(&DravikGid::TopEdge), 18);
    // A hidden shelf takes no number.
    PutProp(shelves[0], &zp::Hidden, 1);
    slot = reinterpret_cast<SnapperMethod>(keep);
    // One shelf fewer moves everything down by one: 10 for the visible shelf, 11 to 17 for the
    // pictures, 18 next.
    EXPECT_EQ(DravikQ5ChromeShelfStackLayers(cab, 10), 18);
    slot = kept;
}

TEST_F(Q5WoodSepTest, EveryClassAndFinishFormsItsOwnKey)
{
    struct Case {
        const char* name;
        const char* colour;  // null: the class's own
        const char* key;
    };
    // The finish is part of the key for carcasses and fronts, including a default the class picks
    // itself, but the two chrome shelf keys end at the class name.
    const Case cases[] = {
        {"CabinetWoodSepFront83x39", "White", "Q5 CabWoodSepFront83x39White"},
        {"CabinetWoodSepFront44x113", "WalnutVeneer", "Q5 CabWoodSepFront44x113WalnutVeneer"},
        {"CabinetWSF63x57Drawers", "White", "Q5 CabinetWSF63x57DrawersWhite"},
        {"CabinetWSF83x39GlassDoors", "BlackGlass", "Q5 CabinetWSF83x39GlassDoorsBlackGlass"},
        {"CabinetWSF44x39GlassDoor", nullptr, "Q5 CabinetWSF44x39GlassDoorMilkGlass"},
        {"MetalChromeShelfChestH39", nullptr, "Q5 MetalChromeShelfChestH39"},
        {"MetalChromeShelfCabinetGlassDDH39", nullptr, "Q5 MetalChromeShelfCabinetGlassDDH39"},
    };
    std::string rows;
    // Each key gets its own article number, 900 plus its index, so the number that comes back
    // tells which key was formed. The glass door at index 4 must return 904, and a wrong but
    // listed key would show up as another number.
    for (size_t i = 0; i < std::size(cases); ++i)
        rows += "  (\"" + std::string(cases[i].key) + "\" \"" + std::to_string(900 + i) +
                "\" \"x\" \"1\" 1 \"\" \"Q5\")\n";
    FreeAllDbs();
    const std::string db = (dir() / "keys.db").string();
    std::ofstream(db, std::ios::binary)
        << "/DravikMain\n\n((TABLE ArticleLookup)\n (SCHEMA ((STR key)\n (STR article)\n"
           " (STR description)\n (STR sortKey)\n (INT package)\n (STR extraDesc)\n"
           " (STR groupKey)))\n (SIZE "
        << std::size(cases) << ")\n (TUPLES\n"
        << rows << "))\n";
    OpenDataBase(db.c_str());
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        Snapper* obj = Make(Class(cases[i].name), 0, 0, 0, 4);
        if (auto colour = SlotOf<void (*)(Snapper*)>(obj, kSlotInitFromToolbox)) colour(obj);
        // Set after the toolbox finish so that the case's colour is the one that stands; null
        // keeps whatever the toolbox step chose.
        if (cases[i].colour) DravikQ5PutStdColor(obj, &DravikProp::FrameColor, cases[i].colour);
        const auto lines = Lines({obj}, nullptr);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].first, std::to_string(900 + i));
    }
}

// The elevation pictures of a bare chrome cabinet, a chrome cabinet with its pair of doors, a
// wood-front carcass with its drawer fronts and a tambour cabinet, as they draw themselves on a
// white canvas side by side; compared with their reference by ImageMagick
// (q5_loosefronts_pictures).
TEST_F(Q5WoodSepTest, TheElevationPicturesOfTheCabinets)
{
    constexpr int kW = 720, kH = 260;
    constexpr double kScale = 160;
    struct Drawn {
        const char* cabinet;
        double bay;
        const char* front;
    } const drawn[] = {{"MetalChromeCabinetA113", 0.46, nullptr},
                       {"MetalChromeCabinetE57", 0.65, "CabinetDoubleDoorC4"},
                       {"CabinetWoodSepFront63x57", 0.65, "CabinetWSF63x57Drawers"},
                       {"MetalWhiteCabinetG38", 0.46, nullptr}};
    // The shipped colours, so that walnut, beech and birch show as a user sees them.
    FreeAllDbs();
    // The shipped file is copied into the test's directory and opened from there. Without an
    // overwrite option copy_file throws if the target exists, so main.db must not be there yet.
    // All this comes before the cabinets are made, so that they find these colours.
    const std::filesystem::path colours = dir() / "main.db";
    std::filesystem::copy_file(std::filesystem::path(ZR_SHIPPED_HOME) / "dravik/res/main/main.db",
                               colours);
    OpenDataBase(colours.string().c_str());
    MemCanvas canvas(kW, kH);
    double x = 0.05;
    for (const Drawn& d : drawn) {
        // The bay's place in the view, three times x, only keeps the sections apart; where the
        // picture lands on the canvas is set by the point passed to DrawGraph.
        Snapper* cab = Hang(d.cabinet, Section(x * 3, d.bay));
        ASSERT_NE(cab, nullptr) << d.cabinet;
        // The front goes on before the reshape, so the carcass's graph is built with it included.
        if (d.front) Fit(Front(d.front), cab);
        ReshapeObj(cab);
        DrawGraph(canvas.px, GetObjGraph(cab), MakePoint(0, 0), MakePoint(x, 0.1), 0, kScale, 2,
                  -1);
        // At a scale of 160 a step of 1.1 is 176 pixels, close to the 180 pixels that each quarter
        // of the canvas is wide.
        x += 1.1;
    }
    std::vector<uint32_t> shot = canvas.Snapshot();
    harness::Capture capture;
    capture.width = kW;
    capture.height = kH;
    capture.pixels.assign(shot.begin(), shot.end());
    // The top byte is masked off so that a white pixel equals 0xFFFFFF whatever that byte held.
    for (uint32_t& p : capture.pixels) p &= 0xFFFFFF;
    // Each quarter of 180 by 260 pixels must hold more than 2000 pixels that are not white, so a
    // cabinet that drew nothing is caught here by name, before the picture is saved.
    for (int part = 0; part < 4; ++part) {
        int inked = 0;
        for (int y = 0; y < kH; ++y)
            for (int px = part * kW / 4; px < (part + 1) * kW / 4; ++px)
                inked += capture.pixels[size_t(y) * kW + px] != 0xFFFFFF;
        EXPECT_GT(inked, 2000) << drawn[part].cabinet;
    }
    const std::string artifacts = std::string(ZR_Q5_ARTIFACTS) + "/q5";
    std::filesystem::create_directories(artifacts);
    ASSERT_TRUE(harness::SaveShot(capture, artifacts + "/loosefronts25d.bmp"));
}
