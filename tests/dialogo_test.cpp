// The whole dialogue, run in-process over scripted answers and draws and
// compared byte for byte with what a user sees. Standard input and output
// are pointed at files (tests/fluxos/fluxos.h), since the dialogue reads
// and writes them through stdio; the draws and the final wait are
// stand-ins passed to testa_lista.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#ifndef _WIN32
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#endif

#include "fluxos.h"
#include "main3.h"

namespace {

const std::string kPedeN = "Digite o numero de elementos desejado para a lista: ";
const std::string kConfirma = "\nDigite \"C\" para continuar: ";
const std::string kPausa = "Pressione qualquer tecla para continuar. . . \n";
const std::string kFimDaEntrada = "\n\aFim da entrada!\n";
const std::string kErroDeEscrita = "tad3: nao foi possivel escrever na saida padrao\n";

struct Execucao {
  bool pronta;  // the streams could be pointed at their files
  int status;
  std::string saida;
  std::vector<int> tamanhos;  // the sizes the draws were asked for
  int esperas;                // how often the final wait ran
  std::size_t restantes;      // how many bytes of input were left unread
};

// The draws and the final wait of the run under way: testa_lista takes
// plain functions, which carry no state of their own.
struct Roteiro {
  std::vector<int> sorteios;
  std::size_t proximo = 0;
  std::vector<int> tamanhos;
  int esperas = 0;
} roteiro;

// Answers the draws from the script in turn (0 once it runs out).
int sorteio_do_roteiro(int tamanho) {
  roteiro.tamanhos.push_back(tamanho);
  return roteiro.proximo < roteiro.sorteios.size() ? roteiro.sorteios[roteiro.proximo++] : 0;
}

// Reads one character, as the final wait does from a pipe.
void espera_do_roteiro() {
  ++roteiro.esperas;
  static_cast<void>(std::getchar());
}

// Runs the dialogue on `entrada`, read a byte at a time, answering the
// draws from `sorteios` in turn; `durante` is called once the streams are
// in place, just before the run, and `depois` just after it.
template <typename Durante, typename Depois>
Execucao executar_com(const std::string& entrada, std::vector<int> sorteios, Durante durante,
                      Depois depois) {
  roteiro = Roteiro{};
  roteiro.sorteios = std::move(sorteios);
  Execucao e{};
  {
    Fluxos fluxos(entrada, 1);
    e.pronta = fluxos.ok();
    if (e.pronta) {
      durante();
      e.status = testa_lista(sorteio_do_roteiro, espera_do_roteiro);
      depois();
      e.saida = fluxos.saida();
      e.restantes = fluxos.resto().size();
    }
  }
  EXPECT_TRUE(e.pronta) << "a entrada e a saida padrao nao foram apontadas para arquivos";
  e.tamanhos = roteiro.tamanhos;
  e.esperas = roteiro.esperas;
  return e;
}

Execucao executar(const std::string& entrada, std::vector<int> sorteios = {}) {
  return executar_com(
      entrada, std::move(sorteios), [] {}, [] {});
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
    int status;
  } casos[] = {
      {"contagem_zero", {}, {}, 1},
      {"contagem_um", {0}, {1}, 0},
      {"contagem_dois_erra_uma_vez", {0, 0}, {2, 1}, 0},
      {"contagem_dois_acerta_de_primeira", {1}, {2}, 0},
  };
  for (const auto& c : casos) {
    const Transcricao t = transcricao(c.nome);
    const Execucao e = executar(t.entrada, c.sorteios);
    EXPECT_EQ(e.status, c.status) << c.nome;
    EXPECT_EQ(e.saida, t.saida) << c.nome;
    EXPECT_EQ(e.tamanhos, c.tamanhos) << c.nome;
    EXPECT_EQ(e.esperas, c.status == 0 ? 1 : 0) << c.nome;
  }
}

// Every count of zero or less ends the run as a count of 0 does.
TEST(Dialogo, ContagemZeroOuMenosTerminaCedo) {
  const std::string esperado = transcricao("contagem_zero").saida;
  for (const char* n : {"-1", "-2147483648", "  -0", "+0"}) {
    const Execucao e = executar(std::string(n) + "\nc\n");
    EXPECT_EQ(e.status, 1) << n;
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
    EXPECT_EQ(e.status, 1) << n;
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

#ifndef _WIN32
// Runs the dialogue as executar does, with standard output failing once
// `limite` bytes are in its file, as on a full disk (a limit on the
// size of the files the process writes, SIGXFSZ ignored so that the write
// fails instead), and what it writes to standard error gathered in *erro.
Execucao executar_com_limite(const std::string& entrada, rlim_t limite, std::string* erro) {
  rlimit antes{};
  int canal[2] = {-1, -1};
  int guarda = -1;
  void (*sinal)(int) = SIG_DFL;
  Execucao e = executar_com(
      entrada, {},
      [&] {
        getrlimit(RLIMIT_FSIZE, &antes);
        if (pipe(canal) == 0) {
          guarda = dup(STDERR_FILENO);
          dup2(canal[1], STDERR_FILENO);
          close(canal[1]);
        }
        sinal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit menor = antes;
        menor.rlim_cur = limite;
        setrlimit(RLIMIT_FSIZE, &menor);
      },
      [&] {
        setrlimit(RLIMIT_FSIZE, &antes);
        std::signal(SIGXFSZ, sinal);
        if (guarda != -1) {
          dup2(guarda, STDERR_FILENO);
          close(guarda);
        }
      });
  EXPECT_NE(guarda, -1) << "a saida de erro nao foi apontada para um pipe";
  erro->clear();
  char bloco[256];
  for (ssize_t n; canal[0] != -1 && (n = read(canal[0], bloco, sizeof bloco)) > 0;) {
    erro->append(bloco, static_cast<std::size_t>(n));
  }
  if (canal[0] != -1) close(canal[0]);
  return e;
}

// How many bytes of `entrada` (an answer a line) a run leaves unread when
// its output fails past `limite` bytes: it has answered every prompt of
// the complete run's output `completa` that ends within the limit, and
// stops at the first that does not, without reading on.
std::size_t restantes_ao_falhar(const std::string& completa, const std::string& entrada,
                                std::size_t limite) {
  std::size_t respondidas = 0;
  for (const std::string& prompt : {kPedeN, kConfirma}) {
    for (auto p = completa.find(prompt); p != std::string::npos; p = completa.find(prompt, p + 1)) {
      if (p + prompt.size() <= limite) ++respondidas;
    }
  }
  if (respondidas == 0) return entrada.size();
  std::size_t lido = 0;
  for (std::size_t i = 0; i < respondidas; ++i) lido = entrada.find('\n', lido) + 1;
  // The count is read by scanf, which leaves its line end for the next read.
  if (respondidas == 1) --lido;
  return entrada.size() - lido;
}

TEST(Dialogo, SaidaQueFalhaTerminaComErro) {
  const std::string entrada = "2\nc\nc\nc\nc\n\n";
  const Execucao completa = executar(entrada);
  ASSERT_EQ(completa.status, 0);
  for (rlim_t limite : {0, 10, 60, 200, 400}) {
    std::string erro;
    const Execucao e = executar_com_limite(entrada, limite, &erro);
    EXPECT_EQ(e.status, 1) << limite;
    EXPECT_EQ(erro, kErroDeEscrita) << limite;
    // It stopped at the first wait after the failure instead of reading on.
    EXPECT_EQ(e.restantes, restantes_ao_falhar(completa.saida, entrada, limite)) << limite;
    EXPECT_EQ(e.esperas, 0) << limite;
  }
}

// When the final prompt cannot be written, nobody would see it: the run
// ends without waiting for a key.
TEST(Dialogo, SemOAvisoFinalNaoEspera) {
  const Execucao completa = executar("1\nc\nc\nx");
  ASSERT_EQ(completa.status, 0);
  std::string erro;
  const Execucao e =
      executar_com_limite("1\nc\nc\nx", completa.saida.size() - kPausa.size(), &erro);
  EXPECT_EQ(e.status, 1);
  EXPECT_EQ(erro, kErroDeEscrita);
  EXPECT_EQ(e.esperas, 0);
  EXPECT_EQ(e.saida + kPausa, completa.saida);
}

// The line end after the final key is output like any other: when it
// cannot be written, the run has failed.
TEST(Dialogo, FalhaDepoisDaTeclaFinalTerminaComErro) {
  const Execucao completa = executar("1\nc\nc\nx");
  ASSERT_EQ(completa.status, 0);
  std::string erro;
  const Execucao e = executar_com_limite("1\nc\nc\nx", completa.saida.size() - 1, &erro);
  EXPECT_EQ(e.esperas, 1);
  EXPECT_EQ(e.status, 1);
  EXPECT_EQ(erro, kErroDeEscrita);
  EXPECT_EQ(e.saida + "\n", completa.saida);
}
#endif

// ---- The draw ----------------------------------------------------------

// sorteia, over this platform's rand(), seeded as main seeds it: every
// draw lies in the list, every position comes up, each about as often as
// the others, and the draws follow the generator, as the checker's fixed
// clock relies on: the same seed, the same positions. (Which position
// each value of rand() gives is tests/sorteio_test.cpp's.)
TEST(Sorteia, CobreTodasAsPosicoesESegueASemente) {
  for (int tamanho : {1, 2, 3, 7, 64, 99, 100}) {
    const int vezes = 2000 * tamanho;
    std::vector<int> contagem(tamanho, 0);
    std::vector<int> primeiras;
    std::srand(1000);
    for (int i = 0; i < vezes; ++i) {
      const int p = sorteia(tamanho);
      ASSERT_TRUE(p >= 0 && p < tamanho) << p << " de " << tamanho;
      ++contagem[p];
      if (i < 20) primeiras.push_back(p);
    }
    const auto [menos, mais] = std::minmax_element(contagem.begin(), contagem.end());
    EXPECT_GT(*menos, 2000 * 8 / 10) << tamanho;
    EXPECT_LT(*mais, 2000 * 12 / 10) << tamanho;
    std::srand(1000);
    for (int p : primeiras) EXPECT_EQ(sorteia(tamanho), p) << tamanho;
  }
}

}  // namespace
