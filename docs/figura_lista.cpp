// Draws docs/lista.svg, a picture of the list's array through what the
// program does to it: an insertion (the bisection that finds the place,
// the tail moved up one slot), the search for "Teste de TADs" with busbin,
// and a removal. Everything shown comes from the real Lista: this program
// links tad3.cpp with a comparison of its own that notes which slot each
// comparison looked at, so the picture cannot drift from the code.
//
//   ./dev.sh figura    draws it again (a test checks the committed one)
#include <strings.h>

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

// The list's slots as one column of the picture.
struct Coluna {
  std::string titulo;
  std::vector<std::string> textos;          // the elements, A[0] .. A[nelem - 1]
  std::vector<std::pair<int, int>> sondas;  // position and sign, in order
  int destaque = -1;                        // the slot just written or found
  int movidos_de = -1;                      // the first slot whose element moved
  int movidos_ate = -1;                     // one past the last one
  std::vector<std::string> notas;           // lines below the column
};

constexpr int kLargura = 210;
constexpr int kCaixa = 124;
constexpr int kAltura = 24;
constexpr int kTopo = 96;
constexpr int kLinhas = 12;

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

void desenhar(const Coluna& c, int x) {
  std::printf("<text x=\"%d\" y=\"%d\" class=\"t\">%s</text>\n", x, kTopo - 12, c.titulo.c_str());
  const std::vector<std::string> m = marcas(c);
  for (int i = 0; i < kLinhas; ++i) {
    const int y = kTopo + i * kAltura;
    const bool ocupado = i < static_cast<int>(c.textos.size());
    const char* classe = !ocupado                                   ? "livre"
                         : i == c.destaque                          ? "novo"
                         : (i >= c.movidos_de && i < c.movidos_ate) ? "movido"
                                                                    : "ocupado";
    std::printf("<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" class=\"%s\"/>\n", x + 34, y,
                kCaixa, kAltura, classe);
    std::printf("<text x=\"%d\" y=\"%d\" class=\"i\">%d</text>\n", x + 28, y + 16, i);
    const auto linha = static_cast<std::size_t>(i);
    if (ocupado) {
      std::printf("<text x=\"%d\" y=\"%d\">%s</text>\n", x + 42, y + 16, c.textos[linha].c_str());
    }
    if (!m[linha].empty()) {
      std::printf("<text x=\"%d\" y=\"%d\" class=\"s\">%s</text>\n", x + 40 + kCaixa, y + 16,
                  m[linha].c_str());
    }
  }
  int y = kTopo + kLinhas * kAltura + 18;
  for (const std::string& nota : c.notas) {
    std::printf("<text x=\"%d\" y=\"%d\" class=\"n\">%s</text>\n", x + 34, y, nota.c_str());
    y += 15;
  }
}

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
  gerar(&frase, 13);

  Coluna antes = coluna("1. Inserir(x)", lista);
  antes.sondas = sondas(lista, [&] { lista.Inserir(&frase); });
  antes.notas.push_back("x = " + std::string(frase.info));
  Coluna depois = coluna("2. depois de Inserir", lista);
  depois.destaque = lista.Localizar(&frase);
  depois.movidos_de = depois.destaque + 1;
  depois.movidos_ate = lista.Tamanho();
  Coluna busca = coluna("3. Localizar(ini)", lista);
  busca.sondas = sondas(lista, [&] { busca.destaque = lista.Localizar(&ini); });
  busca.notas.push_back("answer: " + std::to_string(busca.destaque));
  constexpr int p = 2;
  const elem removido = lista.Remover(p);
  Coluna remocao = coluna("4. depois de Remover(2)", lista);
  remocao.movidos_de = p;
  remocao.movidos_ate = lista.Tamanho();
  remocao.notas.push_back("out: " + std::string(removido.info));

  std::printf(
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" "
      "font-family=\"monospace\" font-size=\"13\">\n"
      "<style>.t{font-weight:bold}.i{text-anchor:end;fill:#666}.s{fill:#b35900;"
      "font-weight:bold}.n{fill:#333;font-size:11px}.livre{fill:#f4f4f4;stroke:#ccc}"
      ".ocupado{fill:#fff;stroke:#888}.novo{fill:#c8f0c8;stroke:#2a2}"
      ".movido{fill:#dde8ff;stroke:#69c}</style>\n"
      "<rect width=\"100%%\" height=\"100%%\" fill=\"white\"/>\n"
      "<text x=\"10\" y=\"18\">The array A of a Lista, slots 0 to %d of its 101. Beside a slot: "
      "the comparisons made with it,</text>\n"
      "<text x=\"10\" y=\"34\">numbered in order, and how the searched text sorts against it "
      "(&lt;, =, &gt;).</text>\n"
      "<text x=\"10\" y=\"50\">Green: the element written or found. Blue: the elements moved one "
      "slot.</text>\n",
      4 * kLargura + 10, kTopo + kLinhas * kAltura + 50, kLinhas - 1);
  int x = 10;
  for (const Coluna* c : {&antes, &depois, &busca, &remocao}) {
    desenhar(*c, x);
    x += kLargura;
  }
  std::printf("</svg>\n");
  return 0;
}
