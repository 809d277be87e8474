// Preview sections of drawing files: the preview image (header word 9), the 200 x 200 preview
// picture (words 12 and 13) and the preview data (word 14), a list of typed values. The
// drawing-file writer calls the writer hooks while its stream is open and puts the offsets they
// answer into the header; the readers take a drawing file on disk for the file-open dialog.
//
// Sections: a picture is an int32 length and that many bytes; the data are an int32 count and
// per entry the key (the type code as a decimal string value) and the value by its code.
#pragma once

#include <cstdint>

struct strpseq;
typedef strpseq PreviewDataSeq;

// Type codes of the preview data.
enum PreviewCode : int32_t {
    kPreviewProgram = 1,    // text
    kPreviewVersion = 3,    // number: the file version, added when read
    kPreviewLineCode = 11,  // PreviewLine from AddPreviewLine
    kPreviewItemCode = 13,  // PreviewLine from AddPreviewItem: resource key, value, package
    kPreviewPath = 14,      // text: the path of the file, added when read
    kPreviewTextPair = 15,  // PreviewTextPair
};

struct PreviewLine {
    char* text[3];    // texts 0 to 2, malloc'ed, each may be null
    int32_t flag[5];  // flags 3 to 7; stored as one byte each (0 or 1)
};

struct PreviewTextPair {
    char* text[2];
};

// ---- Lists ----
PreviewDataSeq* NewPreviewDataSeq();
void AddPreviewInt(PreviewDataSeq* list, int32_t code, int32_t value);
void AddPreviewText(PreviewDataSeq* list, int32_t code, const char* text);
void AddPreviewLine(PreviewDataSeq* list, const char* text1, const char* text2, int32_t flag3,
                    int32_t flag4, int32_t flag7);
void AddPreviewItem(PreviewDataSeq* list, const char* text0, const char* text1, const char* text2,
                    int32_t flag3, int32_t flag4, int32_t flag5, int32_t flag6, int32_t flag7);
// Texts 0 to 2 ("" for an absent record or text); flags 3 to 7 (absent record: 0, flag 7: 1).
const char* GetPreviewLineText(const PreviewLine* line, int index);
int32_t GetPreviewLineFlag(const PreviewLine* line, int index);
// The code of an entry's key (0 when it is no number).
int32_t PreviewEntryCode(const char* key);
void DeletePreviewDataSeq(PreviewDataSeq* list);

// ---- Sections through the current binary stream ----
// 1 when every entry was supported; an absent list writes the count 0 and answers 0.
int SavePreviewDataSeq(const PreviewDataSeq* list);
// 1 when at least one entry was read and every code was supported. A count that the bytes left
// cannot hold, a damaged record or the end of the file end the read (answer 0).
int LoadPreviewDataSeq(PreviewDataSeq* list);
// Writes the file's bytes as a section (the length 0 when it is empty or missing).
void WriteFileBytes(const char* path);
// Copies the section at the current offset into the output file: 1 when copied. A length that
// runs past the end of the file removes the output and answers 0.
int ReadFileBytes(const char* outputPath);

// ---- Writer hooks: the offset of the section written, 0 when none ----
int32_t WriteDrawingPreviewImage();
int32_t WriteGroupPreviewImage(void* root);
int32_t WriteDrawingPreviewPicture(int32_t mode);
int32_t WriteGroupPreviewPicture(int32_t mode, void* root);
// Mode 0: the main package's picture straight into the path; mode 1: converted to JPEG.
int32_t MakePreviewPicture(int32_t mode, const char* pkg, const char* path, void* root);
int32_t WritePreviewData();

// ---- Readers of a drawing file on disk ----
int ExtractPreviewImage(const char* drawingPath, const char* outputPath);
int ExtractPreviewPicture(const char* drawingPath, const char* outputPath);
int LoadDrawingPreviewData(const char* drawingPath, PreviewDataSeq* list);

// Image conversion belongs to the 3D kernel (driver "lidrvjpg" or "lidrvbmp"); 1 when the
// output was written. None registered: no conversion, so no JPEG picture is written and a
// stored JPEG picture is not extracted.
typedef int32_t (*PreviewImageConverterFn)(const char* from, const char* to, const char* driver);
void SetPreviewImageConverter(PreviewImageConverterFn convert);
