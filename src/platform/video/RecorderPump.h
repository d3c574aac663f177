#pragma once
// A hidden behaviour that hands finished recordings back to their callbacks on the main thread, every frame.
#include "platform/engine/Behaviour.h"

namespace video {

class RecorderPump : public engine::Behaviour {
public:
    void Update() override;
    // Makes sure one pump exists (it survives scene changes).
    static void Ensure();
};

}  // namespace video
