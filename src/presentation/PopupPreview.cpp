/*
 * Points the playback camera of the preview screen at a 700 x 1000 render texture and shows that
 * texture in the popup's picture. OnInit takes the camera from the preview screen, or keeps one
 * already set in sourceCamera; with neither, it stops before touching the picture. The texture is
 * made on the first OnInit that has a camera, reused by later ones and destroyed in OnDestroy.
 */
#include "presentation/PopupPreview.h"

#include "comic/ComicManager.h"
#include "platform/engine/ReferenceMap.h"
#include "presentation/ScreenPreviewComic.h"
#include "screens/ScreenManager.h"
#include "sound/SoundManager.h"

void PopupPreview::Awake() {
    BaseScreen::Awake();
    isPopup = true;
}

void PopupPreview::OnInit(const std::any&) {
    auto* preview = ScreenManager::Instance()->GetScreen<ScreenPreviewComic>(EScreen::Screen_Animation);
    if (preview && preview->m_TravelingCamera)
        sourceCamera = preview->m_TravelingCamera->renderCamera.get();
    if (!sourceCamera)
        return;
    if (!mTarget)
        mTarget = engine::Object::New<graphics::RenderTexture>(PICTURE_WIDTH, PICTURE_HEIGHT);
    sourceCamera->targetTexture = mTarget.get();
    // Every frame is filmed afresh on the comic's colour, as the video is: a zoomed page leaves nothing behind.
    sourceCamera->clearFlags = graphics::CameraClearFlags::SolidColor;
    if (ComicManager::IsInstantiated()) {
        if (const ComicData* comic = ComicManager::Instance()->currentComic())
            sourceCamera->backgroundColor = comic->backgroundColor;
    }
    if (m_Picture)
        m_Picture->SetTexture(mTarget.get());
}

void PopupPreview::OnHide() {
    if (SoundManager::IsInstantiated())
        SoundManager::Instance()->StopMusic();
}

void PopupPreview::OnDestroy() {
    // The camera is detached only while it still films into this texture, so a target set by
    // someone else stays. It must happen before the Destroy below, or the camera would keep a
    // target that is gone.
    if (sourceCamera && sourceCamera->targetTexture.get() == mTarget.get())
        sourceCamera->targetTexture = {};
    if (mTarget)
        engine::Object::Destroy(mTarget.get());
    BaseScreen::OnDestroy();
}

void PopupPreview::RemapReferences(engine::ReferenceMap& map) {
    map(sourceCamera);
    map(m_Picture);
    map(mTarget);
    BaseScreen::RemapReferences(map);
}
