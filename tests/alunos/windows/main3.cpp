/*
 * Fills the list with texts that gera derives each from the one before, then removes elements at
 * random positions until the draw hits a text equal, ignoring case, to the first one, or the list
 * is empty. str carries the current text between insertions, while ini keeps the starting text for
 * the searches.
 */
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <conio.h>

#include "tad3.cpp"

void confirma(char *aux) {
  printf("\nDigite \"C\" para continuar: ");
  do {
    // The leading space skips the newline left by the previous scanf; 9 characters and the
    // terminator fill aux's 10, and the rest of the line is dropped.
    scanf(" %9[^\n]%*[^\n]", aux);
  } while (!((aux[0] == 'C' || aux[0] == 'c') && aux[1] == '\0'));
}

void gera(elem *str, int l) {
  for (int i = 0; i < l; i++) {
    int k = l - 1 - i;
    signed char c = str->info[i];
    if (c != ' ') c = (signed char)(c + k);
    while (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
             c == ' ')) {
      // Repeats until c is a letter or digit again. With l = 13, the 's' at i = 2 (k = 10) becomes
      // 125, then 60, then 77, 'M'.
      if (c >= 122)
        c = (signed char)(c + k - 75);
      else if (c >= 90)
        c = (signed char)(c + k + 6);
      else if (c >= 57)
        c = (signed char)(c + k + 7);
      else
        c = (signed char)(k + 47);
    }
    str->info[i] = c;
  }
  str->info[l] = '\0';
}

int main() {
  Lista *teste = new Lista;
  elem *str = new elem;
  elem *ini = new elem;
  elem *x = new elem;
  int n, j, l, posa, r;
  char aux[10];
  srand(time(NULL));
  system("cls");
  printf("Digite o numero de elementos desejado para a lista: ");
  scanf("%d", &n);
  if (n <= 0) {
    printf("\n\aFim da execucao!");
    confirma(aux);
    exit(1);
  }
  sprintf(str->info, "Teste de TADs");
  sprintf(ini->info, "Teste de TADs");
  if (!teste->Inserir(str)) {
    printf("\n\aErro na insercao!\n");
    confirma(aux);
    exit(1);
  }
  l = strlen(str->info);
  j = 1;
  while (teste->Tamanho() < n && !teste->Lista_cheia()) {
    gera(str, l);
    printf("\nLISTA DE FRASES:\n");
    teste->Imprimir();
    confirma(aux);
    printf("\n");
    if (!teste->Inserir(str)) {
      printf("\n\aErro na insercao!\n");
      confirma(aux);
      exit(1);
    }
    posa = teste->Localizar(ini);
    printf("Depois da insercao numero %d,\n", j + 1);
    printf("A string inicial (\"Teste de TADs\") esta na posicao %d\n\n", posa + 1);
    j++;
  }
  // j counts the first insertion too: n = 150 stops at j = 100, with the list full.
  printf("\nINSERCAO FINALIZADA%s:\n", j < n ? " (A LISTA ESTA CHEIA)" : "");
  teste->Imprimir();
  confirma(aux);
  printf("\n");
  printf("\nREMOCAO INICIALIZADA:\n");
  while (!teste->Lista_vazia()) {
    // The quotient stays below 1, so r runs from 0 to Tamanho() - 1 and Buscar(r) finds an
    // element.
    r = (int)(rand() / (RAND_MAX + 1.0) * teste->Tamanho());
    if (ini->compara(teste->Buscar(r)) == 0) {
      printf("\nCom chance de %.6f%% o programa acertou que a posicao da string inicial e' %d\n"
             "dentre os %d elementos existentes!\n",
             100.0 / teste->Tamanho(), r + 1, teste->Tamanho());
      break;
    }
    *x = teste->Remover(r);
    printf("\nFoi removida a string %s\n", x->info);
    printf("\nLISTA DE FRASES:\n");
    teste->Imprimir();
    confirma(aux);
    printf("\n");
  }
  confirma(aux);
  delete teste;
  delete str;
  delete ini;
  delete x;
  system("pause");
  return 0;
}
