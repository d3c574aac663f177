#pragma once
// The manager types a manager class needs, declared on the class. C++ has no attributes, so a class declares
// its dependencies once, at namespace scope in its source file:
//
//     const DependencyAttribute kScreenManagerNeeds = DependencyAttribute::Declare<ScreenManager>({
//         typeid(EventManager)});
//
// A declaration applies to the class and to every class derived from it, so a manager inherits the
// declarations of its base classes; a class may hold several declarations.
#include <functional>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/engine/Component.h"

class DependencyAttribute {
public:
    explicit DependencyAttribute(std::vector<std::type_index> aDependencies)
        : mDependencies(std::move(aDependencies)) {}

    // The manager types that the class carrying this declaration needs.
    const std::vector<std::type_index>& Dependencies() const { return mDependencies; }

    // Places a declaration on class T (and so on the classes derived from it) and returns it.
    template <class T>
    static DependencyAttribute Declare(std::vector<std::type_index> aDependencies) {
        DependencyAttribute attribute(std::move(aDependencies));
        Register(
            std::type_index(typeid(T)), [](const engine::Component* c) { return dynamic_cast<const T*>(c) != nullptr; },
            attribute);
        return attribute;
    }

    // The declarations that apply to the component's class, its own and inherited ones, in declaration order.
    static std::vector<DependencyAttribute> GetCustomAttributes(const engine::Component* aComponent);

    // A type's class name without namespaces, for messages.
    static std::string TypeName(std::type_index aType);

private:
    using Applies = std::function<bool(const engine::Component*)>;
    static void Register(std::type_index aOwner, Applies aApplies, const DependencyAttribute& aAttribute);

    std::vector<std::type_index> mDependencies;
};
