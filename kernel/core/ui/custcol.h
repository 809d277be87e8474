// Custom colours: a named colour value that the user defines in a colour choice and that objects
// keep as a property value. It carries an rgb word (red bits 0-7, green 8-15, blue 16-23, kind
// bits 24-26) and its own property table for the packages' data, and is saved in drawing files
// as: present byte, name string, kind, red, green, blue bytes, then its saveable properties.
#pragma once

#include <cstdint>
#include <cstdio>

#include "kernel/common/prop.h"

struct CustColClass : ClassRecordHead { };

struct CustCol : PropertyHolder {
    char* name;  // owned; "" when none was given
    uint32_t color;
};

CustCol* NewCustCol(const char* name);
CustCol* CopyCustCol(const CustCol* c);
void FreeCustCol(CustCol* c);
// "[CUSTCOL %x: %s]" to the file, or to the debug console for stdout and stderr.
void PrintCustCol(const CustCol* c, FILE* file);
// The binary form on the current binary file; null writes the present byte 0 alone.
void SaveCustCol(const CustCol* c);
// The value read, or null for an absent colour and for a read that failed (nothing is kept of
// a half-read colour).
CustCol* LoadCustCol();
CustColClass* GetCustColClass();
void FreeCustColClass();
