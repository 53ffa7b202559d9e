// Reading the count and the answers (src/main3.cpp): what each call
// answers and what it leaves unread in standard input, whatever the pieces
// in which stdio reads the input.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "fluxos.h"
#include "main3.h"

namespace {

// Standard input read through stdio's own buffer, a byte a read, or in
// pieces of 3 bytes.
constexpr std::size_t kPedacos[] = {0, 1, 3};

struct CasoNumero {
  std::string entrada;
  int lidos;  // what le_inteiro answers: 1, 0 or EOF, as scanf does
  int valor;  // meaningful when 1
  std::string resto;
};

TEST(LeInteiro, ComoScanfPorcentoD) {
  const CasoNumero casos[] = {
      {"2\n", 1, 2, "\n"},
      {"  \n\t 42 c\n", 1, 42, " c\n"},
      {"+7x", 1, 7, "x"},
      {"-0", 1, 0, ""},
      {"0001", 1, 1, ""},
      {"2147483647\n", 1, 2147483647, "\n"},
      {"-2147483648\n", 1, -2147483647 - 1, "\n"},
      {"\r\n15\r\n", 1, 15, "\r\n"},
      // Out of range: every digit is consumed, the rest stays.
      {"2147483648 c\n", 0, 0, " c\n"},
      {"-2147483649\n", 0, 0, "\n"},
      {std::string(5000, '9') + "\n", 0, 0, "\n"},
      {"-" + std::string(5000, '9') + "\n", 0, 0, "\n"},
      // Not a number: the first byte that is no digit stays.
      {"abc\n", 0, 0, "abc\n"},
      {"- 2\n", 0, 0, " 2\n"},
      {"+-2\n", 0, 0, "-2\n"},
      {"\x80\n", 0, 0, "\x80\n"},
      // Input ends before a digit.
      {"", EOF, 0, ""},
      {" \n\t\r\n", EOF, 0, ""},
      {"-", EOF, 0, ""},
  };
  for (std::size_t pedaco : kPedacos) {
    for (const CasoNumero& c : casos) {
      SCOPED_TRACE("\"" + c.entrada.substr(0, 20) + "\" em pedacos de " + std::to_string(pedaco));
      int n = -12345;
      int lidos = -2;
      std::string resto;
      {
        Fluxos fluxos(c.entrada, pedaco);
        if (fluxos.ok()) {
          lidos = le_inteiro(&n);
          resto = fluxos.resto();
        }
      }
      EXPECT_EQ(lidos, c.lidos);
      EXPECT_EQ(n, c.lidos == 1 ? c.valor : -12345);
      EXPECT_EQ(resto, c.resto);
    }
  }
}

struct CasoResposta {
  std::string entrada;
  int tamanho;           // -1: input ended before an answer
  const char* guardado;  // what aux holds
  std::string resto;
};

TEST(LeResposta, UmaLinhaInteiraSemPassarDoBuffer) {
  const CasoResposta casos[] = {
      {"c\n", 1, "c", ""},
      {"C\nx\n", 1, "C", "x\n"},
      {"\n\n  \t c\nresto", 1, "c", "resto"},
      {"c", 1, "c", ""},
      {"c \n", 2, "c ", ""},
      {"cc\n", 2, "cc", ""},
      {"ccccccccc\n", 9, "ccccccccc", ""},
      {"cccccccccc\nC\n", 10, "ccccccccc", "C\n"},
      {std::string(100000, 'x') + "\nc\n", 10, "xxxxxxxxx", "c\n"},
      // A carriage return before the line end belongs to it.
      {"c\r\n", 1, "c", ""},
      {"c\r", 1, "c", ""},
      {"ccccccccc\r\nx", 9, "ccccccccc", "x"},
      {"cccccccccc\r\nx", 10, "ccccccccc", "x"},
      {"\r\n\r\nC\r\nx", 1, "C", "x"},
      {"c\rc\n", 3, "c\rc", ""},
      {"c\r\r\n", 2, "c\r", ""},
      {std::string("c\0\n", 3), 2, "c", ""},
      // Input ends before an answer begins.
      {"", -1, "", ""},
      {" \n\r\n\t", -1, "", ""},
  };
  for (std::size_t pedaco : kPedacos) {
    for (const CasoResposta& c : casos) {
      SCOPED_TRACE("\"" + c.entrada.substr(0, 20) + "\" em pedacos de " + std::to_string(pedaco));
      // aux as the dialogue has it, between two guards that must stay as
      // they are.
      char memoria[12];
      std::memset(memoria, '#', sizeof memoria);
      char* aux = memoria + 1;
      int tamanho = -2;
      std::string resto;
      {
        Fluxos fluxos(c.entrada, pedaco);
        if (fluxos.ok()) {
          tamanho = le_resposta(aux);
          resto = fluxos.resto();
        }
      }
      EXPECT_EQ(tamanho, c.tamanho);
      if (tamanho >= 0) {
        EXPECT_EQ(std::string(aux, std::strlen(c.guardado) + 1),
                  std::string(c.guardado, std::strlen(c.guardado) + 1));
      }
      EXPECT_EQ(memoria[0], '#');
      EXPECT_EQ(memoria[11], '#');
      EXPECT_EQ(resto, c.resto);
    }
  }
}

}  // namespace
