// The final wait at a terminal. "In the foreground": standard input is not
// this process's controlling terminal (job control belongs to that one
// alone), or it is and this process's group is its foreground. "Held":
// the terminal is in raw mode, put there by the wait.
//
//   event                     in the foreground          in the background
//   the wait looks for a key  holds the terminal, polls  reads at once: the
//                             it, then reads             kernel stops the job
//                                                        (SIGTTIN to its group)
//                                                        or fails the read
//   a key                     reads all its bytes, gives back, ends
//   end of input, an error    gives back, ends           ends
//   a signal that ends it     gives back, ends by it     ends by it
//   TSTP, TTIN, TTOU          gives back, stops          stops
//   continued (CONT)          holds the terminal again   -
//
// "Gives back" puts the settings the wait found back on the terminal, and
// only while in the foreground: elsewhere the terminal is a shell's. Each
// signal's handler does what its row says itself; the loop only waits for
// input. It polls before it reads in the foreground, so that a key typed
// after the process has lost the foreground is left to the shell.
#include "terminal.h"

#ifndef _WIN32

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>

namespace {

// The rest of a key's bytes arrives within this time of its first byte.
constexpr std::chrono::milliseconds kJanela{50};

// What the signal handlers read and write: the one datum of the program
// outside any object, as a handler is given nothing but the signal's
// number. It is filled in before the first handler is installed.
struct {
  termios antes;                 // the settings the wait found
  termios crua;                  // raw mode
  bool controlador;              // standard input is the controlling terminal
  volatile sig_atomic_t tomado;  // held
} terminal;

// Only async-signal-safe calls from here to ao_sinal: the handler uses them.
bool em_primeiro_plano() {
  if (!terminal.controlador) return true;
  const pid_t grupo = tcgetpgrp(STDIN_FILENO);
  return grupo == -1 || grupo == getpgrp();
}

// Holds the terminal if in the foreground; false only if that fails.
bool tomar() {
  if (!em_primeiro_plano()) return true;
  terminal.tomado = tcsetattr(STDIN_FILENO, TCSANOW, &terminal.crua) == 0 ? 1 : 0;
  return terminal.tomado != 0;
}

void devolver() {
  if (terminal.tomado != 0 && em_primeiro_plano()) {
    tcsetattr(STDIN_FILENO, TCSANOW, &terminal.antes);
  }
  terminal.tomado = 0;
}

// Sets s's action; a handler runs with every signal blocked, and without
// SA_RESTART, so that a signal wakes the loop's poll and read.
void dispor(int s, void (*acao)(int)) {
  struct sigaction a {};
  a.sa_handler = acao;
  sigfillset(&a.sa_mask);
  sigaction(s, &a, nullptr);
}

}  // namespace

// A watched signal's handler: the table's row for it.
extern "C" {
static void ao_sinal(int s) {
  const int salvo = errno;
  if (s != SIGCONT) {
    devolver();
    // s's default action, now: it ends the process here, or stops it
    // until it is continued.
    dispor(s, SIG_DFL);
    sigset_t so_s;
    sigemptyset(&so_s);
    sigaddset(&so_s, s);
    sigprocmask(SIG_UNBLOCK, &so_s, nullptr);
    raise(s);
    // cppcheck-suppress unreachableCode ; raise returns after a stop
    dispor(s, ao_sinal);
  }
  tomar();
  errno = salvo;
}
}

namespace {

// The signals that the wait answers while it stands, and everything put
// back as it was when it ends. Answered: CONT, and every signal that would
// end or stop the process and was neither ignored nor blocked when the
// wait began (those stay so). CONT is let through even if it was blocked
// (desbloquear).
class Sinais {
 public:
  Sinais() {
    sigemptyset(&vigiados_);
    sigprocmask(SIG_BLOCK, nullptr, &mascara_);
    for (int s = 1; s < NSIG; ++s) {
      if (vigiar(s)) {
        sigaddset(&vigiados_, s);
        dispor(s, ao_sinal);
      }
    }
  }
  ~Sinais() {
    bloquear();
    for (int s = 1; s < NSIG; ++s) {
      if (sigismember(&vigiados_, s) == 1) sigaction(s, &antes_[s], nullptr);
    }
    sigprocmask(SIG_SETMASK, &mascara_, nullptr);  // what came meanwhile acts now
  }

  // While they are blocked, no handler meets a half-made change.
  void bloquear() { sigprocmask(SIG_BLOCK, &vigiados_, nullptr); }
  void desbloquear() { sigprocmask(SIG_UNBLOCK, &vigiados_, nullptr); }

 private:
  // Saves s's action; answers whether s is answered. Never those that
  // cannot be caught, nor those whose default action is to do nothing.
  bool vigiar(int s) {
    if (s == SIGKILL || s == SIGSTOP || s == SIGCHLD || s == SIGURG || s == SIGWINCH) return false;
    if (sigaction(s, nullptr, &antes_[s]) != 0) return false;
    const bool ignorado = (antes_[s].sa_flags & SA_SIGINFO) == 0 && antes_[s].sa_handler == SIG_IGN;
    return s == SIGCONT || (!ignorado && sigismember(&mascara_, s) != 1);
  }

  sigset_t vigiados_;
  sigset_t mascara_;
  struct sigaction antes_[NSIG] = {};
};

// Consumes the rest of a key: what is queued or arrives within kJanela of
// its first byte, in as many pieces as it comes; a signal meanwhile does
// not cut the time short. Input that comes later is left for the shell.
void consumir_resto_da_tecla() {
  const auto limite = std::chrono::steady_clock::now() + kJanela;
  for (;;) {
    const auto resta = std::chrono::duration_cast<std::chrono::milliseconds>(
                           limite - std::chrono::steady_clock::now())
                           .count();
    pollfd entrada{STDIN_FILENO, POLLIN, 0};
    const int prontos = poll(&entrada, 1, resta > 0 ? static_cast<int>(resta) : 0);
    if (prontos < 0 && errno == EINTR) continue;
    if (prontos <= 0) return;
    char bytes[64];
    const ssize_t lidos = read(STDIN_FILENO, bytes, sizeof bytes);
    if (lidos == 0 || (lidos < 0 && errno != EINTR && errno != EAGAIN)) return;
  }
}

// One look for the key, as the table at the top says; false once the
// wait is over.
bool procurar_tecla(Sinais& sinais) {
  sinais.bloquear();
  const bool pode = terminal.tomado != 0 || tomar();
  const bool na_frente = terminal.tomado != 0;  // held, so in the foreground
  sinais.desbloquear();
  if (!pode) return false;
  if (na_frente) {
    pollfd entrada{STDIN_FILENO, POLLIN, 0};
    if (poll(&entrada, 1, -1) < 0) return errno == EINTR;
  }
  char bytes[64];
  const ssize_t lidos = read(STDIN_FILENO, bytes, sizeof bytes);
  if (lidos > 0) consumir_resto_da_tecla();
  return lidos < 0 && (errno == EINTR || errno == EAGAIN);
}

}  // namespace

void esperar_tecla_no_terminal() {
  if (tcgetattr(STDIN_FILENO, &terminal.antes) != 0) return;
  terminal.crua = terminal.antes;
  terminal.crua.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
  terminal.crua.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL);
  terminal.crua.c_cc[VMIN] = 1;
  terminal.crua.c_cc[VTIME] = 0;
  terminal.controlador = tcgetsid(STDIN_FILENO) == getsid(0);
  terminal.tomado = 0;
  Sinais sinais;
  while (procurar_tecla(sinais)) {
  }
  sinais.bloquear();
  devolver();
}

#endif  // _WIN32
