// The behaviours of a list with the interface of src/tad3.h, checked
// through that interface alone, so that any list written to it (struct or
// class, const or not, bodies in the header or in tad3.cpp) compiles with
// this file and is judged the same. conferir/conferir.py builds it with a
// student's tad3.h and tad3.cpp under the sanitizers and runs one case a
// process, so that a crash, a hang or a memory fault fails that case
// alone; tests/conferencia_test.cpp runs every case on this program's own
// list. Each failure is said in Portuguese: the operation, the call, what
// was expected and what came.
//
//   conferir_lista           lists the cases, one a line: name, then what it checks
//   conferir_lista NOME      runs one; exit status 0 when it passes
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "apoio.h"
#include "casos_comparacao.h"
#include "conferir_lista.h"
#include "tad3.h"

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

std::string lista_de(const Textos& t) {
  std::string s;
  for (const auto& x : t) s += (s.empty() ? "" : ", ") + aspas(x);
  if (s.size() > 60) s = s.substr(0, 57) + "...";
  return "[" + s + "]";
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
  }
  ~Guardada() { lista_->~Lista(); }
  Guardada(const Guardada&) = delete;
  Guardada& operator=(const Guardada&) = delete;

  Lista& operator*() { return *lista_; }
  Lista* operator->() { return lista_; }

  bool guardas_intactas() const {
    for (std::size_t i = 0; i < kGuarda; ++i) {
      if (mem_[i] != kPadrao || mem_[kGuarda + sizeof(Lista) + i] != kPadrao) return false;
    }
    return true;
  }
  std::vector<unsigned char> bytes() const {
    return {mem_.begin() + kGuarda, mem_.begin() + kGuarda + sizeof(Lista)};
  }

 private:
  std::vector<unsigned char> mem_ = std::vector<unsigned char>(sizeof(Lista) + 2 * kGuarda);
  Lista* lista_;
};

Textos textos_de(Lista& l) {
  Textos t;
  for (int i = 0; i < l.nelem && i <= 100; ++i) t.emplace_back(l.A[i].info);
  return t;
}

bool inserir(Lista& l, const std::string& t, char marca = '#') {
  elem e = fazer(t, marca);
  return l.Inserir(&e);
}

std::string numerado(int i) {
  char t[8];
  std::snprintf(t, sizeof t, "e%03d", i);
  return t;
}

void encher(Lista& l) {
  for (int i = 0; i < 100; ++i) inserir(l, numerado(i));
}

void conferir_guardas(Relato& r, const Guardada& g, const std::string& depois) {
  if (!g.guardas_intactas()) {
    r.falha("memória", "depois de " + depois, "nada escrito fora do objeto Lista",
            "bytes mudados antes ou depois dele");
  }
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
  return aspas(v).substr(0, 70);
}

int sinal(int v) { return (v > 0) - (v < 0); }

// ---- The cases -------------------------------------------------------

void caso_elem(Relato& r) {
  elem a;
  if (a.info[0] != '\0') r.falha("elem()", "elem a;", "a.info vazio", aspas(a.info));
  for (const CasoComparacao& c : kCasosComparacao) {
    elem x = fazer(c.a);
    elem y = fazer(c.b);
    const int s = sinal(x.compara(&y));
    if (s != c.esperado) {
      r.falha("compara", aspas(c.a) + ".compara(" + aspas(c.b) + ")",
              c.esperado < 0   ? "negativo"
              : c.esperado > 0 ? "positivo"
                               : "zero",
              s < 0   ? "negativo"
              : s > 0 ? "positivo"
                      : "zero");
    }
  }
}

void caso_nova(Relato& r) {
  Guardada g;
  Lista& l = *g;
  if (l.Tamanho() != 0) r.falha("Tamanho", "lista nova", "0", std::to_string(l.Tamanho()));
  if (l.Fim() != -1) r.falha("Fim", "lista nova", "-1", std::to_string(l.Fim()));
  if (!l.Lista_vazia()) r.falha("Lista_vazia", "lista nova", "true", "false");
  if (l.Lista_cheia()) r.falha("Lista_cheia", "lista nova", "false", "true");
  const std::string s = impresso(l);
  if (!s.empty()) r.falha("Imprimir", "lista nova", "nada", com_quebras(s));
  elem e = fazer("Teste de TADs");
  if (l.Localizar(&e) != -1) {
    r.falha("Localizar", "lista nova", "-1", std::to_string(l.Localizar(&e)));
  }
  if (l.Buscar(0) != nullptr) r.falha("Buscar", "Buscar(0) na lista nova", "NULL", "um ponteiro");
  const elem x = l.Remover(0);
  if (x.info[0] != '\0') r.falha("Remover", "Remover(0) na lista nova", "\"\"", aspas(x.info));
  if (l.Tamanho() != 0) r.falha("Remover", "Remover(0) na lista nova", "Tamanho() 0", "outro");
  conferir_guardas(r, g, "operações na lista nova");
}

struct CasoPosicao {
  Textos antes;
  const char* novo;
  Textos depois;
};

void inserir_casos(Relato& r, const std::vector<CasoPosicao>& casos) {
  for (const CasoPosicao& c : casos) {
    Guardada g;
    for (const auto& t : c.antes) inserir(*g, t);
    const bool ok = inserir(*g, c.novo);
    const std::string chamada = "Inserir(" + aspas(c.novo) + ") na lista " + lista_de(c.antes);
    if (!ok) r.falha("Inserir", chamada, "true", "false");
    if (textos_de(*g) != c.depois)
      r.falha("Inserir", chamada, lista_de(c.depois), lista_de(textos_de(*g)));
    if (g->Tamanho() != static_cast<int>(c.depois.size())) {
      r.falha("Inserir", chamada, "Tamanho() " + std::to_string(c.depois.size()),
              std::to_string(g->Tamanho()));
    }
    conferir_guardas(r, g, chamada);
  }
}

void caso_inserir_ordem(Relato& r) {
  inserir_casos(r, {
                       {{}, "meio", {"meio"}},
                       {{"b", "c", "d"}, "A", {"A", "b", "c", "d"}},
                       {{"b", "c", "d"}, "E", {"b", "c", "d", "E"}},
                       {{"b", "d", "f"}, "C", {"b", "C", "d", "f"}},
                       {{"a", "b"}, "", {"", "a", "b"}},
                       {{"abc", "abd"}, "ab", {"ab", "abc", "abd"}},
                       {{"d", "a", "c", "b"}, "B0", {"a", "b", "B0", "c", "d"}},
                       {{"Teste de TADs", "rpMKm jj WCEs", "RMWTu po ZEFs"},
                        "pXalI vt fGGs",
                        {"pXalI vt fGGs", "RMWTu po ZEFs", "rpMKm jj WCEs", "Teste de TADs"}},
                   });
}

void caso_inserir_desempate(Relato& r) {
  inserir_casos(r, {
                       {{"a", "abc", "z"}, "Abc", {"a", "Abc", "abc", "z"}},
                       {{"a", "ABC", "z"}, "abc", {"a", "ABC", "abc", "z"}},
                       {{"abc", "Abc"}, "ABC", {"Abc", "ABC", "abc"}},
                       {{"ABC", "Abc"}, "abc", {"ABC", "Abc", "abc"}},
                       {{"Teste de TADs"}, "TESTE DE TADS", {"TESTE DE TADS", "Teste de TADs"}},
                   });
}

void caso_inserir_copia(Relato& r) {
  Guardada g;
  inserir(*g, "a");
  inserir(*g, "z");
  for (char marca : {'1', '2', '3'}) inserir(*g, "mesmo", marca);
  const Textos esperado{"a", "mesmo", "mesmo", "mesmo", "z"};
  const std::string chamada = "Inserir(\"mesmo\") três vezes na lista [\"a\", \"z\"]";
  if (textos_de(*g) != esperado)
    r.falha("Inserir", chamada, lista_de(esperado), lista_de(textos_de(*g)));
  std::string marcas;
  for (int p = 1; p <= 3 && p < g->Tamanho(); ++p) marcas += g->A[p].info[49];
  if (marcas != "123") {
    r.falha("Inserir", chamada,
            "as três cópias inteiras (50 bytes), na ordem de chegada: info[49] 1, 2, 3",
            "info[49] " + aspas(marcas));
  }
  elem longo = fazer(std::string(49, 'm'), '\0');
  g->Inserir(&longo);
  if (std::memcmp(g->A[4].info, longo.info, sizeof longo.info) != 0) {  // after the "mesmo"s
    r.falha("Inserir", "Inserir de um texto de 49 caracteres", "os 50 bytes copiados",
            "outros bytes");
  }
  conferir_guardas(r, g, chamada);
}

void caso_inserir_cheia(Relato& r) {
  Guardada g;
  for (int i = 99; i >= 0; --i) {
    if (g->Lista_cheia()) {
      r.falha("Lista_cheia", "com " + std::to_string(g->Tamanho()) + " elementos", "false", "true");
      break;
    }
    if (!inserir(*g, numerado(i))) {
      r.falha(
          "Inserir",
          "Inserir(" + aspas(numerado(i)) + ") com " + std::to_string(g->Tamanho()) + " elementos",
          "true", "false");
      return;
    }
  }
  if (!g->Lista_cheia()) r.falha("Lista_cheia", "com 100 elementos", "true", "false");
  if (g->Tamanho() != 100 || g->Fim() != 99) {
    r.falha("Tamanho e Fim", "com 100 elementos", "100 e 99",
            std::to_string(g->Tamanho()) + " e " + std::to_string(g->Fim()));
  }
  for (int i = 0; i < 100 && i < g->Tamanho(); ++i) {
    if (g->A[i].info != numerado(i)) {
      r.falha("Inserir", "100 elementos, cada um na frente",
              "A[" + std::to_string(i) + "] " + aspas(numerado(i)), aspas(g->A[i].info));
      break;
    }
  }
  const std::vector<unsigned char> antes = g.bytes();
  for (const char* t : {"", "e050", "zzz"}) {
    const bool ok = inserir(*g, t);
    const std::string chamada = "Inserir(" + aspas(t) + ") na lista cheia";
    if (ok) r.falha("Inserir", chamada, "false", "true");
    if (g.bytes() != antes) r.falha("Inserir", chamada, "a lista sem mudança", "bytes mudados");
  }
  conferir_guardas(r, g, "encher a lista");
}

void caso_imprimir(Relato& r) {
  Guardada g;
  for (const char* t : {"beta", "Alfa", "gama"}) inserir(*g, t);
  const std::string s = impresso(*g);
  if (s != "Alfa\nbeta\ngama\n") {
    r.falha("Imprimir", "na lista [\"Alfa\", \"beta\", \"gama\"]",
            com_quebras("Alfa\nbeta\ngama\n"), com_quebras(s));
  }
}

void caso_localizar(Relato& r) {
  Guardada um;
  inserir(*um, "Teste de TADs");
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
      r.falha("Localizar", "Localizar(" + aspas(c.texto) + ") na lista [\"Teste de TADs\"]",
              std::to_string(c.posicao), std::to_string(p));
    }
  }
  Guardada g;
  encher(*g);
  for (int i = 0; i < 100; ++i) {
    elem e = fazer(numerado(i));
    const int p = g->Localizar(&e);
    if (p != i) {
      r.falha("Localizar", "Localizar(" + aspas(numerado(i)) + ") na lista cheia",
              std::to_string(i), std::to_string(p));
    }
  }
  std::vector<std::string> ausentes{"", "a", "e", "e0", "e100", "f", "\xff"};
  for (int i = 0; i < 100; ++i) ausentes.push_back(numerado(i) + "5");
  for (const auto& t : ausentes) {
    elem e = fazer(t);
    const int p = g->Localizar(&e);
    if (p != -1) {
      r.falha("Localizar", "Localizar(" + aspas(t) + ") na lista cheia, sem esse texto", "-1",
              std::to_string(p));
    }
  }
  Guardada v;
  for (const char* t : {"a", "b", "c", "mesmo", "MESMO", "x", "y"}) inserir(*v, t);
  elem e = fazer("Mesmo");
  const int p = v->Localizar(&e);
  if (p != 3 && p != 4) {
    r.falha("Localizar", "Localizar(\"Mesmo\") com \"mesmo\" e \"MESMO\" em 3 e 4", "3 ou 4",
            std::to_string(p));
  }
  conferir_guardas(r, g, "Localizar");
}

void caso_busbin(Relato& r) {
  Guardada g;
  encher(*g);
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

void caso_buscar(Relato& r) {
  Guardada g;
  for (const char* t : {"a", "b", "c"}) inserir(*g, t);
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
  Guardada g;
  for (const char* t : {"a", "b", "c"}) inserir(*g, t);
  const std::vector<unsigned char> antes = g.bytes();
  for (int p : {-1, 3, 4, INT_MIN, INT_MAX}) {
    const elem x = g->Remover(p);
    const std::string chamada = "Remover(" + std::to_string(p) + ") na lista de 3";
    if (x.info[0] != '\0') r.falha("Remover", chamada, "\"\"", aspas(x.info));
    if (g.bytes() != antes) r.falha("Remover", chamada, "a lista sem mudança", "bytes mudados");
  }
  Guardada um;
  inserir(*um, "so", '7');
  const elem x = um->Remover(0);
  if (std::strcmp(x.info, "so") != 0 || x.info[49] != '7' || !um->Lista_vazia()) {
    r.falha("Remover", "Remover(0) na lista [\"so\"]", "\"so\" inteiro (50 bytes) e a lista vazia",
            aspas(x.info) + (um->Lista_vazia() ? "" : " e a lista não vazia"));
  }
  for (int p : {0, 50, 99}) {
    Guardada cheia;
    encher(*cheia);
    Textos esperado = textos_de(*cheia);
    esperado.erase(esperado.begin() + p);
    const elem y = cheia->Remover(p);
    const std::string chamada = "Remover(" + std::to_string(p) + ") na lista cheia";
    if (y.info != numerado(p) || y.info[49] != '#') {
      r.falha("Remover", chamada, aspas(numerado(p)) + " inteiro (50 bytes)", aspas(y.info));
    }
    if (cheia->Tamanho() != 99) {
      r.falha("Remover", chamada, "Tamanho() 99", std::to_string(cheia->Tamanho()));
    }
    if (textos_de(*cheia) != esperado) {
      r.falha("Remover", chamada, "os elementos depois dele uma posição antes",
              lista_de(textos_de(*cheia)));
    }
    conferir_guardas(r, cheia, chamada);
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
        r.falha("Remover", ultima, aspas(y.info), aspas(x.info));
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
    Textos esperado;
    for (const elem& x : m.elementos()) esperado.emplace_back(x.info);
    if (textos_de(*g) != esperado) {
      r.falha("sequência", "passo " + std::to_string(passo) + ", depois de " + ultima,
              lista_de(esperado), lista_de(textos_de(*g)));
    }
    if (!g.guardas_intactas()) conferir_guardas(r, g, ultima);
  }
}

}  // namespace

const std::vector<CasoDaLista>& casos_da_lista() {
  static const std::vector<CasoDaLista> casos = {
      {"elem", "elem() e compara", caso_elem},
      {"lista_nova", "Lista(), Tamanho, Fim, Lista_vazia, Lista_cheia", caso_nova},
      {"inserir_ordem", "Inserir na ordem, sem distinguir maiúsculas", caso_inserir_ordem},
      {"inserir_desempate", "Inserir: o desempate com o vizinho", caso_inserir_desempate},
      {"inserir_copia", "Inserir copia os 50 bytes, na ordem de chegada", caso_inserir_copia},
      {"inserir_cheia", "Inserir até 100; na lista cheia, false", caso_inserir_cheia},
      {"imprimir", "Imprimir", caso_imprimir},
      {"localizar", "Localizar", caso_localizar},
      {"busbin", "busbin em partes da lista", caso_busbin},
      {"buscar", "Buscar", caso_buscar},
      {"remover", "Remover", caso_remover},
      {"sequencia", "5000 operações ao acaso, comparadas com um modelo", caso_aleatorio},
  };
  return casos;
}

bool rodar_caso(const CasoDaLista& caso) {
  Relato r;
  caso.rodar(r);
  std::fflush(stdout);
  return r.falhas == 0;
}

#ifndef CONFERIR_SEM_MAIN
int main(int argc, char** argv) {
  if (argc < 2) {
    for (const CasoDaLista& c : casos_da_lista()) std::printf("%s %s\n", c.nome, c.descricao);
    return 0;
  }
  for (const CasoDaLista& c : casos_da_lista()) {
    if (std::strcmp(c.nome, argv[1]) == 0) return rodar_caso(c) ? 0 : 1;
  }
  std::printf("caso desconhecido: %s\n", argv[1]);
  return 2;
}
#endif
