// SharedLibrary: a library opened while the program runs (dlopen) instead of
// linked to it, for libraries that only some runs need: every library linked
// is mapped and relocated, with everything it brings, before main even when
// the run never calls it. Owns the handle, which stays open for the life of
// the process (what was resolved from it stays callable).
#pragma once

#include <string>

namespace engine {

class SharedLibrary {
public:
    // Opens the library by its shared object name ("libcurl.so.4"); when it
    // cannot be, isOpen() is false and getError() says why.
    explicit SharedLibrary(const char* soname);
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    bool isOpen() const { return _handle != nullptr; }
    // Why the library or the last symbol asked for could not be had; empty when all was found.
    const std::string& getError() const { return _error; }

    // Points `function` at the library's `name`; false (and getError() says
    // which) when the library is not open or has no such symbol.
    template <typename Function>
    bool resolve(const char* name, Function& function)
    {
        void* address = find(name);
        function = reinterpret_cast<Function>(address);
        return address != nullptr;
    }

private:
    void* find(const char* name);

    std::string _soname;
    void* _handle = nullptr;
    std::string _error;
};

}  // namespace engine
