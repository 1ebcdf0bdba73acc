#pragma once

#include <optional>
#include <string>

namespace devyatik {

// Why the window cannot start on this desktop, or nothing when an X display
// answers. Checked before Qt starts, which would otherwise abort.
std::optional<std::string> DisplayProblem();

}  // namespace devyatik
