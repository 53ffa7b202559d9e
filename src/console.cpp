#include "console.h"

#include <cstdio>
#include <cstdlib>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "terminal.h"
#endif

#ifdef _WIN32

void preparar_console() {}

void esperar_tecla() { static_cast<void>(std::system("pause >nul")); }  // its result is of no use

#else

namespace {

// Whether a and b are the same file: the same terminal, or the same pipe.
bool mesmo_arquivo(const struct stat& a, const struct stat& b) {
  if (S_ISCHR(a.st_mode)) return S_ISCHR(b.st_mode) && a.st_rdev == b.st_rdev;
  return S_ISFIFO(b.st_mode) && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Opens fd's file again, as an open file that blocks, and puts it in fd's
// place, when fd does not block and is a terminal or a pipe that can be
// opened again; `modo` is O_RDONLY or O_WRONLY.
void bloquear(int fd, int modo) {
  const int flags = fcntl(fd, F_GETFL);
  struct stat antes {};
  if (flags == -1 || (flags & O_NONBLOCK) == 0 || fstat(fd, &antes) != 0) return;
  char caminho[32];
  const char* nome = nullptr;
  if (isatty(fd) != 0) {
    nome = ttyname(fd);
    // A pseudo-terminal's master side: opening ptmx makes another one.
    if (nome != nullptr && std::strstr(nome, "ptmx") != nullptr) return;
  } else if (S_ISFIFO(antes.st_mode)) {
    std::snprintf(caminho, sizeof caminho, "/proc/self/fd/%d", fd);
    nome = caminho;
  }
  if (nome == nullptr) return;
  // Opened without blocking, for a pipe that no one writes to any more
  // would keep open() waiting for a writer; the new file's own flag is
  // then cleared.
  const int novo = open(nome, modo | O_NOCTTY | O_NONBLOCK);
  if (novo == -1) return;
  struct stat depois {};
  const int seus = fcntl(novo, F_GETFL);
  if (fstat(novo, &depois) == 0 && mesmo_arquivo(antes, depois) && seus != -1 &&
      fcntl(novo, F_SETFL, seus & ~O_NONBLOCK) != -1) {
    dup2(novo, fd);
  }
  close(novo);
}

}  // namespace

void preparar_console() {
  bloquear(STDIN_FILENO, O_RDONLY);
  bloquear(STDOUT_FILENO, O_WRONLY);
}

void esperar_tecla() {
  if (isatty(STDIN_FILENO) != 0) {
    esperar_tecla_no_terminal();
  } else {
    static_cast<void>(std::getchar());  // through stdin, which may hold typed-ahead bytes
  }
}

#endif
