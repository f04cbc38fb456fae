/*
 * Keeps the opened handles in a list and searches it in opening order, so the first library that
 * yields a symbol wins.
 */
#include "platform/LibraryLoader.h"

#include <dlfcn.h>

namespace platform {

bool SharedLibraries::open(std::initializer_list<const char*> names) {
    for (const char* name : names) {
        // RTLD_NOW resolves the library's undefined functions here, so a missing one fails the
        // open instead of a later call.
        void* handle = dlopen(name, RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* why = dlerror();
            error_ = std::string(name) + ": " + (why ? why : "cannot be opened");
            return false;
        }
        handles_.push_back(handle);  // never closed: the functions stay in use
    }
    return true;
}

void* SharedLibraries::find(const char* symbol) const {
    for (void* handle : handles_)
        if (void* f = dlsym(handle, symbol)) return f;
    return nullptr;
}

}  // namespace platform
