// Toolbox pictures the product's classes share.
#pragma once

struct Graph;
struct Snapper;

// A copy of the object's own plan graph drawn at twice its size.
Graph* CopyGraphScaled2(Snapper* obj);
