/*
 * Fills a table of PipeWire function pointers at run time with dlopen and dlsym. The first
 * LoadPipeWire call runs Load and keeps its result in a static, so later calls only read it and a
 * failure, too, lasts until the process ends.
 */
#include "pipewire_library.h"

#include <type_traits>

#include <dlfcn.h>

namespace devyatik {
namespace {

// The soname the -dev package's libpipewire-0.3.so points to.
constexpr const char* kLibrary = "libpipewire-0.3.so.0";

// An empty `problem` is the only mark of success: after a failed lookup `functions` may be partly
// filled.
struct Loaded {
    PipeWireLibrary functions{};
    std::string problem;
};

Loaded Load() {
    Loaded loaded;
    void* library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        loaded.problem = std::string("PipeWire: ") + dlerror();
        return loaded;
    }
    const char* missing = nullptr;
    // The cast takes its type from the field passed in. Only the first missing name is kept: with
    // pw_stream_new and pw_init both absent, the message names pw_stream_new.
    const auto find = [&](auto& function, const char* name) {
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
        if (function == nullptr && missing == nullptr) missing = name;
    };
    PipeWireLibrary& f = loaded.functions;
    find(f.thread_loop_new, "pw_thread_loop_new");
    find(f.thread_loop_get_loop, "pw_thread_loop_get_loop");
    find(f.thread_loop_start, "pw_thread_loop_start");
    find(f.thread_loop_stop, "pw_thread_loop_stop");
    find(f.thread_loop_lock, "pw_thread_loop_lock");
    find(f.thread_loop_unlock, "pw_thread_loop_unlock");
    find(f.thread_loop_destroy, "pw_thread_loop_destroy");
    find(f.context_new, "pw_context_new");
    find(f.context_connect, "pw_context_connect");
    find(f.context_connect_fd, "pw_context_connect_fd");
    find(f.context_destroy, "pw_context_destroy");
    find(f.core_disconnect, "pw_core_disconnect");
    find(f.properties_new, "pw_properties_new");
    find(f.stream_new, "pw_stream_new");
    find(f.stream_add_listener, "pw_stream_add_listener");
    find(f.stream_connect, "pw_stream_connect");
    find(f.stream_update_params, "pw_stream_update_params");
    find(f.stream_dequeue_buffer, "pw_stream_dequeue_buffer");
    find(f.stream_queue_buffer, "pw_stream_queue_buffer");
    find(f.stream_destroy, "pw_stream_destroy");
    // decltype does not evaluate its operand, so naming pw_init here needs no linking.
    decltype(&pw_init) init = nullptr;
    find(init, "pw_init");
    if (missing != nullptr) {
        loaded.problem = std::string("PipeWire: ") + kLibrary + " has no " + missing;
        return loaded;
    }
    // Runs only once every lookup has succeeded, since `init` may be null before that check.
    init(nullptr, nullptr);
    return loaded;
}

}  // namespace

const PipeWireLibrary* LoadPipeWire(std::string& problem) {
    // Concurrent first callers wait here for a single Load.
    static const Loaded loaded = Load();
    if (!loaded.problem.empty()) {
        problem = loaded.problem;
        return nullptr;
    }
    return &loaded.functions;
}

}  // namespace devyatik
