// Prints the benchmarks' result lines (stdin: "benchmark<TAB>{json}" per line) as one table.
import { readFileSync } from 'node:fs';

const figure = (value, unit) => {
  const digits = Number.isInteger(value) || Math.abs(value) >= 100 ? 0 : Math.abs(value) >= 10 ? 1 : 2;
  return `${value.toFixed(digits)} ${unit}`;
};

const rows = [['benchmark', 'figure', 'peer (same run)', 'ratio', 'target', 'result']];
for (const line of readFileSync(0, 'utf8').split('\n')) {
  const tab = line.indexOf('\t');
  if (tab < 0) continue;
  const bench = line.slice(0, tab);
  const result = JSON.parse(line.slice(tab + 1));
  if (result.failed) {
    rows.push([bench, '(the benchmark failed: see its log)', '', '', '', 'FAILED']);
    continue;
  }
  const peer = result.peer ? `${result.peer}: ${figure(result.peer_value, result.unit)}` : '-';
  const ratio = result.peer && result.peer_value ? `${(result.value / result.peer_value).toFixed(2)}x` : '-';
  const verdict = result.pass === null ? 'info' : result.pass ? 'pass' : 'MISS';
  rows.push([
    bench,
    `${result.name}: ${figure(result.value, result.unit)}`,
    peer,
    ratio,
    result.target || '-',
    verdict,
  ]);
}

const widths = rows[0].map((_, column) => Math.max(...rows.map((row) => row[column].length)));
const print = (row) =>
  console.log(
    row
      .map((cell, column) => cell.padEnd(widths[column]))
      .join('  ')
      .trimEnd(),
  );
print(rows[0]);
print(widths.map((width) => '-'.repeat(width)));
rows.slice(1).forEach(print);
