/*
 * Collects the dependency declarations of the manager classes in one process-wide list and finds
 * those that fit a given component. Each entry carries a test made by Declare, a dynamic_cast to
 * the declaring class, which is how derived classes inherit declarations.
 */
#include "core/DependencyAttribute.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace {

struct Declaration {
    std::type_index owner;
    std::function<bool(const engine::Component*)> applies;
    DependencyAttribute attribute;
};

// Created on first use, because namespace-scope constants in other source files may register
// before this file's own globals are initialised.
std::vector<Declaration>& Declarations() {
    static std::vector<Declaration> declarations;
    return declarations;
}

}  // namespace

void DependencyAttribute::Register(std::type_index aOwner, Applies aApplies, const DependencyAttribute& aAttribute) {
    Declarations().push_back(Declaration{aOwner, std::move(aApplies), aAttribute});
}

std::vector<DependencyAttribute> DependencyAttribute::GetCustomAttributes(const engine::Component* aComponent) {
    std::vector<DependencyAttribute> out;
    if (!aComponent)
        return out;
    for (const Declaration& d : Declarations()) {
        if (d.applies(aComponent))
            out.push_back(d.attribute);
    }
    return out;
}

std::string DependencyAttribute::TypeName(std::type_index aType) {
    int status = 0;
    // __cxa_demangle returns a malloc buffer, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(aType.name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string full = status == 0 && demangled ? demangled.get() : aType.name();
    size_t angle = full.find('<');
    // Searching back from the first '<' ignores namespaces in template arguments: "a::Box<b::C>"
    // gives "Box<b::C>".
    size_t colon = full.rfind("::", angle);
    return colon == std::string::npos ? full : full.substr(colon + 2);
}
