// O ponto de entrada do tad3 (a função main): conecta o programa principal
// ao terminal, ao gerador pseudoaleatório da biblioteca padrão (semeado uma
// vez com a hora atual) e à pausa final da plataforma; depois converte o
// desfecho da execução em código de saída.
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

  Ambiente amb{in, out, sorteio, espera_do_console(in)};
  const Desfecho desfecho = executar(amb);
  if (desfecho == Desfecho::falha_na_saida) {
    std::fputs("tad3: nao foi possivel escrever na saida padrao\n", stderr);
  }
  return status_de_saida(desfecho);
}
