// Shared libraries opened at run time, and loads that run once on a worker thread. Some
// libraries (sound decoding and output) take longer to load than the client needs to show
// its first frame, and no first frame uses them; they are opened in the background instead.
// The worker only opens the libraries and looks functions up: everything the application
// does with them stays on the application thread.
#pragma once

#include <chrono>
#include <future>
#include <initializer_list>
#include <string>
#include <vector>

namespace platform {

class SharedLibraries {
public:
    // Opens the libraries in order (dependencies first) for the rest of the process; false
    // and the reason in error() when one cannot be opened.
    bool open(std::initializer_list<const char*> names);
    // The function of that name in any of them, or null.
    void* find(const char* symbol) const;
    // Looks the function up into `function`; false, and error() says which, when missing.
    template <class Function>
    bool find(const char* name, Function& function) {
        function = reinterpret_cast<Function>(find(name));
        if (!function) error_ = std::string("missing function ") + name;
        return function != nullptr;
    }
    const std::string& error() const { return error_; }

private:
    std::vector<void*> handles_;
    std::string error_;
};

// Function tables are written as lists of names (X macros): the table gets one pointer of
// the function's own type per name...
#define POKER_FUNCTION_POINTER(name) decltype(&::name) name = nullptr;
// ...and a load looks each up into `out.api` from its SharedLibraries `libraries`, the finds
// chained with && after the open.
#define POKER_FIND_FUNCTION(name) &&libraries.find(#name, out.api.name)

// The functions of a set of libraries as a load hands them over.
template <class Api>
struct LoadedFunctions {
    Api api;
    std::string error;  // empty when every function was found
};

// A load run once, on a worker, started by the first call. Used from the application thread
// only; the worker hands its result over through the future.
template <class Result>
class LateLoad {
public:
    explicit LateLoad(Result (*load)()) : load_(load) {}

    void start() {
        if (!result_.valid()) result_ = std::async(std::launch::async, load_).share();
    }
    // The result once the worker is done, null until then. Never blocks.
    const Result* ready() {
        start();
        if (result_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return nullptr;
        return &result_.get();
    }
    // Waits for the worker.
    const Result& wait() {
        start();
        return result_.get();
    }

private:
    Result (*load_)();
    std::shared_future<Result> result_;
};

// The function table of a set of libraries, loaded by a LateLoad.
template <class Api>
class LateFunctions {
public:
    explicit LateFunctions(LoadedFunctions<Api> (*load)()) : late_(load) {}

    // Starts the load; returns at once.
    void preload() { late_.start(); }
    // Whether the load has ended, either way. Never blocks.
    bool loaded() { return late_.ready() != nullptr; }
    // The functions once loaded; null while they load (starting the load) or when they
    // could not be opened. Never blocks.
    const Api* ready() { return usable(late_.ready()); }
    // Waits for the load; null when the libraries could not be opened.
    const Api* wait() { return usable(&late_.wait()); }
    // Why they could not be opened ("" while loading or once loaded).
    std::string error() {
        const LoadedFunctions<Api>* loaded = late_.ready();
        return loaded ? loaded->error : "";
    }

private:
    static const Api* usable(const LoadedFunctions<Api>* loaded) {
        return loaded && loaded->error.empty() ? &loaded->api : nullptr;
    }
    LateLoad<LoadedFunctions<Api>> late_;
};

}  // namespace platform
