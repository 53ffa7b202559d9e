// Preloaded into both dialogues that the checker compares, this program's
// and a student's: time() answers the second in CONFERIR_RELOGIO, so that
// both seed rand() alike and draw the same positions, and standard output
// writes at once, so that what a program wrote before it waits for an
// answer can be read then, even into a pipe.
#include <cstdio>
#include <cstdlib>
#include <ctime>

extern "C" std::time_t time(std::time_t* t) {
  const char* valor = std::getenv("CONFERIR_RELOGIO");
  const std::time_t agora = valor != nullptr ? std::strtoll(valor, nullptr, 10) : 0;
  if (t != nullptr) *t = agora;
  return agora;
}

namespace {
struct SemBuffer {
  SemBuffer() { std::setvbuf(stdout, nullptr, _IONBF, 0); }
} sem_buffer;
}  // namespace
