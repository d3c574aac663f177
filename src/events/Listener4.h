#pragma once
// A listener whose callback takes four typed parameters.
#include "events/TypedListener.h"

template <class T1, class T2, class T3, class T4>
class Listener4 : public TypedListener<T1, T2, T3, T4> {
public:
    using TypedListener<T1, T2, T3, T4>::TypedListener;

    void Dispatch(T1 p1, T2 p2, T3 p3, T4 p4) { this->Call(p1, p2, p3, p4); }
};
