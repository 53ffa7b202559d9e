/* The floor for a whole run of tad3: a C program that does the same I/O
 * and nothing else. It reads a transcript that tad3 wrote from standard
 * input and writes it to standard output with one write per wait, cut
 * where tad3 waits for the user: after the count prompt, after each
 * confirm prompt and after the final prompt, with the last newline on
 * its own, as tad3 writes it. */
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

/* The end of every prompt after which tad3 waits. */
static const char* const kEsperas[] = {"lista: ", "continuar: ", "continuar. . . "};

#define ESPERAS (sizeof kEsperas / sizeof kEsperas[0])

/* Sets proximo[k] to where prompt k next ends from `desde` on (tamanho
 * when it does not occur again). */
static void procurar(size_t* proximo, const char* texto, size_t tamanho, size_t desde, size_t k) {
  const size_t n = strlen(kEsperas[k]);
  const char* p = memmem(texto + desde, tamanho - desde, kEsperas[k], n);
  proximo[k] = p != NULL ? (size_t)(p - texto) + n : tamanho;
}

/* The end of the next piece that tad3 writes at once, from `desde`. The
 * prompts' next ends are kept in proximo from cut to cut, so the text is
 * scanned only once. */
static size_t corte(size_t* proximo, const char* texto, size_t tamanho, size_t desde) {
  size_t melhor = tamanho;
  for (size_t k = 0; k < ESPERAS; ++k) {
    if (desde == 0 || proximo[k] <= desde) procurar(proximo, texto, tamanho, desde, k);
    if (proximo[k] < melhor) melhor = proximo[k];
  }
  return melhor;
}

int main(void) {
  size_t capacidade = 1 << 20, tamanho = 0;
  char* texto = malloc(capacidade);
  if (texto == NULL) return 1;
  for (;;) {
    const ssize_t lidos = read(0, texto + tamanho, capacidade - tamanho);
    if (lidos <= 0) break;
    tamanho += (size_t)lidos;
    if (tamanho == capacidade) return 1;
  }
  size_t proximo[ESPERAS];
  for (size_t feito = 0; feito < tamanho;) {
    const size_t fim = corte(proximo, texto, tamanho, feito);
    if (write(1, texto + feito, fim - feito) != (ssize_t)(fim - feito)) return 1;
    feito = fim;
  }
  free(texto);
  return 0;
}
