#pragma once
// What the screen manager needs of a screen: identity, show and hide, interactability and the back questions.
#include <any>

#include "screens/EScreen.h"
#include "screens/EScreenHistory.h"
#include "screens/IActivatable.h"

class IBaseScreen : public IActivatable {
public:
    virtual EScreen ScreenId() const = 0;
    virtual EScreenHistory History() const = 0;
    virtual const std::any& Parameters() const = 0;
    virtual bool IsInteractable() const = 0;
    virtual void Show(bool aBackward) = 0;
    virtual void Hide(bool aBackward) = 0;
    virtual void SetInteractable(bool aInteractable) = 0;
    virtual bool HideRequested() = 0;
    virtual bool BackRequested() = 0;
    virtual bool ApplicationBackRequested() = 0;
};
