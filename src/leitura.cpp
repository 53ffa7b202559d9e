#include "leitura.h"

#include <cassert>
#include <climits>

namespace {

// The white space that scanf's " " and "%d" skip.
bool espaco(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool digito(int c) { return c >= '0' && c <= '9'; }

// Skips white space, newlines included; false when input ends first.
bool pular_espacos(Entrada& in) {
  while (espaco(in.espiar())) in.ler();
  return in.espiar() != Entrada::kFim;
}

}  // namespace

Leitura ler_numero(Entrada& in, int* n) {
  assert(n != nullptr);
  if (!pular_espacos(in)) return Leitura::fim_da_entrada;
  bool negativo = false;
  int c = in.espiar();
  if (c == '+' || c == '-') {
    negativo = (c == '-');
    in.ler();
    c = in.espiar();
    if (c == Entrada::kFim) return Leitura::fim_da_entrada;
  }
  if (!digito(c)) return Leitura::invalida;
  const long long limite = negativo ? -static_cast<long long>(INT_MIN) : INT_MAX;
  long long valor = 0;
  bool fora = false;
  for (; digito(c); c = in.espiar()) {
    in.ler();
    valor = valor * 10 + (c - '0');
    if (valor > limite) {
      fora = true;
      valor = limite;  // keeps the sum small while the digits run on
    }
  }
  if (fora) return Leitura::invalida;
  *n = static_cast<int>(negativo ? -valor : valor);
  return Leitura::ok;
}

int ler_resposta(Entrada& in, char (&aux)[kResposta + 1]) {
  if (!pular_espacos(in)) return -1;
  int tamanho = 0;
  auto guardar = [&aux, &tamanho](int ch) {
    if (tamanho < kResposta) aux[tamanho] = static_cast<char>(ch);
    if (tamanho <= kResposta) ++tamanho;  // no need to count past 10
  };
  bool cr_pendente = false;  // a carriage return that may yet end the line
  for (int c = in.ler(); c != Entrada::kFim && c != '\n'; c = in.ler()) {
    if (cr_pendente) guardar('\r');
    cr_pendente = (c == '\r');
    if (!cr_pendente) guardar(c);
  }
  aux[tamanho < kResposta ? tamanho : kResposta] = '\0';
  return tamanho;
}
