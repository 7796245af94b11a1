#!/usr/bin/env bash
# The service on each store, side by side: SQLite (one instance), PostgreSQL (one instance) and
# PostgreSQL with two instances sharing the database and the data directory. Every run goes
# through the same round-robin proxy (nginx), so the proxy's cost is on both sides of the ratio.
# Three loads, wrk with 2 threads and 32 connections each:
#   GET jobs/          a user with 100 jobs;
#   write mix          20 users in turn: add a job, rename a job, change the nickname;
#   interview turn     POST interviews/{id}/reply/ with the offline engine, 100 interviews
#                      (8 connections).
# Figures are successful answers per second.
# Target: two PostgreSQL instances >= 1.6x one on the write mix.
# Usage: bench/service/stores.sh [path/to/lumora-service] [seconds]   (or scripts/bench service-stores)
set -euo pipefail
source "$(dirname "$0")/../../scripts/lib.sh"
SERVICE="${1:-$ROOT/build/service/lumora-service}"
DURATION="${2:-10}"
[ -x "$SERVICE" ] || { echo "没有找到 $SERVICE，请先构建 lumora-service" >&2; exit 1; }
command -v wrk >/dev/null || { echo "需要 wrk（apt-get install wrk）" >&2; exit 1; }
command -v nginx >/dev/null || [ -x /usr/sbin/nginx ] || { echo "需要 nginx（apt-get install nginx）" >&2; exit 1; }
NGINX="$(command -v nginx || echo /usr/sbin/nginx)"

WORK="$(mktemp -d)"
PIDS=()
PG_PID=""
cleanup() {
  local pid
  for pid in "${PIDS[@]}"; do stop_pid "$pid"; done
  stop_test_postgres
  rm -rf "$WORK"
}
trap cleanup EXIT

free_port() { node -e 'const s=require("net").createServer().listen(0,"127.0.0.1",()=>{console.log(s.address().port);s.close()})'; }

# start_instance DATA_DIR [DATABASE_URL]: sets STARTED_PORT. (Not run as $(…): the command
# substitution would wait for the started process to close its output.)
start_instance() {
  local out="$WORK/out.$RANDOM"
  local args=(--data-dir "$1" --port 0 --public-host service.lumora.test)
  [ -n "${2:-}" ] && args+=(--database-url "$2")
  "$SERVICE" "${args[@]}" >"$out" 2>>"$WORK/err" &
  PIDS+=($!)
  for _ in $(seq 1 100); do grep -q "listening on" "$out" 2>/dev/null && break; sleep 0.05; done
  STARTED_PORT="$(sed -n 's/.*listening on http:\/\/127.0.0.1:\([0-9]*\).*/\1/p' "$out")"
  [ -n "$STARTED_PORT" ] || { echo "服务没有启动" >&2; cat "$WORK/err" >&2; exit 1; }
}

# start_proxy PORT…: round robin over the instances on loopback; sets STARTED_PORT.
start_proxy() {
  local port servers="" p
  port="$(free_port)"
  for p in "$@"; do servers+="server 127.0.0.1:$p;"; done
  mkdir -p "$WORK/nginx.$port"
  cat >"$WORK/nginx.$port/nginx.conf" <<CONF
$( [ "$(id -u)" -eq 0 ] && echo "user root;" )
worker_processes 1;
pid $WORK/nginx.$port/nginx.pid;
error_log $WORK/nginx.$port/error.log;
events { worker_connections 1024; }
http {
  access_log off;
  client_body_temp_path $WORK/nginx.$port/body;
  proxy_temp_path $WORK/nginx.$port/proxy;
  upstream lumora { $servers keepalive 64; }
  server {
    listen 127.0.0.1:$port;
    location / {
      proxy_pass http://lumora;
      proxy_http_version 1.1;
      proxy_set_header Connection "";
      proxy_set_header Host service.lumora.test;
    }
  }
}
CONF
  "$NGINX" -c "$WORK/nginx.$port/nginx.conf" -g 'daemon off;' >/dev/null 2>>"$WORK/err" &
  PIDS+=($!)
  for _ in $(seq 1 100); do curl -s "http://127.0.0.1:$port/api/app/health/" >/dev/null && break; sleep 0.05; done
  STARTED_PORT="$port"
}

post() { curl -sf -X "${4:-POST}" "$BASE$1" -H 'Content-Type: application/json' ${3:+-H "Authorization: JWT $3"} -d "$2"; }
sign_in() {
  post send_phone_sms_code/ "{\"mobile\":\"$1\"}" >/dev/null || { echo "验证码发送失败：$(curl -s -X POST "${BASE}send_phone_sms_code/" -H "Content-Type: application/json" -d "{\"mobile\":\"$1\"}")" >&2; exit 1; }
  local code
  code="$(grep "\"$1\"" "$DATA/sms-outbox.jsonl" | tail -n 1 | sed 's/.*"code":"\([0-9]*\)".*/\1/')"
  post phone_login/ "{\"mobile\":\"$1\",\"sms_code\":\"$code\"}" | sed 's/.*"access":"\([^"]*\)".*/\1/'
}
id_of() { sed 's/.*"data":{"id":\([0-9]*\).*/\1/'; }
JOB='{"title":"数据工程师","company":"某科技公司","salary":"20–30K","experience":"3–5年","education":"本科","jd_text":"负责数据平台建设，熟悉 SQL、Python 与分布式计算。","skills":["SQL","Python"],"source":"paste"}'

# The same users, jobs and interviews on every store; writes the wrk scripts.
prepare_data() {
  local tokens=() jobs=() interviews=() i u token job
  for u in $(seq 10 29); do
    token="$(sign_in "138000000$u")"
    tokens+=("\"$token\"")
    job="$(post jobs/ "$JOB" "$token" | id_of)"
    jobs+=("$job")
    for i in 1 2 3 4 5; do
      interviews+=("{\"$token\",$(post interviews/ "{\"job\":$job,\"interview_type\":\"text\"}" "$token" | id_of)}")
    done
  done
  for i in $(seq 1 99); do post jobs/ "$JOB" "${tokens[0]//\"/}" >/dev/null; done
  local token_list job_list interview_list
  token_list="$(IFS=,; echo "${tokens[*]}")"
  job_list="$(IFS=,; echo "${jobs[*]}")"
  interview_list="$(IFS=,; echo "${interviews[*]}")"
  cat >"$WORK/jobs.lua" <<LUA
wrk.headers["Authorization"] = "JWT ${tokens[0]//\"/}"
LUA
  cat >"$WORK/writes.lua" <<LUA
local tokens = {$token_list}
local jobs = {$job_list}
local n = 0
-- Threads start at different users so that they do not move through the same ones in step.
setup = function(thread) thread:set("n", math.random(0, 1000)) end
request = function()
  n = n + 1
  local u = n % #tokens + 1
  local headers = { ["Authorization"] = "JWT " .. tokens[u], ["Content-Type"] = "application/json" }
  local op = n % 3
  if op == 0 then
    return wrk.format("POST", "/api/app/jobs/", headers, '$JOB')
  elseif op == 1 then
    return wrk.format("PATCH", "/api/app/jobs/" .. jobs[u] .. "/", headers, '{"title":"数据工程师 ' .. n .. '"}')
  end
  return wrk.format("POST", "/api/app/update_wxuser_info/", headers, '{"nickname":"用户' .. n .. '"}')
end
local seen = {}
response = function(status, headers, body)
  if status ~= 200 and not seen[status] then
    seen[status] = true
    io.stderr:write("HTTP " .. status .. ": " .. body:sub(1, 200) .. "\n")
  end
end
LUA
  cat >"$WORK/turns.lua" <<LUA
local runs = {$interview_list}
local n = 0
setup = function(thread) thread:set("n", math.random(0, 1000)) end
request = function()
  n = n + 1
  local r = runs[n % #runs + 1]
  local headers = { ["Authorization"] = "JWT " .. r[1], ["Content-Type"] = "application/json" }
  return wrk.format("POST", "/api/app/interviews/" .. r[2] .. "/reply/", headers,
    '{"answer":"我负责过数据平台的建设，用 SQL 和 Python 把报表时间从两天缩短到两小时。","planned_minutes":30,"elapsed_seconds":120}')
end
local seen = {}
response = function(status, headers, body)
  if status ~= 200 and not seen[status] then
    seen[status] = true
    io.stderr:write("HTTP " .. status .. ": " .. body:sub(1, 200) .. "\n")
  end
end
LUA
}

# Answers per second that succeeded (a refused request is quick and would flatter the figure).
rps() {
  awk '/requests in/ { n = $1; t = $4; sub(/s,?$/, "", t) } /Non-2xx/ { bad = $NF }
       END { printf "%.0f", (n - bad) / t }'
}
errors() { grep -E "Non-2xx|Socket errors|^HTTP " || true; }
# Share of the machine's CPU time left idle since the last call, in per cent.
cpu_sample() { awk '/^cpu / { t = 0; for (i = 2; i <= NF; i++) t += $i; print $5 + $6, t }' /proc/stat; }
idle_since() {
  local now
  now="$(cpu_sample)"
  awk -v a="$1" -v b="$now" 'BEGIN { split(a, x, " "); split(b, y, " "); printf "%.0f", 100 * (y[1] - x[1]) / (y[2] - x[2]) }'
}
measure() {
  local base="http://127.0.0.1:$1/api/app/" out
  out="$(wrk -t2 -c32 -d"${DURATION}s" -s "$WORK/jobs.lua" "${base}jobs/" 2>&1)"; R_JOBS="$(rps <<<"$out")"; E="$(errors <<<"$out")"
  local before
  before="$(cpu_sample)"
  out="$(wrk -t2 -c32 -d"${DURATION}s" -s "$WORK/writes.lua" "$base" 2>&1)"; R_WRITES="$(rps <<<"$out")"; E+="$(errors <<<"$out")"
  R_IDLE="$(idle_since "$before")"
  # Fewer connections than interviews and users: one turn per interview at a time, at most three
  # AI calls per user, as the service allows.
  out="$(wrk -t2 -c8 -d"${DURATION}s" -s "$WORK/turns.lua" "$base" 2>&1)"; R_TURNS="$(rps <<<"$out")"; E+="$(errors <<<"$out")"
  [ -z "$E" ] || echo "errors: $E" >&2
}

# one_run NAME INSTANCES [DATABASE_URL]
one_run() {
  local name="$1" count="$2" url="${3:-}" ports=() i
  DATA="$WORK/data-$name"
  for i in $(seq 1 "$count"); do
    start_instance "$DATA" "$url"
    ports+=("$STARTED_PORT")
  done
  start_proxy "${ports[@]}"
  local proxy="$STARTED_PORT"
  BASE="http://127.0.0.1:$proxy/api/app/"
  prepare_data
  measure "$proxy"
  printf -v "JOBS_$name" '%s' "$R_JOBS"
  printf -v "WRITES_$name" '%s' "$R_WRITES"
  printf -v "TURNS_$name" '%s' "$R_TURNS"
  printf -v "IDLE_$name" '%s' "$R_IDLE"
  # Only this run's instances and proxy are stopped; PostgreSQL stays for the next run.
  for i in "${PIDS[@]}"; do stop_pid "$i"; done
  PIDS=()
}

start_test_postgres durable >/dev/null
psql_bin="$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n 1)/psql"
"$psql_bin" -q -h "$PG_DIR" -U postgres -d postgres -c "CREATE DATABASE one" -c "CREATE DATABASE two" >/dev/null
url_of() { echo "postgresql:///$1?host=$PG_DIR&user=postgres"; }

one_run sqlite 1
one_run pg1 1 "$(url_of one)"
one_run pg2 2 "$(url_of two)"

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
printf 'requests/s              SQLite, 1   PostgreSQL, 1   PostgreSQL, 2   2 / 1\n'
printf 'GET jobs/ (100 jobs)   %10s   %13s   %13s   %5s\n' "$JOBS_sqlite" "$JOBS_pg1" "$JOBS_pg2" "$(ratio "$JOBS_pg2" "$JOBS_pg1")"
printf 'write mix              %10s   %13s   %13s   %5s\n' "$WRITES_sqlite" "$WRITES_pg1" "$WRITES_pg2" "$(ratio "$WRITES_pg2" "$WRITES_pg1")"
printf 'interview turn         %10s   %13s   %13s   %5s\n' "$TURNS_sqlite" "$TURNS_pg1" "$TURNS_pg2" "$(ratio "$TURNS_pg2" "$TURNS_pg1")"
printf 'CPU idle during the write mix: %s %%, %s %%, %s %% (%s cores, shared by every process: load generator,\n' \
  "$IDLE_sqlite" "$IDLE_pg1" "$IDLE_pg2" "$(nproc)"
printf 'proxy, instances and database; a second instance only adds throughput where the first leaves CPU idle)\n' 
WRITE_RATIO="$(ratio "$WRITES_pg2" "$WRITES_pg1")"
printf 'BENCH-RESULT {"name":"write mix, two PostgreSQL instances","value":%s,"unit":"req/s","target":">= 1.6x the peer","pass":%s,"peer":"one PostgreSQL instance","peer_value":%s}\n' \
  "$WRITES_pg2" "$(awk -v r="$WRITE_RATIO" 'BEGIN { print (r >= 1.6) ? "true" : "false" }')" "$WRITES_pg1"
