#pragma once
// The licence agreement: two versions of the text are configured and the desktop shows the first, scrolled to its
// top.
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/ui/ScrollRect.h"
#include "screens/BaseScreen.h"

class ScreenEULA : public BaseScreen {
public:
    ScreenEULA() = default;
    ScreenEULA(const ScreenEULA& other) = default;

    engine::Ref<engine::GameObject> m_AndroidEULA;
    engine::Ref<engine::GameObject> m_IOSEULA;

    void RemapReferences(engine::ReferenceMap& map) override;

protected:
    void OnInit(const std::any& aParameter) override;
    bool OnApplicationBack() override;

private:
    engine::Ref<ui::ScrollRect> mScroll;
};
