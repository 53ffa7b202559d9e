// Stand-ins for C library calls of the final wait, preloaded into the
// built program (LD_PRELOAD) by the tests, so that they meet on a quiet
// machine what is rare or only timing would arrange. ESPERA_FORJADA names
// what they do (several words may be given):
//   pronta     the first time standard input is waited for without a time
//              limit while the terminal is in raw mode (the final wait's
//              own pselect, and nothing else), pselect answers at once
//              that it is ready: the read then finds nothing, as when
//              another reader of the terminal took the bytes first;
//   atrasada   that same pselect is instead held 200 ms before it begins,
//              the signals still blocked as the caller has them: the
//              moment just before the wait, widened;
//   quebra     that same pselect reads through a null pointer: a crash
//              inside the wait;
//   lenta      every change of standard input's settings is held 1 ms
//              before it is made: the moments while the wait or a signal
//              handler takes the terminal or gives it back;
//   grupo      every look at the terminal's foreground group (tcgetpgrp)
//              is held 2 ms after it is made: the moment between the
//              wait's look at the foreground and what it does next.
// nanosleep is async-signal-safe, so the handlers may meet it.
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/select.h>
#include <sys/syscall.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {
bool pedido(const char* o_que) {
  const char* nomes = std::getenv("ESPERA_FORJADA");
  return nomes != nullptr && std::strstr(nomes, o_que) != nullptr;
}

// The final wait's own pselect: standard input alone, no time limit, raw
// mode.
bool espera_final(int n, const fd_set* leitura, const timespec* limite) {
  termios modo{};
  return n == STDIN_FILENO + 1 && leitura != nullptr && FD_ISSET(STDIN_FILENO, leitura) &&
         limite == nullptr && tcgetattr(STDIN_FILENO, &modo) == 0 && (modo.c_lflag & ICANON) == 0;
}

void segurar(long nanos) {
  const timespec atraso{0, nanos};
  nanosleep(&atraso, nullptr);
}
}  // namespace

extern "C" int pselect(int n, fd_set* leitura, fd_set* escrita, fd_set* excecao,
                       const timespec* limite, const sigset_t* mascara) {
  static bool feito = false;
  if (!feito && (pedido("pronta") || pedido("atrasada") || pedido("quebra")) &&
      espera_final(n, leitura, limite)) {
    feito = true;
    int* volatile nulo = nullptr;
    if (pedido("quebra")) return *nulo;
    if (pedido("pronta")) return 1;  // standard input alone is left in the set
    segurar(200000000);
  }
  timespec resta{};
  if (limite != nullptr) resta = *limite;  // the kernel writes what is left into it
  struct {
    const sigset_t* mascara;
    long tamanho;
  } sinais{mascara, _NSIG / 8};
  return static_cast<int>(syscall(SYS_pselect6, n, leitura, escrita, excecao,
                                  limite != nullptr ? &resta : nullptr,
                                  mascara != nullptr ? &sinais : nullptr));
}

extern "C" pid_t tcgetpgrp(int fd) {
  pid_t grupo = 0;
  const pid_t resposta = ioctl(fd, TIOCGPGRP, &grupo) < 0 ? -1 : grupo;
  if (fd == STDIN_FILENO && pedido("grupo")) segurar(2000000);
  return resposta;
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
