/*
 * Checks store names and implements the in-memory store for tests. open() hands out one shared
 * object per name, filled from storage_, and its flush() goes back through the store's write(),
 * where failures are injected.
 */
#include "platform/store/LocalStore.h"

namespace platform {

bool isValidStoreName(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

class FakeLocalStore::Object final : public StoredObject {
public:
    Object(FakeLocalStore& store, std::string name, Value initial)
        : StoredObject(std::move(name), std::move(initial)), store_(store) {}
    FlushResult flush() override { return store_.write(name(), data); }

private:
    // A plain reference, so the store must outlive the objects it hands out if they are still to
    // be flushed.
    FakeLocalStore& store_;
};

std::shared_ptr<StoredObject> FakeLocalStore::open(const std::string& name) {
    // An object already open keeps its unflushed changes; preset() therefore shows only in a first
    // open or after restart().
    if (auto it = open_.find(name); it != open_.end()) return it->second;
    auto stored = storage_.find(name);
    auto obj = std::make_shared<Object>(*this, name, stored == storage_.end() ? Value::object() : stored->second);
    open_[name] = obj;
    return obj;
}

void FakeLocalStore::failFlushes(int count, std::string error, bool logged) {
    failuresLeft_ = count;
    failure_ = std::move(error);
    failureLogged_ = logged;
}

Value FakeLocalStore::flushed(const std::string& name) const {
    auto it = storage_.find(name);
    return it == storage_.end() ? Value() : it->second;
}

void FakeLocalStore::preset(const std::string& name, Value data) { storage_[name] = std::move(data); }

FlushResult FakeLocalStore::write(const std::string& name, const Value& data) {
    ++flushCount_;
    // With a count of 2, two flushes fail and leave storage_ as it was; the third writes.
    if (failuresLeft_ > 0) {
        --failuresLeft_;
        return FlushResult::failure(failure_, failureLogged_);
    }
    storage_[name] = data;
    return FlushResult::success();
}

}  // namespace platform
