#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <string>

#ifndef _WIN32
#include <strings.h>
#endif

#include "apoio.h"
#include "casos_comparacao.h"
#include "tad3.h"

namespace {

int sinal(int v) { return (v > 0) - (v < 0); }

class Compara : public ::testing::TestWithParam<CasoComparacao> {};

TEST_P(Compara, NosDoisSentidos) {
  const CasoComparacao c = GetParam();
  elem a = fazer(c.a);
  elem b = fazer(c.b);
  EXPECT_EQ(sinal(a.compara(&b)), c.esperado) << '"' << c.a << "\" vs \"" << c.b << '"';
  EXPECT_EQ(sinal(b.compara(&a)), -c.esperado) << '"' << c.b << "\" vs \"" << c.a << '"';
}

// A case's name from its texts: letters and digits as they are, a space as
// _, any other byte by its code (x5B for [); the empty text is "vazio".
std::string nome(const char* texto) {
  std::string n;
  for (const char* c = texto; *c != '\0'; ++c) {
    const auto byte = static_cast<unsigned char>(*c);
    if (std::isalnum(byte) != 0) {
      n += *c;
    } else if (byte == ' ') {
      n += '_';
    } else {
      char codigo[4];
      std::snprintf(codigo, sizeof codigo, "x%02X", byte);
      n += codigo;
    }
  }
  return n.empty() ? "vazio" : n;
}

std::string nome_do_caso(const ::testing::TestParamInfo<CasoComparacao>& info) {
  static const char* const kRelacao[] = {"_menor_", "_igual_", "_maior_"};
  return nome(info.param.a) + kRelacao[info.param.esperado + 1] + nome(info.param.b);
}

INSTANTIATE_TEST_SUITE_P(Tabela, Compara, ::testing::ValuesIn(kCasosComparacao), nome_do_caso);

TEST(Elem, DoisNovosSaoIguais) {
  elem a;
  elem b;
  EXPECT_EQ(a.info[0], '\0');
  EXPECT_EQ(a.compara(&b), 0);
}

#ifndef _WIN32
// compara orders as the C library's strcasecmp (in the "C" locale) does,
// for every pair of bytes, in the first place and behind an equal one.
TEST(Elem, ComoStrcasecmpParaTodoParDeBytes) {
  for (int x = 1; x < 256; ++x) {
    for (int y = 1; y < 256; ++y) {
      for (const char* prefixo : {"", "aA"}) {
        const std::string s = std::string(prefixo) + static_cast<char>(x);
        const std::string t = std::string(prefixo) + static_cast<char>(y) + "z";
        elem a = fazer(s);
        elem b = fazer(t);
        ASSERT_EQ(sinal(a.compara(&b)), sinal(strcasecmp(s.c_str(), t.c_str()))) << x << ' ' << y;
      }
    }
  }
}
#endif

}  // namespace
