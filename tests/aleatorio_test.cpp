// Random insertions, removals and searches checked against a reference
// list that does each operation the plain way, one element at a time:
// insertion walks from the end, comparing and moving one element at a
// time, then makes the one-step exact tie-break; removal moves the tail
// down one element at a time. After every operation the two must hold
// the same bytes, element by element (all 50 characters of each), and
// the list must be sorted. The texts come from a small alphabet with
// letters in both cases, so that case-variants and exact duplicates are
// common; each element carries a distinct mark behind its terminator, so
// that equal texts are still told apart.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "apoio.h"
#include "tad3.h"

namespace {

// A short text over a small alphabet (letters in both cases, a space, a
// digit, a byte above 127); now and then one of the full 49 characters.
std::string texto_aleatorio(std::mt19937& gerador) {
  static constexpr char kLetras[] = "aAbB zZ9\x80";
  std::uniform_int_distribution<int> tamanho(0, 3);
  std::uniform_int_distribution<int> letra(0, sizeof kLetras - 2);
  std::uniform_int_distribution<int> raro(0, 19);
  const int n = raro(gerador) == 0 ? 49 : tamanho(gerador);
  std::string s;
  for (int i = 0; i < n; ++i) s += kLetras[letra(gerador)];
  return s;
}

// An element holding `texto` and, behind its terminator, the number
// `marca` in its last bytes, so that every copy can be told apart.
elem marcado(const std::string& texto, int marca) {
  elem e = fazer(texto, '#');
  if (texto.size() < 48) std::memcpy(e.info + 48, &marca, 2);
  return e;
}

void conferir(Lista& lista, const Referencia& referencia) {
  const std::vector<elem>& r = referencia.elementos();
  ASSERT_EQ(lista.Tamanho(), static_cast<int>(r.size()));
  for (int p = 0; p < lista.Tamanho(); ++p) {
    ASSERT_EQ(std::memcmp(lista.A[p].info, r[p].info, sizeof r[p].info), 0)
        << "posicao " << p << ": \"" << lista.A[p].info << "\" contra \"" << r[p].info << '"';
    if (p > 0) {
      ASSERT_GE(lista.A[p].compara(&lista.A[p - 1]), 0) << "posicao " << p;
    }
  }
}

TEST(Aleatorio, AListaFazOQueAReferenciaFaz) {
  std::mt19937 gerador(20261216);
  std::uniform_int_distribution<int> operacao(0, 5);
  ListaMarcada lista;
  Referencia referencia;

  for (int passo = 0; passo < 20000; ++passo) {
    SCOPED_TRACE(passo);
    const int o = operacao(gerador);
    if (o <= 2) {  // insert half the time, so that the list fills and overfills
      elem e = marcado(texto_aleatorio(gerador), passo);
      ASSERT_EQ(lista->Inserir(&e), referencia.Inserir(e));
    } else if (o <= 4) {  // remove, at a position now and then outside the list
      std::uniform_int_distribution<int> posicao(-1, lista->Tamanho());
      const int p = posicao(gerador);
      const bool dentro = p >= 0 && p < lista->Tamanho();
      const elem esperado = referencia.Remover(p);
      const elem removido = lista->Remover(p);
      ASSERT_EQ(std::string(removido.info), std::string(esperado.info));
      if (dentro) {  // a whole copy of the element that was there
        ASSERT_EQ(std::memcmp(removido.info, esperado.info, sizeof removido.info), 0);
      }
    } else {  // search: found exactly when a text equal ignoring case is held
      elem e = fazer(texto_aleatorio(gerador));
      const int p = lista->Localizar(&e);
      bool presente = false;
      for (elem r : referencia.elementos()) presente = presente || e.compara(&r) == 0;
      ASSERT_EQ(p >= 0, presente);
      if (presente) {
        ASSERT_EQ(lista->A[p].compara(&e), 0);
      }
    }
    conferir(*lista, referencia);
  }
}

}  // namespace
