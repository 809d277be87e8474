// Connections: each snapper keeps one record per connection it sees, naming the snapper at the
// far end, the angle in its own frame, the zgroup and whether it is broken. Unbroken connections
// carry movement; broken ones still record the neighbourhood. Also the set of live snappers.
#pragma once

#include <cstdint>

#include "kernel/basic/enum.h"

struct Snapper;
struct Snap;
struct Attach;

constexpr uint32_t kConnectBroken = 1u << 0;
constexpr uint32_t kConnectNotify = 1u << 1;

struct Connect {
    Connect* next;
    Connect* prev;  // the previous record or the sentinel
    Snapper* other;
    double angle;    // [0, 2 pi), in the owner's frame
    EnumSym zgroup;  // never ZR:zgroup(none)
    uint32_t flags;
};

int32_t IsConnectAngleEqual(double a, double b);

Connect* NewConnect(Snapper* other, double angle, EnumSym zgroup, int32_t broken);
void AddConnect(Snapper* obj, Snapper* other, double angle, EnumSym zgroup);
void AddConnectOnce(Snapper* obj, Snapper* other, double angle, EnumSym zgroup);
void ConnectBoth(Snapper* obj, Snapper* other, double angle, EnumSym zgroup);
// ConnectBoth for a pair with no connection yet, as the caller knows: obj's list is not searched,
// so that an object linked to thousands (a multi-selection) takes each new one in constant time.
void ConnectBothUnlinked(Snapper* obj, Snapper* other, double angle, EnumSym zgroup);
double ReverseConnectAngle(const Snapper* obj, double angle, const Snapper* other);
void ConnectSnap(Snapper* obj, Snapper* other, Snap* snap, EnumSym zgroup);
void AddStoredConnect(Snapper* obj, Snapper* other, double angle, EnumSym zgroup, int32_t broken,
                      int32_t notify);

void UnlinkConnect(Connect* connect);
void RemoveConnect(Snapper* obj, Connect* connect);
void RemoveConnectsByGroup(Snapper* obj, EnumSym zgroup);
void DisconnectPair(Snapper* obj, Snapper* other);
void ClearConnects(Snapper* obj);
void FreeConnects(Snapper* obj);
void RemoveBrokenSnapConnect(Snapper* obj, Snap* snap);
void RemakeSnapConnect(Snapper* obj, Snap* snap);
void RemakeSnapConnectAll(Snapper* obj, Snap* snap);
void RemakeConnectAtAngle(Snapper* obj, double angle, Snap* snap);

Connect* GetObjConnects(const Snapper* obj);
Snapper* GetConnectObj(const Connect* connect);
Snapper* FindConnectByAngle(const Snapper* obj, double angle, EnumSym zgroup);
Snapper* FindConnectByAngleAny(const Snapper* obj, double angle, EnumSym zgroup);
// Every connection of the group stored at the old angle gets the new one, as when a class turned
// a snap since a drawing was saved; answers how many changed.
int32_t ReangleConnections(Snapper* obj, double oldAngle, double newAngle, EnumSym zgroup);
Snapper* FindUnbrokenConnectAtAngle(const Snapper* obj, double angle);
Snapper* FindConnectAtAngle(const Snapper* obj, double angle);
Snapper* FindConnectBySnapGroup(const Snapper* obj, double angle, const Snap* snap);
Snapper* GetSnapConnectRaw(const Snapper* obj, const Snap* snap);
Snapper* GetUnbrokenSnapConnect(const Snapper* obj, const Snap* snap);
Snapper* GetSnapConnect(const Snapper* obj, const Snap* snap);
Snapper* GetSnapEdgeConnect(const Snapper* obj, const Snap* snap);
Snapper* GetCoincidentSnapConnect(const Snapper* obj, const Snap* snap);
void DropCoincidentSnapConnects(Snapper* obj, const Snap* snap);
Snapper* GetConnectByGroup(const Snapper* obj, EnumSym zgroup);
int32_t IsConnectedTo(const Snapper* obj, const Snapper* other);
Snapper* GetSnapBackConnect(const Snapper* obj);
Snapper* GetAttachConnect(const Snapper* obj, const Attach* attach);
int32_t IsAttachConnectBroken(const Snapper* obj, const Attach* attach);
int32_t IsSnapConnectBroken(const Snapper* obj, const Snap* snap);
Snapper* GetSnapNameConnect(const Snapper* obj, EnumSym snapName);
Snapper* GetSnapNamePastEdgeConnect(const Snapper* obj, EnumSym snapName);
Snapper* GetAttachNameConnect(const Snapper* obj, EnumSym attachName);

void SetConnectAngle(Snapper* obj, double angle, const Snap* snap);
void ReplaceConnectAngle(Snapper* obj, double oldAngle, double newAngle, EnumSym zgroup);

void SetConnectsBroken(Snapper* obj, double angle, EnumSym zgroup, int32_t broken);
void SetConnectsBrokenTo(Snapper* obj, Snapper* other, double angle, EnumSym zgroup,
                         int32_t broken);
void BreakConnectAt(Snapper* obj, double angle, EnumSym zgroup);
void MendConnectAt(Snapper* obj, double angle, EnumSym zgroup);
void BreakSnapConnect(Snapper* obj, const Snap* snap);
void MendSnapConnect(Snapper* obj, const Snap* snap);
void BreakSnapNameConnect(Snapper* obj, EnumSym snapName);
void MendSnapNameConnect(Snapper* obj, EnumSym snapName);
void SafeBreakSnapNameConnect(Snapper* obj, EnumSym snapName);
void SafeMendSnapNameConnect(Snapper* obj, EnumSym snapName);
void SetAttachConnectsBroken(Snapper* obj, const Attach* attach, int32_t broken);
void BreakAttachNameConnect(Snapper* obj, EnumSym attachName);
void MendAttachNameConnect(Snapper* obj, EnumSym attachName);
void SafeBreakAttachNameConnect(Snapper* obj, EnumSym attachName);
void SafeMendAttachNameConnect(Snapper* obj, EnumSym attachName);
void SetConnectsToBroken(Snapper* obj, Snapper* other, int32_t broken);
void SetAllConnectsBroken(Snapper* obj, int32_t broken);
void SetConnectsBrokenByGroup(Snapper* obj, EnumSym zgroup, int32_t broken);
void BreakConnectsByGroup(Snapper* obj, EnumSym zgroup);
void MendConnectsByGroup(Snapper* obj, EnumSym zgroup);
void SetMultiSelectConnectsBroken(Snapper* obj, int32_t broken);
void HoldConnectsTo(Snapper* obj, Snapper* other, int32_t hold);

int32_t CountConnects(const Snapper* obj);
int32_t CountConnectsAt(const Snapper* obj, double angle, EnumSym zgroup);
typedef int32_t (*SnapperPredicate)(const Snapper* obj);
int32_t CountConnectsIf(const Snapper* obj, SnapperPredicate predicate);
int32_t CountConnectsIf2(const Snapper* obj, SnapperPredicate predicate, SnapperPredicate second);
int32_t CountNonEdgeConnects(const Snapper* obj);
int32_t CountUnbrokenNonEdgeConnects(const Snapper* obj);
int32_t CountBrokenConnects(const Snapper* obj);
int32_t CountUnbrokenConnects(const Snapper* obj);

void RegisterAlive(const Snapper* obj);
void UnregisterAlive(const Snapper* obj);
int32_t IsAlive(const void* address);
int32_t IsFullyAlive(const Snapper* obj);
void FreeAliveSet();
