// Lining up and spacing the clusters of the current multi-selection: the four alignments of the
// Arrange menu and the four distributions of the Distribute dialog. A cluster is what hangs
// together through its own connections; it moves as one. Each operation is one undo step.
#pragma once

#include <cstdint>
#include <vector>

#include "kernel/basic/geom.h"

void AlignMultiSelect(int32_t kind);  // kAlignLeft ... kAlignDown of arrangecmd.h
void AlignMultiSelectLeft();
void AlignMultiSelectRight();
void AlignMultiSelectUp();
void AlignMultiSelectDown();

// 1 when the current multi-selection holds more than one live cluster.
int32_t CanDistribute();
void DistributeCentersX();
void DistributeEdgesX();
void DistributeCentersY();
void DistributeEdgesY();

// The rule on one axis: the lower coordinates and sizes of the clusters, in any order; answers
// the new lower coordinate of each (unchanged for the two outer ones and for fewer than three).
std::vector<double> DistributeLowers(const std::vector<double>& lowers,
                                     const std::vector<double>& sizes, int32_t centres);
