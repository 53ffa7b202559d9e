#include "gerador.h"

#include <cassert>

namespace {

// Adds d to the signed 8-bit value c with 8-bit wrap-around: a sum of 128
// or more comes back as sum - 256, one below -128 as sum + 256.
int somar8(int c, int d) {
  int v = (c + d) % 256;
  if (v < 0) v += 256;
  return v >= 128 ? v - 256 : v;
}

// The byte ch as a signed 8-bit value, whatever the signedness of char.
int com_sinal(char ch) {
  const int v = static_cast<unsigned char>(ch);
  return v >= 128 ? v - 256 : v;
}

bool letra_ou_digito(int c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// Moves c, already shifted by k, until it is a letter, a digit or a space.
int reparar(int c, int k) {
  while (!letra_ou_digito(c) && c != ' ') {
    if (c >= 'z') {
      c = somar8(c, k - 75);
    } else if (c >= 'Z') {
      c = somar8(c, k + 6);
    } else if (c >= '9') {
      c = somar8(c, k + 7);
    } else {  // below '0', every negative value included
      c = k + 47;
    }
  }
  return c;
}

// The precondition of gerar: a phrase whose repair is known to end.
[[maybe_unused]] bool frase_valida(const elem* str, int l) {
  if (l < 0 || l >= 45) return false;
  if (l == 0) return true;
  const int ultimo = com_sinal(str->info[l - 1]);
  return letra_ou_digito(ultimo) || ultimo == ' ';
}

}  // namespace

void gerar(elem* str, int l) {
  assert(str != nullptr && frase_valida(str, l));
  for (int i = 0; i < l; ++i) {
    const int k = l - 1 - i;
    int c = com_sinal(str->info[i]);
    if (c != ' ') c = somar8(c, k);
    str->info[i] = static_cast<char>(reparar(c, k));
  }
  str->info[l] = '\0';
}
