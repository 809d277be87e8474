// The resource editor's Replace dialog ("Replace"): find and replacement texts, the Search
// dialog's options, Replace (asking before each occurrence) and Replace all.
#pragma once

void OpenReplaceDialog();
