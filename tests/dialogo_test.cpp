// The whole dialogue, run in-process over scripted answers and draws and
// compared byte for byte with what a user sees.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "es_de_texto.h"
#include "main3.h"

namespace {

const std::string kPedeN = "Digite o numero de elementos desejado para a lista: ";
const std::string kConfirma = "\nDigite \"C\" para continuar: ";
const std::string kPausa = "Pressione qualquer tecla para continuar. . . \n";
const std::string kFimDaEntrada = "\n\aFim da entrada!\n";

struct Execucao {
  Desfecho desfecho;
  int status;
  std::string saida;
  std::vector<int> tamanhos;  // the sizes the draws were asked for
  int esperas;                // how often the final wait ran
  std::size_t lidos;          // how many bytes of input were read
};

// Runs the dialogue on `entrada`, handed out a byte at a time, answering
// the draws from `sorteios` in turn (0 once they run out). Output fails
// once it would pass `limite` bytes. The final wait reads one byte, as it
// does from a pipe.
Execucao executar(const std::string& entrada, std::vector<int> sorteios = {},
                  std::size_t limite = std::string::npos) {
  Execucao e{};
  Entrada in(leitor_de(entrada, 1, &e.lidos));
  Saida out(escritor_para(&e.saida, limite));
  std::size_t proximo = 0;
  Ambiente amb{in, out,
               [&](int tamanho) {
                 e.tamanhos.push_back(tamanho);
                 return proximo < sorteios.size() ? sorteios[proximo++] : 0;
               },
               [&] {
                 ++e.esperas;
                 in.ler();
               }};
  e.desfecho = executar(amb);
  e.status = status_de_saida(e.desfecho);
  return e;
}

// A whole run of tests/transcricoes.txt: the answers typed (and a key at
// the end, when the run reaches the final wait) and what the program
// writes, which is the rest of the transcript.
struct Transcricao {
  std::string entrada;
  std::string saida;
};

Transcricao transcricao(const std::string& nome) {
  std::ifstream arquivo(TAD3_TRANSCRICOES);
  std::string linha;
  std::string texto;
  bool dentro = false;
  while (std::getline(arquivo, linha)) {
    if (linha.rfind("== ", 0) == 0) {
      if (dentro) break;
      dentro = linha == "== " + nome;
    } else if (dentro) {
      texto += linha + "\n";
    }
  }
  EXPECT_FALSE(texto.empty()) << "no run " << nome << " in " << TAD3_TRANSCRICOES;
  for (auto p = texto.find("\\a"); p != std::string::npos; p = texto.find("\\a", p)) {
    texto.replace(p, 2, "\a");
  }
  Transcricao t{"", texto};
  for (const std::string prompt : {"lista: ", "continuar: "}) {
    for (auto p = t.saida.find(prompt); p != std::string::npos; p = t.saida.find(prompt, p)) {
      p += prompt.size();
      const auto fim = t.saida.find('\n', p);
      t.entrada += t.saida.substr(p, fim + 1 - p);
      t.saida.erase(p, fim + 1 - p);
    }
  }
  if (t.saida.size() >= kPausa.size() &&
      t.saida.compare(t.saida.size() - kPausa.size(), kPausa.size(), kPausa) == 0) {
    t.entrada += "x";
  }
  return t;
}

int ocorrencias(const std::string& texto, const std::string& trecho) {
  int n = 0;
  for (auto p = texto.find(trecho); p != std::string::npos; p = texto.find(trecho, p + 1)) ++n;
  return n;
}

std::string respostas(int quantas) {
  std::string s;
  for (int i = 0; i < quantas; ++i) s += "c\n";
  return s;
}

// The runs of tests/transcricoes.txt, each with the draws that make it.
TEST(Dialogo, ComoNasTranscricoes) {
  const struct {
    const char* nome;
    std::vector<int> sorteios;
    std::vector<int> tamanhos;  // the sizes the draws are asked for
    Desfecho desfecho;
  } casos[] = {
      {"contagem_zero", {}, {}, Desfecho::contagem_nula},
      {"contagem_um", {0}, {1}, Desfecho::completo},
      {"contagem_dois_erra_uma_vez", {0, 0}, {2, 1}, Desfecho::completo},
      {"contagem_dois_acerta_de_primeira", {1}, {2}, Desfecho::completo},
  };
  for (const auto& c : casos) {
    const Transcricao t = transcricao(c.nome);
    const Execucao e = executar(t.entrada, c.sorteios);
    EXPECT_EQ(e.desfecho, c.desfecho) << c.nome;
    EXPECT_EQ(e.status, c.desfecho == Desfecho::completo ? 0 : 1) << c.nome;
    EXPECT_EQ(e.saida, t.saida) << c.nome;
    EXPECT_EQ(e.tamanhos, c.tamanhos) << c.nome;
    EXPECT_EQ(e.esperas, c.desfecho == Desfecho::completo ? 1 : 0) << c.nome;
  }
}

// Every count of zero or less ends the run as a count of 0 does.
TEST(Dialogo, ContagemZeroOuMenosTerminaCedo) {
  const std::string esperado = transcricao("contagem_zero").saida;
  for (const char* n : {"-1", "-2147483648", "  -0", "+0"}) {
    const Execucao e = executar(std::string(n) + "\nc\n");
    EXPECT_EQ(e.desfecho, Desfecho::contagem_nula) << n;
    EXPECT_EQ(e.saida, esperado) << n;
    EXPECT_TRUE(e.tamanhos.empty()) << n;
  }
}

TEST(Dialogo, TresFrasesAcertoNaPrimeira) {
  const Execucao e = executar("3\n" + respostas(4), {2});
  EXPECT_EQ(e.status, 0);
  EXPECT_NE(e.saida.find("\nINSERCAO FINALIZADA:\nRMWTu po ZEFs\nrpMKm jj WCEs\nTeste de TADs\n"),
            std::string::npos);
  EXPECT_NE(
      e.saida.find("\nREMOCAO INICIALIZADA:\n\nCom chance de 33.333333% o programa acertou "
                   "que a posicao da string inicial e' 3\ndentre os 3 elementos existentes!\n"),
      std::string::npos);
  EXPECT_EQ(ocorrencias(e.saida, "Foi removida"), 0);
}

TEST(Dialogo, CemFrasesEnchemALista) {
  const Execucao e = executar("100\n" + respostas(101), {77});
  EXPECT_EQ(e.status, 0);
  // Where the initial phrase stands after each insertion.
  const std::regex relato(
      "Depois da insercao numero (\\d+),\nA string inicial \\(\"Teste de "
      "TADs\"\\) esta na posicao (\\d+)\n\n");
  std::vector<std::pair<int, int>> posicoes;
  for (std::sregex_iterator it(e.saida.begin(), e.saida.end(), relato), fim; it != fim; ++it) {
    posicoes.emplace_back(std::stoi((*it)[1]), std::stoi((*it)[2]));
  }
  ASSERT_EQ(posicoes.size(), 99U);
  const std::vector<std::pair<int, int>> primeiras{{2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 6}};
  const std::vector<std::pair<int, int>> seis(posicoes.begin(), posicoes.begin() + 6);
  EXPECT_EQ(seis, primeiras);
  EXPECT_EQ(posicoes.back(), std::make_pair(100, 78));
  EXPECT_NE(e.saida.find("\nINSERCAO FINALIZADA:\n"), std::string::npos);
  EXPECT_NE(e.saida.find("\nREMOCAO INICIALIZADA:\n\nCom chance de 1.000000% o programa acertou "
                         "que a posicao da string inicial e' 78\ndentre os 100 elementos "
                         "existentes!\n" +
                         kConfirma + kPausa),
            std::string::npos);
  EXPECT_EQ(e.tamanhos, (std::vector<int>{100}));
}

TEST(Dialogo, MaisDeCemParaNaListaCheia) {
  const Execucao e = executar("150\n" + respostas(101), {77});
  EXPECT_EQ(e.status, 0);
  EXPECT_NE(e.saida.find("\nINSERCAO FINALIZADA (A LISTA ESTA CHEIA):\n"), std::string::npos);
  EXPECT_NE(e.saida.find("Depois da insercao numero 100,"), std::string::npos);
  EXPECT_EQ(e.saida.find("Depois da insercao numero 101,"), std::string::npos);
  EXPECT_NE(e.saida.find("e' 78\ndentre os 100 elementos"), std::string::npos);
}

TEST(Dialogo, CadaErroRemoveAFraseSorteadaAteAcertar) {
  // Four phrases: pXalI vt fGGs, RMWTu po ZEFs, rpMKm jj WCEs, Teste de TADs.
  const Execucao e = executar("4\n" + respostas(8), {2, 0, 1});
  EXPECT_EQ(e.status, 0);
  const std::string esperado =
      "\nREMOCAO INICIALIZADA:\n"
      "\nFoi removida a string rpMKm jj WCEs\n"
      "\nLISTA DE FRASES:\npXalI vt fGGs\nRMWTu po ZEFs\nTeste de TADs\n" +
      kConfirma + "\n" +
      "\nFoi removida a string pXalI vt fGGs\n"
      "\nLISTA DE FRASES:\nRMWTu po ZEFs\nTeste de TADs\n" +
      kConfirma + "\n" +
      "\nCom chance de 50.000000% o programa acertou que a posicao da string inicial e' 2\n"
      "dentre os 2 elementos existentes!\n" +
      kConfirma + kPausa;
  const auto inicio = e.saida.find("\nREMOCAO INICIALIZADA:\n");
  ASSERT_NE(inicio, std::string::npos);
  EXPECT_EQ(e.saida.substr(inicio), esperado);
  EXPECT_EQ(e.tamanhos, (std::vector<int>{4, 3, 2}));
}

#ifndef NDEBUG
// A draw outside the list breaks the draw source's contract: a build with
// assertions stops the dialogue at it. (Without assertions such a draw is
// undefined, so it is not made there.)
TEST(Dialogo, SorteioForaDaListaParaOProgramaComAsserts) {
  for (const int sorteio : {2, 5, -1}) {
    EXPECT_DEATH(executar("2\n" + respostas(8), {sorteio}), "r >= 0 && r < tamanho") << sorteio;
  }
}
#endif

// ---- What the user types --------------------------------------------

struct CasoResposta {
  const char* nome;
  std::string respostas;  // what follows the count line
  bool aceita;
};

void PrintTo(const CasoResposta& c, std::ostream* os) { *os << c.nome; }

class Resposta : public ::testing::TestWithParam<CasoResposta> {};

// With a count of 1 the first confirm prompt closes the insertion phase;
// an accepted answer there leads to the second prompt, where input ends.
TEST_P(Resposta, AceitaSoUmCOuc) {
  const CasoResposta& c = GetParam();
  const Execucao e = executar("1\n" + c.respostas, {0});
  EXPECT_EQ(e.status, 1);
  EXPECT_EQ(ocorrencias(e.saida, kConfirma), c.aceita ? 2 : 1);
  EXPECT_EQ(ocorrencias(e.saida, "REMOCAO INICIALIZADA"), c.aceita ? 1 : 0);
  EXPECT_EQ(e.saida.substr(e.saida.size() - kFimDaEntrada.size()), kFimDaEntrada);
}

INSTANTIATE_TEST_SUITE_P(
    Tabela, Resposta,
    ::testing::Values(
        CasoResposta{"outra_letra", "x\n", false}, CasoResposta{"dois_c", "cc\n", false},
        CasoResposta{"dois_C", "CC\n", false}, CasoResposta{"c_e_espaco", "c \n", false},
        CasoResposta{"C_e_tab", "C\t\n", false}, CasoResposta{"nove_c", "ccccccccc\n", false},
        CasoResposta{"dez_c", "cccccccccc\n", false},
        CasoResposta{"linha_muito_longa", std::string(100000, 'c') + "\n", false},
        CasoResposta{"cr_no_meio", "c\rc\n", false}, CasoResposta{"dois_cr", "c\r\r\n", false},
        CasoResposta{"c_e_nulo", std::string("c\0\n", 3), false},
        CasoResposta{"byte_alto", "\xe7\n", false}, CasoResposta{"c_minusculo", "c\n", true},
        CasoResposta{"C_maiusculo", "C\n", true}, CasoResposta{"brancos_antes", "  \t c\n", true},
        CasoResposta{"linhas_vazias_antes", "\n\n\n \nC\n", true},
        CasoResposta{"crlf", "\r\n\r\nc\r\n", true}, CasoResposta{"sem_fim_de_linha", "c", true},
        CasoResposta{"cr_no_fim_da_entrada", "c\r", true},
        CasoResposta{"depois_de_ignoradas", "x\ncc\n" + std::string(5000, 'x') + "\nc\n", true},
        CasoResposta{"depois_de_dez_c", "cccccccccc\nc\n", true}),
    [](const ::testing::TestParamInfo<CasoResposta>& info) {
      return std::string(info.param.nome);
    });

TEST(Dialogo, ORestoDaLinhaDaContagemEAPrimeiraResposta) {
  struct {
    const char* entrada;
    bool passou;  // the first prompt took the rest of the count line
  } casos[] = {{"2 c\n", true},   {"2c\n", true}, {"2\tC\r\n", true}, {"2 x\n", false},
               {"2 cc\n", false}, {"2\n", false}, {"2\n\nc\n", true}};
  for (const auto& c : casos) {
    const Execucao e = executar(c.entrada, {0});
    EXPECT_EQ(e.status, 1) << c.entrada;
    EXPECT_EQ(ocorrencias(e.saida, "Depois da insercao numero 2,"), c.passou ? 1 : 0) << c.entrada;
  }
}

TEST(Dialogo, ContagemInvalida) {
  const std::string esperado = kPedeN + "\n\aNumero invalido!" + kConfirma;
  for (const char* n : {"abc", "x2", "- 2", "+-2", "2147483648", "-2147483649",
                        "99999999999999999999999999999999", "\x80"}) {
    const Execucao e = executar(std::string(n) + "\nc\n");
    EXPECT_EQ(e.desfecho, Desfecho::contagem_invalida) << n;
    EXPECT_EQ(e.saida, esperado) << n;
  }
}

TEST(Dialogo, ContagensValidasNosLimites) {
  struct {
    const char* n;
    int sorteio;  // where the initial phrase stands at the end
    const char* banner;
  } casos[] = {{"+1", 0, "\nINSERCAO FINALIZADA:\n"},
               {"0001", 0, "\nINSERCAO FINALIZADA:\n"},
               {"2147483647", 77, "\nINSERCAO FINALIZADA (A LISTA ESTA CHEIA):\n"}};
  for (const auto& c : casos) {
    const Execucao e = executar(std::string(c.n) + "\n" + respostas(101), {c.sorteio});
    EXPECT_EQ(e.status, 0) << c.n;
    EXPECT_NE(e.saida.find(c.banner), std::string::npos) << c.n;
  }
}

struct CasoFim {
  const char* nome;
  std::string entrada;
  int status;
  const char* ultimo;  // the last thing written before the end
};

void PrintTo(const CasoFim& c, std::ostream* os) { *os << c.nome; }

class FimDaEntrada : public ::testing::TestWithParam<CasoFim> {};

TEST_P(FimDaEntrada, SemSucessoFalso) {
  const CasoFim& c = GetParam();
  const Execucao e = executar(c.entrada, {0, 0});
  EXPECT_EQ(e.status, c.status);
  EXPECT_EQ(e.desfecho, c.status == 0 ? Desfecho::completo : Desfecho::fim_da_entrada);
  EXPECT_EQ(e.esperas, c.status == 0 ? 1 : 0);
  const std::string fim =
      c.status == 0 ? kConfirma + kPausa : std::string(c.ultimo) + kFimDaEntrada;
  ASSERT_GE(e.saida.size(), fim.size());
  EXPECT_EQ(e.saida.substr(e.saida.size() - fim.size()), fim);
}

INSTANTIATE_TEST_SUITE_P(
    Pontos, FimDaEntrada,
    ::testing::Values(CasoFim{"entrada_vazia", "", 1, "lista: "},
                      CasoFim{"so_brancos", " \n\t\r\n", 1, "lista: "},
                      CasoFim{"so_o_sinal", "-", 1, "lista: "},
                      CasoFim{"na_contagem_zero", "0\n", 1, "continuar: "},
                      CasoFim{"na_contagem_invalida", "abc\n", 1, "continuar: "},
                      CasoFim{"na_insercao", "2\n", 1,
                              "Teste de TADs\n\nDigite \"C\" para continuar: "},
                      CasoFim{"no_fim_da_insercao", "2\nc\n", 1,
                              "rpMKm jj WCEs\nTeste de TADs\n"
                              "\nDigite \"C\" para continuar: "},
                      CasoFim{"na_remocao", "2\nc\nc\n", 1,
                              "LISTA DE FRASES:\nTeste de TADs\n\nDigite \"C\" para continuar: "},
                      CasoFim{"na_ultima_confirmacao", "1\nc\n", 1,
                              "elementos existentes!\n\nDigite \"C\" para continuar: "},
                      CasoFim{"na_espera_final", "1\nc\nc\n", 0, ""},
                      CasoFim{"na_espera_final_sem_quebra", "1\nc\nc", 0, ""}),
    [](const ::testing::TestParamInfo<CasoFim>& info) { return std::string(info.param.nome); });

// ---- Output that cannot be written -----------------------------------

TEST(Dialogo, SaidaQueFalhaTerminaComErro) {
  for (std::size_t limite : {0, 10, 60, 200, 400}) {
    const Execucao e = executar("2\nc\nc\nc\nc\n\n", {}, limite);
    EXPECT_EQ(e.desfecho, Desfecho::falha_na_saida) << limite;
    // It stopped at the first wait after the failure instead of reading on.
    EXPECT_LT(e.lidos, 12U) << limite;
    EXPECT_EQ(e.esperas, 0) << limite;
  }
}

// When the final prompt cannot be written, nobody would see it: the run
// ends without waiting for a key.
TEST(Dialogo, SemOAvisoFinalNaoEspera) {
  const Execucao completa = executar("1\nc\nc\nx");
  ASSERT_EQ(completa.status, 0);
  const Execucao e = executar("1\nc\nc\nx", {}, completa.saida.size() - kPausa.size());
  EXPECT_EQ(e.desfecho, Desfecho::falha_na_saida);
  EXPECT_EQ(e.esperas, 0);
  EXPECT_EQ(e.saida + kPausa, completa.saida);
}

// The line end after the final key is output like any other: when it
// cannot be written, the run has failed.
TEST(Dialogo, FalhaDepoisDaTeclaFinalTerminaComErro) {
  const Execucao completa = executar("1\nc\nc\nx");
  ASSERT_EQ(completa.status, 0);
  const Execucao e = executar("1\nc\nc\nx", {}, completa.saida.size() - 1);
  EXPECT_EQ(e.esperas, 1);
  EXPECT_EQ(e.desfecho, Desfecho::falha_na_saida);
  EXPECT_EQ(e.status, 1);
  EXPECT_EQ(e.saida + "\n", completa.saida);
}

TEST(Desfecho, SoOCompletoTerminaComZero) {
  EXPECT_EQ(status_de_saida(Desfecho::completo), 0);
  for (Desfecho d :
       {Desfecho::contagem_nula, Desfecho::contagem_invalida, Desfecho::insercao_recusada,
        Desfecho::fim_da_entrada, Desfecho::falha_na_saida}) {
    EXPECT_EQ(status_de_saida(d), 1);
  }
}

// How many of the values 0 .. maximo each position gets.
std::vector<int> vezes_por_posicao(int maximo, int tamanho) {
  std::vector<int> vezes(tamanho, 0);
  for (int valor = 0; valor <= maximo; ++valor) {
    const int p = posicao_sorteada(valor, maximo, tamanho);
    if (p < 0 || p >= tamanho) {
      ADD_FAILURE() << valor << " deu a posicao " << p << " de " << tamanho;
      break;
    }
    ++vezes[p];
  }
  return vezes;
}

TEST(PosicaoSorteada, CobreTodasAsPosicoesPorIgual) {
  constexpr int kMaximo = 32767;  // RAND_MAX of the smallest generators
  for (int tamanho : {1, 2, 3, 7, 64, 99, 100}) {
    const std::vector<int> vezes = vezes_por_posicao(kMaximo, tamanho);
    const auto [menos, mais] = std::minmax_element(vezes.begin(), vezes.end());
    EXPECT_LE(*mais - *menos, 1) << tamanho;
    EXPECT_EQ(posicao_sorteada(kMaximo, kMaximo, tamanho), tamanho - 1);
  }
  // With three phrases, two positions get one value more than the third.
  EXPECT_EQ(vezes_por_posicao(kMaximo, 3), (std::vector<int>{10923, 10923, 10922}));
  // The largest generator range of all.
  EXPECT_EQ(posicao_sorteada(2147483647, 2147483647, 100), 99);
}

}  // namespace
