#pragma once
// A listener whose callback takes no parameters.
#include "events/TypedListener.h"

class Listener0 : public TypedListener<> {
public:
    using TypedListener<>::TypedListener;

    void Dispatch() { Call(); }
};
