#pragma once
// A short message for the child over a screen ("This picture is broken. Try another one!"): a rounded strip with
// a text that shows a term in the current language and goes away by itself after a few seconds.
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Ref.h"
#include "platform/ui/TextBase.h"

class MessageBanner : public engine::Behaviour {
public:
    static constexpr float kShowSeconds = 4.0f;

    MessageBanner() = default;
    MessageBanner(const MessageBanner& other) : engine::Behaviour(other) { engine::CopyFields(*this, other); }
    static constexpr auto Fields() { return engine::Fields<MessageBanner, engine::Behaviour>(&MessageBanner::m_Text); }

    engine::Ref<ui::TextBase> m_Text;

    // Shows the term's text (replacing one already shown) for kShowSeconds of game time.
    void Show(const std::string& term);
    void Hide();
    const std::string& term() const { return mTerm; }

private:
    std::string mTerm;
};
