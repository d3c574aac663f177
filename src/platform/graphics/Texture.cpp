/*
 * Copies texture settings and issues version numbers from one atomic counter shared by all
 * textures, starting at 1.
 */
#include "platform/graphics/Texture.h"

#include <atomic>

namespace graphics {

// The version is deliberately absent from this list, so its default initialiser gives the copy a
// fresh number.
Texture::Texture(const Texture& other)
    : engine::Object(other),
      filterMode(other.filterMode),
      wrapMode(other.wrapMode),
      mWidth(other.mWidth),
      mHeight(other.mHeight) {}

uint64_t Texture::NextVersion() {
    static std::atomic<uint64_t> counter{0};
    return ++counter;
}

}  // namespace graphics
