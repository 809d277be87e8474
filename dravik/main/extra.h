// ExtraComponents: a small list symbol placed in the drawing for articles that no drawn product
// stands for. Its table (the structure property ExtraCompSymTab, saved in the drawing) holds
// catalogue articles of the product groups, picked in its dialog, and free articles whose number
// and text the user types ("NewArticle" rows); each entry is one article line of the quotation in
// the group "ExtraArticles". Here: the table and its binary form, the catalogue of the groups'
// priced articles with its two searches, the chosen list the dialog shows, the edits of an
// object's table, the class with its graphs and items, and its toolbox entry.
#pragma once

#include <cstdint>
#include <string>

#include "kernel/basic/hash.h"

struct Item;
struct ItemList;
struct Snapper;
struct SnapperClass;

struct ExtraComponentRecord {
    std::string key;      // group sort key "_" article; "NewArticle_<n>"; a heading: the sort key
    std::string article;  // "Title" in a heading
    std::string description;     // as read or typed
    std::string descriptionKey;  // the catalogue's value untranslated; empty for free articles
    std::string extraText;
    double amount = 0;
};

// The table: a string map (StrHash) from key to an owned record.
using ExtraTable = HashTable;

int32_t DravikIsExtraComponents(const Snapper* obj);

ExtraComponentRecord* DravikNewExtraRecord(const char* key, const char* article,
                                           const char* description, const char* descriptionKey,
                                           const char* extraText, double amount);
void DravikFreeExtraRecord(ExtraComponentRecord* record);
// Stores the record under the key in place of any entry of that key (made with 4 buckets when
// the table is none).
void DravikPutExtraEntry(ExtraTable** table, const char* key, ExtraComponentRecord* record);
void DravikRemoveExtraEntry(ExtraTable* table, const char* key);
// A table of copies; an empty one for none.
ExtraTable* DravikCopyExtraTable(const ExtraTable* table);
void DravikFreeExtraTable(ExtraTable** table);
// The entries in the table's walking order (bucket by bucket, each chain from its head).
int32_t DravikCountExtraEntries(const ExtraTable* table);
const ExtraComponentRecord* DravikGetExtraEntry(const ExtraTable* table, int32_t index);

// The binary form: the count (-1 for none), then per entry key, article, descriptionKey,
// extraText, amount and description. The description is read only from product data version 368
// on; texts of any length are read whole.
void DravikSaveExtraTable(const ExtraTable* table);
// Frees the table held, then reads one; a count of 0 or -1 gives none. 0 when it does not read.
int32_t DravikLoadExtraTable(ExtraTable** table);
// The property methods of ExtraCompSymTab (save, load, copy, free).
void DravikRegisterExtraTableMethods();

// ---- The catalogue and the dialog's lists ----
void DravikBuildExtraCatalogue();
// The rows of the filtered catalogue for a non-empty search text (filtered with the stored
// search the first time), else of the whole catalogue.
int32_t DravikExtraCatalogueCount(const char* search);
const ExtraComponentRecord* DravikGetCatalogueRecord(int32_t index, const char* search);
// 1: article numbers that start with the search (letter case counts); 0: descriptions that hold
// it (letter case does not count). Headings stay in every filtered list.
void DravikSetExtraSearchMode(int32_t mode);
int32_t DravikGetExtraSearchMode();
void DravikSetExtraSearch(const char* text);
const std::string& DravikGetExtraSearch();
// The object's entries and a heading per product group that holds one, in the language's order.
void DravikBuildChosenList(const Snapper* obj);
int32_t DravikChosenCount();
const ExtraComponentRecord* DravikGetChosenRecord(int32_t index);
// Forgets the catalogue, its filter and the chosen list (the end of the run, and tests).
void DravikFreeExtraLists();

// ---- Edits of an object's table (each on a copy, stored back with PutStructProp) ----
void DravikSetExtraAmount(const ExtraComponentRecord* record, double amount, Snapper* obj);
void DravikSetExtraArticle(const ExtraComponentRecord* record, const char* article, Snapper* obj);
void DravikSetExtraDescription(const ExtraComponentRecord* record, const char* text, Snapper* obj);
// Under the record's key with the amount 1 more than the first entry of the same article, or 1.
void DravikAddExtraArticle(const ExtraComponentRecord* record, Snapper* obj);
void DravikRemoveExtraArticle(const char* key, Snapper* obj);
// A new free article under "NewArticle_<n>", n counted by the object's NoOfDrawers.
void DravikAddFreeExtraArticle(Snapper* obj);
// The object's table, never null for an ExtraComponents (the class's empty one).
const ExtraTable* DravikGetExtraTable(const Snapper* obj);

// ---- The class ----
// Registers the class "ExtraComponents" of DravikMain to be made on its first lookup.
void DravikRegisterExtraComponentsClass();
SnapperClass* DravikInitExtraComponentsClass();
// The toolbox entry of the class on the page of the toolbox package.
void DravikExtraComponentsSelect(const char* toolboxPkg, int32_t a, int32_t b);
// Each entry one item of the group "ExtraArticles": catalogue articles of one number add up,
// each free article keeps its own line.
void DravikExtraGetParts(Snapper* obj, ItemList* list);
const char* DravikGetExtraItemKey(Item* item);
