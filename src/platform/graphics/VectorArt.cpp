/*
 * Keeps the SVG source behind a texture's pixels in a mutex-guarded registry and replays it
 * through librsvg on demand. Remember stores a copy of the bytes under the texture's address with
 * its current version, so it has to run after the pixels received that version. Of hands the
 * document back only while the versions still agree, and Draw parses it on first use, then keeps
 * the parsed handle for later drawings.
 */
#include "platform/graphics/VectorArt.h"

#include <librsvg/rsvg.h>

#include <mutex>
#include <unordered_map>

#include "platform/engine/Debug.h"
#include "platform/engine/World.h"
#include "platform/graphics/FontResources.h"
#include "platform/graphics/Texture.h"

namespace graphics {

struct VectorArt::Handle {
    RsvgHandle* handle = nullptr;
    bool failed = false;
    ~Handle() {
        if (handle)
            g_object_unref(handle);
    }
};

namespace {

struct Entry {
    uint64_t version = 0;
    std::shared_ptr<const VectorArt> art;
};

struct Registry {
    std::mutex lock;
    std::unordered_map<const Texture*, Entry> entries;
};

Registry& Arts() {
    static Registry registry;
    // Runs once, on the first call: the comma expression turns the hook registration into a
    // static's initialiser. A world reset then empties the registry, while art already handed out
    // lives on through its shared_ptr.
    static const bool hooked = (engine::World::AddResetHook([] {
                                    std::lock_guard<std::mutex> guard(registry.lock);
                                    registry.entries.clear();
                                }),
                                true);
    (void)hooked;
    return registry;
}

}  // namespace

VectorArt::VectorArt(std::vector<uint8_t> svg) : mSvg(std::move(svg)) {}

// Defined here because unique_ptr needs the complete Handle to delete it.
VectorArt::~VectorArt() = default;

void VectorArt::Remember(const Texture* texture, std::span<const uint8_t> svg) {
    if (!texture)
        return;
    auto art = std::make_shared<const VectorArt>(std::vector<uint8_t>(svg.begin(), svg.end()));
    Registry& r = Arts();
    std::lock_guard<std::mutex> guard(r.lock);
    r.entries[texture] = {texture->version(), std::move(art)};
}

std::shared_ptr<const VectorArt> VectorArt::Of(const Texture* texture) {
    if (!texture)
        return nullptr;
    Registry& r = Arts();
    std::lock_guard<std::mutex> guard(r.lock);
    const auto it = r.entries.find(texture);
    if (it == r.entries.end())
        return nullptr;
    // Versions are unique across textures, so another texture at the same address never matches either.
    if (it->second.version != texture->version()) {
        // Remembered at version 7 and changed to 8 since, the texture no longer shows this
        // document, so the stale entry is dropped.
        r.entries.erase(it);
        return nullptr;
    }
    return it->second.art;
}

bool VectorArt::Draw(cairo_t* cr, double width, double height) const {
    if (!mHandle) {
        // Created before parsing, so a document that fails is marked once and later calls return
        // false without another parse or warning.
        mHandle = std::make_unique<Handle>();
        FontResources::ReleaseAtExit();  // SVG text brings up the font caches
        GError* error = nullptr;
        mHandle->handle = rsvg_handle_new_from_data(mSvg.data(), mSvg.size(), &error);
        if (!mHandle->handle) {
            mHandle->failed = true;
            engine::Debug::LogWarning(std::string("Vector art: the SVG cannot be parsed (") +
                                      (error ? error->message : "unknown error") + ")");
        }
        if (error)
            g_error_free(error);
    }
    if (mHandle->failed)
        return false;
    const RsvgRectangle viewport{0, 0, width, height};
    GError* error = nullptr;
    const bool drawn = rsvg_handle_render_document(mHandle->handle, cr, &viewport, &error);
    if (error)
        g_error_free(error);
    return drawn;
}

}  // namespace graphics
