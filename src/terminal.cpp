// The final wait at a terminal. "In the foreground": standard input is not
// this process's controlling terminal (job control belongs to that one
// alone), or it is and this process's group is its foreground. "Held":
// the terminal is in raw mode, put there by the wait.
//
//   event                     in the foreground          in the background
//   the wait looks for a key  holds the terminal,      reads at once: the
//                             waits for it, reads        kernel stops the job
//                                                        (SIGTTIN to its group)
//                                                        or fails the read
//   a key                     reads all its bytes, gives back, ends
//   end of input, an error    gives back, ends           ends
//   a signal that ends it     gives back, ends by it     ends by it
//   TSTP, TTIN, TTOU          gives back, stops          stops
//   continued (CONT)          holds the terminal again   leaves it to the shell
//
// "Gives back" puts the settings the wait found back on the terminal, and
// only while in the foreground: elsewhere the terminal is a shell's. The
// wait looks at the foreground before it changes the settings, and makes
// each change with SIGTTOU let in, so that the terminal driver refuses it
// if a shell took the terminal after that look (see mudar). Each signal's
// handler does what its row says itself. The loop keeps the watched
// signals blocked and lets them in only while it waits (pselect
// unblocks them atomically, so none slips in between a look and the
// wait) and while it reads. A read may block (raw mode has VMIN 1, so
// that a killed program leaves a terminal that reads as a terminal, not
// one whose every read ends at once), but never with the signals shut
// out. The faults (SEGV, BUS, FPE, ILL, TRAP, SYS) are never blocked: a
// fault raised while blocked would end the process without its handler.
#include "terminal.h"

#ifndef _WIN32

#include <sys/select.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <initializer_list>

// Signal numbers run below NSIG, which Linux and macOS define though
// POSIX.1-2008 does not name it; 65 covers Linux's real-time signals.
#ifndef NSIG
#define NSIG 65
#endif

namespace {

// The rest of a key's bytes arrives within this time of its first byte.
constexpr std::chrono::milliseconds kJanela{50};

// What the signal handlers read and write: the one datum of the program
// outside any object, as a handler is given nothing but the signal's
// number. It is filled in before the first handler is installed.
struct {
  termios antes;                    // the settings the wait found
  termios crua;                     // raw mode
  bool controlador;                 // standard input is the controlling terminal
  bool ttou_vigiado;                // SIGTTOU has the wait's handler (neither ignored nor blocked)
  volatile sig_atomic_t tomado;     // held
  volatile sig_atomic_t ttou_veio;  // a SIGTTOU came during a change of the settings
} terminal;

// Only async-signal-safe calls from here to ao_sinal: the handler uses them.
bool em_primeiro_plano() {
  if (!terminal.controlador) return true;
  const pid_t grupo = tcgetpgrp(STDIN_FILENO);
  return grupo == -1 || grupo == getpgrp();
}

extern "C" {
static void anotar_sigttou(int /*s*/) { terminal.ttou_veio = 1; }
}

// Puts `modo` on the terminal, or lets the terminal driver refuse it: a
// look at the foreground followed by the change leaves a moment where a
// shell takes the terminal and then gets the change. With SIGTTOU neither
// blocked nor ignored, the driver itself checks, as part of the change,
// that the caller is in the foreground; if not, it sends SIGTTOU to the
// caller's process group and fails the call with EINTR (or with EIO in a
// group that no shell watches), the settings untouched. While the change
// is made SIGTTOU only marks that it came; afterwards it is raised again,
// blocked, so that its handler stops the process at the next moment the
// signals are let in, outside any change. A SIGTTOU that the wait found
// ignored or blocked stays so, and the look alone decides.
int mudar(const termios* modo) {
  if (!terminal.ttou_vigiado) return tcsetattr(STDIN_FILENO, TCSANOW, modo);
  struct sigaction marca {};
  struct sigaction vigia {};
  marca.sa_handler = anotar_sigttou;
  sigfillset(&marca.sa_mask);
  sigset_t so_ttou;
  sigset_t mascara;
  sigemptyset(&so_ttou);
  sigaddset(&so_ttou, SIGTTOU);
  terminal.ttou_veio = 0;
  sigaction(SIGTTOU, &marca, &vigia);
  sigprocmask(SIG_UNBLOCK, &so_ttou, &mascara);
  const int resposta = tcsetattr(STDIN_FILENO, TCSANOW, modo);
  const int erro = errno;
  sigprocmask(SIG_SETMASK, &mascara, nullptr);
  sigaction(SIGTTOU, &vigia, nullptr);
  if (terminal.ttou_veio != 0) raise(SIGTTOU);
  errno = erro;
  return resposta;
}

// What became of an attempt to hold the terminal.
enum class Tomada { tomada, no_fundo, falhou };

// Holds the terminal if in the foreground. Marked held first, so that a
// signal that comes during the change gives it back. The driver's refusal
// means the look was out of date: the terminal is a shell's.
Tomada tomar() {
  terminal.tomado = em_primeiro_plano() ? 1 : 0;
  if (terminal.tomado == 0) return Tomada::no_fundo;
  if (mudar(&terminal.crua) == 0) return Tomada::tomada;
  terminal.tomado = 0;
  return errno == EINTR ? Tomada::no_fundo : Tomada::falhou;
}

void devolver() {
  if (terminal.tomado != 0 && em_primeiro_plano()) mudar(&terminal.antes);
  terminal.tomado = 0;
}

// Sets s's action; a handler runs with every signal blocked, and without
// SA_RESTART, so that a signal ends the loop's wait and read with EINTR.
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
    const bool parada = s == SIGTSTP || s == SIGTTIN || s == SIGTTOU;
    sigset_t so_s;
    sigset_t pendentes;
    sigemptyset(&so_s);
    sigaddset(&so_s, s);
    devolver();
    // s's default action, now. Raised while s is still blocked, so that
    // a repeat of s already pending merges into it; a stop is skipped
    // when a CONT is pending, since that CONT came later and raising the
    // stop would discard it. A CONT that comes after the raise discards
    // the stop instead.
    dispor(s, SIG_DFL);
    sigpending(&pendentes);
    if (!parada || sigismember(&pendentes, SIGCONT) != 1) {
      raise(s);
      // cppcheck-suppress unreachableCode ; raise returns: s is blocked here
      sigprocmask(SIG_UNBLOCK, &so_s, nullptr);  // ends the process here, or stops it
      sigprocmask(SIG_BLOCK, &so_s, nullptr);    // continued: every signal blocked again
    }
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
// wait began (those stay so). CONT is let in even if it was blocked.
class Sinais {
 public:
  Sinais() {
    sigemptyset(&vigiados_);
    sigprocmask(SIG_BLOCK, nullptr, &mascara_);
    livre_ = mascara_;
    sigdelset(&livre_, SIGCONT);
    for (int s = 1; s < NSIG; ++s) {
      if (vigiar(s)) sigaddset(&vigiados_, s);
    }
    terminal.ttou_vigiado = sigismember(&vigiados_, SIGTTOU) == 1;
    for (int s = 1; s < NSIG; ++s) {
      if (sigismember(&vigiados_, s) == 1) dispor(s, ao_sinal);
    }
    sigset_t bloqueados = vigiados_;
    for (int s : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS}) sigdelset(&bloqueados, s);
    sigprocmask(SIG_BLOCK, &bloqueados, nullptr);
  }
  ~Sinais() {
    for (int s = 1; s < NSIG; ++s) {
      if (sigismember(&vigiados_, s) == 1) sigaction(s, &antes_[s], nullptr);
    }
    sigprocmask(SIG_SETMASK, &mascara_, nullptr);  // what came meanwhile acts now
  }

  // The mask to wait with: the watched signals let in.
  const sigset_t* livre() const { return &livre_; }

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
  sigset_t livre_;
  struct sigaction antes_[NSIG] = {};
};

// Reads what standard input has, the signals let in, so that one ends a
// read that blocks, and one that finds the job in the background stops it
// (SIGTTIN): the bytes read, 0 when none came yet (a signal), -1 at the
// end of input or on an error (EIO: the job cannot stop in the background,
// or the terminal hung up).
ssize_t ler(const sigset_t* livre) {
  sigset_t bloqueados;
  char bytes[64];
  sigprocmask(SIG_SETMASK, livre, &bloqueados);
  const ssize_t lidos = read(STDIN_FILENO, bytes, sizeof bytes);
  const int erro = errno;
  sigprocmask(SIG_SETMASK, &bloqueados, nullptr);
  if (lidos != -1) return lidos > 0 ? lidos : -1;
  return erro == EINTR || erro == EAGAIN ? 0 : -1;
}

// Waits for input, up to `limite` (null: for ever), with the signals let
// in; then, still in the foreground, reads it. Answers as ler does, and 0
// when the time ran out or the key is now the shell's.
ssize_t esperar_e_ler(const sigset_t* livre, const timespec* limite) {
  fd_set entrada;
  FD_ZERO(&entrada);
  FD_SET(STDIN_FILENO, &entrada);
  const int prontos = pselect(STDIN_FILENO + 1, &entrada, nullptr, nullptr, limite, livre);
  if (prontos < 0) return errno == EINTR ? 0 : -1;
  if (prontos == 0 || !em_primeiro_plano()) return 0;
  return ler(livre);
}

// Consumes the rest of a key: what is queued or arrives within kJanela of
// its first byte, in as many pieces as it comes; a signal meanwhile does
// not cut the time short. Input that comes later is left for the shell.
void consumir_resto_da_tecla(const sigset_t* livre) {
  const auto limite = std::chrono::steady_clock::now() + kJanela;
  for (;;) {
    const auto resta = std::chrono::duration_cast<std::chrono::nanoseconds>(
                           limite - std::chrono::steady_clock::now())
                           .count();
    const timespec espera{0, resta > 0 ? static_cast<long>(resta) : 0};
    if (esperar_e_ler(livre, &espera) < 0 || resta <= 0) return;
  }
}

// One look for the key, as the table at the top says, the watched signals
// blocked; false once the wait is over.
bool procurar_tecla(const sigset_t* livre) {
  ssize_t lidos = 0;
  if (!em_primeiro_plano()) {
    terminal.tomado = 0;  // the shell's now
    lidos = ler(livre);
  } else if (terminal.tomado == 0) {
    return tomar() != Tomada::falhou || !em_primeiro_plano();  // a failed change ends it
  } else {
    lidos = esperar_e_ler(livre, nullptr);
  }
  if (lidos > 0) consumir_resto_da_tecla(livre);
  return lidos == 0;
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
  while (procurar_tecla(sinais.livre())) {
  }
  devolver();
}

#endif  // _WIN32
