#include "terminal.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <initializer_list>

namespace {

// The signals that can still end the process while the terminal is raw
// (its own keys no longer send any).
sigset_t sinais_de_fim() {
  sigset_t sinais;
  sigemptyset(&sinais);
  for (int s : {SIGHUP, SIGINT, SIGQUIT, SIGTERM}) sigaddset(&sinais, s);
  return sinais;
}

// Waits until a key can be read or one of `sinais` (held back) is
// pending; reads the key, if any.
void esperar_tecla_ou_sinal(const sigset_t& sinais) {
  for (;;) {
    pollfd entrada{STDIN_FILENO, POLLIN, 0};
    const int prontos = poll(&entrada, 1, 200);  // look at the signals 5 times a second
    if (prontos > 0) {
      char tecla = 0;
      static_cast<void>(read(STDIN_FILENO, &tecla, 1));  // a key, or the end of input
      return;
    }
    if (prontos < 0 && errno != EINTR) return;
    sigset_t pendentes;
    sigpending(&pendentes);
    for (int s = 1; s < 32; ++s) {  // the standard signals
      if (sigismember(&sinais, s) == 1 && sigismember(&pendentes, s) == 1) return;
    }
  }
}

}  // namespace

void esperar_tecla_no_terminal() {
  termios antes{};
  if (tcgetattr(STDIN_FILENO, &antes) != 0) return;
  termios crua = antes;
  crua.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
  crua.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL);
  crua.c_cc[VMIN] = 1;
  crua.c_cc[VTIME] = 0;

  const sigset_t sinais = sinais_de_fim();
  sigset_t anteriores;
  sigprocmask(SIG_BLOCK, &sinais, &anteriores);
  if (tcsetattr(STDIN_FILENO, TCSANOW, &crua) == 0) esperar_tecla_ou_sinal(sinais);
  tcsetattr(STDIN_FILENO, TCSANOW, &antes);
  sigprocmask(SIG_SETMASK, &anteriores, nullptr);  // a held-back signal acts now
}
