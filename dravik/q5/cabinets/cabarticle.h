// The article of a series item: a key of "Q5 ", the item's lookup name and the names of its
// colours, looked up in the catalogue table ArticleLookup and listed for the owner (the plan
// section whose list is made: its package, series and room). Equal keys add up in the list. A
// colour that is not set counts as an empty name, so such a key finds no row and lists nothing.
#pragma once

#include <cstdint>

struct ItemList;
struct Snapper;

// Key kind 4 puts the door colour (DravikColor) after the frame colour; every other kind only
// the frame colour. The size text does not enter the key.
void DravikQ5AddCabinetArticle(Snapper* part, Snapper* owner, ItemList* list,
                               const char* lookupName, const char* sizeText, int32_t kind);
// Always both colours, the key held in 200 characters.
void DravikQ5AddCabinetArticle2(Snapper* part, Snapper* owner, ItemList* list,
                                const char* lookupName);
