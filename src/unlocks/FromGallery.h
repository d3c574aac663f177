#pragma once
// The reward popup's parameter when the unlocked gallery opens it: the unit, marked as coming from the gallery.
struct Unlockable;

struct FromGallery {
    Unlockable* unlockable = nullptr;
};
