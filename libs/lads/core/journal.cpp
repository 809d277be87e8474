#include "libs/lads/core/journal.h"

#include <cstdio>
#include <cstdlib>
#include <deque>

namespace lads {
namespace {

constexpr size_t kKeptEntries = 64;

struct Journal {
    std::string open;
    std::deque<std::string> entries;
};

Journal& J()
{
    static Journal journal;
    return journal;
}

}  // namespace

void JournalText(const char* text)
{
    if (text) J().open += text;
}

void JournalEnd()
{
    Journal& j = J();
    if (const char* path = std::getenv("LADS_JOURNAL"); path && *path) {
        if (std::FILE* f = std::fopen(path, "ab")) {
            std::fprintf(f, "%s\n", j.open.c_str());
            std::fclose(f);
        }
    }
    j.entries.push_back(std::move(j.open));
    j.open.clear();
    while (j.entries.size() > kKeptEntries) j.entries.pop_front();
}

std::vector<std::string> JournalEntries() { return {J().entries.begin(), J().entries.end()}; }

}  // namespace lads
