#pragma once
// One listener of an event channel, seen without its parameter types. The concrete forms (Listener0 ...
// Listener4) wrap a callback of zero to four typed parameters.
#include <any>
#include <string>
#include <typeinfo>
#include <vector>

// The dynamic parameter list of a dispatch: one value per callback parameter, in order.
using EventParams = std::vector<std::any>;

class BaseListener {
public:
    virtual ~BaseListener() = default;

    // True when the callback's target object has been destroyed; a callback without a target is live.
    virtual bool IsNull() const = 0;
    // "<target> => <method>", with "Unknown" for a callback without a target.
    virtual std::string GetTargetName() const = 0;

    // Calls the callback with the values spread over its parameters; throws std::invalid_argument when their
    // number or types do not match the callback's parameters.
    virtual void DispatchParams(const EventParams& aParams) = 0;

    // A type's name as code reads it ("float", "std::string").
    static std::string TypeName(const std::type_info& aType);
};
