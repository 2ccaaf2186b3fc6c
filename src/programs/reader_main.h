// What both interactive readers do around their backend: take the compiled-in edition, hand
// the command line over as DOS does, and run one reader to its end.
#pragma once

#include <optional>
#include <string>

#include "platform/platform.h"
#include "book/edition.h"

namespace txr {

// The edition compiled in; nothing, after saying so on standard error, when it is damaged.
std::optional<Edition> compiledEdition(const char* programName);

// The arguments after the program's name, each after a blank, as the DOS command tail.
std::string dosCommandTail(int argc, char** argv);

// Runs a reader of the book in the platform's folder and returns the exit code.
int runInteractiveReader(Platform& platform, const Edition& edition, const std::string& commandTail);

}  // namespace txr
