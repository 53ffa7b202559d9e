#include "main3.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <istream>
#include <memory>
#include <ostream>
#include <utility>

#include "plataforma.h"

namespace {

// ---- Phrase generator -------------------------------------------------

// Adds d to the signed 8-bit value c with 8-bit wrap-around: a sum of 128
// or more comes back as sum - 256, one below -128 as sum + 256.
int somar8(int c, int d) {
  int v = (c + d) % 256;
  if (v < 0) v += 256;
  return v >= 128 ? v - 256 : v;
}

// The byte ch as a signed 8-bit value, whatever the signedness of char.
int com_sinal(char ch) {
  const int v = static_cast<unsigned char>(ch);
  return v >= 128 ? v - 256 : v;
}

bool letra_ou_digito(int c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// Moves c, already shifted by k, until it is a letter, a digit or a space.
int reparar(int c, int k) {
  while (!letra_ou_digito(c) && c != ' ') {
    if (c >= 'z') {
      c = somar8(c, k - 75);
    } else if (c >= 'Z') {
      c = somar8(c, k + 6);
    } else if (c >= '9') {
      c = somar8(c, k + 7);
    } else {  // below '0', every negative value included
      c = k + 47;
    }
  }
  return c;
}

// ---- Reading answers --------------------------------------------------

// The white space that scanf's " " and "%d" skip.
bool espaco(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool digito(int c) { return c >= '0' && c <= '9'; }

// Skips white space, newlines included; false when input ends first.
bool pular_espacos(std::istream& in) {
  int c = in.peek();
  while (c != std::char_traits<char>::eof() && espaco(c)) {
    in.get();
    c = in.peek();
  }
  return c != std::char_traits<char>::eof();
}

enum class Leitura { ok, invalida, fim_da_entrada };

// Reads a decimal integer as "%d" does: white space, an optional sign,
// then digits. Whatever follows the digits stays unread. A number outside
// the range of int is invalid (all its digits are still consumed).
Leitura ler_numero(std::istream& in, int* n) {
  if (!pular_espacos(in)) return Leitura::fim_da_entrada;
  bool negativo = false;
  int c = in.peek();
  if (c == '+' || c == '-') {
    negativo = (c == '-');
    in.get();
    c = in.peek();
    if (c == std::char_traits<char>::eof()) return Leitura::fim_da_entrada;
  }
  if (!digito(c)) return Leitura::invalida;
  const long long limite = negativo ? -static_cast<long long>(INT_MIN) : INT_MAX;
  long long valor = 0;
  bool fora = false;
  for (; digito(c); c = in.peek()) {
    in.get();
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

// The most characters of an answer that are kept; longer ones are
// rejected in any case.
constexpr int kResposta = 9;

// Reads one answer as " %[^\n]" would, without overrunning aux: skips
// white space, newlines included, then consumes the rest of the line
// whole. A carriage return just before the line end belongs to the line
// end. Keeps the first 9 characters in aux, NUL-terminated, and returns
// the answer's full length; -1 when input ends before an answer begins.
int ler_resposta(std::istream& in, char (&aux)[kResposta + 1]) {
  if (!pular_espacos(in)) return -1;
  int tamanho = 0;
  auto guardar = [&aux, &tamanho](int ch) {
    if (tamanho < kResposta) aux[tamanho] = static_cast<char>(ch);
    ++tamanho;
  };
  bool cr_pendente = false;
  for (int c = in.get(); c != std::char_traits<char>::eof() && c != '\n'; c = in.get()) {
    if (cr_pendente) guardar('\r');
    cr_pendente = (c == '\r');
    if (!cr_pendente) guardar(c);
    if (tamanho > kResposta) tamanho = kResposta + 1;  // no need to count on
  }
  aux[tamanho < kResposta ? tamanho : kResposta] = '\0';
  return tamanho;
}

bool aceita(const char (&aux)[kResposta + 1], int tamanho) {
  return tamanho == 1 && (aux[0] == 'C' || aux[0] == 'c');
}

}  // namespace

void gerar(elem* str, int l) {
  for (int i = 0; i < l; ++i) {
    const int k = l - 1 - i;
    int c = com_sinal(str->info[i]);
    if (c != ' ') c = somar8(c, k);
    str->info[i] = static_cast<char>(reparar(c, k));
  }
  str->info[l] = '\0';
}

int posicao_sorteada(int valor, int maximo, int tamanho) {
  return static_cast<int>(valor / (maximo + 1.0) * tamanho);
}

Dialogo::Dialogo(std::istream& in, std::ostream& out, Sorteio sorteio, bool terminal)
    : in_(in), out_(out), sorteio_(std::move(sorteio)), terminal_(terminal) {}

int Dialogo::executar() {
  auto teste = std::make_unique<Lista>();
  auto str = std::make_unique<elem>();
  auto ini = std::make_unique<elem>();
  auto x = std::make_unique<elem>();

  out_ << "Digite o numero de elementos desejado para a lista: ";
  if (!descarregar()) return 1;
  int n = 0;
  switch (ler_numero(in_, &n)) {
    case Leitura::fim_da_entrada:
      return fim_da_entrada();
    case Leitura::invalida:
      return sair("\n\aNumero invalido!");
    case Leitura::ok:
      break;
  }
  if (n <= 0) return sair("\n\aFim da execucao!");

  constexpr char frase_inicial[] = "Teste de TADs";
  std::snprintf(str->info, sizeof str->info, "%s", frase_inicial);
  std::snprintf(ini->info, sizeof ini->info, "%s", frase_inicial);
  if (!teste->Inserir(str.get())) return sair("\n\aErro na insercao!\n");
  if (!fase_insercao(teste.get(), str.get(), ini.get(), n)) return 1;
  if (!fase_remocao(teste.get(), ini.get(), x.get())) return 1;
  if (!confirmar()) return 1;

  teste.reset();
  str.reset();
  ini.reset();
  x.reset();
  pausar(in_, out_, terminal_);
  return descarregar() ? 0 : 1;
}

bool Dialogo::descarregar() {
  out_.flush();
  return !out_.fail();
}

bool Dialogo::confirmar() {
  out_ << "\nDigite \"C\" para continuar: ";
  if (!descarregar()) return false;
  char aux[kResposta + 1];
  for (;;) {
    const int tamanho = ler_resposta(in_, aux);
    if (tamanho < 0) {
      fim_da_entrada();
      return false;
    }
    if (aceita(aux, tamanho)) return true;
  }
}

int Dialogo::sair(const char* mensagem) {
  out_ << mensagem;
  confirmar();
  return 1;
}

int Dialogo::fim_da_entrada() {
  out_ << "\n\aFim da entrada!\n";
  descarregar();
  return 1;
}

bool Dialogo::fase_insercao(Lista* teste, elem* str, const elem* ini, int n) {
  const int l = static_cast<int>(std::strlen(str->info));
  int j = 1;
  while (teste->Tamanho() < n && !teste->Lista_cheia()) {
    gerar(str, l);
    out_ << "\nLISTA DE FRASES:\n";
    teste->Imprimir(out_);
    if (!confirmar()) return false;
    out_ << "\n";
    if (!teste->Inserir(str)) {
      sair("\n\aErro na insercao!\n");
      return false;
    }
    const int posa = teste->Localizar(ini);
    out_ << "Depois da insercao numero " << j + 1 << ",\n"
         << "A string inicial (\"Teste de TADs\") esta na posicao " << posa + 1 << "\n\n";
    ++j;
  }
  out_ << "\nINSERCAO FINALIZADA" << (j < n ? " (A LISTA ESTA CHEIA)" : "") << ":\n";
  teste->Imprimir(out_);
  if (!confirmar()) return false;
  out_ << "\n";
  return true;
}

bool Dialogo::fase_remocao(Lista* teste, const elem* ini, elem* x) {
  out_ << "\nREMOCAO INICIALIZADA:\n";
  while (!teste->Lista_vazia()) {
    const int r = sortear(teste->Tamanho());
    if (ini->compara(teste->Buscar(r)) == 0) {
      anunciar(r, teste->Tamanho());
      return true;
    }
    *x = teste->Remover(r);
    out_ << "\nFoi removida a string " << x->info << "\n";
    out_ << "\nLISTA DE FRASES:\n";
    teste->Imprimir(out_);
    if (!confirmar()) return false;
    out_ << "\n";
  }
  return true;
}

void Dialogo::anunciar(int r, int tamanho) {
  char chance[32];
  std::snprintf(chance, sizeof chance, "%.6f", 100.0 / tamanho);
  out_ << "\nCom chance de " << chance << "% o programa acertou que a posicao da string inicial e' "
       << r + 1 << "\ndentre os " << tamanho << " elementos existentes!\n";
}

int Dialogo::sortear(int tamanho) {
  const int r = sorteio_(tamanho) % tamanho;
  return r < 0 ? r + tamanho : r;
}
