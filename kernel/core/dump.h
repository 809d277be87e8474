// The developer dump: a readable, parenthesised description of snappers with their fields,
// snaps, attaches, connections and properties, written to the file "dump" in the installation
// folder (each call replaces it). Written to the standard output or error, it goes to the debug
// console instead.
#pragma once

#include <cstdio>

struct Snapper;

void DumpSnapper(const Snapper* obj, FILE* stream);
void DumpObj(const Snapper* obj);
// Every object of the current drawing, oldest first.
void DumpAll();
