// Image decoding: PNG through libpng's memory reader, which refuses to read
// past the end of the bytes (a truncated file is an error, never a loop over
// stale data). The size is read from the header first, so a file claiming an
// enormous image is refused before anything is allocated for it. Images can
// be decoded ahead on worker threads.
#include <png.h>

#include <climits>
#include <cstring>

#include "common/factories.h"

namespace Selene::impl {
namespace {

// Larger than any texture a renderer is sure to accept.
constexpr uint32_t kMaxSide = 8192;

}  // namespace

bool DecodeImage(const void* data, size_t size, int& width, int& height, ByteBuffer& rgba) {
  if (data == nullptr || size < 8 || size > INT_MAX ||
      png_sig_cmp(static_cast<png_const_bytep>(data), 0, 8) != 0) {
    return false;
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&image, data, size) == 0) return false;
  if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide) {
    png_image_free(&image);
    return false;
  }
  image.format = PNG_FORMAT_RGBA;  // R, G, B, A bytes, straight alpha
  // libpng writes every byte; a buffer reused from image to image costs no
  // fresh pages again, and one too small is replaced rather than grown, which
  // would copy pixels about to be overwritten.
  const size_t bytes = PNG_IMAGE_SIZE(image);
  if (rgba.capacity() < bytes) rgba = ByteBuffer();
  rgba.resize(bytes);
  if (png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr) == 0) {
    png_image_free(&image);
    return false;
  }
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  png_image_free(&image);
  return true;
}

std::shared_ptr<ImageAhead> MakeImageAhead(bool keepPixels) {
  return std::make_shared<ImageAhead>([keepPixels](const void* data, size_t size) {
    DecodedImage image;
    if (keepPixels) {
      image.ok = DecodeImage(data, size, image.width, image.height, image.rgba);
    } else {
      // Each worker's pixels land in its own buffer, written over image by
      // image: no fresh pages for pixels that are never read.
      thread_local ByteBuffer scratch;
      image.ok = DecodeImage(data, size, image.width, image.height, scratch);
    }
    return image;
  });
}

}  // namespace Selene::impl
