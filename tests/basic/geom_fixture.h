// Shared helpers of the geometry tests: point comparison within a tolerance, and a fixture that
// captures the error reports made in developer mode.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kernel/basic/geom.h"
#include "tests/support/report_capture.h"

constexpr double kPi = 3.141592653589793;
constexpr double kHalfPi = kPi / 2;
constexpr double kTwoPi = 2 * kPi;

inline ::testing::AssertionResult NearPoint(PointValue got, PointValue want, double tol)
{
    if (std::fabs(got.x - want.x) <= tol && std::fabs(got.y - want.y) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.x << ", " << got.y << "), want ("
                                         << want.x << ", " << want.y << ") within " << tol;
}

#define EXPECT_PT(got, wx, wy) EXPECT_TRUE(NearPoint((got), PointValue {(wx), (wy)}, 1e-12))
#define EXPECT_PT_TOL(got, wx, wy, tol) \
    EXPECT_TRUE(NearPoint((got), PointValue {(wx), (wy)}, (tol)))

// True when every wanted point is among the first n found ones (in any order).
inline ::testing::AssertionResult SamePointSet(int n, const PointValue* got,
                                               const std::vector<PointValue>& want, double tol)
{
    if (n != int(want.size()))
        return ::testing::AssertionFailure() << "count " << n << ", want " << want.size();
    std::vector<bool> used(n, false);
    for (const PointValue& w : want) {
        bool matched = false;
        for (int i = 0; i < n && !matched; i++)
            if (!used[i] && NearPoint(got[i], w, tol)) used[i] = matched = true;
        if (!matched)
            return ::testing::AssertionFailure() << "missing (" << w.x << ", " << w.y << ")";
    }
    return ::testing::AssertionSuccess();
}

// Developer mode with the error dialog answered "Quit", so every report returns and is recorded;
// the error log goes to a folder of the test's own.
class ReportTest : public ReportCapture {
protected:
    ReportTest() : ReportCapture("geometry") { }
    // User mode: nothing that reports only in developer mode may reach the reporter.
    void UseUserMode()
    {
        ResetRunMode();
        SetDeveloperEnvSource(&NoDeveloperEnv);
    }
};
