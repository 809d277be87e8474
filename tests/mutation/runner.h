// The mutation test of the file readers: every reader gets a bounded run of damaged copies of
// its seed files (tests/mutation/mutator.h), from a fixed seed, and each case must end in
// success or a clear error: no crash, no hang, no allocation beyond a cap, no cut copy of a
// binary file read as good.
//
// How a case runs: the damaged copy is written over the last one and the reader runs under a
// recovery point, in user mode (a report unwinds) for three cases of four and in developer mode
// (a report returns and the reader goes on) for the fourth, while a watchdog thread times it.
// The error dialog is the recorder of ReportCapture. The test fails, and the process ends with
// the case named on stderr and its bytes saved under artifacts/, when
//   - the reader does not return within kCaseSeconds of processor time, or kCaseWallSeconds of
//     wall time (a hang),
//   - the reader faults (access violation, division by zero, ...) or aborts,
//   - one allocation asks for more than kAllocationCap bytes, or a case allocates more than
//     kCaseAllocationCap in all (malloc, calloc, realloc and operator new are counted by the
//     watch of the program's heap),
//   - anything but the kernel's own unwind leaves the reader,
//   - any thread of the program faults unhandled, aborts or ends in std::terminate.
// A cut copy read as good (for readers that set truncationFails) fails the test and the run
// goes on, as does a seed refused before the cases or after them (what a damaged case leaves in
// the process must not refuse a good file).
//
// Every run of ./test tries the same few hundred cases per reader, a few seconds in all under
// Wine; ZR_MUTATION_SCALE=n in the environment multiplies the cases for a deeper search (the
// first cases stay the same). ZR_MUTATION_CASE=n (or "n-m", or a list "3,10-20") replays those
// cases alone, as the failure names them: a fault that needs the cases before it shows by a range.
//
// A new reader joins with a few lines in readers_test.cpp (its fixture Readers points the
// program's folders at the test's own):
//   TEST_F(Readers, MyFormat) {
//       ReaderSpec spec{"my format", Seeds(kShippedHome / "res", ".my"), CaseFile("x.my")};
//       spec.text = false;              // binary words rather than decimal numbers
//       spec.truncationFails = true;    // a cut file can never be whole
//       spec.read = [](const std::string& path) { return ReadMyFormat(path.c_str()) != 0; };
//       spec.reset = [] { FreeMyFormat(); };   // and remove any file the reader wrote beside
//       Run(spec);
//   }
// read answers true when the file was taken as good; a report or an unwind during the case
// counts as a clear error whatever read answers.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/report_capture.h"

namespace mutation {

// A report storm of a long damaged run takes over two seconds of processor time. The case's
// time is its own thread's processor time, which a loaded machine does not stretch; a reader
// that waits rather than runs is caught on the wall clock, after a much longer time.
constexpr int kCaseSeconds = 30;
constexpr int kCaseWallSeconds = 600;
constexpr size_t kAllocationCap = size_t(64) << 20;
constexpr size_t kCaseAllocationCap = size_t(256) << 20;

// Whether a case has run past its time, from its thread's processor time and the wall time
// since it began.
bool CaseOverdue(double threadSeconds, double wallSeconds);

// The processor time a thread has used so far, in seconds (negative when it cannot be read).
double ThreadSeconds(void* thread);

struct ReaderSpec {
    ReaderSpec(std::string readerName, std::vector<std::filesystem::path> seedFiles,
               std::filesystem::path copyPath)
        : name(std::move(readerName)), seeds(std::move(seedFiles)), copy(std::move(copyPath))
    {
    }
    std::string name;
    std::vector<std::filesystem::path> seeds;  // the files whose damaged copies are read
    std::filesystem::path copy;                // where the damaged copy is written
    bool text = true;                          // decimal numbers rather than binary words
    bool truncationFails = false;              // a cut copy must never read as good
    int cases = 300;                           // spread evenly over the seeds
    std::function<bool(const std::string& path)> read;
    // Frees what a reading built and removes the files it wrote beside the copy (the next
    // case must not find them); may be empty.
    std::function<void()> reset;
};

struct RunSummary {
    int cases = 0;
    int read = 0;     // taken as good
    int refused = 0;  // a status, a report or an unwind
};

class MutationTest : public ReportCapture {
protected:
    MutationTest() : ReportCapture("mutation") { }

    // Runs the reader's cases; failures are test failures (or end the process, see above).
    RunSummary Run(const ReaderSpec& spec);

    // Files under the folder whose names end in suffix, in name order.
    static std::vector<std::filesystem::path> Seeds(const std::filesystem::path& folder,
                                                    const std::string& suffix);
    // A path in this test's case folder.
    std::filesystem::path CaseFile(const std::string& name) const { return dir() / "case" / name; }
};

}  // namespace mutation
