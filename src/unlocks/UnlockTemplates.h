#pragma once
// The templates of the unlock screens: the scan screen, the reward popup, the unlocked gallery, the locked-item
// popup and the two rendering-reward popups, registered under their screen template paths.
class UnlockTemplates {
public:
    static void Register();
};
