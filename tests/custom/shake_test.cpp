// The shake gesture: a value swung back and forth on the screen, sampled at given times; three
// counted swings within the time window give one detection, then counting starts afresh. Slow
// swings, swings too small or too large and moves in one direction never count.
#include <vector>

#include "kernel/custom/shake.h"
#include "tests/support/curdrawing_fixture.h"

namespace {

class ShakeTest : public CurDrawingTest {
protected:
    void SetUp() override
    {
        CurDrawingTest::SetUp();
        ResetShake();
    }
    void TearDown() override
    {
        ResetShake();
        CurDrawingTest::TearDown();
    }

    // The samples that answered 1, for values at the given times.
    static std::vector<int> Detections(const std::vector<double>& values, double dt)
    {
        std::vector<int> hits;
        double t = 10000;
        for (size_t i = 0; i < values.size(); i++, t += dt)
            if (ShakeDetectedAt(values[i], t)) hits.push_back(static_cast<int>(i));
        return hits;
    }
    // Twelve samples alternating between base and base + amplitude (metres of screen).
    static std::vector<double> Swings(double base, double amplitude)
    {
        double model = amplitude * GetDevicePixelsPerMeter() / GetViewZoom(GetCurView());
        std::vector<double> v;
        for (int i = 0; i < 12; i++) v.push_back(base + (i % 2 ? model : 0));
        return v;
    }
    static std::vector<double> Ramp(double step)
    {
        double model = step * GetDevicePixelsPerMeter() / GetViewZoom(GetCurView());
        std::vector<double> v;
        for (int i = 0; i < 12; i++) v.push_back(i * model);
        return v;
    }
};

TEST_F(ShakeTest, ThreeQuickSwingsMakeAShake)
{
    using Hits = std::vector<int>;
    struct Case {
        double amplitude;  // metres of screen
        double dt;         // milliseconds between samples
        Hits hits;
    } cases[] = {
        {0.01, 20, {5, 11}},  // the third swing detects, the fourth starts a new count
        {0.01, 50, {5, 11}},  {0.01, 70, {5, 11}},  // the three swings still fit in 300 ms
        {0.01, 80, {}},                             // they no longer do
        {0.01, 100, {}},      {0.01, 160, {}},      // extremes 150 ms or more apart are no swing
        {0.004, 20, {5, 11}}, {0.19, 20, {5, 11}}, {0.002, 20, {}},  // 2 mm is too small
        {0.25, 20, {}},                                              // 25 cm too large
    };
    for (double zoom : {0.05, 37.8, 250000.0}) {
        SetViewZoom(GetCurView(), zoom);
        for (const Case& c : cases) {
            ResetShake();
            EXPECT_EQ(Detections(Swings(-3.5, c.amplitude), c.dt), c.hits)
                << zoom << " " << c.amplitude << " " << c.dt;
        }
    }
}

// A steady move counts its first swing only: later ones go the same way and are ignored.
TEST_F(ShakeTest, AMoveInOneDirectionIsNoShake)
{
    for (double step : {0.01, -0.01, 0.05}) {
        ResetShake();
        EXPECT_TRUE(Detections(Ramp(step), 20).empty()) << step;
    }
}

// After a pause longer than the window the count starts again.
TEST_F(ShakeTest, APauseStartsTheCountAgain)
{
    std::vector<double> v = Swings(0, 0.01);
    double t = 5000;
    for (int i = 0; i < 4; i++, t += 20) EXPECT_EQ(ShakeDetectedAt(v[i], t), 0);
    t += 400;
    int first = -1;
    for (int i = 0; i < 12; i++, t += 20)
        if (ShakeDetectedAt(v[i], t) && first < 0) first = i;
    EXPECT_EQ(first, 5);
}

}  // namespace
