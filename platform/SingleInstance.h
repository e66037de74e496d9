// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// One copy of the game per display session. The first copy holds a lock on a file named by
// the user and the display (the system lets it go when the process ends, however it ends); a
// second start on the same display finds it held, brings the first copy's window to the front
// and ends. Another display of the same user (a second seat, a remote session) has a lock of
// its own.
#pragma once

#include <functional>
#include <string>
#include <sys/types.h>

enum class KInstanceClaim {
    First,     // this process holds the lock
    Running,   // another copy holds it
    Unchecked, // no lock could be taken safely: the game runs without one
};

// Why a lock file was not used (Unchecked).
enum class KLockProblem {
    Usable,
    Link,
    NotRegular, // a folder, a FIFO, a device
    OtherOwner,
    SecondName,  // a hard link: another name may be anywhere
    SystemError, // it could not be opened, read or locked
};

// The display this copy shows on, as a part of a file name: "wl-" and the Wayland socket
// when WAYLAND_DISPLAY is set, else "x11-" and the X display without its screen number
// (":0.1" and "unix:0" give "x11-0", "host:10" "x11-host-10"); empty with neither.
std::string InstanceDisplayKey();

// The lock file: under $XDG_RUNTIME_DIR when that is a folder of the user's, or in /tmp with
// the user's id in its name; either way the display's key is in its name.
std::string InstanceLockPath();

// Tries to take the lock; it is held until the object goes (or the process ends). A lock
// file that is a link, is no regular file or belongs to another user is never used.
//
// The lock is a byte of the file; a second byte guards the first's holder id: the first copy
// takes the lock and writes its id while holding the guard, and a second copy reads the id
// only while holding it, so it never reads the id a copy before left in the file.
class KInstanceLock {
  public:
    explicit KInstanceLock(const std::string& path);
    ~KInstanceLock();
    KInstanceLock(const KInstanceLock&) = delete;
    KInstanceLock& operator=(const KInstanceLock&) = delete;

    KInstanceClaim Claim() const { return claim; }
    // The process id the running copy wrote into the file (Running only; 0 if unknown).
    pid_t Holder() const { return holder; }
    // Unchecked only: why the lock could not be used, and the system's words for a
    // SystemError.
    KLockProblem Problem() const { return problem; }
    const std::string& SystemError() const { return systemError; }

  private:
    void TakeOrFind(const std::string& path);

    int fd = -1;
    KInstanceClaim claim = KInstanceClaim::Unchecked;
    pid_t holder = 0;
    KLockProblem problem = KLockProblem::Usable;
    std::string systemError;
};

// The line said on standard error when the lock at the path could not be used, in the
// player's language.
std::string DescribeLockProblem(const KInstanceLock& lock, const std::string& path);

// Tests only: called by the first copy between taking the lock and writing its id (empty
// restores nothing between them).
void SetInstanceLockTakenHook(std::function<void()> hook);

// Asks the window manager to bring a window of that process to the front; true only when
// the window then is in front (the active window, or the top of the stack), false when none
// was found (no X display, or the process has no window on it) or it stayed behind.
bool BringProcessToFront(pid_t pid);

// The decision at the start: takes the lock at the path and keeps it for the run. True when
// this copy is to run the game (it holds the lock, or no lock could be used safely, which is
// said on standard error); false when another copy runs: its window was brought to the front,
// or the player was told in a box that it could not be.
bool ClaimOnlyCopyAt(const std::string& path);
// The same at InstanceLockPath(); called once at the start of the program.
bool ClaimOnlyCopy();
// Lets the lock go at the start of the shutdown: a start right after a close starts,
// whatever the ending process still waits for.
void ReleaseOnlyCopy();
