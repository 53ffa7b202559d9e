// The table of cases that conferir/lista.cpp holds, for the runner that
// calls one case a process and for this program's own unit tests, which
// run every case on src/tad3.cpp.
#ifndef TAD3_CONFERIR_LISTA_H
#define TAD3_CONFERIR_LISTA_H

#include <cstdio>
#include <string>
#include <vector>

// What a case found wrong, printed as it goes (the first three); the case
// fails when there is any.
struct Relato {
  int falhas = 0;
  void falha(const std::string& operacao, const std::string& chamada, const std::string& esperado,
             const std::string& veio) {
    if (++falhas > 3) return;
    std::printf("%s: %s\n  esperado: %s\n  veio:     %s\n", operacao.c_str(), chamada.c_str(),
                esperado.c_str(), veio.c_str());
  }
};

struct CasoDaLista {
  const char* nome;       // one word, for the command line and the CSV
  const char* descricao;  // what it checks, as the student reads it
  void (*rodar)(Relato&);
};

const std::vector<CasoDaLista>& casos_da_lista();

// Runs `caso`, its failures on standard output; true when it passes.
bool rodar_caso(const CasoDaLista& caso);

#endif  // TAD3_CONFERIR_LISTA_H
