// Fuzz target: the whole dialogue over arbitrary bytes.
//
// The first byte seeds the draws of the guessing game; the rest is what the
// user types, handed out in pieces of a size the second byte picks. Whatever
// the bytes, a run must end with a known outcome, write a bounded amount of
// output, show every listing in order, and end complete exactly when the
// final wait ran, once. A violated property aborts, which the fuzzer
// reports as a crash; the sanitizers catch the rest.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "es_de_texto.h"
#include "main3.h"
#include "tad3.h"

namespace {

// The most a run can write: about 200 waits, each after at most one
// listing of 100 phrases and a few lines of text.
constexpr std::size_t kSaidaMaxima = 1 << 20;

// A line of output as an element, cut to the element's 49 characters.
elem como_elem(const std::string& linha) {
  elem e;
  std::snprintf(e.info, sizeof e.info, "%s", linha.c_str());
  return e;
}

// Every block of phrases that follows a listing header is in order,
// ignoring case.
bool listagens_em_ordem(const std::string& saida) {
  for (const char* cabecalho : {"LISTA DE FRASES:\n", "INSERCAO FINALIZADA:\n",
                                "INSERCAO FINALIZADA (A LISTA ESTA CHEIA):\n"}) {
    for (std::size_t p = saida.find(cabecalho); p != std::string::npos;
         p = saida.find(cabecalho, p + 1)) {
      std::size_t linha = p + std::strlen(cabecalho);
      elem anterior;
      for (std::size_t fim = saida.find('\n', linha); fim != std::string::npos && fim > linha;
           linha = fim + 1, fim = saida.find('\n', linha)) {
        const elem atual = como_elem(saida.substr(linha, fim - linha));
        if (anterior.compara(&atual) > 0) return false;
        anterior = atual;
      }
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  std::uint32_t estado = tamanho > 0 ? dados[0] : 0;
  const std::size_t pedaco = tamanho > 1 ? 1 + dados[1] % 64 : 4096;
  const std::string entrada =
      tamanho > 0 ? std::string(reinterpret_cast<const char*>(dados) + 1, tamanho - 1) : "";
  Entrada in(leitor_de(entrada, pedaco));
  std::string saida;
  Saida out([&saida](const char* bytes, std::size_t n) {
    if (saida.size() + n > kSaidaMaxima) std::abort();
    saida.append(bytes, n);
    return true;
  });
  int esperas = 0;
  Ambiente amb{in, out,
               [&estado](int t) {
                 estado = estado * 1103515245U + 12345U;
                 return static_cast<int>((estado >> 16) % static_cast<std::uint32_t>(t));
               },
               [&esperas, &in] {
                 ++esperas;
                 in.ler();
               }};
  const Desfecho desfecho = executar(amb);

  if (desfecho != Desfecho::completo && desfecho != Desfecho::contagem_nula &&
      desfecho != Desfecho::contagem_invalida && desfecho != Desfecho::fim_da_entrada) {
    std::abort();  // output never fails here, and the list never refuses
  }
  if (!listagens_em_ordem(saida)) std::abort();
  if ((desfecho == Desfecho::completo) != (esperas == 1) || esperas > 1) std::abort();
  return 0;
}
