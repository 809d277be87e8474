// Replicating the selection: the selected object with everything connected to it copied a given
// number of times and laid out along a line, around a circle, along an arc or in theatre rows
// curved around a stage; the source and the copies end as one multi-selection. The group goes
// into the replicate's own buffer (a private file in the clipboard's group format) once and is
// pasted from there for every copy: the user's clipboard is left as it was. Every layout runs
// with screen updates blocked, ends with one redraw and is one undo step; after 800 ms a
// progress window shows the remaining time and offers Cancel, also while the copies are taken
// into the selection after the last one.
#pragma once

#include <cstdint>
#include <functional>

#include "kernel/basic/geom.h"

struct Snapper;

int32_t IsReplicating();
// Each answers 1 when the layout was done, 0 when it was refused, failed or cancelled; they run
// inside the frame of RunReplicateLayout. The count n includes the source.
int32_t ReplicateLine(double angle, double distance, int32_t n);
int32_t ReplicateCircle(double radius, int32_t n);
int32_t ReplicateArc(int32_t up, double radius, double degrees, int32_t n);
int32_t ReplicateTheater(double backRadius, double stageRadius, double gap, double rowGap,
                         double angle);
// The frame of every layout: busy cursor, screen updates blocked, the replicating flag, the one
// redraw at the end.
int32_t RunReplicateLayout(const std::function<int32_t()>& layout, int32_t theatre);
// What stands for the selection: a multi-selection's first live member, else the selection.
Snapper* GetReplicateSource(Snapper* selection);

// The seats of a theatre row of radius r for seats w wide with the gap e over the angle a
// (radians); a row where w + e is 0 has no seats.
struct TheaterRowSeats {
    int32_t count;
    double start;
    double step;
};
TheaterRowSeats GetTheaterRowSeats(double r, double w, double e, double a);
// The radii of the rows: the first at the stage radius, each next one box depth and row gap
// farther, while the back radius less the depth stays beyond it.
int32_t CountTheaterRows(double backRadius, double stageRadius, double depth, double rowGap);

// The progress window's Cancel, and the progress of a layout begun at t0: stage 0 while the
// copies are made, stage 1 while they are taken into the selection after the last one.
void CancelReplicate();
void ShowReplicateProgress(double t0, int32_t total, int32_t done, int32_t stage);
// Tests follow the progress: the watch sees every step, and the window shows after afterMs.
typedef void (*ReplicateProgressWatch)(int32_t stage, int32_t done, int32_t total);
void SetReplicateProgressWatch(ReplicateProgressWatch watch, double afterMs);
