// One machine-readable line per headline figure, which scripts/bench gathers into its table.
// The peer is what the figure is compared with in the same run; without one the line has none.
export interface BenchResult {
  name: string;
  value: number;
  unit: string;
  /** As a reader would say it, e.g. "<= 2x the peer". */
  target: string;
  /** null: a figure without a target. */
  pass: boolean | null;
  peer?: string;
  peer_value?: number;
}

export function printBenchResult(result: BenchResult): void {
  console.log(`BENCH-RESULT ${JSON.stringify(result)}`);
}
