// The readers of the count and of the answers, and the byte streams under
// them: what each call answers and what it leaves unread, whatever the
// pieces in which the input arrives.
#include "leitura.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "entrada.h"
#include "es_de_texto.h"
#include "saida.h"

namespace {

// Input arrives whole, a byte at a time, or in pieces of 3.
constexpr std::size_t kPedacos[] = {1 << 20, 1, 3};

struct CasoNumero {
  std::string entrada;
  Leitura leitura;
  int valor;  // meaningful on ok
  std::string resto;
};

TEST(LerNumero, ComoScanfPorcentoD) {
  const CasoNumero casos[] = {
      {"2\n", Leitura::ok, 2, "\n"},
      {"  \n\t 42 c\n", Leitura::ok, 42, " c\n"},
      {"+7x", Leitura::ok, 7, "x"},
      {"-0", Leitura::ok, 0, ""},
      {"0001", Leitura::ok, 1, ""},
      {"2147483647\n", Leitura::ok, 2147483647, "\n"},
      {"-2147483648\n", Leitura::ok, -2147483647 - 1, "\n"},
      {"\r\n15\r\n", Leitura::ok, 15, "\r\n"},
      // Out of range: every digit is consumed, the rest stays.
      {"2147483648 c\n", Leitura::invalida, 0, " c\n"},
      {"-2147483649\n", Leitura::invalida, 0, "\n"},
      {std::string(5000, '9') + "\n", Leitura::invalida, 0, "\n"},
      // Not a number: the first byte that is no digit stays.
      {"abc\n", Leitura::invalida, 0, "abc\n"},
      {"- 2\n", Leitura::invalida, 0, " 2\n"},
      {"+-2\n", Leitura::invalida, 0, "-2\n"},
      {"\x80\n", Leitura::invalida, 0, "\x80\n"},
      // Input ends before a digit.
      {"", Leitura::fim_da_entrada, 0, ""},
      {" \n\t\r\n", Leitura::fim_da_entrada, 0, ""},
      {"-", Leitura::fim_da_entrada, 0, ""},
  };
  for (std::size_t pedaco : kPedacos) {
    for (const CasoNumero& c : casos) {
      SCOPED_TRACE("\"" + c.entrada.substr(0, 20) + "\" em pedacos de " + std::to_string(pedaco));
      Entrada in(leitor_de(c.entrada, pedaco));
      int n = -12345;
      EXPECT_EQ(ler_numero(in, &n), c.leitura);
      EXPECT_EQ(n, c.leitura == Leitura::ok ? c.valor : -12345);
      EXPECT_EQ(resto_de(in), c.resto);
    }
  }
}

struct CasoResposta {
  std::string entrada;
  int tamanho;           // -1: input ended before an answer
  const char* guardado;  // what aux holds
  std::string resto;
};

TEST(LerResposta, UmaLinhaInteiraSemPassarDoBuffer) {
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
      Entrada in(leitor_de(c.entrada, pedaco));
      char aux[kResposta + 1];
      std::memset(aux, '#', sizeof aux);
      const int tamanho = ler_resposta(in, aux);
      EXPECT_EQ(tamanho, c.tamanho);
      if (tamanho >= 0) {
        EXPECT_EQ(std::string(aux, std::strlen(c.guardado) + 1),
                  std::string(c.guardado, std::strlen(c.guardado) + 1));
      }
      EXPECT_EQ(resto_de(in), c.resto);
    }
  }
}

TEST(Entrada, OFimDaEntradaEDefinitivo) {
  int chamadas = 0;
  Entrada in([&chamadas](char* destino, std::size_t) {
    ++chamadas;
    if (chamadas == 2) return std::size_t{0};  // the end of input
    destino[0] = 'x';                          // would come after the end
    return std::size_t{1};
  });
  EXPECT_EQ(in.ler(), 'x');
  EXPECT_EQ(in.espiar(), Entrada::kFim);
  EXPECT_EQ(in.ler(), Entrada::kFim);
  EXPECT_EQ(chamadas, 2);
}

TEST(Entrada, BytesAltosSaoPositivos) {
  Entrada in(leitor_de("\xff\x80"));
  EXPECT_EQ(in.espiar(), 0xff);
  EXPECT_EQ(in.ler(), 0xff);
  EXPECT_EQ(in.ler(), 0x80);
}

#ifndef NDEBUG
// A reading function that answers more bytes than it was asked for breaks
// its contract: a build with assertions stops at once, before any of the
// bytes past the block is handed out.
TEST(Entrada, LeitorQueDaMaisDoQuePedidoParaOProgramaComAsserts) {
  Entrada in([](char* /*destino*/, std::size_t n) { return n + 1; });
  EXPECT_DEATH(in.ler(), "fim_ <= kBloco");
}
#endif

TEST(Saida, EscreveSoAoDescarregarDeUmaVez) {
  std::string escrito;
  int chamadas = 0;
  Saida out(escritor_para(&escrito, std::string::npos, &chamadas));
  out << "numero " << 42 << ", " << -2147483647 - 1 << "\n";
  EXPECT_EQ(chamadas, 0);
  EXPECT_TRUE(out.descarregar());
  EXPECT_EQ(chamadas, 1);
  EXPECT_EQ(escrito, "numero 42, -2147483648\n");
  EXPECT_TRUE(out.descarregar());  // nothing gathered: nothing written
  EXPECT_EQ(chamadas, 1);
}

// A text longer than the room left in the block goes out in pieces: the
// block is filled, written, and filled again from where the text stopped.
// The bytes vary, so that a piece taken from the wrong place shows.
TEST(Saida, UmTextoMaiorQueOBlocoSegueDeOndeParou) {
  std::string escrito;
  int chamadas = 0;
  Saida out(escritor_para(&escrito, std::string::npos, &chamadas));
  std::string grande(2 * Saida::kCapacidade + 10, '\0');
  for (std::size_t i = 0; i < grande.size(); ++i) grande[i] = static_cast<char>(1 + i % 251);
  out << "inicio ";
  out << grande.c_str() << "fim";
  EXPECT_EQ(chamadas, 2);  // two full blocks
  EXPECT_TRUE(out.descarregar());
  EXPECT_EQ(chamadas, 3);
  EXPECT_EQ(escrito, "inicio " + grande + "fim");
}

TEST(Saida, DepoisDeUmaFalhaTudoSeDescarta) {
  std::string escrito;
  int chamadas = 0;
  Saida out(escritor_para(&escrito, 3, &chamadas));
  out << "abcd";
  EXPECT_FALSE(out.descarregar());
  out << "e";
  EXPECT_FALSE(out.descarregar());
  EXPECT_EQ(chamadas, 1);
  EXPECT_EQ(escrito, "");
}

}  // namespace
