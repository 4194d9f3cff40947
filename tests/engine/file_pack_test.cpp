// The pack file manager: lookup rules, escaping names, object lifetimes and
// damaged packs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "common/factories.h"
#include "common/object.h"
#include "engine/file_zip_builder.h"
#include "file/memory_file.h"
#include "file/pack_name.h"
#include "file/pack_reader.h"
#include "file/zip_directory.h"
#include "support/temp_dir.h"

namespace {

using filetest::ZipEntry;
using Selene::IFile;
using Selene::IFileManager;
using Selene::IPackReader;

// Builds the string from pointer and length, so zero bytes in an entry's data are kept, as the
// stored binary entry below needs.
std::string Contents(IFile* file) {
  return {static_cast<const char*>(file->GetData()), static_cast<size_t>(file->GetSize())};
}

// Opens `name` and returns "<entry name>=<contents>", or "null".
std::string OpenToText(IPackReader* reader, const char* name) {
  // The name is copied before Release, and it is the name the reader resolved to, such as
  // img/a.txt for a.txt asked from the img directory.
  IFile* file = reader->Open(name);
  if (file == nullptr) return "null";
  std::string text = std::string(file->GetName()) + "=" + Contents(file);
  file->Release();
  return text;
}

// Each test runs with a fresh file manager and a scratch directory; TearDown releases the reader
// before the manager and compares the live engine object count with the one taken in SetUp, so
// every file, pack and reader a test opens must be released by its end.
class PackTest : public testing::Test {
 protected:
  void SetUp() override {
    liveBefore_ = Selene::impl::LiveObjects().load();
    manager_ = Selene::impl::CreateFileManager();
    ASSERT_NE(manager_, nullptr);
  }
  void TearDown() override {
    Selene::impl::SafeRelease(reader_);
    Selene::impl::SafeRelease(manager_);
    EXPECT_EQ(Selene::impl::LiveObjects().load(), liveBefore_) << "engine objects leaked";
  }

  // The pointers borrow from `roots` and are valid only until this call returns.
  void UseRoots(const std::vector<std::string>& roots) {
    std::vector<const char*> ptrs;
    for (const auto& r : roots) ptrs.push_back(r.c_str());
    manager_->SetRootDirectories(ptrs.data(), static_cast<int32_t>(ptrs.size()));
  }

  // Writes the pack into the scratch directory and opens a reader over it.
  void OpenReader(const std::vector<ZipEntry>& entries) {
    ASSERT_TRUE(filetest::WriteZip(dir_ / "pack.spb", entries));
    OpenWrittenReader();
  }

  // Opens a reader over the pack in the scratch directory; the pack object
  // itself is released at once, as the program does.
  void OpenWrittenReader() {
    UseRoots({dir_.path().string()});
    // The pack file is looked up through the roots set just above, so it must be called after
    // UseRoots.
    IFile* pack = manager_->OpenPack("pack.spb", 0);
    ASSERT_NE(pack, nullptr);
    reader_ = manager_->CreatePackReader(pack);
    pack->Release();
    ASSERT_NE(reader_, nullptr);
  }

  TempDir dir_{"file"};
  IFileManager* manager_ = nullptr;
  IPackReader* reader_ = nullptr;
  int32_t liveBefore_ = 0;
};

// Backslashes become slashes, "./" and doubled or trailing slashes drop out, and dots inside a
// component are kept; empty names, ".", names starting with a slash or backslash, drive letters
// with or without a slash, and any ".." component, even after a real directory, are refused.
TEST(PackName, CanonicalFormsAndEscapes) {
  struct Case {
    const char* in;
    const char* out;  // nullptr: refused
  } cases[] = {
      {"a.png", "a.png"},
      {"img/a.png", "img/a.png"},
      {"img\\a.png", "img/a.png"},
      {"./img//a.png", "img/a.png"},
      {"img/", "img"},
      {"..a/b..", "..a/b.."},
      {"", nullptr},
      {".", nullptr},
      {"/etc/passwd", nullptr},
      {"\\x.png", nullptr},
      {"C:/x.png", nullptr},
      {"c:x.png", nullptr},
      {"..", nullptr},
      {"../x.png", nullptr},
      {"img/../x.png", nullptr},
      {"img\\..\\..\\x.png", nullptr},
  };
  for (const Case& c : cases) {
    const auto got = Selene::impl::NormalisePackName(c.in);
    if (c.out == nullptr) {
      // The message prints whatever came back, so a name that should be refused shows what it
      // turned into.
      EXPECT_FALSE(got.has_value()) << c.in << " gave " << got.value_or("");
    } else {
      EXPECT_EQ(got.value_or("<refused>"), c.out) << c.in;
    }
  }
}

TEST_F(PackTest, CurrentDirectoryFirstThenRoot) {
  // The entry whose third field is true is a directory entry, used below to check that a directory
  // cannot be opened as a file.
  OpenReader({{"img", "", true},
              {"a.txt", "root-a"},
              {"b.txt", "root-b"},
              {"img/a.txt", "img-a"},
              {"img/only.txt", "img-only"},
              {"snd/a.txt", "snd-a"}});
  // A name is tried first under the current directory and then from the root: with img current,
  // b.txt misses img/b.txt and finds the root's b.txt, and under snd, img\only.txt misses
  // snd/img/only.txt and, once its backslash is turned into a slash, finds img/only.txt.
  struct Case {
    const char* dir;
    const char* name;
    const char* expect;
  } cases[] = {
      // The directory changes after the reader exists and reaches it.
      {"", "a.txt", "a.txt=root-a"},
      {"", "img/a.txt", "img/a.txt=img-a"},
      {"", "only.txt", "null"},
      {"img", "a.txt", "img/a.txt=img-a"},
      {"img", "only.txt", "img/only.txt=img-only"},
      {"img", "b.txt", "b.txt=root-b"},
      {"img", "snd/a.txt", "snd/a.txt=snd-a"},
      {"snd", "a.txt", "snd/a.txt=snd-a"},
      {"snd", "only.txt", "null"},
      {"snd", "img\\only.txt", "img/only.txt=img-only"},
      {"snd", "missing.txt", "null"},
      {"snd", "", "null"},
      {"", "img", "null"},  // a directory entry is not a file
      {"", nullptr, "null"},
  };
  for (const Case& c : cases) {
    manager_->SetCurrentDirectory(c.dir);
    const std::string label = std::string(c.dir) + " | " + (c.name ? c.name : "(null)");
    EXPECT_EQ(OpenToText(reader_, c.name), c.expect) << label;
    // IsExist must give the same answer as Open in every case, null name included.
    EXPECT_EQ(reader_->IsExist(c.name), std::string(c.expect) != "null") << label;
  }
}

TEST_F(PackTest, NamesAndEntriesThatEscapeThePackAreRefused) {
  // Entries inside the pack whose own names escape it are never reachable, neither by their raw
  // names nor by the stripped names evil.txt, deep.txt or drive.txt, under either current
  // directory; escaping names also fail when their target a.txt exists.
  OpenReader({{"../evil.txt", "up"},
              {"/abs.txt", "absolute"},
              {"img/../../deep.txt", "deep"},
              {"C:/drive.txt", "drive"},
              {"a.txt", "root-a"},
              {"img/a.txt", "img-a"}});
  const char* names[] = {"../evil.txt", "evil.txt",       "/abs.txt",  "abs.txt",
                         "deep.txt",    "../../deep.txt", "drive.txt", "C:/drive.txt",
                         "../a.txt",    "img/../a.txt",   "/a.txt",    "..\\a.txt"};
  for (const char* dir : {"", "img"}) {
    manager_->SetCurrentDirectory(dir);
    for (const char* name : names) {
      EXPECT_FALSE(reader_->IsExist(name)) << dir << " | " << name;
      EXPECT_EQ(OpenToText(reader_, name), "null") << dir << " | " << name;
    }
  }
  // A current directory that escapes is skipped; the root lookup remains.
  manager_->SetCurrentDirectory("..");
  EXPECT_EQ(OpenToText(reader_, "a.txt"), "a.txt=root-a");
}

// Release order here is pack, manager, reader, then the files are read: each later holder must
// keep what it still needs.
TEST_F(PackTest, ReaderAndFilesOutliveThePackAndTheManager) {
  OpenReader({{"img/a.txt", "img-a"}, {"b.txt", "root-b"}});  // the pack is released already
  manager_->SetCurrentDirectory("img");
  Selene::impl::SafeRelease(manager_);  // readers keep the shared current directory

  IFile* a = reader_->Open("a.txt");
  IFile* b = reader_->Open("b.txt");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  Selene::impl::SafeRelease(reader_);  // the last holder of the pack's bytes
  EXPECT_EQ(Contents(a), "img-a");
  EXPECT_STREQ(a->GetName(), "img/a.txt");
  EXPECT_EQ(Contents(b), "root-b");
  a->Release();
  b->Release();
}

TEST_F(PackTest, OpenPackSearchesTheRootsInOrder) {
  // pack.spb is only in the third root and second.spb only in the second; the first root does not
  // exist and the second carries a trailing slash, yet both of the real packs are still found.
  ASSERT_TRUE(filetest::WriteZip(dir_ / "pack.spb", {{"x.txt", "x"}}));
  std::filesystem::create_directory(dir_ / "first");
  std::filesystem::create_directory(dir_ / "first" / "dir.spb");
  filetest::WriteBytes(dir_ / "first" / "plain.spb", {'n', 'o', 't', ' ', 'a', ' ', 'z', 'i', 'p'});
  std::filesystem::copy_file(dir_ / "pack.spb", dir_ / "first" / "second.spb");

  UseRoots({(dir_ / "missing").string(), (dir_ / "first").string() + "/", dir_.path().string()});
  struct Case {
    const char* name;
    bool found;
  } cases[] = {{"pack.spb", true},
               {"second.spb", true},
               {"nothing.spb", false},
               {"plain.spb", false},
               {"dir.spb", false}};
  // A .spb that is a directory, or a file that is not a zip, gives null.
  for (const Case& c : cases) {
    IFile* pack = manager_->OpenPack(c.name, 0);
    EXPECT_EQ(pack != nullptr, c.found) << c.name;
    if (pack != nullptr) pack->Release();
  }

  // The empty root is the process's current directory.
  const auto cwd = std::filesystem::current_path();
  std::filesystem::current_path(dir_.path());
  UseRoots({""});
  IFile* pack = manager_->OpenPack("pack.spb", 0);
  // The working directory is process-wide, so it is restored before the assertion below, which
  // would return early and leave it changed for later tests.
  std::filesystem::current_path(cwd);
  ASSERT_NE(pack, nullptr);
  reader_ = manager_->CreatePackReader(pack);
  pack->Release();
  ASSERT_NE(reader_, nullptr);
  EXPECT_EQ(OpenToText(reader_, "x.txt"), "x.txt=x");
}

// Every damaged pack gives null both when opened from disk and when a reader is made over the same
// bytes in memory.
TEST_F(PackTest, CorruptPacksGiveNull) {
  ASSERT_TRUE(
      filetest::WriteZip(dir_ / "good.spb", {{"a.txt", std::string(300, 'a')}, {"b.txt", "bbbb"}}));
  const std::vector<uint8_t> good = filetest::ReadBytes(dir_ / "good.spb");
  ASSERT_GT(good.size(), 100u);
  const auto centralAt = [&] {
    // PK 1 2 is the ZIP central directory header signature; the ASSERT_LT below checks that one
    // was found.
    const uint8_t sig[] = {'P', 'K', 1, 2};
    return static_cast<size_t>(std::search(good.begin(), good.end(), sig, sig + 4) - good.begin());
  }();
  ASSERT_LT(centralAt, good.size());

  // Thirty bytes is the fixed size of a ZIP local header, so the shortest cut leaves that header
  // and nothing after it.
  auto truncated = [&](size_t n) { return std::vector<uint8_t>(good.begin(), good.begin() + n); };
  auto flipped = [&](size_t at) {
    auto bytes = good;
    bytes[at] ^= 0xFF;
    return bytes;
  };
  // With no archive comment the 22-byte end record fills the last 22 bytes, so offset 10 in it is
  // the total entry count and offset 16 the central directory's offset; each flip XORs the low
  // byte.
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"empty", {}},
      {"local header only", truncated(30)},
      {"half", truncated(good.size() / 2)},
      {"end record cut", truncated(good.size() - 1)},
      {"no end record", truncated(good.size() - 22)},
      {"central signature", flipped(centralAt)},
      {"central offset field", flipped(good.size() - 22 + 16)},
      {"entry count", flipped(good.size() - 22 + 10)},
      {"junk", std::vector<uint8_t>(64, 'P')},
  };
  for (const Case& c : cases) {
    filetest::WriteBytes(dir_ / "bad.spb", c.bytes);
    UseRoots({dir_.path().string()});
    IFile* pack = manager_->OpenPack("bad.spb", 0);
    EXPECT_EQ(pack, nullptr) << c.what;
    if (pack != nullptr) pack->Release();

    auto* memory = new Selene::impl::MemoryFile(
        "bad", Selene::impl::ByteBuffer(c.bytes.begin(), c.bytes.end()));
    IPackReader* reader = manager_->CreatePackReader(memory);
    // Released right after, so a reader that was made would hold its own reference; TearDown's
    // object count catches one that did not.
    memory->Release();
    EXPECT_EQ(reader, nullptr) << c.what;
    if (reader != nullptr) reader->Release();
  }
  // A null file gives a null reader rather than a crash.
  EXPECT_EQ(manager_->CreatePackReader(nullptr), nullptr);
}

TEST_F(PackTest, DamagedAndOversizedEntriesGiveNull) {
  const std::string payload = "HELLO-PAYLOAD-0123456789";
  // Just over the limit; compresses to about a megabyte.
  const std::string bomb(Selene::impl::kMaxPackEntrySize + 1, '\0');
  ASSERT_TRUE(
      filetest::WriteZip(dir_ / "pack.spb", {{"ok.txt", "fine"},
                                             {"damaged.txt", payload, false, ZIP_CM_STORE},
                                             {"bomb.bin", bomb, false, ZIP_CM_DEFLATE, 1}}));

  // Damaged data of a stored entry: the CRC check fails.
  std::vector<uint8_t> bytes = filetest::ReadBytes(dir_ / "pack.spb");
  // The stored entry's bytes appear as they are in the file, so the payload can be found and one
  // bit flipped, leaving the CRC wrong.
  auto at = std::search(bytes.begin(), bytes.end(), payload.begin(), payload.end());
  ASSERT_NE(at, bytes.end());
  at[5] ^= 0x20;
  filetest::WriteBytes(dir_ / "pack.spb", bytes);

  // OpenWrittenReader asserts inside a helper, which only returns from the helper; this stops the
  // test there.
  ASSERT_NO_FATAL_FAILURE(OpenWrittenReader());
  // Existence comes from the directory alone, so damaged and oversized entries still exist and
  // only Open refuses them.
  EXPECT_TRUE(reader_->IsExist("damaged.txt"));
  EXPECT_EQ(OpenToText(reader_, "damaged.txt"), "null");
  EXPECT_TRUE(reader_->IsExist("bomb.bin"));
  EXPECT_EQ(OpenToText(reader_, "bomb.bin"), "null");
  EXPECT_EQ(OpenToText(reader_, "ok.txt"), "ok.txt=fine");
}

}  // namespace

namespace {

// The pack's bytes in a buffer of exactly their size, so that a read past
// them is caught by the sanitizers.
Selene::impl::MemoryFile* PackInMemory(const std::vector<uint8_t>& bytes) {
  // Copies into a buffer of exactly the pack's size.
  return new Selene::impl::MemoryFile("pack", Selene::impl::ByteBuffer(bytes.begin(), bytes.end()));
}

// Looks for "PK" followed by kind and kind+1, the ZIP signatures: 1 finds a central directory
// header, 3 a local header and 5 the end record; it returns bytes.size() when there is none.
size_t FindSignature(const std::vector<uint8_t>& bytes, uint8_t kind) {
  const uint8_t signature[] = {'P', 'K', kind, static_cast<uint8_t>(kind + 1)};
  const auto at =
      std::search(bytes.begin(), bytes.end(), std::begin(signature), std::end(signature));
  return at == bytes.end() ? bytes.size() : static_cast<size_t>(at - bytes.begin());
}

void Put(std::vector<uint8_t>& bytes, size_t at, uint64_t value, int width) {
  // Writes `value` little-endian over `width` bytes; at() throws if the write would pass the end.
  for (int i = 0; i < width; ++i) bytes.at(at + i) = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

TEST_F(PackTest, StoredEntriesAreReadInPlaceAndOutliveTheReader) {
  std::string stored(100000, '\0');
  // A byte pattern that changes along the whole entry and includes zero bytes, so a copy from the
  // wrong place or a short read shows in the comparison.
  for (size_t i = 0; i < stored.size(); ++i) stored[i] = static_cast<char>(i * 7 + i / 251);
  const std::string deflated(50000, 'z');
  ASSERT_TRUE(filetest::WriteZip(dir_ / "pack.spb", {{"s.bin", stored, false, ZIP_CM_STORE},
                                                     {"d.bin", deflated, false, ZIP_CM_DEFLATE},
                                                     {"empty", "", false, ZIP_CM_STORE}}));
  Selene::impl::MemoryFile* pack = PackInMemory(filetest::ReadBytes(dir_ / "pack.spb"));
  // The pack's address range is kept so that each entry's data pointer can be checked against it.
  const auto* begin = static_cast<const char*>(pack->GetData());
  const char* end = begin + pack->GetSize();
  reader_ = manager_->CreatePackReader(pack);
  ASSERT_NE(reader_, nullptr);

  IFile* s = reader_->Open("s.bin");
  IFile* d = reader_->Open("d.bin");
  IFile* e = reader_->Open("empty");
  ASSERT_NE(s, nullptr);
  ASSERT_NE(d, nullptr);
  ASSERT_NE(e, nullptr);
  const auto* sData = static_cast<const char*>(s->GetData());
  // A stored entry's data points into the pack's own buffer instead of a copy of it.
  EXPECT_TRUE(sData >= begin && sData + s->GetSize() <= end) << "stored entry copied";
  const auto* dData = static_cast<const char*>(d->GetData());
  // A deflated entry lives in its own buffer outside the pack.
  EXPECT_FALSE(dData >= begin && dData < end) << "deflated entry not decompressed";

  pack->Release();
  Selene::impl::SafeRelease(reader_);  // the views alone keep the pack's bytes now
  EXPECT_EQ(Contents(s), stored);
  EXPECT_STREQ(s->GetName(), "s.bin");
  EXPECT_EQ(Contents(d), deflated);
  EXPECT_EQ(e->GetSize(), 0);
  // An empty entry still gives a non-null data pointer with size 0.
  EXPECT_NE(e->GetData(), nullptr);
  s->Release();
  d->Release();
  e->Release();
}

// Local headers and directory records that disagree with the data: the
// entry is refused or read correctly, and nothing outside the pack is read.
TEST_F(PackTest, StoredEntriesWithLyingHeadersAreNeverReadOutOfBounds) {
  const std::string payload = "stored-payload-0123456789-stored-payload";
  ASSERT_TRUE(filetest::WriteZip(dir_ / "pack.spb", {{"a.bin", payload, false, ZIP_CM_STORE}}));
  const std::vector<uint8_t> good = filetest::ReadBytes(dir_ / "pack.spb");
  const size_t local = FindSignature(good, 3);
  const size_t central = FindSignature(good, 1);
  ASSERT_EQ(local, 0u);
  ASSERT_LT(central, good.size());
  const auto size = static_cast<uint32_t>(good.size());

  struct Case {
    const char* what;
    size_t at;
    uint64_t value;
    int width;
  };
  // Central header offsets: +42 the local header's offset, +20 compressed and +24 uncompressed
  // size, written together by the 8-byte case; local offsets: +8 method, +26 name length, +28
  // extra length.
  const Case cases[] = {
      {"local header past the end", central + 42, size + 100, 4},
      {"local header cut by the end", central + 42, size - 10, 4},
      {"local header elsewhere", central + 42, 7, 4},
      {"local signature", local, 0x04034b51, 4},
      {"local method deflated", local + 8, 8, 2},
      {"local name length overruns", local + 26, 0xffff, 2},
      {"local extra length overruns", local + 28, 0xfff0, 2},
      {"local extra length shifts the data", local + 28, 4, 2},
      {"recorded sizes overrun", central + 20, (uint64_t{size} * 2 << 32) | (size * 2), 8},
      {"recorded size only", central + 24, size * 2, 4},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = good;
    Put(bytes, c.at, c.value, c.width);
    Selene::impl::MemoryFile* pack = PackInMemory(bytes);
    IPackReader* reader = manager_->CreatePackReader(pack);
    pack->Release();
    // A reader may refuse the whole pack; if it does not, opening must give null or the exact
    // payload, never other bytes.
    if (reader == nullptr) continue;  // refused whole
    const std::string text = OpenToText(reader, "a.bin");
    EXPECT_TRUE(text == "null" || text == "a.bin=" + payload) << c.what << ": " << text;
    reader->Release();
  }
}

// The layout checks on their own, since libzip already refuses most packs
// whose headers disagree: each lie gives nothing, never a read outside the
// bytes (held in a buffer of exactly their size).
TEST(ZipDirectory, LiesInTheLayoutGiveNothing) {
  TempDir dir("file");
  const std::string payload = "stored-payload-0123456789";
  ASSERT_TRUE(filetest::WriteZip(dir / "pack.spb", {{"a.bin", payload, false, ZIP_CM_STORE}}));
  const std::vector<uint8_t> good = filetest::ReadBytes(dir / "pack.spb");
  const size_t central = FindSignature(good, 1);
  const size_t end = FindSignature(good, 5);
  ASSERT_LT(end, good.size());
  const auto size = static_cast<uint32_t>(good.size());

  // The unchanged pack first gives one stored entry whose StoredData points at the payload, so
  // each null below comes from its lie alone.
  const auto entries = Selene::impl::ReadCentralDirectory(good.data(), good.size());
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].method, 0);
  EXPECT_EQ(entries[0].size, payload.size());
  const uint8_t* data =
      Selene::impl::StoredData(good.data(), good.size(), entries[0].localHeader, payload.size());
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), payload.size()), payload);

  struct Case {
    const char* what;
    size_t at;  // where `value` is written, `width` bytes
    uint64_t value;
    int width;
    uint64_t localHeader;
    uint64_t entrySize;
  };
  const uint64_t fits = payload.size();
  // Cases of width 0 write nothing and lie only through the local header offset or entry size
  // passed in: a header past the end, one starting 10 bytes before the end with no room for its 30
  // bytes, or data as long as the whole pack.
  const Case stored[] = {
      {"header past the end", 0, 0, 0, size + 100u, fits},
      {"header cut by the end", 0, 0, 0, size - 10u, 0},
      {"not a local header", 0, 0x04034b51, 4, 0, fits},
      {"deflated", 8, 8, 2, 0, fits},
      {"name overruns", 26, 0xffff, 2, 0, fits},
      {"extra field overruns", 28, 0xfff0, 2, 0, fits},
      {"data overruns", 0, 0, 0, 0, size},
  };
  for (const Case& c : stored) {
    std::vector<uint8_t> bytes = good;
    Put(bytes, c.at, c.value, c.width);
    EXPECT_EQ(Selene::impl::StoredData(bytes.data(), bytes.size(), c.localHeader, c.entrySize),
              nullptr)
        << c.what;
  }

  // End record offsets: +10 total entries, +16 central directory offset, +20 comment length;
  // 0xffff is the count that marks a ZIP64 archive, and +28 in a central header is the name
  // length.
  const Case directories[] = {
      {"directory past the end", end + 16, size + 100u, 4, 0, 0},
      {"more entries than listed", end + 10, 3, 2, 0, 0},
      {"ZIP64 entry count", end + 10, 0xffff, 2, 0, 0},
      {"comment overruns", end + 20, 1, 2, 0, 0},
      {"not a directory entry", central, 0x02014b51, 4, 0, 0},
      {"entry name overruns", central + 28, 0xffff, 2, 0, 0},
  };
  for (const Case& c : directories) {
    std::vector<uint8_t> bytes = good;
    Put(bytes, c.at, c.value, c.width);
    EXPECT_TRUE(Selene::impl::ReadCentralDirectory(bytes.data(), bytes.size()).empty()) << c.what;
  }
  // One byte short, the end record is cut, so no entries are read.
  EXPECT_TRUE(Selene::impl::ReadCentralDirectory(good.data(), good.size() - 1).empty());
}
