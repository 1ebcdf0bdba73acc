#pragma once

#include <string>

#include <pipewire/pipewire.h>

namespace devyatik {

// The PipeWire functions the screen streams call, looked up in
// libpipewire-0.3 the first time a Wayland session's screen is opened rather
// than linked: the library and what it pulls in cost every start of the
// window some 4% of its time to the map and 0.5 MB, on X11 too, where it is
// never used. Named as PipeWire names them, without the pw_.
struct PipeWireLibrary {
    decltype(&pw_thread_loop_new) thread_loop_new;
    decltype(&pw_thread_loop_get_loop) thread_loop_get_loop;
    decltype(&pw_thread_loop_start) thread_loop_start;
    decltype(&pw_thread_loop_stop) thread_loop_stop;
    decltype(&pw_thread_loop_lock) thread_loop_lock;
    decltype(&pw_thread_loop_unlock) thread_loop_unlock;
    decltype(&pw_thread_loop_destroy) thread_loop_destroy;
    decltype(&pw_context_new) context_new;
    decltype(&pw_context_connect) context_connect;
    decltype(&pw_context_connect_fd) context_connect_fd;
    decltype(&pw_context_destroy) context_destroy;
    decltype(&pw_core_disconnect) core_disconnect;
    decltype(&pw_properties_new) properties_new;
    decltype(&pw_stream_new) stream_new;
    decltype(&pw_stream_add_listener) stream_add_listener;
    decltype(&pw_stream_connect) stream_connect;
    decltype(&pw_stream_update_params) stream_update_params;
    decltype(&pw_stream_dequeue_buffer) stream_dequeue_buffer;
    decltype(&pw_stream_queue_buffer) stream_queue_buffer;
    decltype(&pw_stream_destroy) stream_destroy;
};

// The library, loaded and initialised once for the process and never
// unloaded (its threads and hooks may outlive any one user); nothing, with
// `problem` set, when it is not installed or lacks a function.
const PipeWireLibrary* LoadPipeWire(std::string& problem);

}  // namespace devyatik
