// The dialogue of tests/alunos/classe, built on the private correct list.
#include "privada.h"
@DIALOGO@
