// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/SingleInstance.h"

#include "BuildInfo.h"
#include "tests/support/TestSupport.h"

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

// Checks the lock that lets one copy of the game run: who gets it, when it becomes free, which
// files are refused and how it is named. The fixture gives a test its own folder and lock path,
// records message boxes, and saves and restores three environment variables. Tests claim the path
// through several KInstanceLock objects, in one process or across a fork, and read the outcome
// from Claim, Holder and Problem. SetOrUnset keeps an unset variable apart from an empty one,
// which the naming test needs.
void SetOrUnset(const char* name, const std::optional<std::string>& value) {
    if (value) {
        setenv(name, value->c_str(), 1);
    } else {
        unsetenv(name);
    }
}

class InstanceLockTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the six X characters, so this has to be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/pikabo-lock-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        path = (folder / "pikabo.lock").string();
        for (auto& [name, value] : saved) {
            // A variable that is not set keeps its nullopt, so TearDown unsets it again instead of
            // leaving it empty.
            if (const char* now = std::getenv(name)) {
                value = now;
            }
        }
        InstallRecorders();
    }
    void TearDown() override {
        // A test that stopped halfway may still hold the process-wide claim, or leave a hook that
        // refers to its dead locals. Both go before the folder does.
        ReleaseOnlyCopy();
        SetInstanceLockTakenHook(nullptr);
        for (const auto& [name, value] : saved) {
            SetOrUnset(name, value);
        }
        // With an error_code, a folder that cannot be removed is reported there instead of thrown.
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    fs::path folder;
    std::string path;
    std::pair<const char*, std::optional<std::string>> saved[3] = {
        {"XDG_RUNTIME_DIR", std::nullopt},
        {"DISPLAY", std::nullopt},
        {"WAYLAND_DISPLAY", std::nullopt}};
};

// Both locks live in one process and must still exclude each other, so a lock owned by the
// process, such as a POSIX fcntl record lock, would not be enough on its own.
TEST_F(InstanceLockTest, SecondClaimFindsTheFirstWithItsProcessId) {
    {
        KInstanceLock first(path);
        ASSERT_EQ(first.Claim(), KInstanceClaim::First);
        // The mask covers the nine read, write and execute bits, so those must be exactly 0600.
        EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write);
        KInstanceLock second(path);
        EXPECT_EQ(second.Claim(), KInstanceClaim::Running);
        EXPECT_EQ(second.Holder(), getpid());
    }
    // The block has ended both locks, so the refused one must not have kept anything that blocks a
    // new claim.
    KInstanceLock again(path);
    EXPECT_EQ(again.Claim(), KInstanceClaim::First) << "the lock went with its holder";
}

// The lock goes with its process, however the process ends.
TEST_F(InstanceLockTest, KilledHolderLeavesTheLockFree) {
    // The child answers through this pipe once it has tried the claim, so the parent does not look
    // at the lock too early.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    if (child == 0) {
        KInstanceLock held(path);
        const char claimed = held.Claim() == KInstanceClaim::First ? 'y' : 'n';
        static_cast<void>(write(ready[1], &claimed, 1));
        // Holds the lock until the signal comes. SIGKILL runs no destructor, so the lock has to go
        // free without the child's help.
        pause();
        // Reached only if a handled signal ends pause. _exit leaves without running the test
        // program's exit handlers in the child.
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
    // kill only sends the signal. Waiting for the child's end keeps the next claim from finding
    // the lock still held.
    waitpid(child, nullptr, 0);
    KInstanceLock after(path);
    EXPECT_EQ(after.Claim(), KInstanceClaim::First);
}

// A lock file someone else put in the way is never opened through, written or trusted: the
// game then runs without the check.
TEST_F(InstanceLockTest, UnsafeLockFilesAreNotUsed) {
    // The target holds known text, so a write through a link or a second name shows at the end.
    const fs::path victim = folder / "victim";
    std::ofstream(victim) << "keep";
    const struct {
        const char* what;
        void (*make)(const fs::path& lock, const fs::path& victim);
        KLockProblem problem;
    } cases[] = {
        {"a link",
         [](const fs::path& lock, const fs::path& target) { fs::create_symlink(target, lock); },
         KLockProblem::Link},
        {"a dangling link",
         [](const fs::path& lock, const fs::path& target) {
             // This target does not exist. An open that creates files would make it through the
             // link, which the exists check below catches.
             fs::create_symlink(target.string() + ".none", lock);
         },
         KLockProblem::Link},
        {"a folder", [](const fs::path& lock, const fs::path&) { fs::create_directory(lock); },
         KLockProblem::NotRegular},
        {"a FIFO", [](const fs::path& lock, const fs::path&) { mkfifo(lock.c_str(), 0600); },
         KLockProblem::NotRegular},
        {"a second name of a file",
         [](const fs::path& lock, const fs::path& target) { fs::create_hard_link(target, lock); },
         KLockProblem::SecondName},
    };
    for (const auto& c : cases) {
        std::error_code ignored;
        // Clears what the case before left. remove_all takes away a link itself, not its target,
        // and a hard link is only one of the file's names, so victim stays.
        fs::remove_all(path, ignored);
        c.make(path, victim);
        // The FIFO case must come back too: a plain blocking open for reading or writing alone
        // would wait for a partner.
        KInstanceLock lock(path);
        EXPECT_EQ(lock.Claim(), KInstanceClaim::Unchecked) << c.what;
        EXPECT_EQ(lock.Problem(), c.problem) << c.what;
        EXPECT_FALSE(fs::exists(victim.string() + ".none")) << c.what;
    }
    std::ifstream kept(victim);
    std::string text;
    kept >> text;
    EXPECT_EQ(text, "keep");
}

// The file is regular, not a link and has one name, so only its owner can be the reason for the
// refusal.
TEST_F(InstanceLockTest, LockFileOfAnotherUserIsNotUsed) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "only root can make a file that belongs to another user";
    }
    std::ofstream(path) << "1\n";
    ASSERT_EQ(chown(path.c_str(), 65534, 65534), 0);
    KInstanceLock lock(path);
    EXPECT_EQ(lock.Claim(), KInstanceClaim::Unchecked);
    EXPECT_EQ(lock.Problem(), KLockProblem::OtherOwner);
}

// One lock per user and display: the runtime folder (when it is the user's) or /tmp with the
// user's id, and the display the game shows on, the same either way.
TEST_F(InstanceLockTest, LockIsNamedByTheUserAndTheDisplay) {
    // The test's own folder exists and belongs to the user, as the runtime folder must to be used.
    const std::string runtime = folder.string();
    const std::string inRuntime = runtime + "/" PIKABO_APP_ID;
    const std::string inTmp = "/tmp/" PIKABO_APP_ID "-" + std::to_string(geteuid());
    const std::optional<std::string> none;
    const struct {
        std::optional<std::string> runtime, display, wayland;
        std::string expected;
    } cases[] = {
        {runtime, ":0", none, inRuntime + "-x11-0.lock"},
        {runtime, ":1", none, inRuntime + "-x11-1.lock"},
        {runtime, ":0.1", none, inRuntime + "-x11-0.lock"},
        {runtime, "unix:0", none, inRuntime + "-x11-0.lock"},
        {runtime, "localhost:10.0", none, inRuntime + "-x11-localhost-10.lock"},
        {runtime, "../../etc/x:3", none, inRuntime + "-x11-.._etc_x-3.lock"},
        {runtime, ":0", "wayland-0", inRuntime + "-wl-wayland-0.lock"},
        {runtime, none, "wayland-1", inRuntime + "-wl-wayland-1.lock"},
        {runtime, none, runtime + "/wayland-1", inRuntime + "-wl-wayland-1.lock"},
        {runtime, none, "/elsewhere/wayland-1", inRuntime + "-wl-_elsewhere_wayland-1.lock"},
        {runtime, "", "", inRuntime + ".lock"},
        {none, ":0", none, inTmp + "-x11-0.lock"},
        {none, ":1", none, inTmp + "-x11-1.lock"},
        {none, none, "wayland-0", inTmp + "-wl-wayland-0.lock"},
        {"", ":0", none, inTmp + "-x11-0.lock"},
        {"relative/run", ":0", none, inTmp + "-x11-0.lock"},
        {(folder / "missing").string(), ":0", none, inTmp + "-x11-0.lock"},
        {none, none, none, inTmp + ".lock"},
    };
    // A row sets or unsets all three variables, so nothing carries over from the row before.
    // ":0.1" loses its screen number and "unix:0" its host, so both give x11-0 as ":0" does; with
    // both displays set, the Wayland one names the lock.
    for (const auto& c : cases) {
        SetOrUnset("XDG_RUNTIME_DIR", c.runtime);
        SetOrUnset("DISPLAY", c.display);
        SetOrUnset("WAYLAND_DISPLAY", c.wayland);
        EXPECT_EQ(InstanceLockPath(), c.expected)
            << "runtime " << c.runtime.value_or("(unset)") << ", DISPLAY "
            << c.display.value_or("(unset)") << ", WAYLAND_DISPLAY "
            << c.wayland.value_or("(unset)");
    }
}

// The id a copy before left in the file is never taken for the holder's: a second start that
// comes between the first's lock and its id finds no id, not the old one.
TEST_F(InstanceLockTest, SecondClaimNeverReadsTheIdOfAnEarlierRun) {
    std::ofstream(path) << "99999\n";
    // Start values that no right outcome gives, so a hook that never ran fails the checks below.
    pid_t seenBetween = -1;
    KInstanceClaim claimBetween = KInstanceClaim::First;
    SetInstanceLockTakenHook([&] {
        KInstanceLock second(path);
        claimBetween = second.Claim();
        seenBetween = second.Holder();
    });
    KInstanceLock first(path);
    // The hook must have run by now for the checks below to pass: the constructor takes the lock,
    // and Claim only reports the outcome.
    SetInstanceLockTakenHook(nullptr);
    ASSERT_EQ(first.Claim(), KInstanceClaim::First);
    EXPECT_EQ(claimBetween, KInstanceClaim::Running);
    EXPECT_EQ(seenBetween, 0) << "the id of an earlier run was read";
    // Holder answers without a Claim before it.
    KInstanceLock after(path);
    EXPECT_EQ(after.Holder(), getpid());
}

// The decision at the start: the first copy runs and holds the lock; a second one ends, and
// since the first has no window to bring to the front, says so in a box; a copy that cannot
// use the lock runs and says on standard error why.
TEST_F(InstanceLockTest, OnlyTheFirstCopyRuns) {
    // With no X display there is no window to find, so the refusal has to end in the message box.
    unsetenv("DISPLAY");
    {
        KInstanceLock running(path);
        ASSERT_EQ(running.Claim(), KInstanceClaim::First);
        EXPECT_FALSE(ClaimOnlyCopyAt(path)) << "a second copy must end";
        ASSERT_EQ(RecordedMessages().size(), 1u);
        EXPECT_EQ(RecordedMessages()[0].title, "Pikabo");
        EXPECT_EQ(RecordedMessages()[0].text,
                  "Pikabo is already running, but its window could not be brought to the front.");
    }
    // Emptied so that the check further down speaks only of the claim that follows.
    RecordedMessages().clear();
    // This claim stays held after the call returns, until ReleaseOnlyCopy, which is why the second
    // lock below finds it.
    EXPECT_TRUE(ClaimOnlyCopyAt(path));
    KInstanceLock second(path);
    EXPECT_EQ(second.Claim(), KInstanceClaim::Running) << "the copy that runs holds the lock";
    EXPECT_EQ(second.Holder(), getpid());
    ReleaseOnlyCopy();
    EXPECT_TRUE(RecordedMessages().empty());

    fs::remove(path);
    // The link's target does not exist and need not: being a link is enough for the refusal.
    fs::create_symlink(folder / "elsewhere", path);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(ClaimOnlyCopyAt(path)) << "without a usable lock the game still runs";
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "Pikabo does not check for a copy already running: its lock file " + path +
                        " is a link.\n");
}

} // namespace
