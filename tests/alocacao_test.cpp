// The list allocates nothing once it is constructed, and the dialogue
// holds nothing it allocated while it waits for the last key. This test
// binary replaces the global allocation functions to count every
// allocation and release.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

#include "apoio.h"
#include "fluxos.h"
#include "main3.h"
#include "tad3.h"

namespace {
long alocacoes = 0;         // counted by the replaced operator new below
long liberacoes = 0;        // and by operator delete
long vivas_na_espera = -1;  // set by the final wait below

void liberar(void* p) {
  if (p != nullptr) ++liberacoes;
  std::free(p);
}
}  // namespace

void* operator new(std::size_t tamanho) {
  ++alocacoes;
  if (void* p = std::malloc(tamanho == 0 ? 1 : tamanho)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { liberar(p); }
void operator delete(void* p, std::size_t) noexcept { liberar(p); }

namespace {

TEST(Alocacao, AListaNaoAlocaDepoisDeConstruida) {
  elem textos[] = {fazer("m"), fazer("A"), fazer("z"), fazer("M"), fazer("")};
  auto* lista = new Lista;  // the one allocation: the list itself
  const long antes = alocacoes;
  for (int i = 0; i < 120; ++i) lista->Inserir(&textos[i % 5]);  // fills and overfills
  for (elem& e : textos) static_cast<void>(lista->Localizar(&e));
  static_cast<void>(lista->Buscar(3));
  while (!lista->Lista_vazia()) static_cast<void>(lista->Remover(lista->Tamanho() / 2));
  static_cast<void>(lista->Remover(0));
  EXPECT_EQ(alocacoes, antes);
  delete lista;
}

int sempre_a_primeira(int /*tamanho*/) { return 0; }

// The final wait: what is allocated and not yet released when it begins.
void contar_as_vivas() { vivas_na_espera = alocacoes - liberacoes; }

// The run's list and elements are released before the final wait, so
// the process holds nothing of the list while it waits for a key.
TEST(Alocacao, ODialogoLiberaTudoAntesDaEsperaFinal) {
  std::string respostas = "3\n";
  for (int i = 0; i < 10; ++i) respostas += "c\n";
  bool pronta = false;
  int status = -1;
  long vivas_antes = 0;
  {
    Fluxos fluxos(respostas);
    pronta = fluxos.ok();
    if (pronta) {
      vivas_antes = alocacoes - liberacoes;
      status = testa_lista(sempre_a_primeira, contar_as_vivas);
    }
  }
  ASSERT_TRUE(pronta) << "a entrada e a saida padrao nao foram apontadas para arquivos";
  EXPECT_EQ(status, 0);
  EXPECT_EQ(vivas_na_espera, vivas_antes);
}

TEST(Alocacao, OContadorVeAlocacoes) {
  const long antes = alocacoes;
  void* p = ::operator new(16);  // a direct call, which no optimiser removes
  ::operator delete(p);
  EXPECT_EQ(alocacoes, antes + 1);
}

}  // namespace
