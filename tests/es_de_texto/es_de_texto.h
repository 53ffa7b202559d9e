// Input and output over texts, for driving the readers and the dialogue
// in-process: in the tests, the fuzz target and the benchmarks.
#ifndef TAD3_TESTS_ES_DE_TEXTO_H
#define TAD3_TESTS_ES_DE_TEXTO_H

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>

#include "entrada.h"
#include "saida.h"

// A reading function that hands out `texto`, at most `pedaco` bytes a
// call (as a terminal or a pipe hands out what has arrived), and counts
// in *entregues, when given, how many bytes it has handed out.
inline Entrada::Leitor leitor_de(std::string texto, std::size_t pedaco = 1 << 20,
                                 std::size_t* entregues = nullptr) {
  auto resto = std::make_shared<std::string>(std::move(texto));
  auto posicao = std::make_shared<std::size_t>(0);
  return [resto, posicao, pedaco, entregues](char* destino, std::size_t n) {
    std::size_t k = resto->size() - *posicao;
    if (k > n) k = n;
    if (k > pedaco) k = pedaco;
    std::memcpy(destino, resto->data() + *posicao, k);
    *posicao += k;
    if (entregues != nullptr) *entregues += k;
    return k;
  };
}

// What is left of `in`, read to its end.
inline std::string resto_de(Entrada& in) {
  std::string s;
  for (int c = in.ler(); c != Entrada::kFim; c = in.ler()) s += static_cast<char>(c);
  return s;
}

// A writing function that appends to *destino and counts its calls in
// *chamadas, when given; after `limite` bytes it fails.
inline Saida::Escritor escritor_para(std::string* destino, std::size_t limite = std::string::npos,
                                     int* chamadas = nullptr) {
  return [destino, limite, chamadas](const char* dados, std::size_t n) {
    if (chamadas != nullptr) ++*chamadas;
    if (limite != std::string::npos && destino->size() + n > limite) return false;
    destino->append(dados, n);
    return true;
  };
}

#endif  // TAD3_TESTS_ES_DE_TEXTO_H
