#!/usr/bin/env python3
"""The presets as each host sees them.

Usage: presets.py CMakePresets.json CMAKE

Visual Studio on Windows must be offered its own presets only, and no
other host may see them. Every host condition is written once per kind
of preset, in a hidden base ("unix") or in the Windows preset itself, and
takes only the form `${hostSystemName}` equals or differs from "Windows";
so a preset is for Windows exactly when it is named "windows". This
checks that form, that each build and test preset is for the same hosts
as its configure preset, that the test presets fail on no tests and show
a failing test's output, and, against CMake's own list for this host,
that CMake reads the conditions so.
"""
import json
import os
import platform
import re
import subprocess
import sys

PARA_WINDOWS = {"type": "equals", "lhs": "${hostSystemName}", "rhs": "Windows"}
PARA_OS_OUTROS = dict(PARA_WINDOWS, type="notEquals")


def condicao(preset, por_nome):
    """A preset's own condition, or the one it inherits."""
    while "condition" not in preset and preset.get("inherits"):
        preset = por_nome[preset["inherits"]]
    return preset.get("condition")


def problemas(presets):
    erros = []
    for tipo in ("configurePresets", "buildPresets", "testPresets"):
        por_nome = {p["name"]: p for p in presets[tipo]}
        for p in presets[tipo]:
            if p.get("hidden"):
                continue
            esperada = PARA_WINDOWS if p["name"] == "windows" else PARA_OS_OUTROS
            if condicao(p, por_nome) != esperada:
                erros.append("%s %s: condition %r" % (tipo, p["name"], condicao(p, por_nome)))
            if tipo != "configurePresets" and p["configurePreset"] != p["name"]:
                erros.append("%s %s: configure preset %s" % (tipo, p["name"], p["configurePreset"]))
            if tipo == "testPresets":
                t = p
                while "execution" not in t and t.get("inherits"):
                    t = por_nome[t["inherits"]]
                if (t.get("execution", {}).get("noTestsAction") != "error"
                        or not t.get("output", {}).get("outputOnFailure")):
                    erros.append("testPresets %s: noTestsAction or outputOnFailure" % p["name"])
    vs = [p for p in presets["configurePresets"] if "Visual Studio" in p.get("generator", "")]
    if [p["name"] for p in vs] != ["windows"]:
        erros.append("Visual Studio presets: %r" % [p["name"] for p in vs])
    return erros


def listados_pelo_cmake(cmake):
    saida = subprocess.run([cmake, "--list-presets=all"], capture_output=True, text=True,
                           check=True, cwd=os.path.dirname(os.path.abspath(sys.argv[1]))).stdout
    listados, tipo = {}, None
    for linha in saida.splitlines():
        cabecalho = re.match(r"Available (\w+) presets:", linha)
        if cabecalho:
            tipo = cabecalho.group(1) + "Presets"
        elif re.match(r'\s+"', linha):
            listados.setdefault(tipo, []).append(linha.split('"')[1])
    return listados


def main():
    with open(sys.argv[1]) as f:
        presets = json.load(f)
    erros = problemas(presets)
    windows = platform.system() == "Windows"
    listados = listados_pelo_cmake(sys.argv[2])
    for tipo in ("configurePresets", "buildPresets", "testPresets"):
        esperados = [p["name"] for p in presets[tipo]
                     if not p.get("hidden") and (p["name"] == "windows") == windows]
        if listados.get(tipo, []) != esperados:
            erros.append("cmake lists %s %r, expected %r" % (tipo, listados.get(tipo), esperados))
    for e in erros:
        print(e)
    print("%d passed, %d failed" % (0 if erros else 1, 1 if erros else 0))
    return 1 if erros else 0


if __name__ == "__main__":
    sys.exit(main())
