// The export of missing translations ("EditResDocRs"): source and target languages ticked in two
// trees of the language inheritance, the two options (texts with their macros expanded; texts
// made chiefly of references and numbers too), and a text file for translators written by the
// kernel's export of the editor's database. A file that cannot be written is told.
#pragma once

#include <string>
#include <vector>

struct TreeView;

void OpenDocRs();
// Fills a tree with the program's languages by inheritance (items named by language label).
void FillDocRsTree(TreeView* tree);
// The names of the ticked items, depth first, parent before children.
std::vector<std::string> GatherDocRsTree(TreeView* tree);
// Writes the list for the ticked languages to the path; 1 when written, else the save error.
int SaveDocRsTo(const char* path, const std::vector<std::string>& from,
                const std::vector<std::string>& to);
