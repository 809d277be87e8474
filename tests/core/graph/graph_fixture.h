// Shared helpers of the graph tests: a fixture that records error reports in developer mode, the
// angle constants, point comparison and a temporary binary stream.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "kernel/basic/iobuf.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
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

#define EXPECT_PT(got, wx, wy) EXPECT_TRUE(NearPoint((got), PointValue {(wx), (wy)}, 1e-9))

class GraphTest : public ReportCapture {
protected:
    GraphTest() : ReportCapture("graph") { }
};

// Children of a collection in list order.
inline std::vector<Graph*> Children(Graph* g)
{
    std::vector<Graph*> out;
    for (Graph* c = static_cast<GCollection*>(g)->first; c; c = c->next) out.push_back(c);
    return out;
}

// A binary stream on a temporary file in stream mode; the bytes written can be read back.
class MemStream {
public:
    MemStream()
    {
        previousMode_ = GetBinFileMode();
        SetBinFileMode(1);
        file_ = tmpfile();
        PushBinFile(file_);
        ClearBinError();
        ResetBinErrorCount();
    }
    ~MemStream()
    {
        PopBinFile();
        fclose(file_);
        ClearBinError();
        ResetBinErrorCount();
        SetBinFileMode(previousMode_);
    }
    // Everything written so far; the stream is left positioned at the start for reading.
    std::vector<uint8_t> Bytes()
    {
        fflush(file_);
        long length = BinFileLength();
        std::vector<uint8_t> bytes(static_cast<size_t>(length));
        fseek(file_, 0, SEEK_SET);
        size_t got = fread(bytes.data(), 1, bytes.size(), file_);
        bytes.resize(got);
        fseek(file_, 0, SEEK_SET);
        return bytes;
    }
    // Replaces the content by the bytes and rewinds.
    void Load(const std::vector<uint8_t>& bytes)
    {
        PopBinFile();
        fclose(file_);
        file_ = tmpfile();
        if (!bytes.empty()) fwrite(bytes.data(), 1, bytes.size(), file_);
        fflush(file_);
        fseek(file_, 0, SEEK_SET);
        PushBinFile(file_);
        ClearBinError();
    }
    bool Failed() const { return BinLastError() != nullptr; }

private:
    FILE* file_ = nullptr;
    int previousMode_ = 0;
};
