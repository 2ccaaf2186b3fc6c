// The main key map: which command each key runs. It is composed here, at the top, because
// its commands come from every subsystem below; the dispatcher is handed it at start-up.
#pragma once

#include "core/command_outcome.h"

namespace txr {

const KeyTable& mainKeyTable();

}  // namespace txr
