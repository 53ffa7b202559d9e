// A stand-in for the C library's time(), preloaded into the built program
// (LD_PRELOAD) so that a test can replay a run: it answers the second
// given in the environment variable RELOGIO_FIXO.
#include <cstdlib>
#include <ctime>

extern "C" std::time_t time(std::time_t* t) {
  const char* valor = std::getenv("RELOGIO_FIXO");
  const std::time_t agora = valor != nullptr ? std::strtoll(valor, nullptr, 10) : 0;
  if (t != nullptr) *t = agora;
  return agora;
}
