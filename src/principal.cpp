// A entrada do tad3: liga o diálogo ao terminal, ao gerador
// pseudoaleatório da biblioteca padrão (semeado uma vez com a hora atual) e
// à espera final da plataforma; depois transforma o jeito como a execução
// terminou no status de saída.
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "console.h"
#include "main3.h"

int main() {
  Entrada in(ler_entrada_padrao);
  Saida out(escrever_saida_padrao);
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  auto sorteio = [](int tamanho) { return posicao_sorteada(std::rand(), RAND_MAX, tamanho); };

  Dialogo dialogo(in, out, sorteio, espera_do_console(in));
  const Desfecho desfecho = dialogo.executar();
  if (desfecho == Desfecho::falha_na_saida) {
    std::fputs("tad3: nao foi possivel escrever na saida padrao\n", stderr);
  }
  return status_de_saida(desfecho);
}
