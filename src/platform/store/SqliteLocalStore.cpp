#include "platform/store/SqliteLocalStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "platform/Log.h"
#include "platform/PrivateFiles.h"
#include "platform/Settings.h"
#include "platform/store/StoredValueCodec.h"

namespace platform {
namespace {

constexpr const char* kComponent = "store";
constexpr int kApplicationId = 0x504b5354;  // marks our files among SQLite databases
constexpr int kSchemaVersion = 1;

// Why an open failed: a damaged or foreign file is set aside; one that cannot be written may
// still be read; a link or another user's file is never opened.
enum class OpenFailure { None, Damaged, Unavailable, Refused };

// How a file is opened: for writing, or only read when writing is impossible (a read-only
// folder or disk, a full disk). Immutable reads without the shared-memory file that a
// read-only folder cannot hold.
enum class Access { ReadWrite, ReadOnly, Immutable };

const char* const kCompanions[] = {"-wal", "-shm", "-journal"};

struct Statement {
    sqlite3_stmt* stmt = nullptr;
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr); }
    ~Statement() { sqlite3_finalize(stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    explicit operator bool() const { return stmt != nullptr; }
};

bool isDamageCode(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

std::string describe(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

// Runs statements that return no rows we need.
int exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// Runs a one-row query and hands its first column to `read`; false on error (with the code
// in `rc`).
template <typename Read>
bool queryOne(sqlite3* db, const char* sql, int& rc, Read read) {
    Statement st(db, sql);
    if (!st) {
        rc = sqlite3_errcode(db);
        return false;
    }
    rc = sqlite3_step(st.stmt);
    if (rc != SQLITE_ROW) return false;
    read(st.stmt);
    rc = SQLITE_OK;
    return true;
}

bool pragmaInt(sqlite3* db, const char* sql, long long& value, int& rc) {
    return queryOne(db, sql, rc, [&](sqlite3_stmt* stmt) { value = sqlite3_column_int64(stmt, 0); });
}

bool pragmaText(sqlite3* db, const char* sql, std::string& value, int& rc) {
    return queryOne(db, sql, rc, [&](sqlite3_stmt* stmt) {
        const unsigned char* t = sqlite3_column_text(stmt, 0);
        value = t ? reinterpret_cast<const char*>(t) : "";
    });
}

// "file:" URI of the path that opens it immutable (no locks, no shared memory).
std::string immutableUri(const std::string& path) {
    static const char hex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : std::filesystem::absolute(path).string()) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '.' || c == '_' || c == '~' || c == '/';
        if (plain) {
            uri.push_back(static_cast<char>(c));
        } else {
            uri.push_back('%');
            uri.push_back(hex[c >> 4]);
            uri.push_back(hex[c & 0x0F]);
        }
    }
    return uri + "?immutable=1";
}

// Renames the file and its journal companions with a ".corrupt-<time>" suffix.
std::string setAsideWithCompanions(const std::string& path) {
    const std::string aside = asideName(path);
    for (const char* companion : kCompanions) ::rename((path + companion).c_str(), (aside + companion).c_str());
    if (::rename(path.c_str(), aside.c_str()) != 0) return "";
    return aside;
}

class SqliteObject final : public StoredObject {
public:
    SqliteObject(std::string name, std::string path) : StoredObject(std::move(name)), path_(std::move(path)) {
        std::string why;
        OpenFailure failure = openForWriting(why);
        if (failure == OpenFailure::Damaged) {
            close();
            std::string aside = setAsideWithCompanions(path_);
            if (aside.empty()) {
                log::error(kComponent, "store '" + this->name() + "' is unreadable (" + why + ") and could not be set aside");
                unavailable_ = "store file is damaged and could not be set aside";
                return;
            }
            log::warning(kComponent, "store '" + this->name() + "' was unreadable (" + why + "); moved to " + aside +
                                         " and starting empty");
            data = Value::object();
            why.clear();
            failure = openForWriting(why);
        }
        if (failure == OpenFailure::Unavailable) failure = openForReading(why);
        if (failure != OpenFailure::None) {
            close();
            unavailable_ = why;
            log::error(kComponent, "store '" + this->name() + "' cannot be opened: " + why);
        } else if (sqlite3_db_readonly(db_, "main") == 1) {
            readOnly_ = why.empty() ? "the file is read-only" : why;
            log::error(kComponent, "store '" + this->name() + "' cannot be written (" + readOnly_ +
                                       "); it is read as it is, and changes last only until the client closes");
        }
    }
    ~SqliteObject() override { close(); }

    // Failures that last (no file, a read-only one) were logged at the open; any other is
    // logged when it first happens, not again at every flush.
    FlushResult flush() override {
        if (!db_) return FlushResult::failure("store unavailable: " + unavailable_, true);
        if (!readOnly_.empty()) return FlushResult::failure("store is read-only: " + readOnly_, true);
        FlushResult result = write();
        if (result) {
            lastFailure_.clear();
            return result;
        }
        if (result.error != lastFailure_) log::warning(kComponent, "store '" + name() + "' not saved: " + result.error);
        lastFailure_ = result.error;
        result.logged = true;
        return result;
    }

private:
    FlushResult write() {
        if (!data.isObject()) return FlushResult::failure("store data is not an object");

        // Encode first, so that a value that cannot be stored leaves the file untouched.
        std::vector<std::pair<const std::string*, std::string>> rows;
        const ValueObject& obj = data.objectRef();
        rows.reserve(obj.size());
        for (const auto& [key, value] : obj) {
            std::string bytes, why;
            if (!encodeStoredValue(value, bytes, &why)) return FlushResult::failure("key '" + key + "': " + why);
            rows.emplace_back(&key, std::move(bytes));
        }

        if (exec(db_, "BEGIN IMMEDIATE") != SQLITE_OK) return FlushResult::failure(describe(db_));
        auto rollback = [this](std::string why) {
            exec(db_, "ROLLBACK");
            return FlushResult::failure(std::move(why));
        };
        if (exec(db_, "DELETE FROM entries") != SQLITE_OK) return rollback(describe(db_));
        Statement insert(db_, "INSERT INTO entries(pos, key, value) VALUES(?, ?, ?)");
        if (!insert) return rollback(describe(db_));
        long long pos = 0;
        for (const auto& [key, bytes] : rows) {
            sqlite3_bind_int64(insert.stmt, 1, pos++);
            sqlite3_bind_text(insert.stmt, 2, key->data(), static_cast<int>(key->size()), SQLITE_STATIC);
            sqlite3_bind_blob(insert.stmt, 3, bytes.data(), static_cast<int>(bytes.size()), SQLITE_STATIC);
            if (sqlite3_step(insert.stmt) != SQLITE_DONE) return rollback(describe(db_));
            sqlite3_reset(insert.stmt);
            sqlite3_clear_bindings(insert.stmt);
        }
        if (exec(db_, "COMMIT") != SQLITE_OK) return rollback(describe(db_));
        return FlushResult::success();
    }

    void close() {
        if (db_) sqlite3_close(db_);
        db_ = nullptr;
    }

    OpenFailure fail(int rc, std::string& why) {
        why = describe(db_);
        return isDamageCode(rc) ? OpenFailure::Damaged : OpenFailure::Unavailable;
    }

    // Before SQLite touches the files: a link or another user's file is refused; a missing
    // database is made empty with mode 0600 (SQLite gives its WAL and journal files the mode
    // of the database), and files that others may read are made private.
    bool prepareFiles(std::string& why) {
        for (const std::string& file : {path_, path_ + kCompanions[0], path_ + kCompanions[1], path_ + kCompanions[2]}) {
            struct stat st {};
            if (::lstat(file.c_str(), &st) != 0) continue;
            if (S_ISLNK(st.st_mode)) {
                why = file + " is a symbolic link";
                return false;
            }
            if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
                why = file + " is not a file of this user";
                return false;
            }
            if ((st.st_mode & 077) != 0) ::chmod(file.c_str(), st.st_mode & 0700);  // takes only others' rights
        }
        int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::fchmod(fd, 0600);
            ::close(fd);
        }
        return true;  // a file that cannot be made is SQLite's to report
    }

    OpenFailure openForWriting(std::string& why) {
        if (!prepareFiles(why)) return OpenFailure::Refused;
        return openAndLoad(Access::ReadWrite, why);
    }

    // After an open for writing failed for `why`: the data as it is, when it can be read.
    OpenFailure openForReading(std::string& why) {
        std::string readWhy;
        for (Access access : {Access::ReadOnly, Access::Immutable}) {
            close();
            if (openAndLoad(access, readWhy) == OpenFailure::None) return OpenFailure::None;
        }
        close();
        data = Value::object();
        why += "; reading it failed too: " + readWhy;
        return OpenFailure::Unavailable;
    }

    int openFile(Access access) {
        // No path through a symbolic link: not the database's, nor its companions'.
        switch (access) {
            case Access::ReadWrite:
                return sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW,
                                       nullptr);
            case Access::ReadOnly: return sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW, nullptr);
            case Access::Immutable:
                return sqlite3_open_v2(immutableUri(path_).c_str(), &db_,
                                       SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOFOLLOW, nullptr);
        }
        return SQLITE_MISUSE;
    }

    OpenFailure openAndLoad(Access access, std::string& why) {
        int rc = openFile(access);
        if (rc != SQLITE_OK) return fail(rc, why);
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_busy_timeout(db_, 100);

        long long appId = 0, version = 0, tables = 0;
        if (!pragmaInt(db_, "PRAGMA application_id", appId, rc) || !pragmaInt(db_, "PRAGMA user_version", version, rc) ||
            !pragmaInt(db_, "SELECT count(*) FROM sqlite_master", tables, rc))
            return fail(rc, why);

        // A file SQLite could only open for reading is written by nobody.
        const bool writing = access == Access::ReadWrite && sqlite3_db_readonly(db_, "main") == 0;
        // Look before writing anything: switching the journal mode rewrites the file header.
        if (appId == 0 && version == 0 && tables == 0) {
            if (!writing) return OpenFailure::None;  // nothing stored yet
            OpenFailure f = useWal(why);
            return f == OpenFailure::None ? create(why) : f;
        }
        if (appId != kApplicationId || version != kSchemaVersion) {
            why = "unknown file layout (id " + std::to_string(appId) + ", version " + std::to_string(version) + ")";
            return OpenFailure::Damaged;
        }
        std::string check;
        if (!pragmaText(db_, "PRAGMA quick_check", check, rc)) return fail(rc, why);
        if (check != "ok") {
            why = "integrity check: " + check;
            return OpenFailure::Damaged;
        }
        OpenFailure f = writing ? useWal(why) : OpenFailure::None;
        return f == OpenFailure::None ? load(why) : f;
    }

    OpenFailure useWal(std::string& why) {
        std::string mode;
        int rc;
        if (!pragmaText(db_, "PRAGMA journal_mode=WAL", mode, rc)) return fail(rc, why);
        if (mode != "wal") {
            why = "WAL journal not available";
            return OpenFailure::Unavailable;
        }
        // Every commit reaches the disk before flush() reports success.
        if ((rc = exec(db_, "PRAGMA synchronous=FULL")) != SQLITE_OK) return fail(rc, why);
        return OpenFailure::None;
    }

    OpenFailure create(std::string& why) {
        const std::string sql = "BEGIN; CREATE TABLE entries(pos INTEGER PRIMARY KEY, key TEXT NOT NULL UNIQUE, value BLOB NOT NULL);"
                                " PRAGMA application_id=" + std::to_string(kApplicationId) +
                                "; PRAGMA user_version=" + std::to_string(kSchemaVersion) + "; COMMIT;";
        int rc = exec(db_, sql.c_str());
        if (rc != SQLITE_OK) {
            OpenFailure f = fail(rc, why);
            exec(db_, "ROLLBACK");
            return f;
        }
        return OpenFailure::None;
    }

    OpenFailure load(std::string& why) {
        Statement st(db_, "SELECT key, value FROM entries ORDER BY pos");
        if (!st) return fail(sqlite3_errcode(db_), why);
        Value loaded = Value::object();
        ValueObject& obj = loaded.mutableObject();
        int rc;
        while ((rc = sqlite3_step(st.stmt)) == SQLITE_ROW) {
            const unsigned char* k = sqlite3_column_text(st.stmt, 0);
            const void* blob = sqlite3_column_blob(st.stmt, 1);
            int size = sqlite3_column_bytes(st.stmt, 1);
            std::string key = k ? reinterpret_cast<const char*>(k) : "";
            std::string decodeError;
            auto value = decodeStoredValue(std::string_view(static_cast<const char*>(blob), blob ? static_cast<std::size_t>(size) : 0),
                                           &decodeError);
            if (!value) {
                why = "key '" + key + "': " + decodeError;
                return OpenFailure::Damaged;
            }
            obj.set(std::move(key), std::move(*value));
        }
        if (rc != SQLITE_DONE) return fail(rc, why);
        data = std::move(loaded);
        return OpenFailure::None;
    }

    std::string path_;
    sqlite3* db_ = nullptr;
    std::string unavailable_;  // why no file could be opened
    std::string readOnly_;     // why the file is only read
    std::string lastFailure_;  // of the last flush, already logged
};

// An object for a name no file may carry: it keeps values in memory and never flushes.
class RefusedObject final : public StoredObject {
public:
    using StoredObject::StoredObject;
    FlushResult flush() override { return FlushResult::failure("invalid store name '" + name() + "'", true); }
};

}  // namespace

SqliteLocalStore::SqliteLocalStore(std::string folder) : folder_(std::move(folder)) {
    if (folder_.empty()) folder_ = (std::filesystem::path(userDataDir()) / "store").string();
    std::string why;
    if (!makePrivateFolder(folder_, &why)) log::warning(kComponent, why);
}

SqliteLocalStore::~SqliteLocalStore() = default;

std::string SqliteLocalStore::pathFor(const std::string& name) const {
    return (std::filesystem::path(folder_) / (name + ".sqlite")).string();
}

std::shared_ptr<StoredObject> SqliteLocalStore::open(const std::string& name) {
    if (auto it = open_.find(name); it != open_.end()) return it->second;
    std::shared_ptr<StoredObject> obj;
    if (isValidStoreName(name)) {
        obj = std::make_shared<SqliteObject>(name, pathFor(name));
    } else {
        log::error(kComponent, "refused store name '" + name + "'");
        obj = std::make_shared<RefusedObject>(name);
    }
    open_[name] = obj;
    return obj;
}

}  // namespace platform
