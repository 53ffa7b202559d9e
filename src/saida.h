// The dialogue's output: texts gathered in one 64 KiB block and handed to
// the writing function it is given (standard output in the program, a
// text in the tests) when the dialogue flushes, which it does just before
// it waits for the user and when input ends, or when the block is full.
// One write per wait, whatever the device.
#ifndef TAD3_SAIDA_H
#define TAD3_SAIDA_H

#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>

class Saida {
 public:
  // Writes all n bytes of dados; false when they could not all be written.
  using Escritor = std::function<bool(const char* dados, std::size_t n)>;

  static constexpr std::size_t kCapacidade = std::size_t{1} << 16;

  explicit Saida(Escritor escritor);

  // Appends a text; a full block is written out first. Once a write has
  // failed, everything is dropped.
  Saida& operator<<(const char* texto) {
    escrever(texto, std::strlen(texto));
    return *this;
  }
  // Appends a number in decimal.
  Saida& operator<<(int numero);
  // Appends n bytes. The common case, room in the block, is a plain copy
  // here; the rest goes through escrever_aos_blocos.
  void escrever(const char* dados, std::size_t n) {
    if (n <= kCapacidade - usado_ && !falhou_) {
      std::memcpy(bloco_.get() + usado_, dados, n);
      usado_ += n;
    } else {
      escrever_aos_blocos(dados, n);
    }
  }

  // Writes out what is gathered; false when this or any earlier write
  // failed.
  bool descarregar();

 private:
  void escrever_aos_blocos(const char* dados, std::size_t n);

  Escritor escritor_;
  std::unique_ptr<char[]> bloco_;  // allocated once, with the output
  std::size_t usado_ = 0;
  bool falhou_ = false;
};

#endif  // TAD3_SAIDA_H
