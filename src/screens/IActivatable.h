#pragma once
// The activation steps the screen manager and the transition animator drive on a screen.
class IActivatable {
public:
    virtual ~IActivatable() = default;
    virtual void PreActivate() = 0;
    virtual void Activate() = 0;
    virtual void PreDeactivate() = 0;
    virtual void Deactivate() = 0;
};
