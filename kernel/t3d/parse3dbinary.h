// The Viz3I binary reader: the entity of a ".3dc" file becomes the current tree (GetViz3IRoot).
#pragma once

struct strseq;

// Scale multiplies block positions, vertices, points, sphere centres and radii (not normals).
// The names of the blocks and meshes read are appended to the sequences given. A file that
// cannot be opened or unpacked is reported and leaves the current tree empty.
void Parse3DBinary(const char* fileName, double scale, strseq* blockNames, strseq* meshNames);
