#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "apoio.h"
#include "tad3.h"

namespace {

using Textos = std::vector<std::string>;

// The 100 distinct texts "e000" .. "e099", in order.
std::string numerado(int i) {
  char t[8];
  std::snprintf(t, sizeof t, "e%03d", i);
  return t;
}

// True for a slot of a ListaMarcada that no operation has written since
// the list was built: the empty text, then the storage's pattern.
bool intocado(const elem& slot) {
  if (slot.info[0] != '\0') return false;
  for (int i = 1; i < 50; ++i) {
    if (static_cast<unsigned char>(slot.info[i]) != ListaMarcada::kPadrao) return false;
  }
  return true;
}

void encher(Lista& lista) {
  for (int i = 0; i < kMaximo; ++i) {
    elem e = fazer(numerado(i));
    ASSERT_TRUE(lista.Inserir(&e));
  }
}

void inserir_todos(Lista& lista, const Textos& t) {
  for (const auto& s : t) {
    elem e = fazer(s);
    ASSERT_TRUE(lista.Inserir(&e));
  }
}

// What Imprimir writes to standard output.
std::string impresso(Lista& lista) {
  std::fflush(stdout);
  ::testing::internal::CaptureStdout();
  lista.Imprimir();
  std::fflush(stdout);
  return ::testing::internal::GetCapturedStdout();
}

TEST(ListaNova, EstaVaziaENaoImprimeNada) {
  ListaMarcada lista;
  EXPECT_EQ(lista->Tamanho(), 0);
  EXPECT_EQ(lista->Fim(), -1);
  EXPECT_TRUE(lista->Lista_vazia());
  EXPECT_FALSE(lista->Lista_cheia());
  EXPECT_EQ(impresso(*lista), "");
  for (const elem& slot : lista->A) EXPECT_EQ(slot.info[0], '\0');
}

TEST(Inserir, NaListaVaziaVaiParaAPosicaoZero) {
  ListaMarcada lista;
  elem e = fazer("meio", '1');
  EXPECT_TRUE(lista->Inserir(&e));
  EXPECT_EQ(lista->Tamanho(), 1);
  EXPECT_EQ(std::memcmp(lista->A[0].info, e.info, sizeof e.info), 0);
}

struct CasoPosicao {
  const char* nome;
  Textos antes;
  const char* novo;
  Textos depois;
};

void PrintTo(const CasoPosicao& c, std::ostream* os) { *os << c.nome; }

class InserirNaOrdem : public ::testing::TestWithParam<CasoPosicao> {};

TEST_P(InserirNaOrdem, NoSeuLugar) {
  const CasoPosicao& c = GetParam();
  ListaMarcada lista;
  inserir_todos(*lista, c.antes);
  elem e = fazer(c.novo);
  EXPECT_TRUE(lista->Inserir(&e));
  EXPECT_EQ(textos(*lista), c.depois);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, InserirNaOrdem,
    ::testing::Values(
        CasoPosicao{"frente", {"b", "c", "d"}, "A", {"A", "b", "c", "d"}},
        CasoPosicao{"fim", {"b", "c", "d"}, "E", {"b", "c", "d", "E"}},
        CasoPosicao{"meio", {"b", "d", "f"}, "C", {"b", "C", "d", "f"}},
        CasoPosicao{"vazio_na_frente", {"a", "b"}, "", {"", "a", "b"}},
        CasoPosicao{"prefixo_antes", {"abc", "abd"}, "ab", {"ab", "abc", "abd"}},
        CasoPosicao{
            "ordem_de_chegada_qualquer", {"d", "a", "c", "b"}, "B0", {"a", "b", "B0", "c", "d"}},
        // Case variants: one step of exact comparison with the left neighbour.
        CasoPosicao{"variante_menor_antes", {"a", "abc", "z"}, "Abc", {"a", "Abc", "abc", "z"}},
        CasoPosicao{"variante_maior_depois", {"a", "ABC", "z"}, "abc", {"a", "ABC", "abc", "z"}},
        CasoPosicao{
            "terceira_menor_so_passa_a_ultima", {"abc", "Abc"}, "ABC", {"Abc", "ABC", "abc"}},
        CasoPosicao{"terceira_maior_fica_atras", {"ABC", "Abc"}, "abc", {"ABC", "Abc", "abc"}}),
    [](const ::testing::TestParamInfo<CasoPosicao>& info) { return std::string(info.param.nome); });

TEST(Inserir, TextosIdenticosGuardamAOrdemDeChegada) {
  ListaMarcada lista;
  inserir_todos(*lista, {"a", "z"});
  for (char marca : {'1', '2', '3'}) {
    elem e = fazer("mesmo", marca);
    ASSERT_TRUE(lista->Inserir(&e));
  }
  ASSERT_EQ(textos(*lista), (Textos{"a", "mesmo", "mesmo", "mesmo", "z"}));
  // The bytes behind the terminator travel with each whole copy.
  EXPECT_EQ(lista->A[1].info[49], '1');
  EXPECT_EQ(lista->A[2].info[49], '2');
  EXPECT_EQ(lista->A[3].info[49], '3');
}

TEST(Inserir, CopiaOElementoInteiroSemTocarNosVizinhos) {
  ListaMarcada lista;
  const std::string longo(49, 'm');
  inserir_todos(*lista, {"z"});
  elem e = fazer(longo, '\0');
  ASSERT_TRUE(lista->Inserir(&e));  // goes in front, moving "z" up
  EXPECT_EQ(std::memcmp(lista->A[0].info, e.info, sizeof e.info), 0);
  EXPECT_STREQ(lista->A[1].info, "z");
  EXPECT_EQ(lista->A[1].info[49], '#');
  // The slot behind the last element was never written.
  EXPECT_TRUE(intocado(lista->A[2]));
}

TEST(Inserir, PodeReceberUmElementoDaPropriaLista) {
  ListaMarcada lista;
  inserir_todos(*lista, {"a", "b", "c"});
  EXPECT_TRUE(lista->Inserir(&lista->A[0]));
  EXPECT_EQ(textos(*lista), (Textos{"a", "a", "b", "c"}));
}

TEST(Inserir, ACentesimaEncheEACentesimaPrimeiraERecusada) {
  ListaMarcada lista;
  for (int i = kMaximo - 1; i >= 0; --i) {  // every one goes to the front
    EXPECT_FALSE(lista->Lista_cheia());
    elem e = fazer(numerado(i));
    ASSERT_TRUE(lista->Inserir(&e));
  }
  EXPECT_TRUE(lista->Lista_cheia());
  EXPECT_EQ(lista->Tamanho(), 100);
  EXPECT_EQ(lista->Fim(), 99);
  for (int i = 0; i < kMaximo; ++i) EXPECT_EQ(lista->A[i].info, numerado(i));

  const std::vector<unsigned char> antes = lista.bytes();
  for (const char* texto : {"", "e050", "zzz"}) {
    elem e = fazer(texto);
    EXPECT_FALSE(lista->Inserir(&e)) << texto;
    EXPECT_EQ(lista.bytes(), antes) << texto;
  }
  // The 101st slot is never filled.
  EXPECT_TRUE(intocado(lista->A[kMaximo]));
}

TEST(Imprimir, EscreveCadaTextoNumaLinhaEmOrdem) {
  ListaMarcada lista;
  inserir_todos(*lista, {"beta", "Alfa", "gama"});
  EXPECT_EQ(impresso(*lista), "Alfa\nbeta\ngama\n");
}

// ---- Search ----------------------------------------------------------

TEST(Localizar, NaListaVaziaNaoAcha) {
  ListaMarcada lista;
  elem e = fazer("");
  EXPECT_EQ(lista->Localizar(&e), -1);
}

TEST(Localizar, NaListaDeUmElemento) {
  ListaMarcada lista;
  inserir_todos(*lista, {"Teste de TADs"});
  struct {
    const char* texto;
    int posicao;
  } casos[] = {{"Teste de TADs", 0},
               {"TESTE DE TADS", 0},
               {"teste de tads", 0},
               {"Teste", -1},
               {"A", -1},
               {"Z", -1}};
  for (const auto& c : casos) {
    elem e = fazer(c.texto);
    EXPECT_EQ(lista->Localizar(&e), c.posicao) << c.texto;
  }
}

class ListaCheia : public ::testing::Test {
 protected:
  void SetUp() override { encher(*lista); }
  ListaMarcada lista;
};

TEST_F(ListaCheia, AchaCadaElementoInclusiveNasPontas) {
  for (int i = 0; i < kMaximo; ++i) {
    elem e = fazer(numerado(i));
    EXPECT_EQ(lista->Localizar(&e), i) << numerado(i);
  }
  elem maiusculo = fazer("E099");
  EXPECT_EQ(lista->Localizar(&maiusculo), 99);
}

TEST_F(ListaCheia, TextoAusenteDaMenosUm) {
  // Before all, after all, and between every pair of neighbours.
  for (const char* texto : {"", "a", "e", "e0", "e100", "f", "\xff"}) {
    elem e = fazer(texto);
    EXPECT_EQ(lista->Localizar(&e), -1) << texto;
  }
  for (int i = 0; i < kMaximo; ++i) {
    elem e = fazer(numerado(i) + "5");
    EXPECT_EQ(lista->Localizar(&e), -1) << numerado(i) << "5";
  }
}

TEST(Localizar, VarianteDeCaixaAchaUmaDelas) {
  ListaMarcada lista;
  inserir_todos(*lista, {"a", "b", "c", "mesmo", "MESMO", "x", "y"});
  elem e = fazer("Mesmo");
  const int p = lista->Localizar(&e);
  EXPECT_TRUE(p == 3 || p == 4) << p;
}

TEST(Busbin, IntervalosValidosVaziosOuNao) {
  ListaMarcada lista;
  inserir_todos(*lista, {"Teste de TADs"});
  elem e = fazer("");
  EXPECT_EQ(lista->busbin(0, 0, &e), -1);
  EXPECT_EQ(lista->busbin(1, 0, &e), -1);
  EXPECT_EQ(lista->busbin(5, -3, &e), -1);
}

#if !defined(NDEBUG) && !defined(TAD3_OUTRA_LISTA)
// A range that reaches past the elements breaks busbin's precondition: a
// build with assertions stops it, since the slots there hold no element
// and no sanitizer can see a read of them inside the object. (Without
// assertions the call is undefined, so it is not made there.)
TEST(Busbin, IntervaloForaDaListaParaOProgramaComAsserts) {
  ListaMarcada lista;
  inserir_todos(*lista, {"Teste de TADs"});
  elem e = fazer("");
  EXPECT_DEATH(static_cast<void>(lista->busbin(0, kMaximo, &e)), "posicao_valida");
  EXPECT_DEATH(static_cast<void>(lista->busbin(-1, 0, &e)), "posicao_valida");
}
#endif

// ---- Access by position and removal ----------------------------------

// Whether L answers Buscar on a const list too (this program's list does;
// a list written without const does not, and is tested without it).
template <typename L, typename = void>
struct BuscaSemMudar : std::false_type {};
template <typename L>
struct BuscaSemMudar<L, std::void_t<decltype(std::declval<const L&>().Buscar(0))>>
    : std::true_type {};

// Buscar on a list holding three elements, through each of its versions.
template <typename L>
void conferir_buscar(L& lista) {
  for (int p : {-1, 3, 4, -2147483647 - 1, 2147483647}) {
    EXPECT_EQ(lista.Buscar(p), nullptr) << p;
    if constexpr (BuscaSemMudar<L>::value) {
      EXPECT_EQ(std::as_const(lista).Buscar(p), nullptr) << p;
    }
  }
  for (int p = 0; p < 3; ++p) {
    EXPECT_EQ(lista.Buscar(p), &lista.A[p]);
    if constexpr (BuscaSemMudar<L>::value) {
      EXPECT_EQ(std::as_const(lista).Buscar(p), &lista.A[p]);
    }
  }
}

TEST(Buscar, ForaDaListaDaNulo) {
  ListaMarcada vazia;
  EXPECT_EQ(vazia->Buscar(0), nullptr);
  EXPECT_EQ(vazia->Buscar(-1), nullptr);

  ListaMarcada lista;
  inserir_todos(*lista, {"a", "b", "c"});
  conferir_buscar(*lista);
}

TEST(Remover, ForaDaListaDaOTextoVazioENaoMudaNada) {
  ListaMarcada vazia;
  const std::vector<unsigned char> nada = vazia.bytes();
  EXPECT_STREQ(vazia->Remover(0).info, "");
  EXPECT_EQ(vazia.bytes(), nada);

  ListaMarcada lista;
  inserir_todos(*lista, {"a", "b", "c"});
  const std::vector<unsigned char> antes = lista.bytes();
  for (int p : {-1, 3, lista->Tamanho() + 1, -2147483647 - 1, 2147483647}) {
    EXPECT_STREQ(lista->Remover(p).info, "") << p;
    EXPECT_EQ(lista.bytes(), antes) << p;
  }
}

TEST(Remover, UnicoElementoDeixaAListaVazia) {
  ListaMarcada lista;
  elem e = fazer("so", '7');
  ASSERT_TRUE(lista->Inserir(&e));
  const elem r = lista->Remover(0);
  EXPECT_EQ(std::memcmp(r.info, e.info, sizeof e.info), 0);
  EXPECT_TRUE(lista->Lista_vazia());
}

// Removal from a full list at the front, in the middle and at the end:
// the element comes back whole, and the object's bytes are exactly those
// of the tail moved down one slot (the old last slot keeping its stale
// copy) with a count of 99: nothing else is written.
TEST(Remover, DeUmaListaCheiaNaFrenteNoMeioENoFim) {
  for (int p : {0, 50, kMaximo - 1}) {
    ListaMarcada lista;
    encher(*lista);
    std::vector<unsigned char> esperado = lista.bytes();
    const elem r = lista->Remover(p);
    EXPECT_STREQ(r.info, numerado(p).c_str()) << p;
    EXPECT_EQ(r.info[49], '#') << p;  // a whole copy
    unsigned char* slots = esperado.data() + offsetof(Lista, A);
    std::memmove(slots + p * sizeof(elem), slots + (p + 1) * sizeof(elem),
                 (kMaximo - 1 - p) * sizeof(elem));
    const int nelem = kMaximo - 1;
    std::memcpy(esperado.data() + offsetof(Lista, nelem), &nelem, sizeof nelem);
    EXPECT_EQ(lista.bytes(), esperado) << p;
  }
}

}  // namespace
