#!/usr/bin/env python3
"""Rotulix against the peers, per configuration (source, students): wall time (median of
the timed rounds) against the fastest peer, output size against the smallest peer, peak
memory against the leanest peer, and whether the targets hold: time at most half of the
fastest peer's (at most 0.2x on the roster road, where the inputs are the peers' own),
size and memory at most the smallest and leanest peer's; with the demo school's logo the
size target is the exam plus 15 KB per copy instead (the peers carry a 3 KB logo), and
the table shows the bytes each copy adds.
Usage: ratios.py pass1.tsv rounds.jsonl
"""
import csv
import json
import statistics
import sys
from collections import defaultdict


def main():
    with open(sys.argv[1], newline="") as f:
        rows = list(csv.DictReader(f, delimiter="\t"))
    walls = defaultdict(list)
    with open(sys.argv[2]) as f:
        for line in f:
            r = json.loads(line)
            walls[r["name"]].append(r["wall"])
    configs = defaultdict(list)
    for r in rows:
        r["median"] = statistics.median(walls[r["name"]]) if walls[r["name"]] else None
        configs[(r["source"], int(r["n"]))].append(r)

    print("| configuration | ours | s | x fastest peer (name) | MB | KB per copy "
          "| x smallest peer (name) | peak MB | x leanest peer (name) | check | targets |")
    print("|---|---|---:|---:|---:|---:|---:|---:|---:|---|---|")
    for (source, n), group in configs.items():
        ours = [r for r in group if r["pipeline"].startswith("rotulix")]
        peers = [r for r in group if not r["pipeline"].startswith("rotulix")
                 and r["pipeline"] != "floor"]
        if not peers:
            continue
        timed = [r for r in peers if r["median"] is not None]
        fastest = min(timed, key=lambda r: r["median"]) if timed else None
        smallest = min(peers, key=lambda r: int(r["out_bytes"]))
        leanest = min(peers, key=lambda r: int(r["peak_kb"]))
        for r in ours:
            size, peak = int(r["out_bytes"]), int(r["peak_kb"])
            time_ratio = (r["median"] / fastest["median"]
                          if fastest and r["median"] is not None else None)
            size_ratio = size / int(smallest["out_bytes"])
            peak_ratio = peak / int(leanest["peak_kb"])
            demo_logo = r["pipeline"] == "rotulix-demo-logo"
            time_target = 0.2 if r["pipeline"].startswith("rotulix-roster") or demo_logo else 0.5
            per_copy = (size - int(r["source_bytes"])) / int(r["copies"])
            size_ok = per_copy <= 15 * 1024 if demo_logo else size_ratio <= 1
            met = []
            met.append("time " + ("ok" if time_ratio is not None and time_ratio <= time_target
                                  else "NOT met"))
            met.append("size " + ("ok" if size_ok else "NOT met"))
            met.append("memory " + ("ok" if peak_ratio <= 1 else "NOT met"))
            t = f"{r['median']:.2f}" if r["median"] is not None else "?"
            tr = f"{time_ratio:.2f} ({fastest['pipeline']})" if time_ratio is not None else "?"
            print(f"| {source} x {n} | {r['pipeline']} | {t} | {tr} | {size / 1e6:.2f} "
                  f"| {per_copy / 1024:.1f} | {size_ratio:.2f} ({smallest['pipeline']}) | {peak / 1024:.0f} "
                  f"| {peak_ratio:.2f} ({leanest['pipeline']}) | {r['check']} | {', '.join(met)} |")


if __name__ == "__main__":
    main()
