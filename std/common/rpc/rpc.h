// The renderer content marker RPCObject: a place in the drawing where a renderer content file
// (".rpc") belongs, its path in the property rpcPath and in its tooltip, never printed; and its
// file dialog "RPCPopup", which shows and changes the selected marker's path and browses for a
// file. No part of the program reads the file itself.
#pragma once

#include <cstdint>

struct Graph;
struct Snapper;

void InitRPCObjectClass();
int32_t IsRPCObject(const Snapper* obj);

// The marker's graph for its radius: two circles, and on a placed marker (inToolbox 0) an arrow
// along +x; the text "RPC" of the sample or of the placed marker.
Graph* MakeRPCGraph(double radius, int32_t inToolbox);
// The tooltip's text: the resource text, a colon, and the path on the next line.
void FormatRPCTooltip(const Snapper* obj, char* text, int size);

void ShowRPCPopup();
void OpenRPCPopup();
// The dialog's work as its widgets call it.
void RefreshRPCFileField();
void ApplyRPCPopup();
void BrowseRPCFile();
