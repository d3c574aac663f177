#pragma once
// CPU shaders, registered by name. A shader turns a source picture into a shaded picture using a material's
// properties; the renderer caches the result per (texture version, material version), so a shader runs only
// when its inputs change. The app's shaders are built in: the panel picture filter, the live chroma key and
// the still.
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/engine/Color.h"
#include "platform/graphics/Surface.h"

namespace graphics {

class Material;

class Shader {
public:
    // Shades `source` (premultiplied, top row first) and returns the picture to draw; it may be another size
    // (a quarter turn swaps width and height) or `source` itself when nothing changes.
    using Function = std::function<Surface(const Material& material, const Surface& source)>;
    // Samples another picture into one of the drawn size, standing where the drawn texture stands.
    using Sampler = std::function<Surface(const Surface& picture)>;
    // Shades a texture already sampled at the size it is drawn; `sample` brings the material's other textures
    // to that size in the same place.
    using DrawnSizeFunction =
        std::function<Surface(const Material& material, const Surface& sampled, const Sampler& sample)>;

    static constexpr const char* kPanelFilter = "Quillmoor/PanelFilter";
    static constexpr const char* kChromaKey = "Quillmoor/ChromaKey";
    static constexpr const char* kStill = "Quillmoor/Still";
    // Draws the texture as it is (materials made without a shader name use it).
    static constexpr const char* kDefault = "Quillmoor/Default";

    struct Definition {
        std::string name;
        Function function;
        // Values that GetFloat/GetColor answer for properties a material has not set.
        std::map<std::string, float, std::less<>> floatDefaults;
        std::map<std::string, engine::Color, std::less<>> colorDefaults;
        // A float property applied when drawing (multiplies alpha) instead of when shading, so animating it
        // costs no re-shading; empty for none.
        std::string drawAlphaProperty;
        // Shades at the drawn size, for shaders whose result does not depend on how much of the picture is shown:
        // a live texture is then sampled into the pixels it covers and shaded there, instead of shaded whole.
        DrawnSizeFunction drawnSize;
        // When drawn, the picture is turned by the float "_Rotation" (radians; only whole quarter turns count,
        // clockwise on screen, any other value means upright) and mirrored vertically when "_Scale" < 0.
        bool orientsByRotationScale = false;
    };

    // Quarter turns (0..3) that a "_Rotation" value in radians asks for; 0 for values that are not a whole
    // number of quarter turns.
    static int QuarterTurns(float radians);

    // Adds or replaces a shader.
    static void Register(Definition definition);
    // The shader of that name (built-in ones included), or nullptr.
    static const Shader* Find(std::string_view name);

    const std::string& name() const { return mDef.name; }
    const Definition& definition() const { return mDef; }
    Surface Apply(const Material& material, const Surface& source) const;
    // Shades a texture sampled at the size it is drawn (with `function` for a shader without `drawnSize`).
    Surface ApplyAtDrawnSize(const Material& material, const Surface& sampled, const Sampler& sample) const;
    bool HasDefaultFloat(std::string_view property, float& out) const;
    bool HasDefaultColor(std::string_view property, engine::Color& out) const;

    explicit Shader(Definition def) : mDef(std::move(def)) {}

private:
    Definition mDef;
};

}  // namespace graphics
