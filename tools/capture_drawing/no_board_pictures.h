#pragma once

#include <QImage>

#include <string>
#include <vector>

namespace devyatik::drawing {

struct NoBoardPicture {
    std::string Name;
    QImage Image;
};

// 477 x 477 screen areas with no board in them, some with grids, lines and
// digits that a careless reader could take for one: a desktop with windows,
// a photograph, noise, blank black and white screens, a page of text, a
// spreadsheet, a chess board.
std::vector<NoBoardPicture> NoBoardPictures();

}  // namespace devyatik::drawing
