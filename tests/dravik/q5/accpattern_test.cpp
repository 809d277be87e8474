// The accessory pattern of the series and its first accessories on small sections in a view
// without a window: projected faces and bars against their corners worked out by hand, the
// resting projection through an unwind, the centre attach made and reshaped in place, article
// keys rounded, cut and logged once, lines merged; the brackets' depth places and sides and
// where they are refused, their finish and drawing; the terminal fitting's depth, its line
// search and its re-placement hook.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "dravik/main/listbuild.h"
#include "dravik/q5/acc/bracket.h"
#include "dravik/q5/acc/pattern.h"
#include "dravik/q5/acc/terminalfitting.h"
#include "dravik/q5/class/snapper/shelf25d.h"
#include "kernel/basic/error.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/select/select.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/view.h"
#include "kernel/t3d/obj3d.h"
#include "tests/dravik/q5/accbase_fixture.h"
#include "tests/dravik/q5/projected.h"
#include "tests/t3d/scenekit.h"

namespace {

using namespace q5faces;

// The bytes come back unchanged because the file is opened in binary mode. A path that can't be
// opened gives an empty string, so a search for a log line then counts 0 rather than failing here.
std::string ReadLog(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
// The search resumes one character after the start of a match, not after its end, so overlapping
// matches count separately: "aa" is found twice in "aaa".
size_t Count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// A class's dontSnap recorded for the scope, in place of the pointer-following one.
std::vector<PointValue>* gRefused = nullptr;
// A class slot holds a plain function pointer that can't carry a capture, so the list is reached
// through gRefused. With no scope alive the refusal is dropped.
void RecordDontSnap(Snapper*, PointValue p)
{
    if (gRefused) gRefused->push_back(p);
}
// Swaps slot 48 of the class table for the recorder while the object lives, and puts the old
// method back on the way out, also when an ASSERT returns early. There is one gRefused for the
// program, so two such scopes must not overlap: the end of the inner one would stop the recording
// of the outer. gRefused holds the address of a member, so the object has to stay where it was
// built.
class RecordedRefusals {
public:
    explicit RecordedRefusals(SnapperClass* klass) : klass_(klass)
    {
        // The old method is saved before the slot is written; in the other order the destructor
        // would put the recorder back for good.
        saved_ = ClassSlots(klass)[48];
        ClassSlots(klass)[48] = reinterpret_cast<SnapperMethod>(&RecordDontSnap);
        gRefused = &refused;
    }
    ~RecordedRefusals()
    {
        ClassSlots(klass_)[48] = saved_;
        gRefused = nullptr;
    }
    std::vector<PointValue> refused;

private:
    SnapperClass* klass_;
    SnapperMethod saved_;
};

// Gives a test its own article catalogue and a view, with helpers that build a section, offer an
// accessory to one of its uprights and collect the articles of a set of parts.
class Q5Accessories : public Q5Bays {
protected:
    void SetUp() override
    {
        Q5Bays::SetUp();
        // Databases are freed before the catalogue is opened, since freeing afterwards would drop
        // the one just loaded.
        FreeAllDbs();
        const std::string db = (dir() / "accessories.db").string();
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before OpenDataBase reads the file.
        std::ofstream(db, std::ios::binary) << kCatalogue;
        OpenDataBase(db.c_str());
        *GetProjectionContext() = InitialProjectionContext();
        view_ = MakeView(800, 600, 100, true);
    }

    // The bracket keys join the width in whole centimetres and the finish, so a 0.15 wide chrome
    // bracket looks up "Q5 BracketW15Chrome". There is deliberately no row for width 25: the key
    // test relies on BracketW25 finding nothing, so adding one would break it.
    static constexpr const char* kCatalogue =
        "/DravikMain\n\n"
        "((TABLE ArticleLookup)\n (SCHEMA ((STR key)\n (STR article)\n (STR description)\n"
        " (STR sortKey)\n (INT package)\n (STR extraDesc)\n (STR groupKey)))\n (SIZE 4)\n (TUPLES\n"
        "  (\"Q5 BracketW15Chrome\" \"456.015.31\" \"Bracket 15\" \"1420\" 1 \"\" \"Q5\")\n"
        "  (\"Q5 BracketW35Chrome\" \"456.035.31\" \"Bracket 35\" \"1422\" 1 \"\" \"Q5\")\n"
        "  (\"Q5 BracketW15Clear\" \"456.015.22\" \"Bracket 15 clear\" \"1423\" 1 \"\" \"Q5\")\n"
        "  (\"Q5 TerminalFitting\" \"457.021.31\" \"Fitting\" \"1426\" 1 \"\" \"Q5\")))\n";

    // Returns its argument, null included, so that it can wrap New() inside another call; a null
    // object is not inserted.
    Snapper* InView(Snapper* obj)
    {
        if (obj) InsertInView(view_, obj, obj->p, 0);
        return obj;
    }
    // Both the plan object and the one RefOf gives for it go into the view. The plan is returned;
    // a test that joins sections or updates their ends has to go through RefOf itself.
    Snapper* Section(double x, double width, double depth, int32_t leftWall = 0,
                     int32_t rightWall = 0)
    {
        Snapper* plan = Bay(x, width, depth, leftWall, rightWall);
        InView(plan);
        InView(RefOf(plan));
        return plan;
    }
    // The doSnap of the object for the line at the height (drawing y), the pointer dx beside the
    // line; 1 when it snapped (and then it is hung there).
    int32_t Offer(Snapper* obj, Attach* line, double y, double dx, PointValue* at = nullptr)
    {
        // The line is upright, so the x of its first end holds at any height, and the placement
        // can combine it with the wanted y.
        const PointValue foot = GetAttachLineGlobal(line).p1;
        // Upright, as the drag's match gives it on an upright line.
        const SnapAngle placement {FindSnap(obj, &zn::left), 3 * kPi / 2, line,
                                   MakePoint(foot.x, y)};
        BeginAnimation_1(obj, MakePoint(0, 0), 0);
        // The placement lies on the line while the pointer passed beside it is dx away. That
        // difference is what lets a test choose the side a bracket points to. The method is called
        // through the object's own slot 47, so a class that replaces it is tested with its
        // replacement.
        const int32_t snapped = SlotOf<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(
            obj, 47)(obj, MakePoint(foot.x + dx, y), &placement);
        EndAnimation(obj);
        // The connection is made here after a successful snap, so later offers meet this object as
        // something hanging on the line. On a refusal nothing is connected and the caller's point
        // keeps its old value.
        if (snapped) {
            ConnectSnap(obj, line->obj, FindSnap(obj, &zn::left), &DravikZgroup::vertical);
            if (at) *at = GetSnapGlobalPos(obj, &zn::left);
        }
        return snapped;
    }
    // Asks the parts in turn to add their articles to one list, then reads it back as article
    // number to amount. An amount is assigned, not added, so a total of 2 in the result proves
    // that the list itself merged the equal articles.
    std::map<std::string, double> Lines(const std::vector<Snapper*>& parts, Snapper* owner)
    {
        ItemList* list = NewItemList(8);
        for (Snapper* obj : parts)
            SlotOf<void (*)(Snapper*, Snapper*, ItemList*)>(obj, 169)(obj, owner, list);
        std::map<std::string, double> lines;
        const HashTable* items = list->items;
        // The mask is the highest bucket index, hence the <=; a list without a table gives an
        // empty map.
        for (int b = 0; items && b <= items->mask; ++b)
            for (auto* e = static_cast<StrHashEntry*>(items->buckets[b]); e; e = e->next) {
                auto* item = reinterpret_cast<Item*>(e->value);
                // The map's key is a std::string, which copies the article number, so the result
                // outlives the list deleted below.
                lines[reinterpret_cast<const char*>(
                    GetPropOrNil(item, &DravikProp::itemArticleNumber))] = DravikItemAmount(item);
            }
        DeleteItemList(list);
        return lines;
    }

    View* view_ = nullptr;
};

TEST_F(Q5Accessories, FacesAndBarsLieOnTheirHandWorkedCorners)
{
    // The first three are faces of a bracket 0.15 wide at depth place 0.1: 0.1 - 0.002 = 0.098,
    // 0.1 + 0.002 = 0.102 and 0.15 - 0.004 = 0.146. They are used again below as one bar, so they
    // must stay first and in this order. The rest try negative positions, a size of a millionth
    // and one of 90.
    const Q5Face faces[] = {
        {kQ5Top, 0.004, 0.098, -0.002, 0.146, 0.004},
        {kQ5Front, 0.004, 0.102, -0.002, 0.146, 0.004},
        {kQ5Side, 0, 0.098, 0, 0.203, 0.004},
        {kQ5Top, -1.5, -0.3, 2.25, 12.5, 0.6},
        {kQ5Front, 0, 0.5, 0, 1e-6, 1e-6},
        {kQ5Side, 100, 250, -40, 3.5, 90},
    };
    const rgb fill = MakeRgb(10, 20, 30);
    for (const Q5Face& f : faces) {
        Graph* g = NewGraph();
        Graph* path = DravikQ5AddProjectedFace(g, f, &fill);
        ASSERT_NE(path, nullptr);
        // Drawing a face works through the shared projection context. If it were left turned or
        // shifted, the next face would start from there and its corners would be off.
        EXPECT_TRUE(AtRest());
        // The low three bytes are compared; whatever the top byte of the line type carries is
        // ignored.
        EXPECT_EQ(static_cast<GPath*>(path)->lineType & 0xffffff, 4u);
        EXPECT_EQ(static_cast<GPath*>(path)->fillColor, fill);
        const std::vector<Quad> quads = Quads(g);
        ASSERT_EQ(quads.size(), 1u);
        ExpectQuad(quads[0], Expected(f), "face " + std::to_string(f.turn));
        DeleteGraph(g);
    }
    // A bar is one group of its top, front and side, in that order.
    Graph* g = NewGraph();
    DravikQ5AddProjectedBar(g, faces[0], faces[1], faces[2], nullptr);
    const std::vector<Quad> bar = Quads(g);
    ASSERT_EQ(bar.size(), 3u);
    for (int i = 0; i < 3; ++i) ExpectQuad(bar[size_t(i)], Expected(faces[i]), "bar face");
    DeleteGraph(g);
    // An unwind through a resting scope leaves the shared projection at rest.
    try {
        // The scope's destructor runs while the exception passes, before the catch block, and has
        // to undo both the offset and the rotation set here.
        Q5RestingProjection rest;
        SetProjectionOffset(GetProjectionContext(), 1, 2, 3);
        SetProjectionRotation(GetProjectionContext(), 0.3, 0.2, 0.1);
        throw ZrUnwind(1, nullptr);
    } catch (const ZrUnwind&) {
    }
    EXPECT_TRUE(AtRest());
}

TEST_F(Q5Accessories, TheBracketDrawsItsArmToThePointersSideAndItsPostAtTheLine)
{
    const rgb c = MakeRgb(196, 198, 204);
    const double W = 0.25, Y = 0.17;
    // The six quads are two bars of three faces, top, front and side, so face / 3 picks the bar
    // and face % 3 the face: 4 is the front of the second bar. As the bars swap places with left,
    // the post's front is quad 4 in one case and quad 1 in the other. Bars are 0.004 thick and
    // centred on Y, so at 0.17 they reach from 0.168 to 0.172.
    struct Case {
        int32_t left;
        size_t face;
        Q5Face f;
    } const cases[] = {
        // Arm first, to +x from the post.
        {1, 0, {kQ5Top, 0.004, Y - 0.002, -0.002, W - 0.004, 0.004}},
        {1, 2, {kQ5Side, 0.004, Y - 0.002, -0.002, 0.004, 0.004}},
        {1, 4, {kQ5Front, 0, Y + 0.002, 0, 0.004, 0.203}},
        // Post first, the arm to -x.
        {0, 1, {kQ5Front, -0.004, Y + 0.002, 0, 0.004, 0.203}},
        {0, 2, {kQ5Side, -0.004, Y - 0.002, 0, 0.203, 0.004}},
        {0, 3, {kQ5Top, -W, Y - 0.002, -0.002, W - 0.004, 0.004}},
    };
    for (const Case& cs : cases) {
        Graph* g = NewBracketGraph(W, Y, c, cs.left);
        const std::vector<Quad> quads = Quads(g);
        ASSERT_EQ(quads.size(), 6u);
        ExpectQuad(quads[cs.face], Expected(cs.f), "isLeft " + std::to_string(cs.left));
        DeleteGraph(g);
        EXPECT_TRUE(AtRest());
    }
}

TEST_F(Q5Accessories, TheFittingsProfileFollowsItsGable)
{
    const double W = 0.021, H = 0.253;
    // D moves the drawing along the depth alone: it is added to the second number of each face
    // below, while positions across and up stay the same.
    for (const double D : {0.0, 0.117}) {
        Graph* g = NewTerminalFittingGraph(W, D, H);
        const std::vector<Quad> quads = Quads(g);
        // Five bars of three faces. Quad 4 is 3 * 1 + 1, the front of bar 2; quad 11 is 3 * 3 + 2,
        // the side of bar 4; quad 13 is 3 * 4 + 1, the front of bar 5.
        ASSERT_EQ(quads.size(), 15u);
        ExpectQuad(quads[0], Expected({kQ5Top, 0, D - 0.021, 0.039, W, 0.007}), "bar 1");
        ExpectQuad(quads[4], Expected({kQ5Front, 0, D + 0.088, H / 2 + 0.039, W, 0.007}), "bar 2");
        ExpectQuad(quads[11], Expected({kQ5Side, 0, D - 0.021, 0.039, 0.007, 0.218}), "bar 4");
        ExpectQuad(quads[13], Expected({kQ5Front, 0, D + 0.197, 0.007, W, H - 0.221}), "bar 5");
        DeleteGraph(g);
        Graph* box = BuildTerminalFittingBox(W, D, H);
        const std::vector<Quad> faces = Quads(box);
        ASSERT_EQ(faces.size(), 3u);
        ExpectQuad(faces[1], Expected({kQ5Front, 0, D + 0.218, 0, W, H}), "box front");
        DeleteGraph(box);
    }
    // The toolbox picture: three times the drawing, and the gable line from z = H/2 up 0.18.
    Snapper* f = New("TerminalFitting");
    ASSERT_NE(f, nullptr);
    // Slot 55 hands over a graph that the caller deletes, unlike GetObjGraph, whose graph stays
    // with the object.
    Graph* icon = SlotOf<Graph* (*)(Snapper*)>(f, 55)(f);
    const RectValue drawn = GetGraphBounds(GetObjGraph(f)), shown = GetGraphBounds(icon);
    EXPECT_NEAR(shown.x, 3 * drawn.x, 1e-6);
    EXPECT_NEAR(shown.y + shown.height, 3 * (drawn.y + drawn.height), 1e-6);
    // Drawing y grows downwards, so the gable line sets the upper edge: 0.253 / 2 - 0.18 =
    // -0.0535, times three -0.1605. The lower edge checked above is still that of the fitting.
    EXPECT_NEAR(shown.y, 3 * (H / 2 - 0.18), 1e-6);
    DeleteGraph(icon);
}

TEST_F(Q5Accessories, SnapsAndAttachesAreTheSameObjectsAfterAReshape)
{
    Snapper* b = New("BracketW25");
    ASSERT_NE(b, nullptr);
    // These two pointers are kept across the reshape below. Comparing them afterwards is what
    // shows that the snap and the attach were changed in place and not made anew.
    Snap* snap = FindSnap(b, &zn::left);
    Attach* centre = FindAttach(b, &zn::center);
    ASSERT_NE(snap, nullptr);
    ASSERT_NE(centre, nullptr);
    // As made from the class: the snap at the line, its marker at the depth place, six types.
    EXPECT_NEAR(snap->p.x, 0, kTol);
    EXPECT_NEAR(snap->p.y, 0, kTol);
    int32_t types = 0;
    for (const SnapTypeNode* t = snap->types; t; t = t->next) ++types;
    EXPECT_EQ(types, 6);
    EXPECT_NEAR(GetAttachPointPos(centre).x, 0.125, kTol);
    EXPECT_NEAR(GetAttachZGroup(centre) == &DravikZgroup::horizontal, 1, 0);
    // Hung on a line, then wider and deeper: the same snap and attach, moved, still connected.
    Snapper* bay = Section(3, 0.85, 0.383);
    Attach* line = Line(bay, &DravikZname::LeftVert);
    ConnectSnap(b, line->obj, snap, &DravikZgroup::vertical);
    PutRealProp(b, &zcs::width, 0.35);
    PutRealProp(b, &DravikProp::AccY, 0.24);
    // Writing the properties is not enough; the reshape is what carries them into the snap, its
    // marker and the attach. The centre goes from 0.25 / 2 = 0.125 to 0.35 / 2 = 0.175.
    ReshapeObj(b);
    EXPECT_EQ(FindSnap(b, &zn::left), snap);
    EXPECT_EQ(FindAttach(b, &zn::center), centre);
    EXPECT_NEAR(GetAttachPointPos(centre).x, 0.175, kTol);
    const PointValue marker = MakePointFromFloats(snap->drawP);
    // A depth is drawn as a shift of k times the depth in both x and y, so the two coordinates of
    // the marker are equal.
    EXPECT_NEAR(marker.x, k * 0.24, 1e-6);
    EXPECT_NEAR(marker.y, k * 0.24, 1e-6);
    EXPECT_EQ(GetSnapNameConnect(b, &zn::left), line->obj);
    // The shared builder made on its own and reshaped in place.
    Attach* made = MakeCenterHorizontalAttach(nullptr, 0.5);
    EXPECT_NEAR(GetAttachPointPos(made).x, 0.25, kTol);
    // With null the builder makes a new attach, otherwise it moves the given one and returns it.
    // This one belongs to no object, so the test deletes it.
    EXPECT_EQ(MakeCenterHorizontalAttach(made, 0.8), made);
    EXPECT_NEAR(GetAttachPointPos(made).x, 0.4, kTol);
    DeleteAttaches(made);
    // The fitting's snap hangs behind it by a standard gable's depth.
    Snapper* f = New("TerminalFitting");
    const Snap* fs = FindSnap(f, &zn::left);
    ASSERT_NE(fs, nullptr);
    EXPECT_NEAR(fs->p.x, -k * 0.383, kTol);
    EXPECT_NEAR(fs->p.y, 0.03 - k * 0.383, kTol);
    EXPECT_TRUE(AtRest());
}

TEST_F(Q5Accessories, KeysRoundTheirCentimetresAndAreCutOnceLoggedAndListsMerge)
{
    // Halves go up towards plus infinity, as floor(x + 0.5) does: 12.5 gives 13 and -2.5 gives -2.
    // Rounding halves away from zero, as lround does, would give -3 for the last one.
    const struct {
        double metres;
        int32_t cm;
    } rounding[] = {{0.125, 13}, {0.383, 38}, {0.15, 15}, {0.35, 35}, {0.074, 7}, {-0.025, -2}};
    for (const auto& r : rounding) EXPECT_EQ(DravikQ5Cm(r.metres), r.cm) << r.metres;
    // Too long for its buffer: cut to one less than the size, one log line per check, and the
    // list goes on.
    for (const int32_t size : {200, 256}) {
        // The check is passed by address to the three calls and remembers that it has logged; a
        // fresh one per size lets the second size log again.
        Q5KeyCheck check {"dravik/q5/acc/test", size, 0};
        const std::string word(300, 'W');
        // Sized for the larger of the two cases. With size 200 the text must still end at 199
        // characters, though the array has room for more.
        char key[256];
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(DravikQ5AccKey(&check, key, "Q5 %s", word.c_str()), size - 1);
        EXPECT_EQ(std::string(key), ("Q5 " + word).substr(0, size_t(size - 1)));
        const std::string log = ReadLog(dir() / "log.cfg");
        // The text has 3 + 300 = 303 characters, so the log reports 303 - 199 = 104 for size 200
        // and 303 - 255 = 48 for size 256. The log is not emptied between the rounds; the size in
        // the searched text keeps them apart. The spelling has to match the logged message letter
        // for letter.
        EXPECT_EQ(Count(log, "mysprintf: buffer owerwrite, buf[" + std::to_string(size) + "] by " +
                                 std::to_string(303 - (size - 1)) + " char"),
                  1u)
            << log;
    }
    // Brackets under one owner: equal articles add up, the finish and the width tell them apart.
    Snapper* owner = Section(3, 0.85, 0.383);
    Snapper* a = New("Bracket");
    Snapper* b = New("Bracket");
    Snapper* wide = New("BracketW35");
    Snapper* clear = New("Bracket");
    DravikQ5PutStdColor(clear, &DravikProp::FrameColor, "Clear");
    Snapper* fitting1 = New("TerminalFitting");
    Snapper* fitting2 = New("TerminalFitting");
    // Six parts give four articles: two plain brackets share one, two fittings share another, and
    // the wide and the clear bracket stand alone.
    EXPECT_EQ(Lines({a, b, wide, clear, fitting1, fitting2}, owner),
              (std::map<std::string, double> {
                  {"456.015.31", 2}, {"456.035.31", 1}, {"456.015.22", 1}, {"457.021.31", 2}}));
    // A key with no row adds nothing.
    Snapper* w25 = New("BracketW25");
    EXPECT_TRUE(Lines({w25}, owner).empty());
}

TEST_F(Q5Accessories, TheClassesStandOnTheirParentsWithTheirDefaults)
{
    const struct {
        const char* name;
        const char* parent;
        double width, depth, downThick;
    } cases[] = {
        {"Bracket", "GableAcc", 0.15, 0.007, 0.203},
        {"BracketW25", "Bracket", 0.25, 0.007, 0.203},
        {"BracketW35", "Bracket", 0.35, 0.004, 0.203},
        {"TerminalFitting", "GableAcc", 0.021, 0, 0.221},
    };
    for (const auto& c : cases) {
        SnapperClass* klass = Class(c.name);
        ASSERT_NE(klass, nullptr) << c.name;
        EXPECT_EQ(reinterpret_cast<const void*>(klass->parent),
                  reinterpret_cast<const void*>(Class(c.parent)))
            << c.name;
        Snapper* obj = New(c.name);
        EXPECT_NEAR(Real(obj, &zcs::width), c.width, kTol) << c.name;
        EXPECT_NEAR(Real(obj, &zcs::depth), c.depth, kTol) << c.name;
        EXPECT_NEAR(Real(obj, &zcs::DownThick), c.downThick, kTol) << c.name;
        // rfind with position 0 tests for a prefix, so the wider classes, which derive from
        // Bracket, are expected to count as brackets too.
        EXPECT_EQ(IsBracket(obj), std::string(c.name).rfind("Bracket", 0) == 0) << c.name;
        EXPECT_EQ(IsTerminalFitting(obj), std::string(c.name) == "TerminalFitting") << c.name;
    }
    Snapper* b = New("BracketW35");
    EXPECT_NEAR(Real(b, &DravikProp::AccY), 0.14, kTol);
    EXPECT_EQ(GetPropOrNil(b, &DravikProp::NeedGableHoop), 0);
    EXPECT_STREQ(DravikQ5ColourName(b, &DravikProp::FrameColor), "Chrome");
    // The type test has to accept null and answer no.
    EXPECT_EQ(IsBracket(nullptr), 0);
}

TEST_F(Q5Accessories, BracketsAtOneHeightTakeTheNextDepthPlace)
{
    RecordedRefusals record(Class("Bracket"));
    const struct {
        const char* what;
        double depth;
        // A section 0.383 deep offers four places and one 0.6 deep no more than that. At 0.25 the
        // places 0.24 and 0.3 drop out, so the third bracket is already refused.
        std::vector<double> places;  // of each bracket offered at one height, 0 for refused
    } cases[] = {
        {"0.383 deep", 0.383, {0.1, 0.17, 0.24, 0.3, 0}},
        {"0.6 deep", 0.6, {0.1, 0.17, 0.24, 0.3, 0}},
        {"0.25 deep", 0.25, {0.1, 0.17, 0}},
    };
    double x = 0;
    for (const auto& c : cases) {
        // Sections stand 3 apart and are 0.85 wide, so brackets from one case are no obstacles in
        // the next.
        Snapper* bay = Section(x += 3, 0.85, c.depth);
        Attach* line = Line(bay, &DravikZname::LeftVert);
        const double y = GetAttachLineGlobal(line).p1.y - 1;
        for (size_t i = 0; i < c.places.size(); ++i) {
            Snapper* b = InView(New("Bracket"));
            // Cleared before the offer, so the list tells about this bracket alone. A bracket must
            // either snap or have its refusal reported, not both and not neither.
            record.refused.clear();
            const int32_t snapped = Offer(b, line, y, 0.05);
            EXPECT_EQ(snapped != 0, c.places[i] > 0) << c.what << " bracket " << i;
            EXPECT_EQ(record.refused.empty(), c.places[i] > 0) << c.what << " bracket " << i;
            if (snapped) {
                EXPECT_NEAR(Real(b, &DravikProp::AccY), c.places[i], kTol) << c.what;
            }
        }
    }
    // Another one 0.183 below the first cannot take its place; one 0.1 below can.
    Snapper* bay = Section(x += 3, 0.85, 0.383);
    Attach* line = Line(bay, &DravikZname::LeftVert);
    const double y = GetAttachLineGlobal(line).p1.y - 1.2;
    ASSERT_EQ(Offer(InView(New("Bracket")), line, y, 0.05), 1);
    Snapper* below = InView(New("Bracket"));
    ASSERT_EQ(Offer(below, line, y + 0.183, 0.05), 1);
    EXPECT_NEAR(Real(below, &DravikProp::AccY), 0.17, kTol);
    Snapper* near = InView(New("Bracket"));
    // Closeness in height does not decide alone: at 0.183 the first place is lost and 0.17 is
    // taken, yet at 0.1, nearer to the first bracket, 0.1 is still given. The offers build on each
    // other, so their order matters.
    ASSERT_EQ(Offer(near, line, y + 0.1, 0.05), 1);
    EXPECT_NEAR(Real(near, &DravikProp::AccY), 0.1, kTol);
}

TEST_F(Q5Accessories, ABracketTakesItsSideFromThePointerAndIsRefusedOnWallEnds)
{
    RecordedRefusals record(Class("Bracket"));
    const struct {
        const char* what;
        // A wall flag blocks the upright at its own end; the other upright of the same section
        // still takes a bracket, pointing inwards.
        int32_t leftWall, rightWall;
        EnumSym line;
        double dx;  // the pointer beside the line
        int32_t placed, left;
    } cases[] = {
        {"pointer right of the left line", 0, 0, &DravikZname::LeftVert, 0.2, 1, 1},
        {"pointer left of the left line", 0, 0, &DravikZname::LeftVert, -0.2, 1, 0},
        {"pointer left of the right line", 0, 0, &DravikZname::RightVert, -0.2, 1, 0},
        {"pointer right of the right line", 0, 0, &DravikZname::RightVert, 0.2, 1, 1},
        // Beside the post as drawn (k AccY to the right of the line) the side is the post's.
        {"pointer between the line and the drawn post", 0, 0, &DravikZname::LeftVert, 0.03, 1, 0},
        {"left end on the wall", 1, 0, &DravikZname::LeftVert, 0.2, 0, 0},
        {"left end on the wall, the right line", 1, 0, &DravikZname::RightVert, -0.2, 1, 0},
        {"right end on the wall", 0, 1, &DravikZname::RightVert, -0.2, 0, 0},
    };
    double x = 0;
    for (const auto& c : cases) {
        Snapper* bay = Section(x += 3, 0.85, 0.383, c.leftWall, c.rightWall);
        Attach* line = Line(bay, c.line);
        Snapper* b = InView(New("Bracket"));
        const double y = GetAttachLineGlobal(line).p1.y - 1;
        EXPECT_EQ(Offer(b, line, y, c.dx), c.placed) << c.what;
        // A refused bracket has taken no side, so the left value of those rows is not looked at.
        if (!c.placed) continue;
        EXPECT_EQ(GetPropOrNil(b, &zp::IsLeft), c.left) << c.what;
        // The arm drawn to the side taken: right of the post's line for IsLeft, else left of it.
        const RectValue box = GetGraphBounds(GetObjGraph(b));
        // The small margin lets a box that starts at zero count as lying to the right; with the
        // arm to the left the box starts well below zero.
        EXPECT_EQ(box.x > -0.001, c.left != 0) << c.what;
    }
    // A cabinet counts as an obstacle while the bracket points to the line's own side only.
    Snapper* cabinet = New("CabinetClass");
    ASSERT_NE(cabinet, nullptr);
    Snapper* bay = Section(x += 3, 0.85, 0.383);
    Attach* left = Line(bay, &DravikZname::LeftVert);
    const double y = GetAttachLineGlobal(left).p1.y - 1;
    ASSERT_EQ(Offer(InView(New("Bracket")), left, y, 0.2), 1);
    // The function is given the obstacle but not the bracket, so its answer depends on state left
    // by the latest offer. The same cabinet gives 1 after an offer to the right and 0 after one to
    // the left, which is why the checks must directly follow their offers.
    EXPECT_EQ(AcceptBracketObstacle(cabinet), 1);
    EXPECT_EQ(AcceptBracketObstacle(New("Bracket")), 0);
    // Half a metre higher, so the first bracket does not get in the way and the pointer's side is
    // the difference that counts.
    ASSERT_EQ(Offer(InView(New("Bracket")), left, y - 0.5, -0.2), 1);
    EXPECT_EQ(AcceptBracketObstacle(cabinet), 0);
}

TEST_F(Q5Accessories, ABracketTakesAChromeOrClearFinishFromItsSection)
{
    const struct {
        const char* section;
        const char* bracket;
    } cases[] = {{"Chrome", "Chrome"}, {"Clear", "Clear"}, {"BeechFoil", "Chrome"}};
    double x = 0;
    for (const auto& c : cases) {
        Snapper* bay = Section(x += 3, 0.85, 0.383);
        // The section's finish is set before the offer, as the bracket takes it over when it
        // snaps. A finish other than Chrome or Clear, here BeechFoil, leaves the bracket in
        // Chrome.
        DravikQ5PutStdColor(bay, &DravikProp::FrameColor, c.section);
        Attach* line = Line(bay, &DravikZname::LeftVert);
        Snapper* b = InView(New("Bracket"));
        ASSERT_EQ(Offer(b, line, GetAttachLineGlobal(line).p1.y - 1, 0.05), 1) << c.section;
        EXPECT_STREQ(DravikQ5ColourName(b, &DravikProp::FrameColor), c.bracket) << c.section;
    }
}

TEST_F(Q5Accessories, AFittingTakesTheGablesDepthAndKeepsClearOfFittingsOnly)
{
    RecordedRefusals record(Class("TerminalFitting"));
    const struct {
        // The offset is the depth beyond the standard 0.383: 0.5 - 0.383 = 0.117 and 0.6 - 0.383 =
        // 0.217.
        double depth, offset;
    } cases[] = {{0.383, 0}, {0.5, 0.117}, {0.6, 0.217}};
    double x = 0;
    for (const auto& c : cases) {
        Snapper* bay = Section(x += 3, 0.85, c.depth);
        Attach* line = Line(bay, &DravikZname::RightVert);
        Snapper* f = InView(New("TerminalFitting"));
        ASSERT_EQ(Offer(f, line, GetAttachLineGlobal(line).p1.y - 1, 0.05), 1) << c.depth;
        EXPECT_NEAR(Real(f, &zcs::depth), c.offset, kTol) << c.depth;
        EXPECT_NEAR(GetTerminalFittingDepth(f, 1), c.offset, kTol) << c.depth;
        // Its profile moved by that along the depth.
        const std::vector<Quad> quads = Quads(GetObjGraph(f));
        ASSERT_FALSE(quads.empty());
        ExpectQuad(quads[0], Expected({kQ5Top, 0, c.offset - 0.021, 0.039, 0.021, 0.007}),
                   "moved profile");
    }
    EXPECT_NEAR(GetTerminalFittingDepth(nullptr, 0), 0, kTol);
    // A second fitting at the same place is put elsewhere on the line; a bracket there is no
    // obstacle to a fitting.
    Snapper* bay = Section(x += 3, 0.85, 0.383);
    Attach* line = Line(bay, &DravikZname::LeftVert);
    const double y = GetAttachLineGlobal(line).p1.y - 1;
    PointValue first {}, second {}, third {};
    ASSERT_EQ(Offer(InView(New("TerminalFitting")), line, y, 0.05, &first), 1);
    const int32_t again = Offer(InView(New("TerminalFitting")), line, y, 0.05, &second);
    // Both outcomes are accepted: the second fitting may be refused, and if it does snap it must
    // hang more than 0.2 from the first.
    if (again) {
        EXPECT_GT(std::fabs(second.y - first.y), 0.2);
    }
    Snapper* bracketLine = Section(x += 3, 0.85, 0.383);
    Attach* l2 = Line(bracketLine, &DravikZname::LeftVert);
    const double y2 = GetAttachLineGlobal(l2).p1.y - 1;
    PointValue b {};
    ASSERT_EQ(Offer(InView(New("Bracket")), l2, y2, 0.05, &b), 1);
    ASSERT_EQ(Offer(InView(New("TerminalFitting")), l2, y2, 0.05, &third), 1);
    EXPECT_NEAR(third.y, b.y, kTol);
    // Not on a wall end.
    Snapper* wall = Section(x += 3, 0.85, 0.383, 1, 0);
    Attach* wl = Line(wall, &DravikZname::LeftVert);
    // The second fitting above may have been refused and recorded, so the list is emptied to make
    // the count of one belong to the wall end.
    record.refused.clear();
    EXPECT_EQ(Offer(InView(New("TerminalFitting")), wl, GetAttachLineGlobal(wl).p1.y - 1, 0.05), 0);
    EXPECT_EQ(record.refused.size(), 1u);
}

// Where two sections meet the section's own check hands the fittings on the facing upright,
// at the height of one of its own, to the fittings' hook, which places them again.
std::vector<Snapper*>* gReplaced = nullptr;
void (*gFittingsHook)(Snapper*) = nullptr;
// Stands in for the fittings' hook: notes the object and then calls the real hook, so the fitting
// is truly placed again and the test can check its connection afterwards.
void RecordReplaced(Snapper* obj)
{
    if (gReplaced) gReplaced->push_back(obj);
    gFittingsHook(obj);
}

TEST_F(Q5Accessories, TheSectionsHookPlacesTheFittingsOfTheFacingUprightAgain)
{
    DravikQ5RegisterTerminalFittingHooks();
    Q5Shelf25DHooks hooks = GetQ5Shelf25DHooks();
    ASSERT_NE(hooks.updateNeighbourAttachPos, nullptr) << "the series registers the fittings' hook";
    // The real hook is kept before the recorder takes its place. The struct is changed in one
    // member and set back whole, so the other hooks stay as they were.
    gFittingsHook = hooks.updateNeighbourAttachPos;
    std::vector<Snapper*> replaced;
    gReplaced = &replaced;
    hooks.updateNeighbourAttachPos = &RecordReplaced;
    SetQ5Shelf25DHooks(hooks);
    Snapper* a = Section(3, 0.6, 0.383);
    Snapper* b = Section(3.6, 0.6, 0.383);
    // The join is made from both sides, so that either section finds the other as its neighbour.
    // The first spans 3 to 3.6, where the second begins.
    Join(RefOf(a), &zn::right, RefOf(b), &zn::left);
    Join(RefOf(b), &zn::left, RefOf(a), &zn::right);
    Attach* right = Line(a, &DravikZname::RightVert);
    Attach* facing = Line(b, &DravikZname::LeftVert);
    const double y = GetAttachLineGlobal(right).p1.y - 1;
    Snapper* own = InView(New("TerminalFitting"));
    Snapper* theirs = InView(New("TerminalFitting"));
    Snapper* higher = InView(New("TerminalFitting"));
    ASSERT_EQ(Offer(own, right, y, 0.2), 1);
    ASSERT_EQ(Offer(theirs, facing, y, -0.2), 1);
    ASSERT_EQ(Offer(higher, facing, y - 0.5, -0.2), 1);
    // Updating the first section goes by the height of its own fitting: the one facing it at the
    // same y is placed again, the one 0.5 higher is left alone.
    Q5Shelf25DUpdateEndFittings(RefOf(a));
    EXPECT_EQ(replaced, std::vector<Snapper*> {theirs});
    EXPECT_EQ(GetSnapNameConnect(theirs, &zn::left), facing->obj) << "placed again on its line";
    gFittingsHook(nullptr);
    // The vector is local to the test, so the global pointer is cleared before it goes;
    // registering again then takes the recorder out of the hooks.
    gReplaced = nullptr;
    DravikQ5RegisterTerminalFittingHooks();
}

}  // namespace

namespace {

// The hung bodies as the elevation draws them: the bracket's post and arm, the fitting's profile.
TEST_F(Q5Accessories, HungBodiesSpanTheDrawnBars)
{
    ResetSceneKit();
    const struct {
        const char* klass;
        double dx;
        // Extents across, in depth and in height. The bracket's arm starts at -0.002 and its post
        // ends at 0.203, together 0.205. The fitting runs in depth from -0.021 to 0.197, which is
        // 0.218, and its height is 0.253 - 0.007 = 0.246.
        float size[3];
    } cases[] = {
        {"Bracket", 0.2, {0.15f, 0.004f, 0.205f}},
        {"BracketW35", -0.2, {0.35f, 0.004f, 0.205f}},
        {"TerminalFitting", 0.2, {0.021f, 0.218f, 0.246f}},
    };
    double x = 0;
    for (const auto& c : cases) {
        Snapper* bay = Section(x += 3, 0.85, 0.383);
        Attach* line = Line(bay, &DravikZname::LeftVert);
        Snapper* obj = InView(New(c.klass));
        // The body is asked for before the offer as well, since an accessory that hangs on no line
        // has to return none.
        EXPECT_EQ(SlotOf<intptr_t (*)(Snapper*, int32_t)>(obj, 124)(obj, 3), 0)
            << c.klass << " hangs nowhere yet";
        ASSERT_EQ(Offer(obj, line, GetAttachLineGlobal(line).p1.y - 1, c.dx), 1) << c.klass;
        const intptr_t body = SlotOf<intptr_t (*)(Snapper*, int32_t)>(obj, 124)(obj, 3);
        ASSERT_NE(body, 0) << c.klass;
        float lo[3], hi[3];
        GetPrimBounds3D(static_cast<Obj3D>(body), lo, hi);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(hi[i] - lo[i], c.size[i], 1e-4) << c.klass << " axis " << i;
    }
    RemoveSceneKit();
}

}  // namespace
