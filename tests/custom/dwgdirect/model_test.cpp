// The exchange model of imported DWG drawings: the colour rule, reference counts, the stored
// form of every class (round trips in both stream modes), damaged stored models, merging, the
// record tree both ways and the entity factory.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "kernel/basic/iobuf.h"
#include "kernel/custom/dwgdirect/ent/blockref.h"
#include "kernel/custom/dwgdirect/ent/entbase.h"
#include "kernel/custom/dwgdirect/ent/line.h"
#include "kernel/custom/dwgdirect/root.h"
#include "tests/custom/dwgdirect/fixture.h"
#include "tests/support/temp_dir.h"

namespace {

// Four empty fixtures put the tests in suites of their own, so that gtest can run one group by its
// suite name; whatever set-up they share comes from QuietLogs.
class DwgColor : public QuietLogs { };
class DwgModel : public QuietLogs { };
class DwgRecordTree : public QuietLogs { };
class DwgEntities : public QuietLogs { };

// ---- Stored form helpers ----

struct ModeScope {
    // The stream mode is global, so it is read before it is replaced. The initialiser of saved
    // runs ahead of the constructor body, which makes the old mode the one remembered.
    explicit ModeScope(int mode) : saved(GetBinFileMode()) { SetBinFileMode(mode); }
    // Restoring in the destructor also covers an early return, so one test's mode does not leak
    // into the next.
    ~ModeScope() { SetBinFileMode(saved); }
    int saved;
};

// Gives the stored form as bytes so that tests can compare, patch or cut it. The file lives in a
// temporary directory that goes away when the function returns, after ReadBytes has copied its
// content.
std::string SaveRoot(const CRoot& root, int mode)
{
    TempDir dir("dwgmodel");
    const std::string path = (dir.path() / "root.bin").string();
    // Declared after the directory and before BinOpen: the mode is set when the file opens, stays
    // the same through Save and BinClose, and is put back before the directory is removed.
    ModeScope scope(mode);
    EXPECT_TRUE(BinOpen(path.c_str(), "wb"));
    // Save takes no file argument and writes to the one BinOpen opened, so it has to stay between
    // BinOpen and BinClose. The file is read back only after closing, when buffered bytes have
    // reached it.
    root.Save();
    EXPECT_EQ(BinClose(), 0);
    return ReadBytes(dir.path() / "root.bin");
}

// The counterpart of SaveRoot: puts the bytes in a file and reads a model from it in the given
// mode. The result is null when the model is rejected, and message, if given, then holds the
// reason. The caller owns the root.
std::unique_ptr<CRoot> LoadRoot(const std::string& bytes, int mode, std::string* message = nullptr)
{
    TempDir dir("dwgmodel");
    const std::filesystem::path file = dir.path() / "root.bin";
    // The stream is a temporary, destroyed at the end of this statement, so the bytes are flushed
    // and the file is closed before BinOpen reads it.
    std::ofstream(file, std::ios::binary) << bytes;
    ModeScope scope(mode);
    EXPECT_TRUE(BinOpen(file.string().c_str(), "rb"));
    std::string why;
    std::unique_ptr<CRoot> root(LoadDwgModel(&why));
    // The file is closed whether or not a model came back, since the tests of damaged input go on
    // to open further files.
    BinClose();
    if (message) *message = why;
    return root;
}

// Adds a line at z = 0 to a block, with layer and line type given by handle. A layer name the root
// does not know gives handle 0 instead of a failure, so a misspelt name shows only in later
// checks. The returned pointer is for further set-up; the block holds the entity.
CEntLine* AddLine(CRoot& root, CBlock* block, double x0, double y0, double x1, double y1,
                  const char* layer = "0")
{
    CLayer* l = root.FindLayer(layer);
    CLineType* lt = root.FindLineType("Continuous");
    auto* line = new CEntLine(CPoint3D(x0, y0, 0), CPoint3D(x1, y1, 0), l ? l->GetHandle() : 0,
                              lt ? lt->GetHandle() : 0, block, root.NewHandle());
    block->AddEntity(line);
    return line;
}

// ---- Colours ----

// The hue wheel as a plain HSV conversion: an independent form of the palette rule.
void WheelByHsv(int i, int* r, int* g, int* b)
{
    static const double kV[10] = {255, 255, 204, 204, 153, 153, 127.5, 127.5, 76.5, 76.5};
    // The last digit picks the brightness and, when odd, halves the saturation; the tens pick the
    // hue in steps of 15 degrees. Index 21 has v = 255, s = 0.5 and h = 15. The division is on
    // integers, so 20 to 29 share one hue.
    const double v = kV[i % 10], s = i % 2 ? 0.5 : 1.0, h = 15.0 * ((i - 10) / 10);
    // c is the spread between the strongest and weakest channel, x the middle channel and m the
    // floor added to all three. For index 21: c = 127.5, hp = 0.25, x = 31.875, m = 127.5.
    const double c = v * s, hp = h / 60, x = c * (1 - std::fabs(std::fmod(hp, 2) - 1)), m = v - c;
    double rgb[3] = {0, 0, 0};
    const int sector = int(hp);
    // Each row belongs to a 60 degree sector and says, for red, green and blue in turn, which of
    // c, x and 0 the channel takes. Row 1, {1, 0, 2}, gives red x, green c and blue 0. There are
    // six rows, so the hue must stay below 360.
    const int order[6][3] = {{0, 1, 2}, {1, 0, 2}, {2, 0, 1}, {2, 1, 0}, {1, 2, 0}, {0, 2, 1}};
    const double parts[3] = {c, x, 0};
    for (int k = 0; k < 3; k++) rgb[k] = parts[order[sector][k]] + m;
    // Cuts a channel to 5 bits and widens it again by repeating the top bits: 204 becomes 25, then
    // 200 + 6 = 206. The small addend keeps a product that lands a hair under a whole number from
    // dropping a step.
    auto q5 = [](double c) {
        int t = int(c + 1e-9) >> 3;
        return t * 8 + t / 4;
    };
    // Green keeps 6 bits, so equal inputs can come out different: 127.5 gives 31 and then 125
    // here, but 15 and then 123 in the 5 bit form. That is why index 11 is expected as (255, 125,
    // 123).
    auto q6 = [](double c) {
        int t = int(c + 1e-9) >> 2;
        return t * 4 + t / 16;
    };
    *r = q5(rgb[0]), *g = q6(rgb[1]), *b = q5(rgb[2]);
}

// Compares the palette with WheelByHsv rather than with a copied table, so a slip in either one
// shows up.
TEST_F(DwgColor, TheHueWheelFollowsTheRuleForEveryIndex)
{
    // The bounds are those of the wheel. Index 250 would give hue 360 and sector 6, past the end
    // of the order table; the colours outside the wheel are checked by value in
    // IndexColoursAndTheirExceptions.
    for (int i = 10; i <= 249; i++) {
        int r, g, b;
        WheelByHsv(i, &r, &g, &b);
        EXPECT_EQ(CColor::Index(i).GetRgb(), MakeRgb(r, g, b)) << "index " << i;
    }
}

// Fixed values for the colours off the wheel and a few on it, then the fallbacks: indices 0 and
// 256 and the kinds LAYER and BLOCK have no colour of their own here and resolve to that of index
// 1.
TEST_F(DwgColor, IndexColoursAndTheirExceptions)
{
    struct Case {
        CColor colour;
        rgb expected;
    } cases[] = {
        {CColor(), MakeRgb(0, 0, 0)},
        {CColor::Index(1), MakeRgb(255, 0, 0)},
        {CColor::Index(8), MakeRgb(132, 130, 132)},
        {CColor::Index(9), MakeRgb(198, 195, 198)},
        {CColor::Index(10), MakeRgb(255, 0, 0)},
        {CColor::Index(11), MakeRgb(255, 125, 123)},
        {CColor::Index(12), MakeRgb(206, 0, 0)},
        {CColor::Index(13), MakeRgb(206, 101, 99)},
        {CColor::Index(20), MakeRgb(255, 60, 0)},
        {CColor::Index(21), MakeRgb(255, 158, 123)},
        {CColor::Index(30), MakeRgb(255, 125, 0)},
        {CColor::Index(250), MakeRgb(49, 48, 49)},
        {CColor::Index(254), MakeRgb(214, 214, 214)},
        {CColor::Index(255), MakeRgb(255, 255, 255)},
        {CColor::Index(0), GetIndexColor(1)},
        {CColor::Index(256), GetIndexColor(1)},
        {CColor(CColor::LAYER, 0, 0), GetIndexColor(1)},
        {CColor(CColor::BLOCK, 0, 0), GetIndexColor(1)},
        {CColor(9, MakeRgb(1, 2, 3), 3), MakeRgb(0, 0, 0)},  // unknown kind: INDEX 7
        {CColor(CColor::RGB, MakeRgb(10, 20, 30), 0), MakeRgb(10, 20, 30)},
    };
    for (const Case& c : cases) EXPECT_EQ(c.colour.GetRgb(), c.expected);
    // An unknown kind is replaced on construction, not just when the colour is asked for: kind 9
    // reads back as INDEX with index 7, and the RGB value and index passed along with it are
    // dropped.
    EXPECT_EQ(CColor(9, 0, 0).GetKind(), CColor::INDEX);
    EXPECT_EQ(CColor(9, 0, 0).GetIndex(), 7);
}

// A record colour carries a kind, an index and three channels. An indexed colour leaves the
// channels at zero, while a true colour fills both the channels and the index.
TEST_F(DwgColor, RecordColours)
{
    RecordColor i = CColor::Index(42).ToRecordColor();
    EXPECT_EQ(i.kind, 1);
    EXPECT_EQ(i.index, 42);
    EXPECT_EQ(i.red + i.green + i.blue, 0);
    RecordColor t = CColor::Rgb(7, 8, 9).ToRecordColor();
    EXPECT_EQ(t.kind, 2);
    // Packs the three channels into one number so that a swap also fails: 7, 8, 9 gives 70000 +
    // 800 + 9 = 70809.
    EXPECT_EQ(t.red * 10000 + t.green * 100 + t.blue, 70809);
    // With the index nearest it, black (index 7) here, pure red 1: older files keep only that.
    EXPECT_EQ(t.index, 7);
    EXPECT_EQ(CColor::Rgb(255, 0, 0).ToRecordColor().index, 1);
    EXPECT_EQ(CColor::Rgb(255, 255, 255).ToRecordColor().index, 255);
    // An indexed colour, a true colour and the FG kind must each survive the trip to a record and
    // back. For the true colour this means the approximate index is not taken for the colour
    // itself.
    for (CColor c : {CColor::Index(200), CColor::Rgb(1, 2, 3), CColor(CColor::FG, 0, 0)})
        EXPECT_TRUE(CColor::FromRecord(c.ToRecordColor()) == c);
}

// ---- Names and counts ----

TEST_F(DwgModel, CutAnonymousSuffix)
{
    struct Case {
        const char* name;
        const char* cut;
    } cases[] = {{"*Model_Space", "*Model_Space"},
                 {"*D17", "*D"},
                 {"A12", "A12"},
                 {"*12", "*1"},
                 {"*U123", "*U"},
                 {"*", "*"},
                 {"", ""}};
    for (const Case& c : cases) {
        CRoot root;
        // The block is a local that is not added to the root, so the root does not come to own it
        // and each name is tried without any others around.
        CBlock b(c.name, "", CPoint3D(), &root, 0);
        b.CutAnonymousSuffix();
        EXPECT_STREQ(b.GetName(), c.cut) << c.name;
    }
}

// A new object has count -1, meaning not counted. Release leaves it alone in that state, and the
// first AddRef goes straight to 1 rather than 0. Once counted, an object is destroyed by the
// release that takes the count to zero.
TEST_F(DwgModel, AddRefAndRelease)
{
    CRoot root;
    auto* app = new CRegApp("APP", &root, 0);
    EXPECT_EQ(app->GetRefCount(), -1);
    app->Release();
    app->Release();  // never counted: survives
    EXPECT_EQ(app->GetRefCount(), -1);
    EXPECT_EQ(app->AddRef(), 1);
    EXPECT_EQ(app->AddRef(), 2);
    app->Release();
    EXPECT_EQ(app->GetRefCount(), 1);
    app->Release();  // destroyed here; nothing else may touch it

    // A counted layer leaves its table and the handle maps on its last release.
    root.EnsureDefaults();
    auto* layer = new CLayer("Walls", 0, &root, root.NewHandle());
    root.AddLayer(layer);
    // The handle is copied out because the layer is destroyed at the end of the next scope; the
    // checks after it may go by name and handle only, not through the pointer.
    const DwgHandle h = layer->GetHandle();
    {
        // DwgHandleRef counts its target while it is set and releases it on destruction, so this
        // inner scope alone takes the layer from uncounted to 1 and then to destroyed.
        DwgHandleRef ref;
        ref.Set(&root, h);
        EXPECT_EQ(ref.Get(), layer);
        EXPECT_EQ(layer->GetRefCount(), 1);
    }
    EXPECT_EQ(root.FindLayer("WALLS"), nullptr);
    EXPECT_EQ(root.FindByHandle(h), nullptr);

    // Setting a reference to another handle releases the old target.
    CLayer* zero = root.FindLayer("0");
    // Without this extra count, setting the reference to the other layer would be the last release
    // of layer \"0\", and the final check would read a destroyed object. The count runs -1, 1, 2
    // and back to 1.
    zero->AddRef();  // held elsewhere too
    auto* other = new CLayer("Other", 0, &root, root.NewHandle());
    root.AddLayer(other);
    // Declared after the root and so destroyed before it: the release of \"Other\" still finds the
    // root and its tables in place.
    DwgHandleRef ref;
    ref.Set(&root, zero->GetHandle());
    ref.Set(&root, other->GetHandle());
    EXPECT_EQ(ref.Get(), other);
    EXPECT_EQ(zero->GetRefCount(), 1);
}

// The root takes handle 1 for itself, so the first free one is 2. The rest covers what
// EnsureDefaults creates and what the constructors of layers and line types derive from a name.
TEST_F(DwgModel, NewRootHandlesAndDefaultLayers)
{
    CRoot root;
    EXPECT_EQ(root.GetHandle(), 1);
    EXPECT_EQ(root.GetNextHandle(), 2);
    root.EnsureDefaults();
    ASSERT_NE(root.GetModelSpace(), nullptr);
    EXPECT_TRUE(root.GetModelSpace()->IsModelSpace());
    EXPECT_EQ(root.FindLayer("0")->GetLineTypeRef().Get(), root.FindLineType("CONTINUOUS"));
    struct Case {
        const char* name;
        bool isDefault;
    } cases[] = {
        {"0", true}, {"DEFPOINTS", true}, {"defpoints", true}, {"00", false}, {"A", false}};
    for (const Case& c : cases) {
        // The flag follows from the name alone, whatever its case, so the layer needs neither a
        // handle nor a place in the root's table. \"00\" guards against matching on a prefix.
        CLayer l(c.name, 0, &root, 0);
        EXPECT_EQ((l.GetFlags() & CLayer::kDefault) != 0, c.isDefault) << c.name;
    }
    // The constructor without a name sets the starting state: on, with kBit3, and lineweight -3,
    // the value NormalizeLineweight also falls back to.
    CLayer plain(&root);
    EXPECT_EQ(plain.GetFlags(), uint32_t(CLayer::kOn | CLayer::kBit3));
    EXPECT_EQ(plain.GetLineWeight(), -3);
    for (const char* n : {"BYLAYER", "ByLayer", "bylayer", "BYBLOCK", "CONTINUOUS"}) {
        CLineType lt(n, "", 0, &root, 0);
        // The expected kind is read from the third letter of the name: L for BYLAYER gives 1, B
        // for BYBLOCK gives 2, and the N of CONTINUOUS gives 0. A new name in the list has to fit
        // this scheme.
        EXPECT_EQ(lt.GetKind(), n[2] == 'L' || n[2] == 'l' ? 1 : n[2] == 'B' ? 2 : 0) << n;
    }
}

// Blocks added after a search by name are found by the next one as a fresh search would find
// them: the first of a name in handle order, whatever the case, and none once removed.
TEST_F(DwgModel, TheSearchByNameTakesBlocksAddedAfterIt)
{
    CRoot root;
    root.EnsureDefaults();
    // Takes the handle from the caller, because the answer for a repeated name depends on handle
    // order and the test needs to add blocks out of that order.
    auto add = [&](const char* name, DwgHandle handle) {
        auto* b = new CBlock(name, "", CPoint3D(0, 0, 0), &root, handle);
        root.AddBlock(b);
        return b;
    };
    CBlock* chair = add("Chair", root.NewHandle());
    EXPECT_EQ(root.FindBlock("CHAIR"), chair);
    // Searching for a name that is absent matters here: the miss must not be remembered, as the
    // block of that name is added next and has to be found.
    EXPECT_EQ(root.FindBlock("Table"), nullptr);
    CBlock* table = add("Table", root.NewHandle());
    EXPECT_EQ(root.FindBlock("table"), table);
    // A later block of a name found already leaves the search on the first.
    add("CHAIR", root.NewHandle());
    EXPECT_EQ(root.FindBlock("chair"), chair);
    // One of a lower handle than the block found is the one a fresh search finds.
    CBlock* late = add("Lamp", 901);
    EXPECT_EQ(root.FindBlock("lamp"), late);
    // Handle 899 is added after 901, so the order of adding and the order of handles disagree, and
    // the lower handle must win even though \"lamp\" was already found at 901.
    CBlock* below = add("LAMP", 899);
    EXPECT_EQ(root.FindBlock("Lamp"), below);
    // RemoveBlock takes the block out of the root and hands it to the caller, who deletes it. The
    // search must then fall back to the block at 901 and not return the deleted one.
    delete root.RemoveBlock(below->GetHandle());
    EXPECT_EQ(root.FindBlock("Lamp"), late);
    // The same answers from an index made anew.
    root.RenameBlock(late, "Lamp");
    EXPECT_EQ(root.FindBlock("lamp"), late);
    EXPECT_EQ(root.FindBlock("chair"), chair);
}

// GetPattern gives dash lengths without their sign, gaps included, and the total length. A pattern
// asked for before there are any dashes is empty and does not stop later dashes from showing.
TEST_F(DwgModel, LineTypePattern)
{
    CRoot root;
    CLineType lt("Dashed", "", 0.75, &root, 0);
    int32_t n = 0;
    const double* lengths = nullptr;
    // Starts at 1 so that the check for 0 proves the call wrote the value.
    double total = 1;
    lt.GetPattern(&n, &lengths, &total);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(lengths, nullptr);
    EXPECT_EQ(total, 0);
    // One dash, one gap and one dot: the lengths read back as 0.5, 0.25 and 0, which add up to the
    // line type's 0.75.
    for (double d : {0.5, -0.25, 0.0}) lt.AddDash(d);
    lt.GetPattern(&n, &lengths, &total);
    ASSERT_EQ(n, 3);
    EXPECT_DOUBLE_EQ(lengths[1], 0.25);
    EXPECT_DOUBLE_EQ(total, 0.75);
    // A dash added once the pattern has been read with dashes in it no longer changes the answer:
    // the count stays at 3 and the total at 0.75. Dashes therefore have to be complete before the
    // first use of the pattern.
    lt.AddDash(2);
    lt.GetPattern(&n, &lengths, &total);
    EXPECT_EQ(n, 3);
    EXPECT_DOUBLE_EQ(total, 0.75);
}

// ---- Round trips of the stored form ----

// A root with one object of every stored class and every stored field set away from its
// default, built by one of the table's builders.
using Builder = std::function<void(CRoot&)>;

// Fills the symbol tables. The order follows the references: the dash needs the style's handle and
// the layers need the line type's, so each target is created before the object that names it.
void Tables(CRoot& root)
{
    root.EnsureDefaults();
    auto* style = new CStyle("Ostravend Arial bold", nullptr, "Arial", true, false, 238, 34, &root,
                             root.NewHandle());
    root.AddTextStyle(style);
    // The flags 0xF and the angle 0.3 are there to be lost: StoredFieldsComeBack expects 0xE and 0
    // after loading, as neither flag 0 nor the angle is stored.
    root.AddTextStyle(new CStyle("Romans", "romans.shx", "big.shx", 2.5, 0.7,
                                 new TrueTypeFontInfo("Courier", false, true, 0, 1), 0xF, 0.3,
                                 &root, root.NewHandle()));
    auto* dashed = new CLineType("Dashdot", "__ . __", 1.5, &root, root.NewHandle());
    dashed->AddDash(1.0);
    // The three dashes cover the stored variants: a plain one, one with text and a style
    // reference, and one with text but style handle 0. StoredFieldsComeBack looks at the last two
    // by position, so the order matters.
    dashed->AddDash(-0.25, "X", &root, style->GetHandle(), 12, true, 0.5, 0.1, 0.2, -0.3);
    dashed->AddDash(-0.25, "T", &root, 0, 0, false, 0, 0, 0, 0);
    root.AddLineType(dashed);
    root.AddLayer(new CLayer(
        "Walls", "outer walls", dashed->GetHandle(), 0, CColor::Rgb(10, 20, 30), 211,
        CLayer::kLocked | CLayer::kFrozen | CLayer::kBit4 | CLayer::kShow3d | CLayer::kSnapTo,
        &root, root.NewHandle()));
    // Kept apart from \"Walls\" because this layer carries the surface; StoredRootForTheReader
    // removes it by name.
    CLayer* lit = new CLayer("Lit", dashed->GetHandle(), &root, root.NewHandle());
    lit->GetSurface();
    root.AddLayer(lit);
    root.AddRegApp(new CRegApp("DRAVIK", &root, root.NewHandle()));
}

// Adds blocks and entities on top of Tables, whose layer \"Walls\" and default blocks it relies
// on. Other tests depend on its counts: four lines in \"Chair\" and two entities in model space.
void Blocks(CRoot& root)
{
    Tables(root);
    auto* block = new CBlock("Chair", "a chair", CPoint3D(1, 2, 3), &root, root.NewHandle());
    // The path and the flags are set to values other than the defaults so that a field left out of
    // the stored form is noticed. kNotExported also matters to the export test, which has to clear
    // it first.
    block->SetXRef("C:\\plans\\chair.dwg");
    block->SetFlags(CBlock::kLoadedDrawing | CBlock::kNotExported);
    root.AddBlock(block);
    struct Line {
        int32_t weight;
        CColor colour;
        bool visible;
    } lines[] = {{211, CColor::Index(5), true},
                 {-2, CColor(CColor::BLOCK, 0, 0), false},
                 {-3, CColor::Rgb(1, 2, 3), true},
                 {-1, CColor(CColor::LAYER, 0, 0), true}};
    double x = 0;
    // x is both the position and a running number: the lines end at x = 1, 2, 3 and 4, and scale
    // and thickness differ from line to line. Entities read back in the wrong order therefore fail
    // in StoredFieldsComeBack.
    for (const Line& l : lines) {
        CEntLine* e = AddLine(root, block, x, 0, x + 1, 2, "Walls");
        e->SetLineweight(l.weight);
        e->SetColor(l.colour);
        e->SetVisible(l.visible);
        e->SetLinetypeScale(0.5 + x);
        e->thickness = x;
        x += 1;
    }
    // Added before the block reference so that it is the first entity of model space, which is the
    // one InsertInfos picks.
    AddLine(root, root.GetModelSpace(), 0, 0, 5, 5);
    // The reference names its block by handle, so \"Chair\" has to have one by now. The array
    // fields are not constructor arguments and are set afterwards.
    auto* grid = new CEntBlockRef(block->GetHandle(), CPoint3D(10, 20, 0), CPoint3D(2, 2, 1),
                                  CPoint3D(0, 0, 1), 0.5, root.FindLayer("0")->GetHandle(), 0,
                                  root.GetModelSpace(), root.NewHandle());
    grid->rowCount = 3, grid->colCount = 2, grid->rowSpacing = 10, grid->colSpacing = 5;
    root.GetModelSpace()->AddEntity(grid);
}

// Nests a dictionary in the root's own one and puts a line style in it, each made with its parent
// as argument. The \"EMPTY\" node has no object, so the stored form must be able to hold a null
// entry.
void Dictionaries(CRoot& root)
{
    Tables(root);
    auto* top = new CDictionary(&root);
    root.SetDictionary(top);
    auto* styles = new CDictionary(&root);
    top->AddNode("ACAD_MLINESTYLE", styles);
    top->AddNode("EMPTY", nullptr);
    auto* ml = new CMLineStyle(styles);
    ml->Set("Double", "two lines", 1.2, 0.4, CColor::Index(3), 0xA5);
    ml->AddElement(root.FindLineType("Continuous")->GetHandle(), CColor::Rgb(9, 8, 7), 0.5);
    // The second element uses line type handle 0 and a colour of kind BLOCK, next to a first one
    // with a real reference and a true colour.
    ml->AddElement(0, CColor(CColor::BLOCK, 0, 0), -0.5);
    styles->AddNode("Double", ml);
}

// Attaches an insert info to the first entity of model space. It is filed under that entity's
// handle, so the entity must already be in place; the local and insertion fields are set by hand
// since the constructor does not take them.
void InsertInfos(CRoot& root)
{
    Blocks(root);
    CEntBase* line = root.GetModelSpace()->GetEntities().begin()->second;
    auto* info = new CInsertInfo(line, nullptr, CPoint2D(1, 2), CPoint2D(3, 4), 0.5, 1.25);
    info->localRot = 0.75;
    info->localOff = CPoint2D(5, 6);
    info->insP = CPoint2D(7, 8);
    info->validInsP = true;
    root.AddInsertInfo(line->GetHandle(), info);
}

// Saving, loading and saving again must give the same bytes. This catches a field read wrongly or
// out of order, but not one that is missing from both directions; StoredFieldsComeBack checks
// values for that reason.
TEST_F(DwgModel, StoredFormRoundTripsInBothStreamModes)
{
    struct Case {
        const char* what;
        Builder build;
    } cases[] = {{"tables", Tables},
                 {"blocks", Blocks},
                 {"dictionaries", Dictionaries},
                 {"insert infos", InsertInfos}};
    for (const Case& c : cases) {
        for (int mode : {1, 0}) {
            SCOPED_TRACE(std::string(c.what) + (mode ? " in stream mode" : " in descriptor mode"));
            // Each mode gets a newly built root, so handles and counts do not depend on an earlier
            // pass.
            CRoot root;
            c.build(root);
            const std::string first = SaveRoot(root, mode);
            std::string message;
            std::unique_ptr<CRoot> back = LoadRoot(first, mode, &message);
            // Stops here on a failed load, since the next checks use the loaded root; the message
            // and the last stream error go into the output.
            ASSERT_NE(back, nullptr) << message << " " << (BinLastError() ? BinLastError() : "");
            EXPECT_EQ(SaveRoot(*back, mode), first);
            EXPECT_EQ(back->GetHandleCount(), root.GetHandleCount() + 1);  // and the root itself
        }
    }
}

// Looks at single values after a load, including the few that are dropped on purpose. One stream
// mode is enough, as the round trip test runs both.
TEST_F(DwgModel, StoredFieldsComeBack)
{
    CRoot root;
    Blocks(root);
    std::unique_ptr<CRoot> back = LoadRoot(SaveRoot(root, 1), 1);
    ASSERT_NE(back, nullptr);
    CLayer* walls = back->FindLayer("walls");
    ASSERT_NE(walls, nullptr);
    EXPECT_STREQ(walls->GetDescription(), "outer walls");
    EXPECT_TRUE(walls->GetColor() == CColor::Rgb(10, 20, 30));
    EXPECT_EQ(walls->GetFlags(), uint32_t(CLayer::kLocked | CLayer::kFrozen | CLayer::kBit4 |
                                          CLayer::kShow3d | CLayer::kSnapTo));
    // The reference must resolve to the object of the loaded root, not merely hold a matching
    // number, so pointers are compared.
    EXPECT_EQ(walls->GetLineTypeRef().Get(), back->FindLineType("DASHDOT"));
    EXPECT_NE(back->FindLayer("Lit")->GetSurface(), nullptr);
    CLineType* dashed = back->FindLineType("Dashdot");
    // The size is asserted first because the following checks index into the dashes.
    ASSERT_EQ(dashed->GetDashes().size(), 3u);
    const CLineTypeDashInfo* styled = dashed->GetDashes()[1];
    EXPECT_STREQ(styled->Text, "X");
    EXPECT_EQ(styled->ShapeStyle.Get(), back->FindTextStyle("Ostravend Arial bold"));
    EXPECT_EQ(styled->shapeNr, 12);
    EXPECT_TRUE(styled->uscOriented);
    EXPECT_DOUBLE_EQ(styled->offset.y, -0.3);
    // A dash without a style keeps its text and the plain defaults.
    EXPECT_STREQ(dashed->GetDashes()[2]->Text, "T");
    EXPECT_EQ(dashed->GetDashes()[2]->shapeNr, 0);
    CStyle* romans = back->FindTextStyle("ROMANS");
    EXPECT_STREQ(romans->GetBigFontFileName(), "big.shx");
    EXPECT_DOUBLE_EQ(romans->GetFirstSize(), 2.5);
    EXPECT_EQ(romans->GetStyleFlags(), 0xEu);  // flag 0 and the angle are not stored
    EXPECT_EQ(romans->GetAngle(), 0);
    EXPECT_STREQ(romans->GetTrueType()->faceName, "Courier");
    EXPECT_TRUE(romans->GetTrueType()->italic);
    CBlock* chair = back->FindBlock("CHAIR");
    ASSERT_NE(chair, nullptr);
    EXPECT_STREQ(chair->GetXRefPath(), "C:\\plans\\chair.dwg");
    EXPECT_EQ(chair->GetFlags(), uint32_t(CBlock::kLoadedDrawing | CBlock::kNotExported));
    ASSERT_EQ(chair->GetEntities().size(), 4u);
    const int32_t weights[] = {211, -2, -3, -1};
    int i = 0;
    // Relies on the entities coming in the order Blocks added them: i selects the weight, marks
    // the second line as the hidden one and gives the end point, where the line numbered i ends at
    // i + 1.
    for (const auto& [h, e] : chair->GetEntities()) {
        EXPECT_EQ(e->GetLineweight(), weights[i]);
        EXPECT_EQ(e->IsVisible(), i != 1);
        EXPECT_EQ(e->GetLayer(), walls);
        EXPECT_DOUBLE_EQ(static_cast<CEntLine*>(e)->end.x, i + 1);
        i++;
    }
}

// A root for the tests' reader of the stored form (dwg_model.py), with the listing it must give.
TEST_F(DwgModel, StoredRootForTheReader)
{
    CRoot root;
    InsertInfos(root);
    delete root.RemoveLayer("Lit");  // surfaces have a reader of their own
    auto* top = new CDictionary(&root);
    root.SetDictionary(top);
    top->AddNode("EMPTY", nullptr);
    // Written to a fixed artifact directory and not to a temporary one, because another program
    // reads the two files after this test has finished.
    const std::filesystem::path dir = std::filesystem::path(ZR_CUSTOM_ARTIFACTS) / "dwgdirect";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "root.bin", std::ios::binary) << SaveRoot(root, 1);
    std::ofstream list(dir / "root.txt");
    // Sorts the names so that the listing does not depend on how the root orders its tables. The
    // reader has to produce the same order and separators, so a change of format here needs one
    // there.
    auto names = [&](const char* table, const auto& rows) {
        std::vector<std::string> n;
        for (const auto& [k, row] : rows) n.push_back(row->GetName());
        std::sort(n.begin(), n.end());
        list << table << ": ";
        for (size_t i = 0; i < n.size(); i++) list << (i ? ", " : "") << n[i];
        list << "\n";
    };
    names("styles", root.GetTextStyles());
    names("linetypes", root.GetLineTypes());
    names("layers", root.GetLayers());
    names("regapps", root.GetRegApps());
    // Keyed by name for the same sorted output. Two blocks of one name would collapse into a
    // single line, so the model used here must keep its block names distinct.
    std::map<std::string, const CBlock*> blocks;
    for (const auto& [h, b] : root.GetBlocks()) blocks[b->GetName()] = b;
    for (const auto& [name, b] : blocks) {
        // Counts the entities by type name; the map again fixes the order, and a block without
        // entities still gets its line with nothing after the colon.
        std::map<std::string, int> kinds;
        for (const auto& [h, e] : b->GetEntities()) kinds[GetTypeName(e)]++;
        list << "block " << name << ": ";
        int i = 0;
        for (const auto& [k, n] : kinds) list << (i++ ? ", " : "") << k << " " << n;
        list << "\n";
    }
    list << "insert infos: " << root.GetInsertInfos().size() << "\n";
    EXPECT_TRUE(list.good());
    // Guards the set-up: the one line and the one block reference from Blocks.
    EXPECT_EQ(root.GetModelSpace()->GetEntities().size(), 2u);
}

// ---- Damaged stored models ----

// Replaces the first occurrence of a byte string (same length) in the stored form.
std::string Patch(std::string bytes, const std::string& from, const std::string& to)
{
    size_t at = bytes.find(from);
    EXPECT_NE(at, std::string::npos);
    if (at != std::string::npos) bytes.replace(at, from.size(), to);
    return bytes;
}

// Two layers whose names differ only in case cannot be made by loading good data, so the clash is
// patched into the bytes. The first layer must win, and what referred to the second must follow
// it.
TEST_F(DwgModel, DuplicateNamesAreMergedWithTheirReferences)
{
    CRoot root;
    root.EnsureDefaults();
    auto* a = new CLayer("AAAA", 0, &root, root.NewHandle());
    auto* b = new CLayer("BBBB", 0, &root, root.NewHandle());
    root.AddLayer(a);
    root.AddLayer(b);
    AddLine(root, root.GetModelSpace(), 0, 0, 1, 1, "BBBB");
    // Taken from the original root; loading keeps handles, so the same numbers identify the two
    // layers in the loaded one.
    const DwgHandle kept = a->GetHandle(), dropped = b->GetHandle();
    // "bbbb" read back as "aaaa": two rows of one upper-cased name.
    const std::string bytes = Patch(SaveRoot(root, 1), "BBBB", "aaaa");
    std::unique_ptr<CRoot> back = LoadRoot(bytes, 1);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetLayers().size(), 2u);  // "0" and "AAAA"
    EXPECT_EQ(back->FindByHandle(dropped), nullptr);
    CEntBase* line = back->GetModelSpace()->GetEntities().begin()->second;
    // The line was drawn on the dropped layer. Its stored handle must now be that of the kept one,
    // and the count of 1 below shows that the reference was carried over and not counted twice.
    EXPECT_EQ(line->GetLayerHandle(), kept);
    CBasic* layer = line->GetLayer();
    ASSERT_EQ(layer, back->FindLayer("AAAA"));
    EXPECT_EQ(layer->GetRefCount(), 1);
    // The last reference goes: the kept layer, not another entry, leaves.
    delete back->GetModelSpace()->RemoveEntity(line);
    EXPECT_EQ(back->FindLayer("AAAA"), nullptr);
    EXPECT_NE(back->FindLayer("0"), nullptr);
    EXPECT_EQ(back->FindByHandle(kept), nullptr);
}

TEST_F(DwgModel, DamagedModelsAreLeftOutWithAMessage)
{
    CRoot root;
    Blocks(root);
    const std::string good = SaveRoot(root, 1);
    // An entity type id without a class: kind 104 (0x0068) before the first line's base record.
    std::string unknown = good;
    // The length is given because the string starts with a zero byte: without it the constructor
    // would stop at once, and find would match the empty string at position 0.
    const std::string lineHead = std::string("\x00\x68\x00\x01", 4);
    size_t at = unknown.find(lineHead);
    ASSERT_NE(at, std::string::npos);
    // Each case breaks one thing. The kind becomes 0x0084 = 132, for which the factory has no
    // class; the file ends halfway; or the last four bytes read as 2147483647, a count that must
    // be refused before anything of that size is allocated or read.
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"unknown entity kind", unknown.replace(at, 2, std::string("\x00\x84", 2))},
        {"truncated", good.substr(0, good.size() / 2)},
        {"huge count at the end",
         good.substr(0, good.size() - 4) + std::string("\x7f\xff\xff\xff", 4)},
    };
    for (const Case& c : cases) {
        std::string message;
        // Damage must end in a null root with a message, not in a crash or a partly filled model.
        EXPECT_EQ(LoadRoot(c.bytes, 1, &message), nullptr) << c.what;
        EXPECT_NE(message.find("damaged"), std::string::npos) << c.what;
    }
}

// ---- Merging ----

TEST_F(DwgModel, MergeRootFollowsRenumberedTargets)
{
    CRoot target;
    Tables(target);
    // Uses up handles so that those of the other root are already spoken for here. Without this
    // the merge could keep the old numbers by luck and the renumbering would go untested.
    for (int i = 0; i < 30; i++) target.NewHandle();  // the other root's handles are taken here
    CRoot other;
    Blocks(other);
    // Present only in the other root, so it has to be brought over, while its line type
    // \"Dashdot\" exists in both. Its reference must end at the target's line type.
    auto* extra =
        new CLayer("Extra", other.FindLineType("Dashdot")->GetHandle(), &other, other.NewHandle());
    other.AddLayer(extra);
    AddLine(other, other.GetModelSpace(), 1, 1, 2, 2, "Extra");
    CEntLine* last = AddLine(other, other.GetModelSpace(), 3, 3, 4, 4, "Extra");
    (void)last;
    const size_t before = target.GetModelSpace()->GetEntities().size();
    const DwgHandle result = target.MergeRoot(other);
    // The four are the line and the block reference from Blocks and the two lines on \"Extra\".
    EXPECT_EQ(target.GetModelSpace()->GetEntities().size(), before + 4);
    ASSERT_NE(target.FindByHandle(result), nullptr);
    // Names known here keep this root's rows; new rows come with fresh handles and their
    // references point at this root's objects.
    CLayer* mergedExtra = target.FindLayer("EXTRA");
    ASSERT_NE(mergedExtra, nullptr);
    EXPECT_EQ(mergedExtra->GetLineTypeRef().Get(), target.FindLineType("Dashdot"));
    // After renumbering, the key in the block, the root's handle map and the entity itself must
    // agree, and each layer reference must still resolve.
    for (const auto& [h, e] : target.GetModelSpace()->GetEntities()) {
        EXPECT_EQ(target.FindByHandle(h), e);
        EXPECT_NE(e->GetLayer(), nullptr);
    }
    CBlock* chair = target.FindBlock("Chair");
    ASSERT_NE(chair, nullptr);
    // Both roots have a \"Walls\" layer, so these entities must have moved over to the target's
    // row.
    for (const auto& [h, e] : chair->GetEntities())
        EXPECT_EQ(e->GetLayer(), target.FindLayer("Walls"));
}

// ---- The record tree ----

velkdwg::RootRecord* HandBuiltTree()
{
    using namespace velkdwg;
    auto* r = new RootRecord(1);
    r->fileName = CopyRecordText("C:\\plans\\plan.dwg");
    // Names the block with handle 20 below as model space; its entities become those of the block
    // that LoadAsBlock makes.
    r->modelSpace = 20;
    r->unitScale = 2.0;
    r->axisX = {1, 0, 0};
    r->axisY = {0, 1, 0};
    r->lineTypes = new PtrArray<LineTypeRecord>(1);
    auto* lt = new LineTypeRecord(10);
    lt->name = CopyRecordText("Hidden");
    lt->description = CopyRecordText("- - -");
    lt->length = 0.75;
    lt->dashes = new PtrArray<DashRecord>(2);
    lt->dashes->items[0] = new DashRecord;
    lt->dashes->items[0]->length = 0.5;
    lt->dashes->items[1] = new DashRecord;
    lt->dashes->items[1]->length = -0.25;
    // Refers to the text style with handle 12, which sits in another table, so the import has to
    // resolve the link whatever the order of the tables.
    lt->dashes->items[1]->style = 12;
    lt->dashes->items[1]->text = CopyRecordText("A");
    lt->dashes->items[1]->flags = 1;
    r->lineTypes->items[0] = lt;
    r->textStyles = new PtrArray<TextStyleRecord>(1);
    auto* st = new TextStyleRecord(12);
    st->name = CopyRecordText("Standard");
    st->fontFile = CopyRecordText("txt.shx");
    st->flags[2] = 1;
    st->font = new FontRecord;
    st->font->faceName = CopyRecordText("Arial");
    st->font->bold = 1;
    r->textStyles->items[0] = st;
    r->layers = new PtrArray<LayerRecord>(1);
    auto* la = new LayerRecord(11);
    la->name = CopyRecordText("Doors");
    la->lineType = 10;
    // No record in this tree has handle 99, so the import must also cope with a reference that
    // leads nowhere.
    la->secondRef = 99;
    la->color = CColor::Index(3).ToRecordColor();
    la->lineWeight = 35;
    la->flags = 1 | 2 | 8;
    r->layers->items[0] = la;
    r->blocks = new PtrArray<BlockRecord>(2);
    auto* ms = new BlockRecord(20);
    ms->name = CopyRecordText("*Model_Space");
    ms->flags = 2;
    // Four slots, of which three come through the import: the last holds kind 116, for which there
    // is no entity class.
    ms->entities = new PtrArray<EntityRecord>(4);
    for (int i = 0; i < 3; i++) {
        // The handles are 30, 31 and 0. start.x and end.z change with i, which lets the test tell
        // the lines apart after they have been renumbered.
        auto* line = new LineRecord(i < 2 ? 30 + i : 0);  // the last one comes without a handle
        line->layer = 11;
        line->lineType = 10;
        line->color = CColor::Rgb(1, 2, 3).ToRecordColor();
        line->lineWeight = 77;  // not a lineweight code: default
        line->start = {double(i), 1, 2};
        line->end = {3, 4, double(5 + i)};
        line->thickness = 0.5;
        ms->entities->items[i] = line;
    }
    ms->entities->items[3] = new EntityRecord(116, 40);  // no class: skipped
    r->blocks->items[0] = ms;
    auto* anon = new BlockRecord(21);
    // The digits are cut on import, so the test looks for \"*U\" and not \"*U17\".
    anon->name = CopyRecordText("*U17");
    anon->flags = 1;
    anon->origin = {1, 2, 3};
    r->blocks->items[1] = anon;
    return r;
}

// Imports the tree as a block and exports the root again, comparing values rather than handles,
// because both directions may renumber.
TEST_F(DwgRecordTree, HandBuiltTreeComesBackFieldByField)
{
    std::unique_ptr<velkdwg::RootRecord> tree(HandBuiltTree());
    CRoot root;
    root.EnsureDefaults();
    CBlock* block = nullptr;
    ASSERT_TRUE(root.LoadAsBlock(*tree, &block, 0.5));
    ASSERT_NE(block, nullptr);
    // The block is named after the drawing file, without folder and extension:
    // \"C:\\plans\\plan.dwg\" gives \"plan\".
    EXPECT_STREQ(block->GetName(), "plan");
    EXPECT_EQ(block->GetFlags() & CBlock::kLoadedDrawing, CBlock::kLoadedDrawing);
    EXPECT_EQ(block->GetEntities().size(), 3u);
    EXPECT_DOUBLE_EQ(root.GetScale(), 1.0);
    EXPECT_NE(root.FindBlock("*U"), nullptr);
    CLayer* doors = root.FindLayer("DOORS");
    ASSERT_NE(doors, nullptr);
    EXPECT_EQ(doors->GetLineTypeRef().Get(), root.FindLineType("Hidden"));
    // The record flags 1 | 2 | 8 must arrive as on, locked and kBit4. Only the low five bits are
    // compared, so flags that the root adds above them do not matter.
    EXPECT_EQ(doors->GetFlags() & 0x1F, uint32_t(CLayer::kOn | CLayer::kLocked | CLayer::kBit4));
    CLineType* hidden = root.FindLineType("Hidden");
    ASSERT_EQ(hidden->GetDashes().size(), 2u);
    EXPECT_EQ(hidden->GetDashes()[1]->ShapeStyle.Get(), root.FindTextStyle("Standard"));
    for (const auto& [h, e] : block->GetEntities()) {
        EXPECT_EQ(e->GetLayer(), doors);
        EXPECT_EQ(e->GetLineType(), hidden);
        // The records carry 77, which is not a valid code, so the import must have normalised it
        // to -3.
        EXPECT_EQ(e->GetLineweight(), -3);
    }

    DwgExportParams params;
    std::unique_ptr<velkdwg::RootRecord> out(root.MakeRecordTree(params));
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->version, 521);
    EXPECT_EQ(out->fileName, nullptr);
    ASSERT_EQ(out->blocks->count, int32_t(root.GetBlocks().size()));
    const velkdwg::BlockRecord* plan = nullptr;
    // Looks the block up by name, as its position is not fixed, and allows for empty slots in the
    // array.
    for (int32_t i = 0; i < out->blocks->count; i++)
        if (out->blocks->items[i] && strcmp(out->blocks->items[i]->name, "plan") == 0)
            plan = out->blocks->items[i];
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(plan->flags, 4);
    ASSERT_EQ(plan->entities->count, 3);
    const velkdwg::LineRecord* first = nullptr;
    for (int32_t i = 0; i < 3; i++) {
        auto* line = static_cast<const velkdwg::LineRecord*>(plan->entities->items[i]);
        // One of the lines came in without a handle, so this shows that the import gave it one.
        EXPECT_NE(line->handle, 0);
        ASSERT_EQ(line->kind, velkdwg::kRecLine);
        // Only the first input line starts at x = 0, which identifies it now that its old handle
        // 30 is no longer a guide.
        if (line->start.x == 0) first = line;
    }
    ASSERT_NE(first, nullptr);
    const velkdwg::LineRecord* in =
        static_cast<const velkdwg::LineRecord*>(tree->blocks->items[0]->entities->items[0]);
    // The references must name the root's own layer and line type, not the 11 and 10 of the input
    // records.
    EXPECT_EQ(first->layer, doors->GetHandle());
    EXPECT_EQ(first->lineType, hidden->GetHandle());
    // Compares the whole colour record byte by byte, so kind, index and channels all have to
    // match.
    EXPECT_EQ(std::memcmp(&first->color, &in->color, sizeof in->color), 0);
    EXPECT_EQ(first->end.z, in->end.z);
    EXPECT_EQ(first->thickness, in->thickness);
    EXPECT_EQ(first->lineWeight, -3);
    const velkdwg::LayerRecord* layerOut = nullptr;
    for (int32_t i = 0; i < out->layers->count; i++)
        if (strcmp(out->layers->items[i]->name, "Doors") == 0) layerOut = out->layers->items[i];
    ASSERT_NE(layerOut, nullptr);
    EXPECT_EQ(layerOut->flags, tree->layers->items[0]->flags);
    EXPECT_EQ(layerOut->lineWeight, 35);
    EXPECT_EQ(layerOut->color.index, 3);
    EXPECT_EQ(out->viewPorts->count, 1);
    EXPECT_STREQ(out->viewPorts->items[0]->name, "*Active");
    // The viewport's handle lies beyond the root's own: with 50 as the next free handle, it would
    // be 51.
    EXPECT_EQ(out->viewPorts->items[0]->handle, root.GetNextHandle() + 1);
}

// An entity whose record cannot be allocated, as when memory runs out mid-export.
class CEntNoMemory : public CEntLine {
public:
    using CEntLine::CEntLine;
    // Stands in for a failed allocation at a chosen point; everything else behaves as an ordinary
    // line.
    velkdwg::EntityRecord* MakeExchangeRecord(velkdwg::ExportContext*) const override
    {
        throw std::bad_alloc();
    }
};

TEST_F(DwgRecordTree, ATreeThatCannotBeBuiltWholeIsNotHandedOn)
{
    CRoot root;
    Blocks(root);
    // The same root exports well before the change, so the null result further down can only come
    // from the added entity.
    ASSERT_NE(std::unique_ptr<velkdwg::RootRecord>(root.MakeRecordTree(DwgExportParams())),
              nullptr);
    CBlock* chair = root.FindBlock("Chair");
    // Clearing kNotExported is what makes the export reach the entities of \"Chair\"; otherwise
    // the throwing one would not be asked for its record.
    chair->SetFlags(0);  // exported
    chair->AddEntity(
        new CEntNoMemory(CPoint3D(0, 0, 0), CPoint3D(1, 1, 0), 0, 0, chair, root.NewHandle()));
    // The exception must be caught inside MakeRecordTree and turned into null, so that a caller
    // does not mistake half a tree for a complete one.
    EXPECT_EQ(root.MakeRecordTree(DwgExportParams()), nullptr);
}

// Loads one tree twice into a root. The second load gives back the first block only when the whole
// file identity matches; a changed file, a file of the same name in another folder, or no identity
// at all gives a new block, named \"plan_2\" because \"plan\" is taken.
TEST_F(DwgRecordTree, ABlockIsReusedOnlyForTheSameUnchangedFile)
{
    const DwgFileIdentity plan {"C:\\a\\plan.dwg", 1000, 5}, edited {"C:\\a\\plan.dwg", 1200, 6},
        otherFolder {"D:\\b\\plan.dwg", 1000, 5};
    struct Case {
        const DwgFileIdentity* second;
        bool reused;
        const char* name;
    } cases[] = {{&plan, true, "plan"},
                 {&edited, false, "plan_2"},
                 {&otherFolder, false, "plan_2"},
                 {nullptr, false, "plan_2"}};
    for (const Case& c : cases) {
        std::unique_ptr<velkdwg::RootRecord> tree(HandBuiltTree());
        CRoot root;
        CBlock* first = nullptr;
        ASSERT_TRUE(root.LoadAsBlock(*tree, &first, 1, &plan));
        CBlock* again = nullptr;
        ASSERT_TRUE(root.LoadAsBlock(*tree, &again, 1, c.second));
        EXPECT_EQ(again == first, c.reused);
        EXPECT_STREQ(again->GetName(), c.name);
        // Holds in each case: reuse must not add the entities a second time, and a new block must
        // get its full set.
        EXPECT_EQ(again->GetEntities().size(), 3u);
    }
}

// ---- The entity factory ----

TEST_F(DwgEntities, FactoryIdsAndCodes)
{
    CRoot root;
    root.EnsureDefaults();
    CBlock* ms = root.GetModelSpace();
    struct Case {
        int16_t type;
        int32_t expected;  // 0: no entity
    } byType[] = {{104, 104}, {101, 101}, {102, 102}, {103, 103}, {108, 108}, {115, 115},
                  {121, 121}, {127, 127}, {128, 128}, {131, 131}, {132, 0},   {100, 0},
                  {129, 129}, {130, 130}, {134, 134}, {135, 0},   {105, 105}, {-1, 0}};
    for (const Case& c : byType) {
        // The factory passes ownership to the caller, and null stands for an id without a class,
        // which the check maps to 0.
        std::unique_ptr<CEntBase> e(CreateEntByType(c.type, ms));
        EXPECT_EQ(e ? e->GetType() : 0, c.expected) << c.type;
    }
    struct CodeCase {
        int32_t code;
        int32_t expected;
    } byCode[] = {{velkdwg::kRecLine, 104},
                  {velkdwg::kRecBlockRef, 101},
                  {velkdwg::kRecBlockStart, 102},
                  {velkdwg::kRecBlockEnd, 103},
                  {velkdwg::kRecProxy, 134},
                  {velkdwg::kRecLeader, 129},
                  {132, 0}};
    for (const CodeCase& c : byCode) {
        // The record's class has to match the code, as the factory is given only a base pointer
        // and the code to tell it what the record is. Codes without a branch of their own get a
        // plain EntityRecord.
        std::unique_ptr<velkdwg::EntityRecord> record;
        if (c.code == velkdwg::kRecLine)
            record = std::make_unique<velkdwg::LineRecord>();
        else if (c.code == velkdwg::kRecBlockRef)
            record = std::make_unique<velkdwg::BlockRefRecord>();
        else if (c.code == velkdwg::kRecProxy)
            record = std::make_unique<velkdwg::ProxyRecord>();
        else if (c.code == velkdwg::kRecLeader)
            record = std::make_unique<velkdwg::LeaderRecord>();
        else
            record = std::make_unique<velkdwg::EntityRecord>(c.code);
        std::unique_ptr<CEntBase> e(CreateEntFromRecord(c.code, record.get(), ms));
        EXPECT_EQ(e ? e->GetType() : 0, c.expected) << c.code;
    }
}

// Valid codes, among them the special values -1, -2 and -3, pass unchanged. Others become -3 and
// are not rounded to a neighbour: 212 does not turn into 211.
TEST_F(DwgEntities, LineweightsFromRecords)
{
    struct Case {
        int32_t in, out;
    } cases[] = {{0, 0}, {211, 211}, {-1, -1}, {-2, -2}, {-3, -3}, {7, -3}, {212, -3}, {158, 158}};
    for (const Case& c : cases) EXPECT_EQ(NormalizeLineweight(c.in), c.out) << c.in;
}

}  // namespace
