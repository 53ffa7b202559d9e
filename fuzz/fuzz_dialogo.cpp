// Fuzz target: the whole dialogue over arbitrary bytes.
//
// The first byte seeds the draws of the guessing game; the rest is what the
// user types. Whatever the bytes, a run must end with status 0 or 1, write
// a bounded amount of output, show every listing in order, and end with
// status 0 only after the final wait. A violated property aborts, which
// the fuzzer reports as a crash; the sanitizers catch the rest.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

#include "main3.h"
#include "plataforma.h"

namespace {

// The most a run can write: about 200 waits, each after at most one
// listing of 100 phrases and a few lines of text.
constexpr std::size_t kSaidaMaxima = 1 << 20;

bool termina_com(const std::string& texto, const char* fim) {
  const std::size_t n = std::strlen(fim);
  return texto.size() >= n && texto.compare(texto.size() - n, n, fim) == 0;
}

// Every block of phrases that follows a listing header is in order,
// ignoring case.
bool listagens_em_ordem(const std::string& saida) {
  for (const char* cabecalho : {"LISTA DE FRASES:\n", "INSERCAO FINALIZADA:\n",
                                "INSERCAO FINALIZADA (A LISTA ESTA CHEIA):\n"}) {
    for (std::size_t p = saida.find(cabecalho); p != std::string::npos;
         p = saida.find(cabecalho, p + 1)) {
      std::size_t linha = p + std::strlen(cabecalho);
      std::string anterior;
      for (std::size_t fim = saida.find('\n', linha); fim != std::string::npos && fim > linha;
           linha = fim + 1, fim = saida.find('\n', linha)) {
        const std::string atual = saida.substr(linha, fim - linha);
        if (!anterior.empty() && comparar_sem_caixa(anterior.c_str(), atual.c_str()) > 0) {
          return false;
        }
        anterior = atual;
      }
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  std::uint32_t estado = tamanho > 0 ? dados[0] : 0;
  const std::string entrada =
      tamanho > 0 ? std::string(reinterpret_cast<const char*>(dados) + 1, tamanho - 1) : "";
  std::istringstream in(entrada);
  std::ostringstream out;
  Dialogo dialogo(
      in, out,
      [&estado](int t) {
        estado = estado * 1103515245U + 12345U;
        return static_cast<int>((estado >> 16) % static_cast<std::uint32_t>(t));
      },
      false);
  const int status = dialogo.executar();
  const std::string saida = out.str();

  if (status != 0 && status != 1) std::abort();
  if (saida.size() > kSaidaMaxima) std::abort();
  if (!listagens_em_ordem(saida)) std::abort();
  const bool completa = termina_com(saida, "Pressione qualquer tecla para continuar. . . \n");
  if ((status == 0) != completa) std::abort();
  return 0;
}
