#pragma once
// Starting the app on either host, and the two questions the script runner asks about objects on screen.
#include <optional>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Vector2.h"

// Registers the app's scenes, templates and loaders (a reset of the engine forgets them), then loads the
// "Launch" scene.
void StartApp();
// The centre of an object's rectangle in screen pixels (origin bottom-left), when it lies on a canvas.
std::optional<engine::Vector2> ScreenPointOf(engine::GameObject* go);
// The text an object shows: its text component's, or its input field's.
std::optional<std::string> TextOf(engine::GameObject* go);
