#pragma once
// What every UI event carries: the event system that sends it and whether a handler has used it.
namespace ui {

class EventSystem;

class BaseEventData {
public:
    BaseEventData() = default;
    virtual ~BaseEventData() = default;
    bool used() const { return mUsed; }
    void Use() { mUsed = true; }
    void Reset() { mUsed = false; }

private:
    bool mUsed = false;
};

}  // namespace ui
