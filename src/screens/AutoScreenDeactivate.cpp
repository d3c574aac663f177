#include "screens/AutoScreenDeactivate.h"

#include "platform/engine/GameObject.h"
#include "screens/BaseScreen.h"

void AutoScreenDeactivate::Awake() {
    // Torn-down objects answer null at once, so each search finds the next remaining screen.
    while (BaseScreen* screen = engine::GameObject::FindObjectOfType<BaseScreen>()) {
        engine::Object::DestroyImmediate(screen->gameObject());
    }
}
