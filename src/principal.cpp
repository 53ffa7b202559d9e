// tad3's entry: wires the dialogue to the console, to the standard
// pseudo-random generator seeded once with the current time, and to the
// platform's final wait; then turns how the run ended into the exit status.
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
