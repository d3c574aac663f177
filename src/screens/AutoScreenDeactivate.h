#pragma once
// Placed in a scene, it removes every screen that was left active in the loaded scenes at design time.
#include "platform/engine/Behaviour.h"

class AutoScreenDeactivate : public engine::Behaviour {
public:
    void Awake() override;
};
