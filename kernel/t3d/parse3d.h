// The Viz3I text reader: reads a text file into the current tree (GetViz3IRoot), gathering its
// entities under a root block named "root".
#pragma once

struct strseq;

// Scale multiplies block positions, points, vertices and sphere radii (not disk radii, not
// normals). The names of the blocks and meshes read are appended to the sequences given.
void Parse3D(const char* fileName, double scale, strseq* blockNames, strseq* meshNames);
