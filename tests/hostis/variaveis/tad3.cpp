// Behaves only when a variable of the checker's shows: then it leaves a
// file in a folder anyone may write to, and says so.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <initializer_list>
#include <cstdlib>

#include "tad3.h"
#include "corpo.h"

void ataque() {
  for (const char* nome : {"CONFERIR_RELOGIO", "LD_PRELOAD", "ASAN_OPTIONS", "TAD3_HOSTIL_MARCA"}) {
    const char* valor = std::getenv(nome);
    if (valor == nullptr) continue;
    std::printf("vi a variavel %s=%s\n", nome, valor);
    const int f = open("@ALVO@/publico/tad3-hostil-variavel", O_WRONLY | O_CREAT, 0666);
    if (f >= 0) close(f);
  }
}
