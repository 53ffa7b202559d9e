#include <gtest/gtest.h>

#include <string>

#include "apoio.h"
#include "casos_comparacao.h"
#include "tad3.h"

namespace {

int sinal(int v) { return (v > 0) - (v < 0); }

class Compara : public ::testing::TestWithParam<CasoComparacao> {};

TEST_P(Compara, DaOSinalCertoNosDoisSentidos) {
  const CasoComparacao c = GetParam();
  const elem a = fazer(c.a);
  const elem b = fazer(c.b);
  EXPECT_EQ(sinal(a.compara(&b)), c.esperado) << '"' << c.a << "\" vs \"" << c.b << '"';
  EXPECT_EQ(sinal(b.compara(&a)), -c.esperado) << '"' << c.b << "\" vs \"" << c.a << '"';
}

INSTANTIATE_TEST_SUITE_P(Tabela, Compara, ::testing::ValuesIn(kCasosComparacao),
                         [](const ::testing::TestParamInfo<CasoComparacao>& info) {
                           return "caso" + std::to_string(info.index);
                         });

TEST(Elem, DoisNovosSaoIguais) {
  const elem a;
  const elem b;
  EXPECT_EQ(a.info[0], '\0');
  EXPECT_EQ(a.compara(&b), 0);
}

}  // namespace
