// The desktop local store: one SQLite file per object name in a folder (the user's data
// directory by default, made private to the user). Each flush is one transaction that rewrites
// every key of the object; the database runs in WAL mode with synchronous=FULL, so a crash or
// a kill loses at most the flush in progress, never an earlier one. Files are made with mode
// 0600 and never opened through a symbolic link; a link or another user's file is refused. A
// file that is damaged, is not a database or has an unknown layout is renamed aside (never
// deleted) and the object starts empty; the log says so. A file that cannot be written (a
// read-only folder or disk, a full disk) is read as it is: its data is there for the run and
// every flush fails, logged once.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/store/LocalStore.h"

namespace platform {

class SqliteLocalStore final : public LocalStore {
public:
    // `folder` is created when missing; "" means userDataDir() + "/store".
    explicit SqliteLocalStore(std::string folder = "");
    ~SqliteLocalStore() override;

    std::shared_ptr<StoredObject> open(const std::string& name) override;

    const std::string& folder() const { return folder_; }
    // The file that holds an object of that name.
    std::string pathFor(const std::string& name) const;

private:
    std::string folder_;
    std::map<std::string, std::shared_ptr<StoredObject>> open_;
};

}  // namespace platform
