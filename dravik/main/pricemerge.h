// The carry-over of the user's own prices and comments from the price database a previous
// installation left as price.db.old into the new price.db, once before the databases are opened.
#pragma once

#include <cstdint>
#include <string>

enum DravikMergeStatus {
    kMergeNothing,       // no price.db.old
    kMergeDone,          // merged (or nothing to carry); price.db.old removed
    kMergeNotUsable,     // the old file lacked its columns: it is price.bak now (or could not be)
    kMergeNewUnread,     // price.db did not read whole: both files left as they were
    kMergeNoPriceTable,  // price.db has no PriceList table: both files left as they were
    kMergeWriteFailed,   // the merged price.db was not written: both files left as they were
};

struct DravikMergeResult {
    DravikMergeStatus status = kMergeNothing;
    int32_t changed = 0;               // rows whose values were taken or added
    const char* messageKey = nullptr;  // the notice to show (kMergeNotUsable)
    std::string backupPath;            // price.bak
};

// The merge in the folder; shows nothing.
DravikMergeResult DravikMergePriceDbIn(const char* folder);
// The merge, with the notice the user gets when the old file could not be used.
void DravikMergePriceDb(const char* folder);
