// Draws docs/lista.svg, a picture of the list's array through what the
// program does to it, one strip of slots per step, positions growing to
// the right as the list's comments picture them: an insertion as a run
// makes it (the walk from the end, which compares the new text with one
// element after another and shifts each that sorts after it one slot to
// the right), the one-step tie-break with the left neighbour, shown on a
// copy of the list (the program's own phrases never tie), the binary
// search for "Teste de TADs" with busbin, and a removal, which shifts the
// elements after the removed one a slot to the left, returns the removed
// one and leaves a stale copy past the list's end. Colour always comes
// with a mark, so the picture reads in grey too. It is 800 pixels wide,
// about the width a README is shown at, so that its 14-pixel text is not
// scaled down.
//
// The lists are the real Lista's: every strip shows its array as its own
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

// The comparisons of busbin(0, Fim(), x), one a call, and the range of
// each call.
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

// One step of the picture: the list's slots as a strip.
struct Passo {
  std::string titulo;
  int nelem = 0;
  std::vector<std::string> textos;          // the elements, A[0] .. A[nelem - 1]
  std::string velho;                        // a stale copy in A[nelem], if shown
  std::vector<Sonda> sondas;                // the comparisons, in order
  std::vector<std::pair<int, int>> faixas;  // the search's ranges, in order
  int destaque = -1;                        // the slot just written or found
  int movidos_de = -1;                      // the first slot whose element moved
  int movidos_ate = -1;                     // one past the last one
  const char* sentido = "";                 // the moved elements' mark: the way they went
  std::string rotulo = "x =";               // what names the box beside the title
  std::string fora;                         // in that box: x, or the removed element
  std::vector<std::string> notas;           // lines below the strip
};

constexpr int kLargura = 800;    // the picture's width
constexpr int kMargem = 28;      // left of A[0]: the ranges' numbers
constexpr int kCasa = 62;        // a slot's width: six characters
constexpr int kAlturaCasa = 56;  // a slot's height: three lines
constexpr int kCasas = 12;       // the slots shown, A[0] .. A[11]
constexpr int kLinha = 20;       // between two lines of a note or of the legend
constexpr int kPasso = 12;       // between the bars of two ranges
constexpr int kLetras = 6;       // a slot's line, in characters

// A text's width in pixels at 14 pixels, in a monospace font (about
// 0.6 em a character, rounded up).
int largura(const std::string& texto) {
  int letras = 0;
  for (const char c : texto) {
    if ((static_cast<unsigned char>(c) & 0xC0U) != 0x80U) ++letras;  // not inside a UTF-8 sequence
  }
  return (letras * 17 + 1) / 2;
}

// A phrase as the lines of a slot: word after word, at most kLetras
// characters a line.
std::vector<std::string> quebrar(const std::string& texto) {
  std::vector<std::string> linhas;
  std::string linha;
  std::size_t i = 0;
  while (i < texto.size()) {
    std::size_t fim = texto.find(' ', i);
    if (fim == std::string::npos) fim = texto.size();
    std::string palavra = texto.substr(i, fim - i);
    i = fim + 1;
    while (palavra.size() > kLetras) {  // too long for a line: cut
      if (!linha.empty()) linhas.push_back(linha);
      linhas.push_back(palavra.substr(0, kLetras));
      linha.clear();
      palavra.erase(0, kLetras);
    }
    if (linha.empty()) {
      linha = palavra;
    } else if (linha.size() + 1 + palavra.size() <= kLetras) {
      linha += " " + palavra;
    } else {
      linhas.push_back(linha);
      linha = palavra;
    }
  }
  if (!linha.empty()) linhas.push_back(linha);
  return linhas;
}

// The picture's body, written before its height is known.
std::string svg;

template <typename... Args>
void escrever(const char* formato, Args... args) {
  char linha[1024];
  std::snprintf(linha, sizeof linha, formato, args...);
  svg += linha;
}

Passo passo(const std::string& titulo, Lista& lista) {
  Passo c;
  c.titulo = titulo;
  c.nelem = lista.nelem;
  for (int i = 0; i < lista.Tamanho(); ++i) c.textos.emplace_back(lista.A[i].info);
  return c;
}

// The comparisons made with each slot, as "1&lt; 5&gt;".
std::vector<std::string> marcas(const Passo& c) {
  std::vector<std::string> m(kCasas);
  for (std::size_t n = 0; n < c.sondas.size(); ++n) {
    std::string& marca = m[static_cast<std::size_t>(c.sondas[n].first)];
    marca += (marca.empty() ? "" : " ") + std::to_string(n + 1) + c.sondas[n].second;
  }
  return m;
}

const char* classe_da_casa(const Passo& c, int i) {
  if (i == static_cast<int>(c.textos.size()) && !c.velho.empty()) return "velho";
  if (i >= static_cast<int>(c.textos.size())) return "livre";
  if (i == c.destaque) return "novo";
  if (i >= c.movidos_de && i < c.movidos_ate) return "movido";
  return "ocupado";
}

const char* marca_da_classe(const Passo& c, const std::string& classe) {
  if (classe == "novo") return "&#9670;";  // a diamond
  if (classe == "movido") return c.sentido;
  if (classe == "velho") return "&#215;";  // a cross
  return "";
}

int x_da_casa(int i) { return kMargem + i * kCasa; }

// One step, its title's line at y; answers where the next one starts.
int desenhar(const Passo& c, int y) {
  escrever("<text x=\"%d\" y=\"%d\" class=\"t\">%s</text>\n", kMargem, y + 16, c.titulo.c_str());
  if (!c.fora.empty()) {  // x, or what Remover returned, in a box of its own
    const int x = kMargem + largura(c.titulo) + 20;
    escrever("<text x=\"%d\" y=\"%d\">%s</text>\n", x, y + 16, c.rotulo.c_str());
    const int caixa = x + largura(c.rotulo) + 8;
    escrever("<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"22\" class=\"x\"/>\n", caixa, y,
             largura(c.fora) + 12);
    escrever("<text x=\"%d\" y=\"%d\">%s</text>\n", caixa + 6, y + 16, c.fora.c_str());
  }
  escrever("<text x=\"%d\" y=\"%d\" class=\"n\" text-anchor=\"end\">nelem = %d</text>\n",
           x_da_casa(kCasas), y + 16, c.nelem);

  const int topo = y + 50;  // the slots' top
  const std::vector<std::string> m = marcas(c);
  for (int i = 0; i < kCasas; ++i) {
    const int x = x_da_casa(i);
    const std::string classe = classe_da_casa(c, i);
    escrever("<text x=\"%d\" y=\"%d\" class=\"i\">%d</text>\n", x + kCasa / 2, topo - 5, i);
    escrever("<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" class=\"%s\"/>\n", x, topo, kCasa,
             kAlturaCasa, classe.c_str());
    const auto casa = static_cast<std::size_t>(i);
    const std::string& texto = casa < c.textos.size()    ? c.textos[casa]
                               : casa == c.textos.size() ? c.velho
                                                         : std::string();
    int linha_y = topo + 17;
    for (const std::string& linha : quebrar(texto)) {
      escrever("<text x=\"%d\" y=\"%d\"%s>%s</text>\n", x + 5, linha_y,
               casa < c.textos.size() ? "" : " class=\"v\"", linha.c_str());
      linha_y += 16;
    }
    // The mark at the right of the middle line, a phrase's shortest word.
    const char* marca = marca_da_classe(c, classe);
    if (*marca != '\0') {
      escrever("<text x=\"%d\" y=\"%d\" class=\"m\" text-anchor=\"end\">%s</text>\n", x + kCasa - 5,
               topo + 33, marca);
    }
    if (!m[casa].empty()) {
      escrever("<text x=\"%d\" y=\"%d\" class=\"s\">%s</text>\n", x + kCasa / 2,
               topo + kAlturaCasa + 18, m[casa].c_str());
    }
  }
  y = topo + kAlturaCasa + (c.sondas.empty() ? 0 : 18);

  // Each range of the search as a bar below the slots, numbered by its call.
  for (std::size_t k = 0; k < c.faixas.size(); ++k) {
    const int barra = y + kPasso * static_cast<int>(k + 1);
    const int x1 = x_da_casa(c.faixas[k].first) + 4;
    const int x2 = x_da_casa(c.faixas[k].second + 1) - 4;
    escrever("<line x1=\"%d\" y1=\"%d\" x2=\"%d\" y2=\"%d\" class=\"faixa\"/>\n", x1, barra, x2,
             barra);
    escrever("<text x=\"%d\" y=\"%d\" class=\"p\">%zu</text>\n", x1 - 4, barra + 5, k + 1);
  }
  y += kPasso * static_cast<int>(c.faixas.size());

  y += 4;
  for (const std::string& nota : c.notas) {
    y += kLinha;
    escrever("<text x=\"%d\" y=\"%d\" class=\"n\">%s</text>\n", kMargem, y, nota.c_str());
  }
  y += 14;
  escrever("<line x1=\"%d\" y1=\"%d\" x2=\"%d\" y2=\"%d\" class=\"r\"/>\n", kMargem, y,
           x_da_casa(kCasas), y);
  return y + 12;
}

// A sample of the legend: a slot of class `classe` with its mark, and what
// it means. Answers where the next one starts.
int amostra(int x, int y, const char* classe, const char* marca, const char* texto) {
  escrever("<rect x=\"%d\" y=\"%d\" width=\"22\" height=\"20\" class=\"%s\"/>\n", x, y - 15,
           classe);
  escrever("<text x=\"%d\" y=\"%d\" class=\"m\" text-anchor=\"middle\">%s</text>\n", x + 11, y,
           marca);
  escrever("<text x=\"%d\" y=\"%d\">%s</text>\n", x + 28, y, texto);
  return x + 28 + largura(texto) + 24;
}

// The first word of a phrase.
std::string palavra(const char* frase) { return std::string(frase, std::strcspn(frase, " ")); }

// The legend above the steps. `lista` gives an example of the order: two
// neighbours that the exact comparison (strcmp) would put the other way.
int legenda(const Lista& lista, int y) {
  int i = 0;
  while (i + 1 < lista.Tamanho() && std::strcmp(lista.A[i].info, lista.A[i + 1].info) < 0) ++i;
  assert(i + 1 < lista.Tamanho() && lista.A[i].compara(&lista.A[i + 1]) < 0);
  escrever(
      "<text x=\"%d\" y=\"%d\">O vetor A: as posições 0 a %d das %d, contadas a partir de 0, "
      "como no código.</text>\n",
      kMargem, y, kCasas - 1, Lista::MAXIMO + 1);
  y += kLinha;
  escrever(
      "<text x=\"%d\" y=\"%d\">Ordem crescente, sem distinguir maiúsculas de minúsculas: "
      "%s vem antes de %s.</text>\n",
      kMargem, y, palavra(lista.A[i].info).c_str(), palavra(lista.A[i + 1].info).c_str());
  y += kLinha;
  escrever(
      "<text x=\"%d\" y=\"%d\">Sob uma posição, <tspan class=\"c\">3&lt;</tspan>: na 3ª "
      "comparação, "
      "x vem antes do elemento (= igual, &gt; depois).</text>\n",
      kMargem, y);
  y += kLinha + 8;
  int x = amostra(kMargem, y, "novo", "&#9670;", "escrito ou encontrado");
  x = amostra(x, y, "movido", "&#8594;", "deslocado para a direita");
  amostra(x, y, "movido", "&#8592;", "para a esquerda");
  y += kLinha + 8;
  x = amostra(kMargem, y, "velho", "&#215;", "cópia antiga, fora da lista");
  amostra(x, y, "livre", "", "posição livre");
  return y + 20;
}

// The notes of an insertion's step: what each comparison of the walk and
// of the tie-break decided.
void anotar_insercao(Passo& c, int lugar) {
  const int n = static_cast<int>(c.sondas.size());
  int passou = 0;
  while (passou < n && c.sondas[static_cast<std::size_t>(passou)].second == "&lt;") ++passou;
  if (passou > 0) {
    const std::string quais = passou == 1   ? std::string("1")
                              : passou == 2 ? std::string("1 e 2")
                                            : "1 a " + std::to_string(passou);
    c.notas.push_back(quais + ": x vem antes; o elemento é deslocado uma posição para a direita.");
  }
  if (passou < n) {
    c.notas.push_back(std::to_string(passou + 1) + ": " +
                      (c.sondas[static_cast<std::size_t>(passou)].second == "="
                           ? "igual, sem distinguir maiúsculas de minúsculas; o laço para."
                           : "x vem depois; o laço para."));
  }
  if (passou + 1 < n) {
    c.notas.push_back(
        std::to_string(passou + 2) +
        (c.sondas[static_cast<std::size_t>(passou + 1)].second == "s&lt;"
             ? "s&lt;: pelo strcmp, x é menor; o vizinho também é deslocado para a direita."
             : "s&#8805;: pelo strcmp, x não é menor; o vizinho fica onde está."));
  }
  c.notas.push_back("x vai para A[" + std::to_string(lugar) + "].");
}

// Inserir(x) on `lista`: the step before it, with the comparisons, and
// the step after it. The list must put x where the steps shown do.
std::pair<Passo, Passo> inserir(Lista& lista, elem* x, const std::string& titulo,
                                const std::string& titulo_depois) {
  Passo antes = passo(titulo, lista);
  int lugar = -1;
  std::tie(antes.sondas, lugar) = passos_de_inserir(lista, x);
  antes.fora = x->info;
  anotar_insercao(antes, lugar);
  [[maybe_unused]] const int tamanho = lista.Tamanho();
  [[maybe_unused]] const bool inseriu = lista.Inserir(x);
  assert(inseriu && lista.Tamanho() == tamanho + 1 &&
         std::strcmp(lista.A[lugar].info, x->info) == 0);
  Passo depois = passo(titulo_depois, lista);
  depois.destaque = lugar;
  depois.movidos_de = lugar + 1;
  depois.movidos_ate = lista.Tamanho();
  depois.sentido = "&#8594;";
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

  int y = legenda(lista, 24);

  auto [antes, depois] = inserir(lista, &frase, "1. Inserir(x)", "2. depois de Inserir(x)");
  depois.notas.push_back("x ocupa A[" + std::to_string(depois.destaque) +
                         "]; os seguintes foram deslocados uma posição para a direita.");

  auto empate =
      inserir(copia, &variante, "3. desempate (numa cópia da lista do passo 1)", "").first;

  Passo busca = passo("4. Localizar(x)", lista);
  passos_de_busbin(lista, &ini, busca.sondas, busca.faixas);
  busca.destaque = lista.Localizar(&ini);
  assert(busca.destaque == busca.sondas.back().first && busca.sondas.back().second == "=");
  busca.fora = ini.info;
  busca.notas.push_back("Busca binária, busbin(0, " + std::to_string(lista.Fim()) +
                        ", x): a barra k é o intervalo da chamada k.");
  busca.notas.push_back("Localizar retorna " + std::to_string(busca.destaque) +
                        "; o programa mostra a posição + 1: \"esta na posicao " +
                        std::to_string(busca.destaque + 1) + "\".");

  constexpr int p = 2;
  const elem removido = lista.Remover(p);
  Passo remocao = passo("5. depois de Remover(" + std::to_string(p) + ")", lista);
  remocao.movidos_de = p;
  remocao.movidos_ate = lista.Tamanho();
  remocao.sentido = "&#8592;";
  remocao.velho = lista.A[lista.nelem].info;
  assert(std::strcmp(lista.A[lista.nelem].info, lista.A[lista.Fim()].info) == 0);
  remocao.rotulo = "retorna";
  remocao.fora = removido.info;
  remocao.notas.push_back("Os elementos seguintes foram deslocados uma posição para a esquerda.");
  remocao.notas.push_back("A[" + std::to_string(lista.nelem) +
                          "] continua com uma cópia do último elemento, fora da lista.");

  for (const Passo* c : {&antes, &depois, &empate, &busca, &remocao}) y = desenhar(*c, y);

  std::printf(
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" "
      "font-family=\"monospace\" font-size=\"14\">\n"
      "<style>.t{font-weight:bold}.i{fill:#666;font-size:12px;text-anchor:middle}.s{fill:#b35900;"
      "font-weight:bold;"
      "text-anchor:middle}.n{fill:#222}.m{fill:#222;font-weight:bold}"
      ".v{fill:#888}.livre{fill:#eee;stroke:#bbb}.velho{fill:#e4e4e4;stroke:#888;"
      "stroke-dasharray:4 2}.ocupado{fill:#fff;stroke:#888}.novo{fill:#c8f0c8;stroke:#2a2}"
      ".x{fill:#fff6d8;stroke:#b35900}.movido{fill:#dde8ff;stroke:#69c}.faixa{stroke:#b35900;"
      "stroke-width:3}.p{fill:#b35900;font-weight:bold;text-anchor:end}.r{stroke:#ddd}.c{fill:#"
      "b35900;font-weight:bold}</style>\n"
      "<rect width=\"100%%\" height=\"100%%\" fill=\"white\"/>\n%s</svg>\n",
      kLargura, y, svg.c_str());
  return 0;
}
