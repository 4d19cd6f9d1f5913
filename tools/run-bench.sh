#!/usr/bin/env bash
# run-bench.sh BUILD_DIR [benchmark options...]: runs every benchmark program
# of an optimised build and prints each benchmark as a ratio against its
# baseline measured in the same run (the pairs come from the bench folders'
# BASELINES, written to BUILD_DIR/bench-baselines/). A ratio of 2.0 means
# twice the time of the baseline per byte (or per item when no bytes are
# counted, or per iteration when neither is); "vs_*" counters are ratios the
# benchmark measured itself. The full results stay in BUILD_DIR/bench-results/.
set -euo pipefail
build=${1:?usage: run-bench.sh BUILD_DIR [benchmark options...]}
shift
results=$build/bench-results
mkdir -p "$results"
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

shopt -s nullglob
programs=("$build"/bin/bench_*)
[ ${#programs[@]} -gt 0 ] || { echo "run-bench: no benchmark programs in $build/bin" >&2; exit 1; }

failed=0
for program in "${programs[@]}"; do
  name=$(basename "$program")
  json=$results/$name.json
  echo "== $name"
  if ! "$program" --benchmark_out="$json" --benchmark_out_format=json "$@" >"$results/$name.log" 2>&1; then
    tail -20 "$results/$name.log" >&2
    echo "run-bench: $name failed" >&2
    failed=1
    continue
  fi
  pairs=$build/bench-baselines/$name.txt
  [ -f "$pairs" ] || pairs=/dev/null
  # The JSON is one key per line; a benchmark's record starts at its "name".
  awk -v pairs="$pairs" '
    function value(line) { sub(/^[^:]*:[ \t]*/, "", line); sub(/,[ \t]*$/, "", line); gsub(/"/, "", line); return line }
    function key(line) { sub(/^[ \t]*"/, "", line); sub(/".*/, "", line); return line }
    function ns(t, unit) { return unit == "s" ? t * 1e9 : unit == "ms" ? t * 1e6 : unit == "us" ? t * 1e3 : t }
    FILENAME == pairs {
      if ($0 !~ /^[ \t]*$/) { p = index($0, "="); nbase++; base[nbase] = substr($0, 1, p - 1); re[nbase] = substr($0, p + 1) }
      next
    }
    /^[ \t]*"benchmarks"/ { inside = 1; next }
    !inside { next }
    /^[ \t]*"name":/ { n++; name[n] = value($0); next }
    /^[ \t]*"[a-z_]+":/ && n {
      k = key($0); v = value($0)
      if (k == "cpu_time") cpu[n] = v
      else if (k == "time_unit") unit[n] = v
      else if (k == "bytes_per_second") bps[n] = v
      else if (k == "items_per_second") ips[n] = v
      else if (k == "error_message") err[n] = v
      else if (k ~ /^vs_/) own[n] = own[n] sprintf("  %s %.2f", k, v)
    }
    END {
      for (i = 1; i <= n; i++) index_of[name[i]] = i
      for (i = 1; i <= n; i++) {
        line = sprintf("  %-50s %12.0f ns", name[i], ns(cpu[i], unit[i]))
        if (err[i] != "") line = line "  error: " err[i]
        ratio = ""
        for (b = 1; b <= nbase; b++) {
          if (name[i] == base[b]) { ratio = "  baseline"; break }
          if (name[i] ~ re[b] && (base[b] in index_of)) {
            j = index_of[base[b]]
            if (bps[i] > 0 && bps[j] > 0) r = bps[j] / bps[i]
            else if (ips[i] > 0 && ips[j] > 0) r = ips[j] / ips[i]
            else r = ns(cpu[i], unit[i]) / ns(cpu[j], unit[j])
            ratio = sprintf("  %6.2f x %s", r, base[b])
            break
          }
        }
        print line ratio own[i]
      }
    }' "$pairs" "$json"
done
exit $failed
