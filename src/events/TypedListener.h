/*
 * Bridges an untyped dispatch to a typed callback: DispatchParams checks the number of values,
 * Spread picks each value by its index, Arg checks its type and Call invokes the callback. All
 * arguments are evaluated before Call is entered, so a mismatch throws before the callback sees
 * any value.
 */
#pragma once
// The shared body of the listener forms: holds the callback, answers the BaseListener questions and spreads a
// dynamic parameter list over the callback's typed parameters.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#include "events/BaseListener.h"
#include "platform/engine/Delegate.h"
#include "platform/engine/Object.h"

template <class... Args>
class TypedListener : public BaseListener {
    // A non-const lvalue reference could not bind to the const values that Call passes on.
    static_assert(((!std::is_lvalue_reference_v<Args> || std::is_const_v<std::remove_reference_t<Args>>)&&...),
                  "event callbacks take their parameters by value or by const reference");

public:
    using Callback = engine::Delegate<Args...>;

    explicit TypedListener(Callback aCallback) : mCallback(std::move(aCallback)) {}

    Callback mCallback;

    bool IsNull() const override { return mCallback.IsNull(); }

    std::string GetTargetName() const override {
        const engine::Object* target = mCallback.target();
        std::string text = target ? target->ToString() : std::string("Unknown");
        const std::string& name = mCallback.methodName();
        // Without a target or a method name, a callback taking a float and an int reads "Unknown
        // => void <callback>(float, int)".
        return text + " => void " + (name.empty() ? std::string("<callback>") : name) + "(" + ParameterTypes() + ")";
    }

    void DispatchParams(const EventParams& aParams) override {
        // Has to come before Spread, since Arg indexes the list without a bounds check.
        if (aParams.size() != sizeof...(Args))
            Mismatch(aParams);
        Spread(aParams, std::index_sequence_for<Args...>{});
    }

    // The parameter types as a comma-separated list ("float, int").
    static std::string ParameterTypes() {
        // The types are appended in parameter order with their reference and const removed, so a
        // const std::string& is listed as std::string.
        std::string out;
        ((out += (out.empty() ? "" : ", ") + TypeName(typeid(std::decay_t<Args>))), ...);
        return out;
    }

protected:
    void Call(const std::decay_t<Args>&... aArgs) {
        // A callback that tests false is skipped without an error.
        if (mCallback)
            mCallback(aArgs...);
    }

private:
    template <size_t... I>
    void Spread(const EventParams& aParams, std::index_sequence<I...>) {
        // The type pack and the index pack expand in step, so value 0 goes to the first parameter,
        // value 1 to the second.
        Call(Arg<std::decay_t<Args>>(aParams, I)...);
    }

    template <class D>
    const D& Arg(const EventParams& aParams, size_t aIndex) {
        const std::any& value = aParams[aIndex];
        // The pointer form of any_cast gives null instead of throwing, and it needs the exact
        // type: an int 1 is refused for a float parameter.
        if (const D* typed = std::any_cast<D>(&value))
            return *typed;
        // "Nothing" is a valid value for parameters that can hold no object.
        if constexpr (std::is_constructible_v<D, std::nullptr_t>) {
            // Static because a reference to it is returned and has to outlive this call.
            static const D none{nullptr};
            if (!value.has_value())
                return none;
        }
        Mismatch(aParams);
    }

    // Does not return, which lets Arg end in this call without a value of its own.
    [[noreturn]] void Mismatch(const EventParams& aParams) const {
        std::string given;
        for (const std::any& p : aParams) {
            given += (given.empty() ? "" : ", ") + (p.has_value() ? TypeName(p.type()) : std::string("nothing"));
        }
        throw std::invalid_argument("Event parameters (" + given + ") do not match the listener " + GetTargetName() +
                                    " that takes (" + ParameterTypes() + ")");
    }
};
