/*
 * Gathers text in a fixed block that descarregar hands to the writer, with falhou_ making the
 * first failure permanent.
 */
#include "saida.h"

#include <cstdio>
#include <cstring>
#include <utility>

Saida::Saida(Escritor escritor) : escritor_(std::move(escritor)), bloco_(new char[kCapacidade]) {}

void Saida::escrever_aos_blocos(const char* dados, std::size_t n) {
  while (n > 0 && !falhou_) {
    // If this flush fails, one last part still lands in the emptied block, then the loop ends.
    if (usado_ == kCapacidade) descarregar();
    const std::size_t parte = n < kCapacidade - usado_ ? n : kCapacidade - usado_;
    std::memcpy(bloco_.get() + usado_, dados, parte);
    usado_ += parte;
    dados += parte;
    n -= parte;
  }
}

Saida& Saida::operator<<(int numero) {
  char texto[16];
  const int n = std::snprintf(texto, sizeof texto, "%d", numero);
  escrever(texto, static_cast<std::size_t>(n));
  return *this;
}

bool Saida::descarregar() {
  if (!falhou_ && usado_ > 0) falhou_ = !escritor_(bloco_.get(), usado_);
  usado_ = 0;
  return !falhou_;
}
