// The dialogue's input: a byte stream read ahead in blocks, with one byte
// of look-ahead, over whatever reading function it is given (standard
// input in the program, a text in the tests).
#ifndef TAD3_ENTRADA_H
#define TAD3_ENTRADA_H

#include <cstddef>
#include <functional>

class Entrada {
 public:
  // Reads up to n bytes into destino and answers how many; 0 at the end
  // of input (a read error counts as the end). Requires: the answer is at
  // most n.
  using Leitor = std::function<std::size_t(char* destino, std::size_t n)>;

  // What espiar and ler answer once input has ended.
  static constexpr int kFim = -1;

  explicit Entrada(Leitor leitor);

  // The next byte (0 to 255) without consuming it, or kFim.
  int espiar();
  // The next byte (0 to 255), consumed, or kFim. Once input has ended it
  // stays ended: the reading function is not called again.
  int ler();

 private:
  // Refills the block when it is used up; false at the end of input.
  bool encher();

  static constexpr std::size_t kBloco = 4096;
  Leitor leitor_;
  char bloco_[kBloco] = {};
  std::size_t inicio_ = 0;  // the next byte to hand out
  std::size_t fim_ = 0;     // one past the last byte read
  bool acabou_ = false;
};

#endif  // TAD3_ENTRADA_H
