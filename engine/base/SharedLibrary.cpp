#include "base/SharedLibrary.h"

#include <dlfcn.h>

namespace engine {

SharedLibrary::SharedLibrary(const char* soname) : _soname(soname)
{
    // Symbols resolved when opened, so that a missing one shows here and not mid-call.
    _handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!_handle) {
        const char* why = dlerror();
        _error = why ? why : "cannot open " + _soname;
    }
}

void* SharedLibrary::find(const char* name)
{
    if (!_handle) return nullptr;
    dlerror();
    void* address = dlsym(_handle, name);
    if (!address) _error = _soname + " has no " + name;
    return address;
}

}  // namespace engine
