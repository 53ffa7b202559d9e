#include "console.h"

#ifdef _WIN32
#include <io.h>

#include <climits>
#include <cstdlib>
#else
#include <sys/select.h>
#include <unistd.h>

#include <cerrno>

#include "terminal.h"
#endif

#ifdef _WIN32

std::size_t ler_entrada_padrao(char* destino, std::size_t n) {
  const int lidos = _read(0, destino, n > INT_MAX ? INT_MAX : static_cast<unsigned>(n));
  return lidos > 0 ? static_cast<std::size_t>(lidos) : 0;
}

bool escrever_saida_padrao(const char* dados, std::size_t n) {
  while (n > 0) {
    const unsigned parte = n > INT_MAX ? INT_MAX : static_cast<unsigned>(n);
    const int escritos = _write(1, dados, parte);  // text mode: "\n" goes out as CR LF
    if (escritos <= 0) return false;
    dados += escritos;
    n -= static_cast<std::size_t>(escritos);
  }
  return true;
}

EsperaFinal espera_do_console(Entrada& /*in*/) {
  return [] { static_cast<void>(std::system("pause >nul")); };  // its result is of no use
}

#else

namespace {

// Waits until a file that does not block (O_NONBLOCK, which a parent may
// leave set) can be read, or written when `escrita`, or has ended or
// failed, which the next read or write tells. False when it cannot be
// waited on. select, not poll: macOS's poll does not wait on a terminal.
bool esperar_pronto(int fd, bool escrita) {
  for (;;) {
    fd_set arquivo;
    FD_ZERO(&arquivo);
    FD_SET(fd, &arquivo);
    fd_set* para_ler = escrita ? nullptr : &arquivo;
    fd_set* para_escrever = escrita ? &arquivo : nullptr;
    if (select(fd + 1, para_ler, para_escrever, nullptr, nullptr) >= 0) return true;
    if (errno != EINTR) return false;
  }
}

}  // namespace

std::size_t ler_entrada_padrao(char* destino, std::size_t n) {
  for (;;) {
    const ssize_t lidos = read(STDIN_FILENO, destino, n);
    if (lidos >= 0) return static_cast<std::size_t>(lidos);
    if (errno == EAGAIN && esperar_pronto(STDIN_FILENO, /*escrita=*/false)) continue;
    if (errno != EINTR) return 0;
  }
}

bool escrever_saida_padrao(const char* dados, std::size_t n) {
  while (n > 0) {
    const ssize_t escritos = write(STDOUT_FILENO, dados, n);
    if (escritos < 0 && errno == EINTR) continue;
    if (escritos < 0 && errno == EAGAIN && esperar_pronto(STDOUT_FILENO, /*escrita=*/true)) {
      continue;
    }
    if (escritos <= 0) return false;
    dados += escritos;
    n -= static_cast<std::size_t>(escritos);
  }
  return true;
}

EsperaFinal espera_do_console(Entrada& in) {
  if (isatty(STDIN_FILENO) != 0) return esperar_tecla_no_terminal;
  return [&in] { in.ler(); };
}

#endif
