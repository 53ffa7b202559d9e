// Draws docs/lista.svg, a picture of the list's array through what the
// program does to it: an insertion (the bisection that finds the place,
// the one-step tie-break with the left neighbour, acting here, as the
// inserted text is a case-variant that sorts first under the exact
// comparison; the tail moved to the next slot, one row down), the search
// for "Teste de TADs" with busbin, and a removal, which moves the tail one
// row up and leaves a stale copy behind the list. Colour always comes
// with a mark, so the picture reads in grey too. Everything shown comes from the
// real Lista: this program links tad3.cpp with a comparison of its own
// that notes which slot each comparison looked at, so the picture cannot
// drift from the code. Its texts are in Portuguese, as the program's are.
//
//   ./dev.sh figura    draws it again (a test checks the committed one)
#include <strings.h>

#include <algorithm>
#include <cassert>
#include <cctype>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "comparacao.h"
#include "gerador.h"
#include "tad3.h"

namespace {

// A comparison with a slot of the list: which slot, and the sign of the
// answer (the searched text against the slot's).
struct Sonda {
  const char* slot;
  int ordem;
};

// The comparisons made, in order. The one datum here outside any object,
// as the comparison that notes them is a free function.
std::vector<Sonda> feitas;

// Runs `operacao` and answers the slots it compared with, as positions,
// each with its sign.
template <typename Operacao>
std::vector<std::pair<int, int>> sondas(const Lista& lista, Operacao operacao) {
  feitas.clear();
  operacao();
  std::vector<std::pair<int, int>> v;
  for (const Sonda& f : feitas) {
    v.emplace_back(static_cast<int>((f.slot - lista.A[0].info) / sizeof(elem)), f.ordem);
  }
  return v;
}

// The slots that a bisection still looks at before each of its
// comparisons, first to last slot: all of them at first; then a slot that
// sorts after the searched text rules out itself and every slot behind it,
// and one that does not, itself and every slot before it. Each comparison
// must fall inside its range, or the picture would lie.
std::vector<std::pair<int, int>> faixas(const std::vector<std::pair<int, int>>& sondas, int n) {
  std::vector<std::pair<int, int>> v;
  int primeiro = 0;
  int ultimo = n - 1;
  for (const auto& [posicao, ordem] : sondas) {
    assert(posicao >= primeiro && posicao <= ultimo);
    v.emplace_back(primeiro, ultimo);
    if (ordem < 0) {
      ultimo = posicao - 1;
    } else {
      primeiro = posicao + 1;
    }
  }
  return v;
}

// The list's slots as one column of the picture.
struct Coluna {
  std::string titulo;
  std::vector<std::string> textos;          // the elements, A[0] .. A[nelem - 1]
  std::string velho;                        // a stale copy in A[nelem], if shown
  std::vector<std::pair<int, int>> sondas;  // position and sign, in order
  std::vector<std::pair<int, int>> faixas;  // the bisection's ranges, in order
  int destaque = -1;                        // the slot just written or found
  int movidos_de = -1;                      // the first slot whose element moved
  int movidos_ate = -1;                     // one past the last one
  const char* sentido = "";                 // the moved elements' mark: the way they went
  std::vector<std::string> notas;           // lines below the column
};

constexpr int kLargura = 262;
constexpr int kCaixa = 124;
constexpr int kAltura = 24;
constexpr int kTopo = 150;
constexpr int kLinhas = 12;
constexpr int kPasso = 12;  // between the bars of two ranges

Coluna coluna(const std::string& titulo, const Lista& lista) {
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
    const int ordem = c.sondas[n].second;
    std::string& marca = m[static_cast<std::size_t>(c.sondas[n].first)];
    marca += (marca.empty() ? "" : " ") + std::to_string(n + 1) +
             (ordem < 0   ? "&lt;"
              : ordem > 0 ? "&gt;"
                          : "=");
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
  for (const std::string& nota : c.notas) {
    std::printf("<text x=\"%d\" y=\"%d\" class=\"n\">%s</text>\n", x + 4, y, nota.c_str());
    y += 17;
  }
}

// The legend above the columns, one line each.
constexpr const char* kLegenda[] = {
    "O vetor A de uma Lista: as posições 0 a 11 das suas 101. Os textos ficam em ordem "
    "crescente, sem distinguir",
    "maiúsculas de minúsculas (NLYmi vem antes de nnuLY). As posições contam a partir de 0, "
    "como no código; o diálogo",
    "mostra a posição + 1 (a resposta 8 de Localizar aparece como \"esta na posicao 9\").",
    "Ao lado de cada posição: as comparações feitas com ela, numeradas na ordem, e se o texto "
    "procurado vem antes (&lt;),",
    "é igual (=) ou vem depois (&gt;). Barras: as posições que a bisseção ainda examina antes "
    "da comparação de mesmo número.",
    "&#9670; verde: o elemento escrito ou encontrado. &#8595; ou &#8593; azul: os elementos que "
    "desceram ou subiram uma linha.",
    "&#215; tracejada: uma cópia antiga, fora da lista. Cinza: posições fora da lista.",
};

}  // namespace

// The comparison that the list's code calls, noting the slot it looks at
// (its second text is always the list's).
int comparar_sem_caixa(const char* a, const char* b) {
  const int ordem = strcasecmp(a, b);
  feitas.push_back({b, ordem});
  return ordem;
}

int main() {
  // The list as the program has it after ten insertions, and the next
  // phrase of the sequence.
  Lista lista;
  elem frase;
  std::snprintf(frase.info, sizeof frase.info, "%s", "Teste de TADs");
  const elem ini = frase;
  lista.Inserir(&frase);
  while (lista.Tamanho() < 10) {
    gerar(&frase, 13);
    lista.Inserir(&frase);
  }
  // x: a phrase of the list in capitals, which equals it ignoring case
  // and sorts first under the exact comparison, so that the tie-break acts.
  // (The program's own phrases never do: they differ even ignoring case.)
  constexpr int kVariante = 4;
  for (int i = 0; i < 13; ++i) {
    frase.info[i] =
        static_cast<char>(toupper(static_cast<unsigned char>(lista.A[kVariante].info[i])));
  }
  frase.info[13] = '\0';

  // The insertion: its first comparisons are lugar's bisection, and the
  // one after them, if any, is the tie-break's look at the left neighbour.
  Coluna antes = coluna("1. Inserir(x)", lista);
  int lugar_de_x = -1;
  const auto bissecao = sondas(lista, [&] { lugar_de_x = lista.lugar(&frase); });
  antes.faixas = faixas(bissecao, lista.Tamanho());
  antes.sondas = sondas(lista, [&] { lista.Inserir(&frase); });
  assert(antes.sondas.size() >= bissecao.size() &&
         std::equal(bissecao.begin(), bissecao.end(), antes.sondas.begin()));
  antes.notas.push_back("x (inserido) = " + std::string(frase.info));
  antes.notas.push_back("1 a " + std::to_string(bissecao.size()) + ": a bisseção (lugar) dá " +
                        std::to_string(lugar_de_x));
  assert(antes.sondas.size() == bissecao.size() + 1);
  const auto [vizinho, ordem] = antes.sondas.back();
  assert(ordem == 0);
  antes.notas.push_back(std::to_string(antes.sondas.size()) + ": desempate com A[" +
                        std::to_string(vizinho) + "], o vizinho");
  antes.notas.push_back("da esquerda: igual a x sem distinguir");
  antes.notas.push_back("maiúsculas, mas x é menor no");
  antes.notas.push_back("strcmp: x vai para antes dele");
  Coluna depois = coluna("2. depois de Inserir", lista);
  for (int i = 0; i < lista.Tamanho(); ++i) {
    if (std::string(lista.A[i].info) == frase.info) depois.destaque = i;
  }
  assert(depois.destaque == vizinho);
  depois.movidos_de = depois.destaque + 1;
  depois.movidos_ate = lista.Tamanho();
  depois.sentido = "&#8595;";
  depois.notas.push_back("x entrou em A[" + std::to_string(depois.destaque) + "], antes da");
  depois.notas.push_back("variante que já estava lá");

  Coluna busca = coluna("3. Localizar(ini)", lista);
  busca.sondas = sondas(lista, [&] { busca.destaque = lista.Localizar(&ini); });
  busca.faixas = faixas(busca.sondas, lista.Tamanho());
  busca.notas.push_back("ini = " + std::string(ini.info));
  busca.notas.push_back("resposta: " + std::to_string(busca.destaque));
  busca.notas.push_back("(no diálogo: posição " + std::to_string(busca.destaque + 1) + ")");

  constexpr int p = 2;
  const elem removido = lista.Remover(p);
  Coluna remocao = coluna("4. depois de Remover(2)", lista);
  remocao.movidos_de = p;
  remocao.movidos_ate = lista.Tamanho();
  remocao.sentido = "&#8593;";
  remocao.velho = lista.A[lista.nelem].info;
  remocao.notas.push_back("devolve: " + std::string(removido.info));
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
      ".ocupado{fill:#fff;stroke:#888}.novo{fill:#c8f0c8;stroke:#2a2}"
      ".movido{fill:#dde8ff;stroke:#69c}.faixa{stroke:#b35900;stroke-width:2}.p{fill:#b35900;font-"
      "size:12px;font-weight:bold;text-anchor:start}</style>\n"
      "<rect width=\"100%%\" height=\"100%%\" fill=\"white\"/>\n",
      4 * kLargura + 10, kTopo + kLinhas * kAltura + 130);
  for (int i = 0; i < linhas_da_legenda; ++i) {
    std::printf("<text x=\"10\" y=\"%d\">%s</text>\n", 18 + 16 * i, kLegenda[i]);
  }
  int x = 10;
  for (const Coluna* c : {&antes, &depois, &busca, &remocao}) {
    desenhar(*c, x);
    x += kLargura;
  }
  std::printf("</svg>\n");
  return 0;
}
