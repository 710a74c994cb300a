#!/usr/bin/env bash
# mata_geracao.sh [lines] [rounds] [file-rounds] : generates 05/2023 from one
# movement, then generates it again from another and kills the program with
# SIGKILL at moments spread over the copy into the informant's database
# (rounds), and over the declaration files step (file-rounds). After each
# kill it checks that the month of every annex table holds all the rows of
# one run, the same run in every table, that the next opening of the
# informant leaves no index off, and that gfix finds no error that a sweep
# does not clear. Builds bench/geracao_interrompida.cpp in ./build when
# needed.
set -euo pipefail
cd "$(dirname "$0")/.."

linhas="${1:-60000}"
rodadas="${2:-40}"
rodadasArquivos="${3:-4}"
ninja -C build -j3 bench_geracao_interrompida >/dev/null
prog="$PWD/build/bench/bench_geracao_interrompida"

pasta="$(mktemp -d)"
trap 'rm -rf "$pasta"' EXIT
echo "preparando: duas execuções de 05/2023 com $linhas linhas do registro 40 ..."
"$prog" prepara "$pasta" "$linhas" 2>/dev/null | grep -v -e COPIANDO -e ARQUIVOS -e GERADO

agora() { date +%s.%N; }
# waits for a mark in the log, or for the end of the program
espera_marca() {
  until grep -q "$2" "$1" 2>/dev/null || ! kill -0 "$3" 2>/dev/null; do sleep 0.02; done
}

falhas=0
atual=1  # the run the month holds
verifica() {
  local resultado
  if resultado="$("$prog" verifica "$pasta" 2>/dev/null)"; then
    :
  else
    falhas=$((falhas + 1))
  fi
  echo "$resultado"
  if grep -q "execução 1" <<<"$resultado"; then atual=1; elif grep -q "execução 2" <<<"$resultado"; then atual=2; fi
}

# One whole run of the other movement first, to time the copy and the files.
saida="$pasta/gera.0.log"
"$prog" gera "$pasta" "$pasta/movimento2.txt" >"$saida" 2>&1 &
pid=$!
espera_marca "$saida" COPIANDO "$pid"
t0="$(agora)"
espera_marca "$saida" ARQUIVOS "$pid"
t1="$(agora)"
wait "$pid"
t2="$(agora)"
copia="$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.2f", b - a }')"
arquivos="$(awk -v a="$t1" -v b="$t2" 'BEGIN { printf "%.2f", b - a }')"
printf 'execução inteira do movimento 2: cópia %ss, arquivos %ss; ' "$copia" "$arquivos"
verifica

# Kills at ever later moments of the copy (or of the files step), each run
# from the movement the month does not hold.
na_copia=0
mata() {  # mata <round> <mark> <seconds after the mark>
  local mov=$((3 - atual)) saida="$pasta/gera.$1.log" estado
  "$prog" gera "$pasta" "$pasta/movimento$mov.txt" >"$saida" 2>&1 &
  pid=$!
  espera_marca "$saida" "$2" "$pid"
  sleep "$3"
  if kill -9 "$pid" 2>/dev/null; then
    if grep -q ARQUIVOS "$saida"; then
      estado="morto nos arquivos"
    else
      estado="morto na cópia"
      na_copia=$((na_copia + 1))
    fi
    estado="$estado, ${3}s após $2"
  else
    estado="terminou antes do sinal"
  fi
  wait "$pid" 2>/dev/null || true
  printf 'rodada %s (movimento %d sobre a execução %d, %s): ' "$1" "$mov" "$atual" "$estado"
  verifica
}
for ((r = 1; r <= rodadas; r++)); do
  mata "$r" COPIANDO "$(awk -v d="$copia" -v r="$r" -v n="$rodadas" 'BEGIN { printf "%.3f", d * r / (n + 1) }')"
done
for ((r = 1; r <= rodadasArquivos; r++)); do
  mata "a$r" ARQUIVOS "$(awk -v d="$arquivos" -v r="$r" -v n="$rodadasArquivos" 'BEGIN { printf "%.3f", d * r / (n + 1) }')"
done

if ((falhas > 0)); then
  echo "FALHOU: $falhas verificação(ões) acharam o mês misturado, índices desligados ou erros do gfix"
  exit 1
fi
echo "OK: $na_copia mortes durante a cópia e as demais nos arquivos; o mês ficou sempre inteiro de uma execução"
