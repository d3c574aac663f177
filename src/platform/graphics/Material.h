#pragma once
// Named float, colour and texture properties and shader keywords, plus the name of the CPU shader that uses
// them. Every change takes a new version number (unique across materials) so shaded pictures are re-made only
// when something changed.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "platform/engine/Color.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "platform/graphics/Shader.h"
#include "platform/graphics/Texture.h"

namespace graphics {

class Material : public engine::Object {
public:
    // Unknown shader names are accepted (and logged) and draw like the default shader.
    explicit Material(std::string shaderName = "");
    // Copies shader, properties and keywords; the copy has a new version and the original's shading key.
    Material(const Material& other);

    const std::string& shaderName() const { return mShaderName; }
    void SetShader(std::string shaderName);
    // The registered shader, or nullptr when the name is unknown.
    const Shader* shader() const;

    void SetFloat(std::string_view property, float value);
    void SetInt(std::string_view property, int value) { SetFloat(property, static_cast<float>(value)); }
    // The set value, else the shader's default, else 0.
    float GetFloat(std::string_view property) const;
    void SetColor(std::string_view property, engine::Color value);
    // The set value, else the shader's default, else transparent black.
    engine::Color GetColor(std::string_view property) const;
    void SetTexture(std::string_view property, Texture* texture);
    Texture* GetTexture(std::string_view property) const;
    bool HasProperty(std::string_view property) const;

    Texture* mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(Texture* texture) { SetTexture("_MainTex", texture); }
    // The main colour ("_Color"), white when neither the material nor its shader sets it.
    engine::Color color() const { return HasProperty("_Color") ? GetColor("_Color") : engine::Color::white(); }
    void SetColor(engine::Color value) { SetColor("_Color", value); }

    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;
    const std::set<std::string, std::less<>>& shaderKeywords() const { return mKeywords; }

    // Takes every property and keyword of `other` (not its shader).
    void CopyPropertiesFromMaterial(const Material& other);

    uint64_t version() const { return mVersion; }
    // Changes whenever the shaded picture may change: any property except the shader's draw-time alpha, or
    // the content of a texture in its properties.
    uint64_t shadingKey() const;

    const std::map<std::string, float, std::less<>>& floats() const { return mFloats; }
    const std::map<std::string, engine::Color, std::less<>>& colors() const { return mColors; }
    const std::map<std::string, engine::Ref<Texture>, std::less<>>& textures() const { return mTextures; }

private:
    void Touch(bool affectsShading = true);

    std::string mShaderName;
    std::map<std::string, float, std::less<>> mFloats;
    std::map<std::string, engine::Color, std::less<>> mColors;
    std::map<std::string, engine::Ref<Texture>, std::less<>> mTextures;
    std::set<std::string, std::less<>> mKeywords;
    uint64_t mVersion = 0;
    uint64_t mShadingVersion = 0;
};

}  // namespace graphics
