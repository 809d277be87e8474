// The resource editor's tree of languages by inheritance: a language that takes its missing texts
// from a parent stands below it, each item with a tick box. The ticked languages become the
// sheet's shown languages; the selected item is the parent of a language to be added. The
// languages are those the program offers (the control panel's list, copied), with "default" and
// every missing ancestor of an offered language added once.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct ResDb;
struct TreeView;
struct TreeViewItem;

// (label key, language name) pairs.
using LanguagePairs = std::vector<std::pair<std::string, std::string>>;

// The program's languages as the tree starts from them: the control panel's list.
LanguagePairs GetLanguageChoices();
// The label of a language: the main package's text of its display name.
std::string LanguageTreeLabel(const char* language);

// Loads the tree's three state images ("dummy", "unchecked", "checked") unless it has them.
void PutLanguageTreeImages(TreeView* tree);
void FillLanguageTree(TreeView* tree);
void FillLanguageTreeFrom(TreeView* tree, ResDb* db, LanguagePairs* list);
void AddLanguageChildren(ResDb* db, int32_t parentId, TreeView* tree, TreeViewItem* parent,
                         LanguagePairs* list);
void CheckShownLanguages(TreeView* tree);
std::string GetLanguageTreePath(const char* languageKey);
// The names (language keys) of the ticked items below the item, or of the whole tree (depth
// first, parent before children).
void GatherCheckedLanguages(TreeView* tree, TreeViewItem* item, std::vector<std::string>* list);
std::vector<std::string> GatherCheckedLanguageKeys(TreeView* tree);
// The ticked languages become the sheet's (the Apply button and the import's reload).
void ApplyCheckedLanguages();
// The language of the selected item, "" when none is selected.
std::string GetSelectedTreeLanguage();
