// Arbitrary bytes as a sound: decoded whole as a sound effect, and opened as
// a music stream that plays a few blocks, loops included.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "audio/decode.h"
#include "audio/mixer.h"
#include "audio/stream_sound.h"

namespace {

// An IFile over a copy of the fuzz input. Its count starts at 1 for the creator, and it deletes
// itself when Release brings the count to 0.
class BytesFile final : public Selene::IFile {
 public:
  BytesFile(const uint8_t* data, size_t size) : bytes_(data, data + size) {}
  int32_t AddRef() override { return ++refs_; }
  int32_t Release() override {
    const int32_t left = --refs_;
    if (left == 0) delete this;
    return left;
  }
  const void* GetData() override { return bytes_.data(); }
  int32_t GetSize() override { return static_cast<int32_t>(bytes_.size()); }
  const char* GetName() override { return "fuzz"; }

 private:
  // The destructor is private, so the object can only be destroyed through Release.
  ~BytesFile() override = default;
  std::vector<uint8_t> bytes_;
  int32_t refs_ = 1;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Selene::impl::UninitVector<float> pcm;
  // Only the absence of a crash is checked; the decoded samples are not inspected.
  Selene::impl::DecodeSound(data, size, pcm);

  auto mixer = std::make_shared<Selene::impl::Mixer>();
  auto* file = new BytesFile(data, size);
  if (Selene::IStreamSound* stream = Selene::impl::CreateOggStream(mixer, file)) {
    // The buffer holds two floats for each of the 2048 frames rendered.
    std::vector<float> out(2 * 2048);
    const Selene::SPlayBlock blocks[] = {{1, 0.001f, 0.01f}, {-1, 0.0f, 0.005f}};
    stream->Play(blocks, 2);
    mixer->Render(out.data(), 2048);
    stream->Play(0);
    mixer->Render(out.data(), 2048);
    stream->Release();
  }
  // The creator's reference is dropped here whether or not a stream was created.
  file->Release();
  return 0;
}
