// Only the database reader of the terminfo library is used, never its screen output; its
// header defines macros with common names, so it stays inside this file.
#include "platform/terminal/terminfo_colours.h"

#include <term.h>

namespace txr {

TerminfoColours terminfoColoursOf(const std::string& terminalType) {
  TerminfoColours result;
  if (terminalType.empty()) return result;
  int error = 0;
  // The descriptor only serves terminfo's own size query; -1 keeps it off the terminal.
  if (setupterm(terminalType.c_str(), -1, &error) != 0) return result;
  result.colourCount = tigetnum("colors");
  result.rgbFlag = tigetflag("RGB") > 0;
  result.tcFlag = tigetflag("Tc") > 0;
  result.backgroundColourErase = tigetflag("bce") > 0;
  del_curterm(cur_term);
  return result;
}

}  // namespace txr
