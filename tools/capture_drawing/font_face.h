#pragma once

#include <QFont>

#include <stdexcept>
#include <string>

namespace devyatik::drawing {

enum class Weight { Thin, Light, Normal, Bold, Black };

// A typeface as a game would pick it: a family fontconfig knows, or the path
// of a font file registered for this process only (Debian's Tahoma lives
// outside fontconfig's folders), and the weight of its digits.
struct FontFace {
    std::string Name;    // as a style's name shows it, e.g. "Roboto Thin"
    std::string Source;  // a family name, or a path starting with '/'
    Weight FaceWeight = Weight::Normal;
};

// Thrown for a face that is not installed or has no style near the weight
// asked for: a corpus row drawn in a substitute face would test nothing.
struct MissingFace : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The face's family at the weight, checked against what the font database
// actually chose; throws MissingFace rather than fall back to another face.
QFont ResolveFont(const std::string& source, Weight weight);

const char* WeightName(Weight weight);

}  // namespace devyatik::drawing
