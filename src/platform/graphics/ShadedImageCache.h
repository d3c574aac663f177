#pragma once
// Shaded and tinted pictures, kept per (texture, material) while their inputs are unchanged, so drawing an
// unchanged picture costs no shading. Entries not used for a few frames are dropped.
#include <cstdint>
#include <functional>
#include <map>
#include <tuple>

#include "platform/engine/Color.h"
#include "platform/graphics/Surface.h"

namespace graphics {

class Material;
class Texture;

class ShadedImageCache {
public:
    // The texture through the material's shader (the texture itself without a material).
    static Surface Shaded(Texture* texture, const Material* material);
    // The picture with its colour channels multiplied by `tint` (alpha stays); `key` names the picture's
    // content (for example a texture version).
    static Surface Tinted(const Surface& picture, uint64_t key, engine::Color32 tint);
    // A copy at most half as large per step while the drawn scale stays below one half (box-filtered), so
    // shrunken photos stay smooth without costly filtering at draw time.
    static Surface Reduced(const Surface& picture, uint64_t key, int levels);
    // A picture made by `build`, kept while it is asked for under the same `key` and `stamp` (text set into a
    // picture, a camera's frame shaded where it is shown); a new stamp makes it anew.
    static Surface Picture(uint64_t key, uint64_t stamp, const std::function<Surface()>& build);
    // Called once per rendered frame; forgets entries unused for a while.
    static void EndFrame();
    static void Clear();
    // How many times a shader ran (tests check the cache).
    static int shadeCount();
    static size_t size();
};

}  // namespace graphics
