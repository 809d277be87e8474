// The quotation's row list and the room headings.
#include "dravik/main/listrow.h"

#include <memory>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/basic/rs.h"
#include "kernel/common/pref.h"
#include "std/common/room/room.h"

// Keeps the quotation's rows in one module-wide vector that does not exist until a build starts or
// a row is added. Each adder fills a default row and moves it in through Rows(), which creates the
// vector on demand and counts a change; the readers look at gRows directly and leave the counter
// alone. Display order is simply the order of the add calls. Pointers handed out lead into the
// vector itself, so adding, starting or freeing can make them invalid.
ZR_SOURCE_NAME("dravik/main/listrow");

namespace {

constexpr const char kMain[] = "DravikMain";
constexpr size_t kRoomLabelSize = 200;

std::unique_ptr<std::vector<ListRow>> gRows;
// Compare it for inequality only: a start raises it by two (the free, then Rows()), an added row
// by one, and it wraps at the end of its range.
uint32_t gRowsChanges = 0;

// Access for writing. A reader that came through here would create an empty list and report a
// change that never happened.
std::vector<ListRow>& Rows()
{
    ++gRowsChanges;
    if (!gRows) {
        gRows = std::make_unique<std::vector<ListRow>>();
        gRows->reserve(24);
    }
    return *gRows;
}

std::string Text(const char* text) { return text ? text : ""; }

// The level header as the room preferences name it, in the current language; none when the
// preferences say the headers are not used.
std::string LevelHeader(int level)
{
    // The level indexes this table as level - 1, so only 1 to 3 are valid; level 4, the room's
    // name, has no header.
    static const char* const kPrefs[] = {"RoomLev1", "RoomLev2", "RoomLev3"};
    if (GetPrefINT("StdCommon", "NoRoomHeaders")) return "";
    const char* key = GetPrefSTR("StdCommon", kPrefs[level - 1]);
    return *key ? Text(GetRs("StdCommon", key)) : "";
}

}  // namespace

const std::vector<ListRow>* DravikGetListRows() { return gRows.get(); }

int32_t DravikCountListRows() { return gRows ? static_cast<int32_t>(gRows->size()) : 0; }

const ListRow* DravikGetListRow(int32_t index)
{
    if (!gRows || index < 0 || index >= static_cast<int32_t>(gRows->size())) return nullptr;
    return &(*gRows)[static_cast<size_t>(index)];
}

// The member defaults matter for headings: they keep the price at -1 and the amount at 0, as their
// adders never set either.
ListRow DravikNewListRow() { return ListRow {}; }

void DravikAddRoomRow(Snapper* room, int32_t roomIndex)
{
    ListRow row = DravikNewListRow();
    row.rowType = kDravikRowRoom;
    if (room) {
        row.text = DravikFormatRoomLabel(room);
        row.roomIndex = roomIndex;
    } else {
        row.text = Text(GetRs(kMain, "NotInAnyRoom"));
        row.roomIndex = -1;
    }
    Rows().push_back(std::move(row));
}

void DravikAddGroupRow(const char* heading, int32_t roomIndex)
{
    ListRow row = DravikNewListRow();
    row.rowType = kDravikRowGroup;
    row.text = Text(heading);
    row.roomIndex = roomIndex;
    Rows().push_back(std::move(row));
}

void DravikAddArticleRow(const char* article, const char* description, const char* note,
                         const char* key, double amount, double price, int32_t roomIndex)
{
    ListRow row = DravikNewListRow();
    row.rowType = kDravikRowArticle;
    row.article = Text(article);
    row.text = Text(description);
    row.note = Text(note);
    row.key = Text(key);
    row.amount = amount;
    row.price = price;
    row.roomIndex = roomIndex;
    Rows().push_back(std::move(row));
}

void DravikStartListRows()
{
    // Freed first, then made again, so that the list exists but is empty: readers get a vector
    // without rows instead of null.
    DravikFreeListRows();
    Rows();
}

void DravikFreeListRows()
{
    ++gRowsChanges;
    gRows.reset();
}

uint32_t DravikCountListRowChanges() { return gRowsChanges; }

std::string DravikFormatRoomLabel(Snapper* room)
{
    std::string out;
    auto separator = [&] { return out.empty() ? "" : ", "; };
    const std::string value1 = GetRoomLevel(room, 1), header1 = LevelHeader(1);
    // With header "Floor" and value "2" this gives "Floor " and the next line adds " 2", so level
    // 1 has two blanks between header and value, like levels 2 and 3.
    if (!header1.empty() && !value1.empty()) out += header1 + " ";
    if (!value1.empty()) out += (out.empty() ? "" : " ") + value1;
    for (int level : {2, 3}) {
        const std::string value = GetRoomLevel(room, level), header = LevelHeader(level);
        if (!header.empty() && !value.empty())
            out += separator() + header + "  " + value;
        else if (!value.empty())
            out += separator() + value;
    }
    const std::string name = GetRoomLevel(room, 4);
    if (!name.empty()) out += separator() + name;
    // Numbers of 0 and below mean no alternative to show. The blank before the number is left out
    // when the text is still empty, so that the label cannot begin with one.
    if (const int32_t alt = GetRoomAltNr(room); alt > 0) {
        out += separator();
        out += Text(GetRs(kMain, "OfferRoomAltLabel"));
        if (!out.empty()) out += " ";
        out += std::to_string(alt);
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    // The size includes a terminating null, so 199 characters pass; 200 are reported as 1 too many
    // and cut to 199.
    if (out.size() >= kRoomLabelSize) {
        ZR_ERROR("ERROR", "mysprintf: buffer owerwrite, buf[%d] by %d char",
                 static_cast<int>(kRoomLabelSize),
                 static_cast<int>(out.size() + 1 - kRoomLabelSize));
        out.resize(kRoomLabelSize - 1);
    }
    return out;
}

void DravikDumpListRows()
{
    if (!gRows) {
        zprintf("  NO LISTROW\n");
        return;
    }
    for (const ListRow& row : *gRows) {
        if (row.rowType == kDravikRowGroup) {
            zprintf("  GROUP: %s\n", row.text.c_str());
        } else if (row.rowType == kDravikRowArticle) {
            zprintf("   > > > article:     %s\n", row.article.c_str());
            zprintf("   > > > description: %s\n", row.text.c_str());
            zprintf("   > > > note:        %s\n", row.note.c_str());
            zprintf("   > > > price:       %.2f\n", row.price);
            zprintf("   > > > amount:      %.2f\n", row.amount);
        } else {
            zprintf("   No such rowType %d\n", row.rowType);
        }
    }
}
