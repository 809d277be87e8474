// The projection context against independently built rotation matrices, the toolbox look flag,
// the refresh registry and the refresh that is only queued while its page is not shown.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "kernel/core/select/select.h"
#include "kernel/core/toolbox.h"
#include "tests/support/model_fixture.h"

namespace {

using Row = std::array<double, 3>;

// The three rows of the turn, written out with the library's sine and cosine.
std::array<Row, 3> Rotation(double a, double b, double c)
{
    // With all three angles 0 the rows are (1, 0, 0), (0, 0, 1) and (0, -1, 0): model x runs along
    // screen x, model z along screen y, and model y is depth with its sign turned.
    const double sa = std::sin(a), ca = std::cos(a), sb = std::sin(b), cb = std::cos(b);
    const double sc = std::sin(c), cc = std::cos(c);
    return {Row {cb * cc, sa * sb * cc + ca * sc, ca * sb * cc + sa * sc},
            Row {-sb, sa * cb, ca * cb},
            Row {cb * sc, sa * sb * sc - ca * cc, ca * sb * sc + sa * cc}};
}

double Dot(const Row& u, const Row& v) { return u[0] * v[0] + u[1] * v[1] + u[2] * v[2]; }

class SelectTest : public ModelTest {
protected:
    void TearDown() override
    {
        // The hooks go first, so that putting the look flag back to 1 cannot call the counting
        // lambda of a test.
        SetSelectRefreshHooks({});
        SetToolboxLook(1);
        DeleteSelectRefreshRegistry();
        FreeToolboxRebuilds();
        FreeToolboxObjects();
        ModelTest::TearDown();
    }
};

TEST_F(SelectTest, InitialContextDrawsDepthAtFortyFiveDegreesShortened)
{
    const ProjectionContext& c = *GetProjectionContext();
    // k is about 0.4596. A unit of depth moves a point by k both across and up, a screen length of
    // k times the root of 2, or 0.65. The point (2, -3, 0.5) therefore lands at about (0.621,
    // -0.879).
    const double k = 0.65 / std::sqrt(2.0);
    EXPECT_NEAR(kProjectionOblique, k, 1e-15);
    struct Case {
        double x, y, z, u, v;
    } const cases[] = {
        {1, 0, 0, 1, 0},
        {0, 1, 0, k, k},
        {0, 0, 1, 0, 1},
        {2, -3, 0.5, 2 - 3 * k, -3 * k + 0.5},
    };
    for (const Case& t : cases) {
        PointValue p {};
        ProjectPoint(&p, t.x, t.y, t.z, &c);
        EXPECT_NEAR(p.x, t.u, 1e-12);
        EXPECT_NEAR(p.y, t.v, 1e-12);
    }
    // The context made by value must carry the same depth factors as the shared one checked above.
    ProjectionContext fresh = InitialProjectionContext();
    EXPECT_NEAR(fresh.xy, k, 1e-15);
    EXPECT_NEAR(fresh.yy, k, 1e-15);
}

TEST_F(SelectTest, RotationRowsMatchTheMatrixProduct)
{
    const double angles[][3] = {{0, 0, 0},    {0.3, 0, 0},      {0, 1.1, 0},
                                {0, 0, -2.2}, {0.7, -0.4, 1.9}, {3.1, 2.5, -1.2}};
    for (const auto& a : angles)
        for (double ob : {0.0, kProjectionOblique, 1.0}) {
            ProjectionContext c {};
            // The oblique factors must be in place before the rotation is set, because that call
            // works them into the coefficients. The two differ, so exchanging them would fail the
            // test.
            c.ox = ob;
            c.oy = ob * 0.5;
            SetProjectionRotation(&c, a[0], a[1], a[2]);
            std::array<Row, 3> r = Rotation(a[0], a[1], a[2]);
            const double got[2][3] = {{c.xx, c.xy, c.xz}, {c.yx, c.yy, c.yz}};
            for (int j = 0; j < 3; j++) {
                // Each screen row is the rotation row less its oblique factor times the depth row.
                // With zero angles and ob = 1, ox is 1 and oy is 0.5, which gives xy = 0 - 1 * -1
                // = 1 and yy = 0 - 0.5 * -1 = 0.5.
                EXPECT_NEAR(got[0][j], r[0][j] - c.ox * r[2][j], 1e-12) << a[0] << " " << j;
                EXPECT_NEAR(got[1][j], r[1][j] - c.oy * r[2][j], 1e-12) << a[1] << " " << j;
            }
        }
}

TEST_F(SelectTest, TurnsWithoutTheFirstAngleKeepLengthsWithNoObliqueFactors)
{
    // With a = 0 the rows are orthonormal: a point's distance from the origin is kept in the
    // two screen rows and the depth row together.
    for (double b : {0.0, 0.4, -1.3, 2.9})
        for (double c : {0.0, 0.8, -2.1}) {
            // The helper's own rows are checked first, since the length argument below rests on
            // them being orthonormal.
            std::array<Row, 3> r = Rotation(0, b, c);
            for (int i = 0; i < 3; i++)
                for (int j = 0; j < 3; j++)
                    EXPECT_NEAR(Dot(r[i], r[j]), i == j ? 1.0 : 0.0, 1e-12) << b << " " << c;
            // A zeroed context has ox = oy = 0, so the projection is just the first two rotation
            // rows.
            ProjectionContext ctx {};
            SetProjectionRotation(&ctx, 0, b, c);
            PointValue p {};
            ProjectPoint(&p, 3, -4, 12, &ctx);
            double depth = Dot(r[2], Row {3, -4, 12});
            // 169 is the squared length of the point: 9 + 16 + 144.
            EXPECT_NEAR(p.x * p.x + p.y * p.y + depth * depth, 169, 1e-9) << b << " " << c;
        }
}

TEST_F(SelectTest, OffsetMovesEveryPointAndUnprojectInverts)
{
    // The tolerances below grow with the scale, as rounding errors do.
    const double scales[] = {1e-6, 1, 1e6};
    for (double s : scales) {
        ProjectionContext c = InitialProjectionContext();
        SetProjectionRotation(&c, 0.2, -0.3, 0.4);
        PointValue before {};
        // Taken before the offset is set: afterwards the model origin must land where the point
        // (s, 2s, 3s) landed without it.
        ProjectPoint(&before, 1 * s, 2 * s, 3 * s, &c);
        SetProjectionOffset(&c, 1 * s, 2 * s, 3 * s);
        PointValue origin {};
        ProjectPoint(&origin, 0, 0, 0, &c);
        EXPECT_NEAR(origin.x, before.x, 1e-12 * s);
        EXPECT_NEAR(origin.y, before.y, 1e-12 * s);
        for (PointValue m :
             {MakePoint(0, 0), MakePoint(1.5 * s, -2 * s), MakePoint(-7 * s, 3 * s)}) {
            PointValue p {}, back {};
            // The points lie in the plane z = 0 because two screen coordinates cannot fix three
            // model ones; the inverse gives back x and y of that plane.
            ProjectPoint(&p, m.x, m.y, 0, &c);
            UnprojectPoint(&back, p.x, p.y, &c);
            EXPECT_NEAR(back.x, m.x, 1e-9 * s + 1e-12);
            EXPECT_NEAR(back.y, m.y, 1e-9 * s + 1e-12);
        }
    }
    // A flattened map has no inverse: a clear report and no infinite point.
    ProjectionContext flat {};
    // Starting at (5, 5) shows that the zeros below are written by the call and are not left over.
    PointValue out {5, 5};
    UnprojectPoint(&out, 1, 1, &flat);
    EXPECT_EQ(out.x, 0);
    EXPECT_EQ(out.y, 0);
    int reported = 0;
    for (const std::string& r : Reports())
        reported += r.find("UnprojectPoint") != std::string::npos;
    EXPECT_EQ(reported, 1);
    Reports().clear();
}

TEST_F(SelectTest, LookFlagDecidesTheFrameDefaultAndRefreshesOnChange)
{
    // Static, so that the lambda without captures can count in it; set to 0 on its own line
    // because a static keeps its value if the test runs again in the same process.
    static int refreshes = 0;
    refreshes = 0;
    SelectRefreshHooks hooks {};
    hooks.refreshToolboxModel = [] { refreshes++; };
    SetSelectRefreshHooks(hooks);
    EXPECT_EQ(GetToolboxLook(), 1);
    EXPECT_EQ(GetToolboxFrameDefault(), 0);
    struct Step {
        // The refresh counts add up over the steps. The flag starts at 1, so setting 1 refreshes
        // nothing; going to 0 refreshes once, 0 again does nothing, and going back to 1 makes two.
        // The frame default is the opposite of the flag.
        int32_t flag, frame, refreshes;
    } const steps[] = {{1, 0, 0}, {0, 1, 1}, {0, 1, 1}, {1, 0, 2}};
    for (const Step& s : steps) {
        SetToolboxLook(s.flag);
        EXPECT_EQ(GetToolboxFrameDefault(), s.frame);
        EXPECT_EQ(refreshes, s.refreshes);
    }
}

TEST_F(SelectTest, RegistryKeepsOneEntryPerClassAndPackage)
{
    // Page, class and package together tell entries apart. A null package is a key of its own that
    // is found again the second time, and the same class on page Q counts separately.
    struct Step {
        const char* page;
        const char* className;
        const char* pkg;
        int32_t count;
    } const steps[] = {
        {"P", "Shelf", "Pkg", 1},   {"P", "Shelf", "Pkg", 1},   {"P", "Shelf", "Other", 2},
        {"P", "Shelf", nullptr, 3}, {"P", "Shelf", nullptr, 3}, {"Q", "Shelf", "Pkg", 4},
    };
    for (const Step& s : steps) {
        RegisterSelectRefresh(s.page, 1, s.className, s.pkg);
        EXPECT_EQ(CountSelectRefreshEntries(), s.count) << s.page << s.className;
    }
    DeleteSelectRefreshRegistry();
    EXPECT_EQ(CountSelectRefreshEntries(), 0);
}

TEST_F(SelectTest, RefreshOfAPageNotShownIsQueuedForItsNextShow)
{
    // Static for the sake of the hooks, which are lambdas without captures.
    static std::vector<std::string> rebuilt;
    static const char* active = nullptr;
    rebuilt.clear();
    active = nullptr;
    SnapperClass* klass = MakeClass("Entry");
    // The page has to be known as a toolbox; the name Missing, which gets no table, is reported at
    // the end of the test.
    GetToolboxTable(&GetToolboxTables().objects, "Page", 1);
    Snapper* entry = Make(klass);
    // An entry is stored under its class name between an underscore and Select, so this one
    // belongs to the class Shelf registered on the next line.
    PutToolboxObject("Page", "_ShelfSelect", entry);
    // Registered with flag 2, so a refresh reaches it when its mask has that bit: 2 and 3 do, 1
    // does not. A match is rebuilt at once if the page is the active one and queued otherwise; no
    // active page counts as not shown.
    RegisterSelectRefresh("Page", 2, "Shelf", "Pkg");
    SelectRefreshHooks hooks {};
    hooks.activeToolboxPkg = [] { return active; };
    hooks.rebuildSelectEntry = [](const char* page, const char* pkg, const char* name) {
        rebuilt.push_back(std::string(page) + "/" + (pkg ? pkg : "-") + "/" + (name ? name : "-"));
    };
    SetSelectRefreshHooks(hooks);
    int take = 0;
    struct Case {
        const char* active;
        int32_t flags;
        size_t rebuilds;
        int32_t queued;
    } const cases[] = {
        {nullptr, 2, 0, 1},
        {"Other", 2, 0, 1},
        {"Page", 1, 0, 0},
        {"Page", 3, 1, 0},
    };
    for (const Case& c : cases) {
        active = c.active;
        rebuilt.clear();
        RefreshSelectsByFlags("Page", c.flags);
        EXPECT_EQ(rebuilt.size(), c.rebuilds) << (c.active ? c.active : "none");
        // Taking also empties the queue: the entry queued in the second case must be gone by the
        // third, which expects 0.
        EXPECT_EQ(TakeToolboxRebuild("Page", &take), c.queued) << (c.active ? c.active : "none");
    }
    // The list is cleared on each round, so this is what the last case rebuilt, with the package
    // and class name as they were registered.
    EXPECT_EQ(rebuilt, std::vector<std::string> {"Page/Pkg/Shelf"});
    // The whole page: only queued while it is not shown.
    active = "Other";
    RefreshToolbox("Page");
    EXPECT_EQ(TakeToolboxRebuild("Page", &take), 1);
    active = "Missing";
    RefreshToolbox("Missing");
    // An unknown page is reported and not queued.
    EXPECT_EQ(TakeToolboxRebuild("Missing", &take), 0);
    int reported = 0;
    for (const std::string& r : Reports())
        reported += r.find("no such toolbox (Missing)") != std::string::npos;
    EXPECT_EQ(reported, 1);
    Reports().clear();
}

}  // namespace
