#pragma once

#include <random>

#include "board_picture.h"

namespace devyatik::drawing {

// A board in the middle of a game: a valid solution with cells left empty,
// about half of the filled ones entered by the player, pencil marks in about a
// third of the empty ones (among them a lone 5 and a full set of nine), and a
// selected cell in about half of the boards.
BoardPicture RandomBoardPicture(std::mt19937& rng);

// About a quarter of the entered digits marked as mistakes, for games that
// show them in another ink.
void MarkMistakes(BoardPicture& picture, std::mt19937& rng);

}  // namespace devyatik::drawing
