/*
 * Checks password storage against a private file, a scripted fake and the system's secret service.
 * exerciseBackend() and exerciseIdentity() hold the rules the backends share and run against each
 * of the three; the tests around them cover what is special to one, such as file modes, damaged
 * files and links. A password and its user name are saved as one encoded pair, while a password
 * stored alone is still read and turned into a pair. LogCapture collects log lines so that the
 * tests can look for secrets in them.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "platform/Log.h"
#include "platform/store/CredentialStore.h"
#include "platform/store/FileCredentialStore.h"
#include "platform/store/SecretServiceCredentialStore.h"
#include "platform/support/ScratchDir.h"

using platform::CredentialResult;
using platform::CredentialStore;
using platform::FileCredentialStore;
namespace fs = std::filesystem;

namespace {

struct LogCapture {
    std::string all;
    LogCapture() {
        // The sink is shared by the whole process and holds this, so the destructor must put the
        // default back before the object is gone.
        platform::log::setSink([this](platform::log::Level, std::string_view line) { all.append(line).append("\n"); });
    }
    ~LogCapture() { platform::log::resetSink(); }
};

// Sets or clears an environment variable for one scope.
class EnvOverride {
public:
    EnvOverride(const char* name, const char* value) : name_(name) {
        // Copied into a string at once, because the pointer from getenv may not survive the setenv
        // below. had_ keeps apart a variable that was unset and one that was set to nothing.
        if (const char* old = std::getenv(name)) old_ = old;
        had_ = std::getenv(name) != nullptr;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~EnvOverride() {
        if (had_)
            ::setenv(name_, old_.c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    std::string old_;
    bool had_ = false;
};

// What every backend must do: keep secrets per name, report missing ones, erase idempotently,
// and keep what it handles out of the log.
void exerciseBackend(CredentialStore& store) {
    LogCapture log;
    const std::string password = "s3cret-Pa55 with space\tand tab";
    EXPECT_TRUE(store.erase("pass2").ok());
    EXPECT_TRUE(store.load("pass2").notFound());
    ASSERT_TRUE(store.save("pass2", password).ok());
    ASSERT_TRUE(store.save("other", "second-secret").ok());
    ASSERT_TRUE(store.save("pass2", password + "!").ok()) << "a save replaces";
    CredentialResult loaded = store.load("pass2");
    ASSERT_TRUE(loaded.ok()) << loaded.error;
    EXPECT_EQ(loaded.secret, password + "!");
    EXPECT_TRUE(store.erase("pass2").ok());
    EXPECT_TRUE(store.load("pass2").notFound());
    EXPECT_EQ(store.load("other").secret, "second-secret");
    // A name that could climb out of a folder is refused by each backend, not just by the one that
    // uses files.
    EXPECT_FALSE(store.save("../x", "y").ok());
    EXPECT_TRUE(store.erase("other").ok());

    // The secret is put in a log line on purpose: having been saved, it must be kept out by the
    // log itself, whoever writes the line. The search leaves out the final !, so it would also
    // find the earlier password.
    platform::log::info("test", "a careless line with " + password + "!");
    EXPECT_EQ(log.all.find(password), std::string::npos);
    platform::log::forgetSecrets();
}

using platform::Identity;
using platform::IdentityResult;
using platform::IdentitySave;

// What every backend must do with the identity pair: keep the name beside its password, read
// a password stored alone by earlier versions, and never let one account's save replace
// another's unless asked to.
void exerciseIdentity(CredentialStore& store) {
    LogCapture log;
    const Identity first{"guest_4f2a", "first-Pa55"};
    const Identity second{"player_77", "second-Pa55"};
    // Both names are cleared and the results ignored, so that the function starts from nothing
    // whatever the store held before.
    store.erase(CredentialStore::kIdentityName);
    store.erase(CredentialStore::kPasswordOnlyName);
    EXPECT_TRUE(store.loadIdentity().notFound());

    // Today's format: a password alone. It loads without a name, and the same password with a
    // name becomes the pair; another password is taken for another account's.
    ASSERT_TRUE(store.save(CredentialStore::kPasswordOnlyName, first.password).ok());
    IdentityResult loaded = store.loadIdentity();
    ASSERT_TRUE(loaded.ok()) << loaded.error;
    EXPECT_EQ(loaded.identity, (Identity{"", first.password}));
    // The lone password has no name to compare, so the password decides: first-Pa55 counts as the
    // same account, second-Pa55 as another.
    EXPECT_EQ(store.saveIdentity(second, IdentitySave::SameAccountOnly).status, IdentityResult::Status::OtherAccount);
    EXPECT_EQ(store.loadIdentity().identity, (Identity{"", first.password}));
    ASSERT_TRUE(store.saveIdentity(first, IdentitySave::SameAccountOnly).ok());
    EXPECT_EQ(store.loadIdentity().identity, first);
    EXPECT_TRUE(store.load(CredentialStore::kPasswordOnlyName).notFound()) << "the lone password is retired";

    // Another account never replaces the pair by accident; the same account may change its
    // password; an account switch replaces it on purpose.
    IdentityResult refused = store.saveIdentity(second, IdentitySave::SameAccountOnly);
    EXPECT_EQ(refused.status, IdentityResult::Status::OtherAccount);
    EXPECT_EQ(refused.identity, (Identity{first.username, ""})) << "names the kept account, not its password";
    EXPECT_EQ(store.loadIdentity().identity, first);
    // Same name, new password: once a name is stored it decides who owns the pair.
    const Identity renewed{first.username, "renewed-Pa55"};
    ASSERT_TRUE(store.saveIdentity(renewed, IdentitySave::SameAccountOnly).ok());
    EXPECT_EQ(store.loadIdentity().identity, renewed);
    ASSERT_TRUE(store.saveIdentity(second, IdentitySave::ReplaceOnPurpose).ok());
    EXPECT_EQ(store.loadIdentity().identity, second);

    EXPECT_FALSE(store.saveIdentity({"", "x-Pa55"}, IdentitySave::ReplaceOnPurpose).ok());
    EXPECT_FALSE(store.saveIdentity({"someone", ""}, IdentitySave::ReplaceOnPurpose).ok());
    EXPECT_EQ(store.loadIdentity().identity, second);

    // A pair that cannot be read is no identity, and the next save makes a good one.
    ASSERT_TRUE(store.save(CredentialStore::kIdentityName, "not a pair").ok());
    EXPECT_TRUE(store.loadIdentity().notFound());
    // SameAccountOnly is enough here: an unreadable pair names no account, so there is nothing to
    // protect. A storage failure is different and blocks the save, as the fake's test shows.
    ASSERT_TRUE(store.saveIdentity(first, IdentitySave::SameAccountOnly).ok());
    EXPECT_EQ(store.loadIdentity().identity, first);

    platform::log::info("test", "careless: " + first.password + " " + renewed.password + " " + second.password);
    for (const auto& password : {first.password, second.password, renewed.password})
        EXPECT_EQ(log.all.find(password), std::string::npos) << log.all;
    EXPECT_TRUE(store.erase(CredentialStore::kIdentityName).ok());
    platform::log::forgetSecrets();
}

}  // namespace

TEST(CredentialIdentity, EncodedPairsComeBackAndAnythingElseIsNone) {
    // The fields are kept apart by tabs, so names and passwords holding tabs, line breaks,
    // multi-byte characters or 3000 letters test the encoding.
    const Identity pairs[] = {{"guest_1", "p"}, {"name\twith\ttabs", "pass\nword=&%"}, {"\xC8\x99", std::string(3000, 'x')}};
    for (const Identity& identity : pairs) EXPECT_EQ(platform::decodeIdentity(platform::encodeIdentity(identity)), identity);
    const std::string good = platform::encodeIdentity({"guest_1", "secret"});
    // The header poker-identity 1 takes up indexes 0 to 15 and a tab follows at 16, so the search
    // from 17 finds the tab after the name and cuts the password off. The other rows lack the
    // header or have a stray =, an empty name or another version number.
    const std::string bads[] = {"", "secret", good.substr(0, good.find('\t', 17)), good + "=",
                                "poker-identity 1\t\tc2VjcmV0", "poker-identity 2" + good.substr(16)};
    for (const std::string& bad : bads)
        EXPECT_FALSE(platform::decodeIdentity(bad)) << bad;
}

TEST(FileCredentialStore, KeepsSecretsInAPrivateFile) {
    testsupport::ScratchDir dir;
    mode_t oldMask = ::umask(0);  // even a permissive umask must not widen the file
    FileCredentialStore store(dir.path());
    exerciseBackend(store);
    exerciseIdentity(store);
    // Saved while the umask is still 0, so the mode checked below is one made under the widest
    // mask.
    ASSERT_TRUE(store.save("pass2", "kept").ok());
    ::umask(oldMask);

    struct stat st {};
    ASSERT_EQ(::stat(store.path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.path())) names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"credentials"}) << "no temporary files are left behind";
    // A new object on the same folder has nothing in memory, so this value must come from the
    // file.
    EXPECT_EQ(FileCredentialStore(dir.path()).load("pass2").secret, "kept") << "survives a restart";

    // A copy left by a run that died before its rename is removed at the next start.
    std::ofstream(dir.file("credentials.new-Ab12Cd")) << "poker-credentials 1\n";
    FileCredentialStore restarted(dir.path());
    EXPECT_FALSE(fs::exists(dir.file("credentials.new-Ab12Cd")));
    EXPECT_EQ(restarted.load("pass2").secret, "kept");
}

// Gives empty text when the file cannot be opened, which the link test relies on for paths that do
// not exist.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> setAsideFiles(const std::string& folder) {
    std::vector<std::string> found;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string().rfind("credentials.corrupt-", 0) == 0) found.push_back(e.path().string());
    return found;
}

// A file that is damaged, too large or open to others would lock the player out for good:
// it is kept aside, private, and the storage starts over.
TEST(FileCredentialStore, SetsAsideDamagedOrExposedFilesSoTheNextSaveWorks) {
    struct Case {
        const char* what;
        std::function<void(const std::string& path)> spoil;
    };
    // The first two rows change only the mode and the rest only the content, so each condition is
    // met alone. The last one keeps the good data in front and grows the file by 70000 bytes.
    const Case cases[] = {
        {"readable by the group", [](const std::string& p) { ::chmod(p.c_str(), 0640); }},
        {"readable by all", [](const std::string& p) { ::chmod(p.c_str(), 0644); }},
        {"damaged", [](const std::string& p) { std::ofstream(p, std::ios::trunc) << "poker-credentials 1\npass2\t%%%\n"; }},
        {"foreign", [](const std::string& p) { std::ofstream(p, std::ios::trunc) << "hello\n"; }},
        {"too large", [](const std::string& p) { std::ofstream(p, std::ios::app) << std::string(70000, '\n'); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::ScratchDir dir;
        FileCredentialStore store(dir.path());
        ASSERT_TRUE(store.save("pass2", "secret-value").ok());
        c.spoil(store.path());
        const std::string spoiled = readAll(store.path());

        LogCapture log;
        CredentialResult r = store.load("pass2");
        // Reported as not found, not as a failure, so that the caller goes on as with an empty
        // store and the save below works.
        EXPECT_TRUE(r.notFound()) << r.error;
        EXPECT_NE(log.all.find("moved to"), std::string::npos) << log.all;
        EXPECT_EQ(log.all.find("secret-value"), std::string::npos);
        auto aside = setAsideFiles(dir.path());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(readAll(aside[0]), spoiled) << "kept as it was";
        struct stat st {};
        ASSERT_EQ(::stat(aside[0].c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u) << "no more exposed than the file it was";

        ASSERT_TRUE(store.save("pass2", "new-value").ok());
        EXPECT_EQ(store.load("pass2").secret, "new-value");
        ASSERT_EQ(::stat(store.path().c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
    }
}

// What is not this user's regular file is never read, replaced or written through.
TEST(FileCredentialStore, RefusesLinksPipesAndOtherUsersFiles) {
    struct Case {
        const char* what;
        std::function<bool(const std::string& path)> plant;  // false: not possible for this user
    };
    const Case cases[] = {
        {"a link",
         [](const std::string& p) {
             // The target stays a good private file of this user, so the link alone is the reason
             // for refusal.
             fs::rename(p, p + ".real");
             fs::create_symlink(p + ".real", p);
             return true;
         }},
        {"a pipe",
         [](const std::string& p) {
             fs::remove(p);
             // Opening a pipe with no writer for reading normally blocks, so a load that did not
             // look at the type first could hang here.
             return ::mkfifo(p.c_str(), 0600) == 0;
         }},
        {"a folder",
         [](const std::string& p) {
             fs::remove(p);
             return fs::create_directory(p);
         }},
        {"another user's file", [](const std::string& p) { return ::geteuid() == 0 && ::chown(p.c_str(), 65534, 65534) == 0; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::ScratchDir dir;
        FileCredentialStore store(dir.path());
        ASSERT_TRUE(store.save("pass2", "secret-value").ok());
        // Giving a file away takes root, so for an ordinary user the last case is skipped.
        if (!c.plant(store.path())) continue;
        const auto before = fs::symlink_status(store.path()).type();
        // Only the link case has a .real file; for the others this is empty text, before and
        // after.
        const std::string target = readAll(store.path() + ".real");

        CredentialResult r = store.load("pass2");
        // Failed and not notFound: notFound would invite a save, and here the save has to fail
        // too, with nothing set aside.
        EXPECT_EQ(r.status, CredentialResult::Status::Failed);
        EXPECT_TRUE(r.secret.empty());
        EXPECT_EQ(r.error.find("secret-value"), std::string::npos);
        EXPECT_FALSE(store.save("pass2", "new-value").ok()) << "nothing is written next to a file it refuses";
        EXPECT_EQ(fs::symlink_status(store.path()).type(), before);
        EXPECT_EQ(readAll(store.path() + ".real"), target) << "nor through it";
        EXPECT_TRUE(setAsideFiles(dir.path()).empty());
    }
}

TEST(CredentialStoreChoice, FallsBackToTheFileWithoutASessionBus) {
    testsupport::ScratchDir dir;
    EnvOverride noBus("DBUS_SESSION_BUS_ADDRESS", nullptr);
    LogCapture log;
    auto store = platform::makeCredentialStore(dir.path(), 200);
    EXPECT_EQ(store->backend(), "file");
    EXPECT_NE(log.all.find("password storage: file"), std::string::npos) << log.all;

    // This one is destroyed before noBus, so the variable goes back to unset and then to the
    // user's own value. The address names a socket that does not exist, which must lead to the
    // file just as no address does.
    EnvOverride deadBus("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + dir.file("no-bus-here")).c_str());
    EXPECT_EQ(platform::makeCredentialStore(dir.path(), 200)->backend(), "file");
}

TEST(FakeCredentialStore, ScriptsFailures) {
    platform::FakeCredentialStore store;
    exerciseBackend(store);
    exerciseIdentity(store);
    ASSERT_TRUE(store.saveIdentity({"guest_1", "kept-Pa55"}, IdentitySave::ReplaceOnPurpose).ok());
    // The failure lasts until it is set to an empty text. The stored pair is untouched meanwhile,
    // as the load after clearing shows.
    store.setFailure("locked");
    EXPECT_EQ(store.loadIdentity().status, IdentityResult::Status::Failed);
    EXPECT_EQ(store.saveIdentity({"guest_2", "new-Pa55"}, IdentitySave::SameAccountOnly).status,
              IdentityResult::Status::Failed)
        << "what cannot be read is never replaced";
    store.setFailure("");
    EXPECT_EQ(store.loadIdentity().identity, (Identity{"guest_1", "kept-Pa55"}));
    store.setFailure("locked");
    EXPECT_EQ(store.save("pass2", "x1y").error, "locked");
    EXPECT_EQ(store.load("pass2").status, CredentialResult::Status::Failed);
    EXPECT_FALSE(store.erase("pass2").ok());
}

// Runs for real under the CTest test platform_secret_service_credentials, which starts a
// private session bus with a keyring daemon; an ordinary run must not touch the user's keyring.
TEST(SecretServiceCredentialStore, StoresInThePrivateKeyring) {
    if (const char* on = std::getenv("POKER_SECRET_SERVICE_TEST"); !on || std::string(on) != "1")
        GTEST_SKIP() << "needs the private keyring of the platform_secret_service_credentials test";
    std::string why;
    // Probed separately to get the reason into the test's output; makeCredentialStore() would just
    // turn to the file instead.
    ASSERT_TRUE(platform::SecretServiceCredentialStore::probe(2000, &why)) << why;
    testsupport::ScratchDir dir;
    auto chosen = platform::makeCredentialStore(dir.path(), 2000);
    EXPECT_EQ(chosen->backend(), "secret service");
    exerciseBackend(*chosen);
    exerciseIdentity(*chosen);
    EXPECT_TRUE(fs::is_empty(dir.path())) << "no file is written when the service is used";
}
