/*
 * Loads an FMF map from the pack: checks that the file exists, opens it, parses its bytes with
 * ParseFmf, then releases the file. The parsed map holds its own copy of the cells.
 */
#include "stage/fmf_pack.h"

#include <cstdio>
#include <optional>
#include <utility>

#include "stage/fmf_reader.h"

namespace {

bool Fail(const char* message, StageMap& map) {
  map = StageMap();
  std::printf("%s\n", message);
  std::fflush(stdout);
  return false;
}

}  // namespace

bool LoadFmfMap(const std::string& name, Selene::IPackReader* pack, StageMap& map) {
  constexpr const char* kCannotOpen = "マップファイルを開けませんでした。";
  constexpr const char* kBadFormat = "マップファイルのフォーマットが不正です。";
  if (pack == nullptr || !pack->IsExist(name.c_str())) return Fail(kCannotOpen, map);
  Selene::IFile* file = pack->Open(name.c_str());
  if (file == nullptr) return Fail(kCannotOpen, map);
  const int32_t size = file->GetSize();
  std::optional<StageMap> read = ParseFmf(static_cast<const uint8_t*>(file->GetData()),
                                          size > 0 ? static_cast<size_t>(size) : 0);
  file->Release();
  if (!read) return Fail(kBadFormat, map);
  map = std::move(*read);
  return true;
}
