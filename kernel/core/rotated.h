// Deferred rotation notices: an object turned during a command hears of it once, in the update
// step after the command, through its class slot rotated.
#pragma once

struct Snapper;

void NotifyRotatedLater(Snapper* obj);
void CancelRotatedNotice(Snapper* obj);
// Calls slot rotated of every queued object still fully alive, then forgets them. Objects queued
// by those calls wait for the next flush.
void FlushRotatedNotices();
void ClearRotatedNotices();
void FreeRotatedNotices();
int CountRotatedNotices();
