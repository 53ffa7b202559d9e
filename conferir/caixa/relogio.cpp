// The clock of both dialogues that the checker compares, so that both seed
// rand() alike and draw the same positions, and standard output that writes
// at once, so that what a program wrote before it waits for an answer can
// be read then, even into a pipe.
//
// Preloaded into this program's dialogue, time() answers the second in
// CONFERIR_RELOGIO. Built with -DCONFERIR_SEGUNDO=N and linked into a
// student's dialogue with -Wl,--wrap=time, it answers N: nothing in that
// program's environment tells it that it is being checked.
#include <cstdio>
#include <cstdlib>
#include <ctime>

#ifdef CONFERIR_SEGUNDO
extern "C" std::time_t __wrap_time(std::time_t* t) {
  const std::time_t agora = CONFERIR_SEGUNDO;
#else
extern "C" std::time_t time(std::time_t* t) {
  const char* valor = std::getenv("CONFERIR_RELOGIO");
  const std::time_t agora = valor != nullptr ? std::strtoll(valor, nullptr, 10) : 0;
#endif
  if (t != nullptr) *t = agora;
  return agora;
}

namespace {
struct SemBuffer {
  SemBuffer() { std::setvbuf(stdout, nullptr, _IONBF, 0); }
} sem_buffer;
}  // namespace
