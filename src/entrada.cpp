/*
 * ler consumes what espiar sees, and encher calls the reader only once the block is used up.
 */
#include "entrada.h"

#include <cassert>
#include <utility>

Entrada::Entrada(Leitor leitor) : leitor_(std::move(leitor)) {}

bool Entrada::encher() {
  if (inicio_ < fim_) return true;
  if (acabou_) return false;
  inicio_ = 0;
  fim_ = leitor_(bloco_, kBloco);
  assert(fim_ <= kBloco);
  acabou_ = (fim_ == 0);
  return !acabou_;
}

int Entrada::espiar() {
  if (!encher()) return kFim;
  // Unsigned, so byte 0xFF gives 255, not kFim's -1.
  return static_cast<unsigned char>(bloco_[inicio_]);
}

int Entrada::ler() {
  const int c = espiar();
  if (c != kFim) ++inicio_;
  return c;
}
