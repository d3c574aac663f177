/*
 * Holds the shaders in a map by name and runs their functions on pictures. Find adds the built-in
 * shaders on its first call, then looks the name up; the Apply methods fall back to the plain
 * function, or to the source itself, when a definition lacks the more specific one.
 */
#include "platform/graphics/Shader.h"

#include <cmath>
#include <memory>
#include <mutex>

#include "platform/graphics/ChromaKeyShader.h"
#include "platform/graphics/PanelFilterShader.h"
#include "platform/graphics/StillShader.h"

namespace graphics {

namespace {
std::map<std::string, std::unique_ptr<Shader>, std::less<>>& Registry() {
    static std::map<std::string, std::unique_ptr<Shader>, std::less<>> registry;
    return registry;
}
void RegisterBuiltins() {
    static std::once_flag once;
    std::call_once(once, [] {
        Shader::Register(
            {Shader::kDefault, [](const Material&, const Surface& s) { return s; }, {}, {}, "", {}, false});
        Shader::Register(PanelFilterShader::Definition());
        Shader::Register(ChromaKeyShader::Definition());
        Shader::Register(StillShader::Definition());
    });
}
}  // namespace

void Shader::Register(Definition definition) {
    // The name is copied first because the definition is moved into the new Shader. Replacing a
    // shader destroys the old one, so pointers that Find gave out for that name must not be used
    // afterwards.
    std::string key = definition.name;
    Registry()[key] = std::make_unique<Shader>(std::move(definition));
}

const Shader* Shader::Find(std::string_view name) {
    RegisterBuiltins();
    auto& reg = Registry();
    auto it = reg.find(name);
    return it == reg.end() ? nullptr : it->second.get();
}

Surface Shader::Apply(const Material& material, const Surface& source) const {
    if (!mDef.function || !source)
        return source;
    return mDef.function(material, source);
}

Surface Shader::ApplyAtDrawnSize(const Material& material, const Surface& sampled, const Sampler& sample) const {
    if (mDef.drawnSize && sampled)
        return mDef.drawnSize(material, sampled, sample);
    return Apply(material, sampled);
}

// On a miss `out` keeps its value, so a caller can fill in its own fallback beforehand.
bool Shader::HasDefaultFloat(std::string_view property, float& out) const {
    auto it = mDef.floatDefaults.find(property);
    if (it == mDef.floatDefaults.end())
        return false;
    out = it->second;
    return true;
}

bool Shader::HasDefaultColor(std::string_view property, engine::Color& out) const {
    auto it = mDef.colorDefaults.find(property);
    if (it == mDef.colorDefaults.end())
        return false;
    out = it->second;
    return true;
}

int Shader::QuarterTurns(float radians) {
    if (!std::isfinite(radians))
        return 0;
    const double turns = radians / (3.14159265358979 / 2.0);
    const double nearest = std::round(turns);
    // The tolerance is a thousandth of a quarter turn, which absorbs float rounding of pi / 2. An
    // eighth turn gives 0.5 and counts as upright.
    if (std::fabs(turns - nearest) > 1e-3)
        return 0;
    const long k = static_cast<long>(nearest) % 4;
    // The remainder keeps the sign in C++: -pi / 2 gives -1, which becomes 3.
    return static_cast<int>(k < 0 ? k + 4 : k);
}

}  // namespace graphics
