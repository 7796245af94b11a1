// The two completeness gates in front of the resume analysis and the job match.

/** What a gate decides before an analysis may start. */
export type GateStep = { kind: 'refuse'; question: string } | { kind: 'confirm'; question: string } | { kind: 'go' };

const REFUSE_BELOW = 20;
const ASK_BELOW = 50;

/** The resume analysis: refused under 20%, asked under 50%; without a resume the percent is 0. */
export function resumeAnalysisGate(percent: number): GateStep {
  if (percent < REFUSE_BELOW) {
    return {
      kind: 'refuse',
      question: `当前在线简历完成度为 ${percent}%，低于 20% 暂时无法分析。是否立即前往在线编辑简历？`,
    };
  }
  if (percent < ASK_BELOW) {
    return { kind: 'confirm', question: `当前在线简历完成度仅 ${percent}%，分析结果可能不准确，是否继续？` };
  }
  return { kind: 'go' };
}

/** The job match: the same thresholds with its own questions. The job check sits between the two (see the match page). */
export function matchGate(percent: number): GateStep {
  if (percent < REFUSE_BELOW) {
    return {
      kind: 'refuse',
      question: `当前在线简历完成度为 ${percent}%，低于 20% 暂时无法进行岗位匹配。是否前往在线编辑简历？`,
    };
  }
  if (percent < ASK_BELOW) {
    return { kind: 'confirm', question: `当前在线简历完成度仅 ${percent}%，是否仍要进行岗位匹配分析？` };
  }
  return { kind: 'go' };
}
