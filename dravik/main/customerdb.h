// The salesperson's customers: one table database per user, customer.db in the user's data
// folder, read whole when the customer dialog shows and written whole from the list when the
// user saves. A customer is its name, address and area code: two entries that share those three
// are one customer twice, which a save refuses.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/widget/widget.h"

// The texts of an entry: the quotation's eight customer texts in their order, then the picture.
enum : int32_t {
    kCustomerPicture = 8,
    kCustomerEntryTexts = 9
};

struct CustomerEntry {
    std::string text[kCustomerEntryTexts];
};
using CustomerList = std::vector<CustomerEntry>;

// "<user data>/customer.db".
std::string DravikCustomerDbPath();
// "name_address_areacode".
std::string DravikCustomerKey(const CustomerEntry& entry);
// By name, byte by byte (upper case before lower case).
void DravikSortCustomers(CustomerList* list);
// The first entry whose key an earlier one has, or -1.
int32_t DravikFindDuplicateCustomer(const CustomerList& list);

// The file's customers sorted by name; none when it is missing or holds no customer table.
CustomerList DravikLoadCustomerDb();

enum DravikCustomerSave : int32_t {
    kCustomersSaved = 1,
    kCustomersDuplicate = 0,    // told to the user; nothing written
    kCustomersNotWritten = -1,  // the write failed (told); the old file stays whole
};
// Writes the whole list in place of the file (a temporary file first, put in place when
// complete). The duplicate notice opens over the parent.
int32_t DravikSaveCustomerDb(const CustomerList& list, ZrWidget parent);
