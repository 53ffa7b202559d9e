#include "plataforma.h"

#include <istream>
#include <ostream>

#ifdef _WIN32
#include <io.h>

#include <cstdlib>
#else
#include <poll.h>
#include <strings.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#endif

#ifdef _WIN32

// What Microsoft's _stricmp does in the "C" locale, written out: the
// _stricmp of some Windows runtimes (wine's, on which the cross-build is
// checked) compares the bytes as signed, which would put a byte of 128 or
// more before 'a' and make the order differ from that of every other
// platform.
int comparar_sem_caixa(const char* a, const char* b) {
  auto minuscula = [](char c) {
    const int v = static_cast<unsigned char>(c);
    return v >= 'A' && v <= 'Z' ? v - 'A' + 'a' : v;
  };
  int x = 0;
  int y = 0;
  do {
    x = minuscula(*a++);
    y = minuscula(*b++);
  } while (x != 0 && x == y);
  return x - y;
}

bool entrada_e_terminal() { return _isatty(0) != 0; }

void pausar(std::istream& /*in*/, std::ostream& out, bool /*terminal*/) {
  out.flush();
  static_cast<void>(std::system("pause"));  // its result is of no interest
}

#else

int comparar_sem_caixa(const char* a, const char* b) { return strcasecmp(a, b); }

bool entrada_e_terminal() { return isatty(STDIN_FILENO) != 0; }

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

// Reads one key press from the terminal on standard input: no line mode,
// no echo and no signal keys (Ctrl-C is a key like any other). The
// terminal's settings are put back before returning, and a signal sent
// meanwhile to end the process is held back until they are.
void ler_tecla_crua() {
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

}  // namespace

void pausar(std::istream& in, std::ostream& out, bool terminal) {
  out << "Pressione qualquer tecla para continuar. . . ";
  out.flush();
  if (terminal) {
    ler_tecla_crua();
  } else {
    in.get();  // one character; end of input simply ends the wait
  }
  out << "\n";
}

#endif
