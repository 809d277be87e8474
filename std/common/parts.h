// Standard items: the article lines that the standard package's own objects (pictures, mirrors,
// the fire extinguisher, solids, stairs ...) add to article lists. Each names a row of the
// component table "StdComponents" of StdCommon rather than a product article.
#pragma once

struct Item;

// The key function of standard items: "<package>_<component>_<note>_<unit>", at most 299
// characters (a longer key is cut and reported). The text lives in one buffer shared by all
// calls, valid until the next call.
const char* StdItemKey(Item* item);

// Fills a new standard item. A null note or unit is stored empty; a report quantity of -1 means
// the quantity itself. With a total name, quantity x metre factor joins that shelf-meter total
// in whole millimetres, rounded down.
void FillStdItem(Item* item, const char* pkg, const char* component, double quantity,
                 const char* note, const char* unit, double reportQuantity, double metreFactor,
                 const char* totalName);

// The calling order of every standard object's getParts: one item of quantity 1 with the note is
// added to the list, also for a component that no package from StdCommon up has a row of (the
// calculation list names those, so that their prices are not missed unseen).
struct ItemList;
void AddStdComponentItem(ItemList* list, const char* component, const char* note);
