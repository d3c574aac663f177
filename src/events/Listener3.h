#pragma once
// A listener whose callback takes three typed parameters.
#include "events/TypedListener.h"

template <class T1, class T2, class T3>
class Listener3 : public TypedListener<T1, T2, T3> {
public:
    using TypedListener<T1, T2, T3>::TypedListener;

    void Dispatch(T1 p1, T2 p2, T3 p3) { this->Call(p1, p2, p3); }
};
