/*
 * Maps a regular file read-only into memory and unmaps it when the last reference is released.
 */
#include "file/mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <limits>
#include <utility>

namespace Selene::impl {

MappedFile* MappedFile::Open(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st {};
  void* data = MAP_FAILED;
  // Empty files are refused because a zero-length mapping is invalid. Sizes above INT32_MAX are
  // refused because GetSize returns int32_t.
  const bool usable = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 &&
                      st.st_size <= std::numeric_limits<int32_t>::max();
  if (usable) {
    data = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
  }
  ::close(fd);  // the mapping stays valid
  // Both a failed check and a failed mmap leave MAP_FAILED here.
  if (data == MAP_FAILED) return nullptr;
  return new MappedFile(path, data, static_cast<size_t>(st.st_size));
}

MappedFile::MappedFile(std::string name, void* data, size_t size)
    : name_(std::move(name)), data_(data), size_(size) {}

MappedFile::~MappedFile() { ::munmap(data_, size_); }

}  // namespace Selene::impl
