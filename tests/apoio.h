// Small helpers shared by the unit tests of the list, which use its
// interface alone.
#ifndef TAD3_TESTS_APOIO_H
#define TAD3_TESTS_APOIO_H

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "tad3.h"

// The most elements a list holds.
constexpr int kMaximo = 100;

// An element holding `texto`; the bytes behind its terminator are all
// `marca`, so that whole-element copies can be told apart.
inline elem fazer(const std::string& texto, char marca = '#') {
  elem e;
  std::memset(e.info, marca, sizeof e.info);
  std::memcpy(e.info, texto.c_str(), texto.size() + 1);
  return e;
}

// A list built over storage that was filled with a known byte first, so
// that every byte of the object is defined and a write into a slot that
// no operation should touch shows up in a byte-for-byte comparison.
class ListaMarcada {
 public:
  static constexpr unsigned char kPadrao = 0xA5;

  ListaMarcada() {
    std::memset(mem_, kPadrao, sizeof mem_);
    lista_ = new (mem_) Lista;
  }
  ListaMarcada(const ListaMarcada&) = delete;
  ListaMarcada& operator=(const ListaMarcada&) = delete;
  ~ListaMarcada() { lista_->~Lista(); }

  Lista& operator*() { return *lista_; }
  Lista* operator->() { return lista_; }

  // The object's bytes, for comparing before and after an operation.
  std::vector<unsigned char> bytes() const { return {mem_, mem_ + sizeof mem_}; }

 private:
  alignas(Lista) unsigned char mem_[sizeof(Lista)];
  Lista* lista_;
};

// The list done the plain way, kept in a vector, as a model for random
// sequences of operations: insertion walks from the end, moving one
// element at a time, then makes the one-step exact tie-break; removal
// moves the tail down one element at a time.
class Referencia {
 public:
  bool Inserir(elem novo) {
    if (v_.size() == kMaximo) return false;
    v_.push_back(novo);  // the new last slot
    std::size_t i = v_.size() - 1;
    while (i > 0 && novo.compara(&v_[i - 1]) < 0) {
      v_[i] = v_[i - 1];
      --i;
    }
    if (i > 0 && novo.compara(&v_[i - 1]) == 0 && std::strcmp(novo.info, v_[i - 1].info) < 0) {
      v_[i] = v_[i - 1];
      --i;
    }
    v_[i] = novo;
    return true;
  }

  elem Remover(int p) {
    elem removido;
    if (p < 0 || p >= static_cast<int>(v_.size())) return removido;
    removido = v_[static_cast<std::size_t>(p)];
    for (std::size_t atual = static_cast<std::size_t>(p) + 1; atual < v_.size(); ++atual) {
      v_[atual - 1] = v_[atual];
    }
    v_.pop_back();
    return removido;
  }

  const std::vector<elem>& elementos() const { return v_; }

 private:
  std::vector<elem> v_;
};

// The texts of the list, in list order.
inline std::vector<std::string> textos(Lista& lista) {
  std::vector<std::string> v;
  for (int i = 0; i < lista.Tamanho(); ++i) v.emplace_back(lista.A[i].info);
  return v;
}

#endif  // TAD3_TESTS_APOIO_H
