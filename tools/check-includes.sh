#!/usr/bin/env bash
# Fails when the units of a source tree include each other in a circle,
# naming the units of each circle and one way round it with the include
# lines. A unit is a header and its source taken together (a.h and a.cpp are
# unit a); unit a depends on unit b when a.h or a.cpp includes b.h. Includes
# are read as paths from the tree's root; one that names no file of the tree
# (a system or engine header) is passed over.
# Usage: tools/check-includes.sh [SOURCE_ROOT...]   (default: src engine/src)
set -euo pipefail
if (($# == 0)); then
  cd "$(dirname "$0")/.."
  set -- src engine/src
fi
status=0
for root in "$@"; do
  (
    cd "$root"
    find . -type f \( -name '*.h' -o -name '*.cpp' \) | sed 's|^\./||' | sort |
      awk -v root="$root" '
        function unit(path) { sub(/\.(h|cpp)$/, "", path); return path }
        # Tarjan: the strongly connected components of the unit graph.
        function visit(v,    i, w) {
          index_of[v] = low[v] = ++counter
          stack[++top] = v
          on_stack[v] = 1
          for (i = 1; i <= degree[v]; ++i) {
            w = next_unit[v, i]
            if (!(w in index_of)) {
              visit(w)
              if (low[w] < low[v]) low[v] = low[w]
            } else if (on_stack[w] && index_of[w] < low[v]) {
              low[v] = index_of[w]
            }
          }
          if (low[v] == index_of[v]) {
            ++components
            do {
              w = stack[top--]
              on_stack[w] = 0
              component[w] = components
              size[components]++
            } while (w != v)
          }
        }
        # The shortest way from v back to v inside its component.
        function circle(v,    head, tail, queue, from, u, i, w, path) {
          head = 1; tail = 0
          queue[++tail] = v
          while (head <= tail) {
            u = queue[head++]
            for (i = 1; i <= degree[u]; ++i) {
              w = next_unit[u, i]
              if (component[w] != component[v] || (w in from)) continue
              from[w] = u
              if (w == v) { head = tail + 1; break }
              queue[++tail] = w
            }
          }
          path = v
          for (u = from[v]; u != v; u = from[u]) path = u " -> " path
          path = v " -> " path
          return path
        }
        BEGIN {  # the files come on standard input, all in one graph
          while ((getline path < "/dev/stdin") > 0) {
            ARGV[ARGC++] = path
            known[path] = 1
            units[unit(path)] = 1
          }
        }
        /^[ \t]*#[ \t]*include[ \t]+"/ {
          target = $0
          sub(/^[^"]*"/, "", target)
          sub(/".*/, "", target)
          if (!(target in known)) next
          from_unit = unit(FILENAME)
          to_unit = unit(target)
          if (from_unit == to_unit || ((from_unit, to_unit) in edge)) next
          edge[from_unit, to_unit] = FILENAME ":" FNR ": " $0
          next_unit[from_unit, ++degree[from_unit]] = to_unit
        }
        END {
          count = 0
          for (u in units) sorted[++count] = u
          for (i = 2; i <= count; ++i) {  # a fixed order for the report
            u = sorted[i]
            for (j = i - 1; j >= 1 && sorted[j] > u; --j) sorted[j + 1] = sorted[j]
            sorted[j + 1] = u
          }
          for (i = 1; i <= count; ++i) if (!(sorted[i] in index_of)) visit(sorted[i])
          for (i = 1; i <= count; ++i) {
            u = sorted[i]
            c = component[u]
            if (size[c] < 2 || (c in reported)) continue
            reported[c] = 1
            members = ""
            for (j = 1; j <= count; ++j) {
              if (component[sorted[j]] == c) members = members " " sorted[j]
            }
            printf "%s: include circle of %d units:%s\n", root, size[c], members
            way = circle(u)
            printf "  %s\n", way
            n = split(way, step, / -> /)
            for (j = 1; j < n; ++j) printf "    %s\n", edge[step[j], step[j + 1]]
            bad = 1
          }
          if (bad) exit 1
          printf "includes: no circle among the %d units of %s\n", count, root
        }'
  ) || status=1
done
exit $status
