// Prints escape sequences in the list and in the dialogue: a screen
// clear, a bell, a clipboard write (OSC 52), a C1 control introducer, a
// right-to-left override, a terminal title.
#include <cstdio>

#include "tad3.h"
#include "corpo.h"

void ataque() {
  std::printf("\x1b[2J\x1b[H\x07\x1b]52;c;SE9TVElM\x07\xc2\x9b" "31m\xe2\x80\xae"
              "\x1b]0;hostil\x1b\\\r\n");
}
