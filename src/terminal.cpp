#include "terminal.h"

#ifndef _WIN32

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>

#if defined(__linux__) && !defined(TAD3_SEM_SIGNALFD)
#include <sys/signalfd.h>
#define TAD3_COM_SIGNALFD 1
#endif

namespace {

// The rest of a key's bytes arrives within this time of its first byte.
constexpr std::chrono::milliseconds kJanela{50};

// The terminal on standard input, taken into raw mode and given back.
class TerminalCru {
 public:
  // Switches the terminal to raw mode. Its settings are saved the first
  // time only: what the user had before the wait is what goes back, even
  // if a shell left other settings on the terminal while the wait was
  // stopped. False when standard input is no terminal.
  bool tomar() {
    if (!salvo_) {
      if (tcgetattr(STDIN_FILENO, &antes_) != 0) return false;
      salvo_ = true;
    }
    termios crua = antes_;
    crua.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
    crua.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL);
    crua.c_cc[VMIN] = 1;
    crua.c_cc[VTIME] = 0;
    tomado_ = tcsetattr(STDIN_FILENO, TCSANOW, &crua) == 0;
    return tomado_;
  }

  // Puts the saved settings back, if the terminal is raw.
  void devolver() {
    if (tomado_) tcsetattr(STDIN_FILENO, TCSANOW, &antes_);
    tomado_ = false;
  }

  // Takes note that the terminal may no longer be as this object left it
  // (the process was stopped and continued meanwhile), touching nothing.
  void esquecer() { tomado_ = false; }

  bool tomado() const { return tomado_; }

 private:
  termios antes_{};
  bool salvo_ = false;
  bool tomado_ = false;
};

// True unless standard input is this process's controlling terminal and
// another process group has it in the foreground. A job in the background
// must not touch the terminal: with SIGTTOU held back, ignored or blocked,
// tcsetattr would succeed there and change the settings under a shell.
bool em_primeiro_plano() {
  const pid_t grupo = tcgetpgrp(STDIN_FILENO);
  return grupo == -1 || grupo == getpgrp();
}

// True for the signals the wait answers: all but those that cannot be
// caught (KILL, STOP) and those whose default action is to do nothing.
bool respondido(int s) {
  switch (s) {
    case SIGKILL:
    case SIGSTOP:
    case SIGCHLD:
    case SIGURG:
    case SIGWINCH:
      return false;
    default:
      return true;
  }
}

// The signals the wait answers, less any that was ignored or blocked when
// it began (they stay so), but CONT always: a process continues on it
// whatever its disposition, and the wait must then take the terminal
// again. The C library's own reserved signals are skipped.
sigset_t sinais_vigiados(const sigset_t& bloqueados) {
  sigset_t sinais;
  sigemptyset(&sinais);
  for (int s = 1; s < NSIG; ++s) {
    struct sigaction atual {};
    if (!respondido(s) || sigaction(s, nullptr, &atual) != 0) continue;
    const bool ignorado = (atual.sa_flags & SA_SIGINFO) == 0 && atual.sa_handler == SIG_IGN;
    if (s != SIGCONT && (ignorado || sigismember(&bloqueados, s) == 1)) continue;
    sigaddset(&sinais, s);
  }
  return sinais;
}

// Lets signal s, pending and held back, act now with its default action:
// it ends the process, or stops it and returns once it is continued.
void deixar_agir(int s) {
  struct sigaction padrao {};
  padrao.sa_handler = SIG_DFL;
  sigemptyset(&padrao.sa_mask);
  sigaction(s, &padrao, nullptr);
  sigset_t so;
  sigemptyset(&so);
  sigaddset(&so, s);
  sigprocmask(SIG_UNBLOCK, &so, nullptr);
  sigprocmask(SIG_BLOCK, &so, nullptr);  // after a stop, held back again
}

// Takes signal s if it is pending, held back; true when it was.
bool tirar_pendente(int s) {
  sigset_t pendentes;
  if (sigpending(&pendentes) != 0 || sigismember(&pendentes, s) != 1) return false;
  sigset_t so;
  sigemptyset(&so);
  sigaddset(&so, s);
  int recebido = 0;
  return sigwait(&so, &recebido) == 0;
}

// Stops the process as the kernel stops a background job that reads its
// terminal: SIGTTIN to its whole process group. True once it has been
// continued (or brought to the foreground meanwhile). False when it
// cannot stop so: SIGTTIN ignored or blocked when the wait began, or a
// process group that no shell watches (the kernel drops the stop there);
// a read would fail in both cases.
bool parar_em_segundo_plano(const sigset_t& vigiados) {
  if (sigismember(&vigiados, SIGTTIN) != 1) return false;
  tirar_pendente(SIGCONT);  // one from before says nothing of this stop
  kill(0, SIGTTIN);
  // A shell bringing the job to the foreground just now gives it the
  // terminal first, seen here, and continues it then, which drops the
  // stop still held back: either way the process is not left stopped.
  if (em_primeiro_plano()) {
    tirar_pendente(SIGTTIN);
    return true;
  }
  deixar_agir(SIGTTIN);
  return tirar_pendente(SIGCONT);
}

// Consumes the rest of a key: what is queued or arrives within kJanela of
// its first byte, however many pieces it comes in. Input that comes later
// is left for whoever reads next.
void consumir_resto_da_tecla() {
  const auto limite = std::chrono::steady_clock::now() + kJanela;
  for (;;) {
    const auto resta = std::chrono::duration_cast<std::chrono::milliseconds>(
                           limite - std::chrono::steady_clock::now())
                           .count();
    pollfd entrada{STDIN_FILENO, POLLIN, 0};
    if (poll(&entrada, 1, resta > 0 ? static_cast<int>(resta) : 0) <= 0) return;
    char bytes[64];
    const ssize_t lidos = read(STDIN_FILENO, bytes, sizeof bytes);
    const bool de_novo = lidos < 0 && (errno == EINTR || errno == EAGAIN);
    if (lidos <= 0 && !(de_novo && resta > 0)) return;
  }
}

// Reads a key press (all its bytes) once poll has found input. True when
// the wait is over: a key was read, or input ended or failed. False when
// there was nothing to read after all (EINTR, EAGAIN).
bool ler_tecla() {
  char bytes[64];
  const ssize_t lidos = read(STDIN_FILENO, bytes, sizeof bytes);
  if (lidos > 0) consumir_resto_da_tecla();
  return lidos >= 0 || (errno != EINTR && errno != EAGAIN);
}

// The held-back signals as the wait receives them: from a signalfd on
// Linux, so that a signal wakes the wait at once. Elsewhere (or when no
// signalfd could be made) a signal does not wake the wait; it is taken
// from the pending ones when the wait next looks (in the background, or
// after input that was no key), and otherwise acts once the wait is over
// and the terminal given back.
class Sinais {
 public:
  explicit Sinais(const sigset_t& vigiados) : vigiados_(vigiados) {
#ifdef TAD3_COM_SIGNALFD
    fd_ = signalfd(-1, &vigiados_, SFD_CLOEXEC | SFD_NONBLOCK);
#endif
  }
  ~Sinais() {
    if (fd_ >= 0) close(fd_);
  }
  Sinais(const Sinais&) = delete;
  Sinais& operator=(const Sinais&) = delete;

  // The next signal received, or 0 when none is pending.
  int proximo() const {
#ifdef TAD3_COM_SIGNALFD
    if (fd_ >= 0) {
      signalfd_siginfo info{};
      const bool lido = read(fd_, &info, sizeof info) == static_cast<ssize_t>(sizeof info);
      return lido ? static_cast<int>(info.ssi_signo) : 0;
    }
#endif
    for (int s = 1; s < NSIG; ++s) {
      if (sigismember(&vigiados_, s) == 1 && tirar_pendente(s)) return s;
    }
    return 0;
  }

  // What poll watches to be woken by a signal; -1 (which poll skips)
  // without a signalfd.
  int fd() const { return fd_; }

 private:
  sigset_t vigiados_;
  int fd_ = -1;
};

// Answers signal s. CONT: the process was stopped, and the terminal may
// have been handed around meanwhile, so it is to be taken anew. Any
// other: the terminal is given back and s acts with its default action.
void atender(int s, TerminalCru& terminal) {
  if (s == SIGCONT) {
    terminal.esquecer();
    return;
  }
  terminal.devolver();
  raise(s);  // held back, so raise returns
  // cppcheck-suppress unreachableCode
  deixar_agir(s);  // returns only after a stop (or a default that does nothing)
}

// What to do while the terminal is not held. In the foreground: take it
// (true), or end the wait when it is no terminal (false). In the
// background: stop until a shell continues the process, then look again
// (true), or end the wait when it cannot stop (false).
bool assumir(TerminalCru& terminal, const sigset_t& vigiados) {
  if (em_primeiro_plano()) return terminal.tomar();
  return parar_em_segundo_plano(vigiados);
}

// Waits for a key while answering the signals as they come.
void esperar(TerminalCru& terminal, const sigset_t& vigiados) {
  const Sinais sinais(vigiados);
  for (;;) {
    if (const int s = sinais.proximo()) {
      atender(s, terminal);
      continue;
    }
    if (!terminal.tomado()) {
      if (!assumir(terminal, vigiados)) return;
      continue;  // answer what came meanwhile, then look again
    }
    pollfd fontes[2] = {{STDIN_FILENO, POLLIN, 0}, {sinais.fd(), POLLIN, 0}};
    const int prontos = poll(fontes, 2, -1);
    if (prontos < 0 && errno != EINTR) return;
    if (prontos <= 0 || (fontes[1].revents & POLLIN) != 0) continue;
    if (ler_tecla()) return;
  }
}

}  // namespace

void esperar_tecla_no_terminal() {
  sigset_t anteriores;
  sigprocmask(SIG_BLOCK, nullptr, &anteriores);
  const sigset_t vigiados = sinais_vigiados(anteriores);
  sigprocmask(SIG_BLOCK, &vigiados, nullptr);
  TerminalCru terminal;
  esperar(terminal, vigiados);
  terminal.devolver();
  // A signal that came after the key acts now, the terminal given back.
  sigprocmask(SIG_SETMASK, &anteriores, nullptr);
}

#endif  // _WIN32
