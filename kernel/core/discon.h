// Disconnection: taking a snapper away from the one it is connected to. The snaps on the broken
// connection learn that they are free, the attaches they held become active again on both sides,
// both classes are told, edge objects are rebuilt, the moved part is pulled clear and the
// selection follows. Also the drawing canvas's cursor mode and the snaps' snapping switch.
#pragma once

#include <cstdint>

struct Snapper;
struct Snap;

// 1 when the two came apart, 0 when they are still joined through another path.
int32_t TryDisconnect(Snapper* obj, Snapper* other, Snap* snap, double distance,
                      int32_t selectOther);
// Takes the connection at the snap apart even inside a loop; nothing moves.
int32_t ForceLoopDisconnect(Snapper* obj, Snap* snap, Snapper* side);
// For edge-like objects left with too few connections: frees the snaps they sat on and pools them.
int32_t DisconnectAndDelete(Snapper* obj);

void NotifyBrokenConnects(Snapper* obj, Snapper* other);
struct Connect;
void NotifyBrokenSnaps(Snapper* obj, Snapper* other, const Connect* connect);
void QueueLooseSnaps(Snapper* obj);
void QueueLooseSnapsOf(Snapper* obj);
void QueueLooseSnap(Snapper* obj, Snapper* other, Snap* snap);
void ReleaseLooseSnaps();

// A class notice waiting to be sent: snapper, the other, the snapper's snap, the other's snap.
struct DisconnectEntry {
    DisconnectEntry* next;
    Snapper* obj;
    Snapper* other;
    Snap* snap;
    Snap* otherSnap;
};
// Queues the notice unless one for the same pair and the same snap place is queued already.
void QueueDisconnectNotice(const DisconnectEntry& entry);
void SendDisconnectNotices(Snapper* obj);

// The canvas cursor mode: 3 at start.
int32_t GetCursorMode();
void PutCursorMode(int32_t mode);
void RestoreCursorMode();
void RefreshCursorMode();
// The start state (tests).
void ResetCursorMode();

void EnableAllSnaps(Snapper* obj);
void EnableOnlySnap(Snapper* obj, Snap* snap);
void PutSnapEnabled(Snap* snap, int32_t on);
