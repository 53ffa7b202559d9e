// Random insertions and removals checked against a plain reference
// container: after every step the list is sorted ignoring case, has the
// right count and holds exactly the same texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "apoio.h"
#include "comparacao.h"
#include "tad3.h"

namespace {

// A short text over a small alphabet, so that equal texts and case
// variants are common; now and then one of the full 49 characters.
std::string texto_aleatorio(std::mt19937& gerador) {
  static constexpr char kLetras[] = "aAbB zZ9\x80";
  std::uniform_int_distribution<int> tamanho(0, 4);
  std::uniform_int_distribution<int> letra(0, sizeof kLetras - 2);
  std::uniform_int_distribution<int> raro(0, 19);
  const int n = raro(gerador) == 0 ? 49 : tamanho(gerador);
  std::string s;
  for (int i = 0; i < n; ++i) s += kLetras[letra(gerador)];
  return s;
}

void conferir(const Lista& lista, std::vector<std::string> referencia) {
  ASSERT_EQ(lista.Tamanho(), static_cast<int>(referencia.size()));
  for (int p = 1; p < lista.Tamanho(); ++p) {
    ASSERT_GE(lista.A[p].compara(&lista.A[p - 1]), 0) << "posicao " << p;
  }
  std::vector<std::string> na_lista = textos(lista);
  std::sort(na_lista.begin(), na_lista.end());
  std::sort(referencia.begin(), referencia.end());
  ASSERT_EQ(na_lista, referencia);
}

TEST(Aleatorio, InsercoesERemocoesBatemComAReferencia) {
  std::mt19937 gerador(20261216);
  std::uniform_int_distribution<int> operacao(0, 2);
  ListaMarcada lista;
  std::vector<std::string> referencia;

  for (int passo = 0; passo < 5000; ++passo) {
    SCOPED_TRACE(passo);
    if (operacao(gerador) != 0) {  // insert twice as often as remove
      const std::string t = texto_aleatorio(gerador);
      const elem e = fazer(t);
      const bool cabia = referencia.size() < 100;
      ASSERT_EQ(lista->Inserir(&e), cabia);
      if (cabia) referencia.push_back(t);
      // Found exactly when a text equal ignoring case is held.
      const bool presente = std::any_of(
          referencia.begin(), referencia.end(),
          [&t](const std::string& r) { return comparar_sem_caixa(r.c_str(), t.c_str()) == 0; });
      const int p = lista->Localizar(&e);
      ASSERT_EQ(p >= 0, presente);
      if (presente) {
        ASSERT_EQ(lista->A[p].compara(&e), 0);
      }
    } else {
      // Any position, a few of them outside the list.
      std::uniform_int_distribution<int> posicao(-1, lista->Tamanho());
      const int p = posicao(gerador);
      const elem* alvo = lista->Buscar(p);
      const std::string esperado = alvo != nullptr ? alvo->info : "";
      const elem removido = lista->Remover(p);
      ASSERT_EQ(std::string(removido.info), esperado);
      if (alvo != nullptr) {
        referencia.erase(std::find(referencia.begin(), referencia.end(), esperado));
      }
    }
    conferir(*lista, referencia);
  }
}

}  // namespace
