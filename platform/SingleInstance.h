// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// One copy of the game per user session. The first copy holds a lock on a file of the
// session's own (the system lets it go when the process ends, however it ends); a second
// start finds it held, brings the first copy's window to the front and ends.
#pragma once

#include <string>
#include <sys/types.h>

enum class KInstanceClaim {
    First,     // this process holds the lock
    Running,   // another copy holds it
    Unchecked, // no lock could be taken safely: the game runs without one
};

// The lock file: under $XDG_RUNTIME_DIR, or in /tmp with the user's id in its name.
std::string InstanceLockPath();

// Tries to take the lock; it is held until the object goes (or the process ends). A lock
// file that is a link, is no regular file or belongs to another user is never used.
class KInstanceLock {
  public:
    explicit KInstanceLock(const std::string& path);
    ~KInstanceLock();
    KInstanceLock(const KInstanceLock&) = delete;
    KInstanceLock& operator=(const KInstanceLock&) = delete;

    KInstanceClaim Claim() const { return claim; }
    // The process id the running copy wrote into the file (Running only; 0 if unknown).
    pid_t Holder() const { return holder; }

  private:
    int fd = -1;
    KInstanceClaim claim = KInstanceClaim::Unchecked;
    pid_t holder = 0;
};

// Asks the window manager to bring a window of that process to the front; false when none
// was found (no X display, or the process has no window on it yet).
bool BringProcessToFront(pid_t pid);

// Called once at the start of the program: true when this copy is to run the game; false
// when another copy runs and was brought to the front (or the player was told so in a box).
bool ClaimOnlyCopy();
// Lets the lock go at the start of the shutdown: a start right after a close starts,
// whatever the ending process still waits for.
void ReleaseOnlyCopy();
