// Connected sets and groups. The connected set of a snapper is what its unbroken connections
// reach and what moves with it; its group is what all its connections reach, broken ones
// included, and what belongs together for boxes, deletion and saving. Sets are answered as new
// pointer sequences (the caller deletes them with DeleteSeq) in depth-first post-order: every
// snapper after the snappers first reached through it, the start snapper last.
//
// Walk parameters: stop choice a and stop flag b (a = 0: a snapper whose class answers
// isDrawConnection stops the walk; a and b nonzero: one answering isExtendedConnector does;
// a nonzero and b = 0: nothing stops; a stopped snapper is neither included nor walked
// through); multi-select flag c (0 leaves out connections of ZR:zgroup(MultiSelect)).
#pragma once

#include <cstdint>
#include <vector>

#include "kernel/basic/enum.h"
#include "kernel/basic/geom.h"
#include "kernel/basic/hash.h"
#include "kernel/basic/seq.h"

struct Snapper;
struct Snap;
struct Attach;
struct Connect;

// separateMarks keeps the visited marks in a set of its own instead of the snappers' flags.
pseq* GetConnectedSet(Snapper* obj, int32_t a, int32_t b, int32_t c, int32_t separateMarks);
// Also reaching through each member's ZR:property(ref), with the referenced object's
// breakRefObj and mendRefObj around its walk.
pseq* GetConnectedSetWithRefs(Snapper* obj, int32_t a, int32_t b, int32_t c);
pseq* GetGroupSet(Snapper* obj, int32_t a, int32_t b);
pseq* GetGroupSetEx(Snapper* obj, int32_t a, int32_t b, int32_t c);
// Every snapper reached through any connection, without stop tests; a new set.
HashSet* GetGroupHashSet(Snapper* obj, int buckets);
typedef void (*SnapperVisitor)(Snapper* obj, void* data);
void ForEachConnectedWithRefs(Snapper* obj, SnapperVisitor fn, void* data, int32_t a, int32_t b,
                              int32_t c);
void ForEachInGroup(Snapper* obj, SnapperVisitor fn, void* data, int32_t a, int32_t b);
int32_t IsInConnectedSet(Snapper* obj, Snapper* other);
void ClearGroupVisited(Snapper* obj);
void ClearConnectedVisited(Snapper* obj);

// Would the neighbour at the snap (at the attach) still be connected with that connection broken.
int32_t IsSnapInLoop(Snapper* obj, Snap* snap);
int32_t IsAttachInLoop(Snapper* obj, Attach* attach);
int32_t IsInConnectLoop(Snapper* obj);

// A connection that holds a piece where it stands without joining it to the other snapper (a
// kitchen cabinet's back on a wall's face): set and group walks pass it by, so selecting,
// moving, copying or deleting the one leaves the other. A package names them through a hook
// (added once); a hook answers for the connection as seen from either end.
typedef bool (*LooseConnectFn)(const Snapper* obj, const Connect* c);
void PutLooseConnectHook(LooseConnectFn fn);
bool IsLooseConnect(const Snapper* obj, const Connect* c);

// Boxes in drawing coordinates over the fully alive members whose class is not hidden.
RectValue GetGroupBoundBox(Snapper* obj);
RectValue GetGroupBoundBoxEx(Snapper* obj, int32_t graphOnly);
RectValue GetGroupBoundBoxWithAttaches(Snapper* obj);
RectValue GetConnectedBoundBox(Snapper* obj);
// Also counts the members that extended the box.
void GetConnectedSetBoundBox(Snapper* obj, RectValue* box, int32_t* count);

void EraseConnectedSet(Snapper* obj);
// The same, its box grown by the margin (drawing units) on every side: labels draw a little past
// the box their text is measured to.
void EraseConnectedSetGrown(Snapper* obj, double margin);
void EraseGroup(Snapper* obj);
int32_t DeleteGroup(Snapper* obj);
// Pieces that stand on a group's members with no join to them (an accessory let go on a run's
// section) stand on nothing once the group is gone: every path that takes a group away takes
// them too. A package with such pieces names them through a hook (added once).
typedef void (*StandingPiecesFn)(const std::vector<Snapper*>& members, std::vector<Snapper*>* out);
void PutStandingPiecesHook(StandingPiecesFn fn);
// The pieces standing on the snappers, each once, none of them one of the snappers.
std::vector<Snapper*> GetStandingPieces(const std::vector<Snapper*>& members);
// The pieces standing on the group's members, recorded in the open undo step and deleted with
// their groups; returns how many went.
int32_t DeleteStandingOnGroup(Snapper* obj);
// While set, the pieces in the set stay (a crop keeps the chosen); null ends it.
void KeepStandingPieces(const HashSet* kept);
// Pools every fully alive member of the connected set but the snapper itself.
void DeleteConnectedOthers(Snapper* obj, int32_t withBox);

// Moves the snapper by the offset and turns it by the angle, its connected set along (turned
// about the snapper's new position), delivers the move notices and queues the redraw.
int32_t MoveConnected(Snapper* obj, PointValue offset, double angle);
// The same for a snapper the caller has moved already: only its connected set moves.
int32_t MoveConnectedOthers(Snapper* obj, PointValue offset, double angle);
// Moves the members of the connected set other than the snapper; answers the box they cover.
RectValue MoveConnectedSet(Snapper* obj, PointValue offset, double angle);
// Moves the snapper and its whole group, without move notices.
int32_t MoveGroup(Snapper* obj, PointValue offset, double angle);
RectValue MoveGroupSet(Snapper* obj, PointValue offset, double angle);
// Carries the snappers connected on the named attach (at the named snap) along.
void MoveAttachConnected(Snapper* obj, EnumSym attachName, PointValue offset, double angle);
void MoveConnectedAlong(Snapper* obj, Connect* connect, PointValue offset, double angle);
void MoveSnapConnected(Snapper* obj, EnumSym snapName, PointValue offset, double angle);

// Notices of a moved member with a notify connection: one per moved snapper, the last kept.
void QueueMoveNotify(Snapper* moved, Snapper* other, double angle, EnumSym zgroup);
void FlushMoveNotifies();
void RetractForNotifyConnects(Snapper* obj);

// 1 when a 3D navigation primitive of the snapper or of its group was destroyed.
int32_t DropGroupNavigate3D(Snapper* obj);
