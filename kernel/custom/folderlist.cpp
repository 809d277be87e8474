/*
 * Collects the paths in a folder into the caller's sequence, descending into subfolders when
 * asked, and counts drawing files by running that same listing into a temporary sequence and
 * testing the name endings.
 */
#include "kernel/custom/folderlist.h"

#include <cstring>
#include <string>

#include "kernel/basic/file.h"
#include "kernel/basic/seq.h"

int32_t IsListableName(const char* name)
{
    // Only the first character decides, so a folder given as "/plans" lists nothing while
    // "c:/plans" passes.
    if (!name) return 0;
    char c = name[0];
    return c == ' ' || c == '/' || c == '\\' || c == '.' ? 0 : 1;
}

void ListFolderFiles(strseq* paths, const char* folder, int32_t recursive)
{
    if (!folder || !*folder || !IsListableName(folder) || IsDirectory(folder) != 1) return;
    strseq* entries = ListDirLower(folder, nullptr, nullptr);
    if (!entries) return;
    SortStrSeqCollated(entries);
    for (int i = entries->first; i <= entries->last; ++i) {
        // Paths of any length: the joined path is a string, not a fixed buffer.
        std::string path = std::string(folder) + "/" + entries->cells[i];
        // When recursive, a subfolder's contents take the place of its own path; otherwise the
        // path itself is listed, which is why CountDrawingFiles tests for directories again.
        if (recursive && IsDirectory(path.c_str()) == 1)
            ListFolderFiles(paths, path.c_str(), recursive);
        else
            AppendStrSeq(paths, path.c_str());
    }
    DeleteStrSeq(entries);
}

int32_t CountDrawingFiles(const char* folder, int32_t recursive)
{
    if (!folder || IsDirectory(folder) != 1) return 0;
    strseq* paths = NewStrSeq(16);
    ListFolderFiles(paths, folder, recursive);
    int32_t count = 0;
    for (int i = paths->first; i <= paths->last; ++i) {
        const char* path = paths->cells[i];
        size_t n = strlen(path);
        if (IsDirectory(path) == 1 || n < 3) continue;
        // The listed names are lower case already.
        if (strcmp(path + n - 3, ".zr") == 0) count++;
    }
    DeleteStrSeq(paths);
    return count;
}
