#pragma once
// The comic editor's screens on a configured screen manager, with a running comic manager, an event system and
// a 2048 x 1536 screen: enough of the app to open the edit-comic screen and the layout editor, tap their buttons
// and tiles, and swipe.
#include <any>
#include <string>
#include <vector>

#include "comic/ComicManager.h"
#include "editing/ScreenEditComic.h"
#include "editing/ScreenEditLayout.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Vector2.h"
#include "presentation/ComicBook.h"
#include "presentation/ComicPage.h"
#include "screens/ScreenManager.h"
#include "support/ScreenFixture.h"

class EditorFixture : public ScreenFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // A blank comic with pages of these layouts after the cover.
    void BlankComic(const std::vector<EComicLayouts>& pages);
    // Gives panel `record` of the comic (document and view) a small photo.
    void GivePhoto(size_t record);
    void GiveAllPhotos();
    void OpenEditComic(std::any parameter = {});
    // Gives a screen of the map a template (screens the tests of one popup lead to).
    void AddScreen(EScreen id, engine::GameObject* screenTemplate, EScreenLayers layer = EScreenLayers::Popup);
    void OpenEditLayout();

    // A frame with a tap on the object (its rectangle's centre), then one without input.
    void Tap(engine::GameObject* go);
    void Tap(const std::string& pathUnderScreen, EScreen screen);
    void Key(engine::KeyCode key);
    // A one-finger horizontal swipe of `dx` pixels over a few frames.
    void Swipe(float dx);

    engine::GameObject* Find(EScreen screen, const std::string& path) const;
    bool Active(EScreen screen, const std::string& path) const;

    ScreenEditComic* editComic() const { return screens->GetScreen<ScreenEditComic>(EScreen::Screen_EditComic); }
    ScreenEditLayout* editLayout() const { return screens->GetScreen<ScreenEditLayout>(EScreen::Screen_EditLayout); }
    ComicData* comic() const { return manager->currentComic(); }
    std::vector<ComicPage*> PageViews() const;
};
