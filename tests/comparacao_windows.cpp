// elem::compara as the Windows build makes it, checked where GoogleTest
// is not at hand: run under wine by the cross-build's tests, on the same
// table as the unit tests. Prints one line per case that fails.
#include <cstdio>

#include "apoio.h"
#include "casos_comparacao.h"
#include "tad3.h"

namespace {

int sinal(int v) { return (v > 0) - (v < 0); }

}  // namespace

int main() {
  int falhas = 0;
  int total = 0;
  for (const CasoComparacao& c : kCasosComparacao) {
    const elem a = fazer(c.a);
    const elem b = fazer(c.b);
    const int obtido = sinal(a.compara(&b));
    const int inverso = sinal(b.compara(&a));
    ++total;
    if (obtido != c.esperado || inverso != -c.esperado) {
      std::printf("FALHOU \"%s\" vs \"%s\": %d, esperado %d\n", c.a, c.b, obtido, c.esperado);
      ++falhas;
    }
  }
  std::printf("%d passed, %d failed\n", total - falhas, falhas);
  return falhas == 0 ? 0 : 1;
}
