#pragma once

#include <vector>

#include "bitmap.h"

namespace devyatik::reader {

// A long straight edge in a picture: where two neighbouring lines of pixels
// differ along much of a stretch. A board's grid lines give two such edges
// each (one either side of the line), tiles one along each side, so a board
// shows ten rows of them evenly spaced each way. `At` is the edge's place
// across (the pixel before it); `From`..`To` its extent along (inclusive).
struct EdgeChain {
    int At = 0;
    int From = 0;
    int To = 0;
    int Length() const { return To - From + 1; }
};

struct EdgeChains {
    std::vector<EdgeChain> Horizontal;  // At is a row, From/To columns; sorted by At
    std::vector<EdgeChain> Vertical;    // At is a column, From/To rows; sorted by At
};

// Every edge at least `minLength` pixels long, seen in one pass over the picture.
EdgeChains FindEdgeChains(const Bitmap& picture, int minLength);

}  // namespace devyatik::reader
