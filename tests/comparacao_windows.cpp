// The case-insensitive comparison as the Windows build makes it, checked
// where GoogleTest is not at hand: run under wine by the
// cross-build's tests. Prints one line per case that fails.
#include <cstdio>

#include "plataforma.h"

namespace {

int sinal(int v) { return (v > 0) - (v < 0); }

struct Caso {
  const char* a;
  const char* b;
  int esperado;
};

constexpr Caso kCasos[] = {
    {"Teste de TADs", "TESTE DE TADS", 0},
    {"", "a", -1},
    {"abc", "abcd", -1},
    {"a", "Z", -1},
    {"abZ", "ABa", 1},
    {" ", "0", -1},
    {"9", "a", -1},
    {"_", "A", -1},  // the six characters between Z and a sort before letters
    {"`", "z", -1},
    {"\x80", "z", 1},  // a byte of 128 or more sorts after z
    {"\xff", "Z", 1},
};

}  // namespace

int main() {
  int falhas = 0;
  for (const Caso& c : kCasos) {
    const int obtido = sinal(comparar_sem_caixa(c.a, c.b));
    const int inverso = sinal(comparar_sem_caixa(c.b, c.a));
    if (obtido != c.esperado || inverso != -c.esperado) {
      std::printf("FALHOU \"%s\" vs \"%s\": %d, esperado %d\n", c.a, c.b, obtido, c.esperado);
      ++falhas;
    }
  }
  const int total = static_cast<int>(sizeof kCasos / sizeof kCasos[0]);
  std::printf("%d passed, %d failed\n", total - falhas, falhas);
  return falhas == 0 ? 0 : 1;
}
