// The plan pictures of a 2D corner (plate and uprights) and the projected line of the accessories'
// snap pictures, against coordinates worked out by hand from their measures: depth 0.4, leg 0.5,
// boards 0.021, wall uprights 0.06 by 0.037 set off by 0.0195.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "dravik/q5/common.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/select/select.h"
#include "tests/dravik/main/graph_dump.h"
#include "tests/support/model_fixture.h"

namespace {

// Builds the corner and projected-line graphs, turns them into text and compares that text whole,
// so an element too many, too few or out of order fails as well as a wrong coordinate. Shape gives
// the geometry alone; style and colour are looked for in the full dump with find and Count. Each
// graph belongs to the test that asked for it and is deleted there.
class Q5Pictures : public ModelTest {
protected:
    // The dump without its style fields: P id x y filled, R id x y w h, V id x0 y0 x1 y1.
    static std::string Shape(const Graph* g)
    {
        std::istringstream in(DumpGraph(g));
        std::string line, out;
        while (std::getline(in, line)) {
            std::istringstream words(line);
            std::vector<std::string> w;
            for (std::string t; words >> t;) w.push_back(t);
            // P keeps five words, R and V six, which cuts the line before its style fields; other
            // lines, such as G, M and L, stay whole.
            const size_t keep = w[0] == "P" ? 5 : w[0] == "R" || w[0] == "V" ? 6 : w.size();
            // Splitting into words loses the indentation, which shows what is nested below what.
            std::string text = line.substr(0, line.find_first_not_of(' '));
            for (size_t i = 0; i < keep && i < w.size(); ++i) text += (i ? " " : "") + w[i];
            out += text + "\n";
        }
        return out;
    }
    static int Count(const std::string& text, const std::string& part)
    {
        int n = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++n;
        return n;
    }
    const rgb fill_ = MakeRgb(10, 20, 30);
};

// Depth 0.4 and leg 0.5 put the far edge at 0.5 + 0.4 = 0.9 and the origin half a depth, 0.2, off
// the axis. The plate's two lines run one board in, at -0.2 + 0.021 = -0.179 and 0.5 + 0.021 =
// 0.521, and end at -0.2 - 0.5 = -0.7.
TEST_F(Q5Pictures, TheCornerPlate)
{
    Graph* wall = DravikQ5CornerPlateGraph(0.4, 0.5, 1, fill_);
    EXPECT_EQ(
        Shape(wall),
        "G - 0 0 0 1\n"
        "  P None 0 -0.2 0\n"
        "    M 0 0\n    L 0 0.4\n    L 0.5 0.4\n    L 0.9 0\n    L 0.9 -0.5\n    L 0.5 -0.5\n");
    EXPECT_NE(DumpGraph(wall).find("P None 0 -0.2 0 2 "), std::string::npos) << "dashed";
    Graph* plate = DravikQ5CornerPlateGraph(0.4, 0.5, 0, fill_);
    EXPECT_EQ(Shape(plate),
              "G - 0 0 0 1\n"
              "  P GPath 0 0.2 1\n"
              "    M 0 0\n    L 0.5 0\n    L 0.9 -0.4\n    L 0.9 -0.9\n    L 0.5 -0.9\n"
              "    L 0.5 -0.4\n    L 0 -0.4\n    L 0 0\n"
              "  V None 0 -0.179 0.521 -0.179\n"
              "  V None 0.521 -0.179 0.521 -0.7\n");
    EXPECT_EQ(Count(DumpGraph(plate), Hex(fill_)), 1);
    DeleteGraph(wall);
    DeleteGraph(plate);
}

// The left wall upright starts at 0.0195 - 0.06 = -0.0405 and, when up, at -0.2 - 0.037 = -0.237;
// when down it starts at the other edge, 0.2. With wall, ld and rd all 0 the other flags draw
// nothing, and the answer is still an empty graph, not null.
TEST_F(Q5Pictures, TheCornerUprights)
{
    struct Case {
        const char* name;
        int32_t wall, ld, rd, lw, rw, lu, ru;
        const char* shape;
        int fills;
    } const cases[] = {
        {"nothing drawn", 0, 0, 0, 1, 1, 1, 1, "G - 0 0 0 1\n", 0},
        {"gables", 0, 1, 1, 0, 0, 0, 0,
         "G - 0 0 0 1\n  R None -0.021 -0.2 0.021 0.4\n  R None 0.5 -0.721 0.4 0.021\n", 2},
        {"wall, uprights up", 1, 1, 1, 1, 1, 1, 1,
         "G - 0 0 0 1\n  P None 0 -0.2 1\n    M 0 0\n    L 0.5 0\n    L 0.5 -0.5\n"
         "    L 0.521 -0.5\n    L 0.521 0.021\n    L 0 0.021\n    L 0 0\n"
         "  R None -0.0405 -0.237 0.06 0.037\n  R None 0.463 -0.7405 0.037 0.06\n",
         3},
        {"wall uprights down", 0, 1, 1, 1, 1, 0, 0,
         "G - 0 0 0 1\n  R None -0.0405 0.2 0.06 0.037\n  R None 0.9 -0.7405 0.037 0.06\n", 2},
        {"the wall board alone", 1, 0, 0, 0, 0, 0, 0,
         "G - 0 0 0 1\n  P None 0 -0.2 1\n    M 0 0\n    L 0.5 0\n    L 0.5 -0.5\n"
         "    L 0.521 -0.5\n    L 0.521 0.021\n    L 0 0.021\n    L 0 0\n",
         1},
    };
    for (const Case& c : cases) {
        Graph* g =
            DravikQ5CornerUprightGraph(0.4, 0.5, c.wall, c.ld, c.rd, c.lw, c.rw, c.lu, c.ru, fill_);
        ASSERT_NE(g, nullptr) << c.name;
        EXPECT_EQ(Shape(g), c.shape) << c.name;
        EXPECT_EQ(Count(DumpGraph(g), Hex(fill_)), c.fills) << c.name;
        DeleteGraph(g);
    }
}

TEST_F(Q5Pictures, AProjectedLine)
{
    *GetProjectionContext() = InitialProjectionContext();
    Graph* g = NewProjectedLineGraph(1, 0.4, 2, 0.2, 0.4, 1);
    // (0.5, 0.2, 1) and (0.4, 0, 0.5), the depth drawn at 45 degrees shortened to 0.65.
    const double k = 0.65 / std::sqrt(2.0);
    // With k about 0.4596 the first end moves by 0.2 * k = 0.0919 both ways, to (0.5919, 1.0919);
    // the second has depth 0 and stays put.
    EXPECT_EQ(Shape(g), "G - 0 0 0 1\n  V None " + Num(0.5 + 0.2 * k) + " " + Num(1 + 0.2 * k) +
                            " 0.4 0.5\n");
    DeleteGraph(g);
}

}  // namespace
