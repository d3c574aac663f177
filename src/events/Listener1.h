#pragma once
// A listener whose callback takes one typed parameter.
#include "events/TypedListener.h"

template <class T1>
class Listener1 : public TypedListener<T1> {
public:
    using TypedListener<T1>::TypedListener;

    void Dispatch(T1 p1) { this->Call(p1); }
};
