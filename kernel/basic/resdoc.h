// Resource dumps: the texts that still need translating, in the resource-file text format so that
// a translator can fill in the empty entries. DocRsReport lists the running tables' texts that
// lack German on the debug console; DocRsToFile exports the translation editor's database for
// any languages to a file. Both leave out keys named with "OLDRETRANSLATE" and texts not worth
// translating.
#pragma once

#include <cstdint>

struct ResDb;
struct strseq;

// What the export reads of the translation editor, which sits above this layer: its current
// database and its two check boxes ("ParsedResCHB": write expanded texts; "ShowRefResCHB": also
// report texts made chiefly of macros and numbers). Without an editor there is no database and
// both boxes count as clear.
struct DocRsEditorHooks {
    ResDb* (*database)();
    int32_t (*parsedChecked)();
    int32_t (*showRefChecked)();
};
void SetDocRsEditorHooks(const DocRsEditorHooks* hooks);  // null: no editor

void DocRsReport();
void DocRs();
// 1 when the file was written (also with only its head, when the editor has no database).
int32_t DocRsToFile(const char* outPath, const strseq* showLanguages,
                    const strseq* missingLanguages);
