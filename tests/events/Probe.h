#pragma once
// A listener target that records what it was called with.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"

class Probe : public engine::Behaviour {
public:
    std::vector<std::string> calls;
    std::function<void()> onCall;  // extra behaviour run on every call

    void OnNone() { Note("none"); }
    void OnValue(float v) { Note("float " + std::to_string(v)); }
    void OnValue(int v) { Note("int " + std::to_string(v)); }
    void OnPair(int a, const std::string& b) { Note("pair " + std::to_string(a) + " " + b); }
    void OnFour(int a, int b, int c, int d) { Note("four " + std::to_string(a + b + c + d)); }
    void OnObject(engine::Behaviour* b) { Note(b ? "object" : "null"); }

private:
    void Note(std::string s) {
        calls.push_back(std::move(s));
        if (onCall)
            onCall();
    }
};
