#include "gerador.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "apoio.h"

namespace {

bool letra_ou_digito(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The first `quantas` phrases of the sequence, the initial one first.
std::vector<std::string> sequencia(int quantas) {
  elem str = fazer("Teste de TADs");
  std::vector<std::string> frases{str.info};
  while (static_cast<int>(frases.size()) < quantas) {
    gerar(&str, 13);
    frases.emplace_back(str.info);
  }
  return frases;
}

TEST(Gerador, FrasesConhecidasDaSequencia) {
  const std::vector<std::string> f = sequencia(100);
  struct {
    int numero;  // 1 is the initial phrase
    const char* frase;
  } casos[] = {
      {2, "rpMKm jj WCEs"},
      {3, "RMWTu po ZEFs"},
      {4, "pXalI vt fGGs"},
      {5, "PckuQ 7y iIHs"},
      {6, "nnuLY J8 lKIs"},
      {7, "zyOUa PI oMJs"},
      // The first whose making depends on signed 8-bit wrap-around.
      {8, "NLYmi VN rOKs"},
      {100, "fbaM9 V8 5gss"},
  };
  for (const auto& c : casos) EXPECT_EQ(f[c.numero - 1], c.frase) << "frase " << c.numero;
}

TEST(Gerador, CemFrasesDistintasComOMesmoFormato) {
  std::set<std::string> vistas;
  for (const std::string& frase : sequencia(100)) {
    SCOPED_TRACE(frase);
    ASSERT_EQ(frase.size(), 13U);
    std::string minusculas;
    for (std::size_t i = 0; i < frase.size(); ++i) {
      const char c = frase[i];
      if (i == 5 || i == 8) {
        EXPECT_EQ(c, ' ');
      } else {
        EXPECT_TRUE(letra_ou_digito(c));
      }
      minusculas += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    EXPECT_EQ(frase.back(), 's');
    EXPECT_TRUE(vistas.insert(minusculas).second) << "repetida, ignorando a caixa";
  }
}

// Every letter and digit, at every shift the precondition admits (phrases
// of 1 to 44 characters), ends as a letter or a digit, never as a space; a
// space stays a space. A repair that never ended would hang here (the
// test has a time limit).
TEST(Gerador, LetrasEDigitosFicamLetrasEDigitos) {
  std::string alfabeto = " ";
  for (char c = 'a'; c <= 'z'; ++c) alfabeto += c;
  for (char c = 'A'; c <= 'Z'; ++c) alfabeto += c;
  for (char c = '0'; c <= '9'; ++c) alfabeto += c;
  for (int l = 1; l < 45; ++l) {
    for (char b : alfabeto) {
      elem str;
      std::memset(str.info, b, sizeof str.info);
      gerar(&str, l);
      ASSERT_EQ(str.info[l], '\0');
      if (l + 1 < static_cast<int>(sizeof str.info)) {
        EXPECT_EQ(str.info[l + 1], b) << "escreveu alem do terminador";
      }
      for (int i = 0; i < l; ++i) {
        if (b == ' ') {
          EXPECT_EQ(str.info[i], ' ');
        } else {
          EXPECT_TRUE(letra_ou_digito(str.info[i])) << b << " com l=" << l << " na posicao " << i
                                                    << " deu " << static_cast<int>(str.info[i]);
        }
      }
    }
  }
}

// Before the last position the repair ends for any byte at all, at every
// shift from 1 to 43. The byte comes out a space exactly when the move
// lands on the space's code (b + k is 32, or 288 for a byte taken as
// signed), and a letter or a digit otherwise; nothing is written past the
// terminator.
TEST(Gerador, QualquerByteAntesDoUltimoViraLetraOuDigito) {
  for (int l : {2, 13, 33, 44}) {
    for (int b = 0; b < 256; ++b) {
      for (int i = 0; i < l - 1; ++i) {
        elem str;
        std::memset(str.info, 's', sizeof str.info);
        str.info[i] = static_cast<char>(b);
        gerar(&str, l);
        const int k = l - 1 - i;
        const bool vira_espaco = b == ' ' || b + k == ' ' || b + k == ' ' + 256;
        const char c = str.info[i];
        if (vira_espaco) {
          EXPECT_EQ(c, ' ') << b << " com l=" << l << " na posicao " << i;
        } else {
          EXPECT_TRUE(letra_ou_digito(c)) << b << " com l=" << l << " na posicao " << i;
        }
        EXPECT_EQ(str.info[l - 1], 's');
        if (l + 1 < static_cast<int>(sizeof str.info)) {
          EXPECT_EQ(str.info[l + 1], 's');
        }
      }
    }
  }
}

TEST(Gerador, ExemplosDeUmCaractere) {
  struct {
    const char* antes;
    int l;
    char depois;
  } casos[] = {
      {"T", 13, 'r'},    // 84 + 12 = 96, then rule 2: 96 + 18 = 114
      {"z", 7, '5'},     // 122 + 6 wraps to -128, then rule 4: 6 + 47 = 53
      {"s", 1, 's'},     // shift 0: a letter stays as it is
      {"x", 4, '3'},     // 120 + 3 = 123, then rule 1: 123 + 3 - 75 = 51
      {"9", 2, 'B'},     // 57 + 1 = 58, then rule 3: 58 + 1 + 7 = 66
      {"!", 3, '1'},     // 33 + 2 = 35, then rule 4: 2 + 47 = 49
      {"\x1f", 2, ' '},  // 31 + 1 = 32: the move itself makes a space
  };
  for (const auto& c : casos) {
    // The character goes first, where its shift is l - 1.
    elem str;
    std::memset(str.info, 'a', sizeof str.info);
    str.info[0] = c.antes[0];
    gerar(&str, c.l);
    EXPECT_EQ(str.info[0], c.depois) << c.antes << " com l=" << c.l;
    EXPECT_EQ(str.info[c.l], '\0');
  }
}

}  // namespace

#ifndef NDEBUG
// gerar's precondition at its edges, where a build with assertions stops
// the call: 45 characters (from shift 44 on the repair need not end) and
// a last character that is neither a letter, a digit nor a space. (Without
// assertions such a call is undefined, so it is not made there.)
TEST(Gerador, PrecondicaoNasBordasParaOProgramaComAsserts) {
  elem str;
  std::memset(str.info, ' ', sizeof str.info);  // spaces: a repair that would end
  EXPECT_DEATH(gerar(&str, 45), "frase_valida");
  std::memset(str.info, 's', sizeof str.info);
  str.info[12] = '!';
  EXPECT_DEATH(gerar(&str, 13), "frase_valida");
  str.info[12] = 's';
  gerar(&str, 44);  // the longest phrase admitted
  EXPECT_EQ(str.info[44], '\0');
}
#endif
