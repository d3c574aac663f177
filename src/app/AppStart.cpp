/*
 * Starts the app by registering its content and requesting the first scene, and answers where an
 * object is on screen and what text it shows. Both queries need a non-null object and give an
 * empty result when it lacks the components they read.
 */
#include "app/AppStart.h"

#include "app/AppContent.h"
#include "platform/engine/SceneManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/InputFieldBase.h"
#include "platform/ui/OnScreenKeyboard.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/TextBase.h"
#include "sound/SoundManager.h"
#include "widgets/TemplateParts.h"

void StartApp() {
    RegisterAppContent();  // every start: a reset of the engine forgets the registered templates and scenes
    // The on-screen keyboard's keys click like every other button.
    ui::OnScreenKeyboard::SetClickSound([] {
        // Tested at each click, because the sound manager may not exist at that moment.
        if (SoundManager::IsInstantiated())
            SoundManager::Instance()->PlaySound(widgets::kClickSound);
    });
    engine::SceneManager::LoadSceneAsync("Launch");
}

std::optional<engine::Vector2> ScreenPointOf(engine::GameObject* go) {
    auto* rect = go->GetComponent<ui::RectTransform>();
    auto* canvas = go->GetComponentInParent<ui::Canvas>();
    if (!rect || !canvas)
        return std::nullopt;
    auto corners = rect->GetWorldCorners();
    // Corners 0 and 2 are diagonal opposites, so their mean is the centre: (0,0) and (100,40) give
    // (50,20).
    engine::Vector3 centre = (corners[0] + corners[2]) * 0.5f;
    const ui::Canvas* root = canvas->rootCanvas();
    const graphics::Camera* camera =
        root->renderMode == ui::RenderMode::ScreenSpaceOverlay ? nullptr : root->worldCamera.get();
    return ui::RectTransformUtility::WorldToScreenPoint(camera, centre);
}

std::optional<std::string> TextOf(engine::GameObject* go) {
    // The field comes first so that its own content wins over a label among its children.
    if (auto* field = go->GetComponent<ui::InputFieldBase>())
        return field->text();
    if (auto* text = go->GetComponent<ui::TextBase>())
        return text->text();
    if (auto* child = go->GetComponentInChildren<ui::TextBase>(true))
        return child->text();
    return std::nullopt;
}
