#!/usr/bin/env bash
# Throughput of the local service: GET jobs/ for a user with 100 jobs against a route without
# storage (health/), both with wrk, 2 threads, 50 connections, 10 s; then fairness under load:
# 200 keep-alive connections on jobs/ for 60 s.
# Prints requests per second, p99 latency, time-outs and the kernel's listen-queue counters.
# Targets: ratio >= 0.5 and p99 < 5 ms at 50 connections; at 200 connections every connection
# answered (0 time-outs, 0 socket errors) and p99 < 100 ms.
# Usage: bench/service/run.sh [path/to/lumora-service] [seconds] [seconds-at-200]   (or scripts/bench service)
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
SERVICE="${1:-$ROOT/build/service/lumora-service}"
DURATION="${2:-10}"
FAIR_DURATION="${3:-60}"
[ -x "$SERVICE" ] || { echo "没有找到 $SERVICE，请先构建 lumora-service" >&2; exit 1; }
command -v wrk >/dev/null || { echo "需要 wrk（apt-get install wrk）" >&2; exit 1; }

WORK="$(mktemp -d)"
SERVICE_PID=""
cleanup() {
  if [ -n "$SERVICE_PID" ]; then kill "$SERVICE_PID" 2>/dev/null || true; wait "$SERVICE_PID" 2>/dev/null || true; fi
  rm -rf "$WORK"
}
trap cleanup EXIT

"$SERVICE" --data-dir "$WORK/data" --port 0 >"$WORK/out" 2>"$WORK/err" &
SERVICE_PID=$!
for _ in $(seq 1 100); do grep -q "listening on" "$WORK/out" 2>/dev/null && break; sleep 0.05; done
BASE="$(sed -n 's/.*listening on //p' "$WORK/out")"
[ -n "$BASE" ] || { echo "服务没有启动" >&2; cat "$WORK/err" >&2; exit 1; }

MOBILE=13800009999
curl -sf -X POST "${BASE}send_phone_sms_code/" -H 'Content-Type: application/json' -d "{\"mobile\":\"$MOBILE\"}" >/dev/null
CODE="$(tail -n 1 "$WORK/data/sms-outbox.jsonl" | sed 's/.*"code":"\([0-9]*\)".*/\1/')"
TOKEN="$(curl -sf -X POST "${BASE}phone_login/" -H 'Content-Type: application/json' \
  -d "{\"mobile\":\"$MOBILE\",\"sms_code\":\"$CODE\"}" | sed 's/.*"access":"\([^"]*\)".*/\1/')"
for i in $(seq 1 100); do
  curl -sf -X POST "${BASE}jobs/" -H 'Content-Type: application/json' -H "Authorization: JWT $TOKEN" \
    -d "{\"title\":\"岗位 $i\",\"company\":\"公司 $i\",\"salary\":\"20–30K\",\"experience\":\"3–5年\",\"education\":\"本科\",\"jd_text\":\"负责数据平台建设，熟悉 SQL、Python 与分布式计算。任职要求：本科及以上学历，三年以上经验。\",\"responsibilities\":[\"建设数据平台\",\"优化查询性能\"],\"requirements\":[\"本科\",\"三年经验\"],\"skills\":[\"SQL\",\"Python\",\"Spark\"],\"source\":\"paste\"}" >/dev/null
done
COUNT="$(curl -sf "${BASE}jobs/" -H "Authorization: JWT $TOKEN" | grep -o '"id":' | wc -l)"
[ "$COUNT" -eq 100 ] || { echo "准备数据失败：$COUNT 个岗位" >&2; exit 1; }

cat >"$WORK/auth.lua" <<LUA
wrk.headers["Authorization"] = "JWT $TOKEN"
LUA

# wrk prints the 99% line as e.g. "99%    1.23ms"; convert to milliseconds.
p99_ms() {
  awk '/^ +99%/ { v=$2; if (v ~ /us$/) { sub(/us$/,"",v); print v/1000 } else if (v ~ /ms$/) { sub(/ms$/,"",v); print v+0 } else if (v ~ /s$/) { sub(/s$/,"",v); print v*1000 } }'
}
run() {
  wrk -t2 -c50 -d"${DURATION}s" --latency "$@" 2>&1
}
# Listen-queue overflows and drops since the last call (the kernel counts them system-wide).
overflows() {
  nstat -z TcpExtListenOverflows TcpExtListenDrops 2>/dev/null | awk '/ListenOverflows|ListenDrops/ { s += $2 } END { print s + 0 }'
}
timeouts() { sed -n 's/.*timeout \([0-9]*\).*/\1/p' | head -n 1; }

overflows >/dev/null
TRIVIAL="$(run "${BASE}health/")"
JOBS="$(run -s "$WORK/auth.lua" "${BASE}jobs/")"
OVERFLOWS_50="$(overflows)"
# wrk's 2 s time-out: a connection left without a worker shows up here.
FAIR="$(wrk -t2 -c200 -d"${FAIR_DURATION}s" --timeout 2s --latency -s "$WORK/auth.lua" "${BASE}jobs/" 2>&1)"
OVERFLOWS_200="$(overflows)"
T_RPS="$(awk '/^Requests\/sec/ {print $2}' <<<"$TRIVIAL")"
J_RPS="$(awk '/^Requests\/sec/ {print $2}' <<<"$JOBS")"
F_RPS="$(awk '/^Requests\/sec/ {print $2}' <<<"$FAIR")"
T_P99="$(p99_ms <<<"$TRIVIAL")"
J_P99="$(p99_ms <<<"$JOBS")"
F_P99="$(p99_ms <<<"$FAIR")"
F_REQUESTS="$(awk '/requests in/ {print $1}' <<<"$FAIR")"
F_TIMEOUTS="$(timeouts <<<"$FAIR")"
F_ERRORS="$(grep -E 'Socket errors|Non-2xx' <<<"$FAIR" || true)"
J_ERRORS="$(grep -E 'Non-2xx|Socket errors' <<<"$JOBS" || true)"
RATIO="$(awk -v a="$J_RPS" -v b="$T_RPS" 'BEGIN { printf "%.2f", a/b }')"
BYTES="$(curl -s "${BASE}jobs/" -H "Authorization: JWT $TOKEN" | wc -c)"

printf 'route                 requests/s    p99 (ms)\n'
printf 'GET health/           %10.0f    %8.2f\n' "$T_RPS" "$T_P99"
printf 'GET jobs/ (100 jobs)  %10.0f    %8.2f   (%s bytes per answer)\n' "$J_RPS" "$J_P99" "$BYTES"
printf 'ratio jobs/health: %s (target >= 0.5); jobs p99 %s ms (target < 5 ms)\n' "$RATIO" "$J_P99"
printf 'listen queue overflows/drops during the 50-connection runs: %s\n' "$OVERFLOWS_50"
[ -z "$J_ERRORS" ] || echo "errors during the jobs run: $J_ERRORS"
printf '\n200 keep-alive connections, %s s: %s requests, %10.0f requests/s, p99 %s ms (target < 100 ms)\n' \
  "$FAIR_DURATION" "$F_REQUESTS" "$F_RPS" "$F_P99"
printf 'time-outs (2 s): %s (target 0); listen queue overflows/drops: %s\n' "${F_TIMEOUTS:-0}" "$OVERFLOWS_200"
[ -z "$F_ERRORS" ] || echo "errors during the 200-connection run: $F_ERRORS"
# Machine-readable lines for scripts/bench.
verdict() { awk "BEGIN { print ($1) ? \"true\" : \"false\" }"; }
printf 'BENCH-RESULT {"name":"GET jobs/ (100 jobs), 50 connections","value":%s,"unit":"req/s","target":">= 0.5x the peer","pass":%s,"peer":"GET health/","peer_value":%s}\n' \
  "$J_RPS" "$(verdict "$RATIO >= 0.5")" "$T_RPS"
printf 'BENCH-RESULT {"name":"GET jobs/ p99, 50 connections","value":%s,"unit":"ms","target":"< 5 ms","pass":%s}\n' \
  "$J_P99" "$(verdict "$J_P99 < 5")"
printf 'BENCH-RESULT {"name":"GET jobs/ p99, 200 connections","value":%s,"unit":"ms","target":"< 100 ms, no time-out","pass":%s}\n' \
  "$F_P99" "$(verdict "$F_P99 < 100 && ${F_TIMEOUTS:-0} == 0")"
if [ -n "${BENCH_VERBOSE:-}" ]; then printf '\n%s\n\n%s\n\n%s\n' "$TRIVIAL" "$JOBS" "$FAIR"; fi
