// libjpeg reports errors by a call that must not return, so its decoding runs in one C-style
// function that jumps back to where it started; nothing there needs a destructor skipped.
#include "press/picture/grey_image.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

#include <png.h>

namespace txr::press {
namespace {

// Decodes PNG or JPEG bytes to rows of 8-bit greys. decodeGreyImage picks the decoder by the
// signature at the front of the bytes: decodePng drives libpng's simplified reader, decodeJpegInto
// drives libjpeg. Both read the header first and pass its dimensions to sizeFault, so an empty or
// oversized image is refused before its pixel buffer is allocated. An empty string from sizeFault
// means the size is accepted.
std::string sizeFault(std::uint64_t width, std::uint64_t height, std::uint64_t maxPixels) {
  if (width == 0 || height == 0) return "the image is empty";
  if (width * height > maxPixels) {
    return "the image has " + std::to_string(width) + " x " + std::to_string(height) + " pixels, more than " +
           std::to_string(maxPixels) + " are read";
  }
  return {};
}

std::optional<GreyImage> decodePng(const std::vector<std::uint8_t>& bytes, std::uint64_t maxPixels, std::string& error) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    error = std::string("not a readable PNG: ") + image.message;
    return std::nullopt;
  }
  if (std::string fault = sizeFault(image.width, image.height, maxPixels); !fault.empty()) {
    png_image_free(&image);
    error = fault;
    return std::nullopt;
  }
  // Must be set before PNG_IMAGE_SIZE, which works out the buffer's size from the format: here one
  // byte per pixel.
  image.format = PNG_FORMAT_GRAY;
  GreyImage grey{image.width, image.height, std::vector<std::uint8_t>(PNG_IMAGE_SIZE(image))};
  // The format has no alpha and no background is given, so libpng blends transparent pixels onto
  // what the buffer already holds, the zeros of black.
  if (!png_image_finish_read(&image, nullptr, grey.pixels.data(), 0, nullptr)) {
    error = std::string("not a readable PNG: ") + image.message;
    return std::nullopt;
  }
  return grey;
}

// `manager` must stay the first member: libjpeg hands back a pointer to it, which leaveJpeg casts
// to the whole struct to reach `jump` and `message`.
struct JpegErrors {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

void leaveJpeg(j_common_ptr info) {
  JpegErrors* errors = reinterpret_cast<JpegErrors*>(info->err);
  (*info->err->format_message)(info, errors->message);
  std::longjmp(errors->jump, 1);
}

// Replaces libjpeg's printing to stderr. Warnings do not go through error_exit, so decoding
// carries on after them.
void ignoreJpegMessage(j_common_ptr) {}

// Fills `grey` and returns true, or returns false with `message` set.
bool decodeJpegInto(const std::vector<std::uint8_t>& bytes, std::uint64_t maxPixels, GreyImage& grey, std::string& message) {
  jpeg_decompress_struct info;
  JpegErrors errors;
  info.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = leaveJpeg;
  errors.manager.output_message = ignoreJpegMessage;
  errors.message[0] = 0;
  // Returns 0 when first called and 1 when leaveJpeg jumps back, so it must come before the first
  // libjpeg call that can fail.
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&info);
    message = std::string("not a readable JPEG: ") + errors.message;
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  message = sizeFault(info.image_width, info.image_height, maxPixels);
  if (!message.empty()) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  info.out_color_space = JCS_GRAYSCALE;
  jpeg_start_decompress(&info);
  grey.width = info.output_width;
  grey.height = info.output_height;
  grey.pixels.assign(static_cast<std::size_t>(grey.width) * grey.height, 0);
  while (info.output_scanline < info.output_height) {
    // jpeg_read_scanlines advances output_scanline, which both places the next row and ends the
    // loop.
    JSAMPROW row = grey.pixels.data() + static_cast<std::size_t>(info.output_scanline) * grey.width;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

}  // namespace

bool isPngImage(const std::vector<std::uint8_t>& bytes) {
  return bytes.size() >= 8 && bytes[0] == 0x89 && bytes[1] == 'P' && bytes[2] == 'N' && bytes[3] == 'G';
}

bool isJpegImage(const std::vector<std::uint8_t>& bytes) {
  return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

std::optional<GreyImage> decodeGreyImage(const std::vector<std::uint8_t>& bytes, std::uint64_t maxPixels, std::string& error) {
  if (isPngImage(bytes)) return decodePng(bytes, maxPixels, error);
  if (!isJpegImage(bytes)) {
    error = "not a PNG or JPEG image";
    return std::nullopt;
  }
  GreyImage grey;
  if (!decodeJpegInto(bytes, maxPixels, grey, error)) return std::nullopt;
  return grey;
}

}  // namespace txr::press
