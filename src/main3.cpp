#include "main3.h"

#include <cassert>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

#include "gerador.h"
#include "leitura.h"

namespace {

// Todos os textos do diálogo.
constexpr char kPedeContagem[] = "Digite o numero de elementos desejado para a lista: ";
constexpr char kConfirma[] = "\nDigite \"C\" para continuar: ";
constexpr char kFimDaExecucao[] = "\n\aFim da execucao!";
constexpr char kNumeroInvalido[] = "\n\aNumero invalido!";
constexpr char kErroNaInsercao[] = "\n\aErro na insercao!\n";
constexpr char kFimDaEntrada[] = "\n\aFim da entrada!\n";
constexpr char kFraseInicial[] = "Teste de TADs";
constexpr char kListaDeFrases[] = "\nLISTA DE FRASES:\n";
constexpr char kDepoisDaInsercao[] = "Depois da insercao numero ";
constexpr char kPosicaoInicial[] = "A string inicial (\"Teste de TADs\") esta na posicao ";
constexpr char kInsercaoFinalizada[] = "\nINSERCAO FINALIZADA";
constexpr char kListaCheia[] = " (A LISTA ESTA CHEIA)";
constexpr char kRemocaoInicializada[] = "\nREMOCAO INICIALIZADA:\n";
constexpr char kFoiRemovida[] = "\nFoi removida a string ";
constexpr char kComChance[] = "\nCom chance de ";
constexpr char kAcertou[] = "% o programa acertou que a posicao da string inicial e' ";
constexpr char kDentreOs[] = "\ndentre os ";
constexpr char kElementos[] = " elementos existentes!\n";
// O que o "pause" do interpretador de comandos diz num Windows em
// português; o programa escreve esse texto ele mesmo, em toda plataforma,
// para que o diálogo inteiro fique numa língua só e igual em todo lugar.
constexpr char kPressione[] = "Pressione qualquer tecla para continuar. . . ";

bool aceita(const char (&aux)[kResposta + 1], int tamanho) {
  return tamanho == 1 && (aux[0] == 'C' || aux[0] == 'c');
}

}  // namespace

int status_de_saida(Desfecho desfecho) { return desfecho == Desfecho::completo ? 0 : 1; }

Dialogo::Dialogo(Entrada& in, Saida& out, Sorteio sorteio, EsperaFinal espera)
    : in_(in), out_(out), sorteio_(std::move(sorteio)), espera_(std::move(espera)) {}

Desfecho Dialogo::executar() {
  // Os quatro objetos da execução são alocados no começo, para mostrar a
  // vida inteira de um TAD: criado no heap, usado, liberado. A lista é um
  // valor grande (uns 5 KiB) que nunca é copiado; os três elementos são a
  // frase de trabalho, a frase procurada e o que recebe as frases
  // removidas. Todos são liberados antes da espera final, para que a
  // execução não segure nada enquanto espera a última tecla.
  auto teste = std::make_unique<Lista>();
  auto str = std::make_unique<elem>();
  auto ini = std::make_unique<elem>();
  auto x = std::make_unique<elem>();
  const Desfecho desfecho = dialogar(teste.get(), str.get(), ini.get(), x.get());
  teste.reset();
  str.reset();
  ini.reset();
  x.reset();
  if (desfecho != Desfecho::completo) return desfecho;
  return esperar_tecla();
}

Desfecho Dialogo::dialogar(Lista* teste, elem* str, elem* ini, elem* x) {
  out_ << kPedeContagem;
  if (auto parada = descarregar()) return *parada;
  int n = 0;
  switch (ler_numero(in_, &n)) {
    case Leitura::fim_da_entrada:
      return fim_da_entrada();
    case Leitura::invalida:
      return sair(kNumeroInvalido, Desfecho::contagem_invalida);
    case Leitura::ok:
      break;
  }
  if (n <= 0) return sair(kFimDaExecucao, Desfecho::contagem_nula);

  std::snprintf(str->info, sizeof str->info, "%s", kFraseInicial);
  std::snprintf(ini->info, sizeof ini->info, "%s", kFraseInicial);
  if (!teste->Inserir(str)) return sair(kErroNaInsercao, Desfecho::insercao_recusada);
  if (auto parada = fase_insercao(teste, str, ini, n)) return *parada;
  if (auto parada = fase_remocao(teste, ini, x)) return *parada;
  if (auto parada = confirmar()) return *parada;
  return Desfecho::completo;
}

Dialogo::Parada Dialogo::descarregar() {
  if (out_.descarregar()) return std::nullopt;
  return Desfecho::falha_na_saida;
}

Dialogo::Parada Dialogo::confirmar() {
  out_ << kConfirma;
  if (auto parada = descarregar()) return parada;
  char aux[kResposta + 1];
  for (;;) {
    const int tamanho = ler_resposta(in_, aux);
    if (tamanho < 0) return fim_da_entrada();
    if (aceita(aux, tamanho)) return std::nullopt;
  }
}

// Uma saída antecipada: escreve `mensagem`, faz a pergunta de confirmação,
// e a execução termina como `desfecho` diz (a não ser que a saída falhe ou
// a entrada acabe no meio).
Desfecho Dialogo::sair(const char* mensagem, Desfecho desfecho) {
  out_ << mensagem;
  if (auto parada = confirmar()) return *parada;
  return desfecho;
}

Desfecho Dialogo::fim_da_entrada() {
  out_ << kFimDaEntrada;
  if (auto parada = descarregar()) return *parada;
  return Desfecho::fim_da_entrada;
}

Dialogo::Parada Dialogo::fase_insercao(Lista* teste, elem* str, elem* ini, int n) {
  const int l = static_cast<int>(std::strlen(str->info));
  int j = 1;
  while (teste->Tamanho() < n && !teste->Lista_cheia()) {
    gerar(str, l);
    out_ << kListaDeFrases;
    imprimir(teste);
    if (auto parada = confirmar()) return parada;
    out_ << "\n";
    if (!teste->Inserir(str)) return sair(kErroNaInsercao, Desfecho::insercao_recusada);
    const int posa = teste->Localizar(ini);
    out_ << kDepoisDaInsercao << j + 1 << ",\n" << kPosicaoInicial << posa + 1 << "\n\n";
    ++j;
  }
  out_ << kInsercaoFinalizada << (j < n ? kListaCheia : "") << ":\n";
  imprimir(teste);
  if (auto parada = confirmar()) return parada;
  out_ << "\n";
  return std::nullopt;
}

Dialogo::Parada Dialogo::fase_remocao(Lista* teste, elem* ini, elem* x) {
  out_ << kRemocaoInicializada;
  while (!teste->Lista_vazia()) {
    const int r = sortear(teste->Tamanho());
    if (ini->compara(teste->Buscar(r)) == 0) {
      anunciar(r, teste->Tamanho());
      return std::nullopt;
    }
    *x = teste->Remover(r);
    out_ << kFoiRemovida << x->info << "\n" << kListaDeFrases;
    imprimir(teste);
    if (auto parada = confirmar()) return parada;
    out_ << "\n";
  }
  return std::nullopt;
}

// Escreve o que teste->Imprimir() escreve (cada texto e uma quebra de
// linha, da posição 0 a Fim()), mas na saída do diálogo, que junta o texto
// num bloco até a próxima espera. Usa só a interface da lista.
void Dialogo::imprimir(Lista* teste) {
  for (int i = 0; i <= teste->Fim(); ++i) out_ << teste->Buscar(i)->info << "\n";
}

void Dialogo::anunciar(int r, int tamanho) {
  char chance[32];
  std::snprintf(chance, sizeof chance, "%.6f", 100.0 / tamanho);
  out_ << kComChance << chance << kAcertou << r + 1 << kDentreOs << tamanho << kElementos;
}

// O aviso é escrito, e aparece, antes de a espera começar; quando ele não
// pode ser escrito, ninguém o veria, e a execução termina na hora.
Desfecho Dialogo::esperar_tecla() {
  out_ << kPressione;
  if (auto parada = descarregar()) return *parada;
  espera_();
  out_ << "\n";
  if (auto parada = descarregar()) return *parada;
  return Desfecho::completo;
}

int Dialogo::sortear(int tamanho) {
  const int r = sorteio_(tamanho);
  assert(r >= 0 && r < tamanho);
  return r;
}
