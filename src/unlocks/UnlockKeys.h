#pragma once
// The settings-store keys the unlock screens read and write (integers; absent reads as -1).
struct UnlockKeys {
    static constexpr const char* HAS_SUCCESSFUL_SCANNED = "HasSuccessfulScanned";  // 1 once a reward was shown
    static constexpr const char* RENDER_COUNT = "RenderCount";                     // renderings started
};
