// The final wait at a terminal, as a table. "In the foreground": standard
// input is not this process's controlling terminal (job control belongs to
// that one alone), or it is and this process's group is its foreground.
// "Held": the wait has put the terminal in raw mode and not given it back.
//
//   state                        what the wait does
//   in the foreground, not held  takes the terminal (its settings saved the
//                                first time only)
//   in the foreground, held      waits for input or a signal:
//     a key                        reads all its bytes, gives back, ends
//     end of input, an error       gives back, ends
//     EIO                          looks again: if the process is now in
//                                  the background, that state answers it
//   in the background            lets go of the terminal untouched (a shell
//                                has it); stops the whole job as the kernel
//                                stops a background reader (SIGTTIN to the
//                                group); where no stop is possible, ends
//   in any state, a signal:
//     one that ends the process    gives back, then ends by that signal
//     TSTP, TTIN, TTOU             gives back, then stops until continued
//     CONT                         no longer held: the terminal may have
//                                  been handed around while it stood
//
// "Give back" puts the saved settings back only while held and in the
// foreground; elsewhere the terminal is someone else's and is left alone.
// The signals reach the wait through a pipe that their handlers write
// their numbers into, polled beside standard input: the same on every
// POSIX system.
#include "terminal.h"

#ifndef _WIN32

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>

static_assert(NSIG <= 256, "a signal's number fits in the byte its handler writes");

namespace {

// The rest of a key's bytes arrives within this time of its first byte.
constexpr std::chrono::milliseconds kJanela{50};

// The write end of the wait's pipe, or -1 outside a wait. The one datum of
// the program outside any object: a signal handler is given nothing but
// the signal's number, so what it writes to must be reachable from here.
volatile sig_atomic_t aviso_fd = -1;

}  // namespace

// A watched signal's handler: it writes the signal's number into the pipe
// and nothing else (write is async-signal-safe). A full pipe drops the
// byte: the wait has plenty to act on already.
extern "C" {
static void anotar(int s) {
  const int salvo = errno;
  const auto numero = static_cast<unsigned char>(s);
  if (aviso_fd >= 0) static_cast<void>(write(aviso_fd, &numero, 1));
  errno = salvo;
}
}

namespace {

// True for the signals the wait answers: all but those that cannot be
// caught (KILL, STOP) and those whose default action is to do nothing.
bool respondido(int s) {
  switch (s) {
    case SIGKILL:
    case SIGSTOP:
    case SIGCHLD:
    case SIGURG:
    case SIGWINCH:
#ifdef SIGINFO
    case SIGINFO:  // the BSDs' Ctrl-T
#endif
      return false;
    default:
      return true;
  }
}

// True unless standard input is this process's controlling terminal and
// another process group has it in the foreground. A terminal of another
// session (a pty's master side; one read under setsid) has no job control
// for this process, and neither has one whose foreground cannot be told.
bool em_primeiro_plano() {
  if (tcgetsid(STDIN_FILENO) != getsid(0)) return true;
  const pid_t grupo = tcgetpgrp(STDIN_FILENO);
  return grupo == -1 || grupo == getpgrp();
}

// The faults that the processor raises. Their handler is reset to the
// default on entry: a real fault, met again as the handler returns, then
// ends the process at once, where returning into it would loop for ever;
// the same signal sent by kill is answered as any other.
bool falha(int s) { return s == SIGSEGV || s == SIGBUS || s == SIGFPE || s == SIGILL; }

// The wait's signals: a handler for each answered signal that was neither
// ignored nor blocked when the wait began (those stay so), and CONT always
// (a process continues on it whatever its disposition, and the wait must
// know). Everything goes back as it was when the wait ends.
class Avisos {
 public:
  Avisos() {
    sigemptyset(&vigiados_);
    sigemptyset(&recebidos_);
    sigprocmask(SIG_BLOCK, nullptr, &mascara_);
    if (!abrir_pipe()) return;  // then no signal is answered: each acts as it would
    aviso_fd = pipe_[1];
    for (int s = 1; s < NSIG; ++s) {
      if (respondido(s) && sigaction(s, nullptr, &antes_[s]) == 0 && vale_vigiar(s)) {
        sigaddset(&vigiados_, s);
        instalar(s);
      }
    }
    sigset_t cont;
    sigemptyset(&cont);
    sigaddset(&cont, SIGCONT);
    sigprocmask(SIG_UNBLOCK, &cont, nullptr);
  }

  // The handlers go back; a signal that came after the last look is
  // raised again, to act as it would have once the mask is put back.
  ~Avisos() {
    sigprocmask(SIG_BLOCK, &vigiados_, nullptr);
    for (int s = 1; s < NSIG; ++s) {
      if (sigismember(&vigiados_, s) == 1) sigaction(s, &antes_[s], nullptr);
    }
    if (pipe_[0] >= 0) {
      receber();
      for (int s = tirar(); s != 0; s = tirar()) {
        if (s != SIGCONT) raise(s);
      }
    }
    aviso_fd = -1;
    fechar_pipe();
    sigprocmask(SIG_SETMASK, &mascara_, nullptr);
  }

  Avisos(const Avisos&) = delete;
  Avisos& operator=(const Avisos&) = delete;

  // Takes in what the handlers wrote into the pipe.
  void receber() {
    unsigned char numeros[64];
    ssize_t lidos = 0;
    while (pipe_[0] >= 0 && (lidos = read(pipe_[0], numeros, sizeof numeros)) > 0) {
      for (ssize_t i = 0; i < lidos; ++i) sigaddset(&recebidos_, numeros[i]);
    }
  }

  // The lowest signal received and not yet taken, taken now; 0 when none.
  int tirar() {
    for (int s = 1; s < NSIG; ++s) {
      if (tirar(s)) return s;
    }
    return 0;
  }

  // Whether signal s was received; taken now.
  bool tirar(int s) {
    if (sigismember(&recebidos_, s) != 1) return false;
    sigdelset(&recebidos_, s);
    return true;
  }

  bool vigia(int s) const { return sigismember(&vigiados_, s) == 1; }

  // What poll watches to learn of a signal; -1 (which poll skips) when
  // no pipe could be made.
  int fd() const { return pipe_[0]; }

  // Lets s act by its default action now: it ends the process, or stops
  // it, and then returns once the process is continued.
  static void agir_por_padrao(int s) {
    dispor(s, SIG_DFL);
    raise(s);
    // cppcheck-suppress unreachableCode ; raise returns after a stop
    instalar(s);
  }

  // Stops the whole process group as the kernel stops a background job
  // that reads its terminal: SIGTTIN to every process of the group. True
  // once continued, or when a shell brought the job to the foreground
  // while it stopped (it hands over the terminal before it continues the
  // job, so the stop, still held back here, is dropped). False when no
  // stop is possible: SIGTTIN not watched (ignored or blocked when the
  // wait began), or a group that no shell watches, where the kernel
  // drops the stop; a read would fail in both cases.
  bool parar_o_grupo() {
    if (!vigia(SIGTTIN)) return false;
    receber();
    tirar(SIGCONT);  // one from before says nothing of this stop
    sigset_t ttin;
    sigset_t antes;
    sigemptyset(&ttin);
    sigaddset(&ttin, SIGTTIN);
    sigprocmask(SIG_BLOCK, &ttin, &antes);
    dispor(SIGTTIN, SIG_DFL);
    kill(0, SIGTTIN);
    const bool trazido = em_primeiro_plano();
    if (trazido) dispor(SIGTTIN, SIG_IGN);      // drops our own, pending
    sigprocmask(SIG_SETMASK, &antes, nullptr);  // stops here until continued
    instalar(SIGTTIN);
    receber();  // a continue's handler ran before the stop above returned
    return tirar(SIGCONT) || trazido;
  }

 private:
  // A pipe whose ends neither block nor pass to another program.
  bool abrir_pipe() {
    if (pipe(pipe_) != 0) return false;
    const bool pronto = preparar(pipe_[0]) && preparar(pipe_[1]);
    if (!pronto) fechar_pipe();
    return pronto;
  }

  static bool preparar(int lado) {
    return fcntl(lado, F_SETFL, fcntl(lado, F_GETFL) | O_NONBLOCK) == 0 &&
           fcntl(lado, F_SETFD, FD_CLOEXEC) == 0;
  }

  void fechar_pipe() {
    for (int& lado : pipe_) {
      if (lado >= 0) close(lado);
      lado = -1;
    }
  }

  bool vale_vigiar(int s) const {
    if (s == SIGCONT) return true;
    const struct sigaction& a = antes_[s];
    const bool ignorado = (a.sa_flags & SA_SIGINFO) == 0 && a.sa_handler == SIG_IGN;
    return !ignorado && sigismember(&mascara_, s) != 1;
  }

  static void instalar(int s) {
    struct sigaction acao {};
    acao.sa_handler = anotar;
    sigfillset(&acao.sa_mask);                    // the handler runs undisturbed
    acao.sa_flags = falha(s) ? SA_RESETHAND : 0;  // no SA_RESTART: a signal wakes poll
    sigaction(s, &acao, nullptr);
  }

  static void dispor(int s, void (*tratador)(int)) {
    struct sigaction acao {};
    acao.sa_handler = tratador;
    sigemptyset(&acao.sa_mask);
    sigaction(s, &acao, nullptr);
  }

  sigset_t vigiados_;
  sigset_t recebidos_;
  sigset_t mascara_;  // the signal mask when the wait began
  struct sigaction antes_[NSIG] = {};
  int pipe_[2] = {-1, -1};
};

// The terminal on standard input, taken into raw mode and given back.
class TerminalCru {
 public:
  // Switches the terminal to raw mode. Its settings are saved the first
  // time only: what the user had before the wait is what goes back, even
  // if a shell left other settings on the terminal while the wait stood.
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

  // Puts the saved settings back if the terminal is held and the process
  // is in its foreground; held no longer either way.
  void devolver() {
    while (tomado_ && em_primeiro_plano()) {
      if (tcsetattr(STDIN_FILENO, TCSANOW, &antes_) == 0 || errno != EINTR) break;
    }
    tomado_ = false;
  }

  // Lets go of the terminal without touching it: it is someone else's now,
  // or was handed around while the process stood.
  void esquecer() { tomado_ = false; }

  bool tomado() const { return tomado_; }

 private:
  termios antes_{};
  bool salvo_ = false;
  bool tomado_ = false;
};

// What a look at standard input found.
enum class Leitura { tecla, fim, nada, eio };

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

// Reads a key press (all its bytes) once poll has found input. nada when
// there was nothing to read after all (EINTR; EAGAIN, when another reader
// took the bytes first).
Leitura ler_tecla() {
  char bytes[64];
  const ssize_t lidos = read(STDIN_FILENO, bytes, sizeof bytes);
  if (lidos > 0) {
    consumir_resto_da_tecla();
    return Leitura::tecla;
  }
  if (lidos == 0) return Leitura::fim;
  if (errno == EINTR || errno == EAGAIN) return Leitura::nada;
  return errno == EIO ? Leitura::eio : Leitura::fim;
}

// One final wait: the table at the top of this file.
class Espera {
 public:
  void executar() {
    for (;;) {
      avisos_.receber();
      if (const int s = avisos_.tirar()) {
        atender(s);
        continue;
      }
      const bool frente = em_primeiro_plano();
      if (!frente) terminal_.esquecer();  // a shell has it now
      if (!terminal_.tomado()) {
        if (!assumir(frente)) break;
        continue;  // answer what came meanwhile, then look again
      }
      const Leitura lida = aguardar();
      if (lida == Leitura::tecla || lida == Leitura::fim) break;
      if (lida == Leitura::eio && em_primeiro_plano()) break;  // hung up
    }
    terminal_.devolver();
  }

 private:
  // CONT: the terminal is to be taken anew. Any other: the terminal goes
  // back and s acts by its default action (a stop returns once continued).
  void atender(int s) {
    if (s == SIGCONT) {
      terminal_.esquecer();
      return;
    }
    terminal_.devolver();
    Avisos::agir_por_padrao(s);
  }

  // Not held. In the foreground: take the terminal (false when it cannot
  // be taken, but for a signal that came meanwhile). In the background:
  // stop until continued (false when no stop is possible).
  bool assumir(bool frente) {
    if (frente) return terminal_.tomar() || errno == EINTR;
    return avisos_.parar_o_grupo();
  }

  // Waits for input or a signal; answers what a read found.
  Leitura aguardar() {
    pollfd fontes[2] = {{STDIN_FILENO, POLLIN, 0}, {avisos_.fd(), POLLIN, 0}};
    if (poll(fontes, 2, -1) < 0) return errno == EINTR ? Leitura::nada : Leitura::fim;
    if (fontes[1].revents != 0 || fontes[0].revents == 0) return Leitura::nada;
    return ler_tecla();
  }

  Avisos avisos_;
  TerminalCru terminal_;
};

}  // namespace

void esperar_tecla_no_terminal() {
  Espera espera;
  espera.executar();
}

#endif  // _WIN32
