#pragma once
// The two parallel lists an enum-keyed catalogue is configured with: every member of E, in enumeration order,
// and its record.
#include <vector>

template <class E, class V>
struct CatalogueLists {
    std::vector<E> keys;
    std::vector<V> values;
};
