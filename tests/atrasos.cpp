// Stand-ins for two C library calls of the final wait, preloaded into the
// built program (LD_PRELOAD) to widen the moments where signals race with
// it, so that a test meets them on a quiet machine as often as on a busy
// one. ATRASOS names what is slowed:
//   espera     the wait's first ppoll() without a time limit is held
//              200 ms before it begins, the signals still blocked as the
//              caller has them: the moment just before the wait;
//   tcsetattr  every change of standard input's settings is held 1 ms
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

namespace {
bool atrasar(const char* o_que) {
  const char* nomes = std::getenv("ATRASOS");
  return nomes != nullptr && std::strstr(nomes, o_que) != nullptr;
}
}  // namespace

extern "C" int ppoll(pollfd* fontes, nfds_t n, const timespec* limite, const sigset_t* mascara) {
  static bool atrasou = false;
  termios modo{};
  if (!atrasou && atrasar("espera") && n == 1 && fontes[0].fd == STDIN_FILENO &&
      limite == nullptr && tcgetattr(STDIN_FILENO, &modo) == 0 && (modo.c_lflag & ICANON) == 0) {
    atrasou = true;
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
  if (fd == STDIN_FILENO && atrasar("tcsetattr")) {
    const timespec atraso{0, 1000000};
    nanosleep(&atraso, nullptr);
  }
  return ioctl(fd, TCSETS, modo);
}
