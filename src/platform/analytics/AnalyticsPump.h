#pragma once
// A hidden behaviour that hands finished analytics uploads back to the SDK on the main thread, every frame.
#include "platform/engine/Behaviour.h"

namespace analytics {

class AnalyticsPump : public engine::Behaviour {
public:
    void Update() override;
};

}  // namespace analytics
