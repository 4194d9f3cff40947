// Image decoding: PNG through libpng's memory reader, which refuses to read
// past the end of the bytes (a truncated file is an error, never a loop over
// stale data). The size is read from the header first, so a file claiming an
// enormous image is refused before anything is allocated for it. Images can
// be decoded ahead on worker threads.
#include <png.h>

#include <climits>
#include <csetjmp>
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

namespace {

// The bytes being read and the one row of room they are read into.
struct Reading {
  const png_byte* bytes;
  size_t size;
  size_t at = 0;
  png_bytep row = nullptr;  // from png_malloc
};

// Refuses to read past the end, as the simplified reader does.
void ReadFromMemory(png_structp png, png_bytep out, size_t count) {
  auto* reading = static_cast<Reading*>(png_get_io_ptr(png));
  if (count > reading->size - reading->at) png_error(png, "read beyond end of data");
  std::memcpy(out, reading->bytes + reading->at, count);
  reading->at += count;
}

[[noreturn]] void Fail(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void Ignore(png_structp, png_const_charp) {}

// Reads every row of every pass into the same room; false on any error or
// a size out of bounds. Nothing here outlives a jump back to the setjmp.
bool ReadAllRows(png_structp png, png_infop info, Reading& reading, int& width, int& height) {
  if (setjmp(png_jmpbuf(png)) != 0) return false;
  png_set_read_fn(png, &reading, &ReadFromMemory);
  // What the simplified reader asks for: damaged ancillary data only warns.
  png_set_benign_errors(png, 1);
  png_read_info(png, info);
  const png_uint_32 w = png_get_image_width(png, info);
  const png_uint_32 h = png_get_image_height(png, info);
  if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) return false;
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  reading.row = static_cast<png_bytep>(png_malloc(png, png_get_rowbytes(png, info)));
  for (int pass = 0; pass < passes; ++pass) {
    for (png_uint_32 y = 0; y < h; ++y) png_read_row(png, reading.row, nullptr);
  }
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

}  // namespace

bool CheckImage(const void* data, size_t size, int& width, int& height) {
  if (data == nullptr || size < 8 || size > INT_MAX ||
      png_sig_cmp(static_cast<png_const_bytep>(data), 0, 8) != 0) {
    return false;
  }
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, &Fail, &Ignore);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  Reading reading{static_cast<const png_byte*>(data), size};
  const bool ok = info != nullptr && ReadAllRows(png, info, reading, width, height);
  png_free(png, reading.row);
  png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
  return ok;
}

std::shared_ptr<ImageAhead> MakeImageAhead(bool keepPixels) {
  return std::make_shared<ImageAhead>([keepPixels](const void* data, size_t size) {
    DecodedImage image;
    image.ok = keepPixels ? DecodeImage(data, size, image.width, image.height, image.rgba)
                          : CheckImage(data, size, image.width, image.height);
    return image;
  });
}

}  // namespace Selene::impl
