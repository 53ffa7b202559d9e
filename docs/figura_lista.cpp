// Draws docs/lista.svg, a picture of the list's array through what the
// program does to it: an insertion as a run makes it (the walk from the
// end, which compares the new text with one element after another and
// moves each that sorts after it one slot on, one row down), the one-step
// tie-break with the left neighbour, shown apart on a copy of the list (the
// program's own phrases never tie), the binary search for "Teste de TADs"
// with busbin, and a removal, which moves the tail one row up, hands the
// removed element back and leaves a stale copy behind the list. Colour
// always comes with a mark, so the picture reads in grey too.
//
// The lists are the real Lista's: every column shows its array as its own
// operations left it. The comparisons and the search's ranges beside them
// are worked out here from the array and the steps the picture shows, and
// checked against what the list's operations did, so that the picture
// stays the same for any correct list and cannot drift from this one. Its
// texts are in Portuguese, as the program's are.
//
//   ./dev.sh figura    draws it again (a test checks the committed one)
#include <cassert>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "gerador.h"
#include "tad3.h"

namespace {

// A comparison with a slot: its position and what it found, as a mark
// ("&lt;", "=", "&gt;", or a longer word for the exact comparison).
using Sonda = std::pair<int, std::string>;

std::string sinal(int ordem) { return ordem < 0 ? "&lt;" : ordem > 0 ? "&gt;" : "="; }

// The comparisons of Inserir(x) on `lista` as it is before the call: the
// walk from the end looks at A[nelem - 1], A[nelem - 2], ... while x sorts
// before them; then, when the last one looked at equals x ignoring case,
// the tie-break looks at it once more, exactly (strcmp). Answers them and
// where x goes.
std::pair<std::vector<Sonda>, int> passos_de_inserir(Lista& lista, elem* x) {
  std::vector<Sonda> v;
  int i = lista.Tamanho();
  int ordem = -1;
  while (i > 0 && (ordem = x->compara(&lista.A[i - 1])) < 0) {
    v.emplace_back(i - 1, sinal(ordem));
    --i;
  }
  if (i > 0) v.emplace_back(i - 1, sinal(ordem));
  if (i > 0 && ordem == 0) {
    const bool menor = std::strcmp(x->info, lista.A[i - 1].info) < 0;
    v.emplace_back(i - 1, menor ? "s&lt;" : "s&#8805;");
    if (menor) --i;
  }
  return {v, i};
}

// The comparisons of busbin(0, Fim(), x) and the range each one looks in.
void passos_de_busbin(Lista& lista, elem* x, std::vector<Sonda>& sondas,
                      std::vector<std::pair<int, int>>& faixas) {
  int ini = 0;
  int fim = lista.Fim();
  while (ini <= fim) {
    const int med = (ini + fim) / 2;
    const int ordem = x->compara(&lista.A[med]);
    sondas.emplace_back(med, sinal(ordem));
    faixas.emplace_back(ini, fim);
    if (ordem == 0 || ini == fim) return;
    if (ordem < 0) {
      fim = med - 1;
    } else {
      ini = med + 1;
    }
  }
}

// The list's slots as one column of the picture.
struct Coluna {
  std::string titulo;
  std::vector<std::string> textos;          // the elements, A[0] .. A[nelem - 1]
  std::string velho;                        // a stale copy in A[nelem], if shown
  std::vector<Sonda> sondas;                // the comparisons, in order
  std::vector<std::pair<int, int>> faixas;  // the search's ranges, in order
  int destaque = -1;                        // the slot just written or found
  int movidos_de = -1;                      // the first slot whose element moved
  int movidos_ate = -1;                     // one past the last one
  const char* sentido = "";                 // the moved elements' mark: the way they went
  std::string fora;                         // x, outside the list: inserted or removed
  std::vector<std::string> notas;           // lines below the column
};

constexpr int kLargura = 262;
constexpr int kCaixa = 124;
constexpr int kAltura = 24;
constexpr int kTopo = 150;
constexpr int kLinhas = 12;
constexpr int kPasso = 12;  // between the bars of two ranges
constexpr int kColunas = 5;

Coluna coluna(const std::string& titulo, Lista& lista) {
  Coluna c;
  c.titulo = titulo;
  for (int i = 0; i < lista.Tamanho(); ++i) c.textos.emplace_back(lista.A[i].info);
  c.notas.push_back("nelem = " + std::to_string(lista.nelem));
  return c;
}

// The comparisons made with each slot, as "1&lt; 5&gt;".
std::vector<std::string> marcas(const Coluna& c) {
  std::vector<std::string> m(kLinhas);
  for (std::size_t n = 0; n < c.sondas.size(); ++n) {
    std::string& marca = m[static_cast<std::size_t>(c.sondas[n].first)];
    marca += (marca.empty() ? "" : " ") + std::to_string(n + 1) + c.sondas[n].second;
  }
  return m;
}

const char* classe_da_casa(const Coluna& c, int i) {
  if (i == static_cast<int>(c.textos.size()) && !c.velho.empty()) return "velho";
  if (i >= static_cast<int>(c.textos.size())) return "livre";
  if (i == c.destaque) return "novo";
  if (i >= c.movidos_de && i < c.movidos_ate) return "movido";
  return "ocupado";
}

// Each range as a bar beside the slots, numbered by its comparison.
void desenhar_faixas(const Coluna& c, int x) {
  for (std::size_t k = 0; k < c.faixas.size(); ++k) {
    const int bx = x + 34 + kCaixa + 6 + kPasso * static_cast<int>(k);
    const int y1 = kTopo + c.faixas[k].first * kAltura + 3;
    const int y2 = kTopo + (c.faixas[k].second + 1) * kAltura - 3;
    std::printf("<line x1=\"%d\" y1=\"%d\" x2=\"%d\" y2=\"%d\" class=\"faixa\"/>\n", bx, y1, bx,
                y2);
    std::printf("<text x=\"%d\" y=\"%d\" class=\"p\">%zu</text>\n", bx + 2, y1 + 11, k + 1);
  }
}

void desenhar(const Coluna& c, int x) {
  std::printf("<text x=\"%d\" y=\"%d\" class=\"t\">%s</text>\n", x, kTopo - 12, c.titulo.c_str());
  const std::vector<std::string> m = marcas(c);
  const int x_marcas = x + 34 + kCaixa + 10 + kPasso * static_cast<int>(c.faixas.size());
  for (int i = 0; i < kLinhas; ++i) {
    const int y = kTopo + i * kAltura;
    const char* classe = classe_da_casa(c, i);
    std::printf("<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" class=\"%s\"/>\n", x + 34, y,
                kCaixa, kAltura, classe);
    std::printf("<text x=\"%d\" y=\"%d\" class=\"i\">%d</text>\n", x + 28, y + 16, i);
    const auto linha = static_cast<std::size_t>(i);
    const std::string& texto = linha < c.textos.size()    ? c.textos[linha]
                               : linha == c.textos.size() ? c.velho
                                                          : std::string();
    if (!texto.empty()) {
      std::printf("<text x=\"%d\" y=\"%d\"%s>%s</text>\n", x + 40, y + 16,
                  linha < c.textos.size() ? "" : " class=\"v\"", texto.c_str());
    }
    const std::string classe_s = classe;
    const char* marca = classe_s == "novo"     ? "&#9670;"  // a diamond
                        : classe_s == "movido" ? c.sentido
                        : classe_s == "velho"  ? "&#215;"  // a cross
                                               : "";
    if (*marca != '\0') {
      std::printf("<text x=\"%d\" y=\"%d\" class=\"m\">%s</text>\n", x + 34 + kCaixa - 12, y + 16,
                  marca);
    }
    if (!m[linha].empty()) {
      std::printf("<text x=\"%d\" y=\"%d\" class=\"s\">%s</text>\n", x_marcas, y + 16,
                  m[linha].c_str());
    }
  }
  desenhar_faixas(c, x);
  int y = kTopo + kLinhas * kAltura + 20;
  if (!c.fora.empty()) {  // x, in a box of its own below the slots
    std::printf("<text x=\"%d\" y=\"%d\" class=\"i\">x</text>\n", x + 28, y + 10);
    std::printf("<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" class=\"x\"/>\n", x + 34, y - 6,
                kCaixa, kAltura);
    std::printf("<text x=\"%d\" y=\"%d\">%s</text>\n", x + 40, y + 10, c.fora.c_str());
    y += kAltura + 14;
  }
  for (const std::string& nota : c.notas) {
    std::printf("<text x=\"%d\" y=\"%d\" class=\"n\">%s</text>\n", x + 4, y, nota.c_str());
    y += 17;
  }
}

// The legend above the columns, one line each.
constexpr const char* kLegenda[] = {
    "O vetor A de uma Lista: as posições 0 a 11 das suas 101. Os textos ficam em ordem crescente, "
    "sem distinguir maiúsculas de minúsculas",
    "(NLYmi vem antes de nnuLY). As posições contam a partir de 0, como no código; o diálogo "
    "mostra a posição + 1 (a resposta %d de",
    "Localizar aparece como \"esta na posicao %d\").",
    "Ao lado de cada posição: as comparações feitas com ela, numeradas na ordem, e se x vem antes "
    "(&lt;), é igual (=) ou vem depois (&gt;);",
    "s&lt; é a comparação exata (strcmp) do desempate. Barras: as posições que a busca binária "
    "ainda examina antes da comparação de mesmo número.",
    "&#9670; verde: o elemento escrito ou encontrado. &#8595; ou &#8593; azul: os elementos que "
    "desceram ou subiram uma linha. x: o elemento que entra ou sai.",
    "&#215; tracejada: uma cópia antiga, fora da lista. Cinza: posições fora da lista.",
};

// The notes of an insertion's column: what each comparison of the walk
// and of the tie-break decided.
void anotar_insercao(Coluna& c, int lugar) {
  const int n = static_cast<int>(c.sondas.size());
  int passou = 0;
  while (passou < n && c.sondas[static_cast<std::size_t>(passou)].second == "&lt;") ++passou;
  if (passou > 0) {
    c.notas.push_back((passou == 1 ? std::string("1") : "1 a " + std::to_string(passou)) +
                      ": x vem antes; o elemento");
    c.notas.push_back("passa uma posição para a frente");
  }
  if (passou < n) {
    c.notas.push_back(std::to_string(passou + 1) + ": " +
                      (c.sondas[static_cast<std::size_t>(passou)].second == "="
                           ? "igual sem distinguir maiúsculas"
                           : "x vem depois: o laço para"));
  }
  if (passou + 1 < n) {
    c.notas.push_back(std::to_string(passou + 2) + ": desempate: no strcmp, x é");
    c.notas.push_back("menor: o vizinho também passa");
    c.notas.push_back("para a frente");
  }
  c.notas.push_back("x vai para A[" + std::to_string(lugar) + "]");
}

// Inserir(x) on `lista`: the column before it, with the comparisons, and
// the column after it. The list must put x where the steps shown do.
std::pair<Coluna, Coluna> inserir(Lista& lista, elem* x, const std::string& titulo,
                                  const std::string& titulo_depois) {
  Coluna antes = coluna(titulo, lista);
  int lugar = -1;
  std::tie(antes.sondas, lugar) = passos_de_inserir(lista, x);
  antes.fora = x->info;
  anotar_insercao(antes, lugar);
  [[maybe_unused]] const int tamanho = lista.Tamanho();
  [[maybe_unused]] const bool inseriu = lista.Inserir(x);
  assert(inseriu && lista.Tamanho() == tamanho + 1 &&
         std::strcmp(lista.A[lugar].info, x->info) == 0);
  Coluna depois = coluna(titulo_depois, lista);
  depois.destaque = lugar;
  depois.movidos_de = lugar + 1;
  depois.movidos_ate = lista.Tamanho();
  depois.sentido = "&#8595;";
  return {antes, depois};
}

}  // namespace

int main() {
  // The list as a run has it after ten insertions, and the eleventh
  // phrase, which the run inserts next.
  Lista lista;
  elem frase;
  std::snprintf(frase.info, sizeof frase.info, "%s", "Teste de TADs");
  elem ini = frase;
  lista.Inserir(&frase);
  while (lista.Tamanho() < 10) {
    gerar(&frase, 13);
    lista.Inserir(&frase);
  }
  gerar(&frase, 13);

  // The tie-break, on a copy: a phrase of the list in capitals equals it
  // ignoring case and is smaller under strcmp. The program's own phrases
  // never tie: they differ even ignoring case.
  Lista copia = lista;
  elem variante = ini;
  for (char* c = variante.info; *c != '\0'; ++c) {
    *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
  }

  auto [antes, depois] = inserir(lista, &frase, "1. Inserir(x)", "2. depois de Inserir");
  depois.notas.push_back("x entrou em A[" + std::to_string(depois.destaque) + "]; os de trás");
  depois.notas.push_back("desceram uma linha");

  auto empate = inserir(copia, &variante, "3. desempate (outra lista)", "").first;
  empate.notas.insert(empate.notas.begin() + 1, "(uma cópia da lista da coluna 1)");

  Coluna busca = coluna("4. Localizar(ini)", lista);
  passos_de_busbin(lista, &ini, busca.sondas, busca.faixas);
  busca.destaque = lista.Localizar(&ini);
  assert(busca.destaque == busca.sondas.back().first && busca.sondas.back().second == "=");
  busca.fora = ini.info;
  busca.notas.push_back("busca binária: busbin(0, " + std::to_string(lista.Fim()) + ", x)");
  busca.notas.push_back("resposta: " + std::to_string(busca.destaque));
  busca.notas.push_back("(no diálogo: posição " + std::to_string(busca.destaque + 1) + ")");

  constexpr int p = 2;
  const elem removido = lista.Remover(p);
  Coluna remocao = coluna("5. depois de Remover(2)", lista);
  remocao.movidos_de = p;
  remocao.movidos_ate = lista.Tamanho();
  remocao.sentido = "&#8593;";
  remocao.velho = lista.A[lista.nelem].info;
  remocao.fora = removido.info;
  remocao.notas.push_back("x: o que saiu de A[2], devolvido");
  remocao.notas.push_back("A[" + std::to_string(lista.nelem) + "]: cópia antiga, fora");
  remocao.notas.push_back("da lista");

  const int linhas_da_legenda = static_cast<int>(sizeof kLegenda / sizeof kLegenda[0]);
  std::printf(
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" "
      "font-family=\"monospace\" font-size=\"13\">\n"
      "<style>.t{font-weight:bold}.i{text-anchor:end;fill:#666}.s{fill:#b35900;"
      "font-weight:bold}.n{fill:#333}.m{fill:#333;font-weight:bold}.v{fill:#999}.livre{fill:#"
      "f4f4f4;"
      "stroke:#ccc}.velho{fill:#e4e4e4;stroke:#bbb;stroke-dasharray:4 2}"
      ".ocupado{fill:#fff;stroke:#888}.novo{fill:#c8f0c8;stroke:#2a2}.x{fill:#fff6d8;stroke:#"
      "b35900}"
      ".movido{fill:#dde8ff;stroke:#69c}.faixa{stroke:#b35900;stroke-width:2}.p{fill:#b35900;font-"
      "size:12px;font-weight:bold;text-anchor:start}</style>\n"
      "<rect width=\"100%%\" height=\"100%%\" fill=\"white\"/>\n",
      kColunas * kLargura + 10, kTopo + kLinhas * kAltura + 200);
  for (int i = 0; i < linhas_da_legenda; ++i) {
    std::printf("<text x=\"10\" y=\"%d\">", 18 + 16 * i);
    std::printf(kLegenda[i], busca.destaque,
                busca.destaque + 1);  // NOLINT: the legend's own formats
    std::printf("</text>\n");
  }
  int x = 10;
  for (const Coluna* c : {&antes, &depois, &empate, &busca, &remocao}) {
    desenhar(*c, x);
    x += kLargura;
  }
  std::printf("</svg>\n");
  return 0;
}
