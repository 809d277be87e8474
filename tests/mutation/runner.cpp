#include "tests/mutation/runner.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <mutex>
#include <optional>
#include <thread>

#include "kernel/basic/devmode.h"
#include "kernel/basic/error.h"
#include "kernel/basic/smallheap.h"
#include "tests/mutation/mutator.h"

namespace mutation {
namespace {

// The thread whose allocations count (0: none) and what it allocated in the current case.
std::atomic<DWORD> gCounted {0};
std::atomic<size_t> gCaseAllocated {0};
// The thread running the current case, whose faults end the test.
std::atomic<DWORD> gCaseThread {0};

// The case under way, for the messages of a failure that ends the process.
struct CurrentCase {
    std::string reader;
    std::string seed;
    std::string what;
    int index = 0;
    std::string bytes;
};
CurrentCase gCase;

std::string ArtifactName(const CurrentCase& c)
{
    std::string name = "artifacts/mutation-" + c.reader + "-" + std::to_string(c.index) + ".bin";
    std::replace(name.begin() + 10, name.end(), ' ', '-');
    return name;
}

void SaveArtifact(const CurrentCase& c)
{
    std::error_code ignored;
    std::filesystem::create_directories("artifacts", ignored);
    std::ofstream(ArtifactName(c), std::ios::binary) << c.bytes;
}

// The error stream the program started with: a death test's parent captures stderr while its
// child runs, and what it captured is lost when the parent itself dies.
HANDLE StartingStderr()
{
    static HANDLE handle = [] {
        HANDLE copy = nullptr;
        DuplicateHandle(GetCurrentProcess(), GetStdHandle(STD_ERROR_HANDLE), GetCurrentProcess(),
                        &copy, 0, FALSE, DUPLICATE_SAME_ACCESS);
        return copy;
    }();
    return handle;
}

// Set while MutationTest::Run runs: the case in gCase is the one under way.
std::atomic<bool> gInRun {false};

// A failure that leaves the reader's state unknown, a thread that cannot be stopped, or a death
// anywhere in the program: the test (and the case) is named and the process ends.
[[noreturn]] void Abandon(const char* why)
{
    gCounted = 0;  // what follows allocates without counting
    // Two threads may fail at once (the watchdog and the reader): the first one tells.
    static std::atomic<bool> abandoning {false};
    if (abandoning.exchange(true))
        for (;;) Sleep(1000);
    std::fflush(stdout);
    std::fflush(stderr);
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    char text[4096];
    int n = std::snprintf(text, sizeof text, "\nMUTATION TEST FAILURE: %s\n  test: %s.%s\n", why,
                          test ? test->test_suite_name() : "(none)", test ? test->name() : "");
    const bool inCase = gInRun;
    if (inCase && n > 0 && size_t(n) < sizeof text)
        std::snprintf(text + n, sizeof text - n,
                      "  reader: %s\n  seed file: %s\n  case %d: %s\n"
                      "  damaged copy saved as %s\n",
                      gCase.reader.c_str(), gCase.seed.c_str(), gCase.index, gCase.what.c_str(),
                      ArtifactName(gCase).c_str());
    DWORD written = 0;
    HANDLE out = StartingStderr() ? StartingStderr() : GetStdHandle(STD_ERROR_HANDLE);
    WriteFile(out, text, DWORD(std::strlen(text)), &written, nullptr);
    if (inCase) SaveArtifact(gCase);
    std::_Exit(1);
}

void Count(size_t size)
{
    if (gCounted == 0 || GetCurrentThreadId() != gCounted) return;
    size_t total = gCaseAllocated += size;
    if (size > kAllocationCap || total > kCaseAllocationCap) {
        char why[160];
        std::snprintf(
            why, sizeof why, "allocation of %llu bytes (%llu in this case) beyond the cap",
            static_cast<unsigned long long>(size), static_cast<unsigned long long>(total));
        Abandon(why);
    }
}

bool IsFault(DWORD code)
{
    switch (code) {
    case EXCEPTION_ACCESS_VIOLATION:
    case EXCEPTION_ARRAY_BOUNDS_EXCEEDED:
    case EXCEPTION_DATATYPE_MISALIGNMENT:
    case EXCEPTION_ILLEGAL_INSTRUCTION:
    case EXCEPTION_IN_PAGE_ERROR:
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
    case EXCEPTION_PRIV_INSTRUCTION:
    case EXCEPTION_STACK_OVERFLOW:
    case 0xC0000374:  // heap corruption
    case 0xC0000409:  // stack buffer overrun
        return true;
    default:
        return false;
    }
}

// Ends the process naming the fault, its thread, and the module and offset for addr2line.
[[noreturn]] void AbandonFault(EXCEPTION_POINTERS* info, const char* whose)
{
    DWORD code = info->ExceptionRecord->ExceptionCode;
    void* at = info->ExceptionRecord->ExceptionAddress;
    HMODULE module = nullptr;
    char name[MAX_PATH] = "?";
    if (GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                               GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           static_cast<LPCSTR>(at), &module))
        GetModuleFileNameA(module, name, sizeof name);
    char why[MAX_PATH + 200];
    std::snprintf(
        why, sizeof why, "%s faulted: exception 0x%08lx at %s+0x%llx (thread %lu)", whose,
        static_cast<unsigned long>(code), name,
        static_cast<unsigned long long>(static_cast<char*>(at) - reinterpret_cast<char*>(module)),
        static_cast<unsigned long>(GetCurrentThreadId()));
    Abandon(why);
}

// The reader's thread: every fault ends the case, handled further up or not.
LONG CALLBACK OnFault(EXCEPTION_POINTERS* info)
{
    if (gCaseThread == 0 || GetCurrentThreadId() != gCaseThread ||
        !IsFault(info->ExceptionRecord->ExceptionCode))
        return EXCEPTION_CONTINUE_SEARCH;
    AbandonFault(info, "the reader");
}

// Any other thread: a fault nothing handled would end the process without a word (no debugger
// runs and Wine is quiet).
LONG WINAPI OnUnhandled(EXCEPTION_POINTERS* info)
{
    AbandonFault(info, GetCurrentThreadId() == gCaseThread ? "the reader" : "another thread");
}

extern "C" void OnAbort(int)
{
    Abandon(gCaseThread != 0 && GetCurrentThreadId() == gCaseThread
                ? "the reader aborted"
                : "the program aborted (not on the reader's thread)");
}

[[noreturn]] void OnTerminate()
{
    Abandon("std::terminate (an exception nothing caught, or a thread left running)");
}

// For the whole program, from its start: a death in any test, on any thread, names itself.
[[maybe_unused]] const bool gGuarded = [] {
    StartingStderr();
    SetUnhandledExceptionFilter(OnUnhandled);
    std::set_terminate(OnTerminate);
    std::signal(SIGABRT, OnAbort);
    return true;
}();

// Watches the cases from a thread of its own: a case that runs past its time is a hang, and
// the process ends naming it (the reader's thread cannot be stopped).
class Watchdog {
public:
    Watchdog() : thread_([this] { Watch(); }) { }
    ~Watchdog()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            quit_ = true;
        }
        wake_.notify_all();
        thread_.join();
        if (handle_) CloseHandle(handle_);
    }
    // Times a case on the calling thread.
    void Begin()
    {
        DWORD id = GetCurrentThreadId();
        if (id != threadId_) {
            if (handle_) CloseHandle(handle_);
            handle_ = OpenThread(THREAD_QUERY_LIMITED_INFORMATION, FALSE, id);
            threadId_ = id;
        }
        startedCpu_ = ThreadSeconds(handle_);
        started_ = std::chrono::steady_clock::now().time_since_epoch().count();
        running_ = true;
    }
    void End() { running_ = false; }

private:
    void Watch()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        while (!wake_.wait_for(lock, std::chrono::milliseconds(100), [this] { return quit_; })) {
            if (!running_) continue;
            double wall =
                std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch() -
                                              std::chrono::steady_clock::duration(started_.load()))
                    .count();
            double cpu = ThreadSeconds(handle_);
            // Unreadable, the thread's time counts as the wall time.
            cpu = cpu < 0 || startedCpu_ < 0 ? wall : cpu - startedCpu_;
            if (running_ && CaseOverdue(cpu, wall)) {
                char why[160];
                std::snprintf(why, sizeof why,
                              "the reader did not return in time (a hang): %.1f s of processor "
                              "time, %.1f s on the wall clock",
                              cpu, wall);
                Abandon(why);
            }
        }
    }

    std::atomic<bool> running_ {false};
    std::atomic<std::chrono::steady_clock::rep> started_ {0};
    std::atomic<double> startedCpu_ {0};
    DWORD threadId_ = 0;
    HANDLE handle_ = nullptr;  // the timed thread's, set before the first case
    std::mutex mutex_;
    std::condition_variable wake_;
    bool quit_ = false;
    std::thread thread_;
};

std::string ReadFileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Writes the damaged copy with one call each to create, write and close: the cases are many.
void WriteCopy(const std::string& path, const std::string& bytes)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
    DWORD written = 0;
    if (!bytes.empty())
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    ASSERT_EQ(written, bytes.size()) << path;
}

uint64_t SeedOf(const std::string& name)
{
    uint64_t hash = 1469598103934665603ull;
    for (char c : name) hash = (hash ^ static_cast<uint8_t>(c)) * 1099511628211ull;
    return hash;
}

struct CaseResult {
    bool read = false;
    bool unwound = false;
    std::string escaped;
};

}  // namespace

bool CaseOverdue(double threadSeconds, double wallSeconds)
{
    return threadSeconds > kCaseSeconds || wallSeconds > kCaseWallSeconds;
}

double ThreadSeconds(void* thread)
{
    FILETIME created, ended, kernel, user;
    if (!thread || !GetThreadTimes(thread, &created, &ended, &kernel, &user)) return -1;
    auto ticks = [](const FILETIME& t) {
        return (uint64_t(t.dwHighDateTime) << 32 | t.dwLowDateTime) / 1e7;
    };
    return ticks(kernel) + ticks(user);
}

RunSummary MutationTest::Run(const ReaderSpec& spec)
{
    RunSummary summary;
    if (spec.seeds.empty() || !spec.read) {
        ADD_FAILURE() << spec.name << ": no seed files or no reader";
        return summary;
    }
    std::vector<std::string> originals;
    for (const auto& seed : spec.seeds) originals.push_back(ReadFileBytes(seed));

    std::error_code ignored;
    std::filesystem::create_directories(spec.copy.parent_path(), ignored);
    PVOID handler = AddVectoredExceptionHandler(1, OnFault);
    gInRun = true;
    // Room on the reader's stack for telling of its overflow.
    ULONG guarantee = 64 << 10;
    SetThreadStackGuarantee(&guarantee);
    auto started = std::chrono::steady_clock::now();
    std::chrono::steady_clock::duration slowest {};
    {
        Watchdog watchdog;
        const std::string path = spec.copy.string();
        // Runs one case: the copy written, the reader run under a recovery point. True when the
        // reader refused the copy.
        auto runCase = [&](const std::string& bytes, bool developer) {
            WriteCopy(path, bytes);
            SetDeveloperMode(developer ? 1 : 0, 0);
            Reports().clear();
            CaseResult result;
            gCaseAllocated = 0;
            SetAllocationWatch(&Count);
            gCounted = GetCurrentThreadId();
            gCaseThread = GetCurrentThreadId();
            watchdog.Begin();
            auto caseStart = std::chrono::steady_clock::now();
            try {
                std::optional<int32_t> unwound =
                    WithRecoveryPoint([&] { result.read = spec.read(path); });
                result.unwound = unwound.has_value();
                if (spec.reset) spec.reset();
            } catch (const ZrUnwind&) {
                result.escaped = "an unwind aimed past the case's recovery point";
            } catch (const std::exception& e) {
                result.escaped = std::string("an exception left the reader: ") + e.what();
            } catch (...) {
                result.escaped = "an unknown exception left the reader";
            }
            watchdog.End();
            slowest = std::max(slowest, std::chrono::steady_clock::now() - caseStart);
            gCaseThread = 0;
            gCounted = 0;
            if (!result.escaped.empty()) Abandon(result.escaped.c_str());
            return !result.read || result.unwound || !Reports().empty();
        };

        // The seeds themselves read as good, or the damaged copies prove nothing; and again
        // after the damaged cases, which must leave nothing behind that refuses a good file.
        auto readSeeds = [&](const char* when) {
            for (size_t which = 0; which < originals.size(); ++which) {
                gCase = {spec.name, spec.seeds[which].string(), "undamaged", -1, originals[which]};
                if (runCase(originals[which], true))
                    ADD_FAILURE() << spec.name << ": the undamaged seed " << gCase.seed
                                  << " is refused" << when
                                  << (Reports().empty() ? "" : ": " + Reports()[0]);
            }
        };
        readSeeds("");

        Mutator mutator(SeedOf(spec.name));
        int cases = spec.cases;
        if (const char* scale = std::getenv("ZR_MUTATION_SCALE"))
            cases *= std::max(1, std::atoi(scale));
        // ZR_MUTATION_CASE replays chosen cases alone: "n", "n-m" or a list of them ("3,10-20");
        // the cases before are made, not read.
        std::vector<std::pair<int, int>> chosen;
        if (const char* only = std::getenv("ZR_MUTATION_CASE"))
            for (const char* p = only; *p;) {
                char* end = nullptr;
                const int from = int(std::strtol(p, &end, 10));
                const int to = *end == '-' ? int(std::strtol(end + 1, &end, 10)) : from;
                chosen.push_back({from, to});
                p = *end == ',' ? end + 1 : end + std::strlen(end);
            }
        auto isChosen = [&](int i) {
            if (chosen.empty()) return true;
            for (const auto& [from, to] : chosen)
                if (i >= from && i <= to) return true;
            return false;
        };
        for (int i = 0; i < cases; ++i) {
            size_t which = static_cast<size_t>(i) % originals.size();
            Mutation mutation = mutator.Next(originals[which], spec.text);
            if (!isChosen(i)) continue;
            gCase = {spec.name, spec.seeds[which].string(), mutation.what, i, mutation.bytes};
            bool refused = runCase(mutation.bytes, i % 4 == 3);
            summary.cases++;
            (refused ? summary.refused : summary.read)++;
            if (mutation.truncated && spec.truncationFails && !refused) {
                SaveArtifact(gCase);
                ADD_FAILURE() << spec.name
                              << ": a cut copy was read as good\n  seed file: " << gCase.seed
                              << "\n  case " << i << ": " << mutation.what << "\n  saved as "
                              << ArtifactName(gCase);
            }
        }
        readSeeds(" after the damaged cases");
    }
    gInRun = false;
    RemoveVectoredExceptionHandler(handler);
    SetDeveloperMode(1, 0);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - started);
    std::printf("[ mutation ] %s: %d cases, %d read, %d refused, %lld ms (slowest case %lld ms)\n",
                spec.name.c_str(), summary.cases, summary.read, summary.refused,
                static_cast<long long>(ms.count()),
                static_cast<long long>(
                    std::chrono::duration_cast<std::chrono::milliseconds>(slowest).count()));
    return summary;
}

std::vector<std::filesystem::path> MutationTest::Seeds(const std::filesystem::path& folder,
                                                       const std::string& suffix)
{
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name.size() >= suffix.size() &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            found.push_back(entry.path());
    }
    std::sort(found.begin(), found.end());
    return found;
}

}  // namespace mutation
