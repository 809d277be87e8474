// Building the quotation's rows from the drawing: the items (article lines) of the product
// objects in the calculation range, ordered by company (CompanySort), by product group
// (ProductGroups, "Other" last) and by item key, each article row with its amount: the room's
// quantity taken whole, sales packages and running meters rounded up. In room mode one section
// per room, and the articles outside every room last under "NotInAnyRoom".
#pragma once

#include <cstdint>
#include <vector>

#include "kernel/pkg/pkg.h"

struct Item;
struct ItemList;
struct Snapper;

// Frees the old rows and builds new ones: article mode for sortMode 1, room mode otherwise.
// Rows built from the same drawing, settings, tables and language are kept as they are.
void DravikBuildListRows(PkgObject* pkg);
void DravikBuildArticleRows(PkgObject* pkg);
void DravikBuildRoomRows(PkgObject* pkg);

// The standard objects' items of the list (a StdComponents row from StdCommon down) as the group
// "StandardArticlesGroup" after the companies of their section (in both modes), the kitchen
// catalogue's (category "Kitchen") after it as the group "KitchenArticlesGroup": the row's article
// and description, priced from the chosen price list when it holds the article, else from the
// standard package's price list (-1 without a row there; 0 in a quotation without prices).
void DravikAddStandardRows(ItemList* list, int32_t roomIndex);
int32_t DravikHasStandardItems(const ItemList* list);

// The group layout of one company's items: its product groups in their order, then "Other"
// with what is left (those stay in the list and in the sequence).
void DravikAddCompanyGroups(ItemList* list, std::vector<Item*>* items, const char* companyPkg,
                            int32_t roomIndex);
// A group heading and the group's article rows, sorted by item key; nothing without items.
void DravikAddGroupRows(std::vector<Item*> items, const char* heading, int32_t roomIndex);
// The amount an item's article row shows.
double DravikItemAmount(const Item* item);

// An object whose class's package belongs to DravikMain.
int32_t DravikIsProductObject(const Snapper* obj);
// Adds the object's items to the list through the kernel's collection passes. An object that
// stands in a room counted more than once adds them already multiplied, so that equal articles
// from rooms of other quantities add up right.
void DravikGatherItems(Snapper* obj, ItemList* list);

// The round of the list build under way, 0 outside one: a count over the drawing that an
// object's items need may be kept for the round.
uint32_t DravikListBuildRound();
// The drawing's price run: from its start the product objects it prices have their own
// fingerprints taken while the run has them at hand (NoteObjectPriced); the list build that the
// run's end asks for (after TakePriceRun) uses them; any other build takes them anew. EndPriceRun
// ends the run, also one that stopped.
void DravikBeginPriceRun();
void DravikNoteObjectPriced(Snapper* obj);
void DravikTakePriceRun();
void DravikEndPriceRun();
// A word for what an object's items share with its room (a count of parts priced by the room's
// packs); it joins the kept items' fingerprint of every object. None: nothing joins.
void DravikSetRoomItemsWord(uint64_t (*word)(Snapper* obj));
