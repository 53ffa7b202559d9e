// The list allocates nothing once it is constructed. This test binary
// replaces the global allocation functions to count every allocation.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <sstream>

#include "apoio.h"
#include "tad3.h"

namespace {
long alocacoes = 0;  // counted by the replaced operator new below
}  // namespace

void* operator new(std::size_t tamanho) {
  ++alocacoes;
  if (void* p = std::malloc(tamanho == 0 ? 1 : tamanho)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

TEST(Alocacao, AListaNaoAlocaDepoisDeConstruida) {
  const elem textos[] = {fazer("m"), fazer("A"), fazer("z"), fazer("M"), fazer("")};
  auto* lista = new Lista;  // the one allocation: the list itself
  const long antes = alocacoes;
  for (int i = 0; i < 120; ++i) lista->Inserir(&textos[i % 5]);  // fills and overfills
  for (const elem& e : textos) static_cast<void>(lista->Localizar(&e));
  static_cast<void>(lista->Buscar(3));
  while (!lista->Lista_vazia()) static_cast<void>(lista->Remover(lista->Tamanho() / 2));
  static_cast<void>(lista->Remover(0));
  EXPECT_EQ(alocacoes, antes);
  delete lista;
}

TEST(Alocacao, OContadorVeAlocacoes) {
  const long antes = alocacoes;
  void* p = ::operator new(16);  // a direct call, which no optimiser removes
  ::operator delete(p);
  EXPECT_EQ(alocacoes, antes + 1);
}

}  // namespace
