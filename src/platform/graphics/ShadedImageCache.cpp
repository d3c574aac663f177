/*
 * Keeps finished pictures in one process-wide map and reuses each while its stamp stays the same.
 * The public methods turn their inputs into a key and a stamp and hand Lookup a function that
 * makes the picture; Lookup runs it on a miss and marks the entry as used in the current frame.
 * EndFrame advances the frame counter and drops entries left unused, while the hook given to
 * engine::World replaces the whole state.
 */
#include "platform/graphics/ShadedImageCache.h"

#include "platform/engine/World.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Shader.h"
#include "platform/graphics/Texture.h"

namespace graphics {

namespace {
using Key = std::tuple<int, uint64_t, uint64_t, uint64_t>;  // kind, a, b, c

struct Entry {
    uint64_t stamp = 0;
    Surface result;
    int lastUsed = 0;
};

struct State {
    std::map<Key, Entry> entries;
    int frame = 0;
    int shades = 0;
};
State& S() {
    static State s;
    static bool hooked = (engine::World::AddResetHook([] { S() = State{}; }), true);
    (void)hooked;
    return s;
}

uint64_t IdOf(const engine::Object* o) {
    const engine::ObjectId id = o->id();
    return (uint64_t(id.generation) << 32) | id.index;
}

// A new stamp overwrites the entry under its key instead of adding another. An empty result does
// not count as a hit, so build runs again at the next lookup. Build may call Lookup itself, since
// a std::map reference survives insertions, but it must not erase this entry.
template <class Build>
Surface Lookup(const Key& key, uint64_t stamp, Build build) {
    State& s = S();
    Entry& e = s.entries[key];
    e.lastUsed = s.frame;
    if (!e.result || e.stamp != stamp) {
        e.result = build();
        e.stamp = stamp;
    }
    return e.result;
}
}  // namespace

Surface ShadedImageCache::Shaded(Texture* texture, const Material* material) {
    if (!engine::IsAlive(texture))
        return {};
    const Surface& source = texture->surface();
    const Shader* shader = material ? material->shader() : nullptr;
    if (!shader || shader->name() == Shader::kDefault)
        return source;
    // Keyed by what the material shades like rather than by the material, so copies of a material share.
    return Lookup({0, IdOf(texture), material->shadingKey(), 0}, texture->version(), [&] {
        ++S().shades;
        Surface out = shader->Apply(*material, source);
        return out ? out : source;
    });
}

Surface ShadedImageCache::Tinted(const Surface& picture, uint64_t key, engine::Color32 tint) {
    if (!picture)
        return picture;
    const uint64_t packed = (uint64_t(tint.r) << 16) | (uint64_t(tint.g) << 8) | tint.b;
    return Lookup({1, reinterpret_cast<uintptr_t>(picture.get()), packed, 0}, key, [&] {
        picture.Flush();
        Surface out(picture.width(), picture.height());
        // Adding one lets a shift by 8 replace a division by 255: a tint of 255 becomes 256 and
        // changes nothing, and 127 turns 200 into 200 * 128 >> 8 = 100. No channel grows, so none
        // rises above its premultiplied alpha.
        const uint32_t tr = tint.r + 1, tg = tint.g + 1, tb = tint.b + 1;
        for (int y = 0; y < picture.height(); ++y) {
            const uint32_t* in = picture.row(y);
            uint32_t* o = out.row(y);
            for (int x = 0; x < picture.width(); ++x) {
                const uint32_t p = in[x];
                o[x] = (p & 0xff000000u) | (((((p >> 16) & 255) * tr) >> 8) << 16) |
                       (((((p >> 8) & 255) * tg) >> 8) << 8) | (((p & 255) * tb) >> 8);
            }
        }
        out.MarkDirty();
        return out;
    });
}

Surface ShadedImageCache::Reduced(const Surface& picture, uint64_t key, int levels) {
    if (!picture || levels <= 0)
        return picture;
    Surface current = picture;
    for (int level = 1; level <= levels; ++level) {
        if (current.width() < 2 || current.height() < 2)
            break;
        const Surface parent = current;
        // Every level has its own entry and is made from the level before it, so asking for level
        // 3 also keeps levels 1 and 2 in use. An odd last column or row is left out: a width of 5
        // gives 2.
        current = Lookup({2, reinterpret_cast<uintptr_t>(picture.get()), uint64_t(level), 0}, key, [&] {
            parent.Flush();
            const int w = parent.width() / 2, h = parent.height() / 2;
            Surface out(w, h);
            for (int y = 0; y < h; ++y) {
                const uint32_t* r0 = parent.row(2 * y);
                const uint32_t* r1 = parent.row(2 * y + 1);
                uint32_t* o = out.row(y);
                for (int x = 0; x < w; ++x) {
                    const uint32_t a = r0[2 * x], b = r0[2 * x + 1], c = r1[2 * x], d = r1[2 * x + 1];
                    // Sums two channels at once in 16-bit lanes; 4 * 255 + 2 = 1022 cannot carry
                    // into the next lane. The added 2 rounds: 10, 11, 12 and 13 give 48 >> 2 = 12.
                    const uint32_t rb =
                        ((a & 0x00ff00ffu) + (b & 0x00ff00ffu) + (c & 0x00ff00ffu) + (d & 0x00ff00ffu) + 0x00020002u) >>
                        2;
                    const uint32_t ag = (((a >> 8) & 0x00ff00ffu) + ((b >> 8) & 0x00ff00ffu) +
                                         ((c >> 8) & 0x00ff00ffu) + ((d >> 8) & 0x00ff00ffu) + 0x00020002u) >>
                                        2;
                    o[x] = (rb & 0x00ff00ffu) | ((ag & 0x00ff00ffu) << 8);
                }
            }
            out.MarkDirty();
            return out;
        });
    }
    return current;
}

Surface ShadedImageCache::Picture(uint64_t key, uint64_t stamp, const std::function<Surface()>& build) {
    return Lookup({3, key, 0, 0}, stamp, build);
}

void ShadedImageCache::EndFrame() {
    State& s = S();
    ++s.frame;
    // An entry last used in frame 10 stays through frame 13 and goes when the counter reaches 14.
    std::erase_if(s.entries, [&](const auto& kv) { return s.frame - kv.second.lastUsed > 3; });
}

void ShadedImageCache::Clear() {
    S().entries.clear();
}
int ShadedImageCache::shadeCount() {
    return S().shades;
}
size_t ShadedImageCache::size() {
    return S().entries.size();
}

}  // namespace graphics
