// Every case of the checker's table (conferir/lista.cpp) on the list it is
// built with: this program's, and the one in another style. A case added
// there is tried here too.
#include <gtest/gtest.h>

#include "conferir_lista.h"

TEST(Conferencia, CadaCasoDoConferidorPassa) {
  for (const CasoDaLista& caso : casos_da_lista()) {
    EXPECT_TRUE(rodar_caso(caso)) << caso.nome << ": " << caso.descricao;
  }
}
