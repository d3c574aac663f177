/*
 * Stores a material's values and tells the drawing code when they change. Setters return early if
 * nothing changes and otherwise call Touch, which takes a new version number. Getters look in the
 * material's own maps first and then in the defaults of the shader, which is looked up by name
 * each time. shadingKey joins the shading version with the versions of the textures in use.
 */
#include "platform/graphics/Material.h"

#include "platform/engine/Debug.h"
#include "platform/graphics/Shader.h"

namespace graphics {

// An unknown name is kept: shader() then gives nullptr and the getters skip the shader defaults.
Material::Material(std::string shaderName) : mShaderName(shaderName.empty() ? Shader::kDefault : shaderName) {
    if (!Shader::Find(mShaderName)) {
        engine::Debug::LogWarning("Material: no shader is registered as '" + mShaderName +
                                  "'; the material draws its texture unshaded");
    }
    Touch();
}

Material::Material(const Material& other)
    : engine::Object(other),
      mShaderName(other.mShaderName),
      mFloats(other.mFloats),
      mColors(other.mColors),
      mTextures(other.mTextures),
      mKeywords(other.mKeywords),
      mShadingVersion(other.mShadingVersion) {
    // The copy shades like the original until either changes, so both can share one shaded picture.
    Touch(false);
}

void Material::SetShader(std::string shaderName) {
    mShaderName = std::move(shaderName);
    Touch();
}

const Shader* Material::shader() const {
    return Shader::Find(mShaderName);
}

// After a shading change both numbers are equal, say 12. A change with affectsShading false then
// makes mVersion 13 and leaves mShadingVersion at 12.
void Material::Touch(bool affectsShading) {
    mVersion = Texture::NextVersion();
    if (affectsShading)
        mShadingVersion = mVersion;
}

void Material::SetFloat(std::string_view property, float value) {
    auto it = mFloats.find(property);
    if (it != mFloats.end() && it->second == value)
        return;
    if (it == mFloats.end()) {
        mFloats.emplace(std::string(property), value);
    } else {
        it->second = value;
    }
    const Shader* s = shader();
    // The shader's draw alpha is multiplied in by Painter::DrawTexture, so changing it needs a new
    // version but no new shaded picture.
    Touch(!(s && !s->definition().drawAlphaProperty.empty() && s->definition().drawAlphaProperty == property));
}

float Material::GetFloat(std::string_view property) const {
    if (auto it = mFloats.find(property); it != mFloats.end())
        return it->second;
    float v = 0;
    if (const Shader* s = shader(); s && s->HasDefaultFloat(property, v))
        return v;
    return 0.0f;
}

void Material::SetColor(std::string_view property, engine::Color value) {
    auto it = mColors.find(property);
    if (it != mColors.end() && it->second == value)
        return;
    mColors[std::string(property)] = value;
    Touch();
}

engine::Color Material::GetColor(std::string_view property) const {
    if (auto it = mColors.find(property); it != mColors.end())
        return it->second;
    engine::Color c;
    if (const Shader* s = shader(); s && s->HasDefaultColor(property, c))
        return c;
    return engine::Color::clear();
}

void Material::SetTexture(std::string_view property, Texture* texture) {
    // Setting the texture a property already holds changes nothing, so the shaded picture stays valid.
    auto it = mTextures.find(property);
    // A property without an entry gets one even for a null texture, and HasProperty then reports
    // it.
    if (it != mTextures.end() && it->second.get() == texture && static_cast<bool>(it->second) == (texture != nullptr))
        return;
    mTextures[std::string(property)] = texture;
    Touch();
}

Texture* Material::GetTexture(std::string_view property) const {
    auto it = mTextures.find(property);
    return it == mTextures.end() ? nullptr : it->second.get();
}

// Only floats and colours can come from shader defaults; a texture counts only once it has been
// set.
bool Material::HasProperty(std::string_view property) const {
    if (mFloats.count(property) || mColors.count(property) || mTextures.count(property))
        return true;
    const Shader* s = shader();
    if (!s)
        return false;
    return s->definition().floatDefaults.count(property) || s->definition().colorDefaults.count(property);
}

void Material::EnableKeyword(std::string_view keyword) {
    if (mKeywords.emplace(keyword).second)
        Touch();
}

void Material::DisableKeyword(std::string_view keyword) {
    auto it = mKeywords.find(keyword);
    if (it == mKeywords.end())
        return;
    mKeywords.erase(it);
    Touch();
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
    return mKeywords.count(keyword) > 0;
}

// The maps are replaced without comparing, so this takes a new version even when both materials
// were equal.
void Material::CopyPropertiesFromMaterial(const Material& other) {
    mFloats = other.mFloats;
    mColors = other.mColors;
    mTextures = other.mTextures;
    mKeywords = other.mKeywords;
    Touch();
}

// Worked out on each call, because a texture's version can change without the material being
// touched. The map is sorted by name, so the order of mixing is stable, and an empty slot mixes in
// a fixed number.
uint64_t Material::shadingKey() const {
    uint64_t key = mShadingVersion;
    for (const auto& [name, ref] : mTextures) {
        Texture* t = ref.get();
        key = key * 0x100000001b3ull ^ (t ? t->version() : 0x9e3779b97f4a7c15ull);
    }
    return key;
}

}  // namespace graphics
