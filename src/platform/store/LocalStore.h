// The local persistent store: one object per name, whose `data` (an object of Values that
// keep their types) survives between runs once flush() has succeeded. The desktop store
// keeps each object in an SQLite file; FakeLocalStore keeps them in memory for tests and
// can be told to fail flushes.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/Value.h"

namespace platform {

// The outcome of a flush: ok, or the reason it failed.
struct FlushResult {
    bool ok = true;
    std::string error;
    // The store has logged this failure already (the first time it happened in this run), so
    // a caller need not log it again on every flush.
    bool logged = false;

    // A failure its caller should log: the store has not.
    bool failedUnlogged() const { return !ok && !logged; }

    static FlushResult success() { return {}; }
    static FlushResult failure(std::string why, bool logged = false) { return {false, std::move(why), logged}; }
    explicit operator bool() const { return ok; }
};

// One persistent object. Callers change `data` and then call flush(); a flush writes the
// whole object in one step, so a later run sees either all of it or the previous flush.
class StoredObject {
public:
    explicit StoredObject(std::string name, Value initial = Value::object()) : data(std::move(initial)), name_(std::move(name)) {
        if (!data.isObject()) data = Value::object();
    }
    virtual ~StoredObject() = default;
    StoredObject(const StoredObject&) = delete;
    StoredObject& operator=(const StoredObject&) = delete;

    const std::string& name() const { return name_; }
    virtual FlushResult flush() = 0;

    Value data;  // always an object; keys in the order they were first set

private:
    std::string name_;
};

class LocalStore {
public:
    virtual ~LocalStore() = default;
    // The object of that name, loaded from storage on first open and the same object for
    // every later open in this run. Never null: a name that cannot be stored gives an object
    // whose flush fails, so a caller's run goes on with the values in memory.
    virtual std::shared_ptr<StoredObject> open(const std::string& name) = 0;
};

// Names that a store accepts: 1 to 64 of A-Z, a-z, 0-9, '_' and '-' (they name files).
bool isValidStoreName(const std::string& name);

// In memory, for tests: flushed data is kept per name, failures are scripted.
class FakeLocalStore final : public LocalStore {
public:
    std::shared_ptr<StoredObject> open(const std::string& name) override;

    // The next `count` flushes (of any object) fail with `error`; `logged`: as a store that
    // logs its failures itself reports them.
    void failFlushes(int count, std::string error = "disk full", bool logged = false);
    // What the last successful flush of that name wrote (undefined when never flushed).
    Value flushed(const std::string& name) const;
    // Puts data into storage as an earlier run would have left it.
    void preset(const std::string& name, Value data);
    int flushCount() const { return flushCount_; }
    // Forgets the open objects, as a new run would: the next open() reads storage again.
    void restart() { open_.clear(); }

private:
    class Object;
    friend class Object;
    FlushResult write(const std::string& name, const Value& data);

    std::map<std::string, Value> storage_;
    std::map<std::string, std::shared_ptr<StoredObject>> open_;
    int failuresLeft_ = 0;
    std::string failure_;
    bool failureLogged_ = false;
    int flushCount_ = 0;
};

}  // namespace platform
