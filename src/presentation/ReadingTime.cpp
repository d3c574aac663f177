/*
 * Turns text into seconds by counting spaces, for one string or summed over a whole subtree.
 */
#include "presentation/ReadingTime.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/ui/TextBase.h"

namespace ReadingTime {

float ForText(std::string_view text) {
    // Only ' ' counts: "a b c" gives 0.4 s, one word or a line break 0.
    return static_cast<float>(std::count(text.begin(), text.end(), ' ')) * SECONDS_PER_SPACE;
}

float Under(engine::Transform* root) {
    float seconds = 0;
    if (!root)
        return seconds;
    for (ui::TextBase* text : root->gameObject()->GetComponentsInChildren<ui::TextBase>(true))
        seconds += ForText(text->text());
    return seconds;
}

}  // namespace ReadingTime
