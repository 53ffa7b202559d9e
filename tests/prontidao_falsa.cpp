// A stand-in for the C library's ppoll(), preloaded into the built program
// (LD_PRELOAD) so that a test can show how the final wait meets a read
// that finds nothing after ppoll said input was ready, as when another
// reader of the terminal took the bytes first: the first time standard
// input is waited for while the terminal is in raw mode (by the final wait,
// and by nothing else), it answers at once that standard input is ready.
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <termios.h>
#include <unistd.h>

#include <ctime>

// glibc declares poll's array write-only, though poll reads the requests
// in it; GCC would then take reading them here for a use of unset memory.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

extern "C" int ppoll(pollfd* fontes, nfds_t n, const timespec* limite, const sigset_t* mascara) {
  static bool enganou = false;
  termios modo{};
  if (!enganou && n == 1 && fontes[0].fd == STDIN_FILENO && tcgetattr(STDIN_FILENO, &modo) == 0 &&
      (modo.c_lflag & ICANON) == 0) {
    enganou = true;
    fontes[0].revents = POLLIN;
    return 1;
  }
  timespec resta{};
  if (limite != nullptr) resta = *limite;  // the kernel writes what is left into it
  return static_cast<int>(
      syscall(SYS_ppoll, fontes, n, limite != nullptr ? &resta : nullptr, mascara, _NSIG / 8));
}
