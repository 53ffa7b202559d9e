#include <gtest/gtest.h>

#include <string>

#include "apoio.h"
#include "tad3.h"

namespace {

int sinal(int v) { return (v > 0) - (v < 0); }

struct Caso {
  const char* a;
  const char* b;
  int esperado;  // the sign of a.compara(&b)
};

void PrintTo(const Caso& c, std::ostream* os) { *os << '"' << c.a << "\" vs \"" << c.b << '"'; }

class Compara : public ::testing::TestWithParam<Caso> {};

TEST_P(Compara, DaOSinalCertoNosDoisSentidos) {
  const Caso c = GetParam();
  const elem a = fazer(c.a);
  const elem b = fazer(c.b);
  EXPECT_EQ(sinal(a.compara(&b)), c.esperado) << '"' << c.a << "\" vs \"" << c.b << '"';
  EXPECT_EQ(sinal(b.compara(&a)), -c.esperado) << '"' << c.b << "\" vs \"" << c.a << '"';
}

INSTANTIATE_TEST_SUITE_P(
    Tabela, Compara,
    ::testing::Values(
        // Case variants are equal.
        Caso{"Teste de TADs", "Teste de TADs", 0}, Caso{"Teste de TADs", "teste de tads", 0},
        Caso{"Teste de TADs", "TESTE DE TADS", 0}, Caso{"rpMKm jj WCEs", "RPmkM JJ wceS", 0},
        // The empty text first, a prefix first.
        Caso{"", "", 0}, Caso{"", "a", -1}, Caso{"", " ", -1}, Caso{"abc", "abcd", -1},
        Caso{"ABC", "abcd", -1},
        // Letters by alphabet, whatever their case or code.
        Caso{"a", "B", -1}, Caso{"A", "b", -1}, Caso{"a", "Z", -1}, Caso{"Y", "z", -1},
        Caso{"abZ", "ABa", 1},
        // Space, then digits, then letters.
        Caso{" ", "0", -1}, Caso{"9", "A", -1}, Caso{"9", "a", -1},
        // The six characters between Z and a sort before every letter.
        Caso{"[", "A", -1}, Caso{"\\", "a", -1}, Caso{"]", "B", -1}, Caso{"^", "Z", -1},
        Caso{"_", "A", -1}, Caso{"`", "a", -1}, Caso{"`", "z", -1},
        // A byte of 128 or more sorts after z.
        Caso{"\x80", "z", 1}, Caso{"\xff", "Z", 1}, Caso{"a\xe9", "az", 1},
        Caso{"\x80", "\xff", -1}),
    [](const ::testing::TestParamInfo<Caso>& info) { return "caso" + std::to_string(info.index); });

TEST(Elem, DoisNovosSaoIguais) {
  const elem a;
  const elem b;
  EXPECT_EQ(a.info[0], '\0');
  EXPECT_EQ(a.compara(&b), 0);
}

}  // namespace
