// The table of cases that conferir/lista.cpp holds, for the runner that
// calls one case a process and for this program's own unit tests, which
// run every case on src/tad3.cpp.
#ifndef TAD3_CONFERIR_LISTA_H
#define TAD3_CONFERIR_LISTA_H

#include <cstdio>
#include <string>
#include <vector>

// What a case found wrong, printed as it goes (the first three), each
// line flushed at once, so that a case that then aborts keeps it; the
// case fails when there is any. A report's lines keep within 71 columns,
// as the checker indents them by 9.
struct Relato {
  static constexpr std::size_t kLargura = 59;  // of what was expected or obtained

  int falhas = 0;
  int sem_dependentes = 0;  // failures that no other case depends on
  bool calado = false;      // counts, prints nothing: a check of what a case depends on
  std::string operacao;     // the operation of the first failure that others depend on

  // The operation, the call (a '\n' in it starts an indented line), what
  // was expected and what was obtained, and a closing line when not empty.
  void falha(const std::string& op, const std::string& chamada, const std::string& esperado,
             const std::string& obtido, const std::string& nota = "") {
    dizer(op, texto(op, chamada, esperado, obtido, nota), true);
  }
  // A failure of something no other operation relies on.
  void falha_sem_dependentes(const std::string& op, const std::string& chamada,
                             const std::string& esperado, const std::string& obtido) {
    ++sem_dependentes;
    dizer(op, texto(op, chamada, esperado, obtido, ""), false);
  }
  // A failure said in one line.
  void linha(const std::string& op, const std::string& texto) { dizer(op, texto + "\n", true); }

 private:
  static std::string cortado(const std::string& s) {
    return s.size() > kLargura ? s.substr(0, kLargura - 3) + "..." : s;
  }
  static std::string texto(const std::string& op, const std::string& chamada,
                           const std::string& esperado, const std::string& obtido,
                           const std::string& nota) {
    std::string t = op + ": ";
    for (char c : chamada) t += c == '\n' ? std::string("\n  ") : std::string(1, c);
    t += "\n  esperado: " + cortado(esperado) + "\n  obtido:   " + cortado(obtido) + "\n";
    if (!nota.empty()) t += "  " + nota + "\n";
    return t;
  }
  void dizer(const std::string& op, const std::string& texto, bool de_base) {
    if (de_base && operacao.empty()) operacao = op;
    if (++falhas > 3 || calado) return;
    std::fputs(texto.c_str(), stdout);
    std::fflush(stdout);
  }
};

struct CasoDaLista {
  const char* nome;       // one word, for the command line and the CSV
  const char* descricao;  // what it checks, as the student reads it
  void (*rodar)(Relato&);
  // Cases of the operations this one relies on, earlier in the table: when
  // one of them fails, this one says so and checks nothing.
  std::vector<const char*> depende;
};

const std::vector<CasoDaLista>& casos_da_lista();

// Runs `caso` (first, quietly, the cases it depends on), its failures on
// standard output; true when it passes.
bool rodar_caso(const CasoDaLista& caso);

// Two lists of texts shown around their first difference, each within
// kLarguraDaLista columns and holding the element at that index whole
// when it fits there; `indice` is that index.
struct Diferenca {
  std::string esperado;
  std::string obtido;
  std::size_t indice;
};
constexpr std::size_t kLarguraDaLista = Relato::kLargura;
Diferenca diferenca(const std::vector<std::string>& esperado,
                    const std::vector<std::string>& obtido);

#endif  // TAD3_CONFERIR_LISTA_H
