// Fuzz target: the whole dialogue over arbitrary bytes.
//
// The first byte seeds the draws of the guessing game; the rest is what the
// user types, which stdio reads in pieces of a size the second byte picks
// (standard input and output are pointed at files, tests/fluxos). Whatever
// the bytes, a run must end with status 0 or 1, never fail to write nor see
// the list refuse an insertion, write a bounded amount of output, show
// every listing in order, and end with status 0 exactly when the final
// wait ran, once. A violated property aborts, which the fuzzer reports as
// a crash; the sanitizers catch the rest.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fluxos.h"
#include "main3.h"
#include "tad3.h"

namespace {

// The most a run can write: about 200 waits, each after at most one
// listing of 100 phrases and a few lines of text.
constexpr std::size_t kSaidaMaxima = 1 << 20;

// The draws and the final wait of the run under way: testa_lista takes
// plain functions.
std::uint32_t estado = 0;
int esperas = 0;

int sorteio(int t) {
  estado = estado * 1103515245U + 12345U;
  return static_cast<int>((estado >> 16) % static_cast<std::uint32_t>(t));
}

void espera() {
  ++esperas;
  static_cast<void>(std::getchar());
}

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
  estado = tamanho > 0 ? dados[0] : 0;
  esperas = 0;
  const std::size_t pedaco = tamanho > 1 ? 1 + dados[1] % 64 : 0;
  const std::string entrada =
      tamanho > 0 ? std::string(reinterpret_cast<const char*>(dados) + 1, tamanho - 1) : "";
  int status = -1;
  std::string saida;
  {
    Fluxos fluxos(entrada, pedaco);
    if (!fluxos.ok()) std::abort();  // no files to run on
    status = testa_lista(sorteio, espera);
    if (std::ferror(stdout) != 0) std::abort();  // output into a file never fails here
    saida = fluxos.saida();
  }

  if (status != 0 && status != 1) std::abort();
  if (saida.size() > kSaidaMaxima) std::abort();
  if (saida.find("Erro na insercao") != std::string::npos) std::abort();  // the list never refuses
  if (!listagens_em_ordem(saida)) std::abort();
  if ((status == 0) != (esperas == 1) || esperas > 1) std::abort();
  return 0;
}
