// Names of record files on the disk: a file refused when read is moved aside
// before its name is written again, and a new file (a replay, a copy of a
// refused file) takes a name no other file has.
#pragma once

#include <string>

// Renames the file at `path` to "<path>.bad", or when anything has that name
// (a copy kept before) to the first of "<path>_2.bad", "<path>_3.bad", ...
// that nothing has, and prints one line on standard output naming it. Nothing
// is ever written over, also when a name is taken just before the move. True
// when it was moved or is gone already; false, also reported, when it is
// still there.
bool SetAsideRefusedFile(const std::string& path);

// True when any entry (a dangling link included) has the name `path`.
bool RecordFileExists(const std::string& path);

// `path` when nothing is there; otherwise the first of "<stem>_2<ext>",
// "<stem>_3<ext>", ... that is free, where <ext> is the extension of the last
// path component ("" when it has none).
std::string FreeFileName(const std::string& path);
