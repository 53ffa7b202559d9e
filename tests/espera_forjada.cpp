// Stand-ins for C library calls of the final wait, preloaded into the
// built program (LD_PRELOAD) by the tests, so that they meet on a quiet
// machine what is rare or only timing would arrange. ESPERA_FORJADA names
// what they do (several words may be given; "word:N" picks the Nth time
// instead of the first):
//   pronta     the first time standard input is waited for without a time
//              limit while the terminal is in raw mode (the final wait's
//              own pselect, and nothing else), pselect answers at once
//              that it is ready: the read then finds nothing, as when
//              another reader of the terminal took the bytes first;
//   atrasada   that same pselect is instead held before it begins, the
//              signals still blocked as the caller has them, until a
//              signal is pending or a handler has run: the moment just
//              before the wait, widened;
//   quebra     that same pselect reads through a null pointer: a crash
//              inside the wait;
//   lenta      every change of standard input's settings is held 1 ms
//              before it is made: the moments while the wait or a signal
//              handler takes the terminal or gives it back;
//   grupo      every look at the terminal's foreground group (tcgetpgrp)
//              is held 2 ms after it is made: the moment between the
//              wait's look at the foreground and what it does next;
//   olhar      a look at the foreground (counting every one the program
//              makes, in its signal handlers too) is held after it is made
//              until the terminal's foreground group changes, and answers
//              what it saw: a shell takes the terminal, or hands it over,
//              between that look and what the wait does next;
//   segura     the first change into raw mode is held after it is made
//              until a signal is pending or a handler has run;
//   devolucao  the first change out of raw mode is held before it is made
//              until a signal is pending: the wait as it ends;
//   pendentes  a stop's handler's look at the pending signals (sigpending),
//              in the background, is held before it is made until a CONT
//              is pending: a fg that lands while a stop is being answered.
// Each hold gives up after 20 s, which only a harness that never acts
// reaches. With ESPERA_REGISTRO naming a file, each hold writes its word
// to it as it begins (so that a test acts while it lasts, not after a
// guessed time), and each change of standard input's settings writes
// "cru" (raw mode) or "normal". With ESPERA_RELOGIO naming a file, the
// monotonic clock stands still while that file exists, so that no time
// limit of the program runs out while a test types.
// What the handlers may meet here (open, write, close, stat, nanosleep,
// getenv and the calls made through syscall or ioctl) is
// async-signal-safe, getenv aside, which only reads the environment.
#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/select.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

// How many times `o_que` is asked for: 0 if it is not, N for "o_que:N",
// 1 for the word alone.
int pedido(const char* o_que) {
  const char* nomes = std::getenv("ESPERA_FORJADA");
  const char* achado = nomes == nullptr ? nullptr : std::strstr(nomes, o_que);
  if (achado == nullptr) return 0;
  achado += std::strlen(o_que);
  return *achado == ':' ? std::atoi(achado + 1) : 1;
}

// Writes `linha` and a line end to the file named by ESPERA_REGISTRO.
void registrar(const char* linha) {
  const char* nome = std::getenv("ESPERA_REGISTRO");
  char texto[16];
  const std::size_t n = std::strlen(linha);
  if (nome == nullptr || n >= sizeof texto) return;
  const int fd = open(nome, O_WRONLY | O_APPEND | O_CREAT, 0600);
  if (fd < 0) return;
  std::memcpy(texto, linha, n);
  texto[n] = '\n';
  if (write(fd, texto, n + 1) < 0) {
    // nothing to do: the test sees the line missing
  }
  close(fd);
}

bool crua(const termios& modo) { return (modo.c_lflag & (ICANON | ECHO)) == 0; }

bool terminal_cru() {
  termios modo{};
  return tcgetattr(STDIN_FILENO, &modo) == 0 && crua(modo);
}

// The final wait's own pselect: standard input alone, no time limit, raw
// mode.
bool espera_final(int n, const fd_set* leitura, const timespec* limite) {
  return n == STDIN_FILENO + 1 && leitura != nullptr && FD_ISSET(STDIN_FILENO, leitura) &&
         limite == nullptr && terminal_cru();
}

void segurar(long nanos) {
  const timespec atraso{0, nanos};
  nanosleep(&atraso, nullptr);
}

bool algum_pendente(int so_este) {
  sigset_t pendentes;
  sigemptyset(&pendentes);
  syscall(SYS_rt_sigpending, &pendentes, _NSIG / 8);
  for (int s = 1; s < _NSIG; ++s) {
    if ((so_este == 0 || s == so_este) && sigismember(&pendentes, s) == 1) return true;
  }
  return false;
}

constexpr int kMilissegundosAteDesistir = 20000;

// Holds until `pronto` answers true, a signal handler runs (a sleep cut
// short), or 20 s pass; `palavra` is written to the record first.
template <typename Pronto>
void segurar_ate(const char* palavra, Pronto pronto) {
  registrar(palavra);
  for (int ms = 0; ms < kMilissegundosAteDesistir && !pronto(); ++ms) {
    const timespec atraso{0, 1000000};
    if (nanosleep(&atraso, nullptr) != 0) return;
  }
}

// Whether this moment's call is the one asked for of `o_que`, counting its
// calls with `vezes`.
bool a_vez(const char* o_que, int& vezes) {
  const int pedida = pedido(o_que);
  return pedida > 0 && ++vezes == pedida;
}

pid_t grupo_da_frente() {
  pid_t grupo = 0;
  return ioctl(STDIN_FILENO, TIOCGPGRP, &grupo) < 0 ? -1 : grupo;
}

}  // namespace

extern "C" int pselect(int n, fd_set* leitura, fd_set* escrita, fd_set* excecao,
                       const timespec* limite, const sigset_t* mascara) {
  static int vezes = 0;
  if (espera_final(n, leitura, limite)) {
    ++vezes;
    int* volatile nulo = nullptr;
    if (vezes == 1 && pedido("quebra") > 0) return *nulo;
    if (vezes == 1 && pedido("pronta") > 0) return 1;  // standard input alone is left in the set
    if (vezes == pedido("atrasada")) segurar_ate("atrasada", [] { return algum_pendente(0); });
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
  static int vezes = 0;
  const pid_t resposta = grupo_da_frente();
  if (fd != STDIN_FILENO) return resposta;
  if (pedido("grupo") > 0) segurar(2000000);
  if (a_vez("olhar", vezes)) {
    segurar_ate("olhar", [resposta] { return grupo_da_frente() != resposta; });
  }
  return resposta;
}

// glibc's tcsetattr with TCSANOW is the TCSETS ioctl of a kernel termios,
// whose first fields are those of the C library's.
extern "C" int tcsetattr(int fd, int /*como*/, const termios* modo) {
  if (fd != STDIN_FILENO) return ioctl(fd, TCSETS, modo);
  static int para_cru = 0;
  static int de_cru = 0;
  if (pedido("lenta") > 0) segurar(1000000);
  const bool era_cru = terminal_cru();
  if (era_cru && !crua(*modo) && a_vez("devolucao", de_cru)) {
    segurar_ate("devolucao", [] { return algum_pendente(0); });
  }
  const int resposta = ioctl(fd, TCSETS, modo);
  const int erro = errno;
  if (resposta == 0) registrar(crua(*modo) ? "cru" : "normal");
  if (resposta == 0 && !era_cru && crua(*modo) && a_vez("segura", para_cru)) {
    segurar_ate("segura", [] { return algum_pendente(0); });
  }
  errno = erro;
  return resposta;
}

extern "C" int sigpending(sigset_t* pendentes) {
  static int vezes = 0;
  if (grupo_da_frente() != getpgrp() && a_vez("pendentes", vezes)) {
    segurar_ate("pendentes", [] { return algum_pendente(SIGCONT); });
  }
  return static_cast<int>(syscall(SYS_rt_sigpending, pendentes, _NSIG / 8));
}

// The monotonic clock, standing still while the file named by
// ESPERA_RELOGIO exists: what it read when it stopped, less the time it
// stood still before.
extern "C" int clock_gettime(clockid_t relogio, timespec* agora) {
  const int resposta = static_cast<int>(syscall(SYS_clock_gettime, relogio, agora));
  const char* parado = std::getenv("ESPERA_RELOGIO");
  if (resposta != 0 || relogio != CLOCK_MONOTONIC || parado == nullptr) return resposta;
  constexpr long long kNano = 1000000000;
  static long long descontado = 0;
  static long long parou_em = -1;
  const long long real = agora->tv_sec * kNano + agora->tv_nsec;
  struct stat dados {};
  if (stat(parado, &dados) == 0) {
    if (parou_em < 0) parou_em = real;
  } else if (parou_em >= 0) {
    descontado += real - parou_em;
    parou_em = -1;
  }
  const long long visto = (parou_em >= 0 ? parou_em : real) - descontado;
  agora->tv_sec = static_cast<time_t>(visto / kNano);
  agora->tv_nsec = static_cast<long>(visto % kNano);
  return 0;
}
