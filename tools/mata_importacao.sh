#!/usr/bin/env bash
# mata_importacao.sh [lines] [rounds] : kills a re-import with SIGKILL at
# several moments of its save and checks, after each, that the informant's
# invoices are either all those of the old file or all those of the new one,
# and that opening the informant left no index off; then kills an import into
# an emptied month, whose save runs with the indexes off.
# Builds bench/importacao_interrompida.cpp in ./build when needed.
set -euo pipefail
cd "$(dirname "$0")/.."

linhas="${1:-200000}"
rodadas="${2:-6}"
ninja -C build bench_importacao_interrompida >/dev/null
prog="$PWD/build/bench/bench_importacao_interrompida"

pasta="$(mktemp -d)"
trap 'rm -rf "$pasta"' EXIT
"$prog" prepara "$pasta" "$linhas"

# One whole re-import first, to time its save.
saida="$pasta/importa.0.log"
"$prog" importa "$pasta" "$pasta/novo.txt" >"$saida" 2>&1 &
pid=$!
until grep -q GRAVANDO "$saida" 2>/dev/null || ! kill -0 "$pid" 2>/dev/null; do sleep 0.05; done
inicio="$(date +%s.%N)"
wait "$pid"
duracao="$(awk -v a="$inicio" -v b="$(date +%s.%N)" 'BEGIN { printf "%.2f", b - a }')"
printf 'gravação inteira de novo.txt: %ss; ' "$duracao"
falhas=0
"$prog" verifica "$pasta" "$linhas" || falhas=$((falhas + 1))

arquivo=antigo.txt
for ((r = 1; r <= rodadas; r++)); do
  # an ever later moment of the save (seconds after it begins)
  espera="$(awk -v d="$duracao" -v r="$r" -v n="$rodadas" 'BEGIN { printf "%.2f", d * r / (n + 1) }')"
  saida="$pasta/importa.$r.log"
  "$prog" importa "$pasta" "$pasta/$arquivo" >"$saida" 2>&1 &
  pid=$!
  until grep -q GRAVANDO "$saida" 2>/dev/null || ! kill -0 "$pid" 2>/dev/null; do
    sleep 0.05
  done
  sleep "$espera"
  if kill -9 "$pid" 2>/dev/null; then
    estado="morto ${espera}s após o início da gravação"
  else
    estado="terminou antes do sinal"
  fi
  wait "$pid" 2>/dev/null || true
  printf 'rodada %d (%s, %s): ' "$r" "$arquivo" "$estado"
  if ! "$prog" verifica "$pasta" "$linhas"; then
    falhas=$((falhas + 1))
  fi
  # the next round re-imports the other file over whatever stands
  [[ "$arquivo" == novo.txt ]] && arquivo=antigo.txt || arquivo=novo.txt
done

# Last, an import into an emptied month: every line is new, so the save
# runs with the indexes off; killed halfway, the month stays empty and the
# next opening switches the indexes on again.
# Its save is timed first, whole; the indexes go off in its second half.
"$prog" esvazia "$pasta"
saida="$pasta/importa.cheio.log"
"$prog" importa "$pasta" "$pasta/novo.txt" >"$saida" 2>&1 &
pid=$!
until grep -q GRAVANDO "$saida" 2>/dev/null || ! kill -0 "$pid" 2>/dev/null; do sleep 0.05; done
inicio="$(date +%s.%N)"
wait "$pid"
duracao="$(awk -v a="$inicio" -v b="$(date +%s.%N)" 'BEGIN { printf "%.2f", b - a }')"
"$prog" esvazia "$pasta"
saida="$pasta/importa.vazio.log"
"$prog" importa "$pasta" "$pasta/novo.txt" >"$saida" 2>&1 &
pid=$!
until grep -q GRAVANDO "$saida" 2>/dev/null || ! kill -0 "$pid" 2>/dev/null; do sleep 0.05; done
espera="$(awk -v d="$duracao" 'BEGIN { printf "%.2f", d * 0.8 }')"
sleep "$espera"
kill -9 "$pid" 2>/dev/null && estado="morto ${espera}s após o início da gravação" || estado="terminou antes do sinal"
wait "$pid" 2>/dev/null || true
printf 'mês vazio (novo.txt, %s): ' "$estado"
"$prog" verifica "$pasta" "$linhas" vazio || falhas=$((falhas + 1))

if ((falhas > 0)); then
  echo "FALHOU: $falhas rodada(s) deixaram notas perdidas ou índices desligados"
  exit 1
fi
echo "OK: nenhuma nota perdida em $rodadas rodadas"
