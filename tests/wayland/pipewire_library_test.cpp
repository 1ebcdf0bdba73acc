// PipeWire's functions are looked up by name at run time, so a misspelt or
// forgotten name would show only in a Wayland session, as a crash or a
// refusal: here every one must be found in the installed library.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "pipewire_library.h"

namespace devyatik {
namespace {

using AnyFunction = void (*)();
static_assert(sizeof(PipeWireLibrary) % sizeof(AnyFunction) == 0, "PipeWireLibrary holds function pointers only");

TEST(PipeWireLibrary, FindsEveryFunctionOnceLoaded) {
    std::string problem;
    const PipeWireLibrary* library = LoadPipeWire(problem);
    ASSERT_NE(library, nullptr) << problem;
    EXPECT_EQ(problem, "");
    std::array<AnyFunction, sizeof(PipeWireLibrary) / sizeof(AnyFunction)> functions{};
    std::memcpy(functions.data(), library, sizeof(PipeWireLibrary));
    for (std::size_t i = 0; i < functions.size(); ++i) EXPECT_NE(functions[i], nullptr) << "function " << i;
    EXPECT_EQ(LoadPipeWire(problem), library) << "loaded once";
}

}  // namespace
}  // namespace devyatik
