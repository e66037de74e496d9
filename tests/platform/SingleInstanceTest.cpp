// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/SingleInstance.h"

#include "BuildInfo.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class InstanceLockTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/pikabo-lock-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        path = (folder / "pikabo.lock").string();
        if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) {
            savedRuntime = runtime;
        }
    }
    void TearDown() override {
        if (savedRuntime) {
            setenv("XDG_RUNTIME_DIR", savedRuntime->c_str(), 1);
        } else {
            unsetenv("XDG_RUNTIME_DIR");
        }
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    fs::path folder;
    std::string path;
    std::optional<std::string> savedRuntime;
};

TEST_F(InstanceLockTest, SecondClaimFindsTheFirstWithItsProcessId) {
    {
        KInstanceLock first(path);
        ASSERT_EQ(first.Claim(), KInstanceClaim::First);
        EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write);
        KInstanceLock second(path);
        EXPECT_EQ(second.Claim(), KInstanceClaim::Running);
        EXPECT_EQ(second.Holder(), getpid());
    }
    KInstanceLock again(path);
    EXPECT_EQ(again.Claim(), KInstanceClaim::First) << "the lock went with its holder";
}

// The lock goes with its process, however the process ends.
TEST_F(InstanceLockTest, KilledHolderLeavesTheLockFree) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    if (child == 0) {
        KInstanceLock held(path);
        const char claimed = held.Claim() == KInstanceClaim::First ? 'y' : 'n';
        static_cast<void>(write(ready[1], &claimed, 1));
        pause();
        _exit(0);
    }
    char claimed = 0;
    ASSERT_EQ(read(ready[0], &claimed, 1), 1);
    close(ready[0]);
    close(ready[1]);
    EXPECT_EQ(claimed, 'y');
    {
        KInstanceLock second(path);
        EXPECT_EQ(second.Claim(), KInstanceClaim::Running);
        EXPECT_EQ(second.Holder(), child);
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    KInstanceLock after(path);
    EXPECT_EQ(after.Claim(), KInstanceClaim::First);
}

// A lock file someone else put in the way is never opened through, written or trusted: the
// game then runs without the check.
TEST_F(InstanceLockTest, UnsafeLockFilesAreNotUsed) {
    const fs::path victim = folder / "victim";
    std::ofstream(victim) << "keep";
    const struct {
        const char* what;
        void (*make)(const fs::path& lock, const fs::path& victim);
    } cases[] = {
        {"a link",
         [](const fs::path& lock, const fs::path& target) { fs::create_symlink(target, lock); }},
        {"a dangling link",
         [](const fs::path& lock, const fs::path& target) {
             fs::create_symlink(target.string() + ".none", lock);
         }},
        {"a folder", [](const fs::path& lock, const fs::path&) { fs::create_directory(lock); }},
        {"a FIFO", [](const fs::path& lock, const fs::path&) { mkfifo(lock.c_str(), 0600); }},
        {"a second name of a file",
         [](const fs::path& lock, const fs::path& target) { fs::create_hard_link(target, lock); }},
    };
    for (const auto& c : cases) {
        std::error_code ignored;
        fs::remove_all(path, ignored);
        c.make(path, victim);
        KInstanceLock lock(path);
        EXPECT_EQ(lock.Claim(), KInstanceClaim::Unchecked) << c.what;
        EXPECT_FALSE(fs::exists(victim.string() + ".none")) << c.what;
    }
    std::ifstream kept(victim);
    std::string text;
    kept >> text;
    EXPECT_EQ(text, "keep");
}

TEST_F(InstanceLockTest, LockFileOfAnotherUserIsNotUsed) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "only root can make a file that belongs to another user";
    }
    std::ofstream(path) << "1\n";
    ASSERT_EQ(chown(path.c_str(), 65534, 65534), 0);
    KInstanceLock lock(path);
    EXPECT_EQ(lock.Claim(), KInstanceClaim::Unchecked);
}

TEST_F(InstanceLockTest, LockLivesInTheSessionsRuntimeFolder) {
    const std::string fallback = "/tmp/" PIKABO_APP_ID "-" + std::to_string(geteuid()) + ".lock";
    const struct {
        std::optional<std::string> runtime;
        std::string expected;
    } cases[] = {
        {folder.string(), folder.string() + "/" PIKABO_APP_ID ".lock"},
        {std::nullopt, fallback},
        {"", fallback},
        {"relative/run", fallback},
        {(folder / "missing").string(), fallback},
    };
    for (const auto& c : cases) {
        if (c.runtime) {
            setenv("XDG_RUNTIME_DIR", c.runtime->c_str(), 1);
        } else {
            unsetenv("XDG_RUNTIME_DIR");
        }
        EXPECT_EQ(InstanceLockPath(), c.expected) << c.runtime.value_or("(unset)");
    }
}

} // namespace
