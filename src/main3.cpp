#include "main3.h"

#include <cassert>
#include <cstdio>
#include <cstring>

#include "gerador.h"
#include "leitura.h"
#include "tad3.h"

int status_de_saida(Desfecho desfecho) { return desfecho == Desfecho::completo ? 0 : 1; }

// Cada etapa abaixo retorna Desfecho::completo quando chega ao fim e a
// execução continua; qualquer outro desfecho termina a execução ali.

// A entrada acabou enquanto o programa esperava uma resposta.
static Desfecho fim_da_entrada(Ambiente& amb) {
  amb.out << "\n\aFim da entrada!\n";
  if (!amb.out.descarregar()) return Desfecho::falha_na_saida;
  return Desfecho::fim_da_entrada;
}

// A pergunta de confirmação: espera o usuário digitar C ou c sozinho numa
// linha; qualquer outra resposta é ignorada, e a pergunta continua
// esperando.
static Desfecho confirmar(Ambiente& amb) {
  amb.out << "\nDigite \"C\" para continuar: ";
  if (!amb.out.descarregar()) return Desfecho::falha_na_saida;
  char aux[kResposta + 1];
  for (;;) {
    const int tamanho = ler_resposta(amb.in, aux);
    if (tamanho < 0) return fim_da_entrada(amb);
    if (tamanho == 1 && (aux[0] == 'C' || aux[0] == 'c')) return Desfecho::completo;
  }
}

// Saída antecipada: escreve a mensagem, faz a pergunta de confirmação e
// termina com o desfecho indicado (a não ser que a saída falhe ou a
// entrada acabe antes).
static Desfecho sair(Ambiente& amb, const char* mensagem, Desfecho desfecho) {
  amb.out << mensagem;
  const Desfecho confirmacao = confirmar(amb);
  if (confirmacao != Desfecho::completo) return confirmacao;
  return desfecho;
}

// Pergunta n, a quantidade de frases, e só continua com n >= 1.
static Desfecho pedir_n(Ambiente& amb, int* n) {
  amb.out << "Digite o numero de elementos desejado para a lista: ";
  if (!amb.out.descarregar()) return Desfecho::falha_na_saida;
  switch (ler_numero(amb.in, n)) {
    case Leitura::fim_da_entrada:
      return fim_da_entrada(amb);
    case Leitura::invalida:
      return sair(amb, "\n\aNumero invalido!", Desfecho::contagem_invalida);
    case Leitura::ok:
      break;
  }
  if (*n <= 0) return sair(amb, "\n\aFim da execucao!", Desfecho::contagem_nula);
  return Desfecho::completo;
}

// Imprime o mesmo que teste->Imprimir() (um elemento por linha), mas na
// saída do programa, que acumula o texto num buffer até a próxima pausa.
// Usa só a interface da lista.
static void imprimir(Ambiente& amb, Lista* teste) {
  for (int i = 0; i <= teste->Fim(); ++i) amb.out << teste->Buscar(i)->info << "\n";
}

// Insere frases geradas até a lista ter n frases ou ficar cheia. Antes de
// cada inserção mostra a lista; depois, a posição de "Teste de TADs".
static Desfecho fase_insercao(Ambiente& amb, Lista* teste, elem* str, elem* ini, int n) {
  const int l = static_cast<int>(std::strlen(str->info));
  int j = 1;
  while (teste->Tamanho() < n && !teste->Lista_cheia()) {
    gerar(str, l);
    amb.out << "\nLISTA DE FRASES:\n";
    imprimir(amb, teste);
    const Desfecho desfecho = confirmar(amb);
    if (desfecho != Desfecho::completo) return desfecho;
    amb.out << "\n";
    if (!teste->Inserir(str)) {
      return sair(amb, "\n\aErro na insercao!\n", Desfecho::insercao_recusada);
    }
    const int posa = teste->Localizar(ini);
    amb.out << "Depois da insercao numero " << j + 1 << ",\n";
    amb.out << "A string inicial (\"Teste de TADs\") esta na posicao " << posa + 1 << "\n\n";
    ++j;
  }
  amb.out << "\nINSERCAO FINALIZADA" << (j < n ? " (A LISTA ESTA CHEIA)" : "") << ":\n";
  imprimir(amb, teste);
  const Desfecho desfecho = confirmar(amb);
  if (desfecho != Desfecho::completo) return desfecho;
  amb.out << "\n";
  return Desfecho::completo;
}

// Sorteia uma posição; se nela está "Teste de TADs", anuncia o acerto e
// termina. Senão, remove a frase sorteada, mostra a lista e sorteia de
// novo. Como "Teste de TADs" nunca é removida, a lista nunca fica vazia.
static Desfecho fase_remocao(Ambiente& amb, Lista* teste, elem* ini, elem* x) {
  amb.out << "\nREMOCAO INICIALIZADA:\n";
  while (!teste->Lista_vazia()) {
    const int tamanho = teste->Tamanho();
    const int r = amb.sorteio(tamanho);
    assert(r >= 0 && r < tamanho);
    if (ini->compara(teste->Buscar(r)) == 0) {
      char chance[32];
      std::snprintf(chance, sizeof chance, "%.6f", 100.0 / tamanho);
      amb.out << "\nCom chance de " << chance
              << "% o programa acertou que a posicao da string inicial e' " << r + 1
              << "\ndentre os " << tamanho << " elementos existentes!\n";
      return Desfecho::completo;
    }
    *x = teste->Remover(r);
    amb.out << "\nFoi removida a string " << x->info << "\n";
    amb.out << "\nLISTA DE FRASES:\n";
    imprimir(amb, teste);
    const Desfecho desfecho = confirmar(amb);
    if (desfecho != Desfecho::completo) return desfecho;
    amb.out << "\n";
  }
  return Desfecho::completo;
}

// Pergunta n, insere as frases, faz o sorteio e a última confirmação.
static Desfecho testar_a_lista(Ambiente& amb, Lista* teste, elem* str, elem* ini, elem* x) {
  int n = 0;
  Desfecho desfecho = pedir_n(amb, &n);
  if (desfecho != Desfecho::completo) return desfecho;
  std::snprintf(str->info, sizeof str->info, "%s", "Teste de TADs");
  std::snprintf(ini->info, sizeof ini->info, "%s", "Teste de TADs");
  if (!teste->Inserir(str)) {
    return sair(amb, "\n\aErro na insercao!\n", Desfecho::insercao_recusada);
  }
  desfecho = fase_insercao(amb, teste, str, ini, n);
  if (desfecho != Desfecho::completo) return desfecho;
  desfecho = fase_remocao(amb, teste, ini, x);
  if (desfecho != Desfecho::completo) return desfecho;
  return confirmar(amb);
}

// A pausa final. A mensagem é escrita (e exibida) antes da pausa; se ela
// não puder ser escrita, ninguém a veria, então o programa termina
// imediatamente.
static Desfecho pausa_final(Ambiente& amb) {
  // O texto que o comando pause do prompt de comando mostra num Windows
  // em português; o programa o escreve ele mesmo, em toda plataforma,
  // para que a execução inteira fique numa língua só.
  amb.out << "Pressione qualquer tecla para continuar. . . ";
  if (!amb.out.descarregar()) return Desfecho::falha_na_saida;
  amb.espera();
  amb.out << "\n";
  if (!amb.out.descarregar()) return Desfecho::falha_na_saida;
  return Desfecho::completo;
}

Desfecho executar(Ambiente& amb) {
  // Os quatro objetos são alocados no início, para mostrar o ciclo de
  // vida de um TAD: criado no heap, usado, liberado. A lista (uns 5 KiB)
  // nunca é copiada; str é a frase de trabalho, ini a frase procurada e x
  // recebe as frases removidas. Todos são liberados antes da pausa final,
  // para que o programa não fique com memória alocada durante a pausa.
  Lista* teste = new Lista;
  elem* str = new elem;
  elem* ini = new elem;
  elem* x = new elem;
  const Desfecho desfecho = testar_a_lista(amb, teste, str, ini, x);
  delete teste;
  delete str;
  delete ini;
  delete x;
  if (desfecho != Desfecho::completo) return desfecho;
  return pausa_final(amb);
}
