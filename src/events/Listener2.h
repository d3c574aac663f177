#pragma once
// A listener whose callback takes two typed parameters.
#include "events/TypedListener.h"

template <class T1, class T2>
class Listener2 : public TypedListener<T1, T2> {
public:
    using TypedListener<T1, T2>::TypedListener;

    void Dispatch(T1 p1, T2 p2) { this->Call(p1, p2); }
};
