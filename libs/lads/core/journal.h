// The kit's journal (LiJournalText, LiJournalEnd). The program writes banners into it at every
// start and end of the kit. We keep the texts in memory: an entry gathers the texts given since
// the last LiJournalEnd; the last 64 entries are kept. When the environment variable LADS_JOURNAL
// names a file, each entry is also appended to it as one line (texts joined, a line break at the
// end) when it ends. Nothing else reads or writes the journal.
#pragma once

#include <string>
#include <vector>

namespace lads {

void JournalText(const char* text);
void JournalEnd();
std::vector<std::string> JournalEntries();  // oldest first

}  // namespace lads
