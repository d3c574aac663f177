#include "rendering/PopupRenderingCanvas.h"

#include "camera/DeviceCamera.h"
#include "comic/ComicManager.h"
#include "platform/engine/ReferenceMap.h"
#include "platform/ui/Image.h"
#include "presentation/ComicBook.h"
#include "presentation/ComicCover.h"
#include "presentation/ComicPage.h"
#include "presentation/ComicTitle.h"
#include "presentation/PanelNumber.h"
#include "rendering/ScreenRendering.h"
#include "screens/ScreenManager.h"

void PopupRenderingCanvas::Awake() {
    BaseScreen::Awake();
    isPopup = true;
    track = false;
    // The page copies are filmed in world space: the travelling camera leaves the popup's screen canvas for a
    // stage of its own (which goes with the popup) before its first tick makes the copies' root beside it.
    if (m_TravelingCamera && !mStage) {
        engine::GameObject* stage = engine::GameObject::Create("RenderingStage");
        mStage = stage;
        m_TravelingCamera->transform()->SetParent(stage->transform(), false);
    }
}

void PopupRenderingCanvas::OnInit(const std::any&) {
    ComicManager* manager = ComicManager::Instance();
    engine::GameObject* comic = manager->comicObject;
    if (!comic || !m_TravelingCamera)
        return;
    if (auto* book = comic->GetComponent<ComicBook>()) {
        book->UnhidePages();
        book->GetPages();
    }
    PrepareForVideo(*comic);
    if (auto* book = comic->GetComponent<ComicBook>())
        book->ApplyFilterAllPanels();
    for (DeviceCamera* camera : comic->GetComponentsInChildren<DeviceCamera>(true))
        engine::Object::Destroy(camera);

    std::vector<engine::GameObject*> pages;
    if (auto* book = comic->GetComponent<ComicBook>()) {
        for (auto& page : book->comicBookPages) {
            if (page)
                pages.push_back(page->gameObject());
        }
    }
    m_TravelingCamera->Setup(pages);
    m_TravelingCamera->OnAllCaseCompleted.AddListener([this] { OnTravelComplete(); }, this);
    renderCamera = m_TravelingCamera->renderCamera;
    comic->SetActive(false);
}

void PopupRenderingCanvas::PrepareForVideo(engine::GameObject& comic) {
    // The editor's marks stay out: panel numbers and the empty-panel icons. A destroyed number goes at the end of
    // the frame, after the travelling camera has copied the pages, so it is hidden first.
    for (PanelNumber* number : comic.GetComponentsInChildren<PanelNumber>(true)) {
        number->gameObject()->SetActive(false);
        engine::Object::Destroy(number->gameObject());
    }
    for (ui::Image* image : comic.GetComponentsInChildren<ui::Image>(true)) {
        if (image->gameObject()->name == "IMG_Ico")
            image->SetEnabled(false);
    }
    ComicManager* manager = ComicManager::Instance();
    const ComicData* data = manager->currentComic();
    auto* cover = comic.GetComponentInChildren<ComicCover>(true);
    if (data && cover)
        cover->ShowTitle(ComicTitle(*data->coverData, *manager->m_StoryMap));
}

void PopupRenderingCanvas::StartAnimation() {
    if (mask)
        mask->SetEnabled(false);
    if (m_TravelingCamera)
        m_TravelingCamera->AllCases();
}

void PopupRenderingCanvas::SetRenderTarget(graphics::RenderTexture* target) {
    graphics::Camera* camera = renderCamera;
    if (!camera)
        return;
    camera->targetTexture = target;
    if (!target)
        return;
    // Off-screen page pictures share the playback layer and take it from every other camera while they draw;
    // the playback camera gets it back before filming.
    camera->cullingMask = 1 << CameraTravelling::PLAYBACK_LAYER;
    camera->clearFlags = graphics::CameraClearFlags::SolidColor;
    if (ComicData* comic = ComicManager::Instance()->currentComic())
        camera->backgroundColor = comic->backgroundColor;
}

void PopupRenderingCanvas::OnTravelComplete() {
    if (auto* screen = ScreenManager::Instance()->GetScreen<ScreenRendering>(EScreen::Screen_Rendering))
        screen->StopRecording();
}

void PopupRenderingCanvas::OnDestroy() {
    if (mStage)
        engine::Object::Destroy(mStage.get());
}

void PopupRenderingCanvas::RemapReferences(engine::ReferenceMap& map) {
    map(m_TravelingCamera);
    map(renderCamera);
    map(mask);
    BaseScreen::RemapReferences(map);
}
