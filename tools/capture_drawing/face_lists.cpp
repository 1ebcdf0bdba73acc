/*
 * Two fixed tables of typefaces, each row giving the name a face is looked up by, the source
 * ResolveFont takes and the weight to ask for. Nothing is checked here: a face that is not
 * installed shows up as MissingFace only when its font is resolved. Game looks find their faces by
 * exact name, so renaming a row they use makes them throw std::logic_error.
 */
#include "face_lists.h"

namespace devyatik::drawing {

// The name need not match the weight: "DejaVu Sans ExtraLight" asks for Thin (100) and gets the
// 200 style, within ResolveFont's slack of 150.
std::vector<FontFace> TemplateFaces() {
    return {
        {"DejaVu Sans", "DejaVu Sans", Weight::Normal},
        {"DejaVu Sans Bold", "DejaVu Sans", Weight::Bold},
        {"DejaVu Serif", "DejaVu Serif", Weight::Normal},
        {"DejaVu Sans Mono", "DejaVu Sans Mono", Weight::Normal},
        {"DejaVu Sans ExtraLight", "DejaVu Sans", Weight::Thin},
        {"Nimbus Sans", "Nimbus Sans", Weight::Normal},
        {"Nimbus Roman", "Nimbus Roman", Weight::Normal},
        {"Nimbus Mono PS", "Nimbus Mono PS", Weight::Normal},
        {"URW Bookman", "URW Bookman", Weight::Normal},
        {"P052", "P052", Weight::Normal},
        {"C059", "C059", Weight::Normal},
        {"URW Gothic", "URW Gothic", Weight::Normal},
        {"Tahoma", "/usr/share/wine/fonts/tahoma.ttf", Weight::Normal},
    };
}

// No name here repeats one above; the lookup in game_looks.cpp tries the template faces first and
// would never reach a duplicate.
std::vector<FontFace> UnseenFaces() {
    return {
        {"Liberation Sans", "Liberation Sans", Weight::Normal},
        {"Liberation Serif", "Liberation Serif", Weight::Normal},
        {"Liberation Mono", "Liberation Mono", Weight::Normal},
        {"FreeSans", "FreeSans", Weight::Normal},
        {"FreeSerif", "FreeSerif", Weight::Normal},
        {"FreeMono", "FreeMono", Weight::Normal},
        {"Roboto Thin", "Roboto", Weight::Thin},
        {"Roboto Bold", "Roboto", Weight::Bold},
        {"Lato Light", "Lato", Weight::Light},
        {"Lato Black", "Lato", Weight::Black},
        {"Open Sans", "Open Sans", Weight::Normal},
        {"Cantarell", "Cantarell", Weight::Normal},
        {"Hack", "Hack", Weight::Normal},
        {"Inconsolata", "Inconsolata", Weight::Normal},
        {"Comic Neue", "Comic Neue", Weight::Normal},
        {"Linux Libertine", "Linux Libertine O", Weight::Normal},
        {"EB Garamond", "EB Garamond 12", Weight::Normal},
        {"Carlito", "Carlito", Weight::Normal},
        {"Caladea", "Caladea", Weight::Normal},
        {"Fira Code", "Fira Code", Weight::Normal},
    };
}

}  // namespace devyatik::drawing
