#pragma once

#include <QFont>

namespace devyatik {

// Tahoma at 11 pixels, the face the layout was drawn for; where no Tahoma is
// installed, the nearest sans-serif at the same pixel size.
QFont WindowFont();

}  // namespace devyatik
