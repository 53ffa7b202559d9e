#include "terminal.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>

#ifdef __linux__
#include <sys/signalfd.h>
#endif

namespace {

// The rest of a key's bytes arrives within this time of its first byte.
constexpr std::chrono::milliseconds kJanela{50};

// The terminal on standard input, taken into raw mode and given back.
class TerminalCru {
 public:
  // Saves the terminal's settings (unless they are still the raw ones this
  // object set) and switches it to raw mode. False when it is no terminal.
  bool tomar() {
    termios agora{};
    if (tcgetattr(STDIN_FILENO, &agora) != 0) return false;
    if (!iguais(agora, crua_)) antes_ = agora;
    crua_ = antes_;
    crua_.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
    crua_.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL);
    crua_.c_cc[VMIN] = 1;
    crua_.c_cc[VTIME] = 0;
    tomado_ = tcsetattr(STDIN_FILENO, TCSANOW, &crua_) == 0;
    return tomado_;
  }

  // Puts the saved settings back. Async-signal-safe work only.
  void devolver() {
    if (tomado_) tcsetattr(STDIN_FILENO, TCSANOW, &antes_);
    tomado_ = false;
  }

 private:
  static bool iguais(const termios& a, const termios& b) {
    if (a.c_iflag != b.c_iflag || a.c_oflag != b.c_oflag || a.c_cflag != b.c_cflag ||
        a.c_lflag != b.c_lflag) {
      return false;
    }
    for (int i = 0; i < NCCS; ++i) {
      if (a.c_cc[i] != b.c_cc[i]) return false;
    }
    return true;
  }

  termios antes_{};
  termios crua_{};
  bool tomado_ = false;
};

// True for the signals whose default action ends the process.
bool termina_por_padrao(int s) {
  switch (s) {
    case SIGKILL:
    case SIGSTOP:  // cannot be caught nor held back
    case SIGCHLD:
    case SIGCONT:
    case SIGURG:
    case SIGWINCH:  // ignored by default
    case SIGTSTP:
    case SIGTTIN:
    case SIGTTOU:  // stop by default
      return false;
    default:
      return true;
  }
}

// The signals the wait answers to: those that end the process by default
// and the stop and continue signals, less any that was ignored at start
// (they stay ignored). The C library's own reserved signals are skipped.
sigset_t sinais_vigiados() {
  sigset_t sinais;
  sigemptyset(&sinais);
  for (int s = 1; s < NSIG; ++s) {
    struct sigaction atual {};
    if (sigaction(s, nullptr, &atual) != 0) continue;  // no such signal here
    if ((atual.sa_flags & SA_SIGINFO) == 0 && atual.sa_handler == SIG_IGN) continue;
    if (termina_por_padrao(s) || s == SIGTSTP || s == SIGCONT) sigaddset(&sinais, s);
  }
  return sinais;
}

// Makes signal s act now with its default action: ends the process (or
// stops it, for TSTP, and returns once it is continued).
void agir_como_padrao(int s) {
  struct sigaction padrao {};
  padrao.sa_handler = SIG_DFL;
  sigemptyset(&padrao.sa_mask);
  sigaction(s, &padrao, nullptr);
  sigset_t so;
  sigemptyset(&so);
  sigaddset(&so, s);
  raise(s);  // held back for now, so raise returns
  // cppcheck-suppress unreachableCode
  sigprocmask(SIG_UNBLOCK, &so, nullptr);
  sigprocmask(SIG_BLOCK, &so, nullptr);  // after a stop, watched again
}

// Consumes the rest of a key: what is queued or arrives within kJanela of
// its first byte. Input that comes later is left for whoever reads next.
void consumir_resto_da_tecla() {
  const auto limite = std::chrono::steady_clock::now() + kJanela;
  for (;;) {
    const auto resta = std::chrono::duration_cast<std::chrono::milliseconds>(
        limite - std::chrono::steady_clock::now());
    pollfd entrada{STDIN_FILENO, POLLIN, 0};
    if (poll(&entrada, 1, resta.count() > 0 ? static_cast<int>(resta.count()) : 0) <= 0) return;
    char bytes[64];
    if (read(STDIN_FILENO, bytes, sizeof bytes) <= 0) return;
  }
}

// Reads one key press (all its bytes); the end of input or an error on
// the terminal ends the wait as well.
void ler_tecla() {
  char bytes[64];
  if (read(STDIN_FILENO, bytes, sizeof bytes) > 0) consumir_resto_da_tecla();
}

#ifdef __linux__

// Answers the signal that `sinais_fd` has ready: gives the terminal back
// and acts on it; answers true when the wait goes on (after a stop).
bool atender_sinal(int sinais_fd, TerminalCru& terminal) {
  signalfd_siginfo info{};
  if (read(sinais_fd, &info, sizeof info) != static_cast<ssize_t>(sizeof info)) return true;
  const int s = static_cast<int>(info.ssi_signo);
  if (s != SIGCONT) {
    terminal.devolver();
    agir_como_padrao(s);  // returns only after a stop
  }
  // Continued: the shell may have put its own settings back meanwhile.
  return terminal.tomar();
}

// Waits for a key while answering the watched signals, which are held
// back and read from a signalfd: no handler, no timer.
void esperar(TerminalCru& terminal, const sigset_t& vigiados) {
  const int sinais_fd = signalfd(-1, &vigiados, SFD_CLOEXEC);
  for (;;) {
    pollfd fontes[2] = {{STDIN_FILENO, POLLIN, 0}, {sinais_fd, POLLIN, 0}};
    const int prontos = poll(fontes, sinais_fd >= 0 ? 2 : 1, -1);
    if (prontos < 0 && errno == EINTR) continue;
    if (prontos < 0) break;
    if ((fontes[1].revents & POLLIN) != 0) {
      if (!atender_sinal(sinais_fd, terminal)) break;
      continue;
    }
    if (fontes[0].revents != 0) {
      ler_tecla();
      break;
    }
  }
  if (sinais_fd >= 0) close(sinais_fd);
}

#else

// Without a signalfd the watched signals stay held back until the key has
// been read and the terminal given back; then they act.
void esperar(TerminalCru& /*terminal*/, const sigset_t& /*vigiados*/) { ler_tecla(); }

#endif

}  // namespace

void esperar_tecla_no_terminal() {
  const sigset_t vigiados = sinais_vigiados();
  sigset_t anteriores;
  sigprocmask(SIG_BLOCK, &vigiados, &anteriores);
  TerminalCru terminal;
  if (terminal.tomar()) esperar(terminal, vigiados);
  terminal.devolver();
  // A signal that came after the key acts now, the terminal given back.
  sigprocmask(SIG_SETMASK, &anteriores, nullptr);
}
