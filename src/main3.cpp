// O programa principal, que usa a lista de tad3.h. Ele pergunta quantas
// frases a lista deve ter (n) e enche a lista com frases geradas a partir
// de "Teste de TADs", mostrando depois de cada inserção em que posição essa
// frase está. Depois tenta adivinhar essa posição por sorteio: cada frase
// sorteada que não é "Teste de TADs" é removida, até o programa acertar.
//
// Além do que um programa assim costuma fazer, este cuida do que a entrada
// e a saída podem trazer: a entrada que acaba no meio, uma resposta que não
// é número, respostas compridas, linhas terminadas em "\r\n" (como num
// arquivo do Windows) e uma saída que não pode ser escrita. Cada cuidado
// está comentado onde aparece.
#include "main3.h"

#include <cassert>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "console.h"  // preparar_console e esperar_tecla (a pausa final)
#include "gerador.h"  // gerar: a próxima frase da sequência
#include "tad3.h"

// Mostra na tela o que o programa escreveu até aqui: a saída fica num
// buffer (veja a main) e só vai para a tela aqui, antes de cada pergunta.
// Se ela não pôde ser escrita (um disco cheio, por exemplo), avisa na saída
// de erro e retorna false, para o programa terminar com status 1.
bool mostra() {
  fflush(stdout);
  if (ferror(stdout) == 0) return true;
  fprintf(stderr, "tad3: nao foi possivel escrever na saida padrao\n");
  return false;
}

// A entrada acabou (o fim de um arquivo, ou Ctrl+D no terminal) enquanto o
// programa esperava uma resposta. Um programa que não testa isso pergunta
// para sempre: o scanf retorna EOF sem ler nada, e o laço se repete.
// Retorna false: o programa termina.
bool fim_da_entrada() {
  printf("\n\aFim da entrada!\n");
  mostra();
  return false;
}

int le_inteiro(int *n) {
  // Lido num long long: o scanf("%d") guardaria um número grande demais
  // para int sem avisar. Um número que nem cabe num long long a glibc lê
  // como o maior (ou o menor) long long, que também fica fora do int.
  long long lido = 0;
  int r = scanf("%lld", &lido);
  if (r == 0 && feof(stdin) != 0) return EOF;  // só um sinal (+ ou -), e a entrada acabou
  if (r == 1 && (lido < INT_MIN || lido > INT_MAX)) return 0;
  if (r == 1) *n = (int)lido;
  return r;
}

// Diz se a linha acaba aqui, depois de um '\r': é assim em "\r\n", o fim
// de linha dos arquivos do Windows. Se não acaba, devolve à entrada
// (ungetc) o caractere que leu.
bool fim_da_linha() {
  int c = getchar();
  if (c == '\n' || c == EOF) return true;
  ungetc(c, stdin);
  return false;
}

int le_resposta(char *aux) {
  int c = getchar();
  while (isspace(c) != 0) c = getchar();  // pula brancos e linhas vazias
  if (c == EOF) return -1;
  // Lê a linha inteira, mas guarda em aux só os 9 primeiros caracteres; o
  // scanf(" %9[^\n]") deixaria o resto de uma linha comprida para a
  // próxima resposta.
  int n = 0;
  while (c != '\n' && c != EOF) {
    if (c == '\r' && fim_da_linha()) break;  // o '\r' de "\r\n" não é da resposta
    if (n < 9) aux[n] = (char)c;
    if (n < 10) n++;  // conta só até 10: basta saber que passou de 9
    c = getchar();
  }
  aux[n < 9 ? n : 9] = '\0';
  return n;
}

// Espera o usuário digitar C ou c, sozinho na linha; qualquer outra
// resposta é ignorada, sem mensagem. Retorna false se a entrada acabar ou
// a saída falhar antes.
bool confirma(char *aux) {
  printf("\nDigite \"C\" para continuar: ");
  if (!mostra()) return false;
  int n = 0;
  do {
    n = le_resposta(aux);
    if (n < 0) return fim_da_entrada();
  } while (n != 1 || (aux[0] != 'C' && aux[0] != 'c'));
  return true;
}

// Termina antes do fim: escreve a mensagem e faz a última confirmação.
// Retorna false, e o programa termina com status 1.
bool encerra(const char *mensagem, char *aux) {
  printf("%s", mensagem);
  confirma(aux);
  return false;
}

// Pergunta n, o número de frases. Retorna false quando o programa termina
// ali: n não é um número, ou é 0 ou menos.
bool pergunta_n(int *n, char *aux) {
  printf("Digite o numero de elementos desejado para a lista: ");
  if (!mostra()) return false;
  int r = le_inteiro(n);
  if (r == EOF) return fim_da_entrada();
  // Sem este teste, "abc" deixaria n sem valor, e o programa seguiria.
  if (r == 0) return encerra("\n\aNumero invalido!", aux);
  if (*n <= 0) return encerra("\n\aFim da execucao!", aux);
  return true;
}

// Insere "Teste de TADs" e depois frases geradas, até a lista ter n frases
// ou ficar cheia. Antes de cada inserção mostra a lista; depois, a posição
// de "Teste de TADs".
bool insere_frases(Lista *teste, elem *str, elem *ini, int n, char *aux) {
  sprintf(str->info, "Teste de TADs");
  sprintf(ini->info, "Teste de TADs");
  if (!teste->Inserir(str)) return encerra("\n\aErro na insercao!\n", aux);
  int l = (int)strlen(str->info);
  int j = 1;
  while (teste->Tamanho() < n && !teste->Lista_cheia()) {
    gerar(str, l);
    printf("\nLISTA DE FRASES:\n");
    teste->Imprimir();
    if (!confirma(aux)) return false;
    printf("\n");
    if (!teste->Inserir(str)) return encerra("\n\aErro na insercao!\n", aux);
    int posa = teste->Localizar(ini);
    printf("Depois da insercao numero %d,\n", j + 1);
    printf("A string inicial (\"Teste de TADs\") esta na posicao %d\n\n", posa + 1);
    j++;
  }
  printf("\nINSERCAO FINALIZADA%s:\n", j < n ? " (A LISTA ESTA CHEIA)" : "");
  teste->Imprimir();
  if (!confirma(aux)) return false;
  printf("\n");
  return true;
}

int sorteia(int tamanho) {
  // rand() / (RAND_MAX + 1.0) fica entre 0 e 1, sem chegar a 1; vezes
  // tamanho, truncado, cada posição fica com o mesmo número de valores de
  // rand(), um a mais ou a menos. (rand() % tamanho dá mais às primeiras.)
  return (int)(rand() / (RAND_MAX + 1.0) * tamanho);
}

// Sorteia uma posição; se nela está "Teste de TADs", anuncia o acerto.
// Senão, remove a frase sorteada, mostra a lista e sorteia de novo. Como
// "Teste de TADs" nunca é removida, a lista nunca fica vazia.
bool remove_frases(Lista *teste, elem *ini, elem *x, int (*sorteio)(int), char *aux) {
  printf("\nREMOCAO INICIALIZADA:\n");
  while (!teste->Lista_vazia()) {
    int tamanho = teste->Tamanho();
    int r = sorteio(tamanho);
    assert(r >= 0 && r < tamanho);  // o sorteio dá sempre uma posição da lista
    if (ini->compara(teste->Buscar(r)) == 0) {
      printf(
          "\nCom chance de %.6f%% o programa acertou que a posicao da string inicial e' %d\n"
          "dentre os %d elementos existentes!\n",
          100.0 / tamanho, r + 1, tamanho);
      return true;
    }
    *x = teste->Remover(r);
    printf("\nFoi removida a string %s\n", x->info);
    printf("\nLISTA DE FRASES:\n");
    teste->Imprimir();
    if (!confirma(aux)) return false;
    printf("\n");
  }
  return true;
}

// A pausa final. Em vez de system("pause"), que só existe no Windows, o
// programa escreve a mensagem que o pause mostra num Windows em português,
// em todas as plataformas, e espera uma tecla com pausa(). Se a mensagem
// não pôde ser escrita, não espera. Retorna o status do programa.
int pausa_final(void (*pausa)()) {
  printf("Pressione qualquer tecla para continuar. . . ");
  if (!mostra()) return 1;
  pausa();
  printf("\n");
  return mostra() ? 0 : 1;
}

// O programa inteiro. O sorteio e a pausa final vêm como parâmetros: a main
// passa sorteia e esperar_tecla, e os testes passam os seus. Retorna o
// status do programa: 0 quando ele chega ao fim, 1 quando termina antes.
int testa_lista(int (*sorteio)(int), void (*pausa)()) {
  Lista *teste = new Lista;
  elem *str = new elem;
  elem *ini = new elem;
  elem *x = new elem;
  char aux[10];
  int n = 0;
  // Cada etapa retorna false quando o programa termina nela; as seguintes
  // não são feitas.
  bool chegou_ao_fim = pergunta_n(&n, aux) && insere_frases(teste, str, ini, n, aux) &&
                       remove_frases(teste, ini, x, sorteio, aux) && confirma(aux);
  // Liberados antes da pausa final, e também quando o programa termina antes.
  delete teste;
  delete str;
  delete ini;
  delete x;
  if (!chegou_ao_fim) return 1;
  return pausa_final(pausa);
}

int main() {
  // A saída fica neste buffer e vai para a tela de uma vez, em mostra(),
  // e não linha por linha: 16 KB cabem com folga tudo o que o programa
  // escreve entre duas perguntas. static: o buffer precisa existir até a
  // saída ser fechada, depois do fim de main.
  static char buffer[16384];
  setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
  preparar_console();
  srand(time(NULL));
  return testa_lista(sorteia, esperar_tecla);
}
