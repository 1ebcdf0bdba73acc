#pragma once

#include <vector>

#include "font_face.h"

namespace devyatik::drawing {

// The faces the reader's digit templates are made from.
std::vector<FontFace> TemplateFaces();

// Faces the reader never saw while it was built: how it copes with them is
// how it will cope with an unknown game.
std::vector<FontFace> UnseenFaces();

}  // namespace devyatik::drawing
