#!/usr/bin/env bash
# The whole program live on the emulator under Xvfb: CPU share of one core and peak memory.
# Usage: ao_vivo_xvfb.sh BIN [SECONDS] [WIDTHxHEIGHT]; with a size the main window is resized to
# it (the acquisition screen keeps its graph and table showing), else it keeps its default size.
set -euo pipefail
bin=${1:?pasta dos binarios}
segundos=${2:-60}
tamanho=${3:-}
tela=1280x900
if [ -n "$tamanho" ]; then
  [[ "$tamanho" =~ ^[0-9]+x[0-9]+$ ]] || { echo "tamanho invalido: $tamanho (use LARGURAxALTURA)" >&2; exit 2; }
  tela=$tamanho
fi
trabalho=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null; rm -rf "$trabalho"' EXIT
"$bin/bancosim" --pasta "$trabalho" --porta 1 >"$trabalho/sim.log" 2>&1 &
for _ in $(seq 50); do grep -q '^pronto' "$trabalho/sim.log" 2>/dev/null && break; sleep 0.1; done
mkdir -p "$trabalho/raiz/Config"
# Settings files in place, so no first-run notice waits for a click.
{
  printf '%s\r\n' 1 2 0 1 RPM 8 0 0 0 0 0 28 27 31 1 0 0 0 0 0 0 0 0 0 0 "Estático" "Admissão" "" \
    "$trabalho/raiz" Teste_001.stf 0 0 1 0 7.777 61.111 88.888 0 800 9500 15000 0 1
  for k in 0 1 2; do printf '%s\r\n' 1 0 PolH2O 1; done
  for k in 3 4 5; do printf '%s\r\n' 1 0 Volts 0; done
  printf '%s\r\n' 0 0 0,6 0,0015 0 0 8 6 6 1 40 0.06 28 5 1 6 0 0 0 0 0 0 5 10 15 20 25 30 28 0 0 0 \
    0.025 0.050 0.075 0.100 0.125 0.150 0.175 0.200 0.225 0.250 0.275 0.300 0 0 0 1,00 1,00 1,00 1,00 1,00 1,00
} | iconv -f UTF-8 -t WINDOWS-1252 >"$trabalho/raiz/Config/Config.ini"
printf '%s\r\n' 10 1 1 17.302.090 00000000000000 >"$trabalho/raiz/Config/Gardo.ini"
export TAVRINO_PORTAS="$trabalho" TAVRINO_RAIZ="$trabalho/raiz"
xvfb-run -a -s "-screen 0 ${tela}x24" bash -c '
  "$0/tavrino" & pid=$!
  sleep 8   # start-up, first settings message, connection
  if [ -n "$2" ]; then
    janela=$(xdotool search --sync --onlyvisible --pid "$pid" --name "Tavrino" | head -1)
    xdotool windowmove "$janela" 0 0 windowsize "$janela" "${2%x*}" "${2#*x}"
    sleep 2
    echo "janela: $(xdotool getwindowgeometry "$janela" | sed -n "s/.*Geometry: //p")"
  fi
  # CPU time from the run time the scheduler counts for of every thread (nanoseconds): the
  # clock-tick count of /proc/PID/stat samples a program that wakes for a fraction of a
  # millisecond far too coarsely. Context switches say how often it is woken.
  corre() { cat /proc/$pid/task/*/schedstat | awk "{n+=\$1} END{printf \"%d\", n}"; }
  trocas() { cat /proc/$pid/task/*/status | awk "/_ctxt_switches/{n+=\$2} END{print n}"; }
  t0=$(awk "{print \$14+\$15}" /proc/$pid/stat); r0=$(corre); s0=$(date +%s.%N); w0=$(trocas)
  sleep "$1"
  t1=$(awk "{print \$14+\$15}" /proc/$pid/stat); r1=$(corre); s1=$(date +%s.%N); w1=$(trocas)
  hwm=$(awk "/VmHWM/{print \$2}" /proc/$pid/status)
  tck=$(getconf CLK_TCK)
  awk -v a="$t0" -v b="$t1" -v r="$r0" -v q="$r1" -v c="$s0" -v d="$s1" -v k="$tck" -v m="$hwm" -v w="$((w1-w0))" "BEGIN{printf \"whole program live for %.0f s: %.2f %% of one core (clock ticks: %.2f %%), %.0f context switches/s, peak memory %.1f MiB\\n\", d-c, 100*(q-r)/1e9/(d-c), 100*(b-a)/k/(d-c), w/(d-c), m/1024}"
  kill $pid' "$bin" "$segundos" "$tamanho"
