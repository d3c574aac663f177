#pragma once
// The part of a .NET generic list that shows in a stream besides its elements: the capacity (the length of the
// "_items" array) and the change counter "_version". Documents keep one beside each std::vector they store, and
// call the On* hooks where .NET's List<T> would grow or count a change.
#include <cstddef>
#include <cstdint>

namespace serialization {

struct ListShape {
    int32_t capacity = 0;
    int32_t version = 0;

    // Before an element is appended or inserted into a list of `size` elements.
    void OnAdd(size_t size) {
        if (static_cast<size_t>(capacity) <= size)
            capacity = Grown(capacity, size + 1);
        ++version;
    }
    // After an element is replaced or removed, or the list is cleared (the capacity stays).
    void OnChange() { ++version; }

    // The capacity the list has with `size` elements: the tracked one, or, when elements were appended without
    // the hook, the one that appending them one by one would have reached.
    int32_t CapacityFor(size_t size) const {
        return static_cast<size_t>(capacity) >= size ? capacity : Grown(capacity, size);
    }

    bool operator==(const ListShape&) const = default;

private:
    // .NET's growth: 4 first, then doubling, until `needed` fits.
    static int32_t Grown(int32_t capacity, size_t needed) {
        int64_t c = capacity == 0 ? 4 : capacity;
        while (static_cast<size_t>(c) < needed)
            c *= 2;
        return static_cast<int32_t>(c > INT32_MAX ? INT32_MAX : c);
    }
};

}  // namespace serialization
