#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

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
        platform::log::setSink([this](platform::log::Level, std::string_view line) { all.append(line).append("\n"); });
    }
    ~LogCapture() { platform::log::resetSink(); }
};

// Sets or clears an environment variable for one scope.
class EnvOverride {
public:
    EnvOverride(const char* name, const char* value) : name_(name) {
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
    EXPECT_FALSE(store.save("../x", "y").ok());
    EXPECT_TRUE(store.erase("other").ok());

    platform::log::info("test", "a careless line with " + password + "!");
    EXPECT_EQ(log.all.find(password), std::string::npos);
    platform::log::forgetSecrets();
}

}  // namespace

TEST(FileCredentialStore, KeepsSecretsInAPrivateFile) {
    testsupport::ScratchDir dir;
    mode_t oldMask = ::umask(0);  // even a permissive umask must not widen the file
    FileCredentialStore store(dir.path());
    exerciseBackend(store);
    ASSERT_TRUE(store.save("pass2", "kept").ok());
    ::umask(oldMask);

    struct stat st {};
    ASSERT_EQ(::stat(store.path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.path())) names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"credentials"}) << "no temporary files are left behind";
    EXPECT_EQ(FileCredentialStore(dir.path()).load("pass2").secret, "kept") << "survives a restart";

    // A copy left by a run that died before its rename is removed at the next start.
    std::ofstream(dir.file("credentials.new-Ab12Cd")) << "poker-credentials 1\n";
    FileCredentialStore restarted(dir.path());
    EXPECT_FALSE(fs::exists(dir.file("credentials.new-Ab12Cd")));
    EXPECT_EQ(restarted.load("pass2").secret, "kept");
}

TEST(FileCredentialStore, RefusesFilesThatAreNotPrivateOrNotItsOwn) {
    struct Case {
        const char* what;
        std::function<void(const std::string& path)> spoil;
    };
    const Case cases[] = {
        {"readable by the group", [](const std::string& p) { ::chmod(p.c_str(), 0640); }},
        {"readable by all", [](const std::string& p) { ::chmod(p.c_str(), 0644); }},
        {"a link",
         [](const std::string& p) {
             fs::rename(p, p + ".real");
             fs::create_symlink(p + ".real", p);
         }},
        {"damaged", [](const std::string& p) { std::ofstream(p, std::ios::trunc) << "poker-credentials 1\npass2\t%%%\n"; }},
        {"foreign", [](const std::string& p) { std::ofstream(p, std::ios::trunc) << "hello\n"; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::ScratchDir dir;
        FileCredentialStore store(dir.path());
        ASSERT_TRUE(store.save("pass2", "secret-value").ok());
        c.spoil(store.path());
        CredentialResult r = store.load("pass2");
        EXPECT_EQ(r.status, CredentialResult::Status::Failed);
        EXPECT_TRUE(r.secret.empty());
        EXPECT_EQ(r.error.find("secret-value"), std::string::npos);
        EXPECT_FALSE(store.save("pass2", "new-value").ok()) << "nothing is written next to a file it refuses";
    }
}

TEST(CredentialStoreChoice, FallsBackToTheFileWithoutASessionBus) {
    testsupport::ScratchDir dir;
    EnvOverride noBus("DBUS_SESSION_BUS_ADDRESS", nullptr);
    LogCapture log;
    auto store = platform::makeCredentialStore(dir.path(), 200);
    EXPECT_EQ(store->backend(), "file");
    EXPECT_NE(log.all.find("password storage: file"), std::string::npos) << log.all;

    EnvOverride deadBus("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + dir.file("no-bus-here")).c_str());
    EXPECT_EQ(platform::makeCredentialStore(dir.path(), 200)->backend(), "file");
}

TEST(FakeCredentialStore, ScriptsFailures) {
    platform::FakeCredentialStore store;
    exerciseBackend(store);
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
    ASSERT_TRUE(platform::SecretServiceCredentialStore::probe(2000, &why)) << why;
    testsupport::ScratchDir dir;
    auto chosen = platform::makeCredentialStore(dir.path(), 2000);
    EXPECT_EQ(chosen->backend(), "secret service");
    exerciseBackend(*chosen);
    EXPECT_TRUE(fs::is_empty(dir.path())) << "no file is written when the service is used";
}
