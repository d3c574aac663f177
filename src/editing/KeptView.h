#pragma once
// A view that an undo step keeps out of sight (under an inactive holder, in no comic view), so that taking a change
// back shows at once instead of decoding photos and drawing filters again. Views are big (their photos' textures):
// only the LIMIT latest kept views of all steps stay, an older one is let go and its step builds its view again.
#include <cstddef>

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

class KeptView {
public:
    static constexpr size_t LIMIT = 3;
    // Destroys a view that is let go, with what it alone holds (textures, materials).
    using LetGo = void (*)(engine::GameObject* view);

    KeptView() = default;
    ~KeptView() { Release(); }
    KeptView(const KeptView&) = delete;
    KeptView& operator=(const KeptView&) = delete;

    // Keeps `view` (nothing for nullptr) in place of the one kept, which is let go.
    void Keep(engine::GameObject* view, LetGo letGo);
    // Hands the kept view back, no longer kept (nullptr when there is none); the caller places it.
    engine::GameObject* Take();
    // Lets the kept view go.
    void Release();

private:
    engine::Ref<engine::GameObject> mView;
    LetGo mLetGo = nullptr;
};
