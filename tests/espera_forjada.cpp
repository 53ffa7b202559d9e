// Stand-ins for two C library calls of the final wait, preloaded into the
// built program (LD_PRELOAD) by the tests, so that they meet on a quiet
// machine what is rare or only timing would arrange. ESPERA_FORJADA names
// what they do (several words may be given):
//   pronta     the first time standard input is waited for without a time
//              limit while the terminal is in raw mode (the final wait's
//              own ppoll, and nothing else), ppoll answers at once that it
//              is ready: the read then finds nothing, as when another
//              reader of the terminal took the bytes first;
//   atrasada   that same ppoll is instead held 200 ms before it begins,
//              the signals still blocked as the caller has them: the
//              moment just before the wait, widened;
//   lenta      every change of standard input's settings is held 1 ms
//              before it is made: the moments while the wait or a signal
//              handler takes the terminal or gives it back.
// nanosleep is async-signal-safe, so the handlers may meet it.
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <ctime>

// glibc declares poll's array write-only, though poll reads the requests
// in it; GCC would then take reading them here for a use of unset memory.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

namespace {
bool pedido(const char* o_que) {
  const char* nomes = std::getenv("ESPERA_FORJADA");
  return nomes != nullptr && std::strstr(nomes, o_que) != nullptr;
}

// The final wait's own ppoll: standard input, no time limit, raw mode.
bool espera_final(const pollfd* fontes, nfds_t n, const timespec* limite) {
  termios modo{};
  return n == 1 && fontes[0].fd == STDIN_FILENO && limite == nullptr &&
         tcgetattr(STDIN_FILENO, &modo) == 0 && (modo.c_lflag & ICANON) == 0;
}
}  // namespace

extern "C" int ppoll(pollfd* fontes, nfds_t n, const timespec* limite, const sigset_t* mascara) {
  static bool feito = false;
  if (!feito && (pedido("pronta") || pedido("atrasada")) && espera_final(fontes, n, limite)) {
    feito = true;
    if (pedido("pronta")) {
      fontes[0].revents = POLLIN;
      return 1;
    }
    const timespec atraso{0, 200000000};
    nanosleep(&atraso, nullptr);
  }
  timespec resta{};
  if (limite != nullptr) resta = *limite;  // the kernel writes what is left into it
  return static_cast<int>(
      syscall(SYS_ppoll, fontes, n, limite != nullptr ? &resta : nullptr, mascara, _NSIG / 8));
}

// glibc's tcsetattr with TCSANOW is the TCSETS ioctl of a kernel termios,
// whose first fields are those of the C library's.
extern "C" int tcsetattr(int fd, int /*como*/, const termios* modo) {
  if (fd == STDIN_FILENO && pedido("lenta")) {
    const timespec atraso{0, 1000000};
    nanosleep(&atraso, nullptr);
  }
  return ioctl(fd, TCSETS, modo);
}
