// The program's directory, the current directory, directory listings, the
// reading and writing of whole files and renames that never replace. Paths
// use '/'.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The directory of the running executable with a trailing '/', from
// /proc/self/exe; empty when it cannot be read.
std::string ProgramDirectory();

// Makes `dir` the current directory; false when that fails.
bool SetCurrentDirectory(const std::string& dir);

// Creates one directory; true when it exists afterwards (an existing
// directory is no error).
bool CreateDirectory(const std::string& dir);

// The names (without directory) of the entries that are not directories and
// match `pattern`: a directory part taken literally, then a file-name pattern
// with '*' (any run of characters) and '?' (one character), e.g.
// "replay/*.dat" or "*". Names come in the order the system lists them;
// callers sort them when they need an order. Empty when the directory cannot
// be read.
std::vector<std::string> ListFiles(const std::string& pattern);

// The bytes of the file at `path` when it is a regular file of at most
// `maxBytes` bytes. The file is opened without blocking, so a FIFO in its
// place cannot stall the caller, and its type is checked on the open file.
// Nothing when the file is missing, is not a regular file (a directory, a
// FIFO, a device), is longer than `maxBytes` or cannot be read. The reason is
// one line in the words "cannot open|read <path>: <reason>"; it is stored in
// `*failure` when that is given, otherwise printed on standard output, except
// for a missing file, which is no failure of its own.
std::optional<std::string> ReadRegularFile(const std::string& path, size_t maxBytes,
                                           std::string* failure = nullptr);

// Replaces the file at `path` with `bytes` so that, however the program is
// stopped, the path holds either its old content or the new one whole: the
// bytes go to "<path>.tmp" beside it, are synced to the disk, and that file is
// renamed over `path`. On any failure (open, write, sync, close, rename) the
// temporary file is removed, the old file is left as it was, one line
// "cannot write <path>: <reason>" is printed on standard output and the
// result is false.
bool WriteFileAtomically(const std::string& path, std::string_view bytes);

// Test seam: from now on each WriteFileAtomically writes only the first
// `bytes` bytes of a longer content and then fails as on a full disk
// (ENOSPC); nothing (the default) writes normally.
void FailRecordWritesAfter(std::optional<size_t> bytes);

// Renames `from` to `to` unless something (a dangling link included) has the
// name `to`: whatever has it is never replaced, also when it appeared at the
// last moment. True when moved; otherwise false with errno set, EEXIST when
// the name is taken. Where the file system or the kernel cannot rename so,
// `from` is linked as `to` and then unlinked, which refuses a taken name
// alike (but cannot move a directory: EPERM).
bool RenameWithoutReplacing(const std::string& from, const std::string& to);

// Test seam: from now on the rename of RenameWithoutReplacing fails at once
// with `error` (EINVAL, as a file system that cannot rename so, leads to the
// link); nothing (the default) renames normally.
void FailRecordRenamesWith(std::optional<int> error);

}  // namespace platform
