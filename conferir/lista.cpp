// The behaviours of a list with the interface of src/tad3.h, checked
// through that interface alone, so that any list written to it (struct or
// class, const or not, bodies in the header or in tad3.cpp) compiles with
// this file and is judged the same. conferir/conferir.py builds it with a
// student's tad3.h and tad3.cpp under the sanitizers and runs one case a
// process, so that a crash, a hang or a memory fault fails that case
// alone; tests/conferencia_test.cpp runs every case on this program's own
// list, and the target conferir_casos lists the cases from this
// program's list. Each failure is said in Portuguese: the operation, the
// call, what was expected and what was obtained.
//
// A case builds the lists it needs by writing `A` and `nelem` itself, so
// that only the operation it checks runs; the Inserir cases alone insert.
// Before it runs, the cases of the operations it relies on run quietly;
// when one fails, it says that and checks nothing.
//
//   conferir_lista              lists the cases, one a line: name, then what it checks
//   conferir_lista NOME         runs one; exit status 0 when it passes, 1 when not
//   conferir_lista NOME FICHA   the same, and writes "FICHA NOME ok" or
//                               "FICHA NOME falhou" to descriptor 3 when it is open
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <new>
#include <random>
#include <string>
#include <vector>

// The student's tad3.h comes through apoio.h, and only there: a header
// without an include guard compiles when it is included once.
#include "apoio.h"
#include "casos_comparacao.h"
#include "conferir_lista.h"

namespace {

using Textos = std::vector<std::string>;

std::string aspas(const std::string& t) {
  std::string s = "\"";
  for (unsigned char c : t) {
    if (c >= 32 && c < 127) {
      s += static_cast<char>(c);
    } else {
      char codigo[8];
      std::snprintf(codigo, sizeof codigo, "\\x%02X", c);
      s += codigo;
    }
  }
  return s + "\"";
}

// An element's text, even when it lacks its terminator.
std::string texto(const elem& e) { return {e.info, strnlen(e.info, sizeof e.info)}; }

// A whole list, for the list a call starts from; cut to fit.
std::string lista_de(const Textos& t) {
  std::string s;
  for (const auto& x : t) s += (s.empty() ? "" : ", ") + aspas(x);
  if (s.size() + 2 > kLarguraDaLista) s = s.substr(0, kLarguraDaLista - 5) + "...";
  return "[" + s + "]";
}

// The list from t[s] on, as much as fits; `mostra` tells whether t[d]
// (or the end, when d is past it) is in it.
std::string janela(const Textos& t, std::size_t s, std::size_t d, bool& mostra) {
  if (s >= t.size()) {
    mostra = true;
    return s > 0 ? "[...]" : "[]";
  }
  std::string r = s > 0 ? "[..., " : "[";
  std::size_t i = s;
  for (; i < t.size(); ++i) {
    const std::string item = (i > s ? ", " : "") + aspas(t[i]);
    const std::size_t fecho = i + 1 == t.size() ? 1 : 6;  // "]" or ", ...]"
    if (r.size() + item.size() + fecho > kLarguraDaLista) break;
    r += item;
  }
  mostra = i > d || i == t.size();
  if (i == t.size()) return r + "]";
  return r + (i > s ? ", ...]" : "...]");
}

// The element at d alone, with its index, when no window holds it.
std::string sozinho(const Textos& t, std::size_t d) {
  std::string s =
      "A[" + std::to_string(d) + "]: " +
      (d < t.size() ? aspas(t[d]) : "nada, a lista tem " + std::to_string(t.size()) + " elementos");
  if (s.size() > kLarguraDaLista) s = s.substr(0, kLarguraDaLista - 3) + "...";
  return s;
}

Textos textos_de(Lista& l) {
  Textos t;
  for (int i = 0; i < l.nelem && i <= 100; ++i) t.push_back(texto(l.A[i]));
  return t;
}

// The mark behind the terminator of the k-th element a case builds:
// neighbours differ, and none is the guards' pattern.
char marca_de(std::size_t k) { return static_cast<char>('A' + k % 26); }

// Puts `e`'s 50 bytes in `slot`, without the list's operations.
void colocar(elem& slot, const elem& e) { std::memcpy(slot.info, e.info, sizeof e.info); }

// The elements of a list that `montar` builds from `t`.
std::vector<elem> marcados(const Textos& t) {
  std::vector<elem> v;
  for (std::size_t k = 0; k < t.size(); ++k) v.push_back(fazer(t[k], marca_de(k)));
  return v;
}

// Makes `l` hold `t`, in that order, by writing A and nelem.
void montar(Lista& l, const Textos& t) {
  const std::vector<elem> v = marcados(t);
  for (std::size_t k = 0; k < v.size(); ++k) colocar(l.A[k], v[k]);
  l.nelem = static_cast<int>(t.size());
}

// A list inside a block whose bytes before and after it hold a known
// pattern, as do its own bytes before it is built: a write outside the
// object shows in the guards.
class Guardada {
 public:
  static constexpr unsigned char kPadrao = 0xA5;
  static constexpr std::size_t kGuarda = 256;

  Guardada() {
    std::memset(mem_.data(), kPadrao, mem_.size());
    lista_ = new (mem_.data() + kGuarda) Lista;
    guardas_ = mem_;
  }
  explicit Guardada(const Textos& t) : Guardada() { montar(*lista_, t); }
  ~Guardada() { lista_->~Lista(); }
  Guardada(const Guardada&) = delete;
  Guardada& operator=(const Guardada&) = delete;

  Lista& operator*() { return *lista_; }
  Lista* operator->() { return lista_; }

  // Writes `t` and its terminator where A[-1] would be, the 50 bytes just
  // before A[0], when that lies in the guard before the object; false
  // when the list's layout puts it elsewhere.
  bool antes_de_A(const std::string& t) {
    const auto* a = reinterpret_cast<const unsigned char*>(&lista_->A[0]);
    const auto desde = a - mem_.data() - static_cast<std::ptrdiff_t>(sizeof(elem));
    if (desde < 0 ||
        desde + static_cast<std::ptrdiff_t>(t.size()) + 1 > static_cast<std::ptrdiff_t>(kGuarda)) {
      return false;
    }
    std::memcpy(mem_.data() + desde, t.c_str(), t.size() + 1);
    std::memcpy(guardas_.data() + desde, t.c_str(), t.size() + 1);
    return true;
  }

  bool guardas_intactas() const {
    for (std::size_t i = 0; i < kGuarda; ++i) {
      const std::size_t depois = kGuarda + sizeof(Lista) + i;
      if (mem_[i] != guardas_[i] || mem_[depois] != guardas_[depois]) return false;
    }
    return true;
  }
  std::vector<unsigned char> bytes() const {
    return {mem_.begin() + kGuarda, mem_.begin() + kGuarda + sizeof(Lista)};
  }

 private:
  std::vector<unsigned char> mem_ = std::vector<unsigned char>(sizeof(Lista) + 2 * kGuarda);
  std::vector<unsigned char> guardas_;
  Lista* lista_;
};

bool inserir(Lista& l, const std::string& t, char marca = '#') {
  elem e = fazer(t, marca);
  return l.Inserir(&e);
}

std::string numerado(int i) {
  char t[16];
  std::snprintf(t, sizeof t, "e%03d", i);
  return t;
}

Textos numerados(int n) {
  Textos t;
  for (int i = 0; i < n; ++i) t.push_back(numerado(i));
  return t;
}

std::string n_elementos(std::size_t n) {
  return n == 1 ? "1 elemento" : std::to_string(n) + " elementos";
}

void conferir_guardas(Relato& r, const Guardada& g, const std::string& op,
                      const std::string& chamada) {
  if (!g.guardas_intactas()) {
    r.falha(op, chamada, "nada escrito fora do objeto Lista", "bytes mudados antes ou depois dele");
  }
}

// A list that differs from the one expected, around the first difference.
void falha_de_lista(Relato& r, const std::string& op, const std::string& chamada,
                    const Textos& esperado, const Textos& obtido) {
  const Diferenca d = diferenca(esperado, obtido);
  r.falha(op, chamada, d.esperado, d.obtido,
          "a primeira diferença: A[" + std::to_string(d.indice) + "]");
}

// Checks that `l` holds `esperado`, element by element, all 50 bytes of
// each, and its count: the first thing wrong is reported.
void conferir_lista(Relato& r, const std::string& op, const std::string& chamada, Lista& l,
                    const std::vector<elem>& esperado) {
  bool iguais = l.nelem == static_cast<int>(esperado.size());
  for (std::size_t p = 0; iguais && p < esperado.size(); ++p) {
    iguais = std::memcmp(l.A[p].info, esperado[p].info, sizeof l.A[p].info) == 0;
  }
  if (iguais && l.Tamanho() == l.nelem) return;
  Textos t;
  for (const elem& e : esperado) t.push_back(texto(e));
  if (textos_de(l) != t) {
    falha_de_lista(r, op, chamada, t, textos_de(l));
    return;
  }
  if (l.Tamanho() != static_cast<int>(t.size())) {
    r.falha(op, chamada, "Tamanho() " + std::to_string(t.size()), std::to_string(l.Tamanho()));
    return;
  }
  for (std::size_t p = 0; p < esperado.size(); ++p) {
    if (std::memcmp(l.A[p].info, esperado[p].info, sizeof l.A[p].info) != 0) {
      r.falha(op, chamada, "A[" + std::to_string(p) + "] " + aspas(t[p]) + " inteiro, os 50 bytes",
              "o texto certo, outros bytes depois do '\\0'",
              "copie o elemento inteiro (A[i] = A[j]), não com strcpy");
      return;
    }
  }
}

// The elements of `fontes` in the order of the texts `t`, each text found
// by exact comparison.
std::vector<elem> na_ordem(const Textos& t, const std::vector<elem>& fontes) {
  std::vector<elem> v;
  for (const auto& s : t) {
    for (const elem& e : fontes) {
      if (texto(e) == s) {
        v.push_back(e);
        break;
      }
    }
  }
  return v;
}

// What Imprimir writes to standard output.
std::string impresso(Lista& l) {
  std::fflush(stdout);
  char nome[] = "/tmp/conferir_XXXXXX";
  const int arquivo = mkstemp(nome);
  const int antes = dup(STDOUT_FILENO);
  dup2(arquivo, STDOUT_FILENO);
  l.Imprimir();
  std::fflush(stdout);
  dup2(antes, STDOUT_FILENO);
  close(antes);
  std::string s;
  char bloco[4096];
  lseek(arquivo, 0, SEEK_SET);
  for (ssize_t n; (n = read(arquivo, bloco, sizeof bloco)) > 0;) s.append(bloco, bloco + n);
  close(arquivo);
  unlink(nome);
  return s;
}

std::string com_quebras(const std::string& s) {
  std::string v;
  for (char c : s) v += c == '\n' ? std::string("\\n") : std::string(1, c);
  const std::string a = aspas(v);
  return a.size() > kLarguraDaLista ? a.substr(0, kLarguraDaLista - 3) + "..." : a;
}

int sinal(int v) { return (v > 0) - (v < 0); }

const char* sinal_em_palavras(int s) { return s < 0 ? "negativo" : s > 0 ? "positivo" : "zero"; }

// ---- The cases -------------------------------------------------------

void caso_elem(Relato& r) {
  // Built over bytes that are not zero: elem() itself writes the terminator.
  for (unsigned char fundo : {Guardada::kPadrao, static_cast<unsigned char>('x')}) {
    alignas(elem) unsigned char mem[sizeof(elem)];
    std::memset(mem, fundo, sizeof mem);
    const elem* e = new (mem) elem;
    if (e->info[0] != '\0') {
      r.falha("elem()", "elem a; (num lugar da memória que não era zero)",
              "a.info vazio: a.info[0] == '\\0'", aspas(texto(*e)));
      break;
    }
  }
  for (const CasoComparacao& c : kCasosComparacao) {
    for (bool trocado : {false, true}) {
      const std::string a = trocado ? c.b : c.a;
      const std::string b = trocado ? c.a : c.b;
      const elem x0 = fazer(a, '1');
      const elem y0 = fazer(b, '2');
      elem x = x0;
      elem y = y0;
      const int s = sinal(x.compara(&y));
      const int esperado = trocado ? -c.esperado : c.esperado;
      std::string chamada = aspas(a) + ".compara(" + aspas(b) + ")";
      if (chamada.size() > 71 - 9) chamada = "a.compara(&b)\na: " + aspas(a) + "\nb: " + aspas(b);
      if (s != esperado) {
        r.falha("compara", chamada, sinal_em_palavras(esperado), sinal_em_palavras(s));
      } else if (std::memcmp(x.info, x0.info, sizeof x.info) != 0 ||
                 std::memcmp(y.info, y0.info, sizeof y.info) != 0) {
        r.falha("compara", chamada, "os dois textos sem mudança",
                "mudou: " + aspas(texto(x)) + " e " + aspas(texto(y)));
      }
    }
  }
}

void caso_nova(Relato& r) {
  constexpr std::size_t kPosicoes = sizeof(Lista::A) / sizeof(elem);
  if (kPosicoes != 101) {
    r.falha_sem_dependentes("Lista", "sizeof(A) / sizeof(elem)",
                            "101 posições (100 elementos e uma a mais)", std::to_string(kPosicoes));
  }
  Guardada g;
  Lista& l = *g;
  if (l.nelem != 0) r.falha("Lista()", "lista nova", "nelem 0", std::to_string(l.nelem));
  struct {
    std::size_t n;
    bool vazia, cheia;
  } const contagens[] = {{0, true, false},   {1, false, false},  {2, false, false},
                         {50, false, false}, {99, false, false}, {100, false, true}};
  for (const auto& c : contagens) {
    Guardada h(numerados(static_cast<int>(c.n)));
    const std::string com = c.n == 0 ? "lista nova" : "com " + n_elementos(c.n);
    Lista& m = c.n == 0 ? l : *h;
    const int n = static_cast<int>(c.n);
    if (m.Tamanho() != n) r.falha("Tamanho", com, std::to_string(n), std::to_string(m.Tamanho()));
    if (m.Fim() != n - 1) r.falha("Fim", com, std::to_string(n - 1), std::to_string(m.Fim()));
    if (m.Lista_vazia() != c.vazia) {
      r.falha("Lista_vazia", com, c.vazia ? "true" : "false", c.vazia ? "false" : "true");
    }
    if (m.Lista_cheia() != c.cheia) {
      r.falha("Lista_cheia", com, c.cheia ? "true" : "false", c.cheia ? "false" : "true");
    }
    conferir_guardas(r, c.n == 0 ? g : h, "Tamanho, Fim, Lista_vazia, Lista_cheia", com);
  }
}

struct CasoPosicao {
  Textos lista;  // as it is before: A[0] .. A[nelem - 1]
  std::string novo;
  Textos depois;
  const char* antes_de_A = nullptr;  // put in the 50 bytes just before A[0]
};

void inserir_casos(Relato& r, const std::vector<CasoPosicao>& casos) {
  for (const CasoPosicao& c : casos) {
    Guardada g(c.lista);
    std::string chamada = "Inserir(" + aspas(c.novo) + ")\nna lista: " + lista_de(c.lista);
    if (c.antes_de_A != nullptr) {
      if (!g.antes_de_A(c.antes_de_A)) continue;  // not where this check can place it
      chamada += "\ncom " + aspas(c.antes_de_A) + " nos 50 bytes antes de A[0], fora da lista";
    }
    std::vector<elem> fontes = marcados(c.lista);
    fontes.push_back(fazer(c.novo, '*'));
    elem novo = fontes.back();
    if (!g->Inserir(&novo)) {
      r.falha("Inserir", chamada, "true", "false");
      continue;
    }
    if (c.antes_de_A != nullptr &&
        (!g.guardas_intactas() || std::strcmp(g->A[0].info, c.antes_de_A) == 0)) {
      r.falha("Inserir", chamada, "A[0] " + aspas(c.novo) + ", e A[-1] nem lido nem escrito",
              "leu e usou A[-1], os bytes antes de A[0]",
              "na posição 0 não há vizinho: o desempate pede i > 0");
      continue;
    }
    conferir_lista(r, "Inserir", chamada, *g, na_ordem(c.depois, fontes));
    conferir_guardas(r, g, "Inserir", chamada);
  }
}

void caso_inserir_ordem(Relato& r) {
  inserir_casos(
      r, {
             {{}, "meio", {"meio"}},
             {{"b", "c", "d"}, "A", {"A", "b", "c", "d"}},
             {{"b", "c", "d"}, "E", {"b", "c", "d", "E"}},
             {{"b", "d", "f"}, "C", {"b", "C", "d", "f"}},
             {{"a", "b"}, "", {"", "a", "b"}},
             {{"abc", "abd"}, "ab", {"ab", "abc", "abd"}},
             {{"d"}, "a", {"a", "d"}},
             {{"a", "d"}, "c", {"a", "c", "d"}},
             {{"a", "c", "d"}, "b", {"a", "b", "c", "d"}},
             {{"a", "b", "c", "d"}, "B0", {"a", "b", "B0", "c", "d"}},
             // Texts equal in their first 8 or 12 characters.
             {{"Teste de TADs", "Teste de TADz"},
              "Teste de TADt",
              {"Teste de TADs", "Teste de TADt", "Teste de TADz"}},
             {{"Teste deA", "Teste deC"}, "Teste deb", {"Teste deA", "Teste deb", "Teste deC"}},
             // The driver's first phrases, in the order it makes them.
             {{"Teste de TADs"}, "rpMKm jj WCEs", {"rpMKm jj WCEs", "Teste de TADs"}},
             {{"rpMKm jj WCEs", "Teste de TADs"},
              "RMWTu po ZEFs",
              {"RMWTu po ZEFs", "rpMKm jj WCEs", "Teste de TADs"}},
             {{"RMWTu po ZEFs", "rpMKm jj WCEs", "Teste de TADs"},
              "pXalI vt fGGs",
              {"pXalI vt fGGs", "RMWTu po ZEFs", "rpMKm jj WCEs", "Teste de TADs"}},
         });
  // Texts of 49 characters that differ in the last one alone.
  const std::string m(48, 'm');
  inserir_casos(r, {
                       {{m + "a", m + "c"}, m + "B", {m + "a", m + "B", m + "c"}},
                   });
}

void caso_inserir_desempate(Relato& r) {
  inserir_casos(r, {
                       {{"abc"}, "Abc", {"Abc", "abc"}},
                       {{"ABC"}, "Abc", {"ABC", "Abc"}},
                       {{"a", "abc", "z"}, "Abc", {"a", "Abc", "abc", "z"}},
                       {{"a", "ABC", "z"}, "abc", {"a", "ABC", "abc", "z"}},
                       {{"Abc", "abc"}, "ABC", {"Abc", "ABC", "abc"}},
                       {{"ABC", "Abc"}, "abc", {"ABC", "Abc", "abc"}},
                       {{"Teste de TADs"}, "TESTE DE TADS", {"TESTE DE TADS", "Teste de TADs"}},
                       // At position 0 there is no neighbour: the bytes before
                       // A[0] are not an element, though they hold its text.
                       {{"c"}, "B", {"B", "c"}, "b"},
                       {{"c", "d"}, "B", {"B", "c", "d"}, "b"},
                   });
}

void caso_inserir_copia(Relato& r) {
  Guardada g({"a", "z"});
  std::vector<elem> fontes = marcados({"a", "z"});
  std::vector<elem> esperado = fontes;
  for (char marca : {'1', '2', '3'}) {
    elem e = fazer("mesmo", marca);
    g->Inserir(&e);
    esperado.insert(esperado.end() - 1, e);
  }
  const std::string chamada = "Inserir(\"mesmo\") três vezes\nna lista: [\"a\", \"z\"]";
  Textos t;
  for (const elem& e : esperado) t.push_back(texto(e));
  std::string marcas;
  for (int p = 1; p <= 3 && p < g->Tamanho(); ++p) marcas += g->A[p].info[49];
  if (textos_de(*g) == t && marcas != "123") {
    r.falha("Inserir", chamada, "os três na ordem de chegada: info[49] 1, 2, 3",
            "info[49] " + aspas(marcas));
  } else {
    conferir_lista(r, "Inserir", chamada, *g, esperado);
  }
  elem longo = fazer(std::string(49, 'm'), '\0');
  g->Inserir(&longo);
  esperado.insert(esperado.end() - 1, longo);
  conferir_lista(r, "Inserir", "Inserir de um texto de 49 caracteres\ndepois de " + chamada, *g,
                 esperado);
  conferir_guardas(r, g, "Inserir", chamada);
}

// Inserir(&A[k]): the element to insert is in the list's own array, in
// the list or in a slot past its end.
void caso_inserir_da_lista(Relato& r) {
  struct {
    Textos lista;
    const char* alem;  // put in the slot just past the end, when not null
    int k;
    Textos depois;
  } const casos[] = {
      {{"a", "b", "c"}, nullptr, 0, {"a", "a", "b", "c"}},
      {{"a", "b", "c"}, nullptr, 2, {"a", "b", "c", "c"}},
      {{"b"}, "a", 1, {"a", "b"}},
      {{"b", "c"}, "a", 2, {"a", "b", "c"}},
      {{"abc"}, "ABC", 1, {"ABC", "abc"}},
  };
  for (const auto& c : casos) {
    Guardada g(c.lista);
    std::vector<elem> fontes = marcados(c.lista);
    std::string chamada =
        "Inserir(&A[" + std::to_string(c.k) + "])\nna lista: " + lista_de(c.lista);
    if (c.alem != nullptr) {
      fontes.push_back(fazer(c.alem, '*'));
      colocar(g->A[c.lista.size()], fontes.back());
      chamada +=
          "\ncom " + aspas(c.alem) + " em A[" + std::to_string(c.lista.size()) + "], depois do fim";
    }
    if (!g->Inserir(&g->A[c.k])) {
      r.falha("Inserir", chamada, "true", "false");
      continue;
    }
    conferir_lista(r, "Inserir", chamada, *g, na_ordem(c.depois, fontes));
    conferir_guardas(r, g, "Inserir", chamada);
  }
}

void caso_inserir_cheia(Relato& r) {
  Guardada g;
  for (int i = 99; i >= 0; --i) {
    if (!inserir(*g, numerado(i))) {
      r.falha("Inserir",
              "Inserir(" + aspas(numerado(i)) + ") com " + n_elementos(100 - i - 1) +
                  ", cada um na frente",
              "true", "false");
      return;
    }
  }
  if (textos_de(*g) != numerados(100) || g->Tamanho() != 100) {
    falha_de_lista(r, "Inserir", "100 elementos, cada um na frente", numerados(100), textos_de(*g));
    return;
  }
  const std::vector<unsigned char> antes = g.bytes();
  for (const char* t : {"", "e050", "zzz"}) {
    const bool ok = inserir(*g, t);
    const std::string chamada = "Inserir(" + aspas(t) + ") na lista cheia";
    if (ok) r.falha("Inserir", chamada, "false", "true");
    if (g.bytes() != antes) r.falha("Inserir", chamada, "a lista sem mudança", "bytes mudados");
  }
  conferir_guardas(r, g, "Inserir", "100 elementos, e depois na lista cheia");
}

void caso_imprimir(Relato& r) {
  const Textos casos[] = {{}, {"Alfa"}, {"Alfa", "beta", "gama"}, numerados(100)};
  for (const Textos& t : casos) {
    Guardada g(t);
    std::string esperado;
    for (const auto& s : t) esperado += s + "\n";
    const std::string chamada = t.empty()         ? "na lista nova"
                                : t.size() == 100 ? "na lista cheia, \"e000\" a \"e099\""
                                                  : "na lista " + lista_de(t);
    const std::string s = impresso(*g);
    if (s != esperado) {
      std::size_t d = 0;
      while (d < s.size() && d < esperado.size() && s[d] == esperado[d]) ++d;
      const std::size_t de = d > 20 ? d - 20 : 0;
      r.falha("Imprimir", chamada, t.empty() ? "nada" : com_quebras(esperado.substr(de)),
              com_quebras(s.substr(std::min(de, s.size()))),
              de > 0 ? "a partir do caractere " + std::to_string(de) : "");
    }
    conferir_guardas(r, g, "Imprimir", chamada);
  }
}

void caso_busbin(Relato& r) {
  Guardada g(numerados(100));
  struct {
    int ini, fim, i, esperado;
  } casos[] = {{0, 99, 0, 0},    {0, 99, 99, 99},  {10, 20, 15, 15}, {10, 20, 5, -1},
               {10, 20, 25, -1}, {30, 30, 30, 30}, {31, 30, 30, -1}, {0, 0, 1, -1}};
  for (const auto& c : casos) {
    elem e = fazer(numerado(c.i));
    const int p = g->busbin(c.ini, c.fim, &e);
    if (p != c.esperado) {
      r.falha("busbin",
              "busbin(" + std::to_string(c.ini) + ", " + std::to_string(c.fim) + ", " +
                  aspas(numerado(c.i)) + ") na lista cheia",
              std::to_string(c.esperado), std::to_string(p));
    }
  }
}

void caso_localizar(Relato& r) {
  Guardada nova;
  elem teste = fazer("Teste de TADs");
  if (nova->Localizar(&teste) != -1) {
    r.falha("Localizar", "Localizar(\"Teste de TADs\") na lista nova", "-1",
            std::to_string(nova->Localizar(&teste)));
  }
  Guardada um({"Teste de TADs"});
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
    const int p = um->Localizar(&e);
    if (p != c.posicao) {
      r.falha("Localizar", "Localizar(" + aspas(c.texto) + ")\nna lista: [\"Teste de TADs\"]",
              std::to_string(c.posicao), std::to_string(p));
    }
  }
  Guardada g(numerados(100));
  for (int i = 0; i < 100; ++i) {
    elem e = fazer(numerado(i));
    const int p = g->Localizar(&e);
    if (p != i) {
      r.falha("Localizar", "Localizar(" + aspas(numerado(i)) + ") na lista cheia",
              std::to_string(i), std::to_string(p));
    }
  }
  Textos ausentes{"", "a", "e", "e0", "e100", "f", "\xff"};
  for (int i = 0; i < 100; ++i) ausentes.push_back(numerado(i) + "5");
  for (const auto& t : ausentes) {
    elem e = fazer(t);
    const int p = g->Localizar(&e);
    if (p != -1) {
      r.falha("Localizar", "Localizar(" + aspas(t) + ") na lista cheia, sem esse texto", "-1",
              std::to_string(p));
    }
  }
  // The slot just past the end holds the text searched for, as a removal
  // leaves it: it is not in the list.
  struct {
    Textos lista;
    const char* alem;
  } const fora[] = {{{"a"}, "b"}, {{"a", "b", "c"}, "d"}, {numerados(100), "f"}};
  for (const auto& c : fora) {
    if (c.lista.size() >= sizeof(Lista::A) / sizeof(elem)) continue;  // no slot past the end
    Guardada h(c.lista);
    const std::string n = std::to_string(c.lista.size());
    colocar(h->A[c.lista.size()], fazer(c.alem, '*'));
    elem e = fazer(c.alem);
    const int p = h->Localizar(&e);
    if (p != -1) {
      r.falha("Localizar",
              "Localizar(" + aspas(c.alem) + ")\nna lista: " +
                  (c.lista.size() == 100 ? "cheia, \"e000\" a \"e099\"" : lista_de(c.lista)) +
                  "\ncom " + aspas(c.alem) + " em A[" + n + "], depois do fim (Fim() é " +
                  std::to_string(c.lista.size() - 1) + ")",
              "-1", std::to_string(p), "busque só nas posições 0 a Fim()");
    }
  }
  Guardada v({"a", "b", "c", "MESMO", "mesmo", "x", "y"});
  elem e = fazer("Mesmo");
  const int p = v->Localizar(&e);
  if (p != 3 && p != 4) {
    r.falha("Localizar", "Localizar(\"Mesmo\") com \"MESMO\" e \"mesmo\" em 3 e 4", "3 ou 4",
            std::to_string(p));
  }
  conferir_guardas(r, g, "Localizar", "na lista cheia");
}

void caso_buscar(Relato& r) {
  Guardada nova;
  if (nova->Buscar(0) != nullptr)
    r.falha("Buscar", "Buscar(0) na lista nova", "NULL", "um ponteiro");
  Guardada g({"a", "b", "c"});
  for (int p : {-1, 3, 4, INT_MIN, INT_MAX}) {
    if (g->Buscar(p) != nullptr) {
      r.falha("Buscar", "Buscar(" + std::to_string(p) + ") na lista de 3", "NULL", "um ponteiro");
    }
  }
  for (int p = 0; p < 3; ++p) {
    if (g->Buscar(p) != &g->A[p]) {
      r.falha("Buscar", "Buscar(" + std::to_string(p) + ") na lista de 3",
              "&A[" + std::to_string(p) + "]", "outro ponteiro");
    }
  }
}

void caso_remover(Relato& r) {
  Guardada nova;
  const std::vector<unsigned char> vazia = nova.bytes();
  const elem z = nova->Remover(0);
  if (z.info[0] != '\0' || nova.bytes() != vazia) {
    r.falha("Remover", "Remover(0) na lista nova", "\"\" e a lista sem mudança",
            aspas(texto(z)) + (nova.bytes() != vazia ? " e bytes mudados" : ""));
  }
  Guardada g({"a", "b", "c"});
  const std::vector<unsigned char> antes = g.bytes();
  for (int p : {-1, 3, 4, INT_MIN, INT_MAX}) {
    const elem x = g->Remover(p);
    const std::string chamada = "Remover(" + std::to_string(p) + ") na lista [\"a\", \"b\", \"c\"]";
    if (x.info[0] != '\0') r.falha("Remover", chamada, "\"\"", aspas(texto(x)));
    if (g.bytes() != antes) r.falha("Remover", chamada, "a lista sem mudança", "bytes mudados");
  }
  struct {
    Textos lista;
    int p;
  } const casos[] = {{{"so"}, 0},         {{"a", "b", "c"}, 0}, {{"a", "b", "c"}, 1},
                     {numerados(100), 0}, {numerados(100), 50}, {numerados(100), 99}};
  for (const auto& c : casos) {
    Guardada h(c.lista);
    std::vector<elem> esperado = marcados(c.lista);
    const elem removido = esperado[static_cast<std::size_t>(c.p)];
    esperado.erase(esperado.begin() + c.p);
    const std::string chamada =
        "Remover(" + std::to_string(c.p) + ") na lista " +
        (c.lista.size() == 100 ? std::string("cheia, \"e000\" a \"e099\"") : lista_de(c.lista));
    const elem y = h->Remover(c.p);
    if (std::memcmp(y.info, removido.info, sizeof y.info) != 0) {
      r.falha("Remover", chamada, aspas(texto(removido)) + " inteiro, os 50 bytes",
              texto(y) == texto(removido) ? "o texto certo, outros bytes depois do '\\0'"
                                          : aspas(texto(y)));
    }
    conferir_lista(r, "Remover", chamada, *h, esperado);
    conferir_guardas(r, h, "Remover", chamada);
  }
}

std::string texto_aleatorio(std::mt19937& gerador) {
  static constexpr char kLetras[] = "aAbB zZ9";
  std::uniform_int_distribution<int> tamanho(0, 3);
  std::uniform_int_distribution<int> letra(0, sizeof kLetras - 2);
  std::string s;
  for (int i = tamanho(gerador); i > 0; --i) s += kLetras[letra(gerador)];
  return s;
}

void caso_aleatorio(Relato& r) {
  std::mt19937 gerador(20261217);
  std::uniform_int_distribution<int> operacao(0, 5);
  Guardada g;
  Referencia m;
  std::string ultima;
  for (int passo = 0; passo < 5000 && r.falhas == 0; ++passo) {
    const int o = operacao(gerador);
    if (o <= 2) {
      const std::string t = texto_aleatorio(gerador);
      elem e = fazer(t, static_cast<char>('0' + passo % 64));
      ultima = "Inserir(" + aspas(t) + ")";
      const bool ok = g->Inserir(&e);
      if (ok != m.Inserir(e))
        r.falha("Inserir", ultima, ok ? "false" : "true", ok ? "true" : "false");
    } else if (o <= 4) {
      std::uniform_int_distribution<int> posicao(-1, g->Tamanho());
      const int p = posicao(gerador);
      ultima = "Remover(" + std::to_string(p) + ")";
      const elem x = g->Remover(p);
      const elem y = m.Remover(p);
      if (std::memcmp(x.info, y.info, std::strlen(y.info) + 1) != 0) {
        r.falha("Remover", ultima, aspas(y.info), aspas(texto(x)));
      }
    } else {
      elem e = fazer(texto_aleatorio(gerador));
      ultima = "Localizar(" + aspas(e.info) + ")";
      const int p = g->Localizar(&e);
      bool presente = false;
      for (elem x : m.elementos()) presente = presente || e.compara(&x) == 0;
      if ((p >= 0) != presente || (p >= 0 && (p >= g->Tamanho() || g->A[p].compara(&e) != 0))) {
        r.falha("Localizar", ultima, presente ? "a posição de um igual" : "-1", std::to_string(p));
      }
    }
    conferir_lista(r, "sequência", "passo " + std::to_string(passo) + ", depois de " + ultima, *g,
                   m.elementos());
    conferir_guardas(r, g, "sequência", "passo " + std::to_string(passo) + ", depois de " + ultima);
  }
}

const CasoDaLista* caso_chamado(const char* nome) {
  for (const CasoDaLista& c : casos_da_lista()) {
    if (std::strcmp(c.nome, nome) == 0) return &c;
  }
  return nullptr;
}

}  // namespace

Diferenca diferenca(const Textos& esperado, const Textos& obtido) {
  std::size_t d = 0;
  while (d < esperado.size() && d < obtido.size() && esperado[d] == obtido[d]) ++d;
  for (std::size_t antes : {2, 1, 0}) {
    const std::size_t s = d - std::min(d, antes);
    bool e = false;
    bool o = false;
    std::string je = janela(esperado, s, d, e);
    std::string jo = janela(obtido, s, d, o);
    if (e && o) return {je, jo, d};
  }
  return {sozinho(esperado, d), sozinho(obtido, d), d};
}

const std::vector<CasoDaLista>& casos_da_lista() {
  static const std::vector<CasoDaLista> casos = {
      {"elem", "elem() e compara", caso_elem, {}},
      {"lista_nova", "Lista(), Tamanho, Fim, Lista_vazia, Lista_cheia", caso_nova, {}},
      {"inserir_ordem",
       "Inserir na ordem, sem distinguir maiúsculas",
       caso_inserir_ordem,
       {"elem", "lista_nova"}},
      {"inserir_desempate",
       "Inserir: o desempate com o vizinho",
       caso_inserir_desempate,
       {"elem", "lista_nova"}},
      {"inserir_copia",
       "Inserir copia os 50 bytes, na ordem de chegada",
       caso_inserir_copia,
       {"elem", "lista_nova"}},
      {"inserir_da_lista",
       "Inserir(&A[k]), um elemento do próprio vetor A",
       caso_inserir_da_lista,
       {"elem", "lista_nova"}},
      {"inserir_cheia",
       "Inserir até 100; na lista cheia, false",
       caso_inserir_cheia,
       {"elem", "lista_nova"}},
      {"imprimir", "Imprimir", caso_imprimir, {"lista_nova"}},
      {"busbin", "busbin em partes da lista", caso_busbin, {"elem"}},
      {"localizar", "Localizar", caso_localizar, {"elem", "lista_nova", "busbin"}},
      {"buscar", "Buscar", caso_buscar, {"lista_nova"}},
      {"remover", "Remover", caso_remover, {"elem", "lista_nova"}},
      {"sequencia",
       "5000 operações ao acaso, comparadas com um modelo",
       caso_aleatorio,
       {"elem", "lista_nova", "inserir_ordem", "inserir_desempate", "inserir_copia",
        "inserir_cheia", "busbin", "localizar", "remover"}},
  };
  return casos;
}

bool rodar_caso(const CasoDaLista& caso) {
  Relato r;
  for (const char* nome : caso.depende) {
    const CasoDaLista* base = caso_chamado(nome);
    Relato calado;
    calado.calado = true;
    if (base != nullptr) base->rodar(calado);
    if (base == nullptr || calado.falhas > calado.sem_dependentes) {
      r.linha(calado.operacao,
              "não conferido: depende de " + calado.operacao + " (falhou em " + nome + ")");
      break;
    }
  }
  if (r.falhas == 0) caso.rodar(r);
  std::fflush(stdout);
  return r.falhas == 0;
}

// The sanitizers' options, built in, so that the environment of a
// student's code says nothing of the check.
#ifdef CONFERIR_OPCOES_SANITIZADORES
// NOLINTBEGIN(bugprone-reserved-identifier)
extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options() {
  return "detect_leaks=0:hard_rss_limit_mb=512:allocator_may_return_null=1";
}
extern "C" __attribute__((visibility("default"), used)) const char* __ubsan_default_options() {
  return "print_stacktrace=1";
}
// NOLINTEND(bugprone-reserved-identifier)
#endif

#ifndef CONFERIR_SEM_MAIN
namespace {

// "FICHA NOME ok" or "FICHA NOME falhou" on descriptor 3, when it is open.
void ficha(const char* ficha, const char* nome, bool passou) {
  if (fcntl(3, F_GETFD) == -1) return;
  const std::string linha = std::string(ficha) + " " + nome + (passou ? " ok\n" : " falhou\n");
  for (std::size_t feito = 0; feito < linha.size();) {
    const ssize_t n = write(3, linha.data() + feito, linha.size() - feito);
    if (n <= 0) return;
    feito += static_cast<std::size_t>(n);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    for (const CasoDaLista& c : casos_da_lista()) std::printf("%s %s\n", c.nome, c.descricao);
    return 0;
  }
  const CasoDaLista* caso = caso_chamado(argv[1]);
  if (caso == nullptr) {
    std::printf("caso desconhecido: %s\n", argv[1]);
    return 2;
  }
  const bool passou = rodar_caso(*caso);
  if (argc > 2) ficha(argv[2], caso->nome, passou);
  return passou ? 0 : 1;
}
#endif
