// The quotation's rows: one flat list of room headings, product-group headings and article rows
// in display order, kept by the product package from its first build until the next build
// replaces it. The calculation dialog shows it, the totals add it up and the list printout prints
// it. Not saved with the drawing: it is built again from the objects.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct Snapper;

enum DravikRowType : int32_t {
    kDravikRowNew = 0,
    kDravikRowRoom = 1,
    kDravikRowGroup = 2,
    kDravikRowArticle = 3,
};

struct ListRow {
    std::string key;      // the item key of an article row; empty for headings
    std::string article;  // the article number shown
    std::string note;
    std::string text;  // an article's description, a heading's text
    double amount = 0;
    double price = -1;  // -1: no price
    int32_t rowType = kDravikRowNew;
    int32_t roomIndex = -1;  // the room section; -1 in article mode and outside every room
};

// The rows, or null before the first build.
const std::vector<ListRow>* DravikGetListRows();
int32_t DravikCountListRows();
// Null without a list or outside it.
const ListRow* DravikGetListRow(int32_t index);
ListRow DravikNewListRow();
// A room's heading with its room index; no room: "NotInAnyRoom" with the index -1.
void DravikAddRoomRow(Snapper* room, int32_t roomIndex);
void DravikAddGroupRow(const char* heading, int32_t roomIndex);
void DravikAddArticleRow(const char* article, const char* description, const char* note,
                         const char* key, double amount, double price, int32_t roomIndex);
// Starts an empty list (the build's first step).
void DravikStartListRows();
void DravikFreeListRows();
// Counts the changes of the rows (each row added, each start and free).
uint32_t DravikCountListRowChanges();

// The room's heading: the level headers and values, the name and the offer alternative, joined
// as the room preferences say; at most 199 characters (cut with a report).
std::string DravikFormatRoomLabel(Snapper* room);

// The developer dump of the rows on the debug console.
void DravikDumpListRows();
