#include "plataforma.h"

#include <istream>
#include <ostream>

#ifdef _WIN32
#include <io.h>

#include <cstdlib>
#include <cstring>
#else
#include <strings.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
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

// Reads one key press from the terminal on standard input: no line mode,
// no echo and no signal keys (Ctrl-C is a key like any other). The
// terminal's settings are put back before returning, whatever happened.
void ler_tecla_crua() {
  termios antes{};
  if (tcgetattr(STDIN_FILENO, &antes) != 0) return;
  termios crua = antes;
  crua.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
  crua.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL);
  crua.c_cc[VMIN] = 1;
  crua.c_cc[VTIME] = 0;
  if (tcsetattr(STDIN_FILENO, TCSANOW, &crua) == 0) {
    char tecla = 0;
    ssize_t lidos = 0;
    do {
      lidos = read(STDIN_FILENO, &tecla, 1);
    } while (lidos < 0 && errno == EINTR);
  }
  tcsetattr(STDIN_FILENO, TCSANOW, &antes);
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
