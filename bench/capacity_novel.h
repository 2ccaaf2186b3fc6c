// The generated novel the benchmarks read, pressed as large as the stream holds, and the
// writing of its files into a folder.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "press/generator/book_generator.h"
#include "press/pipeline/book_press.h"
#include "press/source/book_source.h"

inline txr::press::PressedBook pressCapacityNovel() {
  txr::press::GeneratorOptions options;
  options.seed = 1;
  options.words = 108000;
  txr::press::ParsedSource source;
  txr::press::parseBookSource(txr::press::generateBookSource(options), source);
  txr::press::PressResult pressed = txr::press::pressBook(source, std::nullopt);
  if (!pressed.book) std::abort();
  return *pressed.book;
}

inline void writeBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}
