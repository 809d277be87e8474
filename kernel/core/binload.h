// The drawing reader: the enum translation table, the objects section and the properties blocks.
// Stored symbol identities are translated by name; stored object identities are collected and,
// once every record is read, each reference between objects is re-linked through them.
//
// A damaged file never unwinds from here: an error is signalled into the binary stream, the
// object being read is discarded and reading resumes at the next object header; more than 50
// errors abort the load. A discarded record does not count as loaded, so the loaded count falls
// short of the stored one and the load report tells of it (a record of an unknown class is
// whole and counts). Every count and size read is checked against the bytes left in the file
// before anything is allocated for it. A load that does not reach the end of the records, or is
// aborted, keeps none of the objects it read.
#pragma once

#include <cstdint>

#include "kernel/basic/enum.h"
#include "kernel/basic/geom.h"
#include "kernel/common/prop.h"

struct Snapper;

int32_t BinLoadVersion();
void SetBinLoadVersion(int32_t version);
int32_t IsBinLoading();
int32_t IsLoadingObjects();
// While the objects of a paste are read.
int32_t IsPastingObjects();
// A pasted piece that hangs on nothing, kept by its class to be hung again; asked after the
// paste (until the next read) by the paste command, which gives it to the pointer.
void KeepToHang(Snapper* obj);
int32_t IsPastedToHang(const Snapper* obj);
// Dropped (hung or let go), it is a piece like any other.
void ForgetToHang(Snapper* obj);
// A read reshapes each of its objects once, in its reshape step after every object was told it
// is loaded: asked before, while the loaded step runs, for an object of the read, this answers 1
// and the caller leaves the reshape to that step (which then also renews its grid entry).
int32_t HoldReadReshape(Snapper* obj);

void BinLoadEnumTable(int version);
// The symbol for the stored identity read next; 0 for 0. An identity that is neither translated
// nor one of this run's signals "NoSuchEnum: %d" and answers 0.
EnumSym BinLoadSymbol();
// 1 when the block was read whole.
int32_t BinLoadProps(PropertyHolder* holder);
void BinLoadObjects(PointValue pasteOffset, int32_t version, int32_t refsIncluded, int32_t paste);
// Whether a paste whose first object lies outside the view (or under the toolbox) is moved to the
// middle of the part the toolbox leaves free (1, the default) or keeps its positions moved by the
// offset alone (0); answers the setting before.
int32_t SetPasteIntoView(int32_t on);
// The object read for the stored root identity (0: none), or, when that one was left out, the
// first object read; releases the identity map.
Snapper* GetPasteRoot(int32_t storedRoot);

// The group save of this run the file being read came from (0: another run or a whole drawing).
void SetLoadSourceSerial(int32_t serial);

void AbortLoad();
// Damage the counts cannot show (a section outside the file, a header count that is not the
// records'): signalled into the stream and told by the load report.
void NoteLoadDamage(const char* what);
int32_t HadLoadDamage();
// After an unwind out of a read: the objects read so far are discarded and the flags cleared.
void AbandonLoad();
int32_t IsLoadAborted();
void ResetLoadCounts();
int32_t GetLoadedObjCount();
void SetLoadedObjCount(int32_t count);
int32_t GetExpectedObjCount();
int32_t GetMissingPkgCount();
// The records of the last read whose class no package has: counted as read, though no object
// was made of them.
int32_t GetUnknownClassCount();
// The objects kept by the last read, in file order (valid until the next read).
int32_t CountLastLoadedObjs();
Snapper* GetLastLoadedObj(int32_t index);
// Set by the container from the header's object count, for progress.
void SetLoadObjectTotal(int32_t total);
int32_t GetLoadObjectTotal();
// The progress window of a drawing's load, with its title key: it opens only once the load has
// lasted 300 ms, so that a short load shows none; the end closes it when it opened.
void BeginLoadProgress(const char* title);
void EndLoadProgress();
// The user cancelled through the progress window.
void SetLoadCancelled(int32_t cancelled);
int32_t IsLoadCancelled();

// Each hook is added once (adding it again changes nothing) and runs in the order added.
typedef void (*LoadClassHook)(char* className, char* pkgName);  // names of 256 bytes
typedef void (*LoadObjHook)(Snapper* obj, int32_t version);
void PutLoadClassHook(LoadClassHook hook);
// Asked for a stored symbol name ("Pkg:kind(name)") that is not registered even after its package
// started: the symbol it stands for now, or null. The first answer is taken.
typedef EnumSym (*LoadEnumNameHook)(const char* pkgName, const char* name);
void PutLoadEnumNameHook(LoadEnumNameHook hook);
// Run once the objects of a drawing or a paste were read (or the read was given up).
typedef void (*LoadEndHook)();
void PutLoadEndHook(LoadEndHook hook);
void PutLoadVerifyHook(LoadObjHook hook);
void PutAfterLoadHook(LoadObjHook hook);
// The joins of attach lines asked for while a drawing is read: run once every object is in,
// dropped when the load is given up. The joins register (custom/attach/join.cpp); unset: nothing.
struct LoadJoinHooks {
    void (*runPending)();
    void (*dropPending)();
};
void SetLoadJoinHooks(const LoadJoinHooks& hooks);

void FreeLoadTables();
