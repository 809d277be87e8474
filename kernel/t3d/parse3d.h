// The Viz3I text reader: reads a text file into the current tree (GetViz3IRoot), gathering its
// entities under a root block named "root".
#pragma once

#include <string>

struct strseq;

// Scale multiplies block positions, points, vertices and sphere radii (not disk radii, not
// normals). The names of the blocks and meshes read are appended to the sequences given.
void Parse3D(const char* fileName, double scale, strseq* blockNames, strseq* meshNames);
// The same of text in memory (a drawing's stored model); the name stands for the file in the
// messages.
void Parse3DText(const std::string& text, const char* name, double scale, strseq* blockNames,
                 strseq* meshNames);
