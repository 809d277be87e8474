// The toolbox pictures of small things: on a primary screen 800 pixels wide or less they are
// drawn larger, so that they stay recognisable in the smaller toolbox.
#pragma once

struct Graph;
struct Snapper;

// The copy's scale set when the screen is that narrow (below 801 pixels); the graph back.
Graph* ScaleToolboxShapeForScreen(Graph* shape, double scale, int screenWidth);
Graph* ScaleToolboxShapeOnSmallScreen(Graph* shape, double scale);
// A copy of the object's plan graph at twice its size, whatever the screen.
Graph* ToolboxShapeDoubled(Snapper* obj);
