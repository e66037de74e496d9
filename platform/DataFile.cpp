// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/DataFile.h"

#include <cerrno>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Reads until the size is reached or the file has no more.
size_t ReadFully(int fd, uint8_t* destination, size_t size) {
    size_t got = 0;
    while (got < size) {
        const ssize_t n = read(fd, destination + got, size - got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        got += static_cast<size_t>(n);
    }
    return got;
}

KFileBytes ReadOpenFile(int fd) {
    KFileBytes file;
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        return file;
    }
    if (info.st_size == 0) {
        file.result = KFileRead::Empty;
        return file;
    }
    if (static_cast<uint64_t>(info.st_size) > kMaxDataFileBytes) {
        file.result = KFileRead::TooLarge;
        return file;
    }
    const size_t size = static_cast<size_t>(info.st_size);
    file.bytes.reset(new (std::nothrow) uint8_t[size]);
    if (file.bytes == nullptr) {
        file.result = KFileRead::NoMemory;
        return file;
    }
    file.size = ReadFully(fd, file.bytes.get(), size);
    file.result = file.size == size ? KFileRead::Whole : KFileRead::Short;
    return file;
}

} // namespace

KFileBytes ReadDataFile(const char* path) {
    // Opening without waiting: a FIFO would otherwise block until something writes to it.
    // Whatever is not a regular file is then let go unread.
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        return {};
    }
    KFileBytes file = ReadOpenFile(fd);
    close(fd);
    return file;
}

const char* ReadFailureMessage(KFileRead result, const KReadMessages& messages) {
    switch (result) {
    case KFileRead::Whole:
        return nullptr;
    case KFileRead::Missing:
        return messages.missing;
    case KFileRead::Empty:
        return messages.empty;
    case KFileRead::TooLarge:
    case KFileRead::NoMemory:
        return messages.noMemory;
    case KFileRead::Short:
        break;
    }
    return messages.shortRead;
}
