// The reader runs on the headless platform until its key script is used up.
#include "tools/press/press_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "core/reader.h"
#include "platform/headless/headless_platform.h"
#include "platform/screen_text.h"
#include "startup/edition_file.h"
#include "startup/startup.h"

namespace txr::press::testing {

std::string readTextFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void writeTextFile(const std::string& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << text;
}

CommandRun txrpress(const std::string& arguments) { return txr::testing::runProgram("txrpress", arguments); }

std::string withHeader(const std::string& body) { return "@title Test\n@author Tester\n\n" + body; }

Pressed pressSource(const std::string& source, const std::optional<PictureImage>& picture) {
  Pressed result;
  ParsedSource parsed;
  if (auto errors = parseBookSource(source, parsed)) {
    result.error = std::to_string(errors.first().at.line) + ":" + std::to_string(errors.first().at.column) + ": " +
                   errors.first().message;
    return result;
  }
  PressResult pressed = pressBook(parsed, picture);
  if (pressed.sourceError) {
    result.error = std::to_string(pressed.sourceError->at.line) + ":" + std::to_string(pressed.sourceError->at.column) +
                   ": " + pressed.sourceError->message;
  } else if (!pressed.book) {
    result.error = pressed.formatError;
  }
  result.book = std::move(pressed.book);
  return result;
}

PressedBook pressInto(const std::string& source, const std::string& folder, const std::optional<PictureImage>& picture) {
  Pressed pressed = pressSource(source, picture);
  EXPECT_TRUE(pressed.book) << pressed.error;
  if (!pressed.book) return {};
  const auto write = [&](const std::string& name, const std::vector<std::uint8_t>& bytes) {
    writeTextFile(folder + "/" + name, std::string(bytes.begin(), bytes.end()));
  };
  write("TXR314.DCO", pressed.book->files.bookFile);
  write("TXR314.TCO", pressed.book->files.streamFile);
  if (!pressed.book->files.pictureFile.empty()) write("TXR314.PCO", pressed.book->files.pictureFile);
  writeTextFile(folder + "/edition.txt", writeEditionFile(pressed.book->edition));
  return std::move(*pressed.book);
}

std::vector<std::string> readerScreen(const std::string& folder, const std::string& script) {
  return readerView(folder, script).text;
}

ReaderView readerView(const std::string& folder, const std::string& script) {
  const ScriptParseResult keys = parseInputScript(script);
  EXPECT_EQ(keys.error, "");
  const EditionParseResult edition = parseEdition(readTextFile(folder + "/edition.txt"));
  EXPECT_EQ(edition.error, "");
  auto editionData = std::make_unique<Edition>(edition.edition);
  auto book = std::make_unique<BookData>();
  HeadlessPlatform machine(folder, keys.script);
  Platform platform = machine.platform();
  auto reader = std::make_unique<Reader>(platform, *editionData, *book);
  runReader(*reader, "");
  const ScreenLines lines = displayedText(machine.video());
  const ScreenLines attributes = displayedAttributes(machine.video());
  return {std::vector<std::string>(lines.begin(), lines.end()), std::vector<std::string>(attributes.begin(), attributes.end())};
}

}  // namespace txr::press::testing
