/*
 * Turns a type's mangled name into readable text for the listener diagnostics.
 */
#include "events/BaseListener.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

std::string BaseListener::TypeName(const std::type_info& aType) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(aType.name(), nullptr, nullptr, &status),
                                                     std::free);
    // Falls back to the raw name when demangling fails.
    std::string name = status == 0 && demangled ? demangled.get() : aType.name();
    const std::string longString = "std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> >";
    // The loop ends because the replacement does not contain the searched text; strings nested in
    // template arguments are shortened too.
    for (size_t at = name.find(longString); at != std::string::npos; at = name.find(longString)) {
        name.replace(at, longString.size(), "std::string");
    }
    return name;
}
