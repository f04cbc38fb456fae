/*
 * Runs the SQLite store against real files in scratch folders. Most tests follow one pattern: a
 * first store flushes data and is closed by the end of its scope, the files are then damaged,
 * locked, linked or left alone, and a second store on the same folder shows what survived.
 * Problems surface in the result of flush and in captured log lines, while open still hands out a
 * usable object. Scopes matter here, since closing a store is what settles its files before they
 * are read as raw bytes.
 */
#include "platform/store/SqliteLocalStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/Log.h"
#include "platform/store/StoredValueCodec.h"
#include "platform/support/ScratchDir.h"
#include "platform/support/WithoutPrivileges.h"

using platform::SqliteLocalStore;
using platform::Value;
namespace fs = std::filesystem;

namespace {

// The sink keeps a pointer to this object, so it must stay where it was built. Ending a capture
// resets the sink instead of restoring an earlier one, so captures cannot be nested. Declare it
// before the store under test, and lines logged while that store closes are caught as well.
struct LogCapture {
    std::vector<std::string> lines;
    LogCapture() {
        platform::log::setSink([this](platform::log::Level, std::string_view line) { lines.emplace_back(line); });
    }
    ~LogCapture() { platform::log::resetSink(); }
    bool contains(std::string_view text) const {
        for (const auto& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
};

// A file that cannot be opened gives an empty string, so two missing files compare as equal.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces the whole file. The temporary stream closes at the end of the statement, so the bytes
// can be read back as soon as this returns.
void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Looks for the marker anywhere in the name, and only directly in the folder, not below it.
std::vector<std::string> setAsideFiles(const std::string& folder) {
    std::vector<std::string> found;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string().find(".corrupt-") != std::string::npos) found.push_back(e.path().string());
    return found;
}

// Creates the database if the path is new, and runs several statements from one string. A failed
// ASSERT leaves only this helper; the calling test goes on.
void runSql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
    sqlite3_free(err);
    sqlite3_close(db);
}

}  // namespace

TEST(SqliteLocalStore, FlushedDataComesBackWithTypesAndOrder) {
    testsupport::ScratchDir dir;
    const Value saved = Value::object({
        {"uname2", "guest123"}, {"snd", true}, {"jocuri", 17}, {"creditsBefore", 2500.5},
        {"callsToPHP", Value::array({Value::object({{"callId", 4}, {"method", "claimPrize"}})})},
        {"informationID", Value::array({3, 9})}, {"lastReplyFromHandler2", Value::object({{"fromCache", false}})},
    });
    {
        SqliteLocalStore store(dir.path());
        auto obj = store.open("tolvarinec2");
        EXPECT_EQ(store.open("tolvarinec2"), obj) << "one object per name in a run";
        EXPECT_TRUE(obj->data.isObject());
        EXPECT_EQ(obj->data.size(), 0u);
        obj->data = saved;
        auto result = obj->flush();
        ASSERT_TRUE(result) << result.error;
        // Keys removed before a later flush are gone from the file as well.
        obj->data.set("temporary", 1);
        ASSERT_TRUE(obj->flush());
        obj->data.erase("temporary");
        ASSERT_TRUE(obj->flush());
        // Closing the store must not write this: the comparison with the saved value below would
        // fail on the extra key.
        obj->data.set("notFlushed", "lost at exit");
    }
    SqliteLocalStore again(dir.path());
    auto obj = again.open("tolvarinec2");
    EXPECT_EQ(obj->data, saved);
    // The keys are compared as a list, so a changed order fails here even if equality of values
    // were to overlook it.
    std::vector<std::string> keys;
    for (const auto& [k, v] : obj->data.objectRef()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"uname2", "snd", "jocuri", "creditsBefore", "callsToPHP", "informationID",
                                              "lastReplyFromHandler2"}));
    EXPECT_TRUE(again.open("other")->data.objectRef().empty()) << "names are separate objects";
}

TEST(SqliteLocalStore, FailedFlushIsReportedAndKeepsTheLastGoodData) {
    testsupport::ScratchDir dir;
    {
        SqliteLocalStore store(dir.path());
        auto obj = store.open("settings");
        obj->data.set("snd", false);
        ASSERT_TRUE(obj->flush());
        Value deep = Value::array();
        // The empty array plus 100 wrappers makes 101 levels, more than the encoding accepts by
        // default, so the next flush fails on its data and not on the disk.
        for (int i = 0; i < 100; ++i) deep = Value::array({deep});
        obj->data.set("snd", true);
        obj->data.set("deep", deep);
        auto result = obj->flush();
        EXPECT_FALSE(result);
        EXPECT_NE(result.error.find("deep"), std::string::npos) << result.error;
        EXPECT_TRUE(obj->data["snd"].boolOr(false)) << "values stay set in memory";
    }
    SqliteLocalStore again(dir.path());
    // A flush is all or nothing. The new "snd" could have been stored by itself, yet the file
    // still has false because "deep" failed in the same flush.
    EXPECT_EQ(again.open("settings")->data, Value::object({{"snd", false}}));

    // A folder that cannot hold files, and a name that cannot be a file name.
    testsupport::ScratchDir other;
    writeFile(other.file("plain-file"), "x");
    LogCapture log;
    // The folder path names a regular file here. Neither the constructor nor open reports that;
    // the caller learns of it from flush.
    SqliteLocalStore broken(other.file("plain-file"));
    auto obj = broken.open("settings");
    obj->data.set("snd", true);
    auto result = obj->flush();
    EXPECT_FALSE(result);
    EXPECT_FALSE(result.error.empty());
    auto refused = again.open("../escape");
    EXPECT_FALSE(refused->flush());
    // Joined to the folder unchecked, the name would land in the parent folder, so that is where a
    // stray file is looked for.
    EXPECT_FALSE(fs::exists(fs::path(dir.path()).parent_path() / "escape.sqlite"));
}

TEST(SqliteLocalStore, UnreadableFilesAreSetAsideAndTheStoreStartsEmpty) {
    std::string ourValue;
    platform::encodeStoredValue(Value(1), ourValue);
    struct Case {
        const char* what;
        std::function<void(const std::string& path)> make;
    };
    // Each entry builds the file at the given path before the tested store exists. They go from
    // bytes that are no database at all to valid databases with the wrong content, so different
    // checks have to catch them.
    const Case cases[] = {
        {"not a database", [](const std::string& p) { writeFile(p, std::string(8192, 'G') + "garbage"); }},
        {"someone else's database", [](const std::string& p) { runSql(p, "CREATE TABLE t(x); INSERT INTO t VALUES(1);"); }},
        {"newer layout",
         [&](const std::string& p) {
             // Unlike the case above, this file has an application id and an entries table;
             // user_version=2 is what marks it as newer.
             runSql(p, "CREATE TABLE entries(pos INTEGER PRIMARY KEY, key TEXT, value BLOB); PRAGMA application_id=" +
                           std::to_string(0x504b5354) + "; PRAGMA user_version=2;");
         }},
        {"damaged value",
         [&](const std::string& p) {
             SqliteLocalStore s(fs::path(p).parent_path().string());
             auto o = s.open("tolvarinec2");
             o->data.set("snd", true);
             ASSERT_TRUE(o->flush());
             // The file stays a valid database after this, so SQLite has nothing to object to and
             // only the decoding of the value can reject it.
             runSql(p, "UPDATE entries SET value = x'01ff'");
         }},
        {"damaged pages",
         [&](const std::string& p) {
             {
                 // The inner scope closes the store before the bytes are read. SQLite then moves
                 // its write-ahead log into the main file; otherwise the copy could miss pages,
                 // and a remaining log could hide the damage.
                 SqliteLocalStore s(fs::path(p).parent_path().string());
                 auto o = s.open("tolvarinec2");
                 for (int i = 0; i < 200; ++i) o->data.set("k" + std::to_string(i), std::string(100, 'v'));
                 ASSERT_TRUE(o->flush());
             }
             std::string bytes = readFile(p);
             // The first 4096 bytes, header included, stay intact, so the file still passes for a
             // database of this store. From there on the bytes run 0, 7, 14 and so on. The 200
             // values of 100 characters make the file long enough to be hit.
             for (std::size_t i = 4096; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
             writeFile(p, bytes);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::ScratchDir dir;
        const std::string path = dir.file("tolvarinec2.sqlite");
        c.make(path);
        // Must be read before the store opens the file, as it is the reference for the byte
        // comparison below.
        const std::string original = readFile(path);

        LogCapture log;
        SqliteLocalStore store(dir.path());
        auto obj = store.open("tolvarinec2");
        EXPECT_TRUE(obj->data.objectRef().empty());
        EXPECT_TRUE(log.contains("starting empty"));
        auto aside = setAsideFiles(dir.path());
        ASSERT_FALSE(aside.empty());
        // More than one file may be set aside, so it is enough that one of them matches the
        // original exactly.
        bool kept = false;
        for (const auto& f : aside) kept = kept || readFile(f) == original;
        EXPECT_TRUE(kept) << "the unreadable file is kept as it was";

        obj->data.set("snd", true);
        ASSERT_TRUE(obj->flush());
        // The first store is still open, so this also shows that a second one can read what was
        // committed to the replacement file.
        SqliteLocalStore again(dir.path());
        EXPECT_EQ(again.open("tolvarinec2")->data, Value::object({{"snd", true}}));
    }
}

// Uses lstat, so a link is judged by itself and not by its target. A missing file gives 0, which
// matches none of the expected modes.
mode_t modeOf(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
}

// With the folder or the file read-only the account must not vanish: the store is read as it
// is, every flush fails, and the log says so once, not at every flush.
TEST(SqliteLocalStore, AStoreThatCannotBeWrittenIsReadAndSaysSoOnce) {
    struct Case {
        const char* what;
        const char* target;  // "" for the folder, else the file in it
    };
    const Case cases[] = {{"read-only folder", ""}, {"read-only file", "tolvarinec2.sqlite"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::ScratchDir dir;
        // Permission bits do not hold back root, so the body has to run without privileges. It
        // reports problems as text, and an empty answer means success.
        std::string answer = testsupport::runWithoutPrivileges(dir.path(), [&]() -> std::string {
            const std::string folder = dir.file("store");
            {
                SqliteLocalStore store(folder);
                auto obj = store.open("tolvarinec2");
                obj->data.set("uname2", "guest_4f2a");
                if (!obj->flush()) return "the first flush failed";
            }
            // An empty target leaves the folder itself. The folder gets 0555, not 0444, because
            // without the execute bit the file inside could not even be opened for reading.
            const std::string target = folder + (*c.target ? "/" + std::string(c.target) : "");
            const std::string before = readFile(folder + "/tolvarinec2.sqlite");
            ::chmod(target.c_str(), *c.target ? 0444 : 0555);
            // Findings are collected rather than returned at once, so the chmod that gives the
            // rights back is still reached.
            std::string wrong;
            {
                LogCapture log;
                SqliteLocalStore store(folder);
                auto obj = store.open("tolvarinec2");
                if (obj->data["uname2"].toText() != "guest_4f2a") wrong += " the stored name is gone;";
                obj->data.set("jocuri", 2);
                for (int i = 0; i < 3; ++i) {
                    auto result = obj->flush();
                    if (result || !result.logged) wrong += " a flush did not fail as logged;";
                }
                int lines = 0;
                // Each match adds 1. The capture spans the open and all three flushes, so a
                // message per flush would give at least 3 instead of 1.
                for (const auto& l : log.lines) lines += l.find("tolvarinec2") != std::string::npos;
                if (lines != 1) wrong += " " + std::to_string(lines) + " log lines;";
            }
            if (readFile(folder + "/tolvarinec2.sqlite") != before) wrong += " the file changed;";
            ::chmod(target.c_str(), *c.target ? 0600 : 0700);
            return wrong;
        });
        EXPECT_EQ(answer, "");
    }
}

// Folders 0700 and files 0600 whatever the umask; an older, looser folder is tightened.
TEST(SqliteLocalStore, FilesArePrivateToTheUser) {
    testsupport::ScratchDir dir;
    // With a mask of 0 nothing is stripped from the modes asked for: a file created with 0666
    // would stay 0666 and fail below. The mask belongs to the whole process, so the old one is put
    // back afterwards.
    const mode_t oldMask = ::umask(0);
    LogCapture log;
    {
        SqliteLocalStore store(dir.file("data/store"));
        auto obj = store.open("tolvarinec2");
        obj->data.set("uname2", "guest_4f2a");
        ASSERT_TRUE(obj->flush());
        EXPECT_EQ(modeOf(dir.file("data/store")), 0700u);
        // Checked while the store is open, because SQLite deletes the -wal and -shm files when the
        // last connection closes cleanly.
        for (const char* file : {"tolvarinec2.sqlite", "tolvarinec2.sqlite-wal", "tolvarinec2.sqlite-shm"})
            EXPECT_EQ(modeOf(dir.file("data/store/") + file), 0600u) << file;
    }
    EXPECT_FALSE(log.contains("private")) << "a new folder is private from the start";
    ::chmod(dir.file("data/store").c_str(), 0755);
    ::chmod(dir.file("data/store/tolvarinec2.sqlite").c_str(), 0644);
    {
        SqliteLocalStore store(dir.file("data/store"));
        // Opening and reading must be enough to tighten the modes; there is no flush in this
        // scope.
        EXPECT_EQ(store.open("tolvarinec2")->data["uname2"].toText(), "guest_4f2a");
    }
    ::umask(oldMask);
    EXPECT_EQ(modeOf(dir.file("data/store")), 0700u);
    EXPECT_EQ(modeOf(dir.file("data/store/tolvarinec2.sqlite")), 0600u);
    EXPECT_TRUE(log.contains("made the folder " + dir.file("data/store") + " private (mode 0755 to 0700)"));
}

// A link in the store folder would make whatever it points to the client's database.
TEST(SqliteLocalStore, NoFileIsOpenedThroughALink) {
    for (const char* link : {"tolvarinec2.sqlite", "tolvarinec2.sqlite-wal"}) {
        SCOPED_TRACE(link);
        testsupport::ScratchDir dir;
        {
            SqliteLocalStore store(dir.path());
            auto other = store.open("other");
            other->data.set("keep", "me");
            ASSERT_TRUE(other->flush());
            // For the -wal case the database itself must be a real file, so that the link beside
            // it is the only thing wrong. Flushing an empty object creates it.
            if (std::string(link) != "tolvarinec2.sqlite") {
                ASSERT_TRUE(store.open("tolvarinec2")->flush());
            }
        }
        const std::string target = dir.file("other.sqlite");
        const std::string before = readFile(target);
        // Removing a name that does not exist is no error, and creating the link would fail if the
        // name were still taken.
        fs::remove(dir.file(link));
        fs::create_symlink(target, dir.file(link));

        LogCapture log;
        SqliteLocalStore store(dir.path());
        auto obj = store.open("tolvarinec2");
        // Had the link been followed, "keep" from the other database would show up here.
        EXPECT_TRUE(obj->data.objectRef().empty());
        obj->data.set("uname2", "guest_4f2a");
        EXPECT_FALSE(obj->flush());
        EXPECT_TRUE(log.contains("symbolic link"));
        EXPECT_EQ(readFile(target), before);
        // The link is neither replaced nor set aside, so a refused open changes nothing in the
        // folder under that name.
        EXPECT_TRUE(fs::is_symlink(dir.file(link)));
        EXPECT_EQ(SqliteLocalStore(dir.path()).open("other")->data["keep"].toText(), "me");
    }
}

// A writer killed in the middle of a flush loses at most that flush: every flush that it
// confirmed is there, whole. The writer says when a flush starts and when it is done; the
// kill comes at different moments after a start, each writer going on from what the one
// before left.
TEST(SqliteLocalStore, KilledWriterNeverDamagesFlushedData) {
    testsupport::ScratchDir dir;
    // 300 values of over 200 bytes make some 60 KB per flush, which gives the kill a chance to
    // land inside one.
    constexpr int kKeys = 300;
    int stored = 0;
    for (int kill = 0; kill < 6; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        // The child must never run on into the rest of the test. It leaves by _exit or by the
        // signal, both of which skip destructors, so it cannot remove the scratch folder the
        // parent still uses.
        if (child == 0) {
            close(pipeFds[0]);
            SqliteLocalStore store(dir.path());
            auto obj = store.open("tolvarinec2");
            for (int round = obj->data["round"].toInt() + 1;; ++round) {
                obj->data.set("round", round);
                for (int k = 0; k < kKeys; ++k)
                    obj->data.set("key" + std::to_string(k), std::to_string(round) + std::string(200, '.'));
                // The sign tells the two messages apart: round 7 sends -7 before its flush and 7
                // once the flush has succeeded.
                const int starting = -round;
                if (write(pipeFds[1], &starting, sizeof starting) != sizeof starting) _exit(4);
                if (!obj->flush()) _exit(3);
                if (write(pipeFds[1], &round, sizeof round) != sizeof round) _exit(4);
            }
        }
        // With this end closed, a writer that dies early makes the read below return 0 instead of
        // blocking forever.
        close(pipeFds[1]);
        int confirmed = 0, message = 0;
        bool flushing = false;
        // Stops at a start message once ten new rounds are confirmed. With stored at 0, message 10
        // sets confirmed to 10, then -11 sets flushing and ends the loop while round 11 is being
        // written.
        while (!(flushing && confirmed >= stored + 10) && read(pipeFds[0], &message, sizeof message) == sizeof message) {
            flushing = message < 0;
            if (message > 0) confirmed = message;
        }
        ASSERT_TRUE(flushing);
        // The delays run from 0 to 1500 microseconds in steps of 300, during which the writer
        // keeps going.
        usleep(static_cast<useconds_t>(kill * 300));
        ::kill(child, SIGKILL);
        int status = 0;
        // The writer must be gone before the folder is opened again, or it could still be changing
        // the file.
        waitpid(child, &status, 0);
        close(pipeFds[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with status " << status;
        ASSERT_GE(confirmed, stored + 10);

        SqliteLocalStore store(dir.path());
        auto obj = store.open("tolvarinec2");
        EXPECT_TRUE(setAsideFiles(dir.path()).empty());
        stored = obj->data["round"].toInt();
        // Flushes that ran after the last confirmation may or may not have committed.
        EXPECT_GE(stored, confirmed);
        ASSERT_EQ(obj->data.size(), static_cast<std::size_t>(kKeys + 1));
        // Every key must carry the round that was stored, for example "12" and 200 dots. A mix of
        // rounds would mean that a flush was applied in part.
        const std::string expected = std::to_string(stored) + std::string(200, '.');
        for (int k = 0; k < kKeys; ++k) ASSERT_EQ(obj->data["key" + std::to_string(k)].stringRef(), expected) << k;
    }
}
