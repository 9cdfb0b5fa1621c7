// The part of POSIX the files room uses, on each system it is built for.
// On Windows (MinGW's C runtime) files are opened as bytes, the open flags
// it lacks mean nothing there (its open follows no links, takes no
// terminal, and no process inherits a descriptor), and the calls it lacks
// are made of Windows' own (files/posix_win32.cpp).
#pragma once
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>

#ifndef O_BINARY
#define O_BINARY 0  // POSIX files are bytes already
#endif

namespace files {
#ifdef _WIN32
const char kNullDevice[] = "NUL";
#else
const char kNullDevice[] = "/dev/null";
#endif
// Renames from over to, replacing a file there (rename does not on Windows).
int RenameOver(const char* from, const char* to);
// The volume and the file's own number: what tells one file from another
// on Windows, whose stat has no inode. False where the system cannot tell.
bool FileNumber(const char* path, uint64_t& volume, uint64_t& number);
}  // namespace files

#ifdef _WIN32
#define O_NOFOLLOW 0
#define O_NONBLOCK 0
#define O_CLOEXEC 0
#define O_NOCTTY 0
#define S_IFSOCK 0140000
#define S_ISLNK(mode) false
#define F_GETFD 1
#define F_GETFL 3
#define F_SETFL 4
// F_GETFD: 0 for an open descriptor, -1 (EBADF) for a closed one;
// F_GETFL and F_SETFL: 0, as there are no flags to keep.
int fcntl(int fd, int command, ...);
int lstat(const char* path, struct stat* status);  // there are no links: stat
ssize_t readlink(const char* path, char* buffer, size_t size);  // -1, EINVAL
// The full path, with '/' between its parts; malloc'd.
char* realpath(const char* path, char* resolved);
int mkostemp(char* path_template, int flags);
int fchmod(int fd, mode_t mode);  // 0: Windows keeps no such modes
int fsync(int fd);
int mkdir(const char* path, mode_t mode);  // Windows keeps no such modes
#endif
