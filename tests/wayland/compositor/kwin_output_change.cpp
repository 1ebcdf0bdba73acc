// Preloaded into a headless kwin_wayland (--virtual) so that its screen casts
// send frames at all. KWin 5.27 records a frame of an output's stream each
// time the output emits Output::outputChange(damage), and only its DRM
// backend emits that: on the virtual outputs a stream is created, negotiated
// and then stays silent. Here each output emits it once its picture is
// painted, with its whole area as the damage.
//
// The stream then copies the picture with textureForOutput(), which on the
// virtual backend blits from whatever framebuffer is on top of KWin's stack.
// The scene has taken the output's framebuffer off by then, and a frame the
// stream holds back to keep to its rate is copied later from a timer, outside
// any paint: with nothing on the stack KWin crashes in the blit. So the
// output's last painted framebuffer is put on the stack around each copy.
//
// KWin installs no headers for these classes, so the few members used are
// declared below under the names libkwin.so.5 exports. libkwin is not linked
// -Bsymbolic: its calls to its own exported members (and the vtable and
// signal-connection slots that name them) are resolved by the dynamic linker,
// which lets the definitions here stand in for KWin's. Each calls KWin's own,
// found with dlsym(RTLD_NEXT).

#include <QRect>
#include <QRegion>

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <variant>

class QImage;

namespace KWin {

class GLTexture;

class GLFramebuffer {
public:
    static void pushFramebuffer(GLFramebuffer *framebuffer);
    static void popFramebuffer();
};

class RenderTarget {
public:
    std::variant<GLFramebuffer *, QImage *> nativeHandle() const;
};

class RenderLayer;

class Output {
public:
    QRect geometry() const;
    void outputChange(const QRegion &damage);  // a Qt signal: calling it emits it
};

class Compositor {
public:
    void addOutput(Output *output);
    void removeOutput(Output *output);
    void addSuperLayer(RenderLayer *layer);
    void paintPass(RenderLayer *layer, RenderTarget *target, const QRegion &region);
};

class AbstractEglBackend {
public:
    std::shared_ptr<GLTexture> textureForOutput(Output *output) const;
};

}  // namespace KWin

namespace {

// KWin's own definition of a member, as a plain function taking `this` first
// (after the hidden result pointer, as the member itself does).
template <typename Function>
Function kwins(const char *symbol) {
    void *address = dlsym(RTLD_NEXT, symbol);
    if (address == nullptr) {
        // Another KWin than 5.27: better no compositor than one whose streams
        // silently never start.
        std::fprintf(stderr, "kwin_output_change: KWin has no %s\n", symbol);
        std::abort();
    }
    Function function = nullptr;
    std::memcpy(&function, &address, sizeof function);
    return function;
}

struct OutputState {
    KWin::Output *output;
    KWin::GLFramebuffer *painted = nullptr;  // its last picture (none with QPainter)
};

// An output's picture is its workspace layer, painted by paintPass() with its
// sublayers (the cursor among them) inside; the layer is added
// (addSuperLayer) while the compositor adds the output.
std::map<KWin::RenderLayer *, OutputState> layer_outputs;
KWin::Output *output_being_added = nullptr;

}  // namespace

void KWin::Compositor::addOutput(Output *output) {
    static const auto kwin = kwins<void (*)(Compositor *, Output *)>("_ZN4KWin10Compositor9addOutputEPNS_6OutputE");
    output_being_added = output;
    kwin(this, output);
    output_being_added = nullptr;
}

void KWin::Compositor::removeOutput(Output *output) {
    static const auto kwin =
        kwins<void (*)(Compositor *, Output *)>("_ZN4KWin10Compositor12removeOutputEPNS_6OutputE");
    std::erase_if(layer_outputs, [output](const auto &entry) { return entry.second.output == output; });
    kwin(this, output);
}

void KWin::Compositor::addSuperLayer(RenderLayer *layer) {
    static const auto kwin =
        kwins<void (*)(Compositor *, RenderLayer *)>("_ZN4KWin10Compositor13addSuperLayerEPNS_11RenderLayerE");
    kwin(this, layer);
    if (output_being_added != nullptr) layer_outputs.insert_or_assign(layer, OutputState{output_being_added});
}

void KWin::Compositor::paintPass(RenderLayer *layer, RenderTarget *target, const QRegion &region) {
    static const auto kwin = kwins<void (*)(Compositor *, RenderLayer *, RenderTarget *, const QRegion &)>(
        "_ZN4KWin10Compositor9paintPassEPNS_11RenderLayerEPNS_12RenderTargetERK7QRegion");
    kwin(this, layer, target, region);
    // Sublayers are painted by nested calls, and are in no output's entry.
    const auto found = layer_outputs.find(layer);
    if (found == layer_outputs.end()) return;
    const auto handle = target->nativeHandle();
    const auto framebuffer = std::get_if<GLFramebuffer *>(&handle);
    found->second.painted = framebuffer != nullptr ? *framebuffer : nullptr;
    // The damage is in the output's own logical coordinates, as the DRM
    // backend gives it; the stream scales it to the output's pixels.
    const QRect area = found->second.output->geometry();
    found->second.output->outputChange(QRegion(0, 0, area.width(), area.height()));
}

std::shared_ptr<KWin::GLTexture> KWin::AbstractEglBackend::textureForOutput(Output *output) const {
    static const auto kwin = kwins<std::shared_ptr<GLTexture> (*)(const AbstractEglBackend *, Output *)>(
        "_ZNK4KWin18AbstractEglBackend16textureForOutputEPNS_6OutputE");
    for (const auto &[layer, state] : layer_outputs) {
        if (state.output != output || state.painted == nullptr) continue;
        GLFramebuffer::pushFramebuffer(state.painted);
        auto texture = kwin(this, output);
        GLFramebuffer::popFramebuffer();
        return texture;
    }
    return kwin(this, output);
}
