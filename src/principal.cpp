// tad3's entry: wires the dialogue to the console and to the standard
// pseudo-random generator, seeded once with the current time.
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iostream>

#include "main3.h"
#include "plataforma.h"

int main() {
  // Standard output is written in whole blocks, on a terminal too: the
  // dialogue flushes it itself when it is about to wait for the user.
  // (std::cout writes through stdout, so both share this buffer.)
  std::setvbuf(stdout, nullptr, _IOFBF, 1 << 16);
  std::cin.tie(nullptr);

  std::srand(static_cast<unsigned>(std::time(nullptr)));
  auto sorteio = [](int tamanho) { return posicao_sorteada(std::rand(), RAND_MAX, tamanho); };
  Dialogo dialogo(std::cin, std::cout, sorteio, entrada_e_terminal());
  const int status = dialogo.executar();

  std::cout.flush();
  if (!std::cout) {
    std::fputs("tad3: nao foi possivel escrever na saida padrao\n", stderr);
    return 1;
  }
  return status;
}
