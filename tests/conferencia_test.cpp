// Every case of the checker's table (conferir/lista.cpp) on the list it is
// built with: this program's, and the one in another style. A case added
// there is tried here too, as a test of its own named after it, so that
// ./dev.sh test shows the checker's report of the first that fails.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "conferir_lista.h"

// A case is shown by its name, not as bytes.
void PrintTo(const CasoDaLista& caso, std::ostream* saida) { *saida << caso.nome; }

namespace {

using Textos = std::vector<std::string>;

class Conferencia : public ::testing::TestWithParam<CasoDaLista> {};

TEST_P(Conferencia, Passa) {
  const CasoDaLista& caso = GetParam();
  EXPECT_TRUE(rodar_caso(caso)) << "o caso " << caso.nome << " do conferidor (" << caso.descricao
                                << ") falhou: o relato está acima";
}

INSTANTIATE_TEST_SUITE_P(Casos, Conferencia, ::testing::ValuesIn(casos_da_lista()),
                         [](const ::testing::TestParamInfo<CasoDaLista>& info) {
                           return std::string(info.param.nome);
                         });

TEST(TabelaDoConferidor, NomesUnicosEDependenciasAntes) {
  const std::vector<CasoDaLista>& casos = casos_da_lista();
  for (std::size_t i = 0; i < casos.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j) EXPECT_STRNE(casos[i].nome, casos[j].nome);
    for (const char* base : casos[i].depende) {
      bool antes = false;
      for (std::size_t j = 0; j < i; ++j) antes = antes || std::strcmp(casos[j].nome, base) == 0;
      EXPECT_TRUE(antes) << casos[i].nome << " depende de " << base
                         << ", que não vem antes na tabela";
    }
  }
}

// The lists of a failure, around their first difference, within their
// width, holding the element that differs.
struct CasoDiferenca {
  Textos esperado, obtido;
  std::size_t indice;
  std::string no_esperado;  // what the expected side must show
  std::string no_obtido;
};

void PrintTo(const CasoDiferenca& c, std::ostream* saida) { *saida << "A[" << c.indice << "]"; }

class MostraDiferenca : public ::testing::TestWithParam<CasoDiferenca> {};

TEST_P(MostraDiferenca, EmVoltaDaPrimeira) {
  const CasoDiferenca& c = GetParam();
  const Diferenca d = diferenca(c.esperado, c.obtido);
  EXPECT_EQ(d.indice, c.indice);
  EXPECT_LE(d.esperado.size(), kLarguraDaLista) << d.esperado;
  EXPECT_LE(d.obtido.size(), kLarguraDaLista) << d.obtido;
  EXPECT_NE(d.esperado.find(c.no_esperado), std::string::npos) << d.esperado;
  EXPECT_NE(d.obtido.find(c.no_obtido), std::string::npos) << d.obtido;
}

Textos numerados(int n, int trocado = -1, const std::string& por = "") {
  Textos t;
  for (int i = 0; i < n; ++i) t.push_back(i == trocado ? por : "e" + std::to_string(100 + i));
  return t;
}

// A text of 49 characters ending in `c`.
std::string longo(char c) { return std::string(48, 'm') + c; }

INSTANTIATE_TEST_SUITE_P(
    Casos, MostraDiferenca,
    ::testing::Values(CasoDiferenca{{"a", "b"}, {"a", "c"}, 1, "[\"a\", \"b\"]", "[\"a\", \"c\"]"},
                      CasoDiferenca{numerados(100), numerados(100, 80, "X"), 80,
                                    "[..., \"e178\", \"e179\", \"e180\", ",
                                    "[..., \"e178\", \"e179\", \"X\", "},
                      CasoDiferenca{numerados(100), numerados(99), 99, "\"e199\"]", "\"e198\"]"},
                      CasoDiferenca{numerados(3), {}, 0, "[\"e100\", ", "[]"},
                      CasoDiferenca{numerados(60, 30, longo('a')), numerados(60, 30, longo('b')),
                                    30, longo('a') + "\"", longo('b') + "\""}));

}  // namespace
