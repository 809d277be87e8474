// Character stream: feeds the layout interpreter of resource scripts one character at a time
// with one character of look-back, counts lines and reads identifiers, words, quoted strings
// and integers. The current stream name and line name the script in error reports.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

enum {
    kStreamString = 0,
    kStreamFile = 1
};

struct CharStream {
    int type;      // kStreamString or kStreamFile
    char* text;    // string stream: own copy of the text
    FILE* file;    // file stream: the open file, null once closed
    char* cursor;  // string stream: the next character
    int line;
    int reserved;
    int end;  // 1 once the end has been read
};

CharStream* NewStringStream(const char* text);
CharStream* NewFileStream(FILE* file);  // the stream closes the file
void CloseStream(CharStream* s);
void DeleteStream(CharStream* s);
int StreamGetc(CharStream* s);
void StreamUngetc(int c, CharStream* s);
const char* StreamText(CharStream* s);
// `size` is the whole buffer; a longer token is consumed whole and cut to fit.
int StreamReadIdent(CharStream* s, char* out, size_t size);
int StreamReadWord(CharStream* s, char* out, size_t size, int first);
char* StreamReadString(CharStream* s, int closing);  // new text, caller frees (delete[])
int StreamReadInt(CharStream* s);

void SetStreamName(const char* name);
const char* GetStreamName();
int GetStreamLine();
void IncStreamLine();
