"""A class at once: a line per folder, the table, the CSV."""
import csv

from relato import dizer


def resumo(res):
    if not res.compilou:
        return "%s: não compilou" % res.pasta
    falhas = res.falhas()
    texto = "%s: %d passaram, %d falharam" % (res.pasta, len(res.casos) - len(falhas), len(falhas))
    if falhas:
        texto += " (%s)" % ", ".join(c[0] for c in falhas)
    return texto


def tabela(resultados):
    dizer()
    dizer("%-36s %9s %9s" % ("pasta", "lista", "diálogo"))
    for res in resultados:
        if not res.compilou:
            dizer("%-36s %19s" % (res.pasta[-36:], "não compilou"))
            continue
        colunas = []
        for dialogo in (False, True):
            casos = [c for c in res.casos if c[0].startswith("dialogo_") == dialogo]
            colunas.append("%d/%d" % (sum(c[2] for c in casos), len(casos)) if casos else "-")
        dizer("%-36s %9s %9s" % (res.pasta[-36:], colunas[0], colunas[1]))


def gravar_csv(caminho, resultados):
    nomes = []
    for res in resultados:
        for c in res.casos:
            if c[0] not in nomes:
                nomes.append(c[0])
    with open(caminho, "w", newline="") as f:
        w = csv.writer(f)
        w.writerow(["pasta", "compilou"] + nomes)
        for res in resultados:
            feitos = {c[0]: "ok" if c[2] else "falhou" for c in res.casos}
            w.writerow([res.pasta, "sim" if res.compilou else "não"] +
                       [feitos.get(n, "") for n in nomes])
