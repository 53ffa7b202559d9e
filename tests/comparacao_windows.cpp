// The case-insensitive comparison as the Windows build makes it, checked
// where GoogleTest is not at hand: run under wine by the cross-build's
// tests, on the same table as the unit tests. Prints one line per case
// that fails.
#include <cstdio>

#include "casos_comparacao.h"
#include "comparacao.h"

namespace {

int sinal(int v) { return (v > 0) - (v < 0); }

}  // namespace

int main() {
  int falhas = 0;
  int total = 0;
  for (const CasoComparacao& c : kCasosComparacao) {
    const int obtido = sinal(comparar_sem_caixa(c.a, c.b));
    const int inverso = sinal(comparar_sem_caixa(c.b, c.a));
    ++total;
    if (obtido != c.esperado || inverso != -c.esperado) {
      std::printf("FALHOU \"%s\" vs \"%s\": %d, esperado %d\n", c.a, c.b, obtido, c.esperado);
      ++falhas;
    }
  }
  std::printf("%d passed, %d failed\n", total - falhas, falhas);
  return falhas == 0 ? 0 : 1;
}
